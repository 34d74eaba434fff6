/*
 * Runs the state machine shared by gesture recognisers and settles which of them keeps a finger.
 * setState() consults the delegate, stores the state and sends the actions; some paths write
 * m_state directly to stay silent. touchesTakenByOther() is the question to ask before beginning
 * and takeTouchesFromOthers() the step after it. Both go by m_touches, which noteTouch() and
 * dropTouch() must keep up to date.
 */
#include "platform/ui/UIGestureRecognizer.h"

#include "platform/foundation/NSAutoreleasePool.h"
#include "platform/ui/UIView.h"
#include "platform/ui/UIWindow.h"

#include <algorithm>

void UIGestureRecognizer::setState(UIGestureRecognizerState state)
{
    using S = UIGestureRecognizerState;
    // Asked only on leaving Possible, so a gesture that has begun can end without a second
    // question. A refusal fails silently: no target is called.
    if (m_state == S::Possible && (state == S::Began || state == S::Ended)) {
        auto d = delegate();
        if (d && !d->gestureRecognizerShouldBegin(this)) {
            m_state = S::Failed;
            return;
        }
    }
    // Stored before the actions run, so that a target reading state() sees the new one.
    m_state = state;
    if (state == S::Began || state == S::Changed || state == S::Ended || state == S::Cancelled)
        sendActions();
}

void UIGestureRecognizer::sendActions()
{
    // A target may remove targets or the recogniser itself, or close the screen it is on: the recogniser
    // and its view live until the actions have run.
    NSAutoreleasePool pool;
    auto keepView = m_view ? m_view->weak_from_this().lock() : nullptr;
    // The loop runs over a copy: a target that clears the list does not disturb it, and the
    // remaining targets are still called.
    auto actions = m_actions;
    for (auto& action : actions)
        action(this);
}

void UIGestureRecognizer::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled) {
        // Cancelling comes before the touches are cleared, so targets can still ask where the
        // fingers are.
        if (m_state == UIGestureRecognizerState::Began || m_state == UIGestureRecognizerState::Changed)
            setState(UIGestureRecognizerState::Cancelled);
        m_touches.clear();
        reset();
    }
}

// A gesture that never began fails without telling the targets; one that has already ended or
// failed keeps its state.
void UIGestureRecognizer::touchesCancelled(const UITouchSet&, UIEvent*)
{
    if (m_state == UIGestureRecognizerState::Began || m_state == UIGestureRecognizerState::Changed)
        setState(UIGestureRecognizerState::Cancelled);
    else if (m_state == UIGestureRecognizerState::Possible)
        m_state = UIGestureRecognizerState::Failed;
}

void UIGestureRecognizer::reset()
{
    m_state = UIGestureRecognizerState::Possible;
}

bool UIGestureRecognizer::shouldReceiveTouch(UITouch* touch)
{
    auto d = delegate();
    return !d || d->gestureRecognizerShouldReceiveTouch(this, touch);
}

void UIGestureRecognizer::noteTouch(const std::shared_ptr<UITouch>& touch)
{
    // A touch listed twice would count double in numberOfTouches() and pull the centroid towards
    // itself.
    if (std::find(m_touches.begin(), m_touches.end(), touch) == m_touches.end())
        m_touches.push_back(touch);
}

void UIGestureRecognizer::dropTouch(const std::shared_ptr<UITouch>& touch)
{
    std::erase(m_touches, touch);
}

// The plain average of the fingers: (10, 20) and (30, 40) give (20, 30). The early return avoids
// dividing by zero.
CGPoint UIGestureRecognizer::locationInView(const UIView* view) const
{
    if (m_touches.empty())
        return {};
    CGPoint sum;
    for (auto& touch : m_touches) {
        CGPoint p = touch->locationInView(view);
        sum.x += p.x;
        sum.y += p.y;
    }
    return { sum.x / m_touches.size(), sum.y / m_touches.size() };
}

CGPoint UIGestureRecognizer::locationOfTouch(size_t index, const UIView* view) const
{
    return index < m_touches.size() ? m_touches[index]->locationInView(view) : CGPoint {};
}

namespace {
bool underWay(const UIGestureRecognizer& recognizer)
{
    auto s = recognizer.state();
    return s == UIGestureRecognizerState::Began || s == UIGestureRecognizerState::Changed;
}
}

bool UIGestureRecognizer::touchesTakenByOther() const
{
    for (auto& touch : m_touches) {
        auto window = touch->window();
        if (!window)
            continue;
        for (auto& other : window->gestureRecognizersOfTouch(*touch)) {
            // Its own entry is skipped, since this recogniser is listed for the same touch. A
            // disabled one holds no claim.
            if (other.get() != this && other->isEnabled() && underWay(*other))
                return true;
        }
    }
    return false;
}

void UIGestureRecognizer::takeTouchesFromOthers()
{
    // Copied first: a cancelled recogniser's target may change the view tree.
    auto touches = m_touches;
    for (auto& touch : touches) {
        auto window = touch->window();
        if (!window)
            continue;
        for (auto& other : window->gestureRecognizersOfTouch(*touch)) {
            if (other.get() == this)
                continue;
            if (other->state() == UIGestureRecognizerState::Possible) {
                // Written directly, so neither the delegate nor the targets are involved.
                other->m_state = UIGestureRecognizerState::Failed;
            } else if (underWay(*other)) {
                UIEvent event;
                event.setTimestamp(touch->timestamp());
                event.setTouches({ touch });
                // Goes through the virtual method, so a derived recogniser can clean up and, in
                // the base version, the targets hear of the cancellation.
                other->touchesCancelled({ touch }, &event);
            }
        }
    }
}
