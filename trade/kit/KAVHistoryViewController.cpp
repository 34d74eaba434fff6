/*
 * Adds a date range to the query table. viewWillDidLoad builds the bar, chooseDate opens the panel
 * for one of the two dates, and choicePickViewContent stores the picked date in startDate or
 * stopDate and on its button. searchData checks the range and sends the request, to which
 * buildRequestString appends both dates; parsResponseWithData then rebuilds the grid from the
 * answer. While inLookup() holds, request and answer are left to the base class, so the range and
 * this grid filling apply to the list query alone.
 */
#include "trade/kit/KAVHistoryViewController.h"

#include "trade/kit/TradeDatePanel.h"

#include "network/KAVTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/PerformRequest.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/StringUtilities.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDatePicker.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "trade/kit/QueryColumns.h"
#include "trade/kit/TradeFormParts.h"
#include "trade/kit/TradeRecordText.h"
#include "uikit/RMQTTableView.h"

#include <algorithm>

namespace {

// Shared by the button titles, the date panel and the range check, so that a stored text can be
// read back as a date. buildRequestString relies on its separator being '/'.
constexpr const char* kDateFormat = "yyyy/MM/dd";

}

void KAVHistoryViewController::viewWillDidLoad()
{
    // The base set-up comes first so that the values assigned below are the ones that last.
    KAVTradeQueryViewController::viewWillDidLoad();
    setEdgesForExtendedLayout(UIRectEdgeNone);
    m_flagForTradeTimeOut = 1;
    encryptData = true;
    compressData = true;
    T_pageSize = 100;
    // The list waits for "查询".
    willRequestDidLoad = false;
    setNavigationBackButton();
    // A second run stops here: it would otherwise add another bar and put the chosen dates back to
    // their defaults.
    if (m_PickerDateView)
        return;

    CGSize screen = UIScreen::mainScreen().bounds().size;
    const double h = kBarHeight;
    // On a screen 568 points high the bar starts at 568 - 40 - 64 = 464 and ends at 504.
    // resetQueryDateViewFrame moves it from there.
    m_PickerDateView = std::make_shared<UIView>(CGRectMake(0, screen.height - h - (44 + 20), screen.width, h));
    m_PickerDateView->setBackgroundColor(UIColor::rgb255(240, 240, 240));
    NSDateFormatter formatter(kDateFormat);
    // The range opens as the last 30 days, counted in seconds back from now.
    startDate = formatter.stringFromDate(NSDate::dateWithTimeIntervalSinceNow(-30 * 86400.0));
    stopDate = formatter.stringFromDate(NSDate::date());
    // Both date buttons share what the fixed parts leave. At a width of 320, w is 100: start
    // button 30 to 130, second label 135 to 155, end button 160 to 260, query button 270 to 310.
    const double w = (screen.width - 120) / 2;
    m_PickerDateView->addSubview(makeQueryBarLabel("始", CGRectMake(5, 0, 20, h)));
    startBtn = makeQueryDateButton(startDate, CGRectMake(30, 5, w, h - 10));
    startBtn->addTarget(this, &KAVHistoryViewController::chooseBeginDate, UIControlEventTouchUpInside);
    m_PickerDateView->addSubview(startBtn);
    m_PickerDateView->addSubview(makeQueryBarLabel("止", CGRectMake(w + 35, 0, 20, h)));
    stopBtn = makeQueryDateButton(stopDate, CGRectMake(w + 60, 5, w, h - 10));
    stopBtn->addTarget(this, &KAVHistoryViewController::chooseEndDate, UIControlEventTouchUpInside);
    m_PickerDateView->addSubview(stopBtn);
    m_queryButton = UIButton::buttonWithType(UIButtonType::System);
    m_queryButton->setFrame(CGRectMake(screen.width - 50, 5, 40, h - 10));
    m_queryButton->setTitle("查询", UIControlStateNormal);
    m_queryButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_queryButton->setBackgroundImage(UIImage::imageNamed("button_red_short.png"), UIControlStateNormal);
    m_queryButton->addTarget(this, &KAVHistoryViewController::searchData, UIControlEventTouchUpInside);
    m_PickerDateView->addSubview(m_queryButton);
    view()->addSubview(m_PickerDateView);
}

// Calls UIViewController's version directly, passing over the one in KAVTradeQueryViewController;
// whatever is added there on appearing will not run on this screen.
void KAVHistoryViewController::viewDidAppear(bool animated)
{
    // No refresh timer here.
    UIViewController::viewDidAppear(animated);
}

void KAVHistoryViewController::chooseBeginDate(UIButton*) { chooseDate(1, startDate); }
void KAVHistoryViewController::chooseEndDate(UIButton*) { chooseDate(2, stopDate); }

void KAVHistoryViewController::chooseDate(int slot, const std::string& text)
{
    // The last argument is 44 at first; after reset_m_flag_for_navigation(), which sets the flag
    // to 1, it is 0.
    openTradeDatePanel(*this, slot, text, kDateFormat, m_flag_for_navigation == 1 ? 0 : 44);
}

// Slot 1 is the start date and slot 2 the end date; another slot, or one without a picker, changes
// nothing. Text and button title change together, because the panel next opens on the stored text.
// The order of the dates is not looked at until searchData.
void KAVHistoryViewController::choicePickViewContent(int slot)
{
    auto picker = datePicker(slot);
    if (!picker || (slot != 1 && slot != 2))
        return;
    std::string text = NSDateFormatter(kDateFormat).stringFromDate(picker->date());
    if (slot == 1) {
        startDate = text;
        startBtn->setTitle(text, UIControlStateNormal);
    } else {
        stopDate = text;
        stopBtn->setTitle(text, UIControlStateNormal);
    }
}

void KAVHistoryViewController::searchData(UIButton* sender)
{
    // A refused range leaves the grid as it is, sends nothing and does not lock the button.
    if (!checkQueryDateRange(startDate, stopDate, kDateFormat))
        return;
    if (m_tableView)
        m_tableView->startQuery(startDate + "|" + stopDate);
    makeRequest();
    restQueryButton(sender, kQueryLockSeconds);
}

// Both changes start from the current frames, so calls add up: two calls with a height of 49 lift
// the bar by 98 and shorten the grid by 80.
void KAVHistoryViewController::resetQueryDateViewFrame(double height)
{
    if (m_PickerDateView) {
        CGRect frame = m_PickerDateView->frame();
        frame.origin.y -= height;
        m_PickerDateView->setFrame(frame);
    }
    if (m_tableView) {
        CGRect frame = m_tableView->frame();
        frame.size.height -= 40;
        m_tableView->setFrame(frame);
    }
}

// A missing base request is passed on as missing. The dates go out without slashes, so yyyy/MM/dd
// becomes yyyyMMdd, and the start date is sent under two keys, strdate and begin_date.
std::optional<std::string> KAVHistoryViewController::buildRequestString()
{
    auto request = KAVTradeQueryViewController::buildRequestString();
    if (!request || inLookup())
        return request;
    return *request + "&" + stringWithFormat("strdate=%@&enddate=%@&begin_date=%@", textWithout(startDate, '/'), textWithout(stopDate, '/'),
        textWithout(startDate, '/'));
}

void KAVHistoryViewController::parsResponseWithData(const Bytes& data, int status)
{
    // A stock lookup of the row actions is answered as the base answers it.
    if (inLookup()) {
        KAVTradeQueryViewController::parsResponseWithData(data, status);
        return;
    }
    if (!m_tableView)
        return;
    // Cleared before decoding, so after an undecodable or error answer the grid is empty and does
    // not show rows of an earlier range. m_historyData behaves differently: it survives an
    // undecodable answer and is dropped by an error set.
    m_tableView->RemoveAllContents();
    auto sets = KAVTCRS::buildMuTableTCRSWithData(data);
    if (sets.empty()) {
        showAlertMessage(kUndecodable, std::nullopt);
        return;
    }
    m_historyData = sets[0];
    auto& set = *m_historyData;
    if (set.isError()) {
        showAlertMessage(set.getError(), std::nullopt);
        m_historyData = nullptr;
        return;
    }
    // An empty set goes on after the notice, so that the grid still gets its column titles.
    if (set.rowsAffected() == 0)
        showClearSuccess(kNoRecords);

    QueryColumnRules rules;
    // The name must be tested for emptiness before the search, as find("") succeeds in any string
    // and would drop every unnamed field. Columns without a title are dropped as well.
    rules.skip = [&](const std::string& name, const std::string& title) {
        if ((!m_strPostionName.empty() && name == m_strPostionName) || (!name.empty() && m_strUnlist.find(name) != std::string::npos))
            return true;
        if (title.empty() || title == "定位串")
            return true;
        return m_flagForNewStock == 2 && (title == "错误号" || title == "错误信息" || name == "market");
    };
    std::vector<QueryColumn> columns = collectQueryColumns(queryFieldsOf(set), rules);
    std::vector<std::string> titles;
    for (auto& column : columns)
        titles.push_back(column.title);
    // The number of leading columns the grid takes apart from the data: name and code for type 0,
    // otherwise the name alone. With five columns and type 0, three are left as data.
    const size_t first = m_tableView->myTableFirstColType() == 0 ? 2 : 1;
    // The min keeps the start within the list when there are fewer columns than `first`; the data
    // part is then empty. The row items below are cut in the same way.
    std::vector<std::string> dataTitles(titles.begin() + std::min(first, titles.size()), titles.end());
    if (!titles.empty())
        m_tableView->setTitleName(titles.front());
    m_tableView->appendTopTitles(dataTitles);
    for (bool more = set.fetchFirst(); more; more = set.fetchNext()) {
        std::vector<std::string> cells;
        for (auto& column : columns)
            cells.push_back(tradeFieldText(column.name, set.toStringAtIndex(column.field).value_or("")));
        std::vector<UIColor> colors(cells.size(), UIColor::darkGrayColor());
        std::string name = cells.empty() ? "" : cells[0];
        std::string code = first == 2 && cells.size() > 1 ? cells[1] : "";
        std::vector<std::string> items(cells.begin() + std::min(first, cells.size()), cells.end());
        m_tableView->appendRowItems(items, 100, name, code, colors);
    }
    // Without records the work ends here, with the titles appended but no column widths set and no
    // data loaded.
    if (set.rowsAffected() == 0)
        return;
    m_tableView->SetcolumnArrayWidth();
    m_tableView->setappendTopTitles(dataTitles);
    m_tableView->loadData();
}
