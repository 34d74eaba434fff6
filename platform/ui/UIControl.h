#pragma once
// The base of controls: enabled, selected and highlighted state, and target-action for control events.
// Touch tracking turns raw touches into the events (touch down, drag inside/outside, touch up inside
// or outside, cancel); a lift counts as inside within 70 points of the bounds, as on the platform.
// Targets are not owned: an action whose target is gone is skipped.
#include "platform/ui/TargetAction.h"
#include "platform/ui/UIView.h"

#include <vector>

enum UIControlEvents : unsigned {
    UIControlEventTouchDown = 1 << 0,
    UIControlEventTouchDownRepeat = 1 << 1,
    UIControlEventTouchDragInside = 1 << 2,
    UIControlEventTouchDragOutside = 1 << 3,
    UIControlEventTouchDragEnter = 1 << 4,
    UIControlEventTouchDragExit = 1 << 5,
    UIControlEventTouchUpInside = 1 << 6,
    UIControlEventTouchUpOutside = 1 << 7,
    UIControlEventTouchCancel = 1 << 8,
    UIControlEventValueChanged = 1 << 12,
    UIControlEventEditingDidBegin = 1 << 16,
    UIControlEventEditingChanged = 1 << 17,
    UIControlEventEditingDidEnd = 1 << 18,
    UIControlEventEditingDidEndOnExit = 1 << 19,
    UIControlEventAllTouchEvents = 0x00000FFF,
    UIControlEventAllEditingEvents = 0x000F0000,
    UIControlEventAllEvents = 0xFFFFFFFF,
};

enum UIControlState : unsigned {
    UIControlStateNormal = 0,
    UIControlStateHighlighted = 1 << 0,
    UIControlStateDisabled = 1 << 1,
    UIControlStateSelected = 1 << 2,
};

enum class UIControlContentHorizontalAlignment { Center, Left, Right, Fill };
enum class UIControlContentVerticalAlignment { Center, Top, Bottom, Fill };

class UIControl : public UIView {
public:
    using Action = TargetAction<UIControl>;

    UIControl();
    explicit UIControl(const CGRect& frame);

    bool isEnabled() const { return m_enabled; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted);
    unsigned state() const;
    bool isTracking() const { return m_tracking; }
    bool isTouchInside() const { return m_touchInside; }

    UIControlContentHorizontalAlignment contentHorizontalAlignment() const { return m_horizontalAlignment; }
    void setContentHorizontalAlignment(UIControlContentHorizontalAlignment a) { m_horizontalAlignment = a; setNeedsLayout(); }
    UIControlContentVerticalAlignment contentVerticalAlignment() const { return m_verticalAlignment; }
    void setContentVerticalAlignment(UIControlContentVerticalAlignment a) { m_verticalAlignment = a; setNeedsLayout(); }

    // target-action: `button->addTarget(this, &Screen::pressed, UIControlEventTouchUpInside)`; the operation
    // takes no argument or the sender (as UIControl* or its own class).
    void addTarget(Action action, unsigned events);
    template<typename T, typename Method>
    void addTarget(T* target, Method method, unsigned events) { addTarget(Action(target, method), events); }
    template<typename T, typename Method>
    void addTarget(const std::shared_ptr<T>& target, Method method, unsigned events) { addTarget(Action(target, method), events); }
    // Removes the target's actions for the events (a null target: every target's).
    void removeTarget(const void* target, unsigned events = UIControlEventAllEvents);
    // Whether any action is registered for one of the events.
    bool hasActionsForControlEvents(unsigned events) const;
    void sendActionsForControlEvents(unsigned events);

    // Tracking hooks for subclasses; answering false from begin/continue stops tracking.
    virtual bool beginTrackingWithTouch(UITouch& touch, UIEvent* event) { return true; }
    virtual bool continueTrackingWithTouch(UITouch& touch, UIEvent* event) { return true; }
    virtual void endTrackingWithTouch(UITouch* touch, UIEvent* event) { }
    virtual void cancelTrackingWithEvent(UIEvent* event) { }

    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;

protected:
    // Called whenever enabled, selected or highlighted changes.
    virtual void stateDidChange() { setNeedsDisplay(); }

private:
    bool isInsideForTracking(UITouch& touch) const;

    struct Registration {
        Action action;
        unsigned events;
    };
    std::vector<Registration> m_actions;
    bool m_enabled { true };
    bool m_selected { false };
    bool m_highlighted { false };
    bool m_tracking { false };
    bool m_touchInside { false };
    UIControlContentHorizontalAlignment m_horizontalAlignment { UIControlContentHorizontalAlignment::Center };
    UIControlContentVerticalAlignment m_verticalAlignment { UIControlContentVerticalAlignment::Center };
};
