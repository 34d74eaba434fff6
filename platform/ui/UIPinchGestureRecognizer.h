#pragma once
// A pinch: two fingers moving apart or together. Begins once their distance has changed by a few
// points; the scale is the distance now over the distance when the second finger came down.
#include "platform/ui/UIGestureRecognizer.h"

class UIPinchGestureRecognizer : public UIGestureRecognizer {
public:
    using UIGestureRecognizer::UIGestureRecognizer;

    double scale() const { return m_scale; }
    // Resets the reference distance so the current distance gives this scale.
    void setScale(double scale);
    // Scale per second.
    double velocity() const { return m_velocity; }

    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void reset() override;

    static constexpr double kHysteresis = 8;

private:
    double distance() const;

    double m_reference { 0 };
    double m_scale { 1 };
    double m_velocity { 0 };
    double m_lastTime { 0 };
};
