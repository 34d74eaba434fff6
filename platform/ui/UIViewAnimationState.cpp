/*
 * Works out what a view's animated properties show at a given clock time, and keeps the stack of
 * timings for nested animation blocks. Each valueAt overload asks the animation's timing for an
 * eased share of the way, then mixes `from` and `to` by that share; it needs a timing that is set.
 * runningAt and dropFinished rest on one end test, so for the same time an animation is either
 * still running or ready to be dropped.
 */
#include "platform/ui/UIViewAnimationState.h"

#include "platform/ui/UIView.h"

#include <algorithm>
#include <vector>

namespace {

// One stack serves every view. As a function-local static it is built on first use, so callers
// don't depend on initialisation order between source files.
std::vector<std::shared_ptr<UIViewAnimationTiming>>& timingStack()
{
    static std::vector<std::shared_ptr<UIViewAnimationTiming>> stack;
    return stack;
}

double mix(double a, double b, double p) { return a + (b - a) * p; }

template<typename T> bool endedBy(const std::optional<UIViewPropertyAnimation<T>>& a, double now)
{
    // A missing animation or timing counts as ended, and the short circuit guards the dereference.
    // The end itself is included: begin 10, delay 1 and duration 2 end at exactly 13.
    return !a || !a->timing || now >= a->timing->start() + a->timing->duration;
}

}

double UIViewAnimationTiming::progress(double now) const
{
    if (now <= start())
        return 0;
    // Catching a zero duration here keeps the division below valid and leaves t strictly between 0
    // and 1.
    if (duration <= 0 || now >= start() + duration)
        return 1;
    double t = (now - start()) / duration;
    switch (curve) {
    case Curve::Linear:
        return t;
    case Curve::EaseIn:
        return t * t;
    case Curve::EaseOut:
        return 1 - (1 - t) * (1 - t);
    case Curve::EaseInOut:
        break;
    }
    // Two parabolas that meet at one half: t of 0.25 gives 0.125, and 0.75 gives 0.875.
    return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
}

UIViewAnimationTiming::Curve UIViewAnimationTiming::curveFromOptions(unsigned options)
{
    // The curve is a two-bit number in bits 16 and 17, so the mask must drop the other options
    // before comparing.
    switch (options & (3u << 16)) {
    case UIViewAnimationOptionCurveEaseIn:
        return Curve::EaseIn;
    case UIViewAnimationOptionCurveEaseOut:
        return Curve::EaseOut;
    case UIViewAnimationOptionCurveLinear:
        return Curve::Linear;
    default:
        return Curve::EaseInOut;
    }
}

bool UIViewAnimationState::runningAt(double now) const
{
    return !(endedBy(alpha, now) && endedBy(center, now) && endedBy(bounds, now) && endedBy(transform, now)
        && endedBy(backgroundColor, now));
}

void UIViewAnimationState::dropFinished(double now)
{
    if (endedBy(alpha, now))
        alpha.reset();
    if (endedBy(center, now))
        center.reset();
    if (endedBy(bounds, now))
        bounds.reset();
    if (endedBy(transform, now))
        transform.reset();
    if (endedBy(backgroundColor, now))
        backgroundColor.reset();
}

std::shared_ptr<UIViewAnimationTiming> UIViewAnimationState::currentTiming()
{
    return timingStack().empty() ? nullptr : timingStack().back();
}

void UIViewAnimationState::pushTiming(std::shared_ptr<UIViewAnimationTiming> timing)
{
    timingStack().push_back(std::move(timing));
}

void UIViewAnimationState::popTiming()
{
    // Popping an empty stack does nothing; otherwise the enclosing block's timing becomes current
    // again.
    if (!timingStack().empty())
        timingStack().pop_back();
}

double UIViewAnimationState::valueAt(const UIViewPropertyAnimation<double>& a, double now)
{
    return mix(a.from, a.to, a.timing->progress(now));
}

CGPoint UIViewAnimationState::valueAt(const UIViewPropertyAnimation<CGPoint>& a, double now)
{
    double p = a.timing->progress(now);
    return CGPointMake(mix(a.from.x, a.to.x, p), mix(a.from.y, a.to.y, p));
}

CGRect UIViewAnimationState::valueAt(const UIViewPropertyAnimation<CGRect>& a, double now)
{
    double p = a.timing->progress(now);
    return CGRectMake(mix(a.from.origin.x, a.to.origin.x, p), mix(a.from.origin.y, a.to.origin.y, p),
        mix(a.from.size.width, a.to.size.width, p), mix(a.from.size.height, a.to.size.height, p));
}

CGAffineTransform UIViewAnimationState::valueAt(const UIViewPropertyAnimation<CGAffineTransform>& a, double now)
{
    double p = a.timing->progress(now);
    // The six matrix entries are mixed separately: from identity to a scale of 3, half way has a
    // and d at 2.
    return CGAffineTransform { mix(a.from.a, a.to.a, p), mix(a.from.b, a.to.b, p), mix(a.from.c, a.to.c, p),
        mix(a.from.d, a.to.d, p), mix(a.from.tx, a.to.tx, p), mix(a.from.ty, a.to.ty, p) };
}

std::optional<UIColor> UIViewAnimationState::valueAt(const UIViewPropertyAnimation<std::optional<UIColor>>& a, double now)
{
    double p = a.timing->progress(now);
    // No colour, or a pattern, cannot be mixed: a missing colour is the other one made clear, a pattern
    // swaps half way.
    if ((a.from && a.from->isPattern()) || (a.to && a.to->isPattern()))
        return p < 0.5 ? a.from : a.to;
    // Past this check at least one colour exists, so the fallbacks below can dereference the other
    // side.
    if (!a.from && !a.to)
        return std::nullopt;
    UIColor from = a.from ? *a.from : a.to->colorWithAlphaComponent(0);
    UIColor to = a.to ? *a.to : a.from->colorWithAlphaComponent(0);
    return UIColor::colorWithRed(mix(from.red(), to.red(), p), mix(from.green(), to.green(), p),
        mix(from.blue(), to.blue(), p), mix(from.alpha(), to.alpha(), p));
}
