#pragma once
// A pan: begins once a finger has moved 10 points, reports changes while it moves and ends when it
// lifts. Translation is measured from where the pan began (or from the last setTranslation), velocity
// from the last move, both in a view's coordinates.
#include "platform/ui/UIGestureRecognizer.h"

class UIPanGestureRecognizer : public UIGestureRecognizer {
public:
    using UIGestureRecognizer::UIGestureRecognizer;

    size_t minimumNumberOfTouches() const { return m_minimumTouches; }
    void setMinimumNumberOfTouches(size_t n) { m_minimumTouches = n < 1 ? 1 : n; }
    size_t maximumNumberOfTouches() const { return m_maximumTouches; }
    void setMaximumNumberOfTouches(size_t n) { m_maximumTouches = n; }

    CGPoint translationInView(const UIView* view) const;
    void setTranslation(CGPoint translation, const UIView* view);
    // Points per second.
    CGPoint velocityInView(const UIView* view) const;

    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void reset() override;

    static constexpr double kHysteresis = 10;

private:
    CGPoint currentPoint() const;

    // All kept in window coordinates.
    CGPoint m_origin;
    CGPoint m_last;
    CGPoint m_velocity;
    double m_lastTime { 0 };
    size_t m_minimumTouches { 1 };
    size_t m_maximumTouches { 1000 };
};
