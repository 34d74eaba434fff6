/*
 * Builds a tabbed hub of share-transfer pages and decides when each list reloads. viewDidLoad sets
 * up the navigation bar, then hands the hub the pages made by initializeDetailView, which creates
 * every controller, gives it its menu link and loads its view. Titles, links and pages are matched
 * by position alone, so the tab order is shared by all three. Tab presses are governed by the
 * action stored with each page, swipes by actions set after the hub is built.
 */
#include "trade/NEEQ/RMQTStockTransferViewController.h"

#include "network/KAVMenu.h"
#include "platform/ui/UIScreen.h"
#include "trade/NEEQ/KAVSBBuySaleQueryViewController.h"
#include "trade/NEEQ/KAVSBCancleTradeViewController.h"
#include "trade/NEEQ/KAVYXHQQueryViewController.h"

// Adding or moving a tab means changing this list, menuLinks and the list returned by
// initializeDetailView together, as well as the swipe indexes 3 and 4 in viewDidLoad.
const std::vector<std::string>& RMQTStockTransferViewController::tabMenuTitles()
{
    static const std::vector<std::string> titles { "定价买入", "定价卖出", "意向行情查询", "报价转让撤单", "报价转让委托查询", "成交确认卖出", "成交确认买入" };
    return titles;
}

const std::vector<std::string>& RMQTStockTransferViewController::menuLinks()
{
    static const std::vector<std::string> links { "sbdjmr?MMLB=0", "sbdjmc?MMLB=1", "sbbjhq?tc_mfuncno=500&tc_sfuncno=107",
        "sbwtcd?tc_mfuncno=500&tc_sfuncno=105&sign=bs_name&position=poststr&unlist=|market|&action_in=1",
        "tradequery?tc_mfuncno=500&tc_sfuncno=105&sign=bs_name&position=poststr&unlist=|market|&action_in=0", "sbcjqrmc?MMLB=3",
        "sbcjqrmr?MMLB=2" };
    return links;
}

void RMQTStockTransferViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    m_flagForTradeTimeOut = 1;
    navigationItem().setTitle("");
    setNavigationRightExitButton();
    setNavigationBackButton();
    fTableViewHeight = UIScreen::mainScreen().bounds().size.height - 20 - fSubmenuViewHeight;
    KAVPagedHub::Style style;
    style.stripTag = kStripTag;
    m_hub = std::make_shared<KAVPagedHub>();
    // Building places every page: the three lists ask as they load, and only the last is answered.
    m_hub->build(*contentView, initializeDetailView(), fTableViewHeight, style);
    // A swipe also reloads the cancel list and the orders; their tabs only show them.
    for (int index : { 3, 4 }) {
        // The stored action holds the page weakly and so does not keep it alive; if the page is
        // gone, or is not a KAVNetDispatcher, the swipe asks for nothing.
        std::weak_ptr<UIViewController> weakPage = m_hub->page(index);
        m_hub->setSwipeAction(index, [weakPage] {
            if (auto page = std::dynamic_pointer_cast<KAVNetDispatcher>(weakPage.lock()))
                page->makeRequest();
        });
    }
    createDropdownButtonOnTitle("股份报价转让");
}

std::vector<KAVPagedHub::Page> RMQTStockTransferViewController::initializeDetailView()
{
    auto& links = menuLinks();
    auto menuOf = [&](size_t index) { return KAVMenu::withLink(links[index]); };
    auto form = [&](size_t index, int type) {
        auto page = std::make_shared<KAVSBBuySaleViewController>();
        page->initWithTradeType(type);
        page->setViewMenu(menuOf(index));
        return page;
    };
    // The type passed here differs from the MMLB in the link: the sell confirmation has type 1
    // with MMLB=3, the buy one type 0 with MMLB=2. In the forms above the two numbers agree.
    auto confirmation = [&](size_t index, int type) {
        auto page = std::make_shared<KAVSBBuySaleQueryViewController>();
        page->initWithQueryType(type);
        page->setViewMenu(menuOf(index));
        return page;
    };
    buyViewController = form(0, 0);
    sellViewController = form(1, 1);
    yhViewController = std::make_shared<KAVYXHQQueryViewController>();
    yhViewController->setViewMenu(menuOf(2));
    cdViewController = std::make_shared<KAVSBCancleTradeViewController>();
    cdViewController->setViewMenu(menuOf(3));
    queryViewController = std::make_shared<KAVTradeQueryViewController>();
    queryViewController->setViewMenu(menuOf(4));
    confirmSellViewController = confirmation(5, 1);
    confirmBuyViewController = confirmation(6, 0);
    // The pages load in tab order; the two lists of single-label rows get their first column after.
    for (auto& screen : std::vector<std::shared_ptr<UIViewController>> { buyViewController, sellViewController, yhViewController, cdViewController,
             queryViewController, confirmSellViewController, confirmBuyViewController })
        screen->view();
    yhViewController->setTableViewType(1);
    queryViewController->setTableViewType(1);

    // Only the intent quotes ask when their tab is pressed.
    const std::function<void()> nothing = [] { };
    // An action that does nothing is not the same as an empty one: the callable silences the tab
    // press, while the empty braces on the intent quotes leave the hub to reload that page.
    // Swapping one for the other changes which tabs send requests.
    auto& titles = tabMenuTitles();
    return {
        { titles[0], buyViewController, nothing },
        { titles[1], sellViewController, nothing },
        { titles[2], yhViewController, {} },
        { titles[3], cdViewController, nothing },
        { titles[4], queryViewController, nothing },
        { titles[5], confirmSellViewController, nothing },
        { titles[6], confirmBuyViewController, nothing },
    };
}

// Called from viewDidLoad; the press goes straight to the base class's exitLoginForTrade, so the
// hub keeps no exit logic of its own.
void RMQTStockTransferViewController::setNavigationRightExitButton()
{
    setNavigationRightExitItem(&KAVViewControllers::exitLoginForTrade);
}
