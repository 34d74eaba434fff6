/*
 * Hosts three pages on one tabbed hub and keeps the current tab number in index. A caller may set
 * index before the screen is pushed; viewDidLoad builds the pages and the hub, and viewDidAppear
 * has the hub select the stored tab. Choices made on the hub come back through style.chosen to
 * selectedIndex, which stores the tab and sets the arrows.
 */
#include "trade/Funds/RMQTCNJJMoreViewController.h"

#include "network/KAVMenu.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIScreen.h"
#include "trade/Funds/RMQTCNJJEntrustQueryViewController.h"
#include "trade/Funds/RMQTCNJJSGViewController.h"

const std::vector<std::string>& RMQTCNJJMoreViewController::tabMenuTitles()
{
    static const std::vector<std::string> titles = { "场内基金申购", "场内基金赎回", "当日委托查询" };
    return titles;
}

void RMQTCNJJMoreViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    // The trade time-out shows the re-login notice at once over this screen.
    m_flagForTradeTimeOut = 1;
    navigationItem().setTitle("场内基金");
    setNavigationBackButton();
    fTableViewHeight = contentView->bounds().size.height - KAVPagedHub::kTabBarHeight;

    // Both forms are one class, and the type decides their titles and requests. It is set before
    // the hub gets the form, because the form reads its row titles once, while it is being built.
    auto form = [](int type) {
        auto screen = std::make_shared<RMQTCNJJSGViewController>();
        screen->setViewMenu(std::make_shared<KAVMenu>());
        screen->setM_etfTradeType(type);
        return screen;
    };
    sgController = form(1);
    shController = form(2);
    entrustController = std::make_shared<RMQTCNJJEntrustQueryViewController>();
    auto& titles = tabMenuTitles();
    // A callable that does no work is not the same as the empty {} given to the orders page;
    // exchanging them would change which pages ask when chosen.
    const std::function<void()> nothing = [] { };
    KAVPagedHub::Style style;
    // Every choice keeps the stored tab and the arrows; only today's orders ask.
    style.chosen = [this](int tab, bool) {
        selectedIndex(tab);
    };
    m_hub = std::make_shared<KAVPagedHub>();
    m_hub->build(*contentView, { { titles[0], sgController, nothing }, { titles[1], shController, nothing }, { titles[2], entrustController, {} } },
        fTableViewHeight, style);
    const double width = UIScreen::mainScreen().bounds().size.width;
    // The last argument is true for tab 2 alone, so a swipe makes only the orders page ask again.
    for (int tab = 0; tab < 3; ++tab)
        m_hub->reframeOnSwipe(tab, width, fTableViewHeight, tab == 2);
    m_hub->tabBar()->setMenuHighLightIndex(0);
}

void RMQTCNJJMoreViewController::viewDidAppear(bool animated)
{
    KAVViewControllers::viewDidAppear(animated);
    // Back on screen (the menu's push, or the stock finder popped): the stored tab again.
    selectedMenuIndex(static_cast<int>(index));
    if (m_hub)
        m_hub->tabBar()->setMenuHighLightIndex(static_cast<int>(index));
}

void RMQTCNJJMoreViewController::selectedMenuIndex(int tab)
{
    if (m_hub)
        m_hub->selectedMenuIndex(tab);
}

void RMQTCNJJMoreViewController::selectedIndex(int tab)
{
    // Stored before the hub is tested, so the choice is kept even when there is no hub yet.
    index = tab;
    if (!m_hub)
        return;
    auto& bar = *m_hub->tabBar();
    // Tab 0 shows only the right arrow, tab 1 both and tab 2 only the left; another number leaves
    // the arrows as they were.
    if (tab == 0) {
        bar.setLeftImageHidden(true);
        bar.setRightImageHidden(false);
    } else if (tab == 1) {
        bar.setLeftImageHidden(false);
        bar.setRightImageHidden(false);
    } else if (tab == 2) {
        bar.setLeftImageHidden(false);
        bar.setRightImageHidden(true);
    }
}
