/*
 * Shows a balance header above two lists that take turns. viewDidLoad builds all the parts, and
 * the other methods rely on them. Each appearance requests the balance; its rows are kept in
 * m_Moenydata, the first fills the header, and the share list is then told to make its own
 * request. The lists report back through the delegate methods, which reframe the grids and put the
 * total profit into the header. Which list is chosen is held by the views' hidden state alone.
 */
#include "trade/HKTrade/HKTradeHoldViewController.h"

#include "network/KAVNetwork.h"
#include "network/KAVParamter.h"
#include "network/LinkParameters.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "trade/kit/HoldingsBalanceHeader.h"

#include <cmath>

HKTradeHoldViewController::HKTradeHoldViewController() = default;
HKTradeHoldViewController::~HKTradeHoldViewController() = default;

// MARK: Set-up

void HKTradeHoldViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    m_flagForTradeTimeOut = 1;
    m_Moenydata.clear();
    const double width = UIScreen::mainScreen().bounds().size.width;
    const double height = UIScreen::mainScreen().bounds().size.height;

    // The columns are cut from the screen width. At 320 the left label is 53 and its value 106 - 5
    // = 101; the right half starts at 53 + 106 = 159, with a label of 70 and a value of 91 - 5 =
    // 86. That ends at 315, leaving 5 points at the edge.
    HoldingsBalanceHeader::Layout layout;
    layout.firstCurrencyTag = kFirstCurrencyTag;
    layout.tabWidth = width / 3;
    layout.leftLabelWidth = std::floor(width / 6);
    layout.leftValueWidth = std::floor(width / 3) - 5;
    layout.rightX = std::floor(width / 6) + std::floor(width / 3);
    layout.rightLabelWidth = std::floor(3 * width / 14 + 2);
    layout.rightValueWidth = std::floor(2 * width / 7) - 5;
    layout.dividerX = width / 2;
    // The header starts at 40 and is 175 high, so the tabs go at 215; 40 more gives kListTop, 255.
    // Change these numbers together.
    m_header = std::make_unique<HoldingsBalanceHeader>(*contentView, CGRectMake(0, 40, width, 175), layout,
        UIControl::Action(this, &HKTradeHoldViewController::getMoney));
    auto [stock, fund] = makeHoldingsListTabs(*contentView, 215, 40, 5, UIControl::Action(this, &HKTradeHoldViewController::showStockDetail),
        UIControl::Action(this, &HKTradeHoldViewController::showFundDetail));
    m_stockButton = stock;
    m_fundButton = fund;
    m_stockButton->setTag(kStockTabTag);
    m_fundButton->setTag(kFundTabTag);

    // Both lists under the tabs; the fund shares wait for their tab.
    const CGRect listFrame = CGRectMake(0, kListTop, width, height - 44 - kListTop);
    // The balance's answer asks for the holdings; the funds wait for their tab.
    auto lists = makeHoldingsLists(kStockLink, kFundLink, listFrame, sharedAs<KAVTradeQueryDelegate>(),
        [](KAVTradeQueryViewController& list) { list.setRequestOnLoad(false); });
    m_queryMyBalanceController = lists.stocks;
    m_queryMyFundController = lists.funds;
    for (auto& list : { m_queryMyBalanceController, m_queryMyFundController })
        view()->addSubview(list->view());

    hideKeyboardRecognizer = addHoldingsKeyboardTap(*contentView, TargetAction<UIGestureRecognizer>(this, &HKTradeHoldViewController::hideKeyboardForCountField));
}

void HKTradeHoldViewController::viewDidAppear(bool animated)
{
    KAVViewControllers::viewDidAppear(animated);
    // This acts on the shared network object, so it has to come before makeRequest, or it would
    // hit the page's own balance request. The two flags are likewise set before the request is
    // made.
    KAVNetwork::shareNetwork().cancel();
    encryptData = true;
    compressData = true;
    makeRequest();
}

// MARK: Balance

std::optional<std::string> HKTradeHoldViewController::buildRequestString() { return HoldingsBalanceHeader::balanceRequest(); }

void HKTradeHoldViewController::parsResponseWithData(const Bytes& data, int)
{
    // No value leaves the old rows and header as they are. An empty set of rows is different: it
    // replaces the old ones and the grids are framed, but the header is not filled and no holdings
    // are requested.
    auto rows = HoldingsBalanceHeader::balanceRows(data);
    if (!rows)
        return;
    m_Moenydata = std::move(*rows);
    setTableviewFrame(*m_queryMyBalanceController);
    setTableviewFrame(*m_queryMyFundController);
    if (m_Moenydata.empty())
        return;
    const auto& first = m_Moenydata.front();
    m_header->highlightCurrencyOf(first);
    m_header->fillBalance(first);
    // Requested whichever of the two lists is showing.
    m_queryMyBalanceController->makeRequest();
}

void HKTradeHoldViewController::handleResponseData(const std::vector<std::vector<std::string>>&, KAVTradeQueryViewController&)
{
    // A list that has loaded only gets its grid framed again.
    setTableviewFrame(*m_queryMyBalanceController);
    setTableviewFrame(*m_queryMyFundController);
}

void HKTradeHoldViewController::responseMyHold(float total) { m_header->showTotalProfit(total, true); }

// MARK: Actions

void HKTradeHoldViewController::getMoney(UIButton* sender)
{
    // Works from the rows of the last balance answer, so switching currency needs those rows to be
    // kept.
    if (sender)
        m_header->showCurrency(m_Moenydata, *sender);
}

void HKTradeHoldViewController::setbuttontitlecolor(int tag) { m_header->setbuttontitlecolor(tag); }

void HKTradeHoldViewController::showStockDetail()
{
    // Pressing the tab already showing does nothing, so it sends no second request. A real switch
    // requests the list again, even if it was loaded before.
    if (!m_queryMyBalanceController->view()->isHidden())
        return;
    m_queryMyFundController->view()->setHidden(true);
    m_queryMyBalanceController->makeRequest();
    m_queryMyBalanceController->view()->setHidden(false);
    chooseHoldingsListTab(*m_stockButton, *m_fundButton);
    setTableviewFrame(*m_queryMyBalanceController);
}

void HKTradeHoldViewController::showFundDetail()
{
    // The same guard for the funds: while they are hidden, a press makes their request, the first
    // one included.
    if (!m_queryMyFundController->view()->isHidden())
        return;
    m_queryMyBalanceController->view()->setHidden(true);
    m_queryMyFundController->makeRequest();
    m_queryMyFundController->view()->setHidden(false);
    chooseHoldingsListTab(*m_fundButton, *m_stockButton);
    setTableviewFrame(*m_queryMyFundController);
}

void HKTradeHoldViewController::setTableviewFrame(KAVTradeQueryViewController& list)
{
    // The frame is in the list view's own coordinates, hence the zero origin. The height is read
    // from that view, so its frame must be set first.
    list.resetTableViewFrame(CGRectMake(0, 0, UIScreen::mainScreen().bounds().size.width, list.view()->frame().size.height));
}

void HKTradeHoldViewController::hideKeyboardForCountField(UIGestureRecognizer*) { m_queryMyBalanceController->HideTemp(); }

// MARK: Parts

std::vector<std::shared_ptr<UILabel>> HKTradeHoldViewController::valueLabels() const
{
    // The header exists from viewDidLoad on; before that there are no labels to give.
    return m_header ? m_header->valueLabels() : std::vector<std::shared_ptr<UILabel>>();
}

std::shared_ptr<UIButton> HKTradeHoldViewController::currencyTab(int index) const { return m_header ? m_header->currencyTab(index) : nullptr; }
