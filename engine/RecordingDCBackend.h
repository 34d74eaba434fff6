#pragma once
// A backend that draws nothing and keeps a list of what it was asked to draw, so tests can check a
// drawer's primitives without depending on font pixels. Each record carries the antialias state it
// was drawn with. fixedTextExtent is a text measure with simple metrics for the same purpose.
#include "engine/IDCBackend.h"
#include "engine/PhTypes.h"

#include <string>
#include <string_view>
#include <vector>

struct DCRecord {
    enum class Kind { Antialias, Stroke, Segments, Fill, Ellipse, Text, Image };
    Kind kind { Kind::Stroke };
    bool antialias { true };
    std::vector<CGPoint> points;
    bool closed { false };
    UIColor color;
    UIColor fill;
    CGFloat width { 0 };
    CGRect box;
    std::string text;
    DCAlign align { DCAlign::Left };
    int fontSize { 0 };
    std::string imageName;
};

class RecordingDCBackend : public IDCBackend {
public:
    void setAntialias(bool on) override;
    void strokePath(const std::vector<CGPoint>& points, bool closed, const UIColor& color, CGFloat width) override;
    void strokeSegments(const std::vector<CGPoint>& pairs, const UIColor& color, CGFloat width) override;
    void fillPath(const std::vector<CGPoint>& points, const UIColor& color) override;
    void ellipse(const CGRect& box, const UIColor& stroke, const UIColor& fill, CGFloat width) override;
    void drawText(const std::string& text, const CGRect& box, DCAlign align, int fontSize, const UIColor& color) override;
    void drawImage(const UIImage& image, const CGRect& box) override;

    // What was drawn, leaving out the antialias switches.
    std::vector<DCRecord> drawn() const;
    void clear() { records.clear(); }

    // A half-width unit is half the font size wide, any other (CJK) unit the font size; the height
    // is the font size + 2.
    static T_phSize fixedTextExtent(int fontSize, std::u16string_view text);

    std::vector<DCRecord> records;
    bool antialias { true };

private:
    DCRecord& add(DCRecord::Kind kind);
};
