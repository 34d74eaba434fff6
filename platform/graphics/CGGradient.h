#pragma once
// A gradient made of colour stops: colours at locations from 0 to 1, mixed linearly in RGBA.
#include "platform/graphics/UIColor.h"

#include <vector>

class CGGradient {
public:
    struct Stop {
        CGFloat location { 0 };
        CGFloat red { 0 }, green { 0 }, blue { 0 }, alpha { 1 };
    };

    CGGradient() = default;
    explicit CGGradient(std::vector<Stop> stops);
    // Locations default to evenly spaced from 0 to 1 when empty; pattern colours use their mean colour.
    static CGGradient withColors(const std::vector<UIColor>& colors, const std::vector<CGFloat>& locations = {});
    // count groups of four components (red, green, blue, alpha) and count locations (or none).
    static CGGradient withColorComponents(const CGFloat* components, const CGFloat* locations, size_t count);

    // Sorted by location.
    const std::vector<Stop>& stops() const { return m_stops; }

private:
    std::vector<Stop> m_stops;
};

// Options of drawLinearGradient / drawRadialGradient: extend the end colours beyond the ends.
enum CGGradientDrawingOptions : unsigned {
    kCGGradientDrawsBeforeStartLocation = 1 << 0,
    kCGGradientDrawsAfterEndLocation = 1 << 1,
};
