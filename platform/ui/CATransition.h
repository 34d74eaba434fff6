#pragma once
// A layer transition (push, move in, reveal, fade) from a side, with a duration and timing. Added to
// a layer it takes effect at once (the layer's content is already the new one); renderers slide or fade
// the new content in (a view the change hid slides or fades out); the stop callback runs after the
// duration on the run loop's clock.
#include <functional>
#include <string>

inline const std::string kCATransitionFade = "fade";
inline const std::string kCATransitionMoveIn = "moveIn";
inline const std::string kCATransitionPush = "push";
inline const std::string kCATransitionReveal = "reveal";
inline const std::string kCATransitionFromRight = "fromRight";
inline const std::string kCATransitionFromLeft = "fromLeft";
inline const std::string kCATransitionFromTop = "fromTop";
inline const std::string kCATransitionFromBottom = "fromBottom";
inline const std::string kCAMediaTimingFunctionLinear = "linear";
inline const std::string kCAMediaTimingFunctionEaseIn = "easeIn";
inline const std::string kCAMediaTimingFunctionEaseOut = "easeOut";
inline const std::string kCAMediaTimingFunctionEaseInEaseOut = "easeInEaseOut";

struct CATransition {
    std::string type { kCATransitionFade };
    std::string subtype;
    double duration { 0.25 };
    std::string timingFunction { kCAMediaTimingFunctionEaseInEaseOut };
    // Set by the layer when the transition is added: the clock's time it began.
    double beginTime { 0 };
    // Runs with finished = true after the duration (false when a newer animation took the same key).
    std::function<void(bool finished)> animationDidStop;
};

// A property animation of a layer ("transform.rotation.z" and the like) from one value to another. The
// layer's model value does not change: the animation shows the move and ends on the model value after
// duration x repeat count (at least one pass) on the run loop's clock.
struct CABasicAnimation {
    std::string keyPath;
    double fromValue { 0 };
    double toValue { 0 };
    double duration { 0.25 };
    double repeatCount { 0 };
    // Set by the layer when the animation is added: the clock's time it began.
    double beginTime { 0 };
};
