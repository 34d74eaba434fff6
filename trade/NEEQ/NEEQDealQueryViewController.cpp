/*
 * Fetches the day's orders each time the page appears and shows them in a grid that is built once.
 * The request and the column rules are static and hold no page state, so the cancel page can use
 * the same ones. An answer replaces the kept record set and is then drawn with the rules.
 */
#include "trade/NEEQ/NEEQDealQueryViewController.h"

#include "network/KAVNetwork.h"
#include "network/RMQTTCRS.h"
#include "platform/ui/UIScreen.h"
#include "trade/kit/HKListConventions.h"
#include "trade/kit/TradeRecordText.h"
#include "uikit/RMQTTableView.h"

NEEQDealQueryViewController::NEEQDealQueryViewController() = default;
NEEQDealQueryViewController::~NEEQDealQueryViewController() = default;

std::string NEEQDealQueryViewController::listRequest() { return "tc_mfuncno=500&tc_sfuncno=105" + hkSessionTail(); }

QueryColumnRules NEEQDealQueryViewController::columnRules()
{
    QueryColumnRules rules;
    rules.hidden = { "poststr", "stkcode", "entrust_amount2", "entrust_price2" };
    rules.moves = { { "stock_name", 0 }, { "stkcode", 1, false, true } };
    // Coded fields are replaced by texts from shared tables; "market" has no table here, just one
    // fixed text.
    rules.values = { { "market", QueryValueTexts { {}, "新三板" } }, { "bsflag", QueryCodes::buySale() },
        { "entrust_status", QueryCodes::orderStatus() }, { "entrust_type", QueryCodes::neeqOrderKind() },
        { "entrust_prop", QueryCodes::neeqOrderProperty() } };
    rules.formats = { { "report_time", tradeTimeText } };
    return rules;
}

void NEEQDealQueryViewController::viewWillDidLoad()
{
    m_flagForTradeTimeOut = 1;
    // A repeated call keeps the existing grid instead of stacking a second one over it.
    if (m_tableView)
        return;
    const CGSize screen = UIScreen::mainScreen().bounds().size;
    const double pageHeight = screen.height - 64;
    m_tableView = std::make_shared<RMQTTableView>(CGRectMake(0, 40, screen.width, pageHeight - 84));
    m_tableView->setDelegate(sharedAs<RMQTTableViewDelegate>());
    m_tableView->showTitleArrow(false);
    m_tableView->setMyTableFirstColType(0);
    view()->addSubview(m_tableView);
}

void NEEQDealQueryViewController::viewDidAppear(bool animated)
{
    KAVViewControllers::viewDidAppear(animated);
    // Must come before `makeRequest`: the cancel acts on the shared network object and would
    // otherwise drop this page's own request.
    KAVNetwork::shareNetwork().cancel();
    encryptData = true;
    compressData = true;
    makeRequest();
}

void NEEQDealQueryViewController::viewWillDisappear(bool animated)
{
    // Leaving resets the grid's slide position and drops a pending request, so its answer does not
    // arrive for a page no longer shown.
    if (m_tableView)
        m_tableView->restoreSlidePoint();
    KAVNetwork::shareNetwork().cancel();
    KAVViewControllers::viewWillDisappear(animated);
}

std::optional<std::string> NEEQDealQueryViewController::buildRequestString() { return listRequest(); }

void NEEQDealQueryViewController::parsResponseWithData(const Bytes& data, int)
{
    std::shared_ptr<RMQTTCRS> answer;
    // When the helper does not yield a list, the method stops and the previous list stays in
    // place.
    if (!takeHKListAnswer(*this, data, answer))
        return;
    // The member keeps the record set alive beyond this call, for the grid and for `data()`.
    m_tableData = answer;
    showHKList(*m_tableView, *m_tableData, columnRules());
    m_tableData->fetchFirst();
}
