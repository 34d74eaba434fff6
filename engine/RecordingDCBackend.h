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
    std::vector<DCPoint> points;
    bool closed { false };
    DCColor color;
    DCColor fill;
    double width { 0 };
    DCBox box;
    std::string text;
    DCAlign align { DCAlign::Left };
    int fontSize { 0 };
    std::string imageName;
};

class RecordingDCBackend : public IDCBackend {
public:
    void setAntialias(bool on) override;
    void strokePath(const std::vector<DCPoint>& points, bool closed, DCColor color, double width) override;
    void strokeSegments(const std::vector<DCPoint>& pairs, DCColor color, double width) override;
    void fillPath(const std::vector<DCPoint>& points, DCColor color) override;
    void ellipse(DCBox box, DCColor stroke, DCColor fill, double width) override;
    void drawText(const std::string& text, DCBox box, DCAlign align, int fontSize, DCColor color) override;
    void drawImage(const UIImage& image, DCBox box) override;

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
