/*
 * Turns colours, or a flat array of components, into gradient stops. Both factories fill in
 * missing locations by even spacing and end in the constructor, whose sort is stable, so stops
 * sharing a location keep the order given.
 */
#include "platform/graphics/CGGradient.h"

#include <algorithm>

CGGradient::CGGradient(std::vector<Stop> stops)
    : m_stops(std::move(stops))
{
    std::stable_sort(m_stops.begin(), m_stops.end(), [](const Stop& a, const Stop& b) { return a.location < b.location; });
}

CGGradient CGGradient::withColors(const std::vector<UIColor>& colors, const std::vector<CGFloat>& locations)
{
    std::vector<Stop> stops;
    for (size_t i = 0; i < colors.size(); ++i) {
        UIColor c = colors[i].averageColor();
        // Three colours with the single location 0.2 land at 0.2, 0.5 and 1; a lone colour takes
        // 0, which avoids dividing by zero.
        CGFloat at = i < locations.size() ? locations[i] : colors.size() > 1 ? static_cast<CGFloat>(i) / (colors.size() - 1) : 0;
        stops.push_back({ at, c.red(), c.green(), c.blue(), c.alpha() });
    }
    return CGGradient(std::move(stops));
}

CGGradient CGGradient::withColorComponents(const CGFloat* components, const CGFloat* locations, size_t count)
{
    std::vector<Stop> stops;
    if (!components)
        return {};
    for (size_t i = 0; i < count; ++i) {
        CGFloat at = locations ? locations[i] : count > 1 ? static_cast<CGFloat>(i) / (count - 1) : 0;
        stops.push_back({ at, components[i * 4], components[i * 4 + 1], components[i * 4 + 2], components[i * 4 + 3] });
    }
    return CGGradient(std::move(stops));
}
