#pragma once
// A shading: colours computed by a function of one input in [0, 1] answering red, green, blue and
// alpha, laid along a line (axial) or between two circles (radial), optionally extended beyond the ends.
#include "platform/graphics/Geometry.h"

#include <array>
#include <functional>
#include <memory>

class CGShading {
public:
    using Function = std::function<std::array<CGFloat, 4>(CGFloat t)>;

    static std::shared_ptr<CGShading> axial(CGPoint start, CGPoint end, Function function,
        bool extendStart = false, bool extendEnd = false);
    static std::shared_ptr<CGShading> radial(CGPoint startCenter, CGFloat startRadius, CGPoint endCenter,
        CGFloat endRadius, Function function, bool extendStart = false, bool extendEnd = false);

    bool isRadial() const { return m_radial; }
    CGPoint start() const { return m_start; }
    CGPoint end() const { return m_end; }
    CGFloat startRadius() const { return m_startRadius; }
    CGFloat endRadius() const { return m_endRadius; }
    bool extendStart() const { return m_extendStart; }
    bool extendEnd() const { return m_extendEnd; }
    std::array<CGFloat, 4> evaluate(CGFloat t) const;

    // How many evenly spaced samples of the function approximate it when drawn.
    static constexpr int sampleCount = 256;

private:
    bool m_radial { false };
    CGPoint m_start;
    CGPoint m_end;
    CGFloat m_startRadius { 0 };
    CGFloat m_endRadius { 0 };
    bool m_extendStart { false };
    bool m_extendEnd { false };
    Function m_function;
};
