#pragma once
// The in-flight animations of one view's animatable properties (alpha, center, bounds, transform,
// background colour): each goes from the value shown when it began to the model value, over the timing of
// the animation block that set it. The view's model values change at once; renderers ask for the values
// shown at the clock's current time. Also holds the timing of the block being run. Main thread only.
#include "platform/graphics/Geometry.h"
#include "platform/graphics/UIColor.h"

#include <memory>
#include <optional>

// Timing shared by every change one animation block makes; the block-less form sets it after it starts.
struct UIViewAnimationTiming {
    enum class Curve { EaseInOut, EaseIn, EaseOut, Linear };
    double begin { 0 };
    double delay { 0 };
    double duration { 0.2 };
    Curve curve { Curve::EaseInOut };

    double start() const { return begin + delay; }
    // The eased share of the way (0 to 1) at the given time.
    double progress(double now) const;
    // The curve named by animation options (their curve bits).
    static Curve curveFromOptions(unsigned options);
};

template<typename T> struct UIViewPropertyAnimation {
    T from {};
    T to {};
    std::shared_ptr<const UIViewAnimationTiming> timing;
};

class UIViewAnimationState {
public:
    std::optional<UIViewPropertyAnimation<double>> alpha;
    std::optional<UIViewPropertyAnimation<CGPoint>> center;
    std::optional<UIViewPropertyAnimation<CGRect>> bounds;
    std::optional<UIViewPropertyAnimation<CGAffineTransform>> transform;
    std::optional<UIViewPropertyAnimation<std::optional<UIColor>>> backgroundColor;

    // True while any of the animations has not reached its end at the time.
    bool runningAt(double now) const;
    // Drops the animations that have ended by the time.
    void dropFinished(double now);

    // The block being run (the innermost), or null outside animation blocks.
    static std::shared_ptr<UIViewAnimationTiming> currentTiming();
    static void pushTiming(std::shared_ptr<UIViewAnimationTiming> timing);
    static void popTiming();

    // The value shown at the time: `from` until the start (the delay shows the old value), then eased
    // towards `to`, and the model value once the animation is over.
    static double valueAt(const UIViewPropertyAnimation<double>& a, double now);
    static CGPoint valueAt(const UIViewPropertyAnimation<CGPoint>& a, double now);
    static CGRect valueAt(const UIViewPropertyAnimation<CGRect>& a, double now);
    static CGAffineTransform valueAt(const UIViewPropertyAnimation<CGAffineTransform>& a, double now);
    static std::optional<UIColor> valueAt(const UIViewPropertyAnimation<std::optional<UIColor>>& a, double now);
};
