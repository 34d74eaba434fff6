/*
 * Shows one of three Hong Kong history lists for a span of dates the user picks. The type given to
 * init selects the request, the column rules and the table's first column style, so it must be set
 * before viewWillDidLoad builds the page. The date buttons open a picker whose choice returns
 * through choicePickViewContent into m_startDate and m_stopDate. searchData starts the request,
 * buildRequestString writes those two dates into it, and parsResponseWithData refills the table
 * from the answer.
 */
#include "trade/HKTrade/HKHistoryDetailViewController.h"

#include "network/KAVNetwork.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/StringFormat.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDatePicker.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "trade/kit/HKListConventions.h"
#include "trade/kit/TradeDatePanel.h"
#include "trade/kit/TradeFormParts.h"
#include "uikit/RMQTTableView.h"

namespace {

// Button titles, the picker panel and the stored dates share this format. buildRequestString
// strips exactly the '/' from it, so another separator here needs the same change there.
constexpr const char* kDateFormat = "yyyy/MM/dd";

}

HKHistoryDetailViewController::HKHistoryDetailViewController() = default;
HKHistoryDetailViewController::~HKHistoryDetailViewController() = default;

void HKHistoryDetailViewController::init(int64_t type)
{
    m_historyQueryType = type;
    view()->setBackgroundColor(UIColor::whiteColor());
}

void HKHistoryDetailViewController::viewWillDidLoad()
{
    m_flagForTradeTimeOut = 1;
    // The table doubles as the mark that the page is built: a later call neither adds a second bar
    // and table nor resets the dates the user chose.
    if (m_tableView)
        return;
    const CGSize screen = UIScreen::mainScreen().bounds().size;
    const double h = 40;
    NSDateFormatter formatter(kDateFormat);
    // 2592000 seconds are 30 days of 86400, so the first span runs from 30 days ago to today.
    m_startDate = formatter.stringFromDate(NSDate::dateWithTimeIntervalSinceNow(-2592000.0));
    m_stopDate = formatter.stringFromDate(NSDate::date());
    auto bar = makeQueryDateBar(CGRectMake(0, screen.height - 109, screen.width, h), m_startDate, m_stopDate);
    m_PickerDateView = bar.bar;
    m_startButton = bar.start;
    m_startButton->addTarget(this, &HKHistoryDetailViewController::chooseBeginDate, UIControlEventTouchUpInside);
    m_stopButton = bar.stop;
    m_stopButton->addTarget(this, &HKHistoryDetailViewController::chooseEndDate, UIControlEventTouchUpInside);
    m_queryButton = bar.query;
    m_queryButton->addTarget(this, &HKHistoryDetailViewController::searchData, UIControlEventTouchUpInside);
    view()->addSubview(m_PickerDateView);

    const CGRect bounds = view()->bounds();
    // The table begins 40 points down and is 140 shorter than the view, so it ends 100 above the
    // view's bottom edge.
    m_tableView = std::make_shared<RMQTTableView>(CGRectMake(0, 40, bounds.size.width, bounds.size.height - 140));
    m_tableView->setDelegate(sharedAs<HKHistoryDetailViewController>());
    m_tableView->setMyTableFirstColType(m_historyQueryType == 1 ? 1 : 0);
    m_tableView->showTitleArrow(false);
    view()->addSubview(m_tableView);
}

void HKHistoryDetailViewController::viewWillAppear(bool animated)
{
    KAVViewControllers::viewWillAppear(animated);
    encryptData = true;
    compressData = true;
}

void HKHistoryDetailViewController::viewDidAppear(bool animated)
{
    // The list waits for "查询"; only what another page asked is dropped.
    KAVViewControllers::viewDidAppear(animated);
    KAVNetwork::shareNetwork().cancel();
}

void HKHistoryDetailViewController::viewWillDisappear(bool animated)
{
    // The table exists only once viewWillDidLoad has run, hence the test.
    if (m_tableView)
        m_tableView->restoreSlidePoint();
    KAVViewControllers::viewWillDisappear(animated);
}

// The numbers 1 and 2 are the slots by which choicePickViewContent tells the start date from the
// end date.
void HKHistoryDetailViewController::chooseBeginDate(UIButton*) { openTradeDatePanel(*this, 1, m_startDate, kDateFormat, 0); }
void HKHistoryDetailViewController::chooseEndDate(UIButton*) { openTradeDatePanel(*this, 2, m_stopDate, kDateFormat, 0); }

// Stores the picked date and retitles its button together, so the button shows what the next
// request will carry. No request starts here; the rows on screen stay until the user searches.
// With no picker, or a slot other than 1 or 2, both dates keep their values.
void HKHistoryDetailViewController::choicePickViewContent(int slot)
{
    auto picker = datePicker(slot);
    if (!picker || (slot != 1 && slot != 2))
        return;
    const std::string text = NSDateFormatter(kDateFormat).stringFromDate(picker->date());
    (slot == 1 ? m_startDate : m_stopDate) = text;
    (slot == 1 ? m_startButton : m_stopButton)->setTitle(text, UIControlStateNormal);
}

void HKHistoryDetailViewController::searchData(UIButton* sender)
{
    makeRequest();
    restQueryButton(sender, kQueryLockSeconds);
}

std::optional<std::string> HKHistoryDetailViewController::buildRequestString()
{
    static const char* const kRequests[] = { "tc_mfuncno=500&tc_sfuncno=10&exchange_type=G", "tc_mfuncno=500&tc_sfuncno=226&exchange_type=G",
        "tc_mfuncno=500&tc_sfuncno=236&exchange_type=G" };
    // Types count from 1 and the array from 0. A type outside 1 to 3 gives no request text instead
    // of an index past the array.
    if (m_historyQueryType < 1 || m_historyQueryType > 3)
        return std::nullopt;
    // The dates go out as yyyyMMdd. The start date is sent twice, as strdate and as begin_date.
    return kRequests[m_historyQueryType - 1] + hkSessionTail() + "&"
        + stringWithFormat("strdate=%@&enddate=%@&begin_date=%@", textWithout(m_startDate, '/'), textWithout(m_stopDate, '/'),
            textWithout(m_startDate, '/'));
}

// Builds the display rules for a type without touching the page's state. Types 1 and 2 each have
// their own hidden columns and column order, and type 2 also renames titles; any other value, 3
// included, hides only poststr. The code-to-text tables set at the end are shared by all types.
QueryColumnRules HKHistoryDetailViewController::columnRules(int64_t type)
{
    QueryColumnRules rules;
    if (type == 1) {
        rules.hidden = { "init_date", "branch_no", "fund_account", "exchange_type", "stock_account", "entrust_prop", "business_balance",
            "real_type", "poststr", "stkcode" };
        rules.moves = { { "stock_name", 0 }, { "stock_code", 1 } };
    } else if (type == 2) {
        rules.hidden = { "entrust_way", "curr_date", "curr_time", "fund_account", "market", "exchange_type", "stock_account", "entrust_type",
            "exchange_rate", "max_price_levels", "trade_time_type", "return_code", "cancel_info", "poststr", "stkcode", "entrust_prop" };
        rules.titles = { { "init_date", "委托日期" }, { "report_time", "委托时间" }, { "ordersno", "委托编号" }, { "report_no", "流水号" } };
        rules.moves = { { "stock_name", 0 }, { "stkcode", 1, false, true } };
    } else {
        rules.hidden = { "poststr" };
    }
    rules.values = { { "real_status", QueryCodes::dealStatus() }, { "entrust_status", QueryCodes::orderStatus() },
        { "market", QueryValueTexts { {}, "港股通" } }, { "bsflag", QueryCodes::buySale() } };
    return rules;
}

void HKHistoryDetailViewController::parsResponseWithData(const Bytes& data, int)
{
    if (!m_tableView)
        return;
    // The old rows go before the answer is read, so a refused or unreadable answer leaves an empty
    // table rather than rows of an earlier span. m_tableData is dereferenced only after
    // takeHKListAnswer has returned true.
    m_tableView->RemoveAllContents();
    if (takeHKListAnswer(*this, data, m_tableData))
        showHKList(*m_tableView, *m_tableData, columnRules(m_historyQueryType));
}
