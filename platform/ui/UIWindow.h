#pragma once
// A window: the top of a view tree, shown over the screen at its level (normal, status bar, alert).
// Several windows may show at once; one is the key window. A window is hidden until shown
// (makeKeyAndVisible). Its root controller's view fills it. It turns raw touch input into touches
// delivered through hit testing, gesture recognisers first. A window shown for a screen (a box, an
// alert, a sheet) goes with that screen. Main thread only.
#include "platform/ui/UIView.h"

#include <map>
#include <memory>
#include <vector>

class NSTimer;
class UIViewController;

inline constexpr double UIWindowLevelNormal = 0;
inline constexpr double UIWindowLevelStatusBar = 1000;
inline constexpr double UIWindowLevelAlert = 2000;

class UIWindow : public UIView {
public:
    UIWindow();
    explicit UIWindow(const CGRect& frame);
    ~UIWindow() override;

    double windowLevel() const { return m_windowLevel; }
    void setWindowLevel(double level);

    const std::shared_ptr<UIViewController>& rootViewController() const { return m_rootViewController; }
    void setRootViewController(std::shared_ptr<UIViewController> controller);

    void makeKeyAndVisible();
    void makeKeyWindow();
    void resignKeyWindow();
    bool isKeyWindow() const;
    virtual void becomeKeyWindow() { }
    virtual void resignKey() { }

    // The screen this window is shown for: the responder's own (the responder itself, or the nearest screen
    // up its responder chain; none for null). Shown, the window closes when that screen, or a screen it lies
    // in, leaves its navigation stack, and when the screen is destroyed: no box outlives its screen with
    // buttons that answer nothing. A window shown for no screen stays until it is closed.
    void setOpeningScreen(const UIResponder* responder);
    UIViewController* openingScreen() const;
    bool hasOpeningScreen() const { return m_openingScreen != nullptr; }
    // Closes the shown windows opened for the screen or for a screen inside it (it leaves its stack).
    static void closeWindowsOpenedWithin(const UIViewController& screen);
    // Closes the shown windows opened for the screen itself, and lets the others forget it (it is destroyed).
    static void closeWindowsOpenedFor(const UIViewController& screen);

    void setHidden(bool hidden) override;
    UIWindow* window() const override { return const_cast<UIWindow*>(this); }
    UIResponder* nextResponder() const override;

    // One phase of one finger, at a point in window coordinates; force 1 is an ordinary touch.
    // Answers whether the window took the touch (a began phase that hit nothing is not taken).
    bool sendTouch(int touchId, UITouchPhase phase, CGPoint point, double force = 1);
    // Whether the finger is being tracked by this window.
    bool isTrackingTouch(int touchId) const { return m_touches.count(touchId) != 0; }
    // Cancels every touch in progress (the window is hidden or taken away).
    void cancelAllTouches();
    // The recognisers this window offers the touch to (none once it has lifted).
    std::vector<std::shared_ptr<UIGestureRecognizer>> gestureRecognizersOfTouch(const UITouch& touch) const;

protected:
    // How the window goes with its screen: it hides, unless it closes its own way (telling its owner).
    virtual void closeWithOpeningScreen() { setHidden(true); }

private:
    struct ActiveTouch {
        std::shared_ptr<UITouch> touch;
        std::vector<std::shared_ptr<UIGestureRecognizer>> recognizers;
        bool deliverToView { true };
        // A began phase kept from content inside a scroll view that delays content touches, until the
        // delay runs out, the finger lifts, or the scroll view takes the touch (then the content never sees it).
        bool beganHeld { false };
        std::shared_ptr<NSTimer> holdTimer;
        // Where the finger landed and where it went while its began was held (window coordinates): the
        // content hears the touch as it went once it is let through.
        CGPoint landing;
        std::vector<CGPoint> heldPath;
    };
    static bool delaysTouchesIn(const UIView& hit);
    void releaseHeldTouch(int touchId, const std::shared_ptr<UITouch>& touch, UIEvent& event);
    void offerToRecognizers(ActiveTouch& active, UITouchPhase phase, UIEvent& event);
    UIEvent makeEvent(double now) const;

    double m_windowLevel { UIWindowLevelNormal };
    // The screen shown for, and whether it is still there (its lifetime token).
    const UIViewController* m_openingScreen { nullptr };
    std::weak_ptr<void> m_openingScreenAlive;
    std::shared_ptr<UIViewController> m_rootViewController;
    std::map<int, ActiveTouch> m_touches;
    double m_lastTapTime { -1e9 };
    CGPoint m_lastTapPoint;
    int m_lastTapCount { 0 };
};
