#pragma once
// The application's top-level container: a left drawer beside a centre controller (a navigation stack).
// The drawer opens and closes in code (animated or not) or by gestures that the open and close masks
// allow, the centre can be replaced (closing the drawer), and a visual-state callback hears how far the
// drawer is open. The left controller gets its appearance events as the drawer opens and closes; the
// centre gets them when it is replaced. Main thread only.
#include "platform/ui/UIViewController.h"

#include <functional>
#include <memory>

class UIPanGestureRecognizer;
class UITapGestureRecognizer;
class UIGestureRecognizer;
class UITouch;

enum class DrawerSide { None = 0, Left = 1 };

// Where a gesture starts. The strip is the 20-point band along the centre's left edge, below the
// centre's navigation bar.
enum DrawerGestureMask : unsigned {
    DrawerGestureNone = 0,
    DrawerGesturePanNavigationBar = 1 << 1,
    DrawerGesturePanStrip = 1 << 2,
    DrawerGesturePanStripNearEdge = 1 << 3,
    DrawerGestureTapCentre = 1 << 4,
    DrawerGestureTapStrip = 1 << 5,
    DrawerGesturePanElsewhere = 1 << 6,
    DrawerGestureAll = 126,
};

class DrawerController : public UIViewController {
public:
    // The drawer's width and how far it is open (0 closed .. 1 open, beyond while stretched).
    using VisualStateCallback = std::function<void(DrawerController& drawer, DrawerSide side, double percentVisible)>;

    DrawerController(std::shared_ptr<UIViewController> centre, std::shared_ptr<UIViewController> left);
    ~DrawerController() override;

    const std::shared_ptr<UIViewController>& centerViewController() const { return m_centre; }
    const std::shared_ptr<UIViewController>& leftDrawerViewController() const { return m_left; }
    // Replaces the centre; the old centre disappears, the new one appears, and the drawer closes
    // (animated or at once). The completion runs once the drawer is closed.
    void setCenterViewController(std::shared_ptr<UIViewController> centre, bool withCloseAnimation,
        std::function<void(bool finished)> completion = {});

    double maximumLeftDrawerWidth() const { return m_maximumWidth; }
    void setMaximumLeftDrawerWidth(double width);
    bool showsShadow() const { return m_showsShadow; }
    void setShowsShadow(bool shows);
    unsigned openDrawerGestureModeMask() const { return m_openMask; }
    void setOpenDrawerGestureModeMask(unsigned mask) { m_openMask = mask; }
    unsigned closeDrawerGestureModeMask() const { return m_closeMask; }
    void setCloseDrawerGestureModeMask(unsigned mask) { m_closeMask = mask; }
    void setDrawerVisualStateBlock(VisualStateCallback callback) { m_visualState = std::move(callback); }
    // The container's own visual state: the drawer slides in from under the centre's edge.
    static VisualStateCallback slideVisualStateBlock();

    DrawerSide openSide() const { return m_openSide; }
    // Opens the drawer when closed and closes it when open; while it moves, sends it back the way it came.
    void toggleDrawerSide(DrawerSide side, bool animated, std::function<void(bool finished)> completion = {});
    void openDrawerSide(DrawerSide side, bool animated, std::function<void(bool finished)> completion = {});
    void closeDrawerAnimated(bool animated, std::function<void(bool finished)> completion = {});
    // True while an open or close animation runs.
    bool isAnimating() const { return m_animating; }

    // Which mask bits a gesture starting at this point (in the container's view) would match; taps and
    // pans are told apart.
    unsigned gestureRegionAt(CGPoint point, bool pan);

    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    static constexpr double kAnimationDuration = 0.35;
    static constexpr double kStripWidth = 20;

private:
    class GestureGate;
    friend class GestureGate;
    class CentreContainer;
    friend class CentreContainer;

    void installCentre(bool appearanceEvents);
    void placeCentre(double offset);
    void placeLeftView(UIView& drawerView);
    void beginShowingLeft(bool animated);
    void beginHidingLeft(bool animated);
    void finishLeftTransition();
    void animateTo(bool open, bool animated, std::function<void(bool finished)> completion);
    void handlePan(UIPanGestureRecognizer* pan);
    void handleTap(UITapGestureRecognizer* tap);
    bool gestureMayStart(UIGestureRecognizer* recognizer, UITouch* touch);
    void applyShadow();

    std::shared_ptr<UIViewController> m_centre;
    std::shared_ptr<UIViewController> m_left;
    std::shared_ptr<UIView> m_centreContainer;
    std::shared_ptr<UIPanGestureRecognizer> m_pan;
    std::shared_ptr<UITapGestureRecognizer> m_tap;
    std::shared_ptr<GestureGate> m_gate;
    VisualStateCallback m_visualState;
    double m_maximumWidth { 200 };
    double m_offset { 0 };
    double m_panStartOffset { 0 };
    bool m_showsShadow { true };
    unsigned m_openMask { DrawerGestureNone };
    unsigned m_closeMask { DrawerGestureNone };
    DrawerSide m_openSide { DrawerSide::None };
    bool m_animating { false };
    // Where the running animation takes the drawer (open or not); read only while m_animating.
    bool m_animatingOpen { false };
    bool m_leftShowing { false };
    uint64_t m_animationSerial { 0 };
};
