/*
 * Answers where a touch is in a given view, and which touches of an event belong to one. Positions
 * are converted when asked for, so the answer follows a view that has moved since.
 */
#include "platform/ui/UITouch.h"

#include "platform/ui/UIWindow.h"

CGPoint UITouch::locationInView(const UIView* view) const
{
    auto window = m_window.lock();
    if (!view || !window)
        return m_location;
    return window->convertPointToView(m_location, view);
}

CGPoint UITouch::previousLocationInView(const UIView* view) const
{
    auto window = m_window.lock();
    if (!view || !window)
        return m_previous;
    return window->convertPointToView(m_previous, view);
}

UITouchSet UIEvent::touchesForView(const UIView* view) const
{
    UITouchSet result;
    for (auto& touch : m_touches) {
        // Touches are matched by their own view, so those on its subviews are not included.
        if (touch->view().get() == view)
            result.insert(touch);
    }
    return result;
}
