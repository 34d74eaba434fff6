/*
 * Drives the fund order form through a single request and answer channel, where flags decide what
 * a message means. buildRequestString and parsResponseWithData both test m_doTradeNow first, then
 * m_getHq, then m_bSignContrect, and take what is left as a fund look-up, so a flag has to be set
 * before makeRequest and still hold when the answer arrives. Typing, picking from the list and a
 * handed-over stock all end in lookUp, whose answer may start a contract check and then the
 * signing page. An order goes from onCommandOK through the confirmation box to buttonClickConfirm,
 * which copies the values that are sent.
 */
#include "trade/Funds/KAVJJBuySaleViewController.h"

#include "network/KAVMainNavigation.h"
#include "network/KAVParamter.h"
#include "network/KAVStock.h"
#include "network/KAVTCRS.h"
#include "network/KAVUserDefoult.h"
#include "network/LinkParameters.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/PerformRequest.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPickerView.h"
#include "platform/ui/UIScreen.h"
#include "shell/AppDelegate.h"
#include "trade/Funds/RMQTSignatureAndContractViewController.h"
#include "trade/kit/KAVRZRQAccounts.h"
#include "trade/kit/TypedNumber.h"
#include "uikit/KAVTextField.h"
#include "uikit/RMQTCustomLabel.h"

namespace {

// The stored session parameters, spliced into the requests as they stand; callers add the "&"
// around them. With nothing stored the result is empty and the request is still built.
std::string sessionString() { return KAVParamter::shareParamter().getStringForKey("tradeUserInfo").value_or(""); }

}

// MARK: Set-up

void KAVJJBuySaleViewController::viewWillDidLoad()
{
    m_flagForTradeTimeOut = 1;
    encryptData = true;
    removeToolbarForContent();
    contentView->setBackgroundColor(UIColor::whiteColor());
    view()->setBackgroundColor(UIColor::whiteColor());
    const double screenWidth = UIScreen::mainScreen().bounds().size.width;
    const double screenHeight = UIScreen::mainScreen().bounds().size.height;

    m_fundCode = KAVTextField::TextFieldWithFrame(CGRectMake(0, 0, 164, 38), 6, "", UIKeyboardType::Default);
    m_fundCode->setFieldDelegate(sharedAs<KAVTextFieldDelegate>());
    auto search = UIButton::buttonWithType(UIButtonType::Custom);
    search->setFrame(CGRectMake(0, 0, 26, 26));
    search->setImage(UIImage::imageNamed("search_edittext_left_icon.png"), UIControlStateNormal);
    search->addTarget(this, &KAVJJBuySaleViewController::showFundList, UIControlEventTouchUpInside);
    m_fundCode->field()->setRightView(search);
    m_fundCode->field()->setRightViewMode(UITextFieldViewMode::Always);
    m_tradePrice = KAVTextField::TextFieldWithFrame(CGRectMake(0, 0, 150, 38), 10, "单位 : 元", UIKeyboardType::DecimalPad);
    m_tradePrice->setFieldDelegate(sharedAs<KAVTextFieldDelegate>());
    // This is a plain pointer into the field that m_tradePrice owns, so replacing that field means
    // setting it again. openListSlot also uses it to end editing.
    m_liftingField = m_tradePrice.get();
    m_keyboardLift = 100;
    m_fundName = makeShownLabel();
    m_fundState = makeShownLabel();
    m_fundValue = makeShownLabel();
    m_moneyCanUsed = makeShownLabel();
    m_riskLabel = makeShownLabel();
    m_suiteLabel = makeShownLabel();
    // The stored account gives a first risk level before any look-up. A look-up answer that
    // carries a third set replaces it.
    auto rows = storedAccountRows("tradeUserTCRS");
    if (!rows.empty())
        m_suiteLabel->setText(rows.front().fundRiskLevelName);

    // A height of exactly 568 still counts as small. Small screens pass 8 to addButtons, the index
    // of the blank last row of the nine below; taller ones pass no row.
    const bool tall = screenHeight > 568;
    std::vector<FormRow> form {
        { "基金代码", m_fundCode }, { "基金名称", m_fundName }, { "今日状态", m_fundState },
        { typeWord() + "净值", m_fundValue }, { typeWord() + "金额", m_tradePrice }, { "可用资金", m_moneyCanUsed },
        { "风险级别", m_riskLabel }, { "承受能力", m_suiteLabel }, { "", nullptr },
    };
    CGRect frame = contentView->bounds();
    // Keeps the bottom 44 points of the content view out of the form.
    frame.size.height -= 44;
    buildForm(frame, std::move(form), 54, screenWidth - 94);
    addButtons(tall ? std::nullopt : std::optional<size_t>(8), tall ? 45 : 40, false, "yellow");
}

void KAVJJBuySaleViewController::viewDidLoad()
{
    KAVJJOrderPage::viewDidLoad();
    auto app = AppDelegate::shared();
    // A handed-over stock is taken only by the page whose trade type it was meant for, and not
    // while the stored time-out flag is set.
    if (app && app->currentTradeStock && app->tradeBuySellType == m_tradeType
        && !KAVUserDefoult::standerDefoult().getBoolForKey("trade_time_out")) {
        // The delayed call holds the page weakly, so a page closed within the two seconds is
        // neither kept alive nor touched.
        std::weak_ptr<KAVJJBuySaleViewController> page = sharedAs<KAVJJBuySaleViewController>();
        PerformRequest::performAfterDelay(owner(), 2.0, [page] {
            if (auto self = page.lock())
                self->delayForTime();
        }, "delayForTime");
    }
}

void KAVJJBuySaleViewController::delayForTime()
{
    // The conditions are tested again because the stock may have been taken or the type changed
    // during the delay.
    auto app = AppDelegate::shared();
    if (!app || !app->currentTradeStock || app->tradeBuySellType != m_tradeType)
        return;
    // selectStock receives a reference to this very pointer, so it is cleared only afterwards.
    // Clearing it at all stops the next page of the same type from filling in the same fund.
    selectStock(app->currentTradeStock);
    app->currentTradeStock = nullptr;
}

void KAVJJBuySaleViewController::viewDidAppear(bool animated)
{
    KAVJJOrderPage::viewDidAppear(animated);
    // Only selectStock sets m_currentStock, so a handed-over fund is looked up again on each
    // appearance, for example on the way back from signing, while without one nothing is sent
    // here.
    if (m_currentStock.empty())
        return;
    m_fundCode->setText(m_currentStock);
    lookUp();
}

void KAVJJBuySaleViewController::selectStock(const std::shared_ptr<KAVStock>& stock)
{
    if (!stock)
        return;
    // The code is kept besides being shown, because viewDidAppear fills the field from it again.
    m_currentStock = stock->code();
    m_fundCode->setText(m_currentStock);
    lookUp();
}

// Sends whatever the flags select and clears none of them, so callers must have dropped the order
// and contract flags for this to go out as a look-up.
void KAVJJBuySaleViewController::lookUp()
{
    makeRequest();
}

// MARK: Requests

std::optional<std::string> KAVJJBuySaleViewController::buildRequestString()
{
    // An order is built from the confirmed copies, not from the fields. Each way out without a
    // request calls endOrder first, so the page does not stay in the middle of an order.
    if (m_doTradeNow) {
        if (m_orderCode.empty() || m_orderAmount.empty()) {
            alert(m_orderCode.empty() ? kEnterCode : kEnterAmount);
            endOrder();
            return std::nullopt;
        }
        auto code = requestParameterValue(m_orderCode);
        auto amount = requestParameterValue(m_orderAmount);
        if (!code || !amount) {
            alert(kIllegalParameterMessage);
            endOrder();
            return std::nullopt;
        }
        // The risk check is left out only for the one order the user accepted the risk question for.
        const bool sure = m_i_am_sure;
        // Cleared as soon as it is read, so the consent covers one request: the re-send carries
        // chkriskflag=0 and the next order carries 1 again.
        m_i_am_sure = false;
        return orderRequest(m_tradeType == 1 ? 34 : 35, "&ofcode=" + *code + "&balance=" + *amount + "&chkriskflag=" + (sure ? "0" : "1"));
    }
    // The list is asked for only while none is kept; once m_sgOrRgRs is set, this branch no longer
    // applies.
    if (m_getHq && !m_sgOrRgRs)
        return sessionString() + "&tc_mfuncno=504&tc_sfuncno=24&status=" + std::to_string(m_tradeType) + "&poststr=0&count=999";
    auto code = requestParameterValue(m_fundCode->getText());
    // Dropping the contract flag here keeps the next request from going out as a contract check
    // for a code that was refused.
    if (!code) {
        m_bSignContrect = false;
        alert(kIllegalParameterMessage);
        return std::nullopt;
    }
    // The contract check uses the code still in the field, the one the look-up before it was sent
    // for.
    if (m_bSignContrect)
        return "tc_mfuncno=500&tc_sfuncno=303&" + sessionString() + "&ofcode=" + *code;
    // Without a stored account row the fundid parameter is sent with an empty value.
    auto rows = storedAccountRows("tradeUserTCRS");
    return "TC_MFUNCNO=100&TC_SFUNCNO=24&ofcode=" + *code + "&" + sessionString() + "&fundid=" + (rows.empty() ? std::string() : rows.front().fundid);
}

// MARK: Answers

void KAVJJBuySaleViewController::parsResponseWithData(const Bytes& data, int)
{
    // The branches follow the order of buildRequestString, because the answer itself is not
    // examined to learn which request it belongs to. A new kind of request needs its place in both
    // methods.
    auto sets = answerSets(data);
    if (m_doTradeNow) {
        orderAnswer(sets);
        return;
    }
    if (m_getHq) {
        listAnswer(sets);
        return;
    }
    if (m_bSignContrect) {
        contractAnswer(sets);
        return;
    }
    lookUpAnswer(sets);
}

void KAVJJBuySaleViewController::orderAnswer(const std::vector<std::shared_ptr<KAVTCRS>>& sets)
{
    // The risk refusal is recognised by its code anywhere in the error text and handled before
    // orderAnswered, which therefore does not see it. The full text becomes both the dialog's
    // title and m_riskQuestion, and that match is how the button handler knows the dialog again.
    if (!sets.empty() && sets.front()->isError()) {
        const std::string error = sets.front()->getError().value_or("");
        if (error.find(kRiskRefusal) != std::string::npos) {
            endOrder();
            m_riskQuestion = error;
            dialogOKCancelActionWithTitle(error, "");
            return;
        }
    }
    // Only an accepted order empties the form; a refused one stays for the user to correct.
    if (orderAnswered(sets)) {
        Reset();
        alert(typeWord() + "已提交，请在当日委托中查询");
    }
}

void KAVJJBuySaleViewController::alertViewClickedButtonAtIndex(UIAlertView* alertView, int buttonIndex)
{
    // Other alerts can report here too, so only the one whose title equals the pending refusal is
    // acted on.
    if (!alertView || m_riskQuestion.empty() || alertView->title() != m_riskQuestion)
        return;
    // Cleared for either button, so one question can lead to one re-send at most. Index 0 is the
    // accepting button.
    m_riskQuestion.clear();
    if (buttonIndex != 0)
        return;
    // The consent has to be set before beginOrder, since buildRequestString reads it while
    // building the request. m_orderCode and m_orderAmount are left as they were confirmed.
    m_i_am_sure = true;
    beginOrder();
}

// The sets are told apart by position: the fund's facts first, then the cash, then the customer's
// risk match. An error or an empty result in the first ends the method, while an error in one of
// the others is only reported and the rest is still shown.
void KAVJJBuySaleViewController::lookUpAnswer(const std::vector<std::shared_ptr<KAVTCRS>>& sets)
{
    if (sets.empty())
        return;
    auto& facts = *sets[0];
    if (facts.isError()) {
        alert(facts.getError().value_or(""));
        return;
    }
    if (facts.rowsAffected() == 0) {
        alert(kUnknownFund);
        clearFundFacts();
        return;
    }
    facts.moveToIndex(0);
    m_fundName->setText(text(facts, "ofname"));
    m_fundState->setText(text(facts, "status_name"));
    m_fundValue->setText(text(facts, "nav"));
    m_riskLabel->setText(text(facts, "fund_risklevel_name"));
    const std::string flag = text(facts, "en_other_flag");
    // The seventh character decides, and the length test comes first so that a short flag is not
    // read past its end. "00000010" needs a contract; "0000001" has only seven characters and does
    // not.
    const bool needsContract = flag.size() >= 8 && flag[6] == '1';
    if (needsContract) {
        // Kept now because contractAnswer looks only at errors and the row count, and openSigning
        // needs these four values later.
        m_strTACode = text(facts, "tacode");
        m_strExchangeName = text(facts, "exchange_name");
        m_strOFCode = text(facts, "ofcode");
        m_strOFName = text(facts, "ofname");
    }
    // An answer without the cash or the risk set leaves what is shown of them.
    if (sets.size() > 1) {
        if (sets[1]->isError()) {
            alert(sets[1]->getError().value_or(""));
        } else {
            sets[1]->moveToIndex(0);
            m_moneyCanUsed->setText(text(*sets[1], "fundavl"));
        }
    }
    if (sets.size() > 2) {
        if (sets[2]->isError()) {
            alert(sets[2]->getError().value_or(""));
        } else {
            sets[2]->moveToIndex(0);
            m_suiteLabel->setText(text(*sets[2], "client_risklevel_name"));
            // Only the exact text "0" turns the warning on; confirmationPanel reads this flag to
            // choose its text and layout.
            m_flagForRisk = text(*sets[2], "enable_flag") == "0";
        }
    }
    // Sent last, after the cash and risk sets have been used. The flag must be set before
    // makeRequest, or the same look-up would go out again.
    if (needsContract) {
        m_bSignContrect = true;
        makeRequest();
    }
}

// Leaves the cash alone, because it belongs to the customer and not to the unknown fund. The typed
// code stays for correction.
void KAVJJBuySaleViewController::clearFundFacts()
{
    for (auto* label : { &m_fundName, &m_fundState, &m_fundValue, &m_riskLabel, &m_suiteLabel })
        (*label)->setText("");
}

void KAVJJBuySaleViewController::contractAnswer(const std::vector<std::shared_ptr<KAVTCRS>>& sets)
{
    // Dropped before any return, so whatever the answer says, the next request is an ordinary
    // look-up again.
    m_bSignContrect = false;
    if (sets.empty())
        return;
    if (sets[0]->isError()) {
        alert(sets[0]->getError().value_or(""));
        return;
    }
    // One row or more means a contract exists, and the order form is simply left as it is.
    if (sets[0]->rowsAffected() > 0)
        return;
    // The handler is handed to the page's own alert, so it holds the page weakly rather than
    // letting the page keep itself alive.
    std::weak_ptr<KAVJJBuySaleViewController> page = sharedAs<KAVJJBuySaleViewController>();
    setClickButtonOK([page] {
        if (auto self = page.lock())
            self->openSigning();
    });
    setClickButtonCancel(nullptr);
    customAlert(kContractMessage, "温馨提示", "签署", std::string("取消"));
}

// Uses the values kept by the last look-up that asked for a contract, not the current field text.
// They are set before the push, so the signing page has them when it is shown.
void KAVJJBuySaleViewController::openSigning()
{
    auto signing = std::make_shared<RMQTSignatureAndContractViewController>();
    signing->setTitle("详情");
    signing->setStrTACode(m_strTACode);
    signing->setStrExchangeName(m_strExchangeName);
    signing->setStrOFCode(m_strOFCode);
    signing->setStrOFName(m_strOFName);
    pushControllerOnMainNavigation(signing);
}

// MARK: The fund list

void KAVJJBuySaleViewController::chooseRow(int row)
{
    // Row 0 is the fund code row, the only one here with something to choose.
    if (row == 0)
        showFundList();
}

void KAVJJBuySaleViewController::showFundList(UIButton*)
{
    // Once a list or picker exists, it is opened again without a request.
    if (m_sgOrRgRs || m_myPicker) {
        openListSlot();
        return;
    }
    m_getHq = true;
    makeRequest();
}

// Ends editing in both fields before the picker opens. The 1 is the slot number that
// choicePickViewContent tests for.
void KAVJJBuySaleViewController::openListSlot()
{
    if (m_liftingField)
        m_liftingField->resignFirstResponder();
    m_fundCode->resignFirstResponder();
    InitContentOfPullDown(1, -10, m_myPicker, 44, -2);
}

void KAVJJBuySaleViewController::listAnswer(const std::vector<std::shared_ptr<KAVTCRS>>& sets)
{
    // Cleared first, so that an error or an empty list does not make the next look-up's answer be
    // read as a list.
    m_getHq = false;
    if (sets.empty()) {
        alert(kUndecodable);
        return;
    }
    if (sets[0]->isError()) {
        alert(sets[0]->getError().value_or(""));
        return;
    }
    if (sets[0]->rowsAffected() == 0) {
        alert(m_tradeType == 1 ? "没有可认购基金!" : "没有可申购基金!");
        return;
    }
    // Only a list with rows is kept. After an error or an empty answer, the next tap therefore
    // asks the server again.
    m_sgOrRgRs = sets[0];
    if (!m_myPicker) {
        m_myPicker = std::make_shared<UIPickerView>(CGRectMake(0, 44, UIScreen::mainScreen().bounds().size.width, 180));
        m_myPicker->setShowsSelectionIndicator(true);
        m_myPicker->setDelegate(sharedAs<UIPickerViewDelegate>());
        m_myPicker->setDataSource(sharedAs<UIPickerViewDataSource>());
    }
    openListSlot();
}

int KAVJJBuySaleViewController::numberOfRowsInComponent(UIPickerView& pickerView, int)
{
    // Gives 0 for another picker and for a list not yet loaded; choicePickViewContent relies on
    // this as its test for having something to pick.
    return &pickerView == m_myPicker.get() && m_sgOrRgRs ? m_sgOrRgRs->rowsAffected() : 0;
}

std::string KAVJJBuySaleViewController::titleForRow(UIPickerView& pickerView, int row, int)
{
    if (&pickerView != m_myPicker.get() || !m_sgOrRgRs || row < 0 || row >= m_sgOrRgRs->rowsAffected())
        return {};
    // Moves the current row of the shared set, so after the picker has drawn its titles the set
    // may stand on any row.
    m_sgOrRgRs->moveToIndex(row);
    return "基金:" + text(*m_sgOrRgRs, "ofname") + " 净值:" + text(*m_sgOrRgRs, "nav");
}

void KAVJJBuySaleViewController::choicePickViewContent(int slot)
{
    if (slot != 1 || !m_myPicker || numberOfRowsInComponent(*m_myPicker, 0) <= 0)
        return;
    // Drops the order state first, since otherwise the look-up below would be built as an order.
    m_doTradeNow = false;
    // Moves to the chosen row again because titleForRow shifts it. The row count is above zero
    // here, so the clamp has a valid range: with three rows, -1 becomes 0 and 5 becomes 2.
    m_sgOrRgRs->moveToIndex(std::clamp(m_myPicker->selectedRowInComponent(0), 0, m_sgOrRgRs->rowsAffected() - 1));
    m_fundCode->setText(text(*m_sgOrRgRs, "ofcode"));
    lookUp();
}

void KAVJJBuySaleViewController::myTextField(KAVTextField& field, size_t)
{
    // The amount field has the same delegate, so its reports have to be passed over.
    if (&field == m_fundCode.get())
        lookUp();
}

void KAVJJBuySaleViewController::myTextFieldReturn(KAVTextField& field)
{
    if (&field == m_fundCode.get() && !m_fundCode->getText().empty())
        lookUp();
}

// MARK: Confirmation

void KAVJJBuySaleViewController::onCommandOK()
{
    // A second press is ignored while an order is under way and the network indicator is still
    // showing.
    if (m_doTradeNow && UIApplication::sharedApplication().isNetworkActivityIndicatorVisible())
        return;
    const std::string code = m_fundCode->getText();
    const std::string amount = m_tradePrice->getText();
    if (code.empty()) {
        alert(kEnterCode);
        return;
    }
    if (amount.empty()) {
        alert(kEnterAmount);
        return;
    }
    // Two tests must both pass: the text has to be a number, and it has to keep to the decimals
    // allowed for funds.
    if (!isValidNumberText(amount) || !TypedNumber::isWellTyped(amount, TypedNumber::kFundDecimals)) {
        alert(kBadAmount);
        return;
    }
    // Nothing is sent yet; the order starts only when the box's confirm button calls
    // buttonClickConfirm.
    m_showTradeControllerAlertView2 = makeTradeBox(confirmationPanel(), kConfirmBoxTag, 4);
}

std::shared_ptr<UIView> KAVJJBuySaleViewController::confirmationPanel()
{
    const double screenWidth = UIScreen::mainScreen().bounds().size.width;
    const double width = screenWidth - 25;
    // The warning adds 45 points throughout: the panel grows from 165 to 210, the summary moves
    // from 45 to 90 and the buttons from 105 to 150. Either way 20 points stay free below the
    // buttons, so these numbers have to change together.
    auto panel = std::make_shared<UIView>(m_flagForRisk ? CGRectMake(0, -60, width, 210) : CGRectMake(0, -30, width, 165));
    panel->setBackgroundColor(panelColour());
    auto title = std::make_shared<UILabel>(CGRectMake(0, 20, width, 30));
    title->setText(m_tradeType == 1 ? "基金认购确认" : "基金申购确认");
    title->setTextColor(UIColor::whiteColor());
    title->setFont(UIFont::boldSystemFontOfSize(19));
    title->setTextAlignment(NSTextAlignmentCenter);
    title->setBackgroundColor(UIColor::clearColor());
    panel->addSubview(title);
    double summaryY = 45;
    if (m_flagForRisk) {
        auto warning = std::make_shared<UILabel>(CGRectMake(10, 45, width - 20, 50));
        warning->setText(kRiskWarning);
        warning->setTextColor(UIColor::whiteColor());
        warning->setFont(UIFont::systemFontOfSize(15));
        warning->setNumberOfLines(0);
        warning->setBackgroundColor(UIColor::clearColor());
        panel->addSubview(warning);
        summaryY = 90;
    }
    auto summary = std::make_shared<UILabel>(CGRectMake(10, summaryY, width - 20, 50));
    summary->setText("基金名称 : " + m_fundName->text() + "\n" + typeWord() + "金额 : " + m_tradePrice->getText());
    summary->setTextColor(UIColor::whiteColor());
    summary->setFont(UIFont::systemFontOfSize(17));
    summary->setNumberOfLines(0);
    summary->setBackgroundColor(UIColor::clearColor());
    panel->addSubview(summary);
    const double buttonY = m_flagForRisk ? 150 : 105;
    // On a 320 point screen each button is 130 wide: cancel spans 10 to 140 and confirm 150 to
    // 280, inside a panel of 295.
    const double buttonWidth = (screenWidth - 60) / 2;
    auto cancel = UIButton::buttonWithType(UIButtonType::Custom);
    cancel->setFrame(CGRectMake(10, buttonY, buttonWidth, 40));
    cancel->setTitle("取消", UIControlStateNormal);
    cancel->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    cancel->setBackgroundImage(UIImage::imageNamed("button_grey"), UIControlStateNormal);
    cancel->setBackgroundImage(UIImage::imageNamed("button_grey_pressed"), UIControlStateHighlighted);
    // Whatever its name suggests, pressoKButton is the cancel handler; confirming goes to
    // buttonClickConfirm.
    cancel->addTarget(this, &KAVJJBuySaleViewController::pressoKButton, UIControlEventTouchUpInside);
    panel->addSubview(cancel);
    auto confirm = UIButton::buttonWithType(UIButtonType::Custom);
    confirm->setFrame(CGRectMake(buttonWidth + 20, buttonY, buttonWidth, 40));
    confirm->setTitle("确定", UIControlStateNormal);
    confirm->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    confirm->setBackgroundImage(UIImage::imageNamed("button_red_short"), UIControlStateNormal);
    confirm->setBackgroundImage(UIImage::imageNamed("button_red_short_pressed"), UIControlStateHighlighted);
    confirm->addTarget(this, &KAVJJBuySaleViewController::buttonClickConfirm, UIControlEventTouchUpInside);
    panel->addSubview(confirm);
    return panel;
}

void KAVJJBuySaleViewController::pressoKButton(UIButton*)
{
    // Leaves the order state and closes the box; the fields keep what was typed.
    m_doTradeNow = false;
    closeBox(m_showTradeControllerAlertView2);
}

void KAVJJBuySaleViewController::buttonClickConfirm()
{
    closeBox(m_showTradeControllerAlertView2);
    // The copies are taken before beginOrder because the request is built from them, and a later
    // re-send uses them even if the fields have changed.
    m_orderCode = m_fundCode->getText();
    m_orderAmount = m_tradePrice->getText();
    beginOrder();
}

// Also empties the cash, unlike clearFundFacts. The loaded fund list and the confirmed order
// copies are not touched, so the list opens again without a request.
void KAVJJBuySaleViewController::Reset()
{
    m_fundCode->setText("");
    m_tradePrice->setText("");
    for (auto* label : { &m_fundName, &m_fundState, &m_fundValue, &m_moneyCanUsed, &m_riskLabel, &m_suiteLabel })
        (*label)->setText("");
}
