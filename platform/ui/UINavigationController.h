#pragma once
// A stack of screens with a navigation bar. The stack changes at once when a screen is pushed or popped;
// the screens' views change (and their appear/disappear calls run) on the next turn of the main run loop
// or the next layout, whichever comes first, so a pushed screen's view never loads inside the push.
// An animated change finishes (did-appear, did-disappear) 0.35 seconds later on the run loop's clock;
// meanwhile the views slide (ease in and out): a pushed screen in from the right over the covered one, a
// popped one out to the right off the one it uncovers. The stack and the frames change at once.
// Subclasses may override the push and pop operations; the back button pops through them.
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UIViewController.h"

#include <memory>
#include <vector>

class NSTimer;
class UINavigationController;

class UINavigationControllerDelegate {
public:
    virtual ~UINavigationControllerDelegate() = default;
    virtual void willShowViewController(UINavigationController& navigationController, UIViewController& controller, bool animated) { }
    virtual void didShowViewController(UINavigationController& navigationController, UIViewController& controller, bool animated) { }
};

class UINavigationController : public UIViewController {
public:
    using Stack = std::vector<std::shared_ptr<UIViewController>>;
    static constexpr double kTransitionDuration = 0.35;
    // How far (a share of the width) the covered screen drifts left under a pushed one.
    static constexpr double kCoveredDrift = 0.3;

    UINavigationController();
    explicit UINavigationController(std::shared_ptr<UIViewController> rootViewController);
    ~UINavigationController() override;

    virtual void pushViewController(std::shared_ptr<UIViewController> controller, bool animated);
    // Answers the popped screen, or null when only the root is left.
    virtual std::shared_ptr<UIViewController> popViewControllerAnimated(bool animated);
    // Pops down to the screen (which must be in the stack); answers the popped screens.
    virtual Stack popToViewController(const UIViewController* controller, bool animated);
    virtual Stack popToRootViewControllerAnimated(bool animated);

    const Stack& viewControllers() const { return m_stack; }
    virtual void setViewControllers(Stack controllers, bool animated = false);
    std::shared_ptr<UIViewController> topViewController() const { return m_stack.empty() ? nullptr : m_stack.back(); }
    // The top screen, or what it presents.
    std::shared_ptr<UIViewController> visibleViewController() const;

    UINavigationBar& navigationBar();
    std::shared_ptr<UINavigationBar> navigationBarShared();
    bool isNavigationBarHidden() const { return m_barHidden; }
    void setNavigationBarHidden(bool hidden, bool animated = false);

    void setDelegate(std::weak_ptr<UINavigationControllerDelegate> delegate) { m_delegate = std::move(delegate); }

    // Runs a pending change of the shown screen now (also done by the next run-loop turn or layout).
    void performPendingTransition();
    // Ends an animated change at once.
    void finishTransition();
    bool isTransitioning() const { return m_transitionTimer != nullptr; }
    // The screen whose view is shown (differs from the top screen until the pending change has run).
    std::shared_ptr<UIViewController> displayedViewController() const { return m_displayed; }

    void loadView() override;

protected:
    std::vector<UIViewController*> appearanceChildren() override;

private:
    friend class UINavigationContainerView;
    void scheduleTransition(bool animated);
    void layoutContainer();
    CGRect contentFrameFor(const UIViewController* controller) const;
    void updateBar();
    void adopt(const std::shared_ptr<UIViewController>& controller);
    void release(const std::shared_ptr<UIViewController>& controller);
    void installDisplayedView();
    // Puts the shown screen's view in its content frame and remembers that place.
    void placeDisplayedView();
    void slideViews(const std::shared_ptr<UIViewController>& from, const std::shared_ptr<UIViewController>& to, bool pop);

    Stack m_stack;
    // Popped screens that stay children until the change that takes them off screen has run.
    Stack m_leaving;
    std::shared_ptr<UIViewController> m_displayed;
    // The screen sliding out during an animated change (layout leaves its frame to the animation).
    std::shared_ptr<UIViewController> m_sliding;
    // Where layout last put the shown screen's view.
    struct Placement {
        std::weak_ptr<UIViewController> controller;
        CGRect frame {};
    } m_placed;
    std::shared_ptr<UINavigationBar> m_bar;
    bool m_barHidden { false };
    bool m_transitionPending { false };
    bool m_pendingAnimated { false };
    std::shared_ptr<NSTimer> m_transitionTimer;
    std::function<void()> m_finishTransition;
    std::weak_ptr<UINavigationControllerDelegate> m_delegate;
};
