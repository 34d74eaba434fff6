#pragma once
// What the engine's drawing context needs of a graphics context: stroking and filling point paths,
// an ellipse, word-wrapped text in a box and an image in a box, with an antialias switch. Coordinates
// are view points; colours are opaque.
// CDCPhCairo draws with Cairo and Pango; RecordingDCBackend keeps a list of what was asked.
#include "platform/graphics/Geometry.h"
#include "platform/graphics/UIColor.h"

#include <string>
#include <vector>

class UIImage;

// Text alignment inside a box.
enum class DCAlign { Left = 0, Center = 1, Right = 2 };

class IDCBackend {
public:
    virtual ~IDCBackend() = default;

    virtual void setAntialias(bool on) = 0;
    // One path through the points, closed back to the first when asked.
    virtual void strokePath(const std::vector<CGPoint>& points, bool closed, const UIColor& color, CGFloat width) = 0;
    // Pairs of points, each pair one segment, stroked together.
    virtual void strokeSegments(const std::vector<CGPoint>& pairs, const UIColor& color, CGFloat width) = 0;
    // The area the points enclose, closed back to the first.
    virtual void fillPath(const std::vector<CGPoint>& points, const UIColor& color) = 0;
    // Each rectangle filled and then outlined one unit wide in the colour. The default draws them one by
    // one; a backend may draw them all in one pass, which gives the same picture in one colour.
    virtual void fillRects(const std::vector<CGRect>& rects, const UIColor& color)
    {
        for (const CGRect& r : rects) {
            std::vector<CGPoint> corners { r.origin, { r.origin.x + r.size.width, r.origin.y },
                { r.origin.x + r.size.width, r.origin.y + r.size.height }, { r.origin.x, r.origin.y + r.size.height } };
            fillPath(corners, color);
            strokePath(corners, true, color, 1);
        }
    }
    // The ellipse inscribed in the box, filled and then stroked.
    virtual void ellipse(const CGRect& box, const UIColor& stroke, const UIColor& fill, CGFloat width) = 0;
    // Text (UTF-8) in the system font of the size, wrapped at words within the box and aligned in it.
    virtual void drawText(const std::string& text, const CGRect& box, DCAlign align, int fontSize, const UIColor& color) = 0;
    // The image scaled into the box.
    virtual void drawImage(const UIImage& image, const CGRect& box) = 0;
};
