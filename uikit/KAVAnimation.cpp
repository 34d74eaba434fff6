/*
 * Animates views by changing their transform or by exchanging two views inside one container. The
 * flip and curl calls both go through swapViews, which reads the current superviews to pick the
 * direction, so nothing is remembered between calls. Move, zoom and spin each build a matrix for
 * transformView, which adds it to what the view already has, and restoreView drops the accumulated
 * result.
 */
#include "uikit/KAVAnimation.h"

#include "platform/ui/UIView.h"

CATransition KAVAnimation::getAnimationWithDirect(const std::string& direction, double duration)
{
    CATransition transition;
    transition.type = kCATransitionPush;
    transition.subtype = direction;
    transition.duration = duration;
    transition.timingFunction = kCAMediaTimingFunctionEaseInEaseOut;
    return transition;
}

void KAVAnimation::swapViews(const std::shared_ptr<UIView>& a, const std::shared_ptr<UIView>& b, double duration,
    unsigned transitionWhenAShown, unsigned transitionOtherwise, unsigned curve)
{
    if (!a || !b)
        return;
    const bool aShown = a->superview() != nullptr;
    // The container comes from whichever view is attached, and must be read before the block
    // detaches that view.
    auto container = aShown ? a->superviewShared() : b->superviewShared();
    if (!container)
        return; // neither view is on screen: nothing to swap in
    const unsigned transition = aShown ? transitionWhenAShown : transitionOtherwise;
    UIView::transitionWithView(container, duration, transition | curve, [&] {
        if (b->superview()) {
            b->removeFromSuperview();
            container->addSubview(a);
        } else {
            a->removeFromSuperview();
            container->addSubview(b);
        }
    });
}

void KAVAnimation::flipView(const std::shared_ptr<UIView>& a, const std::shared_ptr<UIView>& b, double duration)
{
    swapViews(a, b, duration, UIViewAnimationOptionTransitionFlipFromLeft, UIViewAnimationOptionTransitionFlipFromRight, 0);
}

void KAVAnimation::curveView(const std::shared_ptr<UIView>& a, const std::shared_ptr<UIView>& b, double duration, int curveAnimation)
{
    // Only the low two bits of the curve count, moved to bits 16 and 17 where UIKit's options hold
    // it: 3 becomes 0x30000.
    swapViews(a, b, duration, UIViewAnimationOptionTransitionCurlDown, UIViewAnimationOptionTransitionCurlUp,
        unsigned(curveAnimation & 3) << 16);
}

void KAVAnimation::transformView(UIView& view, const CGAffineTransform& change, double duration)
{
    // The existing transform applies first, so order matters: a move by 10 followed by a zoom of 2
    // leaves a shift of 20, the reverse order a shift of 10.
    UIView::animateWithDuration(duration, [&] { view.setTransform(CGAffineTransformConcat(view.transform(), change)); });
}

void KAVAnimation::moveView(UIView& view, double dx, double dy, double duration)
{
    transformView(view, CGAffineTransformMakeTranslation(dx, dy), duration);
}

void KAVAnimation::restoreView(UIView& view, double duration)
{
    if (CGAffineTransformIsIdentity(view.transform()))
        return;
    UIView::animateWithDuration(duration, [&] { view.setTransform(CGAffineTransformIdentity); });
}

void KAVAnimation::shakeView(UIView& view, double dx, double dy, double duration)
{
    UIView::animateWithDuration(duration, [&] {
        view.setTransform(CGAffineTransformMakeTranslation(dx, dy));
        // The view ends at the identity, so an earlier move, zoom or spin is dropped too.
        view.setTransform(CGAffineTransformIdentity);
    });
}

void KAVAnimation::zoomView(UIView& view, double sx, double sy, double duration)
{
    transformView(view, CGAffineTransformMakeScale(sx, sy), duration);
}

void KAVAnimation::spinView(UIView& view, double angle, double duration)
{
    transformView(view, CGAffineTransformMakeRotation(angle), duration);
}
