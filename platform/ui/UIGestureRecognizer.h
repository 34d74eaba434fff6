#pragma once
// The base of the gesture recognisers. The window offers every touch of a view to the recognisers of
// that view and of its ancestors before the view itself; once one recognises its gesture (and cancels
// touches in the view) the view gets touchesCancelled and no further touches of that gesture.
// Concrete recognisers (tap, long press, pan, swipe, pinch) derive from this class.
#include "platform/ui/UITouch.h"

class UIView;

enum class UIGestureRecognizerState { Possible, Began, Changed, Ended, Cancelled, Failed, Recognized = Ended };

class UIGestureRecognizer {
public:
    virtual ~UIGestureRecognizer() = default;

    UIView* view() const { return m_view; }
    UIGestureRecognizerState state() const { return m_state; }
    virtual void setState(UIGestureRecognizerState state) { m_state = state; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool cancelsTouchesInView() const { return m_cancelsTouchesInView; }
    void setCancelsTouchesInView(bool cancels) { m_cancelsTouchesInView = cancels; }

    // True once the gesture has been recognised (or is in progress, for continuous gestures).
    bool hasRecognized() const
    {
        return m_state == UIGestureRecognizerState::Began || m_state == UIGestureRecognizerState::Changed
            || m_state == UIGestureRecognizerState::Ended;
    }

    virtual void touchesBegan(const UITouchSet& touches, UIEvent* event) { }
    virtual void touchesMoved(const UITouchSet& touches, UIEvent* event) { }
    virtual void touchesEnded(const UITouchSet& touches, UIEvent* event) { }
    virtual void touchesCancelled(const UITouchSet& touches, UIEvent* event) { }
    // Back to Possible once all touches of a gesture have ended.
    virtual void reset() { m_state = UIGestureRecognizerState::Possible; }

    // Called by UIView when the recogniser is added to or removed from it.
    virtual void attachTo(UIView* view) { m_view = view; }

private:
    UIView* m_view { nullptr };
    UIGestureRecognizerState m_state { UIGestureRecognizerState::Possible };
    bool m_enabled { true };
    bool m_cancelsTouchesInView { true };
};
