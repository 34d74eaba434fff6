/*
 * Shows the six fund queries as pages of one hub and opens on the tab requested beforehand.
 * viewDidLoad builds the hub from makePages, then highlights and selects the starting tab. Five
 * pages come from a small table of menu links, page kinds and flag settings, and the contract page
 * is added after them. The caller has to set the query type before the view loads, as it is read
 * once there.
 */
#include "trade/Funds/RMQTFundQueryViewController.h"

#include "network/KAVMenu.h"
#include "trade/Funds/RMQTE_ContractQueryViewController.h"
#include "trade/kit/KAVHistoryViewController.h"
#include "trade/kit/KAVTradeQueryViewController.h"

// The order must match both the entries makePages produces and the rows of the hub's query menu,
// whose row number arrives here as the query type.
const std::vector<std::string>& RMQTFundQueryViewController::tabMenuTitles()
{
    static const std::vector<std::string> titles = { "份额查询", "当日委托", "当日成交", "历史委托", "历史成交", "我的电子合同" };
    return titles;
}

void RMQTFundQueryViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    m_flagForTradeTimeOut = 1;
    contentView->setBackgroundColor(UIColor::whiteColor());
    createDropdownButtonOnTitle("查询");
    setNavigationBackButton();
    setNavigationRightExitButton();

    // The pages fill what the content view leaves under the tab bar.
    const double pageHeight = contentView->bounds().size.height - KAVPagedHub::kTabBarHeight;
    m_hub = std::make_shared<KAVPagedHub>();
    m_hub->build(*contentView, makePages(), pageHeight);
    // A type outside 0 to 5, such as -1 or 6, falls back to the first tab.
    const int start = currentQueryType >= 0 && currentQueryType < kPageCount ? currentQueryType : 0;
    m_hub->tabBar()->setMenuHighLightIndex(start);
    // The pages were told not to ask while loading, so this selection is what starts the first
    // query.
    m_hub->selectedMenuIndex(start);
}

std::vector<KAVPagedHub::Page> RMQTFundQueryViewController::makePages()
{
    struct Query {
        const char* link;
        bool history;
        std::function<void(KAVTradeQueryViewController&)> flags;
    };
    // One entry per page in tab order, up to the contract page. The history flag chooses the class
    // created below.
    const Query queries[] = {
        { "of_fecx?tc_mfuncno=500&tc_sfuncno=41", false, [](KAVTradeQueryViewController& page) { page.setM_flagFor_gudong(2); } },
        { "of_jycx?tc_mfuncno=500&tc_sfuncno=607", false,
            [](KAVTradeQueryViewController& page) {
                page.setM_flagFor_Trade(8);
                page.setM_Flag_For_Today_EnTrust(1);
            } },
        { "tradequery?tc_mfuncno=500&tc_sfuncno=52", false, {} },
        { "hisquery?tc_mfuncno=500&tc_sfuncno=40", true, {} },
        { "hisquery?tc_mfuncno=500&tc_sfuncno=42", true, {} },
    };
    std::vector<KAVPagedHub::Page> pages;
    for (auto& query : queries) {
        std::shared_ptr<KAVTradeQueryViewController> page;
        if (query.history)
            page = std::make_shared<KAVHistoryViewController>();
        else
            page = std::make_shared<KAVTradeQueryViewController>();
        // Entries without special settings hold an empty function, and calling an empty
        // std::function throws.
        if (query.flags)
            query.flags(*page);
        // Only the page shown asks for its data, when its tab is chosen.
        page->setRequestOnLoad(false);
        page->setViewMenu(KAVMenu::withLink(query.link));
        page->viewWillDidLoad();
        page->setTableViewType(1);
        // The cast is valid because the same flag made this page a KAVHistoryViewController above.
        if (query.history)
            static_cast<KAVHistoryViewController&>(*page).resetQueryDateViewFrame(KAVPagedHub::kTabBarHeight);
        // The number of pages so far is the index of the one being added, so title and page stay
        // in step. After five entries the contract page below takes title 5.
        pages.push_back({ tabMenuTitles()[pages.size()], page, {} });
    }
    pages.push_back({ tabMenuTitles()[pages.size()], std::make_shared<RMQTE_ContractQueryViewController>(), {} });
    return pages;
}

void RMQTFundQueryViewController::setNavigationRightExitButton()
{
    setNavigationRightExitItem(&KAVViewControllers::exitLoginForTrade);
}
