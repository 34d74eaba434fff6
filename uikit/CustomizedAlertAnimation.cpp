/*
 * Moves an alert panel through a chain of timed steps: grow, shrink and settle on showing, a
 * single fade on dismissal. Each step starts the next from its completion block. The blocks hold
 * the view strongly but this object weakly, so destroying it ends the chain without touching freed
 * memory. It must be owned by a shared pointer, as the factory makes it, or no completion would
 * find it.
 */
#include "uikit/CustomizedAlertAnimation.h"

#include "platform/ui/UIApplication.h"
#include "platform/ui/UIView.h"

#include <cmath>

std::shared_ptr<CustomizedAlertAnimation> CustomizedAlertAnimation::customizedAlertAnimationWithUIview(std::shared_ptr<UIView> view)
{
    return std::make_shared<CustomizedAlertAnimation>(std::move(view));
}

CGAffineTransform CustomizedAlertAnimation::transformForOrientation()
{
    return transformForOrientation(UIApplication::sharedApplication().statusBarOrientation());
}

CGAffineTransform CustomizedAlertAnimation::transformForOrientation(int statusBarOrientation)
{
    switch (statusBarOrientation) {
    case 2: // upside down
        return CGAffineTransformMakeRotation(-M_PI);
    case 3: // landscape right
        return CGAffineTransformMakeRotation(M_PI / 2);
    case 4: // landscape left
        // 270 degrees one way, the same as a quarter turn the other way.
        return CGAffineTransformMakeRotation(M_PI * 1.5);
    default:
        return CGAffineTransformIdentity;
    }
}

void CustomizedAlertAnimation::animate(double duration, const CGAffineTransform& target, void (CustomizedAlertAnimation::*next)())
{
    std::weak_ptr<CustomizedAlertAnimation> weak = weak_from_this();
    auto view = m_view;
    // The finished flag is ignored, so an interrupted step still leads to the next one.
    UIView::animateWithDuration(duration, [view, target] { view->setTransform(target); }, [weak, next](bool) {
        if (auto self = weak.lock(); self && next)
            ((*self).*next)();
    });
}

void CustomizedAlertAnimation::showAlertAnimation()
{
    if (!m_view)
        return;
    CGAffineTransform rotation = transformForOrientation();
    // Each scale is applied on top of the rotation, so the panel stays aligned with the status bar
    // while its size runs 0.001, 1.1, 0.9, 1.
    m_view->setTransform(CGAffineTransformScale(rotation, 0.001, 0.001));
    animate(kGrowDuration, CGAffineTransformScale(rotation, 1.1, 1.1), &CustomizedAlertAnimation::firstBouncesDidStop);
}

void CustomizedAlertAnimation::firstBouncesDidStop()
{
    if (!m_view)
        return;
    animate(kShrinkDuration, CGAffineTransformScale(transformForOrientation(), 0.9, 0.9), &CustomizedAlertAnimation::secondBouncesDidStop);
}

void CustomizedAlertAnimation::secondBouncesDidStop()
{
    if (!m_view)
        return;
    // The local copy keeps the panel alive for the delegate call below.
    auto view = m_view;
    animate(kSettleDuration, transformForOrientation(), nullptr);
    // The panel counts as shown as soon as it settles in, not when the settling ends.
    if (auto delegate = m_delegate.lock())
        delegate->showCustomizedAlertAnimationIsOverWithUIView(*view);
}

void CustomizedAlertAnimation::dismissAlertAnimation()
{
    if (!m_view)
        return;
    std::weak_ptr<CustomizedAlertAnimation> weak = weak_from_this();
    auto view = m_view;
    // The end is reported only if this object still exists by then; the alert holds it in
    // m_animation.
    UIView::animateWithDuration(kFadeDuration, [view] { view->setAlpha(0); }, [weak](bool) {
        if (auto self = weak.lock())
            self->dismissAlertAnimationDidStoped();
    });
}

void CustomizedAlertAnimation::dismissAlertAnimationDidStoped()
{
    auto view = m_view;
    // The locked pointer keeps the delegate alive through the call, even when an alert gives up
    // its own reference there.
    if (auto delegate = m_delegate.lock(); delegate && view)
        delegate->dismissCustomizedAlertAnimationIsOverWithUIView(*view);
}
