/*
 * Hosts five trade pages under one title menu. All five views are added to the content view at
 * load and stay there; switching brings one to the front and, except for the query list, asks its
 * controller for fresh data. A tap on the menu enters at swtichTitleView, a switch from code at
 * swtichTitleAndPageViews, and m_iPageIndex keeps the choice. The query list is a table owned by
 * this screen, and its rows lead to pages of their own.
 */
#include "trade/StockTrade/RMQTStockTradeViewController.h"

#include "network/KAVMainNavigation.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIToolbar.h"
#include "shell/ShellScreens.h"
#include "trade/kit/StockTradeNeighbours.h"
#include "uikit/RMQTNewTitleMenuView.h"

#include <algorithm>

// The order is the page numbering: the menu hands the tapped index straight to swtichTitleView,
// and initPages adds the views in the same order.
const std::vector<std::string>& RMQTStockTradeViewController::tabTitles()
{
    static const std::vector<std::string> titles = { "买入", "卖出", "撤单", "查询", "资产" };
    return titles;
}

// didSelectRowAtIndexPath acts on the row number, so a change of order here needs the same change
// in its switch.
const std::vector<std::string>& RMQTStockTradeViewController::queryTitles()
{
    static const std::vector<std::string> titles = { "当日成交", "历史成交", "当日委托", "历史委托", "资金流水" };
    return titles;
}

// MARK: Loading

void RMQTStockTradeViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    if (toolbar) {
        toolbar->removeFromSuperview();
        toolbar = nullptr;
    }
    // The trade time-out shows the re-login box at once over this screen.
    m_flagForTradeTimeOut = 1;
    contentView->setBackgroundColor(UIColor::whiteColor());
    setNavigationBackButton();
    setNavigationRightExitButton();
    createDropdownButtonOnTitle("股票交易");
    m_arrayQueryList = queryTitles();
    initTitles();
    initPages();
    // Last, because it needs the menu and the pages. It applies m_iPageIndex, which may hold a
    // page chosen before the view was loaded.
    swtichTitleAndPageViews(m_iPageIndex);
}

void RMQTStockTradeViewController::initTitles()
{
    const double width = UIScreen::mainScreen().bounds().size.width;
    m_titleMenuView = std::make_shared<RMQTNewTitleMenuView>(CGRectMake(0, 0, width, kTitleHeight));
    m_titleMenuView->setBackgroundColor(UIColor::colorWithWhite(0.169, 1));
    m_titleMenuView->setM_bScroll(false);
    m_titleMenuView->setM_titleArray(tabTitles());
    // The screen owns the menu and the menu keeps this handler, so a strong pointer would make a
    // cycle and neither would be freed.
    std::weak_ptr<RMQTStockTradeViewController> weak = sharedAs<RMQTStockTradeViewController>();
    m_titleMenuView->setSwtichTitle([weak](int index) {
        if (auto screen = weak.lock())
            screen->swtichTitleView(index);
    });
    m_titleMenuView->initUI();
    contentView->addSubview(m_titleMenuView);
}

void RMQTStockTradeViewController::initPages()
{
    const double fullHeight = UIScreen::mainScreen().applicationFrame().size.height - kTitleHeight;
    m_tradeBuyController = ShellScreens::make("KAVTradeController");
    // The type is given before view() is called below, as in UIKit the first call of view() loads
    // the page: 0 is the buy side, 1 the sell side.
    if (auto* buy = dynamic_cast<KAVTradeControllerServices*>(m_tradeBuyController.get()))
        buy->initWithType(0);
    m_tradeSellController = ShellScreens::make("KAVTradeController");
    if (auto* sell = dynamic_cast<KAVTradeControllerServices*>(m_tradeSellController.get()))
        sell->initWithType(1);
    m_tradeCancelController = ShellScreens::make("KAVTradeCancelViewController");
    m_tradeHoldViewController = ShellScreens::make("RMQTTradeHoldViewController");
    if (auto* hold = dynamic_cast<RMQTTradeHoldViewControllerServices*>(m_tradeHoldViewController.get()))
        hold->initWithType(0);

    // Each page added covers the ones before it, so after this block the assets page is on top
    // until viewDidLoad switches to the chosen one.
    addPage(m_tradeBuyController->view(), fullHeight);
    addPage(m_tradeSellController->view(), fullHeight);
    addPage(m_tradeCancelController->view(), fullHeight);
    const double width = UIScreen::mainScreen().bounds().size.width;
    m_tradeQueryTableView = std::make_shared<UITableView>(CGRectMake(0, kTitleHeight, width, fullHeight - 42), UITableViewStyle::Plain);
    m_tradeQueryTableView->setBounces(false);
    m_tradeQueryTableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_tradeQueryTableView->setDataSource(sharedAs<UITableViewDataSource>());
    m_tradeQueryTableView->setDelegate(sharedAs<UITableViewDelegate>());
    addPage(m_tradeQueryTableView, fullHeight - 42);
    addPage(m_tradeHoldViewController->view(), fullHeight - 42);
}

// Gives a page its place under the menu and records it in m_pageViews, which lets frontPageView
// tell pages from the other subviews.
void RMQTStockTradeViewController::addPage(const std::shared_ptr<UIView>& pageView, double height)
{
    const double width = UIScreen::mainScreen().bounds().size.width;
    pageView->setFrame(CGRectMake(0, kTitleHeight, width, height));
    contentView->addSubview(pageView);
    m_pageViews.push_back(pageView);
}

void RMQTStockTradeViewController::viewWillAppear(bool animated)
{
    KAVViewControllers::viewWillAppear(animated);
    // A time-out that fell while another screen was on top is shown when this one comes back.
    dealTheTradeTimeOutAfter(kTimeOutDelay);
}

void RMQTStockTradeViewController::setNavigationRightExitButton()
{
    setNavigationRightExitItem(&KAVViewControllers::exitLoginForTrade);
}

void RMQTStockTradeViewController::exitTradeLogin(UIButton*)
{
    pushControllerOnMainNavigation(ShellScreens::make("RMQTTradeLoginViewController"));
}

// MARK: Switching

void RMQTStockTradeViewController::swtichTitleAndPageViews(int64_t page)
{
    // Before loading there is no menu or page to switch, so the number is kept for viewDidLoad.
    // Afterwards the menu is told too, as this call may not come from a tap on it.
    if (!isViewLoaded()) {
        m_iPageIndex = page;
        return;
    }
    m_titleMenuView->switchTitleIndex(static_cast<int>(page));
    swtichTitleView(page);
}

void RMQTStockTradeViewController::swtichTitleView(int64_t page)
{
    // The page left stops editing, so its keyboard does not stay up over the next one; this comes before
    // the next page's request, which must be the last one sent.
    if (page != m_iPageIndex)
        contentView->endEditing(true);
    // The order pages refresh their quotes by timer only while they are in front.
    for (auto& entry : { m_tradeBuyController, m_tradeSellController }) {
        // Both timers stop on each switch, even from Buy to Sell or back to the same page; the
        // order page brought forward then gets tradeMakeRequest.
        if (auto* trade = dynamic_cast<KAVTradeControllerServices*>(entry.get()))
            trade->stopTimer();
    }
    // Stored after the comparison above, which needs the old page. A number with no case below is
    // stored as well, but the front view stays as it is.
    m_iPageIndex = page;
    switch (page) {
    case Buy:
    case Sell: {
        auto& controller = page == Buy ? m_tradeBuyController : m_tradeSellController;
        contentView->bringSubviewToFront(controller->view().get());
        if (auto* trade = dynamic_cast<KAVTradeControllerServices*>(controller.get()))
            trade->tradeMakeRequest();
        break;
    }
    case Cancel:
        contentView->bringSubviewToFront(m_tradeCancelController->view().get());
        if (auto* cancel = dynamic_cast<KAVTradeCancelViewControllerServices*>(m_tradeCancelController.get()))
            cancel->queryCommit();
        break;
    case QueryList:
        contentView->bringSubviewToFront(m_tradeQueryTableView.get());
        break;
    case Assets:
        contentView->bringSubviewToFront(m_tradeQueryTableView.get());
        // Raised last, so the assets page lies over the query list and frontPageView reports it.
        contentView->bringSubviewToFront(m_tradeHoldViewController->view().get());
        if (auto* hold = dynamic_cast<KAVViewControllers*>(m_tradeHoldViewController.get()))
            hold->makeRequest();
        break;
    default:
        break;
    }
}

// Hands a stock to an order page without bringing that page forward. A side other than Buy goes to
// the sell page, and before initPages has run there is no page, so the call does nothing.
void RMQTStockTradeViewController::tradeForBuyAndSell(std::shared_ptr<KAVStock> stock, int64_t side, const Value&)
{
    auto& controller = side == Buy ? m_tradeBuyController : m_tradeSellController;
    if (auto* trade = dynamic_cast<KAVTradeControllerServices*>(controller.get()))
        trade->SelectedStockForFourButton(std::move(stock));
}

// The query list has no controller of its own, so its index gives null, as does an unknown one.
std::shared_ptr<UIViewController> RMQTStockTradeViewController::page(int64_t index) const
{
    switch (index) {
    case Buy: return m_tradeBuyController;
    case Sell: return m_tradeSellController;
    case Cancel: return m_tradeCancelController;
    case Assets: return m_tradeHoldViewController;
    default: return nullptr;
    }
}

// Later subviews are drawn over earlier ones, so the search runs from the end and the first page
// met is the one in front; the title menu is passed over because it is not in m_pageViews.
std::shared_ptr<UIView> RMQTStockTradeViewController::frontPageView() const
{
    if (!contentView)
        return nullptr;
    const auto& subviews = contentView->subviews();
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        if (std::find(m_pageViews.begin(), m_pageViews.end(), *it) != m_pageViews.end())
            return *it;
    }
    return nullptr;
}

// MARK: Query list

void RMQTStockTradeViewController::showTradeQueryController(int64_t type)
{
    std::shared_ptr<UIViewController> screen;
    if (auto query = ShellScreens::makeAs<RMQTTradeQueryViewControllerServices>("RMQTTradeQueryViewController", &screen))
        query->initWithType(type);
    if (auto* stack = navigationController())
        stack->pushViewController(screen, true);
}

int RMQTStockTradeViewController::numberOfRowsInSection(UITableView&, int)
{
    return static_cast<int>(m_arrayQueryList.size());
}

std::shared_ptr<UITableViewCell> RMQTStockTradeViewController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    static const std::string identifier = "stocktradequerycell";
    auto cell = tableView.dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, identifier);
        cell->textLabel()->setFont(UIFont::systemFontOfSize(17));
        cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
        // Added on creation only, so a reused cell keeps one line; it ends at the row's lower
        // edge.
        auto line = std::make_shared<UIView>(CGRectMake(0, kQueryRowHeight - 0.5, tableView.bounds().size.width, 0.5));
        line->setBackgroundColor(UIColor::rgb255(221, 221, 221));
        cell->contentView()->addSubview(line);
    }
    const size_t row = static_cast<size_t>(indexPath.row);
    cell->textLabel()->setText(row < m_arrayQueryList.size() ? m_arrayQueryList[row] : std::string());
    return cell;
}

void RMQTStockTradeViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    // The cases follow the order of queryTitles: 0 is 当日成交 and 4 is 资金流水.
    switch (indexPath.row) {
    case 0: queryTodayDeal(nullptr); break;
    case 1: queryHistoryDeal(nullptr); break;
    case 2: queryTodayTrade(nullptr); break;
    case 3: queryHistoryTrade(nullptr); break;
    case 4: queryBalanceList(nullptr); break;
    default: break;
    }
}
