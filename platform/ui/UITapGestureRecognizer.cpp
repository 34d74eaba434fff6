#include "platform/ui/UITapGestureRecognizer.h"

#include "platform/ui/UIButton.h"
#include "platform/ui/UIPageControl.h"
#include "platform/ui/UISegmentedControl.h"
#include "platform/ui/UISwitch.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextView.h"

#include <cmath>

namespace {

// A control whose own action is a single tap keeps that tap from a single-tap recogniser of an ancestor
// view, as the platform does from version 6 on; the own tap recognisers of a text field and of an
// editable text view, which start editing and place the caret, keep it the same way.
bool takesSingleTap(const UIView* touched, const UIView* recognizerView)
{
    if (!touched || touched == recognizerView)
        return false;
    if (auto* textView = dynamic_cast<const UITextView*>(touched))
        return textView->isEditable();
    return dynamic_cast<const UIButton*>(touched) || dynamic_cast<const UISwitch*>(touched) || dynamic_cast<const UISegmentedControl*>(touched)
        || dynamic_cast<const UIPageControl*>(touched) || dynamic_cast<const UITextField*>(touched);
}

}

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
    if (m_tapsRequired == 1 && m_touchesRequired == 1 && touch->view() && takesSingleTap(touch->view().get(), view())) {
        setState(UIGestureRecognizerState::Failed);
        return;
    }
    // Fewer taps than required so far: stay possible for the next one.
    if (touch->tapCount() >= m_tapsRequired)
        setState(UIGestureRecognizerState::Recognized);
}
