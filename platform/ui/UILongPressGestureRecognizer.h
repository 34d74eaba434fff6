#pragma once
// A long press: a finger held still for the minimum duration (on the run loop's clock) begins the
// gesture; moving then reports changes and lifting ends it. Moving too far or lifting early fails it.
#include "platform/ui/UIGestureRecognizer.h"

#include <memory>

class NSTimer;

class UILongPressGestureRecognizer : public UIGestureRecognizer {
public:
    using UIGestureRecognizer::UIGestureRecognizer;
    ~UILongPressGestureRecognizer() override;

    double minimumPressDuration() const { return m_minimumPressDuration; }
    void setMinimumPressDuration(double seconds) { m_minimumPressDuration = seconds; }
    double allowableMovement() const { return m_allowableMovement; }
    void setAllowableMovement(double points) { m_allowableMovement = points; }

    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;
    void reset() override;

private:
    void stopTimer();

    double m_minimumPressDuration { 0.5 };
    double m_allowableMovement { 10 };
    CGPoint m_start;
    std::shared_ptr<NSTimer> m_timer;
    std::shared_ptr<int> m_alive { std::make_shared<int>(0) };
};
