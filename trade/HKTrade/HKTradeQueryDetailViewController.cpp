/*
 * Shows one of two Hong Kong query lists in a table, chosen by the type given to init. The table
 * is made once; each appearance sends the request again, and an accepted answer goes into
 * m_tableData, from which loadTable refills the table. The type picks both the request and the
 * column rules, so the two must agree.
 */
#include "trade/HKTrade/HKTradeQueryDetailViewController.h"

#include "network/KAVNetwork.h"
#include "platform/ui/UIScreen.h"
#include "trade/kit/HKListConventions.h"
#include "uikit/RMQTTableView.h"

namespace {

// A six-digit time shows as hh:mm:ss; a shorter one as sent.
std::string reportTime(const std::string& value)
{
    // "093015" becomes "09:30:15", while "93015" stays as it is. Characters after the sixth are
    // dropped.
    if (value.size() < 6)
        return value;
    return value.substr(0, 2) + ":" + value.substr(2, 2) + ":" + value.substr(4, 2);
}

}

HKTradeQueryDetailViewController::HKTradeQueryDetailViewController() = default;
HKTradeQueryDetailViewController::~HKTradeQueryDetailViewController() = default;

void HKTradeQueryDetailViewController::init(int64_t type)
{
    // Must be set before the page appears, because the request depends on it.
    m_queryType = type;
    view()->setBackgroundColor(UIColor::whiteColor());
}

void HKTradeQueryDetailViewController::viewWillDidLoad()
{
    m_flagForTradeTimeOut = 1;
    // A repeated call keeps the table already made, with its delegate and settings.
    if (m_tableView)
        return;
    m_tableView = std::make_shared<RMQTTableView>(view()->bounds());
    m_tableView->setDelegate(sharedAs<HKTradeQueryDetailViewController>());
    m_tableView->setMyTableFirstColType(0);
    m_tableView->showTitleArrow(false);
    view()->addSubview(m_tableView);
}

void HKTradeQueryDetailViewController::viewDidAppear(bool animated)
{
    KAVViewControllers::viewDidAppear(animated);
    // Comes before makeRequest because it acts on the shared network object, which carries this
    // page's request too.
    KAVNetwork::shareNetwork().cancel();
    encryptData = true;
    compressData = true;
    makeRequest();
}

void HKTradeQueryDetailViewController::viewWillDisappear(bool animated)
{
    if (m_tableView)
        m_tableView->restoreSlidePoint();
    KAVViewControllers::viewWillDisappear(animated);
}

std::optional<std::string> HKTradeQueryDetailViewController::buildRequestString()
{
    // Type 1 asks for 225 and any other value for 224; columnRules splits the types in the same
    // way.
    return std::string(m_queryType == 1 ? "tc_mfuncno=500&tc_sfuncno=225" : "tc_mfuncno=500&tc_sfuncno=224") + hkSessionTail();
}

void HKTradeQueryDetailViewController::parsResponseWithData(const Bytes& data, int)
{
    if (takeHKListAnswer(*this, data, m_tableData))
        loadTable();
}

QueryColumnRules HKTradeQueryDetailViewController::columnRules(int64_t type)
{
    QueryColumnRules rules;
    if (type == 1) {
        rules.hidden = { "init_date", "branch_no", "fund_account", "exchange_type", "stock_account", "entrust_prop", "business_balance",
            "real_type", "poststr", "stkcode", "business_time" };
    } else {
        rules.hidden = { "entrust_way", "curr_date", "curr_time", "fund_account", "market", "exchange_type", "stock_account", "entrust_type",
            "init_date", "exchange_rate", "max_price_levels", "trade_time_type", "return_code", "cancel_info", "poststr", "stkcode",
            "entrust_prop" };
        rules.titles = { { "report_time", "委托时间" }, { "ordersno", "委托编号" }, { "report_no", "流水号" } };
    }
    // The code is hidden from the walk but stands under the name.
    rules.moves = { { "stock_name", 0 }, { "stkcode", 1, false, true } };
    // Maps sent codes to shown texts by column name. The market column lists no codes and has the
    // one text "港股通".
    rules.values = { { "real_status", QueryCodes::dealStatus() }, { "entrust_status", QueryCodes::orderStatus() },
        { "market", QueryValueTexts { {}, "港股通" } }, { "bsflag", QueryCodes::buySale() } };
    rules.formats = { { "report_time", reportTime } };
    return rules;
}

void HKTradeQueryDetailViewController::loadTable()
{
    if (!m_tableData || !m_tableView)
        return;
    // Clears the rows of the previous answer before the new ones are shown.
    m_tableView->RemoveAllContents();
    const CGSize screen = UIScreen::mainScreen().bounds().size;
    // On a 568-point screen the height is 464, so the table runs from 40 to 504.
    m_tableView->setFrame(CGRectMake(m_tableView->frame().origin.x, 40, screen.width, screen.height - 104));
    showHKList(*m_tableView, *m_tableData, columnRules(m_queryType));
}
