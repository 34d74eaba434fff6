#include "platform/ui/UIScrollView.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/NSTimer.h"
#include "platform/graphics/CGContext.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double kDragThreshold = 10;
constexpr double kAnimationDuration = 0.3;
constexpr double kFrameInterval = 1.0 / 60;
// The shortest time between two moves from which a finger's speed is measured.
constexpr double kMinimumSampleInterval = 0.004;
// The least friction a coasting fling gets, whatever rate is set.
constexpr double kSlowestDecelerationRate = 0.999;

// The touch a scroll view is dragging by; an enclosing scroll view leaves it alone, so the innermost
// scroll view that can move in the finger's direction wins.
const UITouch* s_claimedTouch = nullptr;

// Where the finger is in the scroll view's own frame: its coordinates less the content offset, so that a
// turned ancestor (the full-screen chart's root view) or the view's own transform turns the finger's path
// with it, and the content moving under the finger does not move the point.
CGPoint fingerIn(const UITouch& touch, const UIScrollView& scroll)
{
    const CGPoint p = touch.locationInView(&scroll), offset = scroll.contentOffset();
    return CGPointMake(p.x - offset.x, p.y - offset.y);
}

// Turns a finger moving over the scroll view into dragging.
class ScrollPanRecognizer : public UIGestureRecognizer {
public:
    void touchesBegan(const UITouchSet& touches, UIEvent*) override
    {
        auto touch = anyTouch(touches);
        if (!touch || m_touch)
            return;
        auto* scroll = scrollView();
        if (!scroll)
            return;
        m_touch = touch.get();
        m_start = fingerIn(*touch, *scroll);
        const bool gliding = scroll->isDecelerating();
        scroll->panBegan(m_start);
        // A finger that catches gliding content only stops it: the content under it never sees the touch,
        // so a tap there opens nothing, even where the content keeps the touches a drag starts on (no
        // cancelling of content touches); moving on drags from where the content stopped.
        const bool catches = gliding && scroll->isScrollEnabled();
        setCancelsTouchesInView(catches || scroll->canCancelContentTouches());
        if (catches) {
            s_claimedTouch = m_touch;
            setState(UIGestureRecognizerState::Began);
        }
    }
    void touchesMoved(const UITouchSet& touches, UIEvent*) override
    {
        auto touch = anyTouch(touches);
        auto* scroll = scrollView();
        if (!touch || touch.get() != m_touch || !scroll)
            return;
        const CGPoint p = fingerIn(*touch, *scroll);
        if (state() == UIGestureRecognizerState::Possible) {
            if (!scroll->isScrollEnabled() || (s_claimedTouch && s_claimedTouch == m_touch))
                return;
            double dx = std::fabs(p.x - m_start.x), dy = std::fabs(p.y - m_start.y);
            bool moves = (scroll->canScrollHorizontally() && dx > kDragThreshold) || (scroll->canScrollVertically() && dy > kDragThreshold);
            if (!moves || !scroll->touchesShouldCancelInContentView(touch->view().get()))
                return;
            s_claimedTouch = m_touch;
            setState(UIGestureRecognizerState::Began);
            scroll->panMoved(p, touch->timestamp());
            return;
        }
        if (state() == UIGestureRecognizerState::Began || state() == UIGestureRecognizerState::Changed) {
            setState(UIGestureRecognizerState::Changed);
            scroll->panMoved(p, touch->timestamp());
        }
    }
    void touchesEnded(const UITouchSet& touches, UIEvent*) override { finish(touches, false); }
    void touchesCancelled(const UITouchSet& touches, UIEvent*) override { finish(touches, true); }
    void reset() override
    {
        UIGestureRecognizer::reset();
        m_touch = nullptr;
    }

private:
    UIScrollView* scrollView() const { return dynamic_cast<UIScrollView*>(view()); }
    void finish(const UITouchSet& touches, bool cancelled)
    {
        auto touch = anyTouch(touches);
        if (!touch || touch.get() != m_touch)
            return;
        bool active = state() == UIGestureRecognizerState::Began || state() == UIGestureRecognizerState::Changed;
        if (s_claimedTouch == m_touch && active)
            s_claimedTouch = nullptr;
        setState(active ? (cancelled ? UIGestureRecognizerState::Cancelled : UIGestureRecognizerState::Ended) : UIGestureRecognizerState::Failed);
        if (auto* scroll = scrollView())
            scroll->panEnded(fingerIn(*touch, *scroll), touch->timestamp(), cancelled || !active);
    }

    const UITouch* m_touch { nullptr };
    CGPoint m_start;
};

double rubberBand(double value, double low, double high)
{
    if (value < low)
        return low - (low - value) / 2;
    if (value > high)
        return high + (value - high) / 2;
    return value;
}

}

UIScrollView::UIScrollView() : UIScrollView(CGRectZero) { }

UIScrollView::UIScrollView(const CGRect& frame) : UIView(frame)
{
    setClipsToBounds(true);
    setMultipleTouchEnabled(true);
    m_pan = std::make_shared<ScrollPanRecognizer>();
    addGestureRecognizer(m_pan);
}

UIScrollView::~UIScrollView()
{
    if (m_timer)
        m_timer->invalidate();
    if (m_animationTimer)
        m_animationTimer->invalidate();
    if (m_holdsTrackingMode)
        NSRunLoop::main().endTracking();
}

void UIScrollView::updateRunLoopMode()
{
    // While the content moves under a finger or coasts, the main loop runs in the tracking mode.
    bool moving = m_dragging || m_decelerating;
    if (moving == m_holdsTrackingMode)
        return;
    m_holdsTrackingMode = moving;
    if (moving)
        NSRunLoop::main().beginTracking();
    else
        NSRunLoop::main().endTracking();
}

void UIScrollView::setContentSize(CGSize size)
{
    CGSize old = m_contentSize;
    if (old == size)
        return;
    const CGPoint oldLow = minimumContentOffset(), oldHigh = maximumContentOffset();
    m_contentSize = size;
    setNeedsDisplay();
    notifyObservers([&](UIScrollViewObserver& o) { o.scrollViewContentSizeChanged(*this, old); });
    // Content that shrank under the offset (a new search, fewer rows) brings it back within at once.
    restWithinContent(oldLow, oldHigh);
}

void UIScrollView::setContentInset(const UIEdgeInsets& inset)
{
    const CGPoint oldLow = minimumContentOffset(), oldHigh = maximumContentOffset();
    // The same inset again lays out nothing anew (a refresh that ends where it began).
    if (!(inset == m_contentInset)) {
        m_contentInset = inset;
        setNeedsLayout();
    }
    restWithinContent(oldLow, oldHigh);
}

CGPoint UIScrollView::withinShrunkContent(CGPoint offset, CGPoint oldLow, CGPoint oldHigh) const
{
    // Only an axis whose offset the old bounds held is brought in: a screen may rest its content outside
    // on purpose (a page holder showing its second page), and a change of size or insets leaves that be.
    const CGPoint low = minimumContentOffset(), high = maximumContentOffset();
    auto within = [](double value, double from, double to) { return value >= from - 0.5 && value <= to + 0.5; };
    if (within(offset.x, oldLow.x, oldHigh.x))
        offset.x = std::clamp(offset.x, low.x, high.x);
    if (within(offset.y, oldLow.y, oldHigh.y))
        offset.y = std::clamp(offset.y, low.y, high.y);
    return offset;
}

void UIScrollView::restWithinContent(CGPoint oldLow, CGPoint oldHigh)
{
    if (m_decelerating && !m_tracking) {
        retargetDeceleration();
        return;
    }
    const CGPoint offset = contentOffset(), rest = withinShrunkContent(offset, oldLow, oldHigh);
    if (rest == offset)
        return;
    // A finger may hold the content beyond its edge (a strip pulled past it); its release settles it.
    if (m_tracking || m_dragging || m_releasing) {
        m_shrankUnderFinger = true;
        return;
    }
    applyOffset(rest);
}

void UIScrollView::addObserver(std::weak_ptr<UIScrollViewObserver> observer)
{
    m_observers.push_back(std::move(observer));
}

void UIScrollView::removeObserver(const UIScrollViewObserver* observer)
{
    std::erase_if(m_observers, [observer](const auto& o) { return o.expired() || o.lock().get() == observer; });
}

template<typename Notify>
void UIScrollView::notifyObservers(Notify notify)
{
    // An observer may add or remove observers while it is told.
    auto observers = m_observers;
    for (auto& weak : observers) {
        if (auto observer = weak.lock())
            notify(*observer);
    }
}

void UIScrollView::setCanCancelContentTouches(bool on)
{
    m_canCancelContentTouches = on;
    m_pan->setCancelsTouchesInView(on);
}

CGPoint UIScrollView::minimumContentOffset() const
{
    return CGPointMake(-m_contentInset.left, -m_contentInset.top);
}

CGPoint UIScrollView::maximumContentOffset() const
{
    CGPoint low = minimumContentOffset();
    CGSize size = bounds().size;
    return CGPointMake(std::max(low.x, m_contentSize.width + m_contentInset.right - size.width),
        std::max(low.y, m_contentSize.height + m_contentInset.bottom - size.height));
}

CGPoint UIScrollView::clampedOffset(CGPoint offset) const
{
    CGPoint low = minimumContentOffset(), high = maximumContentOffset();
    return CGPointMake(std::clamp(offset.x, low.x, high.x), std::clamp(offset.y, low.y, high.y));
}

bool UIScrollView::canScrollHorizontally() const
{
    return m_scrollEnabled && (maximumContentOffset().x > minimumContentOffset().x || (m_bounces && m_alwaysBounceHorizontal));
}

bool UIScrollView::canScrollVertically() const
{
    return m_scrollEnabled && (maximumContentOffset().y > minimumContentOffset().y || (m_bounces && m_alwaysBounceVertical));
}

void UIScrollView::applyOffset(CGPoint offset)
{
    CGRect b = bounds();
    if (b.origin.x == offset.x && b.origin.y == offset.y)
        return;
    CGPoint old = b.origin;
    b.origin = offset;
    setBounds(b);
    setNeedsLayout();
    contentOffsetDidChange();
    if (auto d = delegate())
        d->scrollViewDidScroll(*this);
    notifyObservers([&](UIScrollViewObserver& o) { o.scrollViewContentOffsetChanged(*this, old); });
}

void UIScrollView::setContentOffset(CGPoint offset)
{
    applyOffset(offset);
}

void UIScrollView::setContentOffset(CGPoint offset, bool animated)
{
    stopScrolling();
    CGPoint before = contentOffset();
    applyOffset(offset);
    if (!animated || (before.x == offset.x && before.y == offset.y))
        return;
    m_animationTimer = NSTimer::scheduledTimerInCommonModes(kAnimationDuration, lifetimeToken(), [this](NSTimer&) {
        m_animationTimer.reset();
        if (auto d = delegate())
            d->scrollViewDidEndScrollingAnimation(*this);
    }, false);
}

void UIScrollView::scrollRectToVisible(const CGRect& rect, bool animated)
{
    CGPoint offset = contentOffset();
    CGSize size = bounds().size;
    if (CGRectGetMaxX(rect) > offset.x + size.width)
        offset.x = CGRectGetMaxX(rect) - size.width;
    if (rect.origin.x < offset.x)
        offset.x = rect.origin.x;
    if (CGRectGetMaxY(rect) > offset.y + size.height)
        offset.y = CGRectGetMaxY(rect) - size.height;
    if (rect.origin.y < offset.y)
        offset.y = rect.origin.y;
    setContentOffset(clampedOffset(offset), animated);
}

bool UIScrollView::scrollToTopFromStatusBar()
{
    if (!m_scrollsToTop || !m_scrollEnabled)
        return false;
    auto d = delegate();
    if (d && !d->scrollViewShouldScrollToTop(*this))
        return false;
    stopScrolling();
    applyOffset(CGPointMake(contentOffset().x, minimumContentOffset().y));
    if (auto after = delegate())
        after->scrollViewDidScrollToTop(*this);
    return true;
}

void UIScrollView::stopScrolling()
{
    if (m_animationTimer) {
        m_animationTimer->invalidate();
        m_animationTimer.reset();
    }
    if (m_timer) {
        m_timer->invalidate();
        m_timer.reset();
    }
    m_decelerating = false;
    setNeedsDisplay();
    updateRunLoopMode();
}

// Dragging ------------------------------------------------------------------------------------------

void UIScrollView::panBegan(CGPoint location)
{
    // A finger on a moving scroll view stops it where it is.
    m_caughtGliding = m_decelerating;
    m_shrankUnderFinger = false;
    stopScrolling();
    m_tracking = true;
    m_dragStartLocation = location;
    m_dragStartOffset = contentOffset();
    m_lockedAxis = 0;
    m_velocity = CGPointZero;
    m_lastLocation = location;
    m_lastTime = Clock::current().now();
}

void UIScrollView::panMoved(CGPoint location, double timestamp)
{
    if (!m_dragging) {
        m_dragging = true;
        // Drag from where the finger is now, so the content does not jump by the threshold.
        m_dragStartLocation = location;
        m_dragStartOffset = contentOffset();
        m_lastLocation = location;
        m_fingerLocation = location;
        m_lastTime = timestamp;
        updateRunLoopMode();
        if (auto d = delegate())
            d->scrollViewWillBeginDragging(*this);
        return;
    }
    double dt = timestamp - m_lastTime;
    if (location.x == m_fingerLocation.x && location.y == m_fingerLocation.y) {
        // A resting finger throws nothing.
        m_velocity = CGPointZero;
        m_lastLocation = location;
        m_lastTime = timestamp;
        return;
    }
    m_fingerLocation = location;
    // Moves that come closer together than a finger's sampling (the short drag of a wheel notch, events
    // delivered in one go) say nothing of its speed: they count with the next move that comes later.
    if (dt >= kMinimumSampleInterval) {
        CGPoint instant = CGPointMake((location.x - m_lastLocation.x) / dt, (location.y - m_lastLocation.y) / dt);
        // Smooth over the last few moves, as a finger's speed is noisy.
        m_velocity = CGPointMake(0.8 * instant.x + 0.2 * m_velocity.x, 0.8 * instant.y + 0.2 * m_velocity.y);
        m_lastLocation = location;
        m_lastTime = timestamp;
    }

    double tx = location.x - m_dragStartLocation.x, ty = location.y - m_dragStartLocation.y;
    if (m_directionalLock && m_lockedAxis == 0 && (std::fabs(tx) > 2 || std::fabs(ty) > 2))
        m_lockedAxis = std::fabs(tx) >= std::fabs(ty) ? 1 : 2;
    CGPoint low = minimumContentOffset(), high = maximumContentOffset();
    CGPoint offset = contentOffset();
    if (canScrollHorizontally() && m_lockedAxis != 2) {
        double x = m_dragStartOffset.x - tx;
        offset.x = m_bounces ? rubberBand(x, low.x, high.x) : std::clamp(x, low.x, high.x);
    }
    if (canScrollVertically() && m_lockedAxis != 1) {
        double y = m_dragStartOffset.y - ty;
        offset.y = m_bounces ? rubberBand(y, low.y, high.y) : std::clamp(y, low.y, high.y);
    }
    applyOffset(offset);
}

CGPoint UIScrollView::targetForRelease(CGPoint velocity) const
{
    CGPoint offset = contentOffset();
    CGPoint target = offset;
    if (m_pagingEnabled) {
        CGSize page = bounds().size;
        auto pageFor = [](double position, double size, double v) {
            if (size <= 0)
                return position;
            double index = std::floor(position / size + 0.5);
            if (v > 0.2)
                index = std::floor(position / size) + 1;
            else if (v < -0.2)
                index = std::ceil(position / size) - 1;
            return index * size;
        };
        if (canScrollHorizontally())
            target.x = pageFor(offset.x, page.width, velocity.x);
        if (canScrollVertically())
            target.y = pageFor(offset.y, page.height, velocity.y);
    } else {
        // The distance a fling coasts at this deceleration rate (per millisecond). A rate of 1 or more (no
        // friction) would coast without end: the content then coasts as far as the slowest friction allows,
        // and an axis without velocity does not coast at all.
        double rate = std::clamp(m_decelerationRate, 0.0, kSlowestDecelerationRate);
        double coast = rate / (1 - rate);
        if (velocity.x != 0)
            target.x += velocity.x * coast;
        if (velocity.y != 0)
            target.y += velocity.y * coast;
    }
    return clampedOffset(target);
}

void UIScrollView::panEnded(CGPoint, double timestamp, bool cancelled)
{
    m_tracking = false;
    if (!m_dragging) {
        // Content caught beyond an edge or between pages and let go without a drag settles where it may
        // rest; so does content that shrank under a resting finger. Any other touch that did not drag
        // (a tap, a finger held and lifted, a drag a view inside took) leaves the offset where it is.
        const bool caught = std::exchange(m_caughtGliding, false);
        const bool shrank = std::exchange(m_shrankUnderFinger, false);
        const CGPoint offset = contentOffset();
        CGPoint rest = offset;
        if (caught)
            rest = targetForRelease(CGPointZero);
        else if (shrank)
            rest = clampedOffset(offset);
        if (std::fabs(rest.x - offset.x) > 0.5 || std::fabs(rest.y - offset.y) > 0.5)
            startDeceleration(rest);
        return;
    }
    m_caughtGliding = false;
    m_shrankUnderFinger = false;
    // A finger that rested before lifting throws nothing.
    CGPoint velocity = timestamp - m_lastTime > 0.1 || cancelled ? CGPointZero : CGPointMake(-m_velocity.x / 1000, -m_velocity.y / 1000);
    if (!canScrollHorizontally() || m_lockedAxis == 2)
        velocity.x = 0;
    if (!canScrollVertically() || m_lockedAxis == 1)
        velocity.y = 0;
    CGPoint target = targetForRelease(velocity);
    if (auto d = delegate())
        d->scrollViewWillEndDragging(*this, velocity, &target);
    CGPoint offset = contentOffset();
    bool decelerate = std::fabs(target.x - offset.x) > 0.5 || std::fabs(target.y - offset.y) > 0.5;
    m_dragging = false;
    setNeedsDisplay();
    UIEdgeInsets insetBefore = m_contentInset;
    m_releasing = true;
    if (auto d = delegate())
        d->scrollViewDidEndDragging(*this, decelerate);
    m_releasing = false;
    // Insets changed on release (a refresh strip holding itself in view) decide where the content rests.
    if (!(m_contentInset == insetBefore)) {
        target = targetForRelease(velocity);
        decelerate = std::fabs(target.x - offset.x) > 0.5 || std::fabs(target.y - offset.y) > 0.5;
    }
    if (decelerate)
        startDeceleration(target);
    updateRunLoopMode();
}

void UIScrollView::startDeceleration(CGPoint target)
{
    m_decelerating = true;
    updateRunLoopMode();
    if (auto d = delegate())
        d->scrollViewWillBeginDecelerating(*this);
    if (!m_decelerating)
        return;
    m_decelerationFrom = contentOffset();
    m_bouncingBack = !(clampedOffset(m_decelerationFrom) == m_decelerationFrom);
    m_decelerationTarget = target;
    m_decelerationStart = Clock::current().now();
    double distance = std::hypot(target.x - m_decelerationFrom.x, target.y - m_decelerationFrom.y);
    m_decelerationDuration = m_pagingEnabled ? kAnimationDuration : std::clamp(distance / 400, kAnimationDuration, 2.5);
    m_timer = NSTimer::scheduledTimerInCommonModes(kFrameInterval, lifetimeToken(), [this](NSTimer&) { decelerationStep(); }, true);
}

void UIScrollView::decelerationStep()
{
    double t = m_decelerationDuration > 0 ? (Clock::current().now() - m_decelerationStart) / m_decelerationDuration : 1;
    if (t >= 1) {
        finishDeceleration();
        return;
    }
    // Coasting content slows down; content springing back from beyond an edge sets off from rest.
    double eased = m_bouncingBack ? t * t * (3 - 2 * t) : 1 - std::pow(1 - t, 3);
    applyOffset(CGPointMake(m_decelerationFrom.x + (m_decelerationTarget.x - m_decelerationFrom.x) * eased,
        m_decelerationFrom.y + (m_decelerationTarget.y - m_decelerationFrom.y) * eased));
}

void UIScrollView::finishDeceleration()
{
    if (m_timer) {
        m_timer->invalidate();
        m_timer.reset();
    }
    applyOffset(m_decelerationTarget);
    m_decelerating = false;
    updateRunLoopMode();
    setNeedsDisplay();
    if (auto d = delegate())
        d->scrollViewDidEndDecelerating(*this);
}

void UIScrollView::retargetDeceleration()
{
    CGPoint target = clampedOffset(m_bouncingBack ? contentOffset() : m_decelerationTarget);
    if (target == m_decelerationTarget)
        return;
    m_decelerationFrom = contentOffset();
    m_decelerationTarget = target;
    m_decelerationStart = Clock::current().now();
    double distance = std::hypot(target.x - m_decelerationFrom.x, target.y - m_decelerationFrom.y);
    m_decelerationDuration = std::clamp(distance / 400, kAnimationDuration, 2.5);
}

// Indicators ---------------------------------------------------------------------------------------

namespace {
constexpr double kIndicatorThickness = 2.5;
constexpr double kIndicatorInset = 3;
constexpr double kIndicatorMinimumLength = 36;

// Where along a track of the given length a bar showing `visible` of `content` sits at `offset`, and how
// long it is; pulled past an end, the bar shortens.
std::pair<double, double> indicatorSpan(double track, double visible, double content, double offset, double low, double high)
{
    double length = std::max(kIndicatorMinimumLength, track * std::min(1.0, visible / std::max(1.0, content)));
    double over = offset < low ? low - offset : offset > high ? offset - high : 0;
    length = std::max(kIndicatorThickness * 2, length - over);
    double fraction = high > low ? std::clamp((offset - low) / (high - low), 0.0, 1.0) : 0;
    return { fraction * (track - length), length };
}
}

CGRect UIScrollView::verticalIndicatorRect() const
{
    bool moving = m_dragging || m_decelerating;
    if (!moving || !m_showsVerticalIndicator || maximumContentOffset().y <= minimumContentOffset().y)
        return CGRectZero;
    CGRect b = bounds();
    double top = m_contentInset.top + m_scrollIndicatorInsets.top + kIndicatorInset;
    double track = b.size.height - top - m_contentInset.bottom - m_scrollIndicatorInsets.bottom - kIndicatorInset;
    auto [position, length] = indicatorSpan(track, b.size.height - m_contentInset.top - m_contentInset.bottom, m_contentSize.height,
        b.origin.y, minimumContentOffset().y, maximumContentOffset().y);
    return CGRectMake(b.origin.x + b.size.width - kIndicatorInset - kIndicatorThickness - m_scrollIndicatorInsets.right,
        b.origin.y + top + position, kIndicatorThickness, length);
}

CGRect UIScrollView::horizontalIndicatorRect() const
{
    bool moving = m_dragging || m_decelerating;
    if (!moving || !m_showsHorizontalIndicator || maximumContentOffset().x <= minimumContentOffset().x)
        return CGRectZero;
    CGRect b = bounds();
    double left = m_contentInset.left + m_scrollIndicatorInsets.left + kIndicatorInset;
    double track = b.size.width - left - m_contentInset.right - m_scrollIndicatorInsets.right - kIndicatorInset - kIndicatorThickness;
    auto [position, length] = indicatorSpan(track, b.size.width - m_contentInset.left - m_contentInset.right, m_contentSize.width,
        b.origin.x, minimumContentOffset().x, maximumContentOffset().x);
    return CGRectMake(b.origin.x + left + position,
        b.origin.y + b.size.height - kIndicatorInset - kIndicatorThickness - m_scrollIndicatorInsets.bottom, length, kIndicatorThickness);
}

void UIScrollView::drawAboveSubviews(CGContext& context)
{
    for (CGRect bar : { verticalIndicatorRect(), horizontalIndicatorRect() }) {
        if (bar.size.width <= 0 || bar.size.height <= 0)
            continue;
        context.setFillColor(UIColor::colorWithWhite(0, 0.35));
        context.addRoundedRect(bar, kIndicatorThickness / 2);
        context.fillPath();
    }
}
