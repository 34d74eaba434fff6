/*
 * Turns the scroll view's offset into a refresh state for a strip placed above the content
 * (direction 0) or below it (direction 1). Adding the control to a scroll view registers it as an
 * observer. Each offset change then goes through getState to setRefreshState, which tells the
 * subclass by refreshStateChanged. While refreshing, the content inset is widened to keep the
 * strip in view, until endRefresh puts the saved inset back.
 */
#include "uikit/RMQTRefreshControl.h"

#include "platform/foundation/PerformRequest.h"

#include <algorithm>

RMQTRefreshControl::RMQTRefreshControl() : RMQTRefreshControl(100) { }

RMQTRefreshControl::RMQTRefreshControl(double height) : m_viewHeight(height)
{
    setBackgroundColor(UIColor::clearColor());
}

RMQTRefreshControl::~RMQTRefreshControl()
{
    stopObserving();
}

UIScrollView* RMQTRefreshControl::scrollView() const
{
    return dynamic_cast<UIScrollView*>(superview());
}

void RMQTRefreshControl::setRefreshState(unsigned state)
{
    // Offset changes during a refresh report kRefreshing again and again; only a real change
    // reaches the subclass, which then finds both fields already updated.
    bool changed = state != m_refreshState;
    m_refreshState = state;
    m_bRefresh = state == kRefreshing;
    if (changed)
        refreshStateChanged();
}

void RMQTRefreshControl::setRefreshDirction(unsigned direction)
{
    m_refreshDirction = direction;
    if (scrollView())
        updateFrame();
}

void RMQTRefreshControl::endRefresh()
{
    setRefreshState(kEnding);
    auto scroll = std::dynamic_pointer_cast<UIScrollView>(superviewShared());
    if (!scroll)
        return;
    std::weak_ptr<UIScrollView> weak = scroll;
    // Taken out and cleared, so the next refresh saves the inset afresh; zero applies if none was
    // saved.
    const UIEdgeInsets before = m_insetBeforeRefresh.value_or(UIEdgeInsetsZero);
    m_insetBeforeRefresh.reset();
    PerformRequest::performAfterDelay(lifetimeToken(), 0.1, [weak, before] {
        if (auto s = weak.lock())
            s->setContentInset(before);
    });
}

// Watching the scroll view ----------------------------------------------------------------------------

void RMQTRefreshControl::stopObserving()
{
    if (auto observed = std::dynamic_pointer_cast<UIScrollView>(m_observed.lock()))
        observed->removeObserver(this);
    m_observed.reset();
}

void RMQTRefreshControl::willMoveToSuperview(UIView* newSuperview)
{
    // Whatever the new place, the old scroll view is watched no longer.
    stopObserving();
    auto scroll = dynamic_cast<UIScrollView*>(newSuperview);
    auto self = sharedAs<RMQTRefreshControl>();
    if (!scroll || !self)
        return;
    scroll->addObserver(std::static_pointer_cast<UIScrollViewObserver>(self));
    m_observed = scroll->sharedAs<UIView>();
}

void RMQTRefreshControl::didMoveToSuperview()
{
    if (!superview())
        return;
    updateFrame();
    superview()->sendSubviewToBack(this);
}

void RMQTRefreshControl::updateFrame()
{
    auto* scroll = scrollView();
    if (!scroll)
        return;
    double width = scroll->bounds().size.width;
    // In a view 480 high the lower strip sits at 480 for content of 300 and at 900 for content of
    // 900.
    if (m_refreshDirction == 0)
        setFrame(CGRectMake(0, -m_viewHeight, width, m_viewHeight));
    else
        setFrame(CGRectMake(0, std::max(scroll->contentSize().height, scroll->bounds().size.height), width, m_viewHeight));
}

void RMQTRefreshControl::scrollViewContentOffsetChanged(UIScrollView& scroll, CGPoint)
{
    if (!m_bEnableRefresh)
        return;
    // Holds the control while refreshStateChanged runs, as what that calls may remove the control.
    auto keep = sharedAs<UIView>();
    setRefreshState(getState(scroll));
    if (m_refreshState == kRefreshing)
        setContentInsetWhenRefreshing();
}

void RMQTRefreshControl::scrollViewContentSizeChanged(UIScrollView& scroll, CGSize)
{
    if (!m_bEnableRefresh)
        return;
    double width = superview() ? superview()->bounds().size.width : 0;
    double y = std::max(scroll.contentSize().height, scroll.bounds().size.height);
    for (auto& view : std::vector(scroll.subviews())) {
        auto control = std::dynamic_pointer_cast<RMQTRefreshControl>(view);
        if (control && control->refreshDirction() == 1)
            control->setFrame(CGRectMake(0, y, width, m_viewHeight));
    }
}

// With a height of 100, a drag to 130 gives kPulled; let go, the next offset of 125 is below the
// last 130 and gives kRefreshing. Below 110 the state is mostly kept, so a strip resting at 100
// stays refreshing, and below 10 it returns to idle.
unsigned RMQTRefreshControl::getState(UIScrollView& scroll)
{
    double y = scroll.contentOffset().y;
    double h = m_viewHeight;
    double pull = 0;
    if (m_refreshDirction == 0 && y <= 0) {
        pull = -y;
    } else if (m_refreshDirction == 1 && y >= 0) {
        // The offset at which the content's end meets the view's lower edge: content of 900 in a
        // view of 480 gives 420, so y 540 is a pull of 120.
        double rest = std::max(scroll.contentSize().height - scroll.bounds().size.height, 0.0);
        if (y <= rest)
            return kIdle;
        pull = y - rest;
    } else {
        return kIdle;
    }

    if (pull < h + 10) {
        m_mLastOffset = 0;
        // Released within the last ten points of travel after the release point had been reached.
        if (pull >= h && m_refreshState == kPulled && !scroll.isDragging())
            return kRefreshing;
        if (pull < h / 10)
            return kIdle;
        return m_refreshState;
    }
    if (scroll.isDragging()) {
        m_mLastOffset = pull;
        return kPulled;
    }
    // Springing back after a pull beyond the release point; a refresh already answered (ending) while the
    // content still springs back does not start again.
    return m_refreshState == kPulled && pull < m_mLastOffset ? kRefreshing : m_refreshState;
}

void RMQTRefreshControl::setContentInsetWhenRefreshing()
{
    auto* scroll = scrollView();
    if (!scroll)
        return;
    // Saved only on the first call of a refresh; later calls would read the inset already widened.
    if (!m_insetBeforeRefresh)
        m_insetBeforeRefresh = scroll->contentInset();
    UIEdgeInsets inset = *m_insetBeforeRefresh;
    if (m_refreshDirction == 0) {
        inset.top = m_viewHeight;
    } else if (m_refreshDirction == 1) {
        double height = scroll->bounds().size.height;
        // Short content needs the empty space added: in a view of 480 with a strip of 100, content
        // of 900 gives 100 and content of 300 gives 280. Both come to rest at a pull of 100.
        inset.bottom = height + m_viewHeight - std::min(scroll->contentSize().height, height);
    }
    UIView::animateWithDuration(0.5, [scroll, inset] { scroll->setContentInset(inset); });
}
