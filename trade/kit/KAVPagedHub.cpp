/*
 * Keeps a tab bar and a paged scroll area on the same page. A tap arrives in selectedMenuIndex and
 * moves the area; a finished swipe arrives in scrollViewDidEndDecelerating and moves the
 * highlight. Both then end input left on another page, tell the style's `chosen`, and run the
 * page's action if the style asks for it. Pages, containers and swipe actions are matched by
 * index, and view tags tell the page area from the tab strip, as the hub is delegate of both.
 */
#include "trade/kit/KAVPagedHub.h"

#include "network/KAVNetDispatcher.h"
#include "platform/ui/UIResponder.h"
#include "platform/ui/UIViewController.h"

#include <cmath>

void KAVPagedHub::build(UIView& host, std::vector<Page> pages, double pageHeight)
{
    build(host, std::move(pages), pageHeight, Style());
}

void KAVPagedHub::build(UIView& host, std::vector<Page> pages, double pageHeight, const Style& style)
{
    m_pages = std::move(pages);
    m_style = style;
    // Taken once, for the bar, the containers and the content size, so the host needs its final
    // width before build is called.
    const double width = host.bounds().size.width;
    std::vector<std::string> titles;
    for (auto& page : m_pages)
        titles.push_back(page.title);

    // The boxed look is a switch the next bar made reads (and clears).
    if (m_style.boxedTabs)
        g_subMenuBoxedStyle = 1;
    m_tabBar = std::make_shared<RMQTSubMenuView>(CGRectMake(0, 0, width, kTabBarHeight), titles);
    // The hub has to be owned by a shared_ptr already: otherwise weak_from_this() is empty and no
    // tap or scroll gets here.
    m_tabBar->setDelegate(weak_from_this());
    m_tabBar->setArrowStripTag(m_style.stripTag);
    if (auto& strip = m_tabBar->m_submenuView()) {
        strip->setTag(m_style.stripTag);
        strip->setDelegate(weak_from_this());
    }
    m_tabBar->setMenuHighLightIndex(0);
    host.addSubview(m_tabBar);

    m_pageArea = std::make_shared<UIScrollView>(CGRectMake(0, kTabBarHeight, width, pageHeight));
    m_pageArea->setScrollEnabled(true);
    m_pageArea->setPagingEnabled(true);
    m_pageArea->setShowsHorizontalScrollIndicator(false);
    m_pageArea->setShowsVerticalScrollIndicator(false);
    m_pageArea->setTag(kPageAreaTag);
    m_pageArea->setDelegate(weak_from_this());
    // One width per page: three pages at 320 make 960.
    m_pageArea->setContentSize(CGSizeMake(width * static_cast<double>(m_pages.size()), pageHeight));
    for (size_t i = 0; i < m_pages.size(); ++i) {
        auto container = std::make_shared<UIView>(CGRectMake(static_cast<double>(i) * width, 0, width, pageHeight));
        container->setBackgroundColor(m_style.pageColour.value_or(UIColor::clearColor()));
        container->setClipsToBounds(true);
        container->setTag(m_style.firstPageTag + static_cast<int>(i));
        // Calling view() here loads every page's screen at once, not when it is first shown. A
        // page without a screen keeps an empty container, so the later pages stay at their
        // offsets.
        if (auto& screen = m_pages[i].screen) {
            auto view = screen->view();
            view->setFrame(CGRectMake(0, 0, width, pageHeight));
            container->addSubview(view);
        }
        m_pageArea->addSubview(container);
        m_containers.push_back(container);
    }
    host.addSubview(m_pageArea);
}

std::shared_ptr<UIViewController> KAVPagedHub::page(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_pages.size())
        return nullptr;
    return m_pages[index].screen;
}

// Rounds down to a whole page: at a width of 320 an offset of 640 gives 2, and 500, part-way
// between pages, gives 1. Page 0 is the answer before build and for an area without width.
int KAVPagedHub::currentPage() const
{
    if (!m_pageArea || m_pageArea->bounds().size.width <= 0)
        return 0;
    return static_cast<int>(std::fabs(m_pageArea->contentOffset().x) / m_pageArea->bounds().size.width);
}

// The first match wins: the swipe action (after a swipe only), then the page's own action, then
// makeRequest on a screen that is a KAVNetDispatcher. A page with none of these does nothing.
void KAVPagedHub::runPageAction(int index, bool swiped)
{
    if (index < 0 || static_cast<size_t>(index) >= m_pages.size())
        return;
    // The page may be told to reload while it answers: keep it alive through the call.
    if (swiped && static_cast<size_t>(index) < m_swipeActions.size() && m_swipeActions[index]) {
        auto action = m_swipeActions[index];
        action();
        return;
    }
    auto page = m_pages[index];
    if (page.action) {
        page.action();
        return;
    }
    if (auto* dispatcher = dynamic_cast<KAVNetDispatcher*>(page.screen.get()))
        dispatcher->makeRequest();
}

// The list grows as needed: setting index 2 first makes three slots, of which 0 and 1 are empty
// and are passed over by runPageAction. A later call for the same index replaces the earlier
// action.
void KAVPagedHub::setSwipeAction(int index, std::function<void()> action)
{
    if (index < 0)
        return;
    if (static_cast<size_t>(index) >= m_swipeActions.size())
        m_swipeActions.resize(index + 1);
    m_swipeActions[index] = std::move(action);
}

void KAVPagedHub::reframeOnSwipe(int index, double width, double height, bool asks)
{
    // The page is looked up now, not at the swipe, so build must come first; before it the pointer
    // is empty and the swipe would do nothing.
    std::weak_ptr<UIViewController> weakPage = page(index);
    reframeOnSwipe(index, width, height, [weakPage, asks] {
        auto screen = weakPage.lock();
        if (auto* dispatcher = dynamic_cast<KAVNetDispatcher*>(screen.get()); dispatcher && asks)
            dispatcher->makeRequest();
    });
}

void KAVPagedHub::reframeOnSwipe(int index, double width, double height, std::function<void()> then)
{
    std::weak_ptr<UIViewController> weakPage = page(index);
    // The stored action holds the page weakly and so does not keep it alive. `then` runs only if
    // the page still exists, and after its frame is set, so a request it sends starts from the new
    // size.
    setSwipeAction(index, [weakPage, width, height, then = std::move(then)] {
        auto screen = weakPage.lock();
        if (!screen)
            return;
        screen->view()->setFrame(CGRectMake(0, 0, width, height));
        if (then)
            then();
    });
}

void KAVPagedHub::selectedMenuIndex(int index)
{
    if (!m_pageArea)
        return;
    // Not animated, so the area already stands on the new page when `chosen` and the page action
    // run.
    m_pageArea->setContentOffset(CGPointMake(index * m_pageArea->bounds().size.width, 0), false);
    endEditingOffPage(index);
    if (m_style.chosen)
        m_style.chosen(index, false);
    if (m_style.pageActions)
        runPageAction(index);
}

void KAVPagedHub::scrollViewDidScroll(UIScrollView& scrollView)
{
    // The strip's scrolling is passed on to the bar; that of the page area needs nothing until it
    // comes to rest.
    if (m_tabBar && scrollView.tag() == m_style.stripTag)
        m_tabBar->scrollViewDidScroll(scrollView);
}

void KAVPagedHub::scrollViewDidEndDecelerating(UIScrollView& scrollView)
{
    if (scrollView.tag() != kPageAreaTag || !m_tabBar)
        return;
    if (m_style.endEditingOnSwipe)
        scrollView.endEditing(true);
    // Read once the area is at rest, so the offset stands for a whole page and not a position
    // between two.
    int index = currentPage();
    endEditingOffPage(index);
    m_tabBar->setMenuHighLightIndex(index);
    if (m_style.chosen)
        m_style.chosen(index, true);
    if (m_style.pageActions)
        runPageAction(index, true);
}

// Input outside the page area, or inside the page now shown, keeps its focus. An index without a
// container counts as no page, so input anywhere in the area is then ended.
void KAVPagedHub::endEditingOffPage(int index)
{
    // Before the page's action, so a request the ended input sends cannot replace the new page's own.
    auto* input = dynamic_cast<UIView*>(UIResponder::currentFirstResponder());
    if (!input || !m_pageArea || !input->isDescendantOfView(m_pageArea.get()))
        return;
    if (index >= 0 && static_cast<size_t>(index) < m_containers.size() && input->isDescendantOfView(m_containers[index].get()))
        return;
    m_pageArea->endEditing(true);
}
