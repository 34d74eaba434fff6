#pragma once
// A tap: the finger goes down and up without moving far, as many times as required (the touches'
// tap count). Fails when the finger wanders off or too few fingers are down.
#include "platform/ui/UIGestureRecognizer.h"

class UITapGestureRecognizer : public UIGestureRecognizer {
public:
    using UIGestureRecognizer::UIGestureRecognizer;

    int numberOfTapsRequired() const { return m_tapsRequired; }
    void setNumberOfTapsRequired(int taps) { m_tapsRequired = taps < 1 ? 1 : taps; }
    int numberOfTouchesRequired() const { return m_touchesRequired; }
    void setNumberOfTouchesRequired(int touches) { m_touchesRequired = touches < 1 ? 1 : touches; }

    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;

    // How far a finger may move and still tap.
    static constexpr double kAllowableMovement = 10;

private:
    int m_tapsRequired { 1 };
    int m_touchesRequired { 1 };
    CGPoint m_start;
    size_t m_mostTouches { 0 };
};
