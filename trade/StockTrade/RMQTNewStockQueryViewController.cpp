/*
 * Builds five query pages and puts them on one KAVPagedHub under a tab bar. viewDidLoad makes the
 * hub, marks the tab given by initWithType, and 0.2 s later selectedMenuIndex2 passes the same
 * number to the hub to open that page. One index therefore links tabMenuTitles, the order of
 * makePages and the caller's type, so a page moved in one place must move in all of them. The type
 * has to be set before the view loads.
 */
#include "trade/StockTrade/RMQTNewStockQueryViewController.h"

#include "network/KAVMenu.h"
#include "platform/foundation/PerformRequest.h"
#include "platform/ui/UIScreen.h"
#include "trade/StockTrade/RMQTCashAllotViewController.h"
#include "trade/StockTrade/RMQTQueryNewStockEquityViewController.h"
#include "trade/kit/KAVHistoryViewController.h"
#include "trade/kit/KAVTradeQueryViewController.h"

namespace {

std::shared_ptr<KAVMenu> newStockPageMenu(const std::string& link)
{
    auto menu = std::make_shared<KAVMenu>();
    menu->setLink(link);
    return menu;
}

}

const std::vector<std::string>& RMQTNewStockQueryViewController::tabMenuTitles()
{
    // Built once, on the first call, so the returned reference stays valid afterwards. The
    // new-share menu copies this list for its rows, and a row number there is a tab index here.
    static const std::vector<std::string> titles { "一键打新", "查询配号", "新股权益", "中签查询", "新股认购资金分配" };
    return titles;
}

void RMQTNewStockQueryViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    m_flagForTradeTimeOut = 1;
    contentView->setBackgroundColor(UIColor::whiteColor());
    navigationItem().setTitle("新股查询");
    setNavigationBackButton();
    setNavigationRightExitButton();

    const auto& screen = UIScreen::mainScreen();
    const double pageHeight = screen.applicationFrame().size.height - 44 - fSubmenuViewHeight;
    m_hub = std::make_shared<KAVPagedHub>();
    m_hub->build(*contentView, makePages(), pageHeight);
    // The five titles allow 0 to 4; a type of 5 fails the test 5 < 5 and no tab is marked here.
    if (enumQueryType >= 0 && enumQueryType < static_cast<int>(tabMenuTitles().size()))
        m_hub->tabBar()->setMenuHighLightIndex(enumQueryType);
    // The delayed call holds a weak pointer, so a controller closed within the 0.2 s is neither
    // kept alive nor called.
    std::weak_ptr<RMQTNewStockQueryViewController> weak = sharedAs<RMQTNewStockQueryViewController>();
    PerformRequest::performAfterDelay(weak, 0.2, [weak] {
        if (auto self = weak.lock())
            self->selectedMenuIndex2();
    });
}

void RMQTNewStockQueryViewController::selectedMenuIndex2()
{
    if (m_hub)
        m_hub->selectedMenuIndex(enumQueryType);
}

std::vector<KAVPagedHub::Page> RMQTNewStockQueryViewController::makePages()
{
    auto& titles = tabMenuTitles();
    std::vector<KAVPagedHub::Page> pages;

    // The first four pages get their link and flags before viewWillDidLoad and their table type
    // after it; keep that order when adding a page.
    auto newShares = std::make_shared<KAVTradeQueryViewController>();
    newShares->setM_flagForNewStock(1);
    newShares->setM_flagForWhichNewStock(1);
    newShares->setRequestOnLoad(false);
    newShares->setViewMenu(newStockPageMenu("tradequery?tc_mfuncno=500&tc_sfuncno=902"));
    newShares->viewWillDidLoad();
    newShares->setTableViewType(1);
    newShares->newStockSetWidth();
    pages.push_back({ titles[0], newShares, {} });

    auto numbers = std::make_shared<KAVHistoryViewController>();
    numbers->setViewMenu(newStockPageMenu("hisquery?tc_mfuncno=500&tc_sfuncno=23"));
    numbers->setM_flagFor_Trade(12);
    numbers->viewWillDidLoad();
    numbers->resetQueryDateViewFrame(KAVPagedHub::kTabBarHeight);
    numbers->setTableViewType(1);
    pages.push_back({ titles[1], numbers, {} });

    auto quota = std::make_shared<RMQTQueryNewStockEquityViewController>();
    quota->setRequestOnLoad(false);
    quota->setViewMenu(newStockPageMenu("tradequery?tc_mfuncno=500&tc_sfuncno=901&sign=~bsflag&position=poststr"));
    quota->viewWillDidLoad();
    quota->setTableViewType(1);
    // The host's query restarts at the Shenzhen step, so no stale quota stays on show.
    std::weak_ptr<RMQTQueryNewStockEquityViewController> weakQuota = quota;
    pages.push_back({ titles[2], quota, [weakQuota] {
                         if (auto page = weakQuota.lock())
                             page->restartQuery();
                     } });

    // The same class as the allotment-number page: the flags and the link (903 here, 23 there)
    // tell the two apart.
    auto winnings = std::make_shared<KAVHistoryViewController>();
    winnings->setM_flagForNewStock(2);
    winnings->setViewMenu(newStockPageMenu("tradequery?tc_mfuncno=500&tc_sfuncno=903"));
    winnings->viewWillDidLoad();
    winnings->resetQueryDateViewFrame(KAVPagedHub::kTabBarHeight);
    winnings->setTableViewType(1);
    pages.push_back({ titles[3], winnings, {} });

    pages.push_back({ titles[4], std::make_shared<RMQTCashAllotViewController>(), {} });
    return pages;
}

void RMQTNewStockQueryViewController::setNavigationRightExitButton()
{
    setNavigationRightExitItem(&KAVViewControllers::exitLoginForTrade);
}
