/*
 * Builds a nine-row form for moving money between two of the customer's accounts and runs its two
 * requests. While sureToTrade is clear, a request asks for the account list; its answer is kept as
 * a record set, from which showAccount fills the balances of the account chosen for either side.
 * onCommandOK checks the form and raises an alert, whose first button sets sureToTrade, so that
 * buildRequestString composes the transfer instead. m_sent remembers which of the two went out: it
 * decides how the answer is read and holds back a second transfer while one is pending.
 */
#include "trade/StockTrade/KAVFundTransferViewController.h"

#include "network/KAVNetwork.h"
#include "network/KAVParamter.h"
#include "network/KAVTCRS.h"
#include "network/LinkParameters.h"
#include "network/SharedFunctions.h"
#include "network/TradeRequestPrefix.h"
#include "platform/foundation/PerformRequest.h"
#include "platform/foundation/RegexPredicate.h"
#include "platform/foundation/StringFormat.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPickerView.h"
#include "platform/ui/UIScreen.h"
#include "trade/kit/TradeFormParts.h"
#include "trade/kit/TypedNumber.h"
#include "uikit/KAVTextField.h"
#include "uikit/RMQTCustomLabel.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr double kFundRowHeight = 50;
constexpr double kKeyboardLift = 130;
// Marks the transfer's confirmation, so that a tap in some other alert that reaches this delegate
// sends nothing.
constexpr int kConfirmTag = 2150;

std::string accountText(const KAVBank& account) { return stringWithFormat("%@(%@)", account.code, account.name); }

}

// The first text is shown, the second goes out as money_type. A row of the currency picker is an
// index into this table and entry 0 is the default set by the account list, so reordering it
// changes both.
const std::vector<std::pair<std::string, std::string>>& KAVFundTransferViewController::allCurency()
{
    static const std::vector<std::pair<std::string, std::string>> table { { "人民币", "0" }, { "美元", "1" }, { "港元", "2" } };
    return table;
}

// MARK: Set-up

void KAVFundTransferViewController::viewWillDidLoad()
{
    // Hubs send this before the view exists: loading it runs the set-up once, in the loaded view.
    if (!isViewLoaded()) {
        view();
        return;
    }
    buildForm();
    // Has to be clear before the first request is built, or buildRequestString would take the
    // transfer branch.
    sureToTrade = false;
    encryptData = true;
    willRequestDidLoad = true;
}

void KAVFundTransferViewController::buildForm()
{
    // The amount field is the last row made, so its presence means that the rows stand and must
    // not be added twice.
    if (m_countText)
        return;
    const double width = view()->bounds().size.width;
    const double screenWidth = UIScreen::mainScreen().bounds().size.width;
    const UIColor grey = UIColor::grayColor();
    // Nine rows of 50 points do not fit above the buttons of a small screen: the rows close up there, so
    // that the amount field is never hidden behind them.
    const double rowHeight = std::min(kFundRowHeight, (contentView->bounds().size.height - 110) / 9);
    // A content view 416 points high gives rows of (416 - 110) / 9 = 34 and fields of 30; the rows
    // end at 306, above the buttons at 312. At 600 points the upper limits apply: rows of 50,
    // fields of 35.
    const double fieldHeight = std::min(35.0, rowHeight - 4);
    auto fieldFrame = [&](int row) { return CGRectMake(91, row * rowHeight + (rowHeight - fieldHeight) / 2, width - 101, fieldHeight); };
    auto addLabel = [&](const char* text, int row) {
        contentView->addSubview(makeTradeRowLabel(text, CGRectMake(6, row * rowHeight + (rowHeight - fieldHeight) / 2, 80, fieldHeight)));
    };
    auto valueBox = [&](int row) {
        auto label = std::make_shared<RMQTCustomLabel>(fieldFrame(row));
        label->setContentOffset(UIEdgeInsetsMake(0, 5, 0, 0));
        label->setTextColor(grey);
        label->setTextAlignment(NSTextAlignmentLeft);
        label->setFont(getDefaultFont());
        contentView->addSubview(label);
        return std::static_pointer_cast<UILabel>(label);
    };
    auto chooser = [&](int row, void (KAVFundTransferViewController::*action)(UIButton*), std::shared_ptr<UIButton>& button) {
        auto box = makeTradeChooserBox(fieldFrame(row), grey, getDefaultFont());
        box.button->addTarget(this, action, UIControlEventTouchUpInside);
        button = box.button;
        contentView->addSubview(box.view);
        return box.label;
    };

    const char* const names[] = { "主资金账号", "转出账号", "资金余额", "可用余额", "转入账号", "资金余额", "可用余额", "货币类型", "转账金额" };
    for (int row = 0; row < 9; ++row)
        addLabel(names[row], row);
    m_mainAccLabel = valueBox(0);
    m_transferOutLabel = chooser(1, &KAVFundTransferViewController::showOutAccountType, m_outButton);
    m_transOutFinnaceBanance = valueBox(2);
    m_transOutUseBanance = valueBox(3);
    m_transferInLabel = chooser(4, &KAVFundTransferViewController::showInAccountType, m_inButton);
    m_transInFinnaceBanance = valueBox(5);
    m_transInUseBanance = valueBox(6);
    m_moneyTypeLabel = chooser(7, &KAVFundTransferViewController::showCurrencyType, m_currencyButton);
    m_countText = KAVTextField::TextFieldWithFrame(fieldFrame(8), 10, "单位：元", UIKeyboardType::DecimalPad);
    m_countText->setFont(getDefaultFont());
    m_countText->setFieldDelegate(sharedAs<KAVFundTransferViewController>());
    contentView->addSubview(m_countText);

    const double buttonWidth = (screenWidth - 50) / 2;
    const double buttonY = contentView->bounds().size.height - 104;
    m_resetButton = makeTradeFormButton("重 置", CGRectMake(20, buttonY, buttonWidth, 45), false);
    m_resetButton->addTarget(this, &KAVFundTransferViewController::onReset, UIControlEventTouchUpInside);
    contentView->addSubview(m_resetButton);
    m_okButton = makeTradeFormButton("确 定", CGRectMake(screenWidth - 20 - buttonWidth, buttonY, buttonWidth, 45), true);
    m_okButton->addTarget(this, &KAVFundTransferViewController::onOK, UIControlEventTouchUpInside);
    contentView->addSubview(m_okButton);
}

// MARK: Requests

bool KAVFundTransferViewController::transferInFlight() const
{
    // Answered, failed or dropped for another request: either way no longer on its way.
    return m_sent == Step::Transfer && KAVNetwork::shareNetwork().isRequestPendingOf(this);
}

std::optional<std::string> KAVFundTransferViewController::buildRequestString()
{
    // Without a fresh confirmation a request of this screen, a reload for instance, is the account
    // list.
    if (!sureToTrade) {
        m_sent = Step::AccountList;
        return makeTradeRequestString(111);
    }
    // Built once: a resend or any later request of the screen is never this transfer again.
    sureToTrade = false;
    // A transfer whose answer got lost may still have been carried out, so repeating it could move
    // the money twice.
    noTryRequest = true;
    auto password = requestParameterValue(KAVParamter::shareParamter().getStringForKey("tradepassword").value_or(""));
    // Without a usable password nothing goes out, so m_sent must not say Transfer; sureToTrade is
    // already clear, and the user has to confirm again.
    if (!password) {
        m_sent = Step::None;
        return std::nullopt;
    }
    m_sent = Step::Transfer;
    // fund_account_s takes the paying account and fund_account_d the receiving one; swapping them
    // would reverse the transfer. The amount is the field's text, for example tranamt=100.50.
    return makeTradeRequestString(112) + "&trdpwd=" + *password + "&fund_account_s=" + plainParameterValue(m_tranOutAcc)
        + "&fund_account_d=" + plainParameterValue(m_tranInAcc) + "&tranamt=" + plainParameterValue(m_countText->getText())
        + "&money_type=" + plainParameterValue(m_moneyType);
}

// MARK: Answers

void KAVFundTransferViewController::parsResponseWithData(const Bytes& data, int)
{
    // Whatever the answer holds, it ends the request it answers.
    const Step step = m_sent;
    m_sent = Step::None;
    auto sets = KAVTCRS::buildMuTableTCRSWithData(data);
    if (sets.empty())
        return;
    auto set = sets[0];
    set->fetchFirst();
    if (step == Step::Transfer) {
        // Success means submitted, not booked: no new list is requested here, so the balances on
        // the form stay those of the last list.
        showAlertMessage(set->isError() ? set->getError().value_or("") : std::string(kSubmitted), std::nullopt);
        return;
    }
    if (step != Step::AccountList)
        return;
    if (set->isError()) {
        showAlertMessage(set->getError().value_or(""), std::nullopt);
        return;
    }
    m_myTcrs = set;
    m_bankArry.clear();
    for (bool more = set->fetchFirst(); more; more = set->fetchNext()) {
        KAVBank account;
        account.code = set->toStringWithFieldName("fund_account").value_or("");
        account.name = set->toStringWithFieldName("bank_name").value_or("");
        account.bankFlag = std::atoll(set->toStringWithFieldName("main_flag").value_or("").c_str()) != 0;
        m_bankArry.push_back(account);
        // A record with a positive main_flag and asset_prop 0 names the main account and sets the
        // currency to 人民币. If several qualify, the last one stays. If none does, the currency
        // keeps its earlier value, which is empty at first, and onCommandOK then asks for one
        // unless the user has picked it.
        if (std::atof(set->toStringWithFieldName("main_flag").value_or("").c_str()) > 0
            && set->toStringWithFieldName("asset_prop").value_or("") == "0") {
            m_mainAccLabel->setText(account.code);
            m_moneyTypeLabel->setText(allCurency()[0].first);
            m_moneyType = allCurency()[0].second;
        }
    }
    set->fetchFirst();
    if (m_bankArry.empty())
        return;
    // The first account starts as the paying side and the second as the receiving side; a lone
    // account fills both. A reload thereby replaces the user's earlier choice.
    showAccount(true, m_bankArry[0]);
    showAccount(false, m_bankArry.size() > 1 ? m_bankArry[1] : m_bankArry[0]);
}

void KAVFundTransferViewController::requestErrorWithError(const NSError& error)
{
    KAVViewControllers::requestErrorWithError(error);
    sureToTrade = false;
    m_sent = Step::None;
}

void KAVFundTransferViewController::showAccount(bool paying, const KAVBank& account)
{
    (paying ? m_transferOutLabel : m_transferInLabel)->setText(accountText(account));
    (paying ? m_tranOutAcc : m_tranInAcc) = account.code;
    // With no records the index below would start at -1, so the balances are left alone.
    if (!m_myTcrs || m_myTcrs->rowsAffected() == 0)
        return;
    // The account's own record; the last record when none matches.
    auto& set = *m_myTcrs;
    int64_t found = set.rowsAffected() - 1;
    for (int64_t i = 0; i < set.rowsAffected(); ++i) {
        set.moveToIndex(i);
        int64_t mainFlag = std::atoll(set.toStringWithFieldName("main_flag").value_or("").c_str());
        // Comparing all three values keeps records apart that share a code. With three records and
        // no match, found stays 2.
        if (set.toStringWithFieldName("fund_account").value_or("") == account.code && set.toStringWithFieldName("bank_name").value_or("") == account.name
            && mainFlag == (account.bankFlag ? 1 : 0)) {
            found = i;
            break;
        }
    }
    set.moveToIndex(found);
    (paying ? m_transOutFinnaceBanance : m_transInFinnaceBanance)->setText(set.toStringWithFieldName("current_balance").value_or(""));
    (paying ? m_transOutUseBanance : m_transInUseBanance)->setText(set.toStringWithFieldName("fundavl").value_or(""));
    // The set has a single cursor for all its readers; the search puts it back on the first
    // record.
    set.fetchFirst();
}

// MARK: Form

void KAVFundTransferViewController::Reset()
{
    if (m_countText)
        m_countText->setText("");
}

void KAVFundTransferViewController::showCurrencyType(UIButton*) { openChooser(1); }
void KAVFundTransferViewController::showOutAccountType(UIButton*) { openChooser(2); }
void KAVFundTransferViewController::showInAccountType(UIButton*) { openChooser(3); }

// Slots 1 to 3 stand for currency, paying account and receiving account; the picker of slot n is
// m_pickers[n - 1], and choicePickViewContent uses the same numbers.
void KAVFundTransferViewController::openChooser(int slot)
{
    resignKeyboardEverywhere();
    std::weak_ptr<KAVFundTransferViewController> weak = sharedAs<KAVFundTransferViewController>();
    // The screen may be closed during the 0.4 seconds, so the delayed call holds a weak pointer
    // and gives up when the controller is gone.
    PerformRequest::performAfterDelay(weak, 0.4, [weak, slot] {
        auto self = weak.lock();
        if (!self)
            return;
        openListPullDown(*self, self->m_pickers[slot - 1], slot);
    });
}

int KAVFundTransferViewController::numberOfRowsInComponent(UIPickerView& pickerView, int)
{
    if (&pickerView == m_pickers[0].get())
        return static_cast<int>(allCurency().size());
    if (&pickerView == m_pickers[1].get() || &pickerView == m_pickers[2].get())
        return static_cast<int>(m_bankArry.size());
    return 0;
}

std::string KAVFundTransferViewController::titleForRow(UIPickerView& pickerView, int row, int)
{
    if (row < 0)
        return {};
    if (&pickerView == m_pickers[0].get())
        return static_cast<size_t>(row) < allCurency().size() ? allCurency()[row].first : std::string();
    // Checked against the present list, because a new answer can shorten m_bankArry after the
    // picker took its row count.
    if (static_cast<size_t>(row) < m_bankArry.size())
        return m_bankArry[row].name;
    return {};
}

void KAVFundTransferViewController::choicePickViewContent(int slot)
{
    if (slot < 1 || slot > 3 || !m_pickers[slot - 1] || m_pickers[slot - 1]->numberOfRowsInComponent(0) <= 0)
        return;
    const int row = m_pickers[slot - 1]->selectedRowInComponent(0);
    if (row < 0)
        return;
    if (slot == 1) {
        if (static_cast<size_t>(row) >= allCurency().size())
            return;
        m_moneyTypeLabel->setText(allCurency()[row].first);
        m_moneyType = allCurency()[row].second;
        return;
    }
    if (static_cast<size_t>(row) < m_bankArry.size())
        showAccount(slot == 2, m_bankArry[row]);
}

// MARK: Confirmation

void KAVFundTransferViewController::onCommandOK()
{
    if (!m_countText || sureToTrade || transferInFlight())
        return;
    std::string amount = m_countText->getText();
    // Digits with at most one point pass, such as 12, 12. or .5; a lone point does not. This looks
    // at the shape only, the value is judged by transferRefusal.
    if (amount.empty() || !RegexPredicate::matches(amount, "([0-9]+\\.[0-9]*)|([0-9]*\\.[0-9]+)|([0-9]+)")) {
        showAlertMessage(kCheckAmount, std::nullopt);
        return;
    }
    // What the alert confirms is what moves: whole cents above zero.
    if (auto refused = TypedNumber::transferRefusal(amount)) {
        showAlertMessage(*refused, std::nullopt);
        return;
    }
    // Nothing to send without both accounts and a currency.
    if (m_tranOutAcc.empty() || m_tranInAcc.empty()) {
        showAlertMessage(kNoAccount, std::nullopt);
        return;
    }
    if (m_moneyType.empty()) {
        showAlertMessage(kNoCurrency, std::nullopt);
        return;
    }
    std::string message = stringWithFormat("转入银行：%@ \n", m_transferInLabel->text()) + stringWithFormat("转出银行：%@ \n", m_transferOutLabel->text())
        + stringWithFormat("转入金额：%@ \n", amount) + stringWithFormat("货币类型：%@ \n", m_moneyTypeLabel->text());
    auto alert = std::make_shared<UIAlertView>("资金划拨确认", message, sharedAs<UIAlertViewDelegate>(), "确定", std::vector<std::string> { "取消" });
    alert->setTag(kConfirmTag);
    alert->show();
}

void KAVFundTransferViewController::alertViewClickedButtonAtIndex(UIAlertView* alertView, int buttonIndex)
{
    // Index 0 is "确定". The pending check is repeated because a transfer could have gone out
    // between the opening of the alert and this tap.
    if (!alertView || alertView->tag() != kConfirmTag || buttonIndex != 0 || transferInFlight())
        return;
    // The send step lives only through this one request.
    sureToTrade = true;
    makeRequest();
    // buildRequestString clears the mark itself. This line covers a makeRequest that returns
    // without building anything: a mark left set would block onCommandOK and turn the next request
    // into a transfer.
    sureToTrade = false;
}

// MARK: Keyboard

bool KAVFundTransferViewController::myTextFieldWillShowKeyboard(KAVTextField&)
{
    // The lift is relative to the current frame, so a second call without a hide in between would
    // add another 130 points.
    if (m_formRaised)
        return true;
    m_formRaised = true;
    auto root = view();
    UIView::animateWithDuration(0.3, [root] {
        CGRect frame = root->frame();
        // The height grows by as much as the origin rises, so the lower edge stays put: y 0 and
        // height 500 become -130 and 630, ending at 500 both times.
        frame.origin.y -= kKeyboardLift;
        frame.size.height += kKeyboardLift;
        root->setFrame(frame);
    });
    return true;
}

void KAVFundTransferViewController::myTextFieldDidHideKeyboard(KAVTextField&)
{
    if (!m_formRaised)
        return;
    m_formRaised = false;
    auto root = view();
    UIView::animateWithDuration(0.3, [root] {
        CGRect frame = root->frame();
        frame.origin.y += kKeyboardLift;
        frame.size.height -= kKeyboardLift;
        root->setFrame(frame);
    });
}
