#include "platform/ui/UIViewController.h"

#include "platform/foundation/NSAutoreleasePool.h"
#include "platform/foundation/NSTimer.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIViewControllerPreviewing.h"
#include "platform/ui/UIWindow.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {
// Seconds an animated presentation or dismissal takes.
constexpr double kModalTransitionDuration = 0.35;
}

UIViewController::UIViewController() = default;

UIViewController::~UIViewController()
{
    // A box of this screen would answer nothing from now on.
    UIWindow::closeWindowsOpenedFor(*this);
    for (auto& context : m_previewing)
        context->detach();
    if (m_view && m_view->owningViewController() == this)
        m_view->setOwningViewController(nullptr);
    for (auto& child : m_children) {
        if (child->m_parent == this)
            child->m_parent = nullptr;
    }
    if (m_presented && m_presented->m_presenting == this)
        m_presented->m_presenting = nullptr;
}

std::shared_ptr<UIView> UIViewController::view()
{
    if (!m_view && !m_loadingView) {
        m_loadingView = true;
        loadView();
        if (!m_view)
            setView(std::make_shared<UIView>(UIScreen::mainScreen().bounds()));
        m_loadingView = false;
        viewDidLoad();
    }
    return m_view;
}

void UIViewController::setView(std::shared_ptr<UIView> view)
{
    if (m_view == view)
        return;
    if (m_view && m_view->owningViewController() == this)
        m_view->setOwningViewController(nullptr);
    m_view = std::move(view);
    if (m_view)
        m_view->setOwningViewController(this);
}

void UIViewController::loadView()
{
    setView(std::make_shared<UIView>(UIScreen::mainScreen().bounds()));
}

void UIViewController::setTitle(const std::string& title)
{
    m_title = title;
    navigationItem().setTitle(title);
}

UINavigationItem& UIViewController::navigationItem()
{
    return *navigationItemShared();
}

std::shared_ptr<UINavigationItem> UIViewController::navigationItemShared()
{
    if (!m_navigationItem)
        m_navigationItem = std::make_shared<UINavigationItem>(m_title);
    return m_navigationItem;
}

// Containment ---------------------------------------------------------------------------------------

UINavigationController* UIViewController::navigationController() const
{
    for (UIViewController* c = m_parent; c; c = c->m_parent) {
        if (auto* nav = dynamic_cast<UINavigationController*>(c))
            return nav;
    }
    return nullptr;
}

void UIViewController::addChildViewController(const std::shared_ptr<UIViewController>& child)
{
    if (!child || child.get() == this || child->m_parent == this)
        return;
    auto keep = child;
    child->removeFromParentViewController();
    child->willMoveToParentViewController(this);
    m_children.push_back(child);
    child->m_parent = this;
}

void UIViewController::willMoveToParentViewController(UIViewController* parent)
{
    if (parent) {
        m_movingToParent = true;
        m_movingFromParent = false;
    } else if (m_parent) {
        m_movingFromParent = true;
        m_movingToParent = false;
    }
}

void UIViewController::didMoveToParentViewController(UIViewController* parent)
{
    if (parent)
        m_movingToParent = false;
    else
        m_movingFromParent = false;
}

void UIViewController::removeFromParentViewController()
{
    UIViewController* parent = m_parent;
    if (!parent)
        return;
    auto keep = sharedAs<UIViewController>();
    auto& siblings = parent->m_children;
    std::shared_ptr<UIViewController> owned;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
    if (it != siblings.end()) {
        owned = *it;
        siblings.erase(it);
    }
    m_movingFromParent = true;
    m_parent = nullptr;
    didMoveToParentViewController(nullptr);
    m_movingFromParent = false;
    m_movingToParent = false;
    // A screen may leave its container (a stack, a drawer) from inside one of its own calls: it lives until
    // that call has returned.
    NSAutoreleasePool::autorelease(std::move(owned));
}

UIViewController* UIViewController::rootAncestor()
{
    UIViewController* c = this;
    while (c->m_parent)
        c = c->m_parent;
    return c;
}

UIResponder* UIViewController::nextResponder() const
{
    if (m_view && m_view->superview())
        return m_view->superview();
    if (m_parent)
        return m_parent;
    return m_presenting;
}

// Appearance ----------------------------------------------------------------------------------------

std::vector<UIViewController*> UIViewController::appearanceChildren()
{
    std::vector<UIViewController*> result;
    if (!m_view)
        return result;
    for (auto& child : m_children) {
        if (child->m_view && child->m_view->isDescendantOfView(m_view.get()))
            result.push_back(child.get());
    }
    return result;
}

// A child's appearance call may replace or release a sibling (a drawer swapping its centre): the
// children are walked through weak handles, and one that is gone by its turn is skipped.
std::vector<std::weak_ptr<UIViewController>> UIViewController::heldChildren()
{
    std::vector<std::weak_ptr<UIViewController>> held;
    for (auto* child : appearanceChildren())
        held.push_back(std::static_pointer_cast<UIViewController>(child->weak_from_this().lock()));
    return held;
}

void UIViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    auto keep = weak_from_this().lock();
    if (appearing) {
        if (isVisible())
            return;
        view();
        m_appearance = AppearanceState::Appearing;
        m_appearanceAnimated = animated;
        viewWillAppear(animated);
    } else {
        if (!isVisible())
            return;
        m_appearance = AppearanceState::Disappearing;
        m_appearanceAnimated = animated;
        viewWillDisappear(animated);
    }
    if (shouldAutomaticallyForwardAppearanceMethods()) {
        for (auto& weak : heldChildren())
            if (auto child = weak.lock())
                child->beginAppearanceTransition(appearing, animated);
    }
    if (m_presented && !appearing)
        m_presented->beginAppearanceTransition(false, animated);
    // The keyboard leaves with the screen, as the screen starts to go (covered, turned away from or
    // taken off), not once it has gone: an input of a page the user has left edits no more.
    if (!appearing && m_view && s_interactiveTurns == 0)
        m_view->endEditing(true);
}

void UIViewController::endAppearanceTransition()
{
    auto keep = weak_from_this().lock();
    bool animated = m_appearanceAnimated;
    if (m_appearance == AppearanceState::Appearing) {
        m_appearance = AppearanceState::Appeared;
        viewDidAppear(animated);
        // The move into the container ends with the first appearance there.
        m_movingToParent = false;
    } else if (m_appearance == AppearanceState::Disappearing) {
        m_appearance = AppearanceState::Disappeared;
        viewDidDisappear(animated);
        m_movingFromParent = false;
    } else {
        return;
    }
    if (shouldAutomaticallyForwardAppearanceMethods()) {
        for (auto& weak : heldChildren())
            if (auto child = weak.lock())
                child->endAppearanceTransition();
    }
    if (m_presented && m_appearance == AppearanceState::Disappeared)
        m_presented->endAppearanceTransition();
}

void UIViewController::viewWillMoveToWindow(UIWindow* window)
{
    // A root view moving in or out of a visible window makes its controller appear or disappear, unless a
    // container is already driving that (then the state is not a settled one). Only a window's root, a
    // child of a container and a presented controller take part: a controller whose view is merely
    // added as a subview hears nothing.
    if (window && !window->isHidden()) {
        if (m_appearance != AppearanceState::Disappeared)
            return;
        if (m_parent && (!m_parent->isVisible() || !m_parent->shouldAutomaticallyForwardAppearanceMethods()))
            return;
        if (!m_parent && !m_presenting && window->rootViewController().get() != this)
            return;
        m_autoAppearancePending = true;
        beginAppearanceTransition(true, false);
    } else if (!window) {
        if (m_appearance != AppearanceState::Appeared)
            return;
        if (m_parent && !m_parent->shouldAutomaticallyForwardAppearanceMethods())
            return;
        m_autoAppearancePending = true;
        beginAppearanceTransition(false, false);
    }
}

void UIViewController::viewDidMoveToWindow()
{
    if (!m_autoAppearancePending)
        return;
    m_autoAppearancePending = false;
    endAppearanceTransition();
}

// Modal presentation --------------------------------------------------------------------------------

UIViewController* UIViewController::presentingViewController() const
{
    if (m_presenting)
        return m_presenting;
    // A child of a presented controller reports its container's presenter.
    for (UIViewController* c = m_parent; c; c = c->m_parent) {
        if (c->m_presenting)
            return c->m_presenting;
    }
    return nullptr;
}

void UIViewController::presentViewController(const std::shared_ptr<UIViewController>& controller, bool animated,
    std::function<void()> completion)
{
    if (!controller || controller->m_presenting || controller->m_parent)
        return;
    // The whole-window presentation is made by the root of this controller's family.
    UIViewController* presenter = rootAncestor();
    if (presenter->m_presented) {
        std::fprintf(stderr, "UIViewController: a presentation is already in place; the new one is ignored\n");
        return;
    }
    presenter->performPresentation(controller, animated, std::move(completion));
}

void UIViewController::performPresentation(const std::shared_ptr<UIViewController>& controller, bool animated,
    std::function<void()> completion)
{
    m_presented = controller;
    controller->m_presenting = this;
    controller->m_beingPresented = true;
    UIWindow* window = m_view ? m_view->window() : nullptr;

    bool visible = isVisible() && window;
    if (visible)
        beginAppearanceTransition(false, animated);
    auto presentedView = controller->view();
    if (window) {
        presentedView->setFrame(window->bounds());
        presentedView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        controller->beginAppearanceTransition(true, animated);
        window->addSubview(presentedView);
    }

    auto finish = [this, controller, visible, completion = std::move(completion)] {
        // The presenter's view leaves the window while it is covered.
        if (m_view && visible)
            m_view->removeFromSuperview();
        if (visible)
            endAppearanceTransition();
        controller->endAppearanceTransition();
        controller->m_beingPresented = false;
        if (completion)
            completion();
    };
    if (animated) {
        NSTimer::scheduledTimerInCommonModes(kModalTransitionDuration, controller->lifetimeToken(),
            [finish](NSTimer&) { finish(); }, false);
    } else {
        finish();
    }
}

std::shared_ptr<UIViewController> UIViewController::presentedViewController() const
{
    // A screen inside a container asks through its ancestors, one of which made the presentation.
    for (const UIViewController* c = this; c; c = c->m_parent) {
        if (c->m_presented)
            return c->m_presented;
    }
    return nullptr;
}

void UIViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion)
{
    if (auto presented = presentedViewController()) {
        if (UIViewController* presenter = presented->m_presenting)
            presenter->performDismissal(animated, std::move(completion));
        return;
    }
    if (UIViewController* presenter = presentingViewController())
        presenter->performDismissal(animated, std::move(completion));
}

void UIViewController::performDismissal(bool animated, std::function<void()> completion)
{
    auto presented = m_presented;
    if (!presented || presented->m_beingDismissed)
        return;
    // Whatever the presented controller presents goes with it.
    if (presented->m_presented)
        presented->performDismissal(false, {});
    presented->m_beingDismissed = true;
    UIWindow* window = presented->m_view ? presented->m_view->window() : nullptr;
    bool presentedVisible = presented->isVisible();
    if (presentedVisible)
        presented->beginAppearanceTransition(false, animated);
    if (window) {
        auto ownView = view();
        ownView->setFrame(window->bounds());
        beginAppearanceTransition(true, animated);
        window->insertSubviewBelow(ownView, presented->m_view.get());
    }
    auto keepSelf = sharedAs<UIViewController>();
    auto finish = [this, presented, window, completion = std::move(completion)] {
        if (presented->m_view)
            presented->m_view->removeFromSuperview();
        presented->endAppearanceTransition();
        if (window)
            endAppearanceTransition();
        presented->m_beingDismissed = false;
        presented->m_presenting = nullptr;
        if (m_presented == presented)
            m_presented = nullptr;
        // A screen may dismiss itself from inside one of its own calls: it lives until that call has returned.
        NSAutoreleasePool::autorelease(presented);
        if (completion)
            completion();
    };
    if (animated) {
        NSTimer::scheduledTimerInCommonModes(kModalTransitionDuration, lifetimeToken(),
            [finish](NSTimer&) { finish(); }, false);
    } else {
        finish();
    }
}

// Firm-press previews ------------------------------------------------------------------------------

std::shared_ptr<UIViewControllerPreviewing> UIViewController::registerForPreviewingWithDelegate(
    std::weak_ptr<UIViewControllerPreviewingDelegate> delegate, const std::shared_ptr<UIView>& sourceView)
{
    if (!sourceView)
        return nullptr;
    auto context = std::make_shared<UIViewControllerPreviewing>(this, std::move(delegate), sourceView);
    context->attach();
    m_previewing.push_back(context);
    return context;
}

void UIViewController::unregisterForPreviewingWithContext(const std::shared_ptr<UIViewControllerPreviewing>& context)
{
    auto it = std::find(m_previewing.begin(), m_previewing.end(), context);
    if (it == m_previewing.end())
        return;
    (*it)->detach();
    m_previewing.erase(it);
}

void UIViewController::setPreviewPresentation(const std::shared_ptr<UIViewController>& previewed)
{
    if (m_presented && m_presented->m_presenting == this)
        m_presented->m_presenting = nullptr;
    // A preview closed from one of its own actions lives until the action has returned.
    NSAutoreleasePool::autorelease(std::exchange(m_presented, previewed));
    if (previewed)
        previewed->m_presenting = this;
}
