#pragma once
// What the engine's drawing context needs of a graphics context: stroking and filling point paths,
// an ellipse, word-wrapped text in a box and an image in a box, with an antialias switch. Coordinates
// are view points; colours are red, green and blue on the 0-1 scale at full opacity.
// CDCPhCairo draws with Cairo and Pango; RecordingDCBackend keeps a list of what was asked.
#include <memory>
#include <string>
#include <vector>

class UIImage;

struct DCColor {
    double r { 0 };
    double g { 0 };
    double b { 0 };
    bool operator==(const DCColor&) const = default;
};

struct DCPoint {
    double x { 0 };
    double y { 0 };
    bool operator==(const DCPoint&) const = default;
};

struct DCBox {
    double x { 0 };
    double y { 0 };
    double width { 0 };
    double height { 0 };
    bool operator==(const DCBox&) const = default;
};

// Text alignment inside a box.
enum class DCAlign { Left = 0, Center = 1, Right = 2 };

class IDCBackend {
public:
    virtual ~IDCBackend() = default;

    virtual void setAntialias(bool on) = 0;
    // One path through the points, closed back to the first when asked.
    virtual void strokePath(const std::vector<DCPoint>& points, bool closed, DCColor color, double width) = 0;
    // Pairs of points, each pair one segment, stroked together.
    virtual void strokeSegments(const std::vector<DCPoint>& pairs, DCColor color, double width) = 0;
    // The area the points enclose, closed back to the first.
    virtual void fillPath(const std::vector<DCPoint>& points, DCColor color) = 0;
    // The ellipse inscribed in the box, filled and then stroked.
    virtual void ellipse(DCBox box, DCColor stroke, DCColor fill, double width) = 0;
    // Text (UTF-8) in the system font of the size, wrapped at words within the box and aligned in it.
    virtual void drawText(const std::string& text, DCBox box, DCAlign align, int fontSize, DCColor color) = 0;
    // The image scaled into the box.
    virtual void drawImage(const UIImage& image, DCBox box) = 0;
};
