#pragma once
// One finger on the screen: where it is and was (kept in window coordinates), its phase, tap count and force.
// A touch keeps its view for the whole gesture, even when the finger moves outside it.
#include "platform/graphics/Geometry.h"

#include <memory>
#include <set>

class UIView;
class UIWindow;
class UITouch;

using UITouchSet = std::set<std::shared_ptr<UITouch>>;

enum class UITouchPhase { Began, Moved, Stationary, Ended, Cancelled };

class UITouch {
public:
    UITouchPhase phase() const { return m_phase; }
    int tapCount() const { return m_tapCount; }
    double timestamp() const { return m_timestamp; }
    std::shared_ptr<UIView> view() const { return m_view; }
    std::shared_ptr<UIWindow> window() const { return m_window.lock(); }

    // Location in the given view's coordinates; null means the window's.
    CGPoint locationInView(const UIView* view) const;
    CGPoint previousLocationInView(const UIView* view) const;

    // Pressure: 1 is an ordinary touch; a firm press reaches maximumPossibleForce.
    double force() const { return m_force; }
    double maximumPossibleForce() const { return 480.0 / 72.0; }

    // Set by the window that tracks the touch.
    void setPhase(UITouchPhase phase) { m_phase = phase; }
    void setTapCount(int count) { m_tapCount = count; }
    void setTimestamp(double t) { m_timestamp = t; }
    void setView(std::shared_ptr<UIView> view) { m_view = std::move(view); }
    void setWindow(std::weak_ptr<UIWindow> window) { m_window = std::move(window); }
    void setForce(double force) { m_force = force; }
    void moveTo(CGPoint windowPoint) { m_previous = m_location; m_location = windowPoint; }
    void placeAt(CGPoint windowPoint) { m_previous = m_location = windowPoint; }
    CGPoint windowLocation() const { return m_location; }

private:
    UITouchPhase m_phase { UITouchPhase::Began };
    int m_tapCount { 1 };
    double m_timestamp { 0 };
    double m_force { 1 };
    std::shared_ptr<UIView> m_view;
    std::weak_ptr<UIWindow> m_window;
    CGPoint m_location;
    CGPoint m_previous;
};

// The touches of one moment of input, as delivered to responders.
class UIEvent {
public:
    double timestamp() const { return m_timestamp; }
    const UITouchSet& allTouches() const { return m_touches; }
    // The touches whose view is the given one.
    UITouchSet touchesForView(const UIView* view) const;

    void setTimestamp(double t) { m_timestamp = t; }
    void setTouches(UITouchSet touches) { m_touches = std::move(touches); }

private:
    double m_timestamp { 0 };
    UITouchSet m_touches;
};

// Any one touch of a set (the platform's anyObject); null for an empty set.
inline std::shared_ptr<UITouch> anyTouch(const UITouchSet& touches) { return touches.empty() ? nullptr : *touches.begin(); }
