/*
 * Shows five trade query pages side by side in a paging scroll view, with a tab bar above it. A
 * tap on a tab, a finished swipe and the delayed first show all end in showPage, which moves the
 * scroll view when asked and sends the request of the pages that load by themselves. The page
 * index ties everything together: tab titles, field lists, card pages and holder views follow the
 * same order, so a change to one must be made to the others. This object is the delegate of both
 * the tab strip and the paging view, so the scroll callbacks first check which one is calling.
 */
#include "trade/StockTrade/RMQTTradeQueryViewController.h"

#include "network/KAVMenu.h"
#include "platform/foundation/PerformRequest.h"
#include "platform/ui/UIScreen.h"
#include "trade/StockTrade/RMQTStockQueryViewController.h"
#include "trade/kit/KAVHistoryViewController.h"

#include <cmath>

const std::vector<std::string>& RMQTTradeQueryViewController::tabMenuTitles()
{
    // A title's position is its page index, 0 to 4.
    static const std::vector<std::string> titles = { "当日成交", "历史成交", "当日委托", "历史委托", "资金流水" };
    return titles;
}

// One row for each card page, in cardPage order. The fund-flow page at index 4 has no row, as it
// is not a card page.
const std::vector<std::vector<std::string>>& RMQTTradeQueryViewController::pageFields()
{
    static const std::vector<std::vector<std::string>> fields = {
        { "stock_name", "stkcode", "~bsflag", "business_time", "business_price", "business_amount", "~real_status", "secuid", "ordersno" },
        { "stock_name", "stkcode", "~bsflag", "occur_amount", "business_price", "init_date", "secuid", "business_status", "report_no",
            "business_balance", "remark", "ordersno", "~market", "exchange_rate", "fare0", "fare1", "fare2" },
        { "stock_name", "stkcode", "~bsflag", "price", "qty", "business_amount", "entrust_time", "secuid", "ordersno", "~market",
            "~entrust_status" },
        { "stock_name", "stkcode", "~bsflag", "price", "qty", "business_amount", "withdraw_amount", "entrust_date", "~market", "secuid",
            "remark", "report_no", "~entrust_status" },
    };
    return fields;
}

void RMQTTradeQueryViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    // The trade time-out shows the re-login box at once over this screen.
    m_flagForTradeTimeOut = 1;
    contentView->setBackgroundColor(UIColor::whiteColor());
    setTitle("查询");
    setNavigationBackButton();
    setNavigationRightExitButton();

    const double viewWidth = view()->bounds().size.width;
    tabMenuBar = std::make_shared<RMQTSubMenuView>(CGRectMake(0, 0, viewWidth, kSubmenuViewHeight), tabMenuTitles());
    tabMenuBar->setDelegate(sharedAs<SubMenuViewDelegate>());
    if (auto& strip = tabMenuBar->m_submenuView()) {
        strip->setTag(kTabStripTag);
        strip->setDelegate(sharedAs<UIScrollViewDelegate>());
    }
    tabMenuBar->setMenuHighLightIndex(0);
    contentView->addSubview(tabMenuBar);

    m_todayDealController = RMQTStockQueryViewController::initWithType(RMQTStockQueryViewController::TodayDeals);
    m_historyDealController = RMQTStockQueryViewController::initWithType(RMQTStockQueryViewController::HistoryDeals);
    m_todayEntrustController = RMQTStockQueryViewController::initWithType(RMQTStockQueryViewController::TodayOrders);
    m_historyEntrustController = RMQTStockQueryViewController::initWithType(RMQTStockQueryViewController::HistoryOrders);
    // The row index is unchecked, so pageFields must keep at least four rows.
    for (int kind = 0; kind < 4; ++kind)
        cardPage(kind)->setArrayEnglishTitles(pageFields()[static_cast<size_t>(kind)]);
    m_balanceController = std::make_shared<KAVHistoryViewController>();
    // The link goes into the menu before view() is called below, so it is already in place when
    // the list sets itself up.
    auto menu = std::make_shared<KAVMenu>();
    menu->setLink(kFundFlowLink);
    m_balanceController->setViewMenu(menu);
    // Loading the view runs the list's set-up (it sends nothing until shown).
    m_balanceController->view();
    m_balanceController->resetQueryDateViewFrame(40);
    m_balanceController->setTableViewType(1);

    const double width = UIScreen::mainScreen().bounds().size.width;
    const double height = UIScreen::mainScreen().applicationFrame().size.height - 44 - kSubmenuViewHeight;
    detailContentView = std::make_shared<UIScrollView>(CGRectMake(0, kSubmenuViewHeight, width, height));
    detailContentView->setScrollEnabled(true);
    detailContentView->setPagingEnabled(true);
    detailContentView->setShowsHorizontalScrollIndicator(false);
    detailContentView->setShowsVerticalScrollIndicator(false);
    detailContentView->setDelegate(sharedAs<UIScrollViewDelegate>());
    detailContentView->setTag(kPagingTag);
    // Five pages of one screen width: at width 320 the content is 1600 wide and page 3 starts at x
    // 960.
    detailContentView->setContentSize(CGSizeMake(5 * width, height));
    const std::shared_ptr<UIViewController> pages[] = { m_todayDealController, m_historyDealController, m_todayEntrustController,
        m_historyEntrustController, m_balanceController };
    for (int i = 0; i < 5; ++i) {
        auto holder = std::make_shared<UIView>(CGRectMake(i * width, 0, width, height));
        holder->setBackgroundColor(UIColor::clearColor());
        holder->setClipsToBounds(true);
        holder->setTag(kFirstPageTag + i);
        auto pageView = pages[i]->view();
        pageView->setFrame(CGRectMake(0, 0, width, height));
        holder->addSubview(pageView);
        detailContentView->addSubview(holder);
    }
    contentView->addSubview(detailContentView);

    tabMenuBar->setMenuHighLightIndex(enumQueryType);
    // The page is read from enumQueryType when the delay ends, not when the call is scheduled.
    PerformRequest::performAfterDelay(weak_from_this(), kFirstShowDelay, [this] { selectedMenuIndex2(); });
}

void RMQTTradeQueryViewController::setNavigationRightExitButton()
{
    setNavigationRightExitItem(&KAVViewControllers::exitLoginForTrade);
}

// Gives null outside 0 to 3; the callers here pass just indexes that have a card page.
std::shared_ptr<RMQTStockQueryViewController> RMQTTradeQueryViewController::cardPage(int kind) const
{
    switch (kind) {
    case 0: return m_todayDealController;
    case 1: return m_historyDealController;
    case 2: return m_todayEntrustController;
    case 3: return m_historyEntrustController;
    default: return nullptr;
    }
}

void RMQTTradeQueryViewController::selectedMenuIndex(int index)
{
    showPage(index, true);
}

void RMQTTradeQueryViewController::selectedMenuIndex2()
{
    showPage(enumQueryType, true);
}

void RMQTTradeQueryViewController::scrollViewDidEndDecelerating(UIScrollView& scrollView)
{
    if (&scrollView != detailContentView.get())
        return;
    const double width = scrollView.frame().size.width;
    if (width <= 0)
        return;
    // The offset divided by the page width gives the page: 640 at width 320 is page 2. fabs keeps
    // the index from going negative.
    const int index = static_cast<int>(std::fabs(scrollView.contentOffset().x) / width);
    tabMenuBar->setMenuHighLightIndex(index);
    // The swipe has already moved the view, so only the request is needed.
    showPage(index, false);
}

// Showing page 0, 2 or 4 again sends its request again, as no earlier answer is checked for.
void RMQTTradeQueryViewController::showPage(int index, bool move)
{
    if (index < 0 || index > 4)
        return;
    // The jump is not animated and, as in UIKit, does not end in scrollViewDidEndDecelerating, so
    // the request is not sent twice.
    if (move)
        detailContentView->setContentOffset(CGPointMake(index * detailContentView->frame().size.width, 0), false);
    // The history pages wait for their own date query.
    if (index == 0 || index == 2)
        cardPage(index)->makeRequest();
    else if (index == 4)
        m_balanceController->makeRequest();
}

void RMQTTradeQueryViewController::scrollViewDidScroll(UIScrollView& scrollView)
{
    // Scrolling the paging view lands here too and must not change the tab bar's arrows.
    if (scrollView.tag() != kTabStripTag)
        return;
    const double x = scrollView.contentOffset().x;
    // Between 8.3 and 8.4 the left image keeps its state, which avoids flicker at the border.
    if (x < 8.3)
        tabMenuBar->setLeftImageHidden(true);
    else if (x > 8.4)
        tabMenuBar->setLeftImageHidden(false);
    // The right image goes 20 points before the end: content 400 in a strip 320 wide gives 60, so
    // it is hidden at x 61 and shown at 59. When all tabs fit, the limit is negative and the image
    // is hidden at x 0.
    const double end = scrollView.contentSize().width - scrollView.bounds().size.width - 20;
    if (x > end)
        tabMenuBar->setRightImageHidden(true);
    else if (x < end)
        tabMenuBar->setRightImageHidden(false);
}
