/*
 * Gives the cash product's form pages their common parts: laid-out rows, an amount and a date
 * field, a list grid, confirmation alerts, and the building of requests and reading of replies. A
 * page calls layFormPage and adds its rows; the amount and date fields it registers are then used
 * by the keyboard, date and confirmation code. Requests are text joined from a base and checked
 * pairs, and come back empty when they must not be sent. List replies go through showList into
 * tableData, whose current record rowText reads. The registration steps are driven by frameStatus,
 * which decides how the next answer is understood.
 */
#include "trade/CashProduct/LCCPFormPage.h"

#include "network/CashProductIdentity.h"
#include "network/KAVParamter.h"
#include "network/KAVTCRS.h"
#include "network/LinkParameters.h"
#include "network/QuoteColors.h"
#include "network/SharedFunctions.h"
#include "network/TradeRequestPrefix.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/RegexPredicate.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDatePicker.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "trade/CashProduct/LCCPPageParts.h"
#include "trade/kit/KAVPagedHub.h"
#include "trade/kit/QueryColumns.h"
#include "trade/kit/TradeDatePanel.h"
#include "trade/kit/TradeRecordText.h"
#include "trade/kit/TypedNumber.h"
#include "uikit/RMQTTableView.h"

#include <algorithm>


// MARK: Rules

bool LCCPFormPage::isAcceptedAmount(const std::optional<std::string>& text)
{
    // The null and empty tests come first because the later ones read the text. The pattern
    // describes digits with at most one point and digits on both sides of it; the number of
    // decimals is limited by isWellTyped.
    return text && !text->empty() && isValidNumberText(*text) && RegexPredicate::matches(*text, "\\d+|\\d+\\.\\d+?")
        && TypedNumber::isWellTyped(*text, TypedNumber::kFundDecimals);
}

std::string LCCPFormPage::submissionNotice(const std::string& serial) { return "请求已提交，流水号：" + serial; }

std::string LCCPFormPage::chargeTypeText(const std::string& value) { return QueryCodes::chargeType(value); }

// MARK: Layout

void LCCPFormPage::layFormPage()
{
    view()->setBackgroundColor(UIColor::whiteColor());
    contentView->setBackgroundColor(UIColor::whiteColor());
    const double width = view()->bounds().size.width;
    LCCPPageParts::label(*contentView, CashProductIdentity::kProductName, CGRectMake(20, 10, width - 40, 30),
        getDefaultSmallFont(), true, NSTextAlignmentCenter);
    hideToolBar();
    // The page is passed as a weak owner, so the recognizer held by the content view does not keep
    // the page alive. That also means the page must already be held by a shared_ptr when this
    // runs.
    hideKeyboardRecognizer = std::make_shared<UITapGestureRecognizer>(
        TargetAction<UIGestureRecognizer>(weak_from_this(), [this](UIGestureRecognizer* recognizer) { hideKeyboardForCountField(recognizer); }));
    // Lets a tap that closes the keyboard still reach the button or field under it.
    hideKeyboardRecognizer->setCancelsTouchesInView(false);
    hideKeyboardRecognizer->setDelaysTouchesEnded(false);
    hideKeyboardRecognizer->setDelegate(sharedAs<UIGestureRecognizerDelegate>());
    contentView->addGestureRecognizer(hideKeyboardRecognizer);
}

std::shared_ptr<UITextField> LCCPFormPage::addRow(const std::string& caption, double labelY, double fieldY, bool editable, double captionWidth,
    double fieldX)
{
    const double width = view()->bounds().size.width;
    LCCPPageParts::label(*contentView, caption, CGRectMake(10, labelY, captionWidth, 38), getDefaultFont());
    // The field takes what is left of the width less a margin of 10: at 320 wide with fieldX 100
    // it is 210 wide.
    auto field = LCCPPageParts::field(*contentView, CGRectMake(fieldX, fieldY, width - fieldX - 10, 38));
    field->setEnabled(editable);
    return field;
}

void LCCPFormPage::takeAmountField(std::shared_ptr<UITextField> field)
{
    m_amountField = std::move(field);
    // Amounts take digits and a point: the decimal pad, whose 完成 puts it away.
    m_amountField->setKeyboardType(UIKeyboardType::DecimalPad);
    // As delegate the page learns when editing starts and ends, which is what raises and lowers
    // the form.
    m_amountField->setDelegate(sharedAs<UITextFieldDelegate>());
}

std::shared_ptr<UITextField> LCCPFormPage::addDateRow(const std::string& caption, double labelY, double fieldY, double captionWidth,
    double fieldX)
{
    m_dateField = addRow(caption, labelY, fieldY, false, captionWidth, fieldX);
    // 86400 seconds is one day, so the field starts at tomorrow's date.
    m_dateField->setText(stringFromDateNew(NSDate::dateWithTimeIntervalSinceNow(86400)));
    // The date field is disabled and takes no typing. A clear button with the same frame lies over
    // it and opens the date panel instead; it is added after the field so that it is on top and
    // gets the tap.
    m_dateButton = UIButton::buttonWithType(UIButtonType::Custom);
    m_dateButton->setFrame(m_dateField->frame());
    m_dateButton->setBackgroundColor(UIColor::clearColor());
    m_dateButton->addTarget(this, &LCCPFormPage::chooseEndDate, UIControlEventTouchUpInside);
    contentView->addSubview(m_dateButton);
    return m_dateField;
}

std::shared_ptr<UIButton> LCCPFormPage::addActionButton(const std::string& title, double y, std::function<void()> action)
{
    const double width = UIScreen::mainScreen().bounds().size.width;
    m_actionButton = LCCPPageParts::button(*contentView, title, CGRectMake(10, y, width - 20, 40), 0, "button_red_long");
    // The keyboard goes before anything the button shows: it would cover a long confirmation's buttons.
    m_actionButton->addTarget(UIControl::Action(weak_from_this(), [this, action = std::move(action)](UIControl*) {
        hideKeyboardForCountField();
        action();
    }),
        UIControlEventTouchUpInside);
    return m_actionButton;
}

void LCCPFormPage::addListGrid(double y, double height, int layoutVariant, bool productFlag)
{
    // The container shows the page under the status bar, the navigation bar and its tab strip: the grid
    // ends at the screen's bottom, or rows below it could never be scrolled into view.
    const double visible = UIScreen::mainScreen().bounds().size.height - 20 - 44 - KAVPagedHub::kTabBarHeight - y;
    // The requested height is only an upper limit. The outer max keeps a grid that starts below
    // the visible part at height 0 instead of a negative one.
    height = std::max(0.0, std::min(height, visible));
    const double width = contentView->bounds().size.width;
    m_tableView = std::make_shared<RMQTTableView>(CGRectMake(0, y, width, height));
    m_tableView->setDelegate(sharedAs<RMQTTableViewDelegate>());
    m_tableView->setMyTableFirstColType(1);
    if (layoutVariant)
        m_tableView->setM_flagForGudong(layoutVariant);
    if (productFlag)
        m_tableView->setHoskarnModify();
    m_tableView->showTitleArrow(false);
    contentView->addSubview(m_tableView);
}

// MARK: Reserved withdrawal

bool LCCPFormPage::confirmReservedWithdrawal()
{
    // True means only that the question was put to the user; the choice comes later through the
    // alert's delegate. An unaccepted amount brings a message and false, with no question. The
    // product code field must exist by now, since its text is read without a test.
    const std::string amount = m_amountField ? m_amountField->text() : std::string();
    if (!isAcceptedAmount(amount)) {
        showAlertMessage(kBadAmount, std::nullopt);
        return false;
    }
    auto alert = std::make_shared<UIAlertView>(kWithdrawalTitle,
        "请确认一下信息\n产品代码：" + m_cpcodetxtfield->text() + "\n产品名称：" + CashProductIdentity::kProductName + "\n保留额度：" + amount
            + "\n保留期限至：" + (m_dateField ? m_dateField->text() : std::string()) + "\n",
        sharedAs<UIAlertViewDelegate>(), "", std::vector<std::string> { "确定", "取消" });
    alert->show();
    return true;
}

void LCCPFormPage::confirmRegistration(const std::string& title, const std::string& amount)
{
    // Shows the amount as it was given and does not test it, unlike the withdrawal's confirmation,
    // so checking is up to the caller.
    auto alert = std::make_shared<UIAlertView>(title,
        "产品代码:" + m_cpcodetxtfield->text() + "\n产品名称:" + CashProductIdentity::kProductName + "\n保留金额:" + amount,
        sharedAs<UIAlertViewDelegate>(), "", std::vector<std::string> { "确定", "取消" });
    alert->show();
}

void LCCPFormPage::showSerialNotice(const KAVTCRS& answer)
{
    const std::string serial = answer.toStringWithFieldName("serial_no").value_or("");
    // No delegate is given, so closing this notice does not reach the page as an answer to a
    // confirmation.
    if (!serial.empty())
        std::make_shared<UIAlertView>(kSystemTitle, submissionNotice(serial), std::weak_ptr<UIAlertViewDelegate>(), "确定")->show();
}

void LCCPFormPage::chooseEndDate(UIButton*)
{
    if (!m_dateField)
        return;
    resignKeyboardEverywhere();
    // Slot 1 is the same number choicePickViewContent accepts and asks its picker for. The format
    // must also stay that of stringFromDateNew, because the field's text is handed to the panel as
    // its starting date.
    openTradeDatePanel(*this, 1, m_dateField->text(), "yyyyMMdd", 0);
}

void LCCPFormPage::choicePickViewContent(int slot)
{
    if (slot != 1 || !m_dateField)
        return;
    if (auto picker = datePicker(1))
        m_dateField->setText(stringFromDateNew(picker->date()));
}

std::string LCCPFormPage::stringFromDateNew(const NSDate& date) { return NSDateFormatter("yyyyMMdd").stringFromDate(date); }

// MARK: Keyboard

void LCCPFormPage::textFieldDidBeginEditing(UITextField& textField)
{
    const double lift = keyboardLift();
    if (&textField != m_amountField.get() || lift == 0)
        return;
    CGRect frame = contentView->frame();
    // A form that is already raised keeps its place.
    if (frame.origin.y != 0)
        return;
    frame.origin.y = -lift;
    contentView->setFrame(frame);
}

bool LCCPFormPage::textFieldShouldReturn(UITextField& textField)
{
    textField.resignFirstResponder();
    return true;
}

void LCCPFormPage::textFieldDidEndEditing(UITextField& textField)
{
    // However editing ends (完成, a tap on the page, another field), the form comes back down.
    if (&textField == m_amountField.get())
        hideKeyboardForCountField();
}

void LCCPFormPage::hideKeyboardForCountField(UIGestureRecognizer*)
{
    // Resigning ends the editing, which leads back here through textFieldDidEndEditing. Whichever
    // pass gets to the frame first lowers the form, and the other finds y at 0 and returns.
    if (m_amountField && m_amountField->isFirstResponder())
        m_amountField->resignFirstResponder();
    CGRect frame = contentView->frame();
    if (frame.origin.y == 0)
        return;
    frame.origin.y = 0;
    contentView->setFrame(frame);
}

// MARK: Requests and replies

namespace {

std::optional<std::string> withLccpPairs(std::string text, std::initializer_list<std::pair<const char*, std::string>> pairs)
{
    for (auto& [key, value] : pairs) {
        // Values come from the list's rows and the user's typing: none may change the request's structure.
        auto safe = requestParameterValue(value);
        // One refused value drops the whole request, so a request with some of its pairs missing
        // is never returned. The user is told here; the callers' empty result for a missing
        // session is silent.
        if (!safe) {
            showAlertMessage(kIllegalParameterMessage, std::nullopt);
            return std::nullopt;
        }
        text += std::string("&") + key + "=" + *safe;
    }
    return text;
}

}

std::optional<std::string> LCCPFormPage::requestText(std::optional<int> sub, Pairs pairs) const
{
    auto session = normalTradeSession();
    if (!viewMenu() || !session)
        return std::nullopt;
    std::string text = linkParameterText(viewMenu()->link()) + "&" + *session;
    // Without a sub number the function numbers of the menu link stay as they are. With 301, for
    // example, the text gets tc_mfuncno 500 and tc_sfuncno 301. This is done before the pairs are
    // added, so the replacement works only on the link and session part.
    if (sub) {
        text = replaceParameterValue(text, "500", "tc_mfuncno");
        text = replaceParameterValue(text, std::to_string(*sub), "tc_sfuncno");
    }
    return withLccpPairs(std::move(text), pairs);
}

std::optional<std::string> LCCPFormPage::functionRequest(int sub, Pairs pairs)
{
    if (!normalTradeSession())
        return std::nullopt;
    // Starts from the common trade request for function 500 instead of the menu's link, so it
    // works without a view menu; the pairs get the same check.
    return withLccpPairs(makeTradeRequestStringWithFunction(500, sub, false), pairs);
}

std::shared_ptr<KAVTCRS> LCCPFormPage::checkedReply(const Bytes& data) const { return LCCPPageParts::readReply(data, kUndecodable); }

void LCCPFormPage::showList(std::shared_ptr<KAVTCRS> set, const ListRules& rules)
{
    // The set is kept, not copied, so moving through its records below also moves what rowText
    // reads. It must not be null, and addListGrid must have made the grid.
    tableData = std::move(set);
    std::vector<int64_t> fields;
    std::vector<std::string> titles;
    for (int64_t i = 0; i < tableData->fieldCount(); ++i) {
        const std::string title = tableData->getFieldDescAtIndex(i);
        if (title.empty() || (rules.dropped && rules.dropped(title)))
            continue;
        // Remembers the column's number in the set, since skipped columns would otherwise shift
        // cells against their titles.
        fields.push_back(i);
        titles.push_back(title);
    }
    if (rules.swapFirstTwo && fields.size() >= 2) {
        // Cells are read through this list, so swapping here moves the whole column: 0, 1, 3
        // becomes 1, 0, 3.
        std::swap(fields[0], fields[1]);
        std::swap(titles[0], titles[1]);
    }
    // Every cell in the grid's one colour; the first column fills the fixed one and the corner.
    std::vector<std::vector<std::string>> rows;
    std::vector<std::vector<UIColor>> colours;
    for (bool more = tableData->fetchFirst(); more && !tableData->isEOF(); more = tableData->fetchNext()) {
        std::vector<std::string> cells;
        for (int64_t field : fields) {
            cells.push_back(cellText(tableData->getFieldNameAtIndex(field), tableData->toStringAtIndex(field).value_or(""), rules));
        }
        // Has to come before the move below, after which the size of cells can no longer be relied
        // on.
        colours.emplace_back(cells.size(), getSignColor(0));
        rows.push_back(std::move(cells));
    }
    // The loop leaves the set past its last record, where rowText would return empty text, so it
    // is put back on the first.
    tableData->fetchFirst();
    fillQueryGrid(*m_tableView, std::move(titles), rows, colours, false);
}

std::string LCCPFormPage::cellText(const std::string& name, const std::string& value, const ListRules& rules)
{
    // The raw code stays visible unless the page's rules ask for its name.
    if (name == "charge_type")
        return rules.nameChargeType ? chargeTypeText(value) : value;
    if (name == "ofcash_status")
        return QueryCodes::cashTriggerStatus().text(value);
    if (name == "ofund_type")
        return QueryCodes::cashProductType().text(value);
    return tradeFieldText(name, value);
}

std::string LCCPFormPage::rowText(const char* name) const
{
    // Reads the record the set currently stands on; no set, or a set past its end, gives empty
    // text.
    if (!tableData || tableData->isEOF())
        return {};
    return tableData->toStringWithFieldName(name).value_or("");
}

bool LCCPFormPage::answerRegistrationStep(const std::shared_ptr<KAVTCRS>& answer, UITextField& cashField)
{
    enum { kList = 0, kShare = 1, kCash = 2 };
    // A list answer leaves the status alone, a share answer moves it on to cash and sends the next
    // request, and a cash answer fills the last field. False tells the page that the answer
    // belongs to none of these steps.
    switch (frameStatus) {
    case kList:
        // Cleared before the first row is clicked, so that a choice made by that click is not
        // wiped out. An empty list clicks nothing and leaves no row chosen.
        m_rowChosen = false;
        showList(answer, {});
        if (tableData->rowsAffected() > 0)
            clickAtIndex(*m_tableView, 0);
        return true;
    case kShare:
        m_kyfetxtfield->setText(answer->toStringWithFieldName("enable_amount").value_or(""));
        // Set before makeRequest, so that the request and its answer are both handled under the
        // new status.
        frameStatus = kCash;
        makeRequest();
        return true;
    case kCash:
        cashField.setText(answer->toStringWithFieldName("fetch_balance").value_or(""));
        return true;
    default:
        return false;
    }
}
