#pragma once
// The base of the gesture recognisers. The window offers every touch of a view to the recognisers of
// that view and of its ancestors before the view itself; once one recognises its gesture (and cancels
// touches in the view) the view gets touchesCancelled and no further touches of that gesture.
// The base keeps the touches in progress, the target-actions (sent on every state change that the
// platform reports: began, changed, ended/recognised, cancelled) and the delegate.
#include "platform/ui/TargetAction.h"
#include "platform/ui/UITouch.h"

#include <memory>
#include <vector>

class UIView;
class UIGestureRecognizer;

enum class UIGestureRecognizerState { Possible, Began, Changed, Ended, Cancelled, Failed, Recognized = Ended };

class UIGestureRecognizerDelegate {
public:
    virtual ~UIGestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(UIGestureRecognizer*) { return true; }
    virtual bool gestureRecognizerShouldReceiveTouch(UIGestureRecognizer*, UITouch*) { return true; }
    virtual bool gestureRecognizerShouldRecognizeSimultaneously(UIGestureRecognizer*, UIGestureRecognizer*) { return false; }
};

class UIGestureRecognizer {
public:
    UIGestureRecognizer() = default;
    explicit UIGestureRecognizer(TargetAction<UIGestureRecognizer> action) { addTarget(std::move(action)); }
    virtual ~UIGestureRecognizer() = default;

    UIView* view() const { return m_view; }
    UIGestureRecognizerState state() const { return m_state; }
    // Moves to the state; the targets hear of began, changed, ended and cancelled. Becoming Began or
    // (for discrete gestures) Ended from Possible first asks the delegate, and fails when it refuses.
    virtual void setState(UIGestureRecognizerState state);
    bool isEnabled() const { return m_enabled; }
    // Disabling a recogniser in the middle of its gesture cancels it.
    void setEnabled(bool enabled);
    bool cancelsTouchesInView() const { return m_cancelsTouchesInView; }
    void setCancelsTouchesInView(bool cancels) { m_cancelsTouchesInView = cancels; }
    bool delaysTouchesBegan() const { return m_delaysTouchesBegan; }
    void setDelaysTouchesBegan(bool delays) { m_delaysTouchesBegan = delays; }
    bool delaysTouchesEnded() const { return m_delaysTouchesEnded; }
    void setDelaysTouchesEnded(bool delays) { m_delaysTouchesEnded = delays; }

    void addTarget(TargetAction<UIGestureRecognizer> action) { m_actions.push_back(std::move(action)); }
    void removeAllTargets() { m_actions.clear(); }
    void setDelegate(std::weak_ptr<UIGestureRecognizerDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<UIGestureRecognizerDelegate> delegate() const { return m_delegate.lock(); }

    // The fingers of the gesture and where they are: the centroid, or one finger, in a view's coordinates.
    size_t numberOfTouches() const { return m_touches.size(); }
    CGPoint locationInView(const UIView* view) const;
    CGPoint locationOfTouch(size_t index, const UIView* view) const;

    // For a gesture that takes its fingers for itself (the firm-press preview). Whether another recogniser
    // of one of its touches is under way already (a list dragged, or caught gliding, by that finger): the
    // fingers are taken, so this one must not begin.
    bool touchesTakenByOther() const;
    // Once it has begun: the other recognisers of its touches that have not begun fail, and one under way
    // is cancelled, so the fingers' later moves and their lift work nothing beneath it.
    void takeTouchesFromOthers();

    // True once the gesture has been recognised (or is in progress, for continuous gestures).
    bool hasRecognized() const
    {
        return m_state == UIGestureRecognizerState::Began || m_state == UIGestureRecognizerState::Changed
            || m_state == UIGestureRecognizerState::Ended;
    }

    virtual void touchesBegan(const UITouchSet& touches, UIEvent* event) { }
    virtual void touchesMoved(const UITouchSet& touches, UIEvent* event) { }
    virtual void touchesEnded(const UITouchSet& touches, UIEvent* event) { }
    virtual void touchesCancelled(const UITouchSet& touches, UIEvent* event);
    // Back to Possible once all touches of a gesture have ended.
    virtual void reset();

    // Called by UIView when the recogniser is added to or removed from it.
    virtual void attachTo(UIView* view) { m_view = view; }

    // Used by the window: whether the delegate lets the touch in, and the bookkeeping of the fingers,
    // before the touch is offered to touchesBegan...touchesCancelled.
    bool shouldReceiveTouch(UITouch* touch);
    void noteTouch(const std::shared_ptr<UITouch>& touch);
    void dropTouch(const std::shared_ptr<UITouch>& touch);
    const std::vector<std::shared_ptr<UITouch>>& activeTouches() const { return m_touches; }

private:
    void sendActions();

    UIView* m_view { nullptr };
    UIGestureRecognizerState m_state { UIGestureRecognizerState::Possible };
    bool m_enabled { true };
    bool m_cancelsTouchesInView { true };
    bool m_delaysTouchesBegan { false };
    bool m_delaysTouchesEnded { true };
    std::vector<TargetAction<UIGestureRecognizer>> m_actions;
    std::weak_ptr<UIGestureRecognizerDelegate> m_delegate;
    std::vector<std::shared_ptr<UITouch>> m_touches;
};
