/*
 * Lists a user's allotted new shares and lets part or all of an allotment be given up. The list is
 * requested whenever the screen appears; a tap on a row copies its stock into the form, and
 * giveupCommit checks the entered count and asks for confirmation before the second request.
 * frameStatus links the two ends of an exchange: it selects the text in buildRequestString and
 * tells parsResponseWithData how to read the answer. m_bSendMsg blocks a second give-up while one
 * is under way. After a success the list is requested afresh.
 */
#include "trade/StockTrade/RMQTCashAllotViewController.h"

#include "network/KAVParamter.h"
#include "network/KAVTCRS.h"
#include "network/LinkParameters.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/StringFormat.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "trade/kit/TradeFormParts.h"
#include "trade/kit/TradeRecordText.h"
#include "uikit/RMQTTableView.h"

#include <cstdlib>

namespace {

// The form's rows are 38 high and start 48 apart, at 10, 58 and 106; the button spans 154 to 199
// and the table begins at 228. The positions below are written as numbers, so a change here
// doesn't move them.
constexpr double kAllotFormHeight = 228;
constexpr double kAllotRowHeight = 38;

// The label text without the blank it is shown with.
std::string withoutLeadingBlank(const std::string& text) { return text.empty() ? text : text.substr(1); }

}

// Turns codes into words for three fields. A code without a known word, and the value of any other
// field, comes back unchanged, so the grid shows the raw value rather than a blank.
std::string RMQTCashAllotViewController::displayText(const std::string& field, const std::string& value)
{
    if (field == "market") {
        if (auto name = tradeMarketName(value))
            return *name;
    } else if (field == "ipo_info_status") {
        if (value == "0")
            return "认购资金不足额";
        if (value == "1")
            return "认购资金足额";
        if (value == "2")
            return "未处理状态";
    } else if (field == "ipo_report_flag") {
        if (value == "0")
            return "未申报";
        if (value == "1")
            return "已申报";
    }
    return value;
}

void RMQTCashAllotViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    encryptData = true;
    compressData = true;
    navigationItem().setTitle("新股认购资金分配");
    // This order is the column order of the grid. stkcode and stock_name are listed too, but
    // fillList leaves them out of the columns.
    m_arrayEnglishTitles = { "market", "init_date", "stkcode", "stock_name", "ipo_lucky_amount", "lucky_balance", "issue_price",
        "ipo_pacancel_amount", "ipo_accancel_amount", "ipo_short_balance", "ipo_info_status", "ipo_report_flag", "date_clear" };

    const double width = UIScreen::mainScreen().bounds().size.width;
    auto form = std::make_shared<UIView>(CGRectMake(0, 0, width, kAllotFormHeight));
    form->setBackgroundColor(UIColor::whiteColor());
    // A tap on the form closes the keyboard; the number pad has no return key to do it.
    auto tap = std::make_shared<UITapGestureRecognizer>(TargetAction<UIGestureRecognizer>(weak_from_this(), [this](UIGestureRecognizer*) { clickBackground(); }));
    form->addGestureRecognizer(tap);
    contentView->addSubview(form);
    const char* const names[] = { "股票代码", "股票名称", "放弃数量" };
    for (int row = 0; row < 3; ++row) {
        auto label = std::make_shared<UILabel>(CGRectMake(10, 10 + row * 48, 85, kAllotRowHeight));
        label->setText(names[row]);
        label->setFont(getDefaultFont());
        form->addSubview(label);
    }
    // Both value labels start out without text. giveupCommit relies on that to notice that no row
    // has been chosen yet.
    auto valueLabel = [&](int row) {
        auto label = std::make_shared<UILabel>(CGRectMake(85, 10 + row * 48, width - 100, kAllotRowHeight));
        label->setFont(getDefaultFont());
        label->setBackgroundColor(UIColor::colorWithWhite(0.902, 0.3));
        label->layer().setBorderColor(UIColor::lightGrayColor());
        label->layer().setBorderWidth(0.5);
        form->addSubview(label);
        return label;
    };
    m_labelStockCode = valueLabel(0);
    m_labelStockName = valueLabel(1);
    m_textFieldCount = std::make_shared<UITextField>(CGRectMake(85, 106, width - 100, kAllotRowHeight));
    m_textFieldCount->setBackgroundColor(UIColor::whiteColor());
    m_textFieldCount->layer().setBorderColor(UIColor::grayColor());
    m_textFieldCount->layer().setBorderWidth(0.5);
    m_textFieldCount->setLeftView(std::make_shared<UIView>(CGRectMake(0, 0, 5, kAllotRowHeight)));
    m_textFieldCount->setLeftViewMode(UITextFieldViewMode::Always);
    m_textFieldCount->setKeyboardType(UIKeyboardType::NumberPad);
    m_textFieldCount->setFont(getDefaultFont());
    m_textFieldCount->setDelegate(sharedAs<UITextFieldDelegate>());
    form->addSubview(m_textFieldCount);
    m_giveUpButton = makeTradeFormButton("放弃", CGRectMake(10, 154, width - 20, 45), true);
    m_giveUpButton->titleLabel()->setFont(UIFont::boldSystemFontOfSize(20));
    m_giveUpButton->addTarget(this, &RMQTCashAllotViewController::onGiveUp, UIControlEventTouchUpInside);
    form->addSubview(m_giveUpButton);

    // The table takes the space below the form. The lower bound of 0 avoids a negative height when
    // the content view is shorter than 228.
    m_tableView = std::make_shared<RMQTTableView>(
        CGRectMake(0, kAllotFormHeight, width, std::max(0.0, contentView->bounds().size.height - kAllotFormHeight)));
    m_tableView->setTitleName("股票名称");
    m_tableView->setTileAligmentCenter(true);
    m_tableView->showTitleArrow(false);
    m_tableView->setBackgroundColor(UIColor::clearColor());
    m_tableView->setDelegate(sharedAs<RMQTTableViewDelegate>());
    contentView->addSubview(m_tableView);
}

// Coming back to the screen loads the list again. The step is set first, because the request and
// the reading of its answer depend on it.
void RMQTCashAllotViewController::viewDidAppear(bool animated)
{
    KAVViewControllers::viewDidAppear(animated);
    frameStatus = 0;
    makeRequest();
}

void RMQTCashAllotViewController::clickBackground()
{
    if (m_textFieldCount && m_textFieldCount->isFirstResponder())
        m_textFieldCount->resignFirstResponder();
}

// MARK: Requests

std::optional<std::string> RMQTCashAllotViewController::buildRequestString()
{
    // Without stored session text the request is still built, with an empty string in its place.
    const std::string session = KAVParamter::shareParamter().getStringForKey("tradeUserInfo").value_or("");
    if (frameStatus == 0)
        return "tc_mfuncno=500&tc_sfuncno=920&" + session;
    if (frameStatus != kGiveUpStep)
        return std::nullopt;
    // The label carries a leading blank for display, which must not reach the request: " 001234"
    // is sent as "001234". Code and amount are read here, when the text is built.
    auto code = requestParameterValue(withoutLeadingBlank(m_labelStockCode->text()));
    auto amount = requestParameterValue(m_textFieldCount->text());
    if (!code || !amount) {
        // If either value can't be used as a parameter, the step falls back to the list and
        // nothing is sent.
        frameStatus = 0;
        showAlertMessage(kIllegalParameterMessage, std::nullopt);
        return std::nullopt;
    }
    // Set only after both parameters are accepted, so a refused value doesn't leave the button
    // blocked. The answer or a failure clears it.
    m_bSendMsg = true;
    return "tc_mfuncno=500&tc_sfuncno=921&" + session + "&exchange_type=" + std::to_string(m_iExchangeType) + "&stock_code=" + *code
        + "&ipo_accancel_amount=" + *amount;
}

// The common end for an unusable or refused answer: the next request is a list request again, and
// the rows already shown stay.
void RMQTCashAllotViewController::refuse(const std::string& message)
{
    frameStatus = 0;
    customAlert(message, "错误提示", "确定", std::nullopt);
}

void RMQTCashAllotViewController::parsResponseWithData(const Bytes& data, int)
{
    // Cleared ahead of the checks, so that each of the early returns below leaves giving up
    // possible again.
    m_bSendMsg = false;
    if (data.empty()) {
        refuse("数据返回为空");
        return;
    }
    auto sets = KAVTCRS::buildMuTableTCRSWithData(data);
    if (sets.empty()) {
        refuse("数据解析错误");
        return;
    }
    auto set = sets[0];
    set->fetchFirst();
    if (set->isError()) {
        refuse(set->getError().value_or(""));
        return;
    }
    // The step set before sending decides the reading: a confirmation of the give-up here,
    // otherwise rows for the grid. Fields missing from the answer appear as empty text in the
    // message.
    if (frameStatus == kGiveUpStep) {
        auto field = [&](const char* name) { return set->toStringWithFieldName(name).value_or(""); };
        std::string message = stringWithFormat("主动放弃数量：%@\n", field("ipo_accancel_amount")) + stringWithFormat("发生金额：%@\n", field("tranamt"))
            + stringWithFormat("中签数量：%@\n", field("ipo_lucky_amount")) + stringWithFormat("中签金额：%@", field("lucky_balance"));
        customAlert(message, "放弃成功", "确定", std::nullopt);
        m_textFieldCount->setText("");
        // The step must go back to 0 before the new request; otherwise buildRequestString would
        // take the give-up branch again. The fresh list then shows the state after the give-up.
        frameStatus = 0;
        makeRequest();
        return;
    }
    fillList(*set);
}

void RMQTCashAllotViewController::requestErrorWithError(const NSError& error)
{
    // A failed give-up has ended: "放弃" works again.
    m_bSendMsg = false;
    frameStatus = 0;
    KAVViewControllers::requestErrorWithError(error);
}

// Builds the grid and m_arrayData side by side, one entry per record in the same order, because
// clickAtIndex uses the table's row index to look up the entry. An answer without records leaves
// both empty.
void RMQTCashAllotViewController::fillList(KAVTCRS& set)
{
    m_tableView->RemoveAllContents();
    std::vector<std::string> titles;
    std::vector<std::string> shown;
    for (auto& name : m_arrayEnglishTitles) {
        // Name and code are passed separately to appendRowItems, so 11 of the 13 fields become
        // ordinary columns. titles and shown grow together, which keeps headings and values
        // aligned.
        if (name == "stock_name" || name == "stkcode")
            continue;
        shown.push_back(name);
        // The two dates have fixed headings; the other columns take theirs from the field
        // descriptions in the answer.
        if (name == "date_clear")
            titles.push_back("清算日期");
        else if (name == "init_date")
            titles.push_back("交易日期");
        else
            titles.push_back(set.getFieldDescAtIndex(set.fieldsIndexWithName(name)));
    }
    m_tableView->appendTopTitles(titles);
    m_arrayData.clear();
    const UIColor grey = UIColor::darkGrayColor();
    for (bool more = set.fetchFirst(); more; more = set.fetchNext()) {
        std::vector<std::string> items;
        for (auto& name : shown) {
            // A field missing from the record still adds an empty item, so the values after it
            // don't slip into the wrong column.
            const Value* value = set.fieldValueWithName(name);
            items.push_back(displayText(name, value ? value->toString() : std::string()));
        }
        const std::string name = set.toStringWithFieldName("stock_name").value_or("");
        const std::string code = set.toStringWithFieldName("stkcode").value_or("");
        m_tableView->appendRowItems(items, -1, name, code, std::vector<UIColor>(items.size(), grey));
        ValueDictionary row;
        row.set("name", Value(name));
        row.set("code", Value(code));
        row.set("lucky_count", Value(set.toStringWithFieldName("ipo_lucky_amount").value_or("")));
        // The market is kept as its shown name, not its code; clickAtIndex compares it with "深圳".
        row.set("market", Value(displayText("market", set.toStringWithFieldName("market").value_or(""))));
        m_arrayData.push_back(row);
    }
    set.fetchFirst();
    m_tableView->SetcolumnArrayWidth();
    m_tableView->setappendTopTitles(titles);
    m_tableView->loadData();
}

// MARK: Taking and giving up

void RMQTCashAllotViewController::clickAtIndex(RMQTTableView&, int index)
{
    clickBackground();
    if (index < 0 || static_cast<size_t>(index) >= m_arrayData.size())
        return;
    auto& row = m_arrayData[index];
    m_labelStockName->setText(" " + row.textForKey("name"));
    m_labelStockCode->setText(" " + row.textForKey("code"));
    // An empty or non-numeric count reads as 0, and giveupCommit then refuses every amount above
    // 0.
    m_iLuckyCount = std::atoll(row.textForKey("lucky_count").c_str());
    // "深圳" gives exchange type 0 and any other market name gives 1, so a change to the text of
    // tradeMarketName would affect the request too.
    m_iExchangeType = row.textForKey("market") == "深圳" ? 0 : 1;
}

// Checks in order that no give-up is under way, a stock is chosen and a count is entered, not zero
// and not above the won count. Each failed check shows its own notice and ends there; only a count
// that passes them all reaches the confirmation.
void RMQTCashAllotViewController::giveupCommit()
{
    clickBackground();
    if (m_bSendMsg)
        return;
    const std::string count = m_textFieldCount->text();
    auto notice = [this](const char* message) { customAlert(message, "提示", "确定", std::nullopt); };
    if (m_labelStockCode->text().empty()) {
        notice("股票代码不能为空");
        return;
    }
    if (count.empty()) {
        notice("放弃数量不能不能为空");
        return;
    }
    // Digits beyond what 64 bits hold read as the largest number (strtoll's answer), so they are more
    // than was won rather than undefined.
    const int64_t amount = std::strtoll(count.c_str(), nullptr, 10);
    // Text such as "00", or text that doesn't begin with a number, also reads as 0 and is refused
    // here.
    if (amount == 0) {
        notice("放弃数量需大于0");
        return;
    }
    // Giving up everything is allowed: with 500 won, 500 passes and 501 is refused.
    if (amount > m_iLuckyCount) {
        notice("放弃数量不能大于中签数量");
        return;
    }
    std::string message = "温馨提示：根据规定，如果您连续12个月内累计出现3次中签未足额缴款的情形，6个月内将不得参与网上新股申购。\n"
        + stringWithFormat("股票名称：%@\n", withoutLeadingBlank(m_labelStockName->text()))
        + stringWithFormat("股票代码：%@\n", withoutLeadingBlank(m_labelStockCode->text())) + stringWithFormat("中签数量：%zd\n", m_iLuckyCount)
        + stringWithFormat("放弃数量：%@", count);
    // The confirmation can outlive the screen, so its handler holds the controller weakly and does
    // nothing once it is gone.
    std::weak_ptr<RMQTCashAllotViewController> weak = sharedAs<RMQTCashAllotViewController>();
    // The handler is in place before the alert appears. It alone switches to the give-up step, so
    // until "确定" is pressed the step stays as it was and no give-up is built.
    setClickButtonOK([weak] {
        if (auto self = weak.lock()) {
            self->frameStatus = kGiveUpStep;
            self->makeRequest();
        }
    });
    customAlert(message, "信息确认", "确定", "取消");
}
