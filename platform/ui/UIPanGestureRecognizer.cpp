/*
 * Turns finger movement into the states of a pan: touchesBegan records the origin, touchesMoved
 * updates the last point and velocity and starts the pan past the threshold, and touchesEnded
 * finishes or fails it. Positions are held in window coordinates and converted only when a caller
 * asks for translation or velocity in a view.
 */
#include "platform/ui/UIPanGestureRecognizer.h"

#include "platform/ui/UIView.h"

#include <cmath>

CGPoint UIPanGestureRecognizer::currentPoint() const
{
    // After the last finger lifted, where it was.
    return numberOfTouches() ? locationInView(nullptr) : m_last;
}

namespace {
// A window-space displacement as seen in a view (its scale and rotation, not its position).
CGPoint toView(CGPoint delta, const UIView* view)
{
    if (!view)
        return delta;
    // Subtracting the converted zero point cancels the view's position. In a view at x 100 scaled
    // by 2, 0 becomes -50 and 20 becomes -40, so the displacement is 10.
    CGPoint a = view->convertPointFromView({ 0, 0 }, nullptr);
    CGPoint b = view->convertPointFromView(delta, nullptr);
    return { b.x - a.x, b.y - a.y };
}
CGPoint fromView(CGPoint delta, const UIView* view)
{
    if (!view)
        return delta;
    CGPoint a = view->convertPointToView({ 0, 0 }, nullptr);
    CGPoint b = view->convertPointToView(delta, nullptr);
    return { b.x - a.x, b.y - a.y };
}
}

CGPoint UIPanGestureRecognizer::translationInView(const UIView* view) const
{
    CGPoint p = currentPoint();
    return toView({ p.x - m_origin.x, p.y - m_origin.y }, view);
}

void UIPanGestureRecognizer::setTranslation(CGPoint translation, const UIView* view)
{
    CGPoint t = fromView(translation, view);
    CGPoint p = currentPoint();
    // The translation isn't stored, the origin moves instead: at x 150 a translation of 0 puts the
    // origin at 150, and later moves count from there.
    m_origin = { p.x - t.x, p.y - t.y };
}

CGPoint UIPanGestureRecognizer::velocityInView(const UIView* view) const
{
    return toView(m_velocity, view);
}

void UIPanGestureRecognizer::touchesBegan(const UITouchSet&, UIEvent* event)
{
    if (state() == UIGestureRecognizerState::Possible) {
        // A further finger landing before the pan begins restarts the measurement from the new
        // location.
        m_origin = m_last = currentPoint();
        m_lastTime = event ? event->timestamp() : 0;
        m_velocity = {};
        if (numberOfTouches() > m_maximumTouches)
            setState(UIGestureRecognizerState::Failed);
    }
}

void UIPanGestureRecognizer::touchesMoved(const UITouchSet&, UIEvent* event)
{
    auto s = state();
    if (s == UIGestureRecognizerState::Failed || s == UIGestureRecognizerState::Ended || s == UIGestureRecognizerState::Cancelled)
        return;
    CGPoint p = currentPoint();
    double now = event ? event->timestamp() : m_lastTime;
    double dt = now - m_lastTime;
    // Without elapsed time the previous velocity stays, which also avoids a division by zero.
    if (dt > 0)
        m_velocity = { (p.x - m_last.x) / dt, (p.y - m_last.y) / dt };
    m_last = p;
    m_lastTime = now;
    if (s == UIGestureRecognizerState::Possible) {
        if (numberOfTouches() < m_minimumTouches)
            return;
        // Straight-line distance: a move of (6, 8) is exactly 10 and begins the pan. The origin
        // stays put, so the first translation includes those points.
        if (std::hypot(p.x - m_origin.x, p.y - m_origin.y) < kHysteresis)
            return;
        setState(UIGestureRecognizerState::Began);
    } else {
        setState(UIGestureRecognizerState::Changed);
    }
}

void UIPanGestureRecognizer::touchesEnded(const UITouchSet&, UIEvent*)
{
    if (numberOfTouches() > 1)
        return;
    if (state() == UIGestureRecognizerState::Began || state() == UIGestureRecognizerState::Changed)
        setState(UIGestureRecognizerState::Ended);
    else if (state() == UIGestureRecognizerState::Possible)
        setState(UIGestureRecognizerState::Failed);
}

void UIPanGestureRecognizer::reset()
{
    UIGestureRecognizer::reset();
    m_velocity = {};
}
