/*
 * Builds axial and radial shadings, the radial one as an axial one with radii added, and evaluates
 * their colour function with input and result held to 0 to 1.
 */
#include "platform/graphics/CGShading.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<CGShading> CGShading::axial(CGPoint start, CGPoint end, Function function, bool extendStart, bool extendEnd)
{
    auto s = std::make_shared<CGShading>();
    s->m_start = start;
    s->m_end = end;
    s->m_function = std::move(function);
    s->m_extendStart = extendStart;
    s->m_extendEnd = extendEnd;
    return s;
}

std::shared_ptr<CGShading> CGShading::radial(CGPoint startCenter, CGFloat startRadius, CGPoint endCenter, CGFloat endRadius,
    Function function, bool extendStart, bool extendEnd)
{
    auto s = axial(startCenter, endCenter, std::move(function), extendStart, extendEnd);
    s->m_radial = true;
    s->m_startRadius = startRadius;
    s->m_endRadius = endRadius;
    return s;
}

std::array<CGFloat, 4> CGShading::evaluate(CGFloat t) const
{
    // Without a function the shading is fully transparent.
    if (!m_function)
        return { 0, 0, 0, 0 };
    auto c = m_function(std::clamp(t, 0.0, 1.0));
    for (auto& v : c)
        v = std::isnan(v) ? 0 : std::clamp(v, 0.0, 1.0);
    return c;
}
