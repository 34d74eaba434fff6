/*
 * Holds the state flags of a control and translates touches into event masks for the registered
 * actions. A touch handler first updates the tracking flags and the highlight, then calls the
 * subclass's tracking hook, and sends the events last, so actions see the new state. Changes of a
 * flag reach subclasses through stateDidChange, and only when the value differs. While the control
 * is disabled, touches go to the UIView version instead.
 */
#include "platform/ui/UIControl.h"

#include "platform/foundation/NSAutoreleasePool.h"

#include <algorithm>

namespace {
// How far outside its bounds a finger still counts as inside a control.
constexpr double kTouchSlop = 70;
}

UIControl::UIControl() = default;

UIControl::UIControl(const CGRect& frame)
    : UIView(frame)
{
}

void UIControl::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    // Cleared here because a disabled control's touch handlers return before they would reset it.
    // Writing the member directly keeps this to a single stateDidChange.
    if (!enabled)
        m_highlighted = false;
    stateDidChange();
}

void UIControl::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    stateDidChange();
}

void UIControl::setHighlighted(bool highlighted)
{
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    stateDidChange();
}

// The bits add up: highlighted and selected give 1 | 4 = 5.
unsigned UIControl::state() const
{
    unsigned s = UIControlStateNormal;
    if (m_highlighted)
        s |= UIControlStateHighlighted;
    if (!m_enabled)
        s |= UIControlStateDisabled;
    if (m_selected)
        s |= UIControlStateSelected;
    return s;
}

void UIControl::addTarget(Action action, unsigned events)
{
    m_actions.push_back({ std::move(action), events });
}

void UIControl::removeTarget(const void* target, unsigned events)
{
    // Takes away just the given bits: a registration for touch down and touch up inside (1 | 64)
    // stays with 1 when 64 is removed, and is dropped once none are left.
    for (auto& r : m_actions) {
        if (!target || r.action.target() == target)
            r.events &= ~events;
    }
    std::erase_if(m_actions, [](const Registration& r) { return r.events == 0; });
}

bool UIControl::hasActionsForControlEvents(unsigned events) const
{
    return std::any_of(m_actions.begin(), m_actions.end(), [events](const Registration& r) { return (r.events & events) && r.action.isAlive(); });
}

void UIControl::sendActionsForControlEvents(unsigned events)
{
    // An action may release this control or change the registrations; work on a copy. What an action
    // lets go of (its screen popped) lives until the actions have run.
    NSAutoreleasePool pool;
    auto keep = weak_from_this().lock();
    // Because of the copy, an action added by another action waits for the next event.
    auto actions = m_actions;
    for (auto& r : actions) {
        // One call per registration, even if several of its events arrive together, as touch down
        // and its repeat do.
        if (r.events & events)
            r.action(this);
    }
}

bool UIControl::isInsideForTracking(UITouch& touch) const
{
    CGPoint p = touch.locationInView(this);
    // The negative inset enlarges the area: bounds of 100 by 40 accept x from -70 to 170 and y
    // from -70 to 110.
    return CGRectContainsPoint(CGRectInset(bounds(), -kTouchSlop, -kTouchSlop), p);
}

void UIControl::touchesBegan(const UITouchSet& touches, UIEvent* event)
{
    auto touch = anyTouch(touches);
    if (!m_enabled || !touch) {
        UIView::touchesBegan(touches, event);
        return;
    }
    auto keep = weak_from_this().lock();
    m_touchInside = true;
    // A false answer only stops the continue calls; highlight and events carry on.
    m_tracking = beginTrackingWithTouch(*touch, event);
    setHighlighted(true);
    unsigned events = UIControlEventTouchDown;
    if (touch->tapCount() > 1)
        events |= UIControlEventTouchDownRepeat;
    sendActionsForControlEvents(events);
}

void UIControl::touchesMoved(const UITouchSet& touches, UIEvent* event)
{
    auto touch = anyTouch(touches);
    if (!m_enabled || !touch) {
        UIView::touchesMoved(touches, event);
        return;
    }
    auto keep = weak_from_this().lock();
    bool wasInside = m_touchInside;
    m_touchInside = isInsideForTracking(*touch);
    setHighlighted(m_touchInside);
    if (m_tracking)
        m_tracking = continueTrackingWithTouch(*touch, event);
    // Crossing the edge adds to the drag event: moving out sends 8 | 32 in one go.
    unsigned events = m_touchInside ? UIControlEventTouchDragInside : UIControlEventTouchDragOutside;
    if (m_touchInside && !wasInside)
        events |= UIControlEventTouchDragEnter;
    if (!m_touchInside && wasInside)
        events |= UIControlEventTouchDragExit;
    sendActionsForControlEvents(events);
}

void UIControl::touchesEnded(const UITouchSet& touches, UIEvent* event)
{
    auto touch = anyTouch(touches);
    if (!m_enabled || !touch) {
        UIView::touchesEnded(touches, event);
        return;
    }
    // Needed beyond the sending itself: an action may release the control, and m_touchInside is
    // still written afterwards. That flag is reset last so that the hook and the actions can read
    // where the finger lifted.
    auto keep = weak_from_this().lock();
    m_touchInside = isInsideForTracking(*touch);
    m_tracking = false;
    setHighlighted(false);
    endTrackingWithTouch(touch.get(), event);
    sendActionsForControlEvents(m_touchInside ? UIControlEventTouchUpInside : UIControlEventTouchUpOutside);
    m_touchInside = false;
}

void UIControl::touchesCancelled(const UITouchSet& touches, UIEvent* event)
{
    if (!m_enabled) {
        UIView::touchesCancelled(touches, event);
        return;
    }
    auto keep = weak_from_this().lock();
    m_tracking = false;
    m_touchInside = false;
    setHighlighted(false);
    cancelTrackingWithEvent(event);
    sendActionsForControlEvents(UIControlEventTouchCancel);
}
