/*
 * Judges a stroke by its displacement from the starting point, and decides once, on the first move
 * that covers the minimum distance. Until then the state stays possible; lifting the fingers
 * settles it.
 */
#include "platform/ui/UISwipeGestureRecognizer.h"

#include <cmath>

void UISwipeGestureRecognizer::touchesBegan(const UITouchSet&, UIEvent* event)
{
    if (state() != UIGestureRecognizerState::Possible)
        return;
    if (numberOfTouches() > m_touchesRequired) {
        setState(UIGestureRecognizerState::Failed);
        return;
    }
    // Runs again for each further finger up to the required number, so distance and time count
    // from the last one to land.
    m_start = locationInView(nullptr);
    m_startTime = event ? event->timestamp() : 0;
}

void UISwipeGestureRecognizer::touchesMoved(const UITouchSet&, UIEvent* event)
{
    if (state() != UIGestureRecognizerState::Possible || numberOfTouches() != m_touchesRequired)
        return;
    CGPoint p = locationInView(nullptr);
    double dx = p.x - m_start.x, dy = p.y - m_start.y;
    double length = std::max(std::fabs(dx), std::fabs(dy));
    if (length < kMinimumDistance)
        return;
    if (event && event->timestamp() - m_startTime > kMaximumDuration) {
        setState(UIGestureRecognizerState::Failed);
        return;
    }
    unsigned way;
    if (std::fabs(dx) >= std::fabs(dy))
        way = dx > 0 ? UISwipeGestureRecognizerDirectionRight : UISwipeGestureRecognizerDirectionLeft;
    else
        way = dy > 0 ? UISwipeGestureRecognizerDirectionDown : UISwipeGestureRecognizerDirectionUp;
    // Mostly along the axis: the cross movement is at most half the stroke.
    bool straight = std::min(std::fabs(dx), std::fabs(dy)) <= length / 2;
    // m_direction is a mask and may allow several ways. A move of 60 across and 20 down passes as
    // right, while 60 and 40 fails because 40 exceeds 30.
    setState((way & m_direction) && straight ? UIGestureRecognizerState::Recognized : UIGestureRecognizerState::Failed);
}

void UISwipeGestureRecognizer::touchesEnded(const UITouchSet& touches, UIEvent* event)
{
    if (state() != UIGestureRecognizerState::Possible)
        return;
    // The final position may still complete the stroke.
    touchesMoved(touches, event);
    if (state() == UIGestureRecognizerState::Possible)
        setState(UIGestureRecognizerState::Failed);
}
