#pragma once
// A swipe: a quick stroke of at least 50 points mostly along one of the permitted directions; it is
// recognised as soon as the stroke is long enough and fails when it goes another way.
#include "platform/ui/UIGestureRecognizer.h"

enum UISwipeGestureRecognizerDirection : unsigned {
    UISwipeGestureRecognizerDirectionRight = 1 << 0,
    UISwipeGestureRecognizerDirectionLeft = 1 << 1,
    UISwipeGestureRecognizerDirectionUp = 1 << 2,
    UISwipeGestureRecognizerDirectionDown = 1 << 3,
};

class UISwipeGestureRecognizer : public UIGestureRecognizer {
public:
    using UIGestureRecognizer::UIGestureRecognizer;

    unsigned direction() const { return m_direction; }
    void setDirection(unsigned direction) { m_direction = direction; }
    size_t numberOfTouchesRequired() const { return m_touchesRequired; }
    void setNumberOfTouchesRequired(size_t n) { m_touchesRequired = n < 1 ? 1 : n; }

    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;

    static constexpr double kMinimumDistance = 50;
    // A stroke slower than this over its length is a drag, not a swipe.
    static constexpr double kMaximumDuration = 0.5;

private:
    unsigned m_direction { UISwipeGestureRecognizerDirectionRight };
    size_t m_touchesRequired { 1 };
    CGPoint m_start;
    double m_startTime { 0 };
};
