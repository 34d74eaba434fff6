#pragma once
// The tab bar over a horizontally paged area that the trade hubs share (transfers, new shares, password
// change, margin): one page screen per tab, each page's view in a clipping container tagged
// firstPageTag + i (30000 + i unless the style says otherwise) inside a paging scroll view tagged 20000.
// Tapping a tab jumps to its page without animation; a swipe that comes to rest on a page highlights its
// tab; either way, in hubs whose pages load when chosen, the page's action runs (by default the page's
// makeRequest, also for the page already shown). A page left either way stops editing: its keyboard goes
// down before the page shown takes over. The tab strip (tagged 190 unless the style says otherwise) keeps
// its hint arrows in step while it scrolls. The hub owns its page screens for its own lifetime; its owner
// keeps the hub. Main thread only.
#include "platform/graphics/UIColor.h"
#include "platform/ui/UIScrollView.h"
#include "uikit/RMQTSubMenuView.h"

#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

class UIView;
class UIViewController;

class KAVPagedHub : public SubMenuViewDelegate, public UIScrollViewDelegate, public std::enable_shared_from_this<KAVPagedHub> {
public:
    static constexpr double kTabBarHeight = 40;
    static constexpr int kPageAreaTag = 20000;
    static constexpr int kFirstPageTag = 30000;

    // How a hub looks and what choosing a page does.
    struct Style {
        int firstPageTag { kFirstPageTag };
        // The tag of the tab strip's inner scroll view.
        int stripTag { RMQTSubMenuView::kArrowStripTag };
        // The containers' colour; clear when not set.
        std::optional<UIColor> pageColour;
        // The tab bar in its boxed look.
        bool boxedTabs { false };
        // Choosing a page runs its action; off, choosing only shows the page.
        bool pageActions { true };
        // A swipe that ends on a page puts the keyboard away.
        bool endEditingOnSwipe { false };
        // Told of every choice after the area has moved (a tab tap, swiped false; a swipe at rest, true),
        // before the page's action: hubs whose pages differ by how they were reached.
        std::function<void(int index, bool swiped)> chosen;
    };

    struct Page {
        std::string title;
        std::shared_ptr<UIViewController> screen;
        // What choosing the page does; empty: the page screen's makeRequest.
        std::function<void()> action;
    };

    // Builds the tab bar at the top of `host` (tab 0 highlighted) and the paged area under it, pages of the
    // given height and the host's width; adding the pages' views loads them.
    void build(UIView& host, std::vector<Page> pages, double pageHeight, const Style& style);
    void build(UIView& host, std::vector<Page> pages, double pageHeight);

    // Tab tapped: the area jumps to the page, then its action (an index outside the pages does nothing more).
    void selectedMenuIndex(int index) override;
    // From the tab strip: its arrows.
    void scrollViewDidScroll(UIScrollView& scrollView) override;
    // From the paged area: the page it rests on gets its tab highlighted and its action.
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;
    // The page's action alone (openers call it for the first page); `swiped` runs its swipe action.
    void runPageAction(int index, bool swiped = false);
    // What a swipe that comes to rest on the page does, where it differs from choosing the page's tab.
    void setSwipeAction(int index, std::function<void()> action);
    // The swipe action of hubs whose pages can lose their frame: a swipe that ends on the page frames its
    // view to width x height again, then, where `asks`, runs the page's makeRequest.
    void reframeOnSwipe(int index, double width, double height, bool asks);
    // The same, then `then` in place of makeRequest.
    void reframeOnSwipe(int index, double width, double height, std::function<void()> then);

    const std::shared_ptr<RMQTSubMenuView>& tabBar() const { return m_tabBar; }
    const std::shared_ptr<UIScrollView>& pageArea() const { return m_pageArea; }
    const std::vector<Page>& pages() const { return m_pages; }
    std::shared_ptr<UIViewController> page(int index) const;
    // The page the area shows now.
    int currentPage() const;

private:
    // An input still editing on a page other than the one at `index` (the page left) ends its editing.
    void endEditingOffPage(int index);

    std::vector<Page> m_pages;
    // The pages' clipping containers, in page order.
    std::vector<std::shared_ptr<UIView>> m_containers;
    std::vector<std::function<void()>> m_swipeActions;
    Style m_style;
    std::shared_ptr<RMQTSubMenuView> m_tabBar;
    std::shared_ptr<UIScrollView> m_pageArea;
};
