/*
 * Shows one page at a time in a paging scroll view, with the data source's pages before and after
 * it waiting in the slots beside it. Scroll events drive a swipe: offsetChanged opens a turn once
 * the offset leaves the current slot, and settle completes it or takes it back when scrolling
 * ends. setViewControllers changes the page from code instead. Both ways go through arrange, which
 * asks for new neighbours and puts the offset back on the current page. The arranging and
 * animating flags keep the controller's own scroll changes from being taken for a swipe.
 */
#include "platform/ui/UIPageViewController.h"

#include "platform/foundation/NSTimer.h"
#include "platform/ui/UIScrollView.h"

#include <cmath>

namespace {
constexpr double kPageAnimationDuration = 0.3;
}

// Hears the scroll view the pages sit in.
class UIPageViewController::Pager : public UIScrollViewDelegate {
public:
    explicit Pager(UIPageViewController* owner) : m_owner(owner) { }
    void scrollViewDidScroll(UIScrollView&) override { m_owner->offsetChanged(); }
    void scrollViewDidEndDragging(UIScrollView&, bool decelerate) override
    {
        // With deceleration still to come the resting place is not known yet, so settling waits
        // for scrollViewDidEndDecelerating.
        if (!decelerate)
            m_owner->settle();
    }
    void scrollViewDidEndDecelerating(UIScrollView&) override { m_owner->settle(); }

private:
    // Not owning; the controller's destructor detaches this object from the scroll view.
    UIPageViewController* m_owner;
};

UIPageViewController::UIPageViewController(UIPageViewControllerTransitionStyle style,
    UIPageViewControllerNavigationOrientation orientation, double interPageSpacing)
    : m_style(style)
    , m_orientation(orientation)
    , m_interPageSpacing(std::max(0.0, interPageSpacing))
    , m_pager(std::make_shared<Pager>(this))
{
}

UIPageViewController::~UIPageViewController()
{
    // The timer's block holds a plain pointer to this controller, so it must not fire after this
    // point.
    if (m_animationTimer)
        m_animationTimer->invalidate();
    if (m_scroll)
        m_scroll->setDelegate(std::weak_ptr<UIScrollViewDelegate>());
}

void UIPageViewController::loadView()
{
    UIViewController::loadView();
    auto root = view();
    root->setClipsToBounds(true);
    CGRect b = root->bounds();
    // Wider than the root by the spacing, so that one paging step covers a page and its gap. With
    // a root of 320 and a spacing of 20 the step is 340, and the root clips the extra 20.
    m_scroll = std::make_shared<UIScrollView>(CGRectMake(0, 0, b.size.width + m_interPageSpacing, b.size.height));
    m_scroll->setPagingEnabled(true);
    m_scroll->setShowsHorizontalScrollIndicator(false);
    m_scroll->setShowsVerticalScrollIndicator(false);
    m_scroll->setScrollsToTop(false);
    m_scroll->setDirectionalLockEnabled(true);
    m_scroll->setAlwaysBounceHorizontal(true);
    m_scroll->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    m_scroll->setDelegate(m_pager);
    root->addSubview(m_scroll);
    arrange();
}

std::shared_ptr<UIScrollView> UIPageViewController::scrollView()
{
    // Asking for the view first makes loadView run if it has not, and that is what creates the
    // scroll view.
    view();
    return m_scroll;
}

void UIPageViewController::viewDidLayoutSubviews()
{
    // arrange resets the offset to the current page and may replace the neighbours, which would
    // break off a swipe or animation under way.
    if (!m_pending && !m_animating && !m_scroll->isDragging() && !m_scroll->isDecelerating())
        arrange();
}

std::vector<UIViewController*> UIPageViewController::appearanceChildren()
{
    // Only the page in view appears with this controller, not the neighbours waiting beside it.
    if (m_current && isViewLoaded() && m_current->isViewLoaded() && m_current->view()->isDescendantOfView(view().get()))
        return { m_current.get() };
    return {};
}

void UIPageViewController::setDataSource(std::weak_ptr<UIPageViewControllerDataSource> dataSource)
{
    m_dataSource = std::move(dataSource);
    if (isViewLoaded() && !isTransitioning())
        arrange();
}

std::vector<std::shared_ptr<UIViewController>> UIPageViewController::viewControllers() const
{
    if (!m_current)
        return {};
    return { m_current };
}

double UIPageViewController::pageWidth() const
{
    // The paging step, gap included, not the width of a page's view; 0 until the view is loaded.
    return m_scroll ? m_scroll->bounds().size.width : 0;
}

// Counts only the pages that exist, so slots have no holes: with no page before it the current
// page is slot 0 and the next one slot 1. Answers -1 for a page that is not among the three.
int UIPageViewController::slotOf(const UIViewController* page) const
{
    int slot = 0;
    for (auto* p : { m_before.get(), m_current.get(), m_after.get() }) {
        if (!p)
            continue;
        if (p == page)
            return slot;
        ++slot;
    }
    return -1;
}

void UIPageViewController::placePage(const std::shared_ptr<UIViewController>& page, int slot)
{
    // The view goes in before the controller joins as a child, so it gets no appearance calls of its own.
    auto pageView = page->view();
    CGRect b = view()->bounds();
    // Slots are a paging step apart but the view has the root's width, which leaves the gap on its
    // right.
    pageView->setFrame(CGRectMake(slot * pageWidth(), 0, b.size.width, b.size.height));
    pageView->setAutoresizingMask(UIViewAutoresizingFlexibleHeight);
    if (pageView->superview() != m_scroll.get())
        m_scroll->addSubview(pageView);
}

// Rebuilds the row around m_current. With a step of 340 and both neighbours present, the pages sit
// at 0, 340 and 680, the content is 1020 wide and the offset becomes 340. Before the view is
// loaded it does nothing; loadView calls it again.
void UIPageViewController::arrange()
{
    if (!m_scroll)
        return;
    // Changing the content size and offset below can report scrolling, which offsetChanged must
    // ignore until the row is complete.
    m_arranging = true;
    auto source = dataSource();
    std::shared_ptr<UIViewController> before, after;
    if (m_current && source) {
        before = source->viewControllerBeforeViewController(*this, *m_current);
        after = source->viewControllerAfterViewController(*this, *m_current);
    }
    // A view can sit in only one slot. A source that answers the current page as its own neighbour
    // gets none there, and one that answers the same page for both sides, as a loop of two pages
    // would, has it kept on the before side.
    m_before = before == m_current ? nullptr : before;
    m_after = after == m_current || after == m_before ? nullptr : after;
    // Pages no longer beside the current one leave the scroll view.
    auto subviews = m_scroll->subviews();
    for (auto& subview : subviews) {
        auto* owner = subview->owningViewController();
        // Subviews that belong to no controller are left in place.
        if (owner && owner != m_before.get() && owner != m_current.get() && owner != m_after.get())
            subview->removeFromSuperview();
    }
    int slots = 0;
    for (auto* page : { &m_before, &m_current, &m_after }) {
        if (*page)
            placePage(*page, slots++);
    }
    double width = pageWidth();
    m_scroll->setContentSize(CGSizeMake(slots * width, m_scroll->bounds().size.height));
    m_scroll->setContentOffset(CGPointMake(m_current ? slotOf(m_current.get()) * width : 0, 0));
    m_arranging = false;
}

void UIPageViewController::offsetChanged()
{
    if (m_arranging || m_animating || !m_current)
        return;
    // Half a point of slack keeps rounding from starting a turn: with the current page at 340, an
    // offset of 340.3 does nothing and 341 brings in m_after. Moving back inside the slack leaves
    // the pending page as it is, for settle to send back.
    double delta = m_scroll->contentOffset().x - slotOf(m_current.get()) * pageWidth();
    auto coming = delta > 0.5 ? m_after : delta < -0.5 ? m_before : nullptr;
    if (!coming || coming == m_pending)
        return;
    // The finger turned to the other side: the page that was coming goes back first.
    if (m_pending)
        fallBack();
    beginSwipe(coming);
}

// Opens the appearance changes of both pages without ending them; settle or fallBack must end
// them.
void UIPageViewController::beginSwipe(const std::shared_ptr<UIViewController>& page)
{
    auto keep = weak_from_this().lock();
    m_pending = page;
    if (auto d = delegate())
        d->willTransitionToViewControllers(*this, { page });
    addChildViewController(page);
    if (isVisible()) {
        page->beginAppearanceTransition(true, true);
        // The counter is raised for the current page's call alone; that page may still come back
        // through fallBack.
        ++s_interactiveTurns;
        m_current->beginAppearanceTransition(false, true);
        --s_interactiveTurns;
    }
}

// Undoes beginSwipe: each page gets the opposite change, begun and ended at once, so neither is
// left halfway. m_current was never replaced and needs no restoring.
void UIPageViewController::fallBack()
{
    auto page = std::move(m_pending);
    m_pending.reset();
    if (isVisible()) {
        page->beginAppearanceTransition(false, true);
        page->endAppearanceTransition();
        m_current->beginAppearanceTransition(true, true);
        m_current->endAppearanceTransition();
    }
    page->removeFromParentViewController();
}

void UIPageViewController::settle()
{
    if (!m_pending || m_animating)
        return;
    auto keep = weak_from_this().lock();
    // The nearest slot decides. With a step of 340, the current page in slot 1 and the pending one
    // in slot 2, an offset of 600 rounds to 2 and completes the turn, while 480 rounds to 1 and
    // falls back. The max avoids dividing by zero.
    int slot = static_cast<int>(std::lround(m_scroll->contentOffset().x / std::max(1.0, pageWidth())));
    auto previous = m_current;
    bool completed = slot == slotOf(m_pending.get());
    if (completed) {
        auto page = std::move(m_pending);
        m_pending.reset();
        // The page turned away from edits no more, now that the turn is done.
        if (previous->isViewLoaded())
            previous->view()->endEditing(true);
        if (isVisible()) {
            previous->endAppearanceTransition();
            page->endAppearanceTransition();
        }
        previous->removeFromParentViewController();
        m_current = page;
    } else {
        fallBack();
    }
    // Runs after m_current is final and before the delegate hears of it, so the delegate finds the
    // new row in place.
    arrange();
    if (auto d = delegate())
        d->didFinishAnimating(*this, true, { previous }, completed);
}

// Uses only the first controller. An empty list or a null first entry changes nothing and
// completes with false; the page already current completes with true at once.
void UIPageViewController::setViewControllers(const std::vector<std::shared_ptr<UIViewController>>& controllers,
    UIPageViewControllerNavigationDirection direction, bool animated, std::function<void(bool finished)> completion)
{
    if (controllers.empty() || !controllers.front()) {
        if (completion)
            completion(false);
        return;
    }
    auto keep = weak_from_this().lock();
    auto page = controllers.front();
    if (page == m_current) {
        if (completion)
            completion(true);
        return;
    }
    // A swipe or an earlier change still under way ends where it is.
    if (m_animationTimer) {
        m_animationTimer->invalidate();
        m_animationTimer.reset();
    }
    if (m_scroll)
        m_scroll->stopScrolling();
    if (m_pending)
        fallBack();
    m_animating = false;

    auto previous = m_current;
    bool visible = isVisible() && isViewLoaded();
    // With no page to turn from, or nothing on screen, the page is swapped directly. If the view
    // is not loaded yet, only m_current and the child relation change, and loadView places the
    // page later.
    if (!m_scroll || !previous || !visible) {
        if (previous) {
            previous->removeFromParentViewController();
            if (previous->isViewLoaded() && m_scroll && previous->view()->superview() == m_scroll.get())
                previous->view()->removeFromSuperview();
        }
        m_current = page;
        if (m_scroll)
            placePage(page, 0);
        addChildViewController(page);
        if (visible)
            page->beginAppearanceTransition(true, animated);
        arrange();
        if (visible)
            page->endAppearanceTransition();
        if (completion)
            completion(true);
        return;
    }

    previous->beginAppearanceTransition(false, animated);
    // The new page waits on the side it comes from.
    m_arranging = true;
    bool forward = direction == UIPageViewControllerNavigationDirection::Forward;
    auto& side = forward ? m_after : m_before;
    // The neighbour that waited on this side loses its slot to the new page, so its view must go
    // before the pointer to it is overwritten.
    if (side && side != page && side->isViewLoaded() && side->view()->superview() == m_scroll.get())
        side->view()->removeFromSuperview();
    side = page;
    // The new page may already be waiting on the other side and must not hold two slots. With B,
    // A, C in the row and a forward change to B, C leaves and the row becomes A, B, so the offset
    // goes from slot 0 to slot 1.
    if (forward && m_before == page)
        m_before.reset();
    if (!forward && m_after == page)
        m_after.reset();
    int slots = 0;
    for (auto* p : { &m_before, &m_current, &m_after }) {
        if (*p)
            placePage(*p, slots++);
    }
    m_scroll->setContentSize(CGSizeMake(slots * pageWidth(), m_scroll->bounds().size.height));
    m_scroll->setContentOffset(CGPointMake(slotOf(previous.get()) * pageWidth(), 0));
    m_arranging = false;
    addChildViewController(page);
    page->beginAppearanceTransition(true, animated);

    // Shared end of the animated and the immediate change. Its copies of the pointers keep both
    // pages alive until it has run.
    auto finish = [this, previous, page, completion] {
        m_animating = false;
        m_animationTimer.reset();
        previous->endAppearanceTransition();
        page->endAppearanceTransition();
        previous->removeFromParentViewController();
        m_current = page;
        arrange();
        if (completion)
            completion(true);
    };
    if (!animated) {
        finish();
        return;
    }
    // Set before the offset moves, so that offsetChanged does not open a swipe for it and layout
    // does not rearrange the row until finish clears the flag.
    m_animating = true;
    m_scroll->setContentOffset(CGPointMake(slotOf(page.get()) * pageWidth(), 0));
    m_animationTimer = NSTimer::scheduledTimerInCommonModes(kPageAnimationDuration, lifetimeToken(), [finish](NSTimer&) { finish(); }, false);
}
