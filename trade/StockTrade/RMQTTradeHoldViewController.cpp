/*
 * Builds the assets page in code and keeps the order in which its data arrives. viewWillDidLoad
 * lays out one paged scroll view, puts both lists and the balance header on its first page, then
 * sends the requests. The balance answer comes in through parsResponseWithData, a list's answer
 * through handleResponseData, and both end in handleRows, whose flag tells them apart. The balance
 * rows stay in m_Moenydata, so a currency tab can be shown from memory, while the two list buttons
 * swap the visible list and ask for it again.
 */
#include "trade/StockTrade/RMQTTradeHoldViewController.h"

#include "network/KAVMainNavigation.h"
#include "network/KAVMenu.h"
#include "network/KAVParamter.h"
#include "network/LinkParameters.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/StringFormat.h"
#include "platform/graphics/UIImage.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UIToolbar.h"
#include "shell/ShellScreens.h"
#include "trade/kit/HoldingsBalanceHeader.h"

#include <cstdio>

namespace {

constexpr int kPagingTag = 20000;
constexpr int kFirstPageTag = 30000;

}

RMQTTradeHoldViewController::~RMQTTradeHoldViewController() = default;

// MARK: Set-up

void RMQTTradeHoldViewController::viewWillDidLoad()
{
    if (toolbar) {
        toolbar->removeFromSuperview();
        toolbar = nullptr;
    }
    encryptData = true;
    compressData = true;
    willRequestDidLoad = true;

    m_Moenydata.clear();
    contentView->setBackgroundColor(UIColor::whiteColor());
    setTitle("");
    setNavigationBackButton();
    setNavigationRightExitButton();
    createDropdownButtonOnTitle("持仓");

    const double width = UIScreen::mainScreen().bounds().size.width;
    const double height = UIScreen::mainScreen().bounds().size.height;
    fSubmenuViewHeight = 40;
    // The screen height less 20 and 40: a 568-point screen gives 508, the same figure pageHeight
    // gets below.
    fTableViewHeight = height - 20 - 40;
    tabMenuTitles = { "                     我的资产" };

    hideKeyboardRecognizer = addHoldingsKeyboardTap(*contentView, TargetAction<UIGestureRecognizer>(this, &RMQTTradeHoldViewController::hideKeyboardForCountField));

    // The frame passed here is only a starting one, since the loop below replaces it. Its height
    // is 244 when the screen is taller than 524 points, otherwise 170.
    auto lists = makeHoldingsLists(kStockLink, kFundLink, CGRectMake(0, 213, width, height - 20 > 504 ? 244 : 170), sharedAs<KAVTradeQueryDelegate>());
    queryMyBalanceController = lists.stocks;
    queryMyFundController = lists.funds;

    const double pageHeight = height - 20 - 40;
    detailContentView = std::make_shared<UIScrollView>(CGRectMake(0, 0, width, pageHeight));
    detailContentView->setScrollEnabled(true);
    detailContentView->setPagingEnabled(true);
    detailContentView->setShowsHorizontalScrollIndicator(false);
    detailContentView->setShowsVerticalScrollIndicator(false);
    detailContentView->setDelegate(sharedAs<UIScrollViewDelegate>());
    detailContentView->setTag(kPagingTag);
    // One title makes the content exactly one screen wide, so there is nothing to page to; a
    // second title would add a second page beside it.
    detailContentView->setContentSize(CGSizeMake(static_cast<double>(tabMenuTitles.size()) * width, pageHeight));
    contentView->addSubview(detailContentView);
    for (size_t i = 0; i < tabMenuTitles.size(); ++i) {
        auto page = std::make_shared<UIView>(CGRectMake(static_cast<double>(i) * width, 0, width, fTableViewHeight));
        page->setBackgroundColor(UIColor::clearColor());
        page->setClipsToBounds(true);
        page->setTag(kFirstPageTag + static_cast<int>(i));
        detailContentView->addSubview(page);
        // Pages after the first stay empty: the lists, the header and the requests belong to page
        // 0.
        if (i != 0)
            continue;
        for (auto& list : { queryMyBalanceController, queryMyFundController }) {
            auto listView = list->view();
            // Both lists get the same place, from y 213 down, and showStockDetail and
            // showFundDetail decide which is seen. On a 568-point screen each is 251 high.
            listView->setFrame(CGRectMake(0, 213, width, height - 317));
            listView->setBounds(CGRectMake(0, 0, width, height - 317));
            page->addSubview(listView);
        }
        queryMyBalanceController->makeRequest();
        // The header has to exist before the balance is asked for, because handleRows uses
        // m_header without a check.
        buildHeader(*page);
        makeRequest();
    }
    selectedMenuIndex(0);
}

void RMQTTradeHoldViewController::buildHeader(UIView& page)
{
    const double width = UIScreen::mainScreen().bounds().size.width;
    HoldingsBalanceHeader::Layout layout;
    layout.firstCurrencyTag = kFirstCurrencyTag;
    // Integer division rounds down, so one point is added to let three tabs cover the width: 320 /
    // 3 + 1 = 107, and three of them make 321.
    layout.tabWidth = static_cast<int>(width) / 3 + 1;
    layout.leftLabelWidth = 54;
    layout.leftValueWidth = 101;
    layout.rightX = static_cast<int>(width * 0.5);
    layout.rightLabelWidth = 70;
    layout.rightValueWidth = 85;
    layout.dividerX = static_cast<int>(width) / 2;
    m_header = std::make_unique<HoldingsBalanceHeader>(page, CGRectMake(0, 0, width, kHeaderHeight), layout,
        UIControl::Action(this, &RMQTTradeHoldViewController::getMoney));
    // The list buttons go to contentView, not to the page. They start at 175, and 175 + 38 = 213
    // is where the lists begin, so these numbers must change together.
    auto [stock, fund] = makeHoldingsListTabs(*contentView, kHeaderHeight, 38, 4, UIControl::Action(this, &RMQTTradeHoldViewController::showStockDetail),
        UIControl::Action(this, &RMQTTradeHoldViewController::showFundDetail));
    leftButton = stock;
    rightButton = fund;
}

void RMQTTradeHoldViewController::viewWillAppear(bool animated)
{
    KAVViewControllers::viewWillAppear(animated);
    // The name must match the one in viewWillDisappear, which closes the same page view.
    AnalyticsClient::shared().beginLogPageView("资产");
}

void RMQTTradeHoldViewController::viewWillDisappear(bool animated)
{
    KAVViewControllers::viewWillDisappear(animated);
    AnalyticsClient::shared().endLogPageView("资产");
}

void RMQTTradeHoldViewController::setNavigationRightExitButton()
{
    setNavigationRightExitItem(&KAVViewControllers::exitLoginForTrade);
}

void RMQTTradeHoldViewController::exitTradeLogin(UIButton*)
{
    if (auto* stack = navigationController())
        stack->pushViewController(ShellScreens::make("RMQTTradeLoginViewController"), true);
}

// MARK: Balance

std::optional<std::string> RMQTTradeHoldViewController::buildRequestString() { return HoldingsBalanceHeader::balanceRequest(); }

void RMQTTradeHoldViewController::parsResponseWithData(const Bytes& data, int)
{
    auto rows = HoldingsBalanceHeader::balanceRows(data);
    // An answer without readable rows leaves the former balance and the labels as they were.
    if (!rows)
        return;
    m_Moenydata = std::move(*rows);
    handleRows(m_Moenydata, true);
}

void RMQTTradeHoldViewController::handleResponseData(const std::vector<std::vector<std::string>>& rows, KAVTradeQueryViewController&)
{
    handleRows(rows, false);
}

// Both kinds of answer set the list frames again, but just the page's own balance goes further.
// That flag stops a loop: the balance answer requests the holdings, and the holdings answer comes
// back here with ownBalance false. Empty balance rows also end at the check, before front() is
// called.
void RMQTTradeHoldViewController::handleRows(const std::vector<std::vector<std::string>>& rows, bool ownBalance)
{
    setTableviewFrame(*queryMyBalanceController);
    setTableviewFrame(*queryMyFundController);
    if (!ownBalance || rows.empty())
        return;
    const auto& first = rows.front();
    m_header->highlightCurrencyOf(first);
    m_header->fillBalance(first);
    queryMyBalanceController->makeRequest();
}

void RMQTTradeHoldViewController::responseMyHold(float total) { m_header->showTotalProfit(total, false); }

// MARK: Actions

void RMQTTradeHoldViewController::getMoney(UIButton* sender)
{
    // Works from the stored rows, so changing currency sends no request.
    if (sender)
        m_header->showCurrency(m_Moenydata, *sender);
}

void RMQTTradeHoldViewController::setbuttontitlecolor(int tag) { m_header->setbuttontitlecolor(tag); }

// m_flagForFinaccing is 0 until a button is used, then 1 for stocks and 2 for funds. The first tap
// therefore gets through on either button, while a second tap on the chosen one returns before it
// reloads.
void RMQTTradeHoldViewController::showStockDetail()
{
    if (m_flagForFinaccing == 1)
        return;
    queryMyFundController->view()->setHidden(true);
    queryMyBalanceController->makeRequest();
    queryMyBalanceController->view()->setHidden(false);
    chooseHoldingsListTab(*leftButton, *rightButton);
    m_flagForFinaccing = 1;
    setTableviewFrame(*queryMyBalanceController);
}

void RMQTTradeHoldViewController::showFundDetail()
{
    if (m_flagForFinaccing == 2)
        return;
    queryMyFundController->view()->setHidden(false);
    queryMyFundController->makeRequest();
    queryMyBalanceController->view()->setHidden(true);
    chooseHoldingsListTab(*rightButton, *leftButton);
    m_flagForFinaccing = 2;
    setTableviewFrame(*queryMyFundController);
}

void RMQTTradeHoldViewController::setTableviewFrame(KAVTradeQueryViewController& list)
{
    // The width follows this page and the height is the list view's own, which keeps the height
    // set in viewWillDidLoad.
    list.resetTableViewFrameAndContentSize(CGRectMake(0, 0, view()->bounds().size.width, list.view()->frame().size.height));
}

void RMQTTradeHoldViewController::selectedMenuIndex(int index)
{
    detailContentView->setContentOffset(CGPointMake(index * UIScreen::mainScreen().bounds().size.width, 0), false);
}

void RMQTTradeHoldViewController::hideKeyboardForCountField(UIGestureRecognizer*)
{
    queryMyBalanceController->HideTemp();
}

// MARK: Parts

std::vector<std::shared_ptr<UILabel>> RMQTTradeHoldViewController::valueLabels() const
{
    // Before buildHeader has run there is no header, and callers get an empty vector, or null from
    // currencyTab.
    return m_header ? m_header->valueLabels() : std::vector<std::shared_ptr<UILabel>>();
}

std::shared_ptr<UIButton> RMQTTradeHoldViewController::currencyTab(int index) const { return m_header ? m_header->currencyTab(index) : nullptr; }
