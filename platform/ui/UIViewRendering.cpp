// Drawing a view tree into a context with the values shown at the clock's time, and the animation entry
// points (model values apply at once; the animations only shape what is drawn in between).
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/NSTimer.h"
#include "platform/graphics/CGContext.h"
#include "platform/graphics/UIGraphics.h"
#include "platform/ui/UIView.h"
#include "platform/ui/UIViewAnimationState.h"

#include <cairo.h>

#include <algorithm>

namespace {

// Views that began an animation, until it has ended (or the view has gone).
struct AnimatingView {
    std::weak_ptr<void> token;
    UIView* view { nullptr };
};
std::vector<AnimatingView>& animatingViews()
{
    static std::vector<AnimatingView> views;
    return views;
}

UIViewAnimationTiming::Curve curveOfTimingFunction(const std::string& name)
{
    if (name == kCAMediaTimingFunctionLinear)
        return UIViewAnimationTiming::Curve::Linear;
    if (name == kCAMediaTimingFunctionEaseIn)
        return UIViewAnimationTiming::Curve::EaseIn;
    if (name == kCAMediaTimingFunctionEaseOut)
        return UIViewAnimationTiming::Curve::EaseOut;
    return UIViewAnimationTiming::Curve::EaseInOut;
}

// The value an animation shows now, or the model value when there is none or it has ended.
template<typename T> T shownValue(const std::optional<UIViewPropertyAnimation<T>>& animation, const T& model)
{
    if (!animation)
        return model;
    double now = Clock::current().now();
    const auto& timing = *animation->timing;
    return now >= timing.start() + timing.duration ? model : UIViewAnimationState::valueAt(*animation, now);
}

// The newest layer transition still running at the time, or null.
const CATransition* runningTransition(const CALayer& layer, double now)
{
    const CATransition* newest = nullptr;
    for (auto& [key, transition] : layer.animations()) {
        if (now < transition.beginTime + transition.duration && (!newest || transition.beginTime >= newest->beginTime))
            newest = &transition;
    }
    return newest;
}

}

// Presentation values ---------------------------------------------------------------------------------

double UIView::presentationAlpha() const
{
    return m_animationState ? shownValue(m_animationState->alpha, m_alpha) : m_alpha;
}

CGPoint UIView::presentationCenter() const
{
    return m_animationState ? shownValue(m_animationState->center, m_center) : m_center;
}

CGRect UIView::presentationBounds() const
{
    return m_animationState ? shownValue(m_animationState->bounds, m_bounds) : m_bounds;
}

CGAffineTransform UIView::presentationTransform() const
{
    return m_animationState ? shownValue(m_animationState->transform, m_transform) : m_transform;
}

std::optional<UIColor> UIView::presentationBackgroundColor() const
{
    return m_animationState ? shownValue(m_animationState->backgroundColor, m_backgroundColor) : m_backgroundColor;
}

CGRect UIView::presentationFrame() const
{
    CGRect b = presentationBounds();
    CGPoint c = presentationCenter();
    CGAffineTransform t = presentationTransform();
    CGRect local = CGRectMake(-b.size.width / 2, -b.size.height / 2, b.size.width, b.size.height);
    if (!CGAffineTransformIsIdentity(t))
        local = CGRectApplyAffineTransform(local, t);
    return CGRectOffset(local, c.x, c.y);
}

void UIView::registerAnimating()
{
    auto& views = animatingViews();
    auto token = lifetimeToken();
    bool known = std::any_of(views.begin(), views.end(), [&](const AnimatingView& v) { return v.view == this && !v.token.expired(); });
    if (!known && !token.expired())
        views.push_back({ token, this });
}

void UIView::dropPropertyAnimations()
{
    if (!m_animationState)
        return;
    m_animationState.reset();
    noteDisplayChange();
}

void UIView::noteLayerTransitionStarted()
{
    registerAnimating();
}

bool UIView::animationsInFlight()
{
    double now = Clock::current().now();
    std::erase_if(animatingViews(), [now](const AnimatingView& entry) {
        if (entry.token.expired())
            return true;
        UIView* view = entry.view;
        bool running = runningTransition(view->m_layer, now) != nullptr;
        if (view->m_animationState) {
            running = running || view->m_animationState->runningAt(now);
            view->m_animationState->dropFinished(now);
        }
        return !running;
    });
    return !animatingViews().empty();
}

// Drawing ---------------------------------------------------------------------------------------------

void UIView::drawOwnContent(CGContext& context)
{
    UIGraphicsPushContext(context);
    context.saveGState();
    drawRect(context);
    context.restoreGState();
    UIGraphicsPopContext();
}

void UIView::renderInContext(CGContext& context)
{
    // A view hidden under a running transition is still on its way out.
    bool transition = !m_layer.animations().empty() && runningTransition(m_layer, Clock::current().now());
    if ((m_hidden && !transition) || presentationAlpha() <= 0.001)
        return;
    CGPoint center = presentationCenter();
    CGRect bounds = presentationBounds();
    CGAffineTransform transform = presentationTransform();
    context.saveGState();
    context.translateCTM(center.x, center.y);
    if (!CGAffineTransformIsIdentity(transform))
        context.concatCTM(transform);
    context.translateCTM(-bounds.size.width / 2 - bounds.origin.x, -bounds.size.height / 2 - bounds.origin.y);
    if (transition)
        drawTransition(context, m_hidden);
    else
        renderContentsInContext(context);
    context.restoreGState();
}

// Push, move in, reveal and fade: the new content comes in from the transition's side (or fades in);
// a view hidden by the change is the old content and leaves the other way (or fades out).
void UIView::drawTransition(CGContext& context, bool outgoing)
{
    double now = Clock::current().now();
    const CATransition& transition = *runningTransition(m_layer, now);
    UIViewAnimationTiming timing { transition.beginTime, 0, transition.duration, curveOfTimingFunction(transition.timingFunction) };
    double p = timing.progress(now);
    CGSize size = presentationBounds().size;
    CGPoint side = CGPointMake(-size.width, 0);
    if (transition.subtype == kCATransitionFromRight)
        side = CGPointMake(size.width, 0);
    else if (transition.subtype == kCATransitionFromTop)
        side = CGPointMake(0, -size.height);
    else if (transition.subtype == kCATransitionFromBottom)
        side = CGPointMake(0, size.height);

    double shift = 0, opacity = 1;
    if (transition.type == kCATransitionFade)
        opacity = outgoing ? 1 - p : p;
    else if (!outgoing && (transition.type == kCATransitionPush || transition.type == kCATransitionMoveIn))
        shift = 1 - p;
    else if (outgoing && (transition.type == kCATransitionPush || transition.type == kCATransitionReveal))
        shift = -p;
    context.saveGState();
    context.translateCTM(side.x * shift, side.y * shift);
    cairo_t* cr = context.cairo();
    if (opacity < 1)
        cairo_push_group(cr);
    renderContentsInContext(context);
    if (opacity < 1) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, opacity);
    }
    context.restoreGState();
}

void UIView::renderContentsInContext(CGContext& context)
{
    cairo_t* cr = context.cairo();
    double alpha = presentationAlpha();
    CGRect bounds = presentationBounds();
    std::optional<UIColor> background = presentationBackgroundColor();
    bool group = alpha < 1;
    context.saveGState();
    if (group)
        cairo_push_group(cr);

    double radius = m_layer.cornerRadius();
    if (m_layer.shadowOpacity() > 0 && background && background->alpha() > 0) {
        context.saveGState();
        UIColor shadow = m_layer.shadowColor();
        context.setShadow(m_layer.shadowOffset(), m_layer.shadowRadius(), shadow.colorWithAlphaComponent(shadow.alpha() * m_layer.shadowOpacity()));
        context.setFillColor(*background);
        context.addRoundedRect(bounds, radius);
        context.fillPath();
        context.restoreGState();
    } else if (background && background->alpha() > 0) {
        context.setFillColor(*background);
        if (radius > 0) {
            context.addRoundedRect(bounds, radius);
            context.fillPath();
        } else {
            context.fillRect(bounds);
        }
    }

    context.saveGState();
    if (clipsToBounds()) {
        if (radius > 0) {
            context.addRoundedRect(bounds, radius);
            context.clip();
        } else {
            context.clipToRect(bounds);
        }
    }
    drawOwnContent(context);
    // Long lists hold far more views than show; a leaf (or clipping) view wholly outside the clip
    // cannot leave a mark, so it is not drawn at all, nor is a row outside it whose cells (a level or
    // two down) are such views as well.
    double cx1 = 0, cy1 = 0, cx2 = 0, cy2 = 0;
    cairo_clip_extents(cr, &cx1, &cy1, &cx2, &cy2);
    CGRect visible = CGRectMake(cx1, cy1, cx2 - cx1, cy2 - cy1);
    // `area` in the coordinates of the view's superview.
    auto leavesNoMark = [](const UIView& view, CGRect area, int levels, const auto& self) -> bool {
        bool contained = view.m_subviews.empty() || view.clipsToBounds();
        // A shadow reaches past the frame, and so may a transition's sliding content below the top.
        bool transition = !view.m_layer.animations().empty() && (levels < 2 || !contained);
        if (view.m_layer.shadowOpacity() > 0 || transition)
            return false;
        CGRect frame = view.presentationFrame();
        if (CGRectIntersectsRect(frame, area))
            return false;
        if (contained)
            return true;
        if (levels == 0 || !CGAffineTransformIsIdentity(view.presentationTransform()))
            return false;
        CGRect bounds = view.presentationBounds();
        CGRect inner = CGRectOffset(area, bounds.origin.x - frame.origin.x, bounds.origin.y - frame.origin.y);
        for (const auto& subview : view.m_subviews) {
            if (!self(*subview, inner, levels - 1, self))
                return false;
        }
        return true;
    };
    // Walked by index without a copy of the list, so that a skipped view costs only the test; a view
    // that is drawn is held for the while, in case its drawing changes the tree.
    for (size_t i = 0; i < m_subviews.size(); ++i) {
        if (leavesNoMark(*m_subviews[i], visible, 2, leavesNoMark))
            continue;
        std::shared_ptr<UIView> keep = m_subviews[i];
        keep->renderInContext(context);
    }
    drawAboveSubviews(context);
    context.restoreGState();

    if (m_layer.borderWidth() > 0) {
        double w = m_layer.borderWidth();
        context.saveGState();
        context.setStrokeColor(m_layer.borderColor());
        context.setLineWidth(w);
        CGRect inner = CGRectInset(bounds, w / 2, w / 2);
        context.addRoundedRect(inner, std::max(0.0, radius - w / 2));
        context.strokePath();
        context.restoreGState();
    }

    if (group) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
    }
    context.restoreGState();
}

// Animations ---------------------------------------------------------------------------------------

namespace {

struct PendingAnimation {
    std::shared_ptr<UIViewAnimationTiming> timing;
    std::function<void()> didStop;
};
std::vector<PendingAnimation>& animationStack()
{
    static std::vector<PendingAnimation> stack;
    return stack;
}

// Runs the callback after the given seconds on the main run loop (on its next turn for zero).
void after(double seconds, std::function<void()> callback)
{
    if (!callback)
        return;
    if (seconds <= 0) {
        NSRunLoop::main().post(std::move(callback));
        return;
    }
    NSTimer::scheduledTimerInCommonModes(seconds, [callback = std::move(callback)](NSTimer&) { callback(); }, false);
}

}

void UIView::animateWithDuration(double duration, const std::function<void()>& animations, std::function<void(bool)> completion)
{
    animateWithDuration(duration, 0, UIViewAnimationOptionNone, animations, std::move(completion));
}

namespace {

// Runs the block with its changes recorded under the timing, then the completion after delay + duration.
void runAnimationBlock(double duration, double delay, UIViewAnimationTiming::Curve curve, const std::function<void()>& animations,
    std::function<void(bool)> completion)
{
    if (animations) {
        auto timing = std::make_shared<UIViewAnimationTiming>();
        timing->begin = Clock::current().now();
        timing->delay = std::max(0.0, delay);
        timing->duration = std::max(0.0, duration);
        timing->curve = curve;
        UIViewAnimationState::pushTiming(timing);
        animations();
        UIViewAnimationState::popTiming();
    }
    UIView::noteDisplayChange();
    if (completion)
        after(duration + delay, [completion = std::move(completion)] { completion(true); });
}

}

void UIView::animateWithDuration(double duration, double delay, unsigned options, const std::function<void()>& animations,
    std::function<void(bool)> completion)
{
    runAnimationBlock(duration, delay, UIViewAnimationTiming::curveFromOptions(options), animations, std::move(completion));
}

void UIView::animateWithDuration(double duration, double delay, double, double, unsigned,
    const std::function<void()>& animations, std::function<void(bool)> completion)
{
    // A spring settles fast and slows into place: drawn as an ease out.
    runAnimationBlock(duration, delay, UIViewAnimationTiming::Curve::EaseOut, animations, std::move(completion));
}

void UIView::transitionWithView(const std::shared_ptr<UIView>& view, double duration, unsigned options,
    const std::function<void()>& animations, std::function<void(bool)> completion)
{
    auto keep = view;
    animateWithDuration(duration, 0, options, animations, [keep, completion = std::move(completion)](bool finished) {
        if (completion)
            completion(finished);
    });
}

void UIView::transitionFromView(const std::shared_ptr<UIView>& from, const std::shared_ptr<UIView>& to, double duration,
    unsigned options, std::function<void(bool)> completion)
{
    animateWithDuration(duration, 0, options, [&] {
        if (!from || !to || from == to)
            return;
        if (UIView* parent = from->superview()) {
            parent->insertSubviewAbove(to, from.get());
            from->removeFromSuperview();
        }
    }, std::move(completion));
}

void UIView::beginAnimations(const std::string&)
{
    auto timing = std::make_shared<UIViewAnimationTiming>();
    timing->begin = Clock::current().now();
    animationStack().push_back({ timing, {} });
    UIViewAnimationState::pushTiming(timing);
}

void UIView::setAnimationDuration(double duration)
{
    if (!animationStack().empty())
        animationStack().back().timing->duration = std::max(0.0, duration);
}

void UIView::setAnimationDelay(double delay)
{
    if (!animationStack().empty())
        animationStack().back().timing->delay = std::max(0.0, delay);
}

void UIView::setAnimationCurve(int curve)
{
    using Curve = UIViewAnimationTiming::Curve;
    if (!animationStack().empty())
        animationStack().back().timing->curve = curve == 1 ? Curve::EaseIn : curve == 2 ? Curve::EaseOut : curve == 3 ? Curve::Linear : Curve::EaseInOut;
}

void UIView::setAnimationDidStopCallback(std::function<void()> callback)
{
    if (!animationStack().empty())
        animationStack().back().didStop = std::move(callback);
}

void UIView::commitAnimations()
{
    if (animationStack().empty())
        return;
    PendingAnimation animation = std::move(animationStack().back());
    animationStack().pop_back();
    UIViewAnimationState::popTiming();
    noteDisplayChange();
    after(animation.timing->duration + animation.timing->delay, std::move(animation.didStop));
}
