/*
 * Keeps a stack of screens and shows the top one under a navigation bar. Pushing, popping and
 * replacing change m_stack at once, but the views follow later: scheduleTransition marks a change
 * as pending, and performPendingTransition carries it out from the next layout or the run loop,
 * whichever comes first. Each change leaves a closing step in m_finishTransition, which must run
 * before another change starts. m_displayed is the screen in the container, which may lag behind
 * the stack's top, and m_leaving holds popped screens that are still children until that closing
 * step.
 */
#include "platform/ui/UINavigationController.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/NSTimer.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"

#include <algorithm>
#include <cmath>

// The navigation controller's root view: it lays out the bar and the shown screen, running a pending
// change of screen first.
class UINavigationContainerView : public UIView {
public:
    UINavigationContainerView(const CGRect& frame, UINavigationController* owner)
        : UIView(frame)
        , m_owner(owner)
    {
    }
    void layoutSubviews() override
    {
        if (m_owner)
            m_owner->layoutContainer();
    }
    // A bare back pointer. The controller's destructor sets it to null, because the view may
    // outlive the controller.
    UINavigationController* m_owner;
};

UINavigationController::UINavigationController()
{
    m_bar = std::make_shared<UINavigationBar>(CGRectMake(0, 20, UIScreen::mainScreen().bounds().size.width, UINavigationBar::kHeight));
    // The bar is handed out as a shared pointer and may outlive the controller, so its action
    // checks this token before using this.
    std::weak_ptr<void> alive = lifetimeToken();
    m_bar->setBackAction([this, alive] {
        if (alive.lock())
            popViewControllerAnimated(true);
    });
}

UINavigationController::UINavigationController(std::shared_ptr<UIViewController> rootViewController)
    : UINavigationController()
{
    if (rootViewController) {
        // The first screen is marked as pending without posting to the run loop; loadView picks
        // the mark up and shows it directly.
        adopt(rootViewController);
        m_stack.push_back(rootViewController);
        m_transitionPending = true;
    }
}

UINavigationController::~UINavigationController()
{
    if (m_transitionTimer)
        m_transitionTimer->invalidate();
    if (isViewLoaded()) {
        if (auto* container = dynamic_cast<UINavigationContainerView*>(view().get()))
            container->m_owner = nullptr;
    }
}

UINavigationBar& UINavigationController::navigationBar()
{
    return *m_bar;
}

std::shared_ptr<UINavigationBar> UINavigationController::navigationBarShared()
{
    return m_bar;
}

std::shared_ptr<UIViewController> UINavigationController::visibleViewController() const
{
    auto top = topViewController();
    if (top && top->presentedViewController())
        return top->presentedViewController();
    return top;
}

void UINavigationController::loadView()
{
    auto container = std::make_shared<UINavigationContainerView>(UIScreen::mainScreen().bounds(), this);
    container->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    // The bar has to be in the container before installDisplayedView, which inserts the screen's
    // view below it.
    container->addSubview(m_bar);
    setView(container);
    // Nothing is on screen yet, so the first screen is put in place without appearance calls.
    if (m_transitionPending) {
        m_transitionPending = false;
        m_displayed = topViewController();
    }
    installDisplayedView();
    updateBar();
}

void UINavigationController::adopt(const std::shared_ptr<UIViewController>& controller)
{
    // A screen pushed again before its removal is finished is still a child. Taking it off the
    // leaving list cancels the removal, and it must not be added a second time.
    auto it = std::find(m_leaving.begin(), m_leaving.end(), controller);
    if (it != m_leaving.end()) {
        m_leaving.erase(it);
        return;
    }
    addChildViewController(controller);
}

void UINavigationController::release(const std::shared_ptr<UIViewController>& controller)
{
    // The screen is told at once that it is going, but stays a child until the transition's
    // closing step, so that it can still slide out and get its appearance calls.
    controller->willMoveToParentViewController(nullptr);
    // What the screen had open goes with it at once, not when its slide is over: nothing is sent from it.
    UIWindow::closeWindowsOpenedWithin(*controller);
    m_leaving.push_back(controller);
}

void UINavigationController::pushViewController(std::shared_ptr<UIViewController> controller, bool animated)
{
    // A null screen or one already on the stack is ignored, which keeps the stack free of
    // duplicates.
    if (!controller || std::find(m_stack.begin(), m_stack.end(), controller) != m_stack.end())
        return;
    adopt(controller);
    m_stack.push_back(controller);
    scheduleTransition(animated);
}

std::shared_ptr<UIViewController> UINavigationController::popViewControllerAnimated(bool animated)
{
    // The root screen stays: a stack of one pops nothing and answers null.
    if (m_stack.size() <= 1)
        return nullptr;
    auto popped = m_stack.back();
    m_stack.pop_back();
    release(popped);
    scheduleTransition(animated);
    return popped;
}

UINavigationController::Stack UINavigationController::popToViewController(const UIViewController* controller, bool animated)
{
    auto it = std::find_if(m_stack.begin(), m_stack.end(), [controller](const auto& c) { return c.get() == controller; });
    if (it == m_stack.end())
        return {};
    // On a stack of A, B, C, D, going to B answers C, D and releases D first, then C. The stack is
    // cut before any release, so callbacks see it as it will be.
    Stack popped(it + 1, m_stack.end());
    m_stack.erase(it + 1, m_stack.end());
    for (auto c = popped.rbegin(); c != popped.rend(); ++c)
        release(*c);
    if (!popped.empty())
        scheduleTransition(animated);
    return popped;
}

UINavigationController::Stack UINavigationController::popToRootViewControllerAnimated(bool animated)
{
    // Needed before front(), which is undefined on an empty stack.
    if (m_stack.empty())
        return {};
    return popToViewController(m_stack.front().get(), animated);
}

void UINavigationController::setViewControllers(Stack controllers, bool animated)
{
    // The same screen twice would be on the stack twice; keep its first place.
    Stack unique;
    for (auto& c : controllers) {
        if (c && std::find(unique.begin(), unique.end(), c) == unique.end())
            unique.push_back(c);
    }
    // Going from A, B to B, C releases A, adopts C and leaves B untouched. Both loops compare with
    // the old stack, so m_stack is replaced after them.
    for (auto& old : m_stack) {
        if (std::find(unique.begin(), unique.end(), old) == unique.end())
            release(old);
    }
    for (auto& c : unique) {
        if (std::find(m_stack.begin(), m_stack.end(), c) == m_stack.end())
            adopt(c);
    }
    m_stack = std::move(unique);
    scheduleTransition(animated);
}

void UINavigationController::setNavigationBarHidden(bool hidden, bool)
{
    if (m_barHidden == hidden)
        return;
    m_barHidden = hidden;
    // Clearing the remembered place makes the next layoutContainer see a difference and set the
    // screen's frame again.
    m_bar->setHidden(hidden);
    // Showing or hiding the bar lays the shown screen out again, even where its place stays the same.
    m_placed.controller.reset();
    if (isViewLoaded())
        view()->setNeedsLayout();
}

void UINavigationController::scheduleTransition(bool animated)
{
    // Changes made before the transition runs merge into one: pushing B and then C over A goes
    // straight from A to C, animated as the last call asked.
    m_pendingAnimated = animated;
    if (m_transitionPending)
        return;
    m_transitionPending = true;
    // Both a layout and a run loop task are requested. The first to arrive clears the pending
    // flag, and the other then finds nothing to do.
    if (isViewLoaded())
        view()->setNeedsLayout();
    std::weak_ptr<void> alive = lifetimeToken();
    NSRunLoop::main().post([this, alive] {
        if (alive.lock())
            performPendingTransition();
    });
}

std::vector<UIViewController*> UINavigationController::appearanceChildren()
{
    if (appearanceState() == AppearanceState::Appearing && m_transitionPending && isViewLoaded()) {
        // Coming on screen with a change still pending: the new top screen is simply the one shown.
        m_transitionPending = false;
        // The previous change is closed before m_displayed is replaced, since its closing step
        // compares screens with m_displayed.
        finishTransition();
        auto old = m_displayed;
        m_displayed = topViewController();
        if (old && old != m_displayed && old->isViewLoaded() && old->view()->superview() == view().get())
            old->view()->removeFromSuperview();
        installDisplayedView();
        updateBar();
        // The list is emptied before the walk, so a callback that releases another screen adds to
        // a fresh list instead of the one being walked.
        for (auto& c : std::exchange(m_leaving, {}))
            c->removeFromParentViewController();
    }
    if (m_displayed)
        return { m_displayed.get() };
    return {};
}

void UINavigationController::installDisplayedView()
{
    if (!m_displayed || !isViewLoaded())
        return;
    auto shown = m_displayed->view();
    placeDisplayedView();
    // A view already in the container keeps its place in the order; only a new one is inserted,
    // right below the bar.
    if (shown->superview() != view().get())
        view()->insertSubviewBelow(shown, m_bar.get());
}

void UINavigationController::placeDisplayedView()
{
    // The frame is remembered along with its screen, so that layoutContainer can tell a changed
    // place from a view the screen has moved itself.
    m_placed = { m_displayed, contentFrameFor(m_displayed.get()) };
    m_displayed->view()->setFrame(m_placed.frame);
}

void UINavigationController::updateBar()
{
    std::vector<std::shared_ptr<UINavigationItem>> items;
    for (auto& c : m_stack) {
        items.push_back(c->navigationItemShared());
        // Items above the displayed screen are left out, so the bar's top item matches what is
        // shown.
        if (c == m_displayed)
            break;
    }
    m_bar->setItems(std::move(items));
}

void UINavigationController::finishTransition()
{
    // Taken out before it is called, so the step runs once even if a callback leads back here, and
    // it may safely set up a new one.
    if (auto finish = std::exchange(m_finishTransition, nullptr))
        finish();
}

void UINavigationController::performPendingTransition()
{
    if (!m_transitionPending)
        return;
    m_transitionPending = false;
    if (!isViewLoaded())
        return;
    // Holds the controller through the delegate and appearance calls below, any of which may drop
    // the last other reference.
    auto keep = sharedAs<UIViewController>();
    finishTransition();
    auto target = topViewController();
    auto from = m_displayed;
    bool animated = m_pendingAnimated;
    bool visible = isVisible();
    m_displayed = target;
    // Loads the view before the bar is updated, so what the screen sets on its navigation item
    // while loading is already there.
    if (target)
        target->view();
    updateBar();
    if (visible && target && target != from) {
        if (auto delegate = m_delegate.lock())
            delegate->willShowViewController(*this, *target, animated);
    }
    // The old screen starts to disappear before the new one starts to appear, and the closing step
    // ends the two in the same order. A controller that is not visible sends neither.
    if (visible && target != from) {
        if (from)
            from->beginAppearanceTransition(false, animated);
        if (target)
            target->beginAppearanceTransition(true, animated);
    }
    installDisplayedView();
    // Sliding needs two different screens, with the old one's view still in the container.
    bool slide = animated && visible && target && from && target != from && from->isViewLoaded()
        && from->view()->superview() == view().get();
    // It counts as a pop when the old screen is no longer on the stack, which also covers one
    // replaced through setViewControllers.
    if (slide)
        slideViews(from, target, std::find(m_stack.begin(), m_stack.end(), from) == m_stack.end());

    m_finishTransition = [this, from, target, visible, animated] {
        // Ended before its time, the slide ends too.
        if (m_sliding && m_transitionTimer && m_transitionTimer->fireDate() > Clock::current().now()) {
            // A fire date still ahead means another change has cut in. When the timer itself
            // calls, the date has passed and the animations are left alone.
            for (auto& c : { from, target }) {
                if (c && c->isViewLoaded())
                    c->view()->layer().removeAllAnimations();
            }
        }
        m_sliding.reset();
        if (m_transitionTimer) {
            m_transitionTimer->invalidate();
            m_transitionTimer.reset();
        }
        if (from && from != m_displayed && from->isViewLoaded() && from->view()->superview() == view().get()) {
            from->view()->removeFromSuperview();
            // Off screen it keeps the place it will come back to, not where it slid.
            from->view()->setFrame(contentFrameFor(from.get()));
        }
        if (visible && target != from) {
            if (from)
                from->endAppearanceTransition();
            if (target)
                target->endAppearanceTransition();
            if (target) {
                if (auto delegate = m_delegate.lock())
                    delegate->didShowViewController(*this, *target, animated);
            }
        }
        // Pushed screens have moved in once the change is over.
        for (auto& c : Stack(m_stack)) {
            // The loop walks a copy of the stack, so a callback that pushes or pops cannot upset
            // it.
            if (c->isMovingToParentViewController() && c->parentViewController() == this)
                c->didMoveToParentViewController(this);
        }
        // Popped screens leave the family once they are off screen.
        Stack leaving;
        // A screen may be on the list for the next change. If B is popped while its push is still
        // sliding, the push is closed first with B still displayed, so B goes back on the list and
        // leaves when the pop closes.
        std::swap(leaving, m_leaving);
        for (auto& c : leaving) {
            if (c == m_displayed || std::find(m_stack.begin(), m_stack.end(), c) != m_stack.end())
                m_leaving.push_back(c);
            else
                c->removeFromParentViewController();
        }
    };
    // An animated change is closed by the timer, even when no views slide; any other is closed at
    // once.
    if (animated && visible && target != from) {
        m_transitionTimer = NSTimer::scheduledTimerInCommonModes(kTransitionDuration, lifetimeToken(),
            [this](NSTimer&) { finishTransition(); }, false);
    } else {
        finishTransition();
    }
}

void UINavigationController::slideViews(const std::shared_ptr<UIViewController>& from,
    const std::shared_ptr<UIViewController>& to, bool pop)
{
    // A push brings the new screen in from the right over the old one, which drifts a little to the left;
    // a pop takes the top screen out to the right, uncovering the one below as it drifts back.
    auto fromView = from->view();
    auto toView = to->view();
    double width = view()->bounds().size.width;
    double behind = -std::round(width * kCoveredDrift);
    // installDisplayedView has just put the new view on top, right below the bar. That suits a
    // push, but on a pop it must lie under the view sliding away.
    if (pop)
        view()->insertSubviewBelow(toView, fromView.get());
    CGRect toFinal = toView->frame();
    // In a container 320 wide, a pop moves the old view from 0 to 320 while the new one drifts in
    // from the left. A push starts the new view at 320 and ends the old one slightly left of 0.
    CGRect fromFinal = CGRectOffset(fromView->frame(), pop ? width : behind, 0);
    toView->setFrame(CGRectOffset(toFinal, pop ? behind : width, 0));
    // Marks the old screen so that a layout during the slide does not put its view back in place.
    m_sliding = from;
    UIView::animateWithDuration(kTransitionDuration, 0, UIViewAnimationOptionCurveEaseInOut, [&] {
        toView->setFrame(toFinal);
        fromView->setFrame(fromFinal);
    });
}

CGRect UINavigationController::contentFrameFor(const UIViewController* controller) const
{
    // The check matters, as asking for view() would load it. The cast is there because view() is
    // called from a const method.
    CGRect b = isViewLoaded() ? const_cast<UINavigationController*>(this)->view()->bounds() : UIScreen::mainScreen().bounds();
    if (m_barHidden || !controller)
        return b;
    double barBottom = CGRectGetMaxY(m_bar->frame());
    // With the bar's bottom at 64 in a container 568 high, a screen below the bar gets 504 points
    // from 64 down, and one running under it gets the full 568 from 0.
    bool underBar = (controller->edgesForExtendedLayout() & UIRectEdgeTop)
        && (m_bar->isTranslucent() || controller->extendedLayoutIncludesOpaqueBars());
    double top = underBar ? 0 : barBottom;
    return CGRectMake(0, top, b.size.width, std::max(0.0, b.size.height - top));
}

void UINavigationController::layoutContainer()
{
    // The pending change comes first, so everything placed below belongs to the screen now shown.
    performPendingTransition();
    auto container = view();
    CGRect b = container->bounds();
    // The bar sits under the status bar when the stack starts at the top of the screen.
    double statusBar = UIApplication::sharedApplication().statusBarHeight();
    double topInWindow = container->window() ? container->convertPointToView(CGPointZero, nullptr).y : container->frame().origin.y;
    // With a status bar of 20, a container at the top of the window puts the bar at 20 and extends
    // its background by 20. One starting at 20 or lower has the bar at 0 and no extension.
    double barY = std::max(0.0, statusBar - topInWindow);
    m_bar->setFrame(CGRectMake(0, barY, b.size.width, UINavigationBar::kHeight));
    m_bar->setBackgroundExtension(barY);
    m_bar->setHidden(m_barHidden);
    // The shown screen is placed again only when its place has changed (the container's size, the bar):
    // a screen that moved its own view, say out of the keyboard's way, keeps it where it put it.
    if (m_displayed && m_displayed->isViewLoaded()
        && (m_placed.controller.lock() != m_displayed || m_placed.frame != contentFrameFor(m_displayed.get())))
        placeDisplayedView();
    // Popped screens still in the container follow its size, apart from the one sliding out, whose
    // frame belongs to the animation.
    for (auto& c : m_leaving) {
        if (c != m_sliding && c->isViewLoaded() && c->view()->superview() == container.get())
            c->view()->setFrame(contentFrameFor(c.get()));
    }
}
