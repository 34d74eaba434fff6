/*
 * Lists margin contracts for a date range and applies for an extension of the ticked ones. One
 * request builder and one answer handler serve both jobs, and frameStatus tells them apart: 0
 * stands for the list and 100 for the application, so it has to be set before makeRequest. A list
 * answer fills the grid and, row for row, m_arrayContractNo, which ticking, select-all and the
 * application then read by row number. Once an application is accepted the status returns to 0 and
 * the list is asked again.
 */
#include "trade/Margin/RMQTContractViewController.h"

#include "network/KAVParamter.h"
#include "network/KAVTCRS.h"
#include "network/LinkParameters.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/StringFormat.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDatePicker.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "trade/kit/TradeDatePanel.h"
#include "uikit/RMQTTableView.h"

#include <algorithm>
#include <array>

namespace {

// Shared by the stored dates, the date panel and the range check, so the three must agree on it.
// digitsOfDate strips "/" alone; another separator here would need a change there too.
constexpr const char* kContractDateFormat = "yyyy/MM/dd";

// The order here is the column order of the grid. The names also reach contractCodeText, which
// picks its text table by them.
constexpr std::array<const char*, 14> kContractFields { "stock_name", "open_date", "ret_end_date", "total_debit", "compact_type",
    "compact_status", "compact_postpone_status", "compact_postpone_times", "real_compact_amount", "real_compact_balance",
    "real_compact_interest", "real_compact_fare", "stkcode", "compact_id" };

// The text shown for a code of the three coded fields; any other code as it came.
std::string contractCodeText(const std::string& field, const std::string& code)
{
    // In these three lists a text's position is its code, so a new text belongs at the end: one
    // put in the middle would shift the meaning of those after it.
    static const std::vector<std::string> types { "融资", "融券", "其他" };
    static const std::vector<std::string> statuses { "开仓未归还", "部分归还", "合约已过期", "客户自行了解", "手工了结", "未形成负债" };
    static const std::vector<std::string> postpones { "可申请", "已申请", "审批通过", "审批不通过", "不可申请" };
    const std::vector<std::string>* texts = field == "compact_type" ? &types
        : field == "compact_status"                                 ? &statuses
        : field == "compact_postpone_status"                        ? &postpones
                                                                    : nullptr;
    // Translates just a single digit that has a text. For compact_type, "1" gives "融券", while "3",
    // "12" and an empty code come back unchanged, because that list ends at 2.
    if (!texts || code.size() != 1 || code[0] < '0' || static_cast<size_t>(code[0] - '0') >= texts->size())
        return code;
    return (*texts)[static_cast<size_t>(code[0] - '0')];
}

// Turns yyyy/MM/dd into yyyyMMdd for the request. The text is taken by value, so the member keeps
// its slashes for the button and the date panel.
std::string digitsOfDate(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '/'), text.end());
    return plainParameterValue(text);
}

}

void RMQTContractViewController::viewWillDidLoad()
{
    // The list is asked each time the screen is shown, not when its view loads.
    setRequestOnLoad(false);
    KAVTradeQueryViewController::viewWillDidLoad();
    // 2592000 seconds is 30 × 86400. Both dates must be set before the rows below are built, since
    // those take them as button titles.
    m_strStartDate = NSDateFormatter(kContractDateFormat).stringFromDate(NSDate::dateWithTimeIntervalSinceNow(-2592000));
    m_strStopDate = NSDateFormatter(kContractDateFormat).stringFromDate(NSDate::date());
    // The query button exists once the controls have been built, so a repeated call does not add a
    // second set.
    if (m_query)
        return;
    const double width = UIScreen::mainScreen().bounds().size.width;
    if (m_tableView) {
        CGRect frame = m_tableView->frame();
        // The 115 points are the 105 that the two rows below take up plus a gap of 10. With an
        // application frame 548 high the table gets 389, while the first row starts at 399 in a
        // content view of 504.
        frame.size.height = UIScreen::mainScreen().applicationFrame().size.height - 44 - 115;
        resetTableViewFrame(frame);
        m_tableView->setTitleName("全选");
        m_tableView->setTitleNameBackgroundImage("zxuan_05gphq_bsan_wzh", UIEdgeInsetsMake(5, 5, 5, 5), UIColor::blackColor());
        m_tableView->setBSurportMultiChoice(true);
        m_tableView->setMyTableFirstColType(1);
        m_tableView->setEmChooseType(1);
        m_tableView->flagOfSelectedColorChanged();
    }
    const double labelWidth = 110;
    // 105 is two rows of 45, the 5 between them and 10 left free at the foot; the second row
    // therefore starts 50 below the first.
    const double top = contentView->bounds().size.height - 105;
    using Action = void (RMQTContractViewController::*)(UIButton*);
    // Builds one line of caption, date button and action button. The two buttons are passed by
    // reference to the member pointers, so the call itself fills m_buttonStart, m_query and their
    // counterparts. On a width of 320 the caption ends at 120, the date runs from 125 to 205 and
    // the action from 210 to 310.
    auto row = [&](double y, const char* caption, const std::string& date, std::shared_ptr<UIButton>& dateButton, Action choose,
                   std::shared_ptr<UIButton>& action, const char* actionTitle, Action call) {
        auto label = std::make_shared<UILabel>(CGRectMake(10, y, labelWidth, 45));
        label->setText(caption);
        label->setFont(UIFont::systemFontOfSize(18));
        contentView->addSubview(label);
        dateButton = std::make_shared<UIButton>(CGRectMake(15 + labelWidth, y, width - labelWidth - 130, 45), UIButtonType::Custom);
        dateButton->setTitle(date, UIControlStateNormal);
        dateButton->setTitleColor(UIColor::grayColor(), UIControlStateNormal);
        dateButton->setBackgroundColor(UIColor::whiteColor());
        dateButton->titleLabel()->setFont(UIFont::systemFontOfSize(18));
        // On a 320-point screen the date is wider than its button: it shrinks rather than lose its year.
        dateButton->titleLabel()->setAdjustsFontSizeToFitWidth(true);
        dateButton->titleLabel()->setMinimumScaleFactor(0.5);
        dateButton->addTarget(this, choose, UIControlEventTouchUpInside);
        contentView->addSubview(dateButton);
        action = std::make_shared<UIButton>(CGRectMake(width - 110, y, 100, 45), UIButtonType::Custom);
        action->setTitle(actionTitle, UIControlStateNormal);
        action->titleLabel()->setFont(UIFont::systemFontOfSize(18));
        action->setBackgroundImage(UIImage::imageNamed("button_red_short"), UIControlStateNormal);
        action->addTarget(this, call, UIControlEventTouchUpInside);
        contentView->addSubview(action);
    };
    row(top, "到期起始日期", m_strStartDate, m_buttonStart, &RMQTContractViewController::chooseBeginDate, m_query, "合约查询",
        &RMQTContractViewController::queryCommit);
    row(top + 50, "到期结束日期", m_strStopDate, m_buttonStop, &RMQTContractViewController::chooseEndDate, m_confirm, "展期提交",
        &RMQTContractViewController::confirmCommit);
}

void RMQTContractViewController::viewWillAppear(bool animated)
{
    // An application that got no answer would leave 100 here, and showing the screen again would
    // then send it once more instead of asking for the list.
    frameStatus = 0;
    makeRequest();
    KAVTradeQueryViewController::viewWillAppear(animated);
}

// frameStatus selects the request: 0 the contract list, 100 the application. For another value
// there is nothing to send.
std::optional<std::string> RMQTContractViewController::buildRequestString()
{
    // The stored value is itself a piece of parameter text, so it is joined with "&" as it stands.
    const std::string session = KAVParamter::shareParamter().getStringForKey("tradeRZRQUserInfo").value_or("");
    if (frameStatus == 0) {
        // Until viewWillDidLoad has filled the dates there is no range to ask for.
        if (m_strStartDate.empty())
            return std::nullopt;
        // The start date goes out under two names, strdate and begin_date; the two must carry the
        // same day.
        return std::string("tc_mfuncno=500&tc_sfuncno=126") + stringWithFormat("&%@", session)
            + stringWithFormat("&strdate=%@", digitsOfDate(m_strStartDate)) + stringWithFormat("&begin_date=%@", digitsOfDate(m_strStartDate))
            + stringWithFormat("&enddate=%@", digitsOfDate(m_strStopDate)) + stringWithFormat("&compact_type=%zd", static_cast<int64_t>(emContractType));
    }
    // The contract numbers come from reviewContractInfo, which has to run before this request is
    // made.
    if (frameStatus == 100)
        return std::string("tc_mfuncno=500&tc_sfuncno=190") + stringWithFormat("&%@", session)
            + stringWithFormat("&compact_type=%zd", static_cast<int64_t>(emContractType))
            + stringWithFormat("&compact_id_str=%@", m_strSelectedContractNo);
    return std::nullopt;
}

// Receives the answers to both requests. The checks for an empty, undecodable or error answer come
// first and are common to both; after them frameStatus decides what the answer means.
void RMQTContractViewController::parsResponseWithData(const Bytes& data, int)
{
    auto sets = KAVTCRS::buildMuTableTCRSWithData(data);
    // Failure puts the status back to 0, so a refused application is not repeated by the next
    // request.
    auto fail = [this](const std::string& text) {
        customAlert(text, "错误提示", "确定", std::nullopt);
        frameStatus = 0;
    };
    if (sets.empty()) {
        fail(data.empty() ? "数据返回为空" : "数据解析错误");
        return;
    }
    // Sets without columns carry nothing: the answer holds no record set.
    std::erase_if(sets, [](const std::shared_ptr<KAVTCRS>& set) { return set->fieldCount() == 0; });
    if (sets.empty()) {
        fail("数据返回为空");
        return;
    }
    if (sets[0]->isError()) {
        const std::string text = sets[0]->getError().value_or("");
        fail(text.empty() ? "服务器返回错误！" : text);
        return;
    }
    // The status has to be 0 before makeRequest, or the same application would be sent a second
    // time. The new list shows the changed extension states.
    if (frameStatus == 100) {
        frameStatus = 0;
        makeRequest();
        customAlert(kApplied, "提示", "确定", std::nullopt);
        return;
    }
    if (frameStatus != 0)
        return;
    auto& set = *sets[0];
    m_tableView->RemoveAllContents();
    if (set.rowsAffected() == 0) {
        showClearSuccess(kNoRecords);
        return;
    }
    // A field the answer lacks keeps its place with a negative index and gives an empty title and
    // empty cells. Dropping it would move the later columns out of step with kContractFields.
    std::vector<int64_t> fields;
    std::vector<std::string> titles;
    for (const char* name : kContractFields) {
        const int64_t index = set.fieldsIndexWithName(name);
        fields.push_back(index);
        titles.push_back(index >= 0 ? set.getFieldDescAtIndex(index) : std::string());
    }
    m_tableView->appendTopTitles(titles);
    // From here on entry i belongs to grid row i, so the loop below adds one entry for each row it
    // appends.
    m_arrayContractNo.clear();
    const std::vector<UIColor> colors(fields.size(), UIColor::darkGrayColor());
    for (bool more = set.fetchFirst(); more && !set.isEOF(); more = set.fetchNext()) {
        std::vector<std::string> items;
        for (size_t i = 0; i < fields.size(); ++i) {
            const std::string text = fields[i] >= 0 ? set.toStringAtIndex(fields[i]).value_or("") : std::string();
            items.push_back(contractCodeText(kContractFields[i], text));
        }
        // Compares the raw code, not the translated text: "0" is the state shown as "可申请".
        const bool applicable = set.toStringWithFieldName("compact_postpone_status").value_or("") == "0";
        m_tableView->appendRowItems(items, 100, applicable ? "1" : "0", "", colors);
        // A row that cannot be applied for gets the marker instead of being left out, which keeps
        // the numbers lined up with the rows.
        m_arrayContractNo.push_back(applicable ? set.toStringWithFieldName("compact_id").value_or("") : kNotApplicable);
    }
    m_tableView->setTitleName("全选");
    m_tableView->SetcolumnArrayWidth();
    m_tableView->setappendTopTitles(titles);
    m_tableView->SetSortedTitle(0);
    m_tableView->loadData();
}

void RMQTContractViewController::queryCommit(UIButton*)
{
    // A range the check turns down sends nothing and leaves the grid as it is.
    if (!checkQueryDateRange(m_strStartDate, m_strStopDate, kContractDateFormat))
        return;
    if (m_tableView)
        m_tableView->startQuery(m_strStartDate + "|" + m_strStopDate);
    // Without this, a press after an unanswered application would send that application again.
    frameStatus = 0;
    makeRequest();
}

void RMQTContractViewController::chooseBeginDate(UIButton*)
{
    openTradeDatePanel(*this, 1, m_strStartDate, kContractDateFormat, 0);
}

void RMQTContractViewController::chooseEndDate(UIButton*)
{
    openTradeDatePanel(*this, 2, m_strStopDate, kContractDateFormat, 0);
}

// Stores and shows the date picked in the panel. Nothing is asked here; the new range goes out
// with the next list request.
void RMQTContractViewController::choicePickViewContent(int slot)
{
    auto picker = datePicker(slot);
    // The assignments below treat whatever is not slot 1 as the end date, so other slots must be
    // turned away first.
    if (!picker || (slot != 1 && slot != 2))
        return;
    const std::string text = NSDateFormatter(kContractDateFormat).stringFromDate(picker->date());
    (slot == 1 ? m_strStartDate : m_strStopDate) = text;
    (slot == 1 ? m_buttonStart : m_buttonStop)->setTitle(text, UIControlStateNormal);
}

void RMQTContractViewController::confirmCommit(UIButton*)
{
    // Without a grid the list of rows is empty and ends in the same message as nothing ticked.
    auto rows = m_tableView ? m_tableView->getAllSelectedRowNum() : std::vector<int>();
    if (rows.empty()) {
        customAlert(kNothingTicked, "提示", "确定", std::nullopt);
        return;
    }
    // Must come before the alert, whose text uses m_shownContractNo, and before the request, which
    // uses m_strSelectedContractNo.
    reviewContractInfo(rows);
    // The status changes inside the OK handler, so a cancelled confirmation leaves the screen set
    // for the list.
    setClickButtonOK([this] {
        frameStatus = 100;
        makeRequest();
    });
    customAlert(std::string("本次展期将对您申请的合约进行结息扣款，详情请关注“温馨提示”内容\n")
            + stringWithFormat("需要提交的合约编号为：%@", m_shownContractNo),
        "信息确认", "确定", std::string("取消"));
}

void RMQTContractViewController::reviewContractInfo(const std::vector<int>& rows)
{
    // The request names every ticked contract; only the text shown is cut when long.
    m_strSelectedContractNo.clear();
    for (int row : rows) {
        // Ticked rows are checked again here, so the marker text cannot end up among the numbers
        // sent.
        if (row < 0 || static_cast<size_t>(row) >= m_arrayContractNo.size() || m_arrayContractNo[row] == kNotApplicable)
            continue;
        // The comma is added once something has been collected. Rows holding A1, the marker and B2
        // give "A1,B2", with no empty place for the skipped one.
        if (!m_strSelectedContractNo.empty())
            m_strSelectedContractNo += ",";
        m_strSelectedContractNo += plainParameterValue(m_arrayContractNo[row]);
    }
    m_shownContractNo = m_strSelectedContractNo;
    if (m_shownContractNo.size() > kShownNumbersLength) {
        // Cuts at the last comma at or before position 400, so the last number shown is whole.
        // With numbers of 9 characters the commas stand at 9, 19 and so on to 399; 41 numbers make
        // 409 characters, of which 399, or 40 numbers, remain before the dots. Without a comma it
        // keeps 400 characters.
        m_shownContractNo.resize(m_shownContractNo.rfind(',', kShownNumbersLength) == std::string::npos
                ? kShownNumbersLength
                : m_shownContractNo.rfind(',', kShownNumbersLength));
        m_shownContractNo += "...";
    }
}

void RMQTContractViewController::clickAtIndex(RMQTTableView& tableView, int index)
{
    // Reported before the grid ticks: rows that cannot be applied for stay unticked.
    const bool locked = index < 0 || static_cast<size_t>(index) >= m_arrayContractNo.size() || m_arrayContractNo[index] == kNotApplicable;
    // Set on both outcomes, because the value stays on the grid: a locked row would otherwise also
    // block the next row clicked.
    tableView.setEmChooseBox(locked ? 1 : 0);
}

void RMQTContractViewController::SortByTitle(int tag, bool)
{
    // Just the corner cell acts here; a tap on a column title does not sort.
    if (tag != RMQTTableView::kCornerTag || !m_tableView)
        return;
    // The test lets select-all pass over the marked rows, as a single tap does. Its range check
    // comes first, so the grid cannot read past the numbers.
    m_tableView->flipSelectAll(
        [this](int i) { return static_cast<size_t>(i) < m_arrayContractNo.size() && m_arrayContractNo[i] != kNotApplicable; }, "全选",
        "取消");
}
