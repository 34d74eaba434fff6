/*
 * Runs the form that moves money between a bank and the securities account, for the normal account
 * or, with m_type 1, the credit account; m_direction 2 moves money to the bank. The bank list
 * fills the form, and towards the bank a balance query follows it. OK checks the input and shows a
 * sheet, and only the sheet's confirm button starts a transfer. sureToTransfer and
 * m_isRequestMoney choose which request is built next, while m_sent remembers which one was built,
 * because all answers arrive at the same method.
 */
#include "trade/StockTrade/KAVTransferController.h"

#include "network/KAVNetwork.h"
#include "network/KAVParamter.h"
#include "network/KAVTCRS.h"
#include "network/LinkParameters.h"
#include "network/SharedFunctions.h"
#include "network/TradeRequestPrefix.h"
#include "platform/foundation/RegexPredicate.h"
#include "platform/foundation/StringFormat.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPickerView.h"
#include "platform/ui/UIScreen.h"
#include "trade/kit/TradeFormParts.h"
#include "trade/kit/TypedNumber.h"
#include "uikit/KAVTextField.h"
#include "uikit/RMQTCustomLabel.h"

namespace {

constexpr double kTransferRowHeight = 35;
// Rows are 35 high and 38 apart, which leaves a gap of 3.
constexpr double kRowStep = 38;
constexpr double kTransferKeyboardLift = 80;
// The index is the picker row, and entry 0 is the default. The texts have to equal the names in
// allCurency, because currencyCode finds the code by name.
const char* const kCurrencyNames[] = { "人民币", "港元", "美元" };

// Row 0 starts at 5, row 1 at 43, row 2 at 81.
double rowY(int row) { return 5 + kRowStep * row; }

}

// Read in both directions: currencyCode goes from name to code for the request,
// setTransferInfoWithBankName from a bank's code to the name shown.
const std::vector<std::pair<std::string, std::string>>& KAVTransferController::allCurency()
{
    static const std::vector<std::pair<std::string, std::string>> table { { "人民币", "0" }, { "港元", "1" }, { "美元", "2" } };
    return table;
}

// MARK: Set-up

void KAVTransferController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    encryptData = true;
    // With this flag down and no transfer confirmed, the next request built is the bank list.
    m_isRequestMoney = false;
    buildForm();
}

// Builds the form once; m_amountField, the last field made, marks it as done. The parts depend on
// the mode: m_fundAccountLabel exists only for the normal account and m_ableField only towards the
// bank, so other methods test both for null.
void KAVTransferController::buildForm()
{
    if (m_amountField)
        return;
    const bool credit = m_type == 1;
    const double viewWidth = view()->bounds().size.width;
    const double screenWidth = UIScreen::mainScreen().bounds().size.width;
    const double labelX = credit ? 0 : 6;
    const double fieldX = credit ? 85 : 91;
    // On a 320 wide screen and view the credit fields span 85 to 295, the normal ones 91 to 310.
    const double fieldWidth = credit ? screenWidth - 110 : viewWidth - 101;
    auto fieldFrame = [&](int row) { return CGRectMake(fieldX, rowY(row), fieldWidth, kTransferRowHeight); };
    auto addLabel = [&](const char* text, int row) { contentView->addSubview(makeTradeRowLabel(text, CGRectMake(labelX, rowY(row), 80, kTransferRowHeight))); };
    const UIFont font = getDefaultFont();

    auto addBankChooser = [&](const char* title, int row) {
        addLabel(title, row);
        auto box = makeTradeChooserBox(fieldFrame(row), UIColor::blackColor(), font);
        box.button->addTarget(this, &KAVTransferController::showBankType, UIControlEventTouchUpInside);
        m_bankLabel = box.label;
        m_bankButton = box.button;
        contentView->addSubview(box.view);
    };
    auto addCurrencyChooser = [&](const char* title, int row) {
        addLabel(title, row);
        auto box = makeTradeChooserBox(fieldFrame(row), UIColor::blackColor(), font);
        box.label->setText(kCurrencyNames[0]);
        box.button->addTarget(this, &KAVTransferController::showCurrencyType, UIControlEventTouchUpInside);
        m_currencyLabel = box.label;
        m_currencyButton = box.button;
        contentView->addSubview(box.view);
    };

    // Holds the last row placed, so each later row is added with ++row. A normal form towards the
    // bank runs to row 5, where the amount starts at 5 + 38 * 5 = 195; a credit form in the other
    // direction ends at row 3, at 119.
    int row = 0;
    if (!credit) {
        addLabel("资金账号", row);
        m_fundAccountLabel = std::make_shared<RMQTCustomLabel>(fieldFrame(row));
        m_fundAccountLabel->setContentOffset(UIEdgeInsetsMake(0, 5, 0, 0));
        m_fundAccountLabel->setFont(font);
        contentView->addSubview(m_fundAccountLabel);
        addBankChooser("选择银行", ++row);
        addCurrencyChooser("币种", ++row);
    } else {
        addCurrencyChooser("货币类型", row);
        addBankChooser("转账银行", ++row);
    }
    // This field only displays the balance that showAbleOfCurrency puts there; no request reads
    // it.
    if (m_direction == 2) {
        addLabel("可取资金", ++row);
        m_ableField = KAVTextField::TextFieldWithFrame(fieldFrame(row), 20, "", UIKeyboardType::NumberPad);
        m_ableField->setFont(font);
        m_ableField->setFieldDelegate(sharedAs<KAVTransferController>());
        contentView->addSubview(m_ableField);
    }
    // The direction decides which password is asked for, and buildRequestString must send it under
    // the matching parameter name.
    addLabel(m_direction == 1 ? "银行密码" : "资金密码", ++row);
    m_passwordField = KAVTextField::TextFieldWithFrame(fieldFrame(row), 10, "请输入密码", UIKeyboardType::NumberPad);
    m_passwordField->setSecureTextEntry(true);
    m_passwordField->setFont(font);
    m_passwordField->setFieldDelegate(sharedAs<KAVTransferController>());
    contentView->addSubview(m_passwordField);
    addLabel("转账金额", ++row);
    m_amountField = KAVTextField::TextFieldWithFrame(fieldFrame(row), 10, "单位：元",
        credit ? UIKeyboardType::NumbersAndPunctuation : UIKeyboardType::DecimalPad);
    m_amountField->setFont(font);
    m_amountField->setFieldDelegate(sharedAs<KAVTransferController>());
    contentView->addSubview(m_amountField);

    // At a width of 320 each button is 135 wide: one spans 20 to 155, the other 165 to 300.
    const double buttonWidth = (screenWidth - 50) / 2;
    const double buttonY = contentView->bounds().size.height - 100;
    m_resetButton = makeTradeFormButton("重 置", CGRectMake(20, buttonY, buttonWidth, 45), false);
    m_resetButton->addTarget(this, &KAVTransferController::onReset, UIControlEventTouchUpInside);
    contentView->addSubview(m_resetButton);
    m_okButton = makeTradeFormButton("确 定", CGRectMake(screenWidth - 20 - buttonWidth, buttonY, buttonWidth, 45), true);
    m_okButton->addTarget(this, &KAVTransferController::onOK, UIControlEventTouchUpInside);
    contentView->addSubview(m_okButton);
}

// MARK: Requests

bool KAVTransferController::transferInFlight() const
{
    // Answered, failed or dropped for another request: either way no longer on its way.
    return m_sent == Step::Transfer && KAVNetwork::shareNetwork().isRequestPendingOf(this);
}

// A confirmed transfer goes first, then a wanted balance, and otherwise the bank list. Each branch
// notes its step in m_sent so that the answer can be matched to it; when no request can be built,
// m_sent goes back to None.
std::optional<std::string> KAVTransferController::buildRequestString()
{
    const bool credit = m_type == 1;
    if (sureToTransfer) {
        // Built once: a resend or any later request of the form is never this transfer again.
        sureToTransfer = false;
        noTryRequest = true;
        std::string request;
        if (credit) {
            request = makeCreditTradeRequestString(21);
        } else {
            std::string account = m_fundAccountLabel ? m_fundAccountLabel->text() : std::string();
            // The fund account in the common prefix gives way to the one on the form, since each
            // bank of the list brings its own.
            request = replaceParameterValue(makeTradeRequestString(21), plainParameterValue(account), "fund_account");
        }
        std::string bankCode;
        // The shown bank name is the key. A name not in the list leaves the code empty.
        auto bank = m_userBanks.find(m_bankLabel ? m_bankLabel->text() : std::string());
        if (bank != m_userBanks.end())
            bankCode = bank->second.code;
        request += "&moneytype=" + currencyCode(m_currencyLabel ? m_currencyLabel->text() : std::string());
        request += "&bankcode=" + plainParameterValue(bankCode);
        request += stringWithFormat("&banktrantype=%d", m_direction);
        request += "&tranamt=" + plainParameterValue(m_amountField->getText());
        std::string password = m_passwordField->getText();
        // A bank that needs no password leaves the field empty, and then the parameter is left out
        // altogether.
        if (!password.empty()) {
            auto safe = requestParameterValue(password);
            if (!safe) {
                m_sent = Step::None;
                return std::nullopt;
            }
            request += (m_direction == 1 ? "&bankpwd=" : "&fundpwd=") + *safe;
        }
        if (credit)
            request += "&creditid=1";
        // Set only once the text is complete, because transferInFlight relies on it.
        m_sent = Step::Transfer;
        return request;
    }
    if (m_isRequestMoney) {
        std::string link = credit ? "tradequery?tc_mfuncno=500&tc_sfuncno=2&creditid=1" : "tradequery?tc_mfuncno=500&tc_sfuncno=2";
        // The credit account's balance is asked only by a form that belongs to a hub.
        auto pairs = credit && !myMenu ? std::nullopt : parseLinkParameters(link);
        auto text = pairs ? toParamtersWithSepretor(*pairs, "&") : std::nullopt;
        // Dropping the flag here lets the next request fall back to the bank list instead of
        // trying for the balance again.
        if (!text) {
            m_isRequestMoney = false;
            m_sent = Step::None;
            return std::nullopt;
        }
        m_sent = Step::Balance;
        // m_isRequestMoney stays up until the answer or an error clears it, so a request built
        // again in between is still the balance query.
        return *text + "&" + KAVParamter::shareParamter().getStringForKey(credit ? "tradeRZRQUserInfo" : "tradeUserInfo").value_or("");
    }
    m_sent = Step::BankList;
    if (credit)
        return makeCreditTradeRequestString(20) + "&creditid=1";
    return makeTradeRequestString(20);
}

// MARK: Answers

void KAVTransferController::parsResponseWithData(const Bytes& data, int)
{
    // Whatever the answer holds, it ends the request it answers.
    const Step step = m_sent;
    // Cleared before the answer is read, because the readers may call makeRequest, which notes a
    // new step. Clearing it afterwards would wipe that step.
    m_sent = Step::None;
    if (step == Step::Balance)
        m_isRequestMoney = false;
    auto sets = KAVTCRS::buildMuTableTCRSWithData(data);
    if (sets.empty())
        return;
    auto& set = *sets[0];
    // The readers expect to stand on the first row.
    set.fetchFirst();
    switch (step) {
    case Step::BankList:
        readBankList(set);
        break;
    case Step::Balance:
        readBalance(set);
        break;
    case Step::Transfer:
        readTransferAnswer(set);
        break;
    case Step::None:
        break;
    }
}

// A failed transfer must leave nothing behind that a later makeRequest could send, so both flags
// and the step are dropped.
void KAVTransferController::requestErrorWithError(const NSError& error)
{
    KAVViewControllers::requestErrorWithError(error);
    sureToTransfer = false;
    m_isRequestMoney = false;
    m_sent = Step::None;
}

void KAVTransferController::readBankList(KAVTCRS& set)
{
    // An answer with fewer than six fields counts as a refusal too; its first column is then shown
    // as the message.
    if (set.isError() || set.fieldCount() < 6) {
        showAlertMessage(set.toStringAtIndex(0).value_or(""), std::nullopt);
        return;
    }
    // m_userBankNames and m_fundArray run in parallel, so a picker row indexes both. m_userBanks
    // finds the other details by name. All three have to be refilled together.
    m_userBanks.clear();
    m_userBankNames.clear();
    m_fundArray.clear();
    for (auto& bank : KAVBank::banksOfKind(set, m_direction)) {
        m_userBankNames.push_back(bank.name);
        m_fundArray.push_back(bank.fundAccound);
        m_userBanks[bank.name] = bank;
    }
    // An empty list clears the shown bank. OK and showBankType test the same list and then ask the
    // user to wait.
    if (m_userBankNames.empty()) {
        m_bankLabel->setText("");
        if (m_fundAccountLabel)
            m_fundAccountLabel->setText("");
    } else {
        if (m_fundAccountLabel)
            m_fundAccountLabel->setText(m_fundArray.front());
        setTransferInfoWithBankName(m_userBankNames.front());
    }
    // The balance is asked only after the bank list has been read, since m_sent can follow just
    // one request at a time.
    if (m_direction == 2) {
        m_isRequestMoney = true;
        makeRequest();
    }
}

void KAVTransferController::readBalance(KAVTCRS& set)
{
    if (set.isError()) {
        showAlertMessage(set.getError().value_or(""), std::nullopt);
        return;
    }
    // Each currency starts at 0, so one that the answer leaves out shows 0 and not a blank.
    m_moenyTypeAndAble = { { "人民币", "0" }, { "港元", "0" }, { "美元", "0" } };
    for (bool more = set.fetchFirst(); more; more = set.fetchNext()) {
        std::string name = set.toStringWithFieldName("~moneytype").value_or("");
        // The answer may name the Hong Kong dollar differently from the form. Without this change
        // its balance would be stored under a key that no lookup uses.
        if (name == "港币")
            name = "港元";
        m_moenyTypeAndAble[name] = set.toStringWithFieldName("fetch_balance").value_or("");
    }
    set.fetchFirst();
    showAbleOfCurrency(m_currencyLabel->text());
}

// After an accepted transfer towards the bank the balance is asked again.
void KAVTransferController::readTransferAnswer(KAVTCRS& set)
{
    if (set.isError()) {
        showAlertMessage(set.getError().value_or(""), std::nullopt);
    } else {
        showAlertMessage(kSubmitted, std::nullopt);
        if (m_direction == 2) {
            m_isRequestMoney = true;
            makeRequest();
        }
    }
    // Runs after success and refusal alike, so the password and amount have to be entered anew for
    // another transfer.
    Reset();
}

// MARK: Form

void KAVTransferController::Reset()
{
    // buildForm makes this field last, so once it exists the label and password field used below
    // exist as well.
    if (!m_amountField)
        return;
    m_currencyLabel->setText(kCurrencyNames[0]);
    m_passwordField->setText("");
    m_amountField->setText("");
}

// Shows the bank, its currency and whether a password is needed. An unknown name changes nothing.
// The fund account is not set here; the callers take it from m_fundArray.
void KAVTransferController::setTransferInfoWithBankName(const std::string& name)
{
    auto found = m_userBanks.find(name);
    if (found == m_userBanks.end() || !m_bankLabel)
        return;
    const KAVBank& bank = found->second;
    m_bankLabel->setText(bank.name);
    // A currency code the form does not know shows no currency, and the server refuses the empty one.
    std::string currency;
    for (auto& [currencyName, code] : allCurency()) {
        // The bank holds its currency as a number and the table as text: 2 becomes "2" and gives
        // 美元.
        if (code == std::to_string(bank.currentcy))
            currency = currencyName;
    }
    m_currencyLabel->setText(currency);
    // Each direction has its own flag in the bank record. The result is kept so that OK can insist
    // on a password only where the field is enabled.
    const bool needed = m_direction == 1 ? bank.bankFlag : bank.funkFlag;
    m_flag_for_input_password = needed;
    m_passwordField->setEnable(needed);
    if (needed)
        m_passwordField->setPlaceHolder(m_direction == 1 ? "请输入银行密码！" : "请输入资金密码！");
    else
        m_passwordField->setPlaceHolder("无需填写");
}

// An unknown or empty name gives an empty code.
std::string KAVTransferController::currencyCode(const std::string& name) const
{
    for (auto& [currencyName, code] : allCurency()) {
        if (currencyName == name)
            return code;
    }
    return {};
}

// Does nothing on a form without the balance field. A currency with no entry shows a blank.
void KAVTransferController::showAbleOfCurrency(const std::string& name)
{
    if (!m_ableField)
        return;
    auto found = m_moenyTypeAndAble.find(name);
    m_ableField->setText(found == m_moenyTypeAndAble.end() ? std::string() : found->second);
}

void KAVTransferController::showBankType(UIButton*)
{
    if (m_userBankNames.empty()) {
        showAlertMessage(kWaitForBanks, std::nullopt);
        return;
    }
    // The last argument is the slot that choicePickViewContent tells the lists apart by: 1 for
    // banks, 2 for currencies.
    openListPullDown(*this, m_bankPicker, 1);
}

void KAVTransferController::showCurrencyType(UIButton*)
{
    openListPullDown(*this, m_currencyPicker, 2);
}

// One object serves both pickers, so they are told apart by address. The currency count has to
// match kCurrencyNames.
int KAVTransferController::numberOfRowsInComponent(UIPickerView& pickerView, int)
{
    if (&pickerView == m_bankPicker.get())
        return static_cast<int>(m_userBankNames.size());
    if (&pickerView == m_currencyPicker.get())
        return 3;
    return 0;
}

std::string KAVTransferController::titleForRow(UIPickerView& pickerView, int row, int)
{
    if (row < 0)
        return {};
    if (&pickerView == m_bankPicker.get() && static_cast<size_t>(row) < m_userBankNames.size())
        return m_userBankNames[row];
    if (&pickerView == m_currencyPicker.get() && row < 3)
        return kCurrencyNames[row];
    return {};
}

void KAVTransferController::choicePickViewContent(int slot)
{
    // An unknown slot, or a list that was not opened yet, gives null and ends here.
    auto picker = slot == 1 ? m_bankPicker : slot == 2 ? m_currencyPicker : nullptr;
    if (!picker || picker->numberOfRowsInComponent(0) <= 0)
        return;
    const int row = picker->selectedRowInComponent(0);
    if (slot == 1) {
        if (row < 0 || static_cast<size_t>(row) >= m_userBankNames.size())
            return;
        // Choosing a bank also sets the currency to that bank's own; a currency picked afterwards
        // replaces it.
        setTransferInfoWithBankName(m_userBankNames[row]);
        if (m_fundAccountLabel)
            m_fundAccountLabel->setText(m_fundArray[row]);
        return;
    }
    if (row < 0 || row >= 3)
        return;
    std::string name = kCurrencyNames[row];
    m_currencyLabel->setText(name);
    // Only 人民币 is written as 元; row 2, for example, gives 单位：美元.
    m_amountField->setPlaceHolder(name == kCurrencyNames[0] ? std::string("单位：元") : stringWithFormat("单位：%@", name));
    showAbleOfCurrency(name);
}

// MARK: Confirmation

void KAVTransferController::OK()
{
    // No second sheet opens while a transfer is confirmed or still on its way.
    if (sureToTransfer || transferInFlight() || !m_amountField)
        return;
    std::string amount = m_amountField->getText();
    // The pattern describes digits with an optional point and more digits, as in 100 or 12.5. As a
    // whole .5 does not fit, with no digit before the point, nor does 12. with none after it.
    if (amount.empty() || !isValidNumberText(amount) || !RegexPredicate::matches(amount, "\\d+|\\d+\\.\\d+?")) {
        m_passwordField->setText("");
        showAlertMessage(kCheckAmount, std::nullopt);
        return;
    }
    // What the sheet confirms is what moves: whole cents above zero.
    if (auto refused = TypedNumber::transferRefusal(amount)) {
        m_passwordField->setText("");
        showAlertMessage(*refused, std::nullopt);
        return;
    }
    std::string password = m_passwordField->getText();
    if (m_flag_for_input_password && password.empty()) {
        showAlertMessage(kPasswordMissing, std::nullopt);
        return;
    }
    // A password that would change the request's structure is refused before anything is asked.
    if (!password.empty() && !requestParameterValue(password)) {
        m_passwordField->setText("");
        showAlertMessage(kIllegalParameterMessage, std::nullopt);
        return;
    }
    // Without a bank there is no bank code to send.
    if (m_userBankNames.empty()) {
        showAlertMessage(kWaitForBanks, std::nullopt);
        return;
    }
    const std::string bank = m_bankLabel->text();
    const std::string currency = m_currencyLabel->text();
    // The texts come from the labels that buildRequestString reads later, so the sheet names the
    // bank and currency the request is built from.
    std::string title = m_direction == 2
        ? "证券转银行确认\n" + stringWithFormat("转入银行：%@ \n", bank) + stringWithFormat("转入金额：%@ 元\n", amount)
        : "银行转证券确认 \n" + stringWithFormat("转出银行：%@ \n", bank) + stringWithFormat("转出金额：%@ 元\n", amount);
    title += stringWithFormat("币种：%@ \n", currency);
    // Showing the sheet sends nothing; the transfer waits for actionSheetClickedButtonAtIndex.
    auto sheet = std::make_shared<UIActionSheet>(title, sharedAs<UIActionSheetDelegate>(), "取消", "确定");
    sheet->setActionSheetStyle(UIActionSheetStyle::Default);
    sheet->showInView(contentView.get());
}

void KAVTransferController::actionSheetClickedButtonAtIndex(UIActionSheet*, int buttonIndex)
{
    // Index 0 is the confirm button. The transfer is checked again because time has passed since
    // OK looked.
    if (buttonIndex != 0 || transferInFlight())
        return;
    // The send step lives only through this one request: whether or not it could be built, nothing
    // later sends the transfer.
    sureToTransfer = true;
    // Relies on makeRequest building its text before it returns, since the flag is taken back
    // right after.
    makeRequest();
    sureToTransfer = false;
}

// MARK: Keyboard

bool KAVTransferController::myTextFieldWillShowKeyboard(KAVTextField&)
{
    // One flag covers all fields of the form, so going from one field to the next does not lift it
    // twice.
    if (m_formRaised)
        return true;
    m_formRaised = true;
    // The block holds the view itself and not this object, so it stays valid however long the
    // animation runs.
    auto content = contentView;
    UIView::animateWithDuration(0.3, [content] {
        CGRect frame = content->frame();
        // The top moves up as far as the height grows, so the bottom edge stays put: y 0 and
        // height 400 become -80 and 480, still ending at 400.
        frame.origin.y -= kTransferKeyboardLift;
        frame.size.height += kTransferKeyboardLift;
        content->setFrame(frame);
    });
    return true;
}

void KAVTransferController::myTextFieldDidHideKeyboard(KAVTextField&)
{
    if (!m_formRaised)
        return;
    m_formRaised = false;
    auto content = contentView;
    UIView::animateWithDuration(0.3, [content] {
        CGRect frame = content->frame();
        // Reverses the lift by the same constant; the flag test above keeps the form from sinking
        // below its first position.
        frame.origin.y += kTransferKeyboardLift;
        frame.size.height -= kTransferKeyboardLift;
        content->setFrame(frame);
    });
}
