// Drawing a view tree into a context, and the animation entry points (values apply at once).
#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/NSTimer.h"
#include "platform/graphics/CGContext.h"
#include "platform/graphics/UIGraphics.h"
#include "platform/ui/UIView.h"

#include <cairo.h>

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
    if (m_hidden || m_alpha <= 0.001)
        return;
    context.saveGState();
    context.translateCTM(m_center.x, m_center.y);
    if (!CGAffineTransformIsIdentity(m_transform))
        context.concatCTM(m_transform);
    context.translateCTM(-m_bounds.size.width / 2 - m_bounds.origin.x, -m_bounds.size.height / 2 - m_bounds.origin.y);
    renderContentsInContext(context);
    context.restoreGState();
}

void UIView::renderContentsInContext(CGContext& context)
{
    cairo_t* cr = context.cairo();
    bool group = m_alpha < 1;
    context.saveGState();
    if (group)
        cairo_push_group(cr);

    double radius = m_layer.cornerRadius();
    if (m_layer.shadowOpacity() > 0 && m_backgroundColor && m_backgroundColor->alpha() > 0) {
        context.saveGState();
        UIColor shadow = m_layer.shadowColor();
        context.setShadow(m_layer.shadowOffset(), m_layer.shadowRadius(), shadow.colorWithAlphaComponent(shadow.alpha() * m_layer.shadowOpacity()));
        context.setFillColor(*m_backgroundColor);
        context.addRoundedRect(m_bounds, radius);
        context.fillPath();
        context.restoreGState();
    } else if (m_backgroundColor && m_backgroundColor->alpha() > 0) {
        context.setFillColor(*m_backgroundColor);
        if (radius > 0) {
            context.addRoundedRect(m_bounds, radius);
            context.fillPath();
        } else {
            context.fillRect(m_bounds);
        }
    }

    context.saveGState();
    if (clipsToBounds()) {
        if (radius > 0) {
            context.addRoundedRect(m_bounds, radius);
            context.clip();
        } else {
            context.clipToRect(m_bounds);
        }
    }
    drawOwnContent(context);
    // Long lists hold far more views than show; a leaf (or clipping) view wholly outside the clip
    // cannot leave a mark, so it is not drawn at all.
    double cx1 = 0, cy1 = 0, cx2 = 0, cy2 = 0;
    cairo_clip_extents(cr, &cx1, &cy1, &cx2, &cy2);
    CGRect visible = CGRectMake(cx1, cy1, cx2 - cx1, cy2 - cy1);
    for (auto& child : std::vector(m_subviews)) {
        bool contained = child->m_subviews.empty() || child->clipsToBounds();
        if (contained && child->m_layer.shadowOpacity() <= 0 && !CGRectIntersectsRect(child->frame(), visible))
            continue;
        child->renderInContext(context);
    }
    drawAboveSubviews(context);
    context.restoreGState();

    if (m_layer.borderWidth() > 0) {
        double w = m_layer.borderWidth();
        context.saveGState();
        context.setStrokeColor(m_layer.borderColor());
        context.setLineWidth(w);
        CGRect inner = CGRectInset(m_bounds, w / 2, w / 2);
        context.addRoundedRect(inner, std::max(0.0, radius - w / 2));
        context.strokePath();
        context.restoreGState();
    }

    if (group) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, m_alpha);
    }
    context.restoreGState();
}

// Animations ---------------------------------------------------------------------------------------

namespace {

struct PendingAnimation {
    double duration { 0.2 };
    double delay { 0 };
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
    NSTimer::scheduledTimerWithTimeInterval(seconds, [callback = std::move(callback)](NSTimer&) { callback(); }, false);
}

}

void UIView::animateWithDuration(double duration, const std::function<void()>& animations, std::function<void(bool)> completion)
{
    animateWithDuration(duration, 0, UIViewAnimationOptionNone, animations, std::move(completion));
}

void UIView::animateWithDuration(double duration, double delay, unsigned, const std::function<void()>& animations,
    std::function<void(bool)> completion)
{
    if (animations)
        animations();
    noteDisplayChange();
    if (completion)
        after(duration + delay, [completion = std::move(completion)] { completion(true); });
}

void UIView::animateWithDuration(double duration, double delay, double, double, unsigned options,
    const std::function<void()>& animations, std::function<void(bool)> completion)
{
    animateWithDuration(duration, delay, options, animations, std::move(completion));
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
    animationStack().push_back({});
}

void UIView::setAnimationDuration(double duration)
{
    if (!animationStack().empty())
        animationStack().back().duration = duration;
}

void UIView::setAnimationDelay(double delay)
{
    if (!animationStack().empty())
        animationStack().back().delay = delay;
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
    noteDisplayChange();
    after(animation.duration + animation.delay, std::move(animation.didStop));
}
