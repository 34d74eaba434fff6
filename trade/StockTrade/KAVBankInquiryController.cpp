/*
 * Runs the balance inquiry form as a small state machine in which frameStatus decides both what
 * buildRequestString asks for and how parsResponseWithData reads the answer. The bank list answer
 * fills m_bankData and selects the first bank, which in turn sets the fund account, the currency
 * and whether a password is needed. A confirmed sheet moves the state to 100 and sends the query.
 * The labels hold the current choice: the bank and currency codes are looked up from their texts
 * when the request is built.
 */
#include "trade/StockTrade/KAVBankInquiryController.h"

#include "network/KAVParamter.h"
#include "network/KAVTCRS.h"
#include "network/LinkParameters.h"
#include "network/SharedFunctions.h"
#include "network/TradeRequestPrefix.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/TextEncoding.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPickerView.h"
#include "platform/ui/UIScreen.h"
#include "trade/kit/TradeFormParts.h"
#include "uikit/KAVTextField.h"

#include <cstdlib>

namespace {

constexpr double kInquiryRowHeight = 50;
constexpr int kMinimumPasswordLength = 6;

}

// The position in this table is the picker row, and the display text is also the key by which
// currencyCode finds the code, so the texts must stay distinct.
const std::vector<std::pair<std::string, std::string>>& KAVBankInquiryController::currencyData()
{
    static const std::vector<std::pair<std::string, std::string>> table { { "0", "人民币" }, { "1", "港 币" }, { "2", "美 元" } };
    return table;
}

// MARK: Set-up

void KAVBankInquiryController::viewWillDidLoad()
{
    // Hubs send this before the view exists: loading it runs the set-up once, in the loaded view.
    if (!isViewLoaded()) {
        view();
        return;
    }
    buildForm();
    willRequestDidLoad = true;
    encryptData = true;
}

void KAVBankInquiryController::buildForm()
{
    // The password field doubles as the mark that the form exists, so a repeated set-up adds no
    // second set of views.
    if (m_passwordField)
        return;
    view()->setBackgroundColor(UIColor::whiteColor());
    contentView->setBackgroundColor(UIColor::whiteColor());
    const double width = view()->bounds().size.width;
    const double screenWidth = UIScreen::mainScreen().bounds().size.width;
    // Rows are 50 apart and fields 35 high, centred by the 7.5 offset: row 2, the password, starts
    // at 107.5.
    auto fieldFrame = [&](int row) { return CGRectMake(91, row * kInquiryRowHeight + 7.5, width - 101, 35); };
    auto addLabel = [&](const char* text, int row) {
        contentView->addSubview(makeTradeRowLabel(text, CGRectMake(6, row * kInquiryRowHeight + 7.5, 80, 35)));
    };
    const UIFont font = UIFont::systemFontOfSize(16);

    addLabel("银行", 0);
    auto bank = makeTradeChooserBox(fieldFrame(0), UIColor::blackColor(), font);
    bank.button->addTarget(this, &KAVBankInquiryController::showBankName, UIControlEventTouchUpInside);
    m_bankNameLabel = bank.label;
    m_bankButton = bank.button;
    contentView->addSubview(bank.view);

    addLabel("币种", 1);
    auto currency = makeTradeChooserBox(fieldFrame(1), UIColor::blackColor(), font);
    currency.label->setText(currencyData()[0].second);
    currency.button->addTarget(this, &KAVBankInquiryController::showCurrencyName, UIControlEventTouchUpInside);
    m_currencyLabel = currency.label;
    m_currencyButton = currency.button;
    contentView->addSubview(currency.view);

    addLabel("银行密码", 2);
    m_passwordField = KAVTextField::TextFieldWithFrame(fieldFrame(2), 8, "请输入密码", UIKeyboardType::NumberPad);
    m_passwordField->setSecureTextEntry(true);
    m_passwordField->setFont(getDefaultFont());
    contentView->addSubview(m_passwordField);

    // The 50 is two outer margins of 20 and a gap of 10: a screen 390 wide gives two buttons of
    // 170.
    const double buttonWidth = (screenWidth - 50) / 2;
    const double buttonY = contentView->bounds().size.height - 99;
    m_resetButton = makeTradeFormButton("重 置", CGRectMake(20, buttonY, buttonWidth, 45), false);
    m_resetButton->addTarget(this, &KAVBankInquiryController::onReset, UIControlEventTouchUpInside);
    contentView->addSubview(m_resetButton);
    m_okButton = makeTradeFormButton("确 定", CGRectMake(screenWidth - 20 - buttonWidth, buttonY, buttonWidth, 45), true);
    m_okButton->addTarget(this, &KAVBankInquiryController::onOK, UIControlEventTouchUpInside);
    contentView->addSubview(m_okButton);
}

// MARK: Requests

std::optional<std::string> KAVBankInquiryController::buildRequestString()
{
    const bool credit = m_creditid == 1;
    if (frameStatus == 0) {
        if (credit)
            return makeCreditTradeRequestString(20) + "&creditid=1";
        return makeTradeRequestString(20);
    }
    // In the idle state there is nothing to ask for, so no request is built.
    if (frameStatus != 100)
        return std::nullopt;

    std::optional<std::string_view> link;
    if (myMenu)
        link = myMenu->link();
    // A menu link may replace the function numbers; an absent or empty parameter falls back to 500
    // and 67.
    auto functionNumber = [&](const char* key, int64_t fallback) {
        auto value = getLinkParameter(link, key);
        return value && !value->empty() ? std::atoll(value->c_str()) : fallback;
    };
    const int64_t mainFunction = functionNumber("tc_mfuncno", 500);
    const int64_t subFunction = functionNumber("tc_sfuncno", 67);
    // Typed or stored secrets must not change the request's structure.
    auto tradePassword = requestParameterValue(KAVParamter::shareParamter().getStringForKey("tradepassword").value_or(""));
    auto bankPassword = requestParameterValue(m_passwordField->getText());
    // A password that requestParameterValue refuses stops the request here instead of being sent
    // in another form.
    if (!tradePassword || !bankPassword)
        return std::nullopt;
    // The credit request takes only the sub-function, so a main function number from the link has
    // no effect on it. The fund account of the chosen bank is put in for the normal account alone.
    std::string request = credit
        ? makeCreditTradeRequestString(subFunction)
        : replaceParameterValue(makeTradeRequestStringWithFunction(mainFunction, subFunction, true), plainParameterValue(m_strFundCode), "fund_account");
    // The first bank bearing the label's name wins, the same rule as in
    // setTransferInfoWithBankName, so code and fund account come from the same record.
    std::string bankCode;
    for (auto& bank : m_bankData) {
        if (bank.name == m_bankNameLabel->text()) {
            bankCode = bank.code;
            break;
        }
    }
    request += "&fundpwd=" + *tradePassword;
    request += "&moneytype=" + currencyCode();
    request += "&bankcode=" + plainParameterValue(bankCode);
    request += "&bankpwd=" + *bankPassword;
    if (credit)
        request += "&creditid=1";
    return request;
}

// MARK: Answers

void KAVBankInquiryController::parsResponseWithData(const Bytes& data, int)
{
    auto sets = KAVTCRS::buildMuTableTCRSWithData(data);
    if (sets.empty()) {
        // The form is never left waiting for an answer that will not come.
        if (frameStatus == 100)
            frameStatus = 1;
        showAlertMessage(kUndecodable, std::nullopt);
        return;
    }
    auto& set = *sets[0];
    set.fetchFirst();
    if (frameStatus == 0) {
        // Set before the error test, so a refused or empty list also leaves the form idle.
        frameStatus = 1;
        if (set.isError()) {
            showAlertMessage(set.getError().value_or(""), std::nullopt);
            return;
        }
        m_bankData = KAVBank::banksOfKind(set, 4);
        if (m_bankData.empty()) {
            m_bankNameLabel->setText(kNoBank);
            return;
        }
        m_bankNameLabel->setText(m_bankData.front().name);
        // The first bank is treated as if the user had picked it, which also fills in the currency
        // and sets up the password field.
        setTransferInfoWithBankName(m_bankData.front().name);
        return;
    }
    if (frameStatus != 100)
        return;
    frameStatus = 1;
    showAlertMessage(set.isError() ? set.getError().value_or("") : std::string(kSubmitted), std::nullopt);
    // The password is wiped whether the query was accepted or refused, so each new query needs it
    // typed again.
    m_passwordField->setText("");
}

void KAVBankInquiryController::requestErrorWithError(const NSError& error)
{
    // Back to 0, so the next request loads the bank list again and a failed query does not keep
    // onCommandOK blocked at 100.
    frameStatus = 0;
    KAVViewControllers::requestErrorWithError(error);
}

// MARK: Form

void KAVBankInquiryController::Reset()
{
    // Without the form there are no labels to reset.
    if (!m_passwordField)
        return;
    // A picker that was never opened does not exist yet and counts as row 0. With an empty bank
    // list the range test below leaves the label as it is.
    int bankRow = m_bankPicker ? m_bankPicker->selectedRowInComponent(0) : 0;
    if (bankRow >= 0 && static_cast<size_t>(bankRow) < m_bankData.size())
        m_bankNameLabel->setText(m_bankData[bankRow].name);
    int currencyRow = m_currencyPicker ? m_currencyPicker->selectedRowInComponent(0) : 0;
    if (currencyRow >= 0 && static_cast<size_t>(currencyRow) < currencyData().size())
        m_currencyLabel->setText(currencyData()[currencyRow].second);
    // The next request from this page will be the bank list, not a query.
    frameStatus = 0;
    m_passwordField->setText("");
}

// Applies everything that depends on the chosen bank. An unknown name changes nothing, so the
// previous bank's fund account and password setting stay in force.
void KAVBankInquiryController::setTransferInfoWithBankName(const std::string& name)
{
    for (auto& bank : m_bankData) {
        if (bank.name != name)
            continue;
        m_strFundCode = bank.fundAccound;
        // A currency code the form does not know shows no currency; the server then refuses the query.
        std::string currency;
        for (auto& [code, display] : currencyData()) {
            if (code == std::to_string(bank.currentcy))
                currency = display;
        }
        m_currencyLabel->setText(currency);
        // onCommandOK reads this enabled state to decide whether the minimum password length
        // applies.
        m_passwordField->setEnable(bank.bankFlag);
        if (bank.bankFlag) {
            m_passwordField->setPlaceHolder("请输入银行密码！");
        } else {
            // Text typed for the previous bank must not travel with a query for a bank that takes
            // no password.
            m_passwordField->setText("");
            m_passwordField->setPlaceHolder("无需填写");
        }
        return;
    }
}

// Reverse lookup from the shown text: "港 币" gives "1". An empty or unknown label gives an empty
// code.
std::string KAVBankInquiryController::currencyCode() const
{
    for (auto& [code, display] : currencyData()) {
        if (display == m_currencyLabel->text())
            return code;
    }
    return {};
}

void KAVBankInquiryController::showBankName(UIButton*)
{
    if (m_bankData.empty()) {
        showAlertMessage(std::string(), std::string(kNoChoice));
        return;
    }
    // The 1 is the slot under which choicePickViewContent looks for the bank picker; the currency
    // list uses 2.
    openListPullDown(*this, m_bankPicker, 1);
}

void KAVBankInquiryController::showCurrencyName(UIButton*)
{
    openListPullDown(*this, m_currencyPicker, 2);
}

// One object serves both pickers and tells them apart by address. A picker that is neither of them
// has no rows.
int KAVBankInquiryController::numberOfRowsInComponent(UIPickerView& pickerView, int)
{
    if (&pickerView == m_bankPicker.get())
        return static_cast<int>(m_bankData.size());
    if (&pickerView == m_currencyPicker.get())
        return static_cast<int>(currencyData().size());
    return 0;
}

std::string KAVBankInquiryController::titleForRow(UIPickerView& pickerView, int row, int)
{
    if (row < 0)
        return {};
    if (&pickerView == m_bankPicker.get() && static_cast<size_t>(row) < m_bankData.size())
        return m_bankData[row].name;
    if (&pickerView == m_currencyPicker.get() && static_cast<size_t>(row) < currencyData().size())
        return currencyData()[row].second;
    return {};
}

void KAVBankInquiryController::choicePickViewContent(int slot)
{
    auto picker = slot == 1 ? m_bankPicker : slot == 2 ? m_currencyPicker : nullptr;
    if (!picker || picker->numberOfRowsInComponent(0) <= 0)
        return;
    const int row = picker->selectedRowInComponent(0);
    if (row < 0)
        return;
    // A currency choice changes only its label, whereas a bank choice below also replaces the fund
    // account, currency and password state.
    if (slot == 2) {
        if (static_cast<size_t>(row) < currencyData().size())
            m_currencyLabel->setText(currencyData()[row].second);
        return;
    }
    // The row comes from the picker while m_bankData can be replaced by a later list answer, so it
    // is checked against the current list.
    if (static_cast<size_t>(row) >= m_bankData.size())
        return;
    m_bankNameLabel->setText(m_bankData[row].name);
    setTransferInfoWithBankName(m_bankData[row].name);
}

// MARK: Confirmation

void KAVBankInquiryController::onCommandOK()
{
    if (m_bankData.empty()) {
        showAlertMessage(kNoBank, std::nullopt);
        return;
    }
    // A query is already on its way, so a second tap does nothing until its answer or an error
    // changes the state.
    if (frameStatus == 100)
        return;
    // Applies only when the bank wants a password: "12345" is refused and "123456" passes.
    if (m_passwordField->getEnable() && utf16Length(m_passwordField->getText()) < kMinimumPasswordLength) {
        showAlertMessage(kBadPassword, std::nullopt);
        m_passwordField->becomeFirstResponder();
        return;
    }
    // buildRequestString makes the same check but can only decline silently; testing here tells
    // the user before the sheet appears.
    if (!requestParameterValue(m_passwordField->getText())) {
        m_passwordField->setText("");
        showAlertMessage(kIllegalParameterMessage, std::nullopt);
        return;
    }
    std::string title = std::string("银行余额查询请求确认") + "查询银行余额 \n" + stringWithFormat("银行名称：%@ \n", m_bankNameLabel->text());
    auto sheet = std::make_shared<UIActionSheet>(title, sharedAs<UIActionSheetDelegate>(), "取消", "确定");
    sheet->setActionSheetStyle(UIActionSheetStyle::Default);
    sheet->showInView(contentView.get());
}

void KAVBankInquiryController::actionSheetClickedButtonAtIndex(UIActionSheet*, int buttonIndex)
{
    if (buttonIndex != 0)
        return;
    // Must come before makeRequest, because buildRequestString chooses the query over the bank
    // list by this value.
    frameStatus = 100;
    makeRequest();
}
