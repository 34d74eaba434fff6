/*
 * Shows income products in a grid in one of two ways, chosen by m_viewType. Type 1 lists past
 * orders for a date range and sends its request from the query button. Type 0 starts a chain on
 * each showing: the first reply fills m_prodcodeInfo with the held products, and the second brings
 * details that are joined to them by product code. m_RTSOrder records which step is under way;
 * buildRequestString and the reply handler both read it, so it must change before the next request
 * goes out.
 */
#include "trade/IncomeCertificate/IncomeProductInfoViewController.h"

#include "network/KAVNetwork.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/StringFormat.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDatePicker.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "trade/kit/HKListConventions.h"
#include "trade/kit/TradeDatePanel.h"
#include "trade/kit/TradeFormParts.h"
#include "trade/kit/TradeRecordText.h"
#include "uikit/RMQTTableView.h"

#include <cstdlib>

namespace {

// Used for display and shared with the date panels; the slashes are stripped before sending, so
// 2024/03/05 goes out as 20240305.
constexpr const char* kIncomeDateFormat = "yyyy/MM/dd";

}

IncomeProductInfoViewController::IncomeProductInfoViewController() = default;
IncomeProductInfoViewController::~IncomeProductInfoViewController() = default;

std::string IncomeProductInfoViewController::stringFromDateNew(const NSDate& date) { return NSDateFormatter(kIncomeDateFormat).stringFromDate(date); }

std::string IncomeProductInfoViewController::statusText(const std::string& code)
{
    static const QueryValueTexts texts { { { "1", "开放期" }, { "2", "认购期" }, { "3", "预约认购期" }, { "4", "产品成立" }, { "5", "产品终止" },
        { "6", "停止交易" }, { "7", "停止申购" }, { "8", "停止赎回" } }, std::nullopt };
    return texts.text(code);
}

std::string IncomeProductInfoViewController::entrustTimeText(const std::string& value)
{
    return tradeTimeText(value);
}

// MARK: Set-up

void IncomeProductInfoViewController::viewWillDidLoad()
{
    m_flagForTradeTimeOut = 1;
    // A repeated call keeps the first grid instead of stacking a second one.
    if (m_tableView)
        return;
    initUI();
}

void IncomeProductInfoViewController::initUI()
{
    const CGSize screen = UIScreen::mainScreen().bounds().size;
    const double w = screen.width;
    const double h = screen.height - 64;
    m_tableView = std::make_shared<RMQTTableView>(CGRectMake(0, 40, w, h - 40 - 84));
    m_tableView->setDelegate(sharedAs<RMQTTableViewDelegate>());
    m_tableView->showTitleArrow(false);
    m_tableView->setMyTableFirstColType(1);
    // The layout is settled here once, so the view type has to be set before the view loads. On a
    // 667-point screen h is 603: the type 1 grid ends at 40 + 463 = 503, above the date bar at
    // 558, and the other grid ends at 40 + 479 = 519, just where the note begins.
    if (m_viewType == 1) {
        m_tableView->setFrame(CGRectMake(0, 40, w, h - 80 - 60));
        createTimeView();
    } else {
        m_noteLabel = std::make_shared<UILabel>(CGRectMake(10, 40 + h - 40 - 84, w - 20, 40));
        m_noteLabel->setText(kNote);
        m_noteLabel->setTextColor(UIColor::grayColor());
        m_noteLabel->setFont(UIFont::systemFontOfSize(15));
        m_noteLabel->setNumberOfLines(0);
        view()->addSubview(m_noteLabel);
    }
    view()->addSubview(m_tableView);
}

void IncomeProductInfoViewController::createTimeView()
{
    const CGSize screen = UIScreen::mainScreen().bounds().size;
    // 2592000 seconds are 30 × 86400, so the range starts 30 days back and ends today.
    m_startDate = stringFromDateNew(NSDate::dateWithTimeIntervalSinceNow(-2592000.0));
    m_stopDate = stringFromDateNew(NSDate::date());
    auto bar = makeQueryDateBar(CGRectMake(0, screen.height - 64 - 40 - 5, screen.width, 40), m_startDate, m_stopDate);
    m_PickerDateView = bar.bar;
    m_startButton = bar.start;
    m_startButton->addTarget(this, &IncomeProductInfoViewController::chooseBeginDate, UIControlEventTouchUpInside);
    m_stopButton = bar.stop;
    m_stopButton->addTarget(this, &IncomeProductInfoViewController::chooseEndDate, UIControlEventTouchUpInside);
    m_queryButton = bar.query;
    m_queryButton->addTarget(this, &IncomeProductInfoViewController::searchData, UIControlEventTouchUpInside);
    view()->addSubview(m_PickerDateView);
}

void IncomeProductInfoViewController::viewDidAppear(bool animated)
{
    KAVViewControllers::viewDidAppear(animated);
    KAVNetwork::shareNetwork().cancel();
    // Begins again from the holdings even if the last showing stopped at the details step;
    // otherwise 906 would go out before the held codes are refreshed.
    m_RTSOrder = kHoldingsStep;
    encryptData = true;
    compressData = true;
    if (m_viewType == 0)
        makeRequest();
}

void IncomeProductInfoViewController::viewWillDisappear(bool animated)
{
    if (m_tableView)
        m_tableView->restoreSlidePoint();
    KAVViewControllers::viewWillDisappear(animated);
}

// MARK: Dates

void IncomeProductInfoViewController::chooseBeginDate(UIButton*) { openTradeDatePanel(*this, 1, m_startDate, kIncomeDateFormat, 0); }
void IncomeProductInfoViewController::chooseEndDate(UIButton*) { openTradeDatePanel(*this, 2, m_stopDate, kIncomeDateFormat, 0); }

void IncomeProductInfoViewController::choicePickViewContent(int slot)
{
    auto picker = datePicker(slot);
    // Slots 1 and 2 are the numbers given to openTradeDatePanel for the start and end date;
    // another slot or a missing picker changes nothing.
    if (!picker || (slot != 1 && slot != 2))
        return;
    const std::string text = stringFromDateNew(picker->date());
    (slot == 1 ? m_startDate : m_stopDate) = text;
    (slot == 1 ? m_startButton : m_stopButton)->setTitle(text, UIControlStateNormal);
}

void IncomeProductInfoViewController::searchData(UIButton* sender)
{
    makeRequest();
    restQueryButton(sender, kQueryLockSeconds);
}

// MARK: Request

std::optional<std::string> IncomeProductInfoViewController::buildRequestString()
{
    if (m_viewType == 1)
        return "tc_mfuncno=500&tc_sfuncno=907&"
            + stringWithFormat("strdate=%@&enddate=%@&begin_date=%@", textWithout(m_startDate, '/'), textWithout(m_stopDate, '/'),
                textWithout(m_startDate, '/'))
            + hkSessionTail();
    return (m_RTSOrder == kDetailsStep ? std::string("tc_mfuncno=500&tc_sfuncno=906") : std::string("tc_mfuncno=500&tc_sfuncno=905"))
        + hkSessionTail();
}

// MARK: Reply

void IncomeProductInfoViewController::parsResponseWithData(const Bytes& data, int)
{
    // The held codes come before the details; an error stops here and the next showing starts again.
    if (!takeHKListAnswer(*this, data, m_tableData))
        return;
    if (m_viewType == 1)
        showHistory();
    else if (m_RTSOrder == kHoldingsStep)
        takeHoldings();
    else
        showDetails();
}

void IncomeProductInfoViewController::showHistory()
{
    // Static, so the lambda below can use it without a capture. A field that is not in this list
    // stays hidden, even if the server adds new ones.
    static const char* const kept[] = { "prod_name", "prod_code", "entrust_date", "entrust_time", "entrust_balance", "qty", "price" };
    QueryColumnRules rules;
    rules.skip = [](const std::string& name, const std::string&) { return std::find(std::begin(kept), std::end(kept), name) == std::end(kept); };
    rules.moves = { { "prod_code", 0 } };
    rules.formats = { { "entrust_time", entrustTimeText } };
    showHKList(*m_tableView, *m_tableData, rules);
    m_tableData->fetchFirst();
}

void IncomeProductInfoViewController::takeHoldings()
{
    // Both are emptied first, or products no longer held since the last showing would still match
    // in showDetails.
    m_prodcodeArray.clear();
    m_prodcodeInfo.clear();
    for (bool more = m_tableData->fetchFirst(); more; more = m_tableData->fetchNext()) {
        const std::string code = m_tableData->toStringWithFieldName("prod_code").value_or("");
        m_prodcodeArray.push_back(code);
        // A repeated code overwrites the earlier entry here, while m_prodcodeArray keeps both.
        m_prodcodeInfo[code] = { m_tableData->toStringWithFieldName("prod_name").value_or(""),
            m_tableData->toStringWithFieldName("current_amount").value_or("") };
    }
    // Nothing held means no second request, and the grid is not touched here.
    if (m_prodcodeArray.empty())
        return;
    // Set before makeRequest, because buildRequestString reads it to choose 906 instead of 905,
    // and the reply is then routed to showDetails.
    m_RTSOrder = kDetailsStep;
    makeRequest();
}

void IncomeProductInfoViewController::showDetails()
{
    RMQTTCRS& set = *m_tableData;
    std::vector<std::string> titles { "产品代码", "产品名称", "购买金额" };
    std::vector<std::pair<int64_t, std::string>> kept;
    for (int64_t i = 0; i < set.fieldCount(); ++i) {
        const std::string name = set.getFieldNameAtIndex(i);
        if (name != "prod_status" && name != "prod_begin_date" && name != "prod_end_date" && name != "prodpre_ratio")
            continue;
        // Field index and title are stored in the same order, after three fixed titles; the rows
        // below start with three matching cells, which keeps columns and headings aligned whatever
        // order the server uses.
        kept.emplace_back(i, name);
        titles.push_back(name == "prod_begin_date" ? std::string("起息日") : set.getFieldDescAtIndex(i));
    }
    std::vector<std::vector<std::string>> rows;
    std::vector<std::vector<UIColor>> colours;
    for (bool more = set.fetchFirst(); more; more = set.fetchNext()) {
        const std::string code = set.toStringWithFieldName("prod_code").value_or("");
        auto held = m_prodcodeInfo.find(code);
        // A detail record for a product not held is dropped, so the grid shows the overlap of both
        // replies.
        if (held == m_prodcodeInfo.end())
            continue;
        std::vector<std::string> cells { code, held->second.first, held->second.second };
        for (auto& [field, name] : kept) {
            const std::string value = set.toStringAtIndex(field).value_or("");
            // Status codes become texts and ratios become percentages: 0.0425 gives 4.25%. A ratio
            // that is empty or not a number reads as 0 and shows 0.00%.
            if (name == "prod_status")
                cells.push_back(statusText(value));
            else if (name == "prodpre_ratio")
                cells.push_back(stringWithFormat("%.2f%%", std::strtod(value.c_str(), nullptr) * 100));
            else
                cells.push_back(value);
        }
        // One colour per cell, counted before the move below, after which the size of cells can no
        // longer be relied on.
        colours.emplace_back(cells.size(), UIColor::grayColor());
        rows.push_back(std::move(cells));
    }
    fillQueryGrid(*m_tableView, titles, rows, colours, false);
    set.fetchFirst();
}
