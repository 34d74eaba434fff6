/*
 * Measures a pinch as the distance between two fingers divided by a reference distance.
 * touchesBegan takes the reference when the second finger lands, touchesMoved derives scale and
 * velocity from it, and reset clears it for the next gesture.
 */
#include "platform/ui/UIPinchGestureRecognizer.h"

#include <cmath>

double UIPinchGestureRecognizer::distance() const
{
    if (numberOfTouches() < 2)
        return 0;
    CGPoint a = locationOfTouch(0, nullptr), b = locationOfTouch(1, nullptr);
    return std::hypot(a.x - b.x, a.y - b.y);
}

void UIPinchGestureRecognizer::setScale(double scale)
{
    double d = distance();
    // Rebases the reference so later moves continue from the given scale: fingers 200 apart with
    // scale 2 give a reference of 100, and at 300 apart the scale is 3.
    if (d > 0 && scale > 0)
        m_reference = d / scale;
    m_scale = scale;
}

void UIPinchGestureRecognizer::touchesBegan(const UITouchSet&, UIEvent* event)
{
    if (state() != UIGestureRecognizerState::Possible)
        return;
    if (numberOfTouches() == 2) {
        m_reference = distance();
        m_scale = 1;
        m_lastTime = event ? event->timestamp() : 0;
    } else if (numberOfTouches() > 2) {
        setState(UIGestureRecognizerState::Failed);
    }
}

void UIPinchGestureRecognizer::touchesMoved(const UITouchSet&, UIEvent* event)
{
    auto s = state();
    // A third finger during a pinch pauses the updates. The reference check also prevents a
    // division by zero.
    if (numberOfTouches() != 2 || m_reference <= 0)
        return;
    if (s != UIGestureRecognizerState::Possible && s != UIGestureRecognizerState::Began && s != UIGestureRecognizerState::Changed)
        return;
    double d = distance();
    double scale = d / m_reference;
    double now = event ? event->timestamp() : m_lastTime;
    // Needs the previous m_scale, so it runs before the new one is stored.
    if (now > m_lastTime)
        m_velocity = (scale - m_scale) / (now - m_lastTime);
    m_lastTime = now;
    if (s == UIGestureRecognizerState::Possible) {
        // Spreading and closing count alike. Began then reports the actual ratio rather than 1.
        if (std::fabs(d - m_reference) < kHysteresis)
            return;
        m_scale = scale;
        setState(UIGestureRecognizerState::Began);
    } else {
        m_scale = scale;
        setState(UIGestureRecognizerState::Changed);
    }
}

void UIPinchGestureRecognizer::touchesEnded(const UITouchSet&, UIEvent*)
{
    // The pinch is over as soon as one of its two fingers lifts.
    if (state() == UIGestureRecognizerState::Began || state() == UIGestureRecognizerState::Changed)
        setState(UIGestureRecognizerState::Ended);
    else if (state() == UIGestureRecognizerState::Possible && numberOfTouches() <= 1)
        setState(UIGestureRecognizerState::Failed);
}

void UIPinchGestureRecognizer::reset()
{
    UIGestureRecognizer::reset();
    m_scale = 1;
    m_velocity = 0;
    m_reference = 0;
}
