/*
 * Shares each gesture between the control, itself a scroll view, and the inner scroll view it
 * hosts. touchesBegan goes to both; touchesMoved then compares the finger with its starting point
 * and cancels the side that loses, and touchesEnded and touchesCancelled follow that choice. A
 * horizontal choice holds until the next touchesBegan, while a vertical one is tested again at
 * each single-finger move. Scroll callbacks from the inner view go on to the target while it is
 * alive.
 */
#include "uikit/RMQTControlView.h"

#include <cmath>

RMQTControlView::RMQTControlView(const CGRect& frame)
    : UIScrollView(frame)
{
    setDelaysContentTouches(false);
    m_inner = std::make_shared<UIScrollView>(frame);
    m_inner->setCanCancelContentTouches(true);
    m_inner->setShowsHorizontalScrollIndicator(false);
    m_inner->setShowsVerticalScrollIndicator(false);
    m_inner->setClipsToBounds(true);
    m_inner->setScrollEnabled(true);
    // Held weakly, because the control owns the inner view and a strong reference back would keep
    // both alive.
    m_inner->setDelegate(weakRef<UIScrollViewDelegate>(this));
    m_inner->setBackgroundColor(UIColor::clearColor());
    addSubview(m_inner);
}

// Every gesture is decided afresh: where it began, and whether more than one finger is down
// (then the direction test is skipped and the gesture stays with the inner view).
// The inner view passes touches it does not use up its responder chain, which leads back here:
// those are already handled.
void RMQTControlView::toInner(const std::function<void(UIScrollView&)>& send)
{
    if (!m_inner || m_forwarding)
        return;
    m_forwarding = true;
    send(*m_inner);
    // Has to drop as soon as the call returns, or the touch handlers would go on ignoring later
    // gestures.
    m_forwarding = false;
}

void RMQTControlView::touchesBegan(const UITouchSet& touches, UIEvent* event)
{
    if (m_forwarding)
        return;
    m_bHorizontal = false;
    // The set holds just the touches that are new, the event also those already down: a second
    // finger landing later gives 1 and 2, so the larger count is used.
    size_t fingers = event ? std::max(event->allTouches().size(), touches.size()) : touches.size();
    m_bMultitouch = fingers > 1;
    if (auto touch = anyTouch(touches))
        m_originalPoint = touch->locationInView(this);
    UIScrollView::touchesBegan(touches, event);
    if (!m_bHorizontal)
        toInner([&](UIScrollView& inner) { inner.touchesBegan(touches, event); });
}

void RMQTControlView::touchesMoved(const UITouchSet& touches, UIEvent* event)
{
    if (m_forwarding)
        return;
    if (m_bHorizontal) {
        UIScrollView::touchesMoved(touches, event);
        return;
    }
    if (!m_bMultitouch) {
        auto touch = anyTouch(touches);
        CGPoint p = touch ? touch->locationInView(this) : m_originalPoint;
        // From (100, 200), a move to (113, 203) is horizontal: 13 > 12 and 3 < 4. A move to (113,
        // 204) is not, since 4 is not below 4.
        if (std::fabs(m_originalPoint.x - p.x) > 12 && std::fabs(m_originalPoint.y - p.y) < 4) {
            m_bHorizontal = true;
            // The inner view has already had touchesBegan, so it must be told to drop the gesture
            // before the control scrolls.
            toInner([&](UIScrollView& inner) { inner.touchesCancelled(touches, event); });
        } else {
            m_bHorizontal = false;
            UIScrollView::touchesCancelled(touches, event);
        }
    }
    if (m_bHorizontal)
        UIScrollView::touchesMoved(touches, event);
    else
        toInner([&](UIScrollView& inner) { inner.touchesMoved(touches, event); });
}

void RMQTControlView::touchesEnded(const UITouchSet& touches, UIEvent* event)
{
    if (m_forwarding)
        return;
    if (m_bHorizontal) {
        UIScrollView::touchesEnded(touches, event);
        return;
    }
    // The control also saw touchesBegan, but the gesture belongs to the inner view, so for the
    // control it is cancelled, not completed.
    UIScrollView::touchesCancelled(touches, event);
    toInner([&](UIScrollView& inner) { inner.touchesEnded(touches, event); });
}

void RMQTControlView::touchesCancelled(const UITouchSet& touches, UIEvent* event)
{
    if (m_forwarding)
        return;
    UIScrollView::touchesCancelled(touches, event);
    if (!m_bHorizontal)
        toInner([&](UIScrollView& inner) { inner.touchesCancelled(touches, event); });
}

std::shared_ptr<UIView> RMQTControlView::honestHitTest(CGPoint point, UIEvent* event)
{
    if (subviews().empty() || !m_inner || !CGRectContainsPoint(m_inner->frame(), point))
        return nullptr;
    // The frame test above works in the control's coordinates, hitTest in the inner view's, hence
    // the conversion.
    return m_inner->hitTest(convertPointToView(point, m_inner.get()), event);
}

void RMQTControlView::scrollViewDidScroll(UIScrollView&)
{
    if (auto t = target())
        t->ScrollInVerticalDiection();
}

void RMQTControlView::scrollViewDidEndDragging(UIScrollView&, bool)
{
    if (auto t = target())
        t->ScrollViewDidEndDragging();
}

void RMQTControlView::scrollViewDidEndDecelerating(UIScrollView&)
{
    if (auto t = target())
        t->ScrollViewDidEndDecelerating();
}
