#pragma once
// Class operations that animate views: a push transition for a layer, swapping two views with a flip
// or a page curl, and moving, restoring, shaking, zooming or spinning one view by its transform (each
// change follows the view's current transform). Main thread only.
#include "platform/graphics/Geometry.h"
#include "platform/ui/CATransition.h"

#include <memory>
#include <string>

class UIView;

class KAVAnimation {
public:
    // A push transition from the side (kCATransitionFromLeft ...) over the duration, eased in and out;
    // the caller adds it to a layer.
    static CATransition getAnimationWithDirect(const std::string& direction, double duration);
    // Swaps A and B in their container: A comes in with a flip from the left when it is shown, else B
    // with a flip from the right. Calling again swaps them back.
    static void flipView(const std::shared_ptr<UIView>& a, const std::shared_ptr<UIView>& b, double duration);
    // The same with a curl down (A shown) or up, on the given animation curve.
    static void curveView(const std::shared_ptr<UIView>& a, const std::shared_ptr<UIView>& b, double duration, int curveAnimation);
    static void moveView(UIView& view, double dx, double dy, double duration);
    // Back to the identity; starts no animation when the view is already there.
    static void restoreView(UIView& view, double duration);
    static void shakeView(UIView& view, double dx, double dy, double duration);
    static void zoomView(UIView& view, double sx, double sy, double duration);
    static void spinView(UIView& view, double angle, double duration);

private:
    static void swapViews(const std::shared_ptr<UIView>& a, const std::shared_ptr<UIView>& b, double duration,
        unsigned transitionWhenAShown, unsigned transitionOtherwise, unsigned curve);
    static void transformView(UIView& view, const CGAffineTransform& change, double duration);
};
