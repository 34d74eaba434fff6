#pragma once
// A screen: it owns one root view, loaded lazily the first time `view()` is asked for (loadView, then
// viewDidLoad), and it is told when that view appears and disappears (viewWillAppear, viewDidAppear,
// viewWillDisappear, viewDidDisappear) in the platform's order; as it starts to disappear, editing in its
// view ends and the keyboard goes with it. Controllers nest: a container (the navigation stack, a drawer)
// owns its children; a screen may present another modally over the window. Main thread only.
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIResponder.h"
#include "platform/ui/UIView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class UINavigationController;
class UIPreviewAction;
class UIViewControllerPreviewing;
class UIViewControllerPreviewingDelegate;

enum class UIStatusBarStyle { Default = 0, LightContent = 1 };

enum UIRectEdge : unsigned {
    UIRectEdgeNone = 0,
    UIRectEdgeTop = 1 << 0,
    UIRectEdgeLeft = 1 << 1,
    UIRectEdgeBottom = 1 << 2,
    UIRectEdgeRight = 1 << 3,
    UIRectEdgeAll = 15,
};

enum class UIForceTouchCapability { Unknown = 0, Unavailable = 1, Available = 2 };

struct UITraitCollection {
    // The emulated phone has a pressure-sensitive screen.
    UIForceTouchCapability forceTouchCapability { UIForceTouchCapability::Available };
};

class UIViewController : public UIResponder {
public:
    // How far the view is through appearing or disappearing.
    enum class AppearanceState { Disappeared, Appearing, Appeared, Disappearing };

    UIViewController();
    ~UIViewController() override;

    // The root view, loaded on first use.
    std::shared_ptr<UIView> view();
    bool isViewLoaded() const { return m_view != nullptr; }
    // Replaces (or, with null, unloads) the root view.
    void setView(std::shared_ptr<UIView> view);

    // Makes the root view; the default is a plain view as big as the screen.
    virtual void loadView();
    virtual void viewDidLoad() { }
    virtual void viewWillAppear(bool animated) { }
    virtual void viewDidAppear(bool animated) { }
    virtual void viewWillDisappear(bool animated) { }
    virtual void viewDidDisappear(bool animated) { }
    virtual void viewWillLayoutSubviews() { }
    virtual void viewDidLayoutSubviews() { }
    virtual void didReceiveMemoryWarning() { }

    AppearanceState appearanceState() const { return m_appearance; }
    // True between viewWillAppear and viewWillDisappear.
    bool isVisible() const { return m_appearance == AppearanceState::Appearing || m_appearance == AppearanceState::Appeared; }

    const std::string& title() const { return m_title; }
    // Also the navigation item's title.
    virtual void setTitle(const std::string& title);
    UINavigationItem& navigationItem();
    std::shared_ptr<UINavigationItem> navigationItemShared();

    // Containment.
    UIViewController* parentViewController() const { return m_parent; }
    // The nearest navigation controller among the ancestors (or the presenter's).
    UINavigationController* navigationController() const;
    const std::vector<std::shared_ptr<UIViewController>>& childViewControllers() const { return m_children; }
    void addChildViewController(const std::shared_ptr<UIViewController>& child);
    void removeFromParentViewController();
    // Overrides call these: they keep the moving flags below.
    virtual void willMoveToParentViewController(UIViewController* parent);
    virtual void didMoveToParentViewController(UIViewController* parent);
    // True from being added as a child (pushed) until its first appearance is over or the container
    // says it has moved in; and from being told it leaves (popped) until it has left or disappeared.
    bool isMovingToParentViewController() const { return m_movingToParent; }
    bool isMovingFromParentViewController() const { return m_movingFromParent; }

    // Appearance, as containers drive it for their children. Nested calls in the same direction are ignored.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

    // Modal presentation over the whole window.
    void presentViewController(const std::shared_ptr<UIViewController>& controller, bool animated,
        std::function<void()> completion = {});
    // Dismisses what this controller (or the ancestor presenting for it) presents, or, when nothing is
    // presented, this controller itself.
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion = {});
    UIViewController* presentingViewController() const;
    // What this controller presents, or else what the nearest presenting ancestor presents.
    std::shared_ptr<UIViewController> presentedViewController() const;
    bool isBeingPresented() const { return m_beingPresented; }
    bool isBeingDismissed() const { return m_beingDismissed; }

    // Status bar and layout preferences.
    virtual UIStatusBarStyle preferredStatusBarStyle() const { return UIStatusBarStyle::Default; }
    virtual bool prefersStatusBarHidden() const { return false; }
    void setNeedsStatusBarAppearanceUpdate() { UIView::noteDisplayChange(); }
    virtual bool shouldAutorotate() const { return true; }
    // Orientation 1 is portrait, as the platform numbers it.
    virtual bool shouldAutorotateToInterfaceOrientation(int orientation) const { return orientation == 1; }
    unsigned edgesForExtendedLayout() const { return m_edgesForExtendedLayout; }
    void setEdgesForExtendedLayout(unsigned edges) { m_edgesForExtendedLayout = edges; }
    bool extendedLayoutIncludesOpaqueBars() const { return m_extendedLayoutIncludesOpaqueBars; }
    void setExtendedLayoutIncludesOpaqueBars(bool on) { m_extendedLayoutIncludesOpaqueBars = on; }
    bool automaticallyAdjustsScrollViewInsets() const { return m_automaticallyAdjustsScrollViewInsets; }
    void setAutomaticallyAdjustsScrollViewInsets(bool on) { m_automaticallyAdjustsScrollViewInsets = on; }
    bool hidesBottomBarWhenPushed() const { return m_hidesBottomBarWhenPushed; }
    void setHidesBottomBarWhenPushed(bool on) { m_hidesBottomBarWhenPushed = on; }
    UITraitCollection traitCollection() const { return {}; }
    // The size a screen asks for when shown in a smaller frame (a firm-press preview); zero: the default.
    CGSize preferredContentSize() const { return m_preferredContentSize; }
    void setPreferredContentSize(CGSize size) { m_preferredContentSize = size; }

    // Firm-press previews of the source view, asked of the delegate; the registration lasts until
    // unregistered or until this controller goes.
    std::shared_ptr<UIViewControllerPreviewing> registerForPreviewingWithDelegate(
        std::weak_ptr<UIViewControllerPreviewingDelegate> delegate, const std::shared_ptr<UIView>& sourceView);
    void unregisterForPreviewingWithContext(const std::shared_ptr<UIViewControllerPreviewing>& context);
    // The actions offered under this screen while it is previewed.
    virtual std::vector<std::shared_ptr<UIPreviewAction>> previewActionItems() { return {}; }
    // Used by the firm-press preview: this controller counts as presenting the previewed one (null ends it).
    void setPreviewPresentation(const std::shared_ptr<UIViewController>& previewed);

    UIResponder* nextResponder() const override;

    // Called by the root view when it moves into or out of a visible window (see UIView): a window's root,
    // a container's child or a presented controller appears or disappears with it.
    void viewWillMoveToWindow(UIWindow* window);
    void viewDidMoveToWindow();

    // Used by containers: the parent link without the containment calls.
    void setParentLink(UIViewController* parent) { m_parent = parent; }

protected:
    // The children that appear and disappear with this controller; by default those whose views are
    // inside this controller's view.
    virtual std::vector<UIViewController*> appearanceChildren();
    std::vector<std::weak_ptr<UIViewController>> heldChildren();
    // Whether children get their appearance calls with this controller's.
    virtual bool shouldAutomaticallyForwardAppearanceMethods() const { return true; }

private:
    friend class UIPageViewController;
    // While a finger drags a page aside the turn may still fall back: the pages keep their editing until it completes.
    static inline int s_interactiveTurns { 0 };

    void performPresentation(const std::shared_ptr<UIViewController>& controller, bool animated, std::function<void()> completion);
    void performDismissal(bool animated, std::function<void()> completion);
    UIViewController* rootAncestor();

    std::shared_ptr<UIView> m_view;
    std::string m_title;
    std::shared_ptr<UINavigationItem> m_navigationItem;
    AppearanceState m_appearance { AppearanceState::Disappeared };
    bool m_appearanceAnimated { false };
    bool m_autoAppearancePending { false };
    bool m_loadingView { false };

    UIViewController* m_parent { nullptr };
    std::vector<std::shared_ptr<UIViewController>> m_children;
    bool m_movingToParent { false };
    bool m_movingFromParent { false };

    std::shared_ptr<UIViewController> m_presented;
    UIViewController* m_presenting { nullptr };
    bool m_beingPresented { false };
    bool m_beingDismissed { false };

    unsigned m_edgesForExtendedLayout { UIRectEdgeAll };
    bool m_extendedLayoutIncludesOpaqueBars { false };
    bool m_automaticallyAdjustsScrollViewInsets { true };
    bool m_hidesBottomBarWhenPushed { false };
    CGSize m_preferredContentSize;
    std::vector<std::shared_ptr<UIViewControllerPreviewing>> m_previewing;
};
