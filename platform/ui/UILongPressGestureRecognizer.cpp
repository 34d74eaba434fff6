/*
 * Recognises a press held for a set time, driven by a one-shot timer. The first touch stores its
 * place and starts the timer, whose callback moves Possible to Began. What a later move or lift
 * does depends on which of the two came first, the timer or the touch; lifting, cancelling, reset
 * and destruction all stop the timer.
 */
#include "platform/ui/UILongPressGestureRecognizer.h"

#include "platform/foundation/NSTimer.h"

#include <cmath>

UILongPressGestureRecognizer::~UILongPressGestureRecognizer()
{
    stopTimer();
}

void UILongPressGestureRecognizer::stopTimer()
{
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
}

void UILongPressGestureRecognizer::touchesBegan(const UITouchSet& touches, UIEvent*)
{
    if (state() != UIGestureRecognizerState::Possible || numberOfTouches() != 1)
        return;
    m_start = anyTouch(touches)->windowLocation();
    stopTimer();
    // The lambda holds a bare this, so m_alive goes along as the timer's lifetime token.
    m_timer = NSTimer::scheduledTimerInCommonModes(m_minimumPressDuration, m_alive, [this](NSTimer&) {
        m_timer.reset();
        if (state() == UIGestureRecognizerState::Possible && numberOfTouches() > 0)
            setState(UIGestureRecognizerState::Began);
    }, false);
}

void UILongPressGestureRecognizer::touchesMoved(const UITouchSet& touches, UIEvent*)
{
    CGPoint p = anyTouch(touches)->windowLocation();
    if (state() == UIGestureRecognizerState::Possible) {
        // Straight distance from the start, not the path travelled: with the default of 10, moving
        // 6 across and 8 down still holds. Once the press has begun this limit no longer applies.
        if (std::hypot(p.x - m_start.x, p.y - m_start.y) > m_allowableMovement) {
            stopTimer();
            setState(UIGestureRecognizerState::Failed);
        }
    } else if (state() == UIGestureRecognizerState::Began || state() == UIGestureRecognizerState::Changed) {
        setState(UIGestureRecognizerState::Changed);
    }
}

void UILongPressGestureRecognizer::touchesEnded(const UITouchSet&, UIEvent*)
{
    stopTimer();
    if (state() == UIGestureRecognizerState::Began || state() == UIGestureRecognizerState::Changed)
        setState(UIGestureRecognizerState::Ended);
    else if (state() == UIGestureRecognizerState::Possible)
        setState(UIGestureRecognizerState::Failed);
}

void UILongPressGestureRecognizer::touchesCancelled(const UITouchSet& touches, UIEvent* event)
{
    stopTimer();
    UIGestureRecognizer::touchesCancelled(touches, event);
}

void UILongPressGestureRecognizer::reset()
{
    stopTimer();
    UIGestureRecognizer::reset();
}
