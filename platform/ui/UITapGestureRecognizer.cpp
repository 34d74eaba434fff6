#include "platform/ui/UITapGestureRecognizer.h"

#include <cmath>

void UITapGestureRecognizer::touchesBegan(const UITouchSet& touches, UIEvent*)
{
    if (state() != UIGestureRecognizerState::Possible)
        return;
    auto touch = anyTouch(touches);
    if (numberOfTouches() == 1) {
        m_start = touch->windowLocation();
        m_mostTouches = 0;
    }
    m_mostTouches = std::max(m_mostTouches, numberOfTouches());
    if (m_mostTouches > static_cast<size_t>(m_touchesRequired))
        setState(UIGestureRecognizerState::Failed);
}

void UITapGestureRecognizer::touchesMoved(const UITouchSet& touches, UIEvent*)
{
    if (state() != UIGestureRecognizerState::Possible)
        return;
    CGPoint p = anyTouch(touches)->windowLocation();
    if (std::hypot(p.x - m_start.x, p.y - m_start.y) > kAllowableMovement)
        setState(UIGestureRecognizerState::Failed);
}

void UITapGestureRecognizer::touchesEnded(const UITouchSet& touches, UIEvent*)
{
    if (state() != UIGestureRecognizerState::Possible)
        return;
    auto touch = anyTouch(touches);
    // The last finger of the tap lifts: every required finger must have been down.
    if (numberOfTouches() > 1)
        return;
    if (m_mostTouches < static_cast<size_t>(m_touchesRequired)) {
        setState(UIGestureRecognizerState::Failed);
        return;
    }
    // Fewer taps than required so far: stay possible for the next one.
    if (touch->tapCount() >= m_tapsRequired)
        setState(UIGestureRecognizerState::Recognized);
}
