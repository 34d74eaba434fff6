/*
 * Runs the fund order form as a small state machine held in frameStatus: Information once a fund
 * is chosen, Funds when its answer has been taken, Order after the confirmation sheet.
 * buildRequestString picks the request by that state and parsResponseWithData reads the answer by
 * it, so the state has to be set before makeRequest. Subclasses replace request builders, texts
 * and the fourth row while this sequence stays. m_orderLatch joins the sheet to the order:
 * confirming arms it and building the order takes it, so a repeated request does not order again.
 */
#include "trade/Funds/RMQTEtfTradeController.h"

#include "market/RMQTStockFinderViewController.h"
#include "network/KAVNetwork.h"
#include "network/KAVParamter.h"
#include "network/KAVStock.h"
#include "network/KAVTCRS.h"
#include "network/LinkParameters.h"
#include "network/SharedFunctions.h"
#include "network/TradeRequestPrefix.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/RegexPredicate.h"
#include "platform/foundation/StringFormat.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPickerView.h"
#include "platform/ui/UIScreen.h"
#include "trade/kit/TradeFormParts.h"
#include "trade/kit/TypedNumber.h"
#include "uikit/RMQTCustomLabel.h"

#include <cmath>

namespace {

constexpr double kEtfRowHeight = 35;

// The confirmation text is a format whose %@ takes the typed quantity; the other three are shown
// as they stand.
struct EtfTypeTexts {
    const char* quantity;
    const char* confirmation;
    const char* badQuantity;
    const char* success;
};

// The texts of the three money-fund orders by type; other types read as the purchase.
const EtfTypeTexts& etfTexts(int type)
{
    static const EtfTypeTexts texts[] = {
        { "认购数量", "认购数量：%@\n", "认购数量输入错误", "认购已提交，请在当日委托中查询！" },
        { "申购数量", "申购数量：%@\n", "申购数量输入错误", "申购已提交，请在当日委托中查询！" },
        { "赎回份额", "赎回份额：%@\n", "赎回份额输入错误", "赎回已提交，请在当日委托中查询！" },
    };
    // Maps each type to one of the three entries, so the index cannot leave the table: type 7 or
    // -1 gives entry 1.
    return texts[type == 0 ? 0 : type == 2 ? 2 : 1];
}

}

RMQTEtfTradeController::~RMQTEtfTradeController()
{
    // The keyboard blocks hold a bare this, so they must not outlive the object. weak_from_this
    // can still be used during destruction, where shared_from_this would throw, and it is the same
    // owner that observeKeyboard registers.
    NSNotificationCenter::defaultCenter().removeObserver(std::weak_ptr<const void>(weak_from_this()));
}

// MARK: Set-up

void RMQTEtfTradeController::viewWillDidLoad()
{
    // buildForm creates m_stockCode, so a set pointer means the form already stands. A second pass
    // would add its views and observers twice.
    if (m_stockCode)
        return;
    encryptData = true;
    compressData = false;
    willRequestDidLoad = false;
    removeToolbarForContent();
    buildForm();
    // Needs the label that buildForm has just made. m_keys in turn has to exist before the
    // keyboard observers are added, because their handlers use it without a test.
    m_account.fill(m_gdhLabel);
    m_keys = std::make_unique<NewShareFormKeys>(*this, UIControl::Action(this, &RMQTEtfTradeController::Done));
    m_keys->endEditingOnTap(*contentView);
    observeKeyboard();
}

std::shared_ptr<UITextField> RMQTEtfTradeController::makeField(double y, const char* placeholder)
{
    // Leaves 90 points for the row's title and 10 at the right edge: a view 320 wide gives a field
    // of 220.
    const double width = view()->bounds().size.width - 100;
    auto field = std::make_shared<UITextField>(CGRectMake(90, y, width, kEtfRowHeight - 2));
    field->setFont(getDefaultFont());
    field->setPlaceholder(placeholder);
    field->setKeyboardType(UIKeyboardType::NumberPad);
    field->setBackgroundColor(UIColor::whiteColor());
    field->layer().setBorderColor(UIColor::grayColor());
    field->layer().setBorderWidth(0.5);
    field->layer().setCornerRadius(1);
    // An empty view 5 points wide keeps the typed text off the border.
    field->setLeftView(std::make_shared<UIView>(CGRectMake(0, 0, 5, kEtfRowHeight)));
    field->setLeftViewMode(UITextFieldViewMode::Always);
    field->setDelegate(sharedAs<UITextFieldDelegate>());
    contentView->addSubview(field);
    return field;
}

// Lays out five rows 40 points apart, with titles at 7, 47, 87, 127 and 167. Each box starts one
// point lower than its title and is two points shorter, 33 against 35, which centres it on the
// row.
void RMQTEtfTradeController::buildForm()
{
    contentView->setBackgroundColor(UIColor::colorWithWhite(0.965, 1));
    const double width = view()->bounds().size.width - 100;
    const UIFont font = getDefaultFont();
    auto rowLabel = [&](const std::string& text, double y) {
        auto label = std::make_shared<UILabel>(CGRectMake(10, y, 90, kEtfRowHeight));
        label->setText(text);
        label->setFont(font);
        contentView->addSubview(label);
        return label;
    };
    auto shown = [&](double y) {
        auto label = std::make_shared<RMQTCustomLabel>(CGRectMake(90, y, width, kEtfRowHeight - 2));
        label->setContentOffset(UIEdgeInsetsMake(0, 5, 0, 0));
        label->setFont(font);
        contentView->addSubview(label);
        return label;
    };
    rowLabel("股东代码", 7);
    auto box = makeTradeChooserBox(CGRectMake(90, 8, width, kEtfRowHeight - 2), UIColor::blackColor(), UIFont::systemFontOfSize(16));
    m_gdhLabel = box.label;
    box.button->addTarget(this, &RMQTEtfTradeController::onAccount, UIControlEventTouchUpInside);
    contentView->addSubview(box.view);
    rowLabel("基金代码", 47);
    m_stockCode = makeField(48, "");
    m_stockCode->addTarget(this, &RMQTEtfTradeController::onCodeChanged, UIControlEventEditingChanged);
    addNewShareSearchButton(*m_stockCode, UIControl::Action(this, &RMQTEtfTradeController::onSearch));
    rowLabel("基金名称", 87);
    m_fundNameLabel = shown(88);
    // The titles that depend on the order type are asked for once, here, so the type has to be set
    // before the form is built.
    m_fourthLabel = rowLabel(fourthRowTitle(), 127);
    m_availableFund = shown(128);
    m_quantityLabel = rowLabel(quantityTitle(), 167);
    m_volume = makeField(168, "单位: 份");
    // Rounded down to a whole point: a content height of 460.5 puts the buttons at 355.
    const double top = std::floor(contentView->bounds().size.height - 105);
    addNewShareFormButtons(*contentView, top, "确定", UIControl::Action(this, &RMQTEtfTradeController::onReset),
        UIControl::Action(this, &RMQTEtfTradeController::onConfirm));
}

void RMQTEtfTradeController::observeKeyboard()
{
    std::weak_ptr<const void> owner = weak_from_this();
    auto& centre = NSNotificationCenter::defaultCenter();
    centre.addObserver(owner, UIKeyboardWillShowNotification, [this](const NSNotification&) { keyboardWillShow(); });
    centre.addObserver(owner, UIKeyboardWillHideNotification, [this](const NSNotification&) { keyboardWillHide(); });
}

void RMQTEtfTradeController::viewDidAppear(bool animated)
{
    // No refresh timer: the form asks only for what the user typed.
    UIViewController::viewDidAppear(animated);
    // Leaving the screen cancels what was pending, so a complete code still at the information
    // step is looked up again on return.
    if (frameStatus == Information && m_stockCode && m_stockCode->text().size() == 6)
        makeRequest();
}

void RMQTEtfTradeController::viewWillDisappear(bool animated)
{
    KAVNetwork::shareNetwork().cancel();
    KAVViewControllers::viewWillDisappear(animated);
}

std::string RMQTEtfTradeController::quantityTitle() const { return etfTexts(m_etfTradeType).quantity; }
std::string RMQTEtfTradeController::successText() const { return etfTexts(m_etfTradeType).success; }
std::string RMQTEtfTradeController::badQuantityText() const { return etfTexts(m_etfTradeType).badQuantity; }

// MARK: Requests

std::optional<std::string> RMQTEtfTradeController::informationRequest(const std::string& code)
{
    return makeTradeRequestString(4) + stringWithFormat(m_etfTradeType == 2 ? "&stkcode=%@&hbjjsh=1&creditflag=5" : "&stkcode=%@&hbjjsh=0&creditflag=5", code);
}

std::optional<std::string> RMQTEtfTradeController::fundsRequest(const std::string&)
{
    // Without a menu no funds are asked for, and the fourth row keeps what the information answer
    // gave. The fund code is not used, as the money available does not depend on the fund.
    if (!viewMenu())
        return std::nullopt;
    return makeTradeRequestStringWithFunction(500, 2, false);
}

// The closing part of an order, shared with subclasses that write their own beginning. The account
// pieces come from the picker's current choice and the password from the shared parameters at the
// moment of building.
std::string RMQTEtfTradeController::orderTail(const std::string& code, const std::string& amount) const
{
    return m_account.fundAccountPiece() + "&password=" + KAVParamter::shareParamter().getStringForKey("tradepassword").value_or("")
        + "&stock_code=" + code + "&" + m_account.code().value_or("") + "&stock_account=" + m_account.secuid() + "&entrust_amount=" + amount;
}

std::optional<std::string> RMQTEtfTradeController::orderRequest(const std::string& code, const std::string& amount)
{
    static const int functions[] = { 900, 200, 201 };
    // The type indexes the table, so the range test must come first. Type 0 gives 900, type 1
    // gives 200 and type 2 gives 201; only type 0 adds entrust_prop.
    if (m_etfTradeType < 0 || m_etfTradeType > 2)
        return std::nullopt;
    return makeTradeRequestString(functions[m_etfTradeType]) + (m_etfTradeType == 0 ? "&entrust_prop=3" : "") + "&tc_service=300&tc_isunicode=1"
        + orderTail(code, amount) + "&exchange_type=" + plainParameterValue(_strMarket);
}

std::optional<std::string> RMQTEtfTradeController::buildRequestString()
{
    // Tested in every state and ahead of the latch, so a code that cannot be sent does not use up
    // the user's confirmation.
    auto code = requestParameterValue(m_stockCode->text());
    if (!code) {
        showAlertMessage(kIllegalParameterMessage, std::nullopt);
        return std::nullopt;
    }
    switch (frameStatus) {
    case Information:
        return informationRequest(*code);
    case Funds:
        return fundsRequest(*code);
    case Order: {
        // A request asked for again (a broken connection, a renewed session) must not send the order twice.
        if (!m_orderLatch.take(kUnconfirmed))
            return std::nullopt;
        // The latch is already taken here, so an amount or type that yields no order text needs a
        // new confirmation before another attempt.
        auto amount = requestParameterValue(m_volume->text());
        auto text = amount ? orderRequest(*code, *amount) : std::nullopt;
        if (!text)
            return std::nullopt;
        // Raised only when an order text is really returned. orderAnswered and
        // requestErrorWithError lower it again for the requests that follow.
        noTryRequest = true;
        return text;
    }
    default:
        return std::nullopt;
    }
}

// MARK: Answers

void RMQTEtfTradeController::parsResponseWithData(const Bytes& data, int)
{
    if (frameStatus == Order) {
        orderAnswered(data);
        return;
    }
    auto sets = KAVTCRS::buildMuTableTCRSWithData(data);
    // An empty look-up answer changes neither the state nor the form.
    if (sets.empty() || sets[0]->fieldCount() == 0)
        return;
    auto& set = *sets[0];
    set.fetchFirst();
    if (set.isError()) {
        showAlertMessage(set.getError().value_or(""), std::nullopt);
        return;
    }
    if (frameStatus == Information) {
        takeInformation(set);
        // The state moves on before the request, because buildRequestString chooses by it. Left at
        // Information, each answer would set off the same look-up again.
        frameStatus = Funds;
        makeRequest();
        // The information answer fills the fourth row too, until the funds answer comes.
        showFourthRow(set);
        return;
    }
    if (frameStatus == Funds)
        showFourthRow(set);
}

// Takes the name, market and account for the coming order from the information answer. A missing
// name becomes empty text, so the name of the fund chosen before does not reach the confirmation
// sheet.
void RMQTEtfTradeController::takeInformation(KAVTCRS& set)
{
    m_stockName = set.toStringWithFieldName("stkname").value_or("");
    m_fundNameLabel->setText(m_stockName);
    const std::string market = set.toStringWithFieldName("market").value_or("");
    takeMarket(market);
    // The main account of the fund's market becomes the order's; without one the account stays.
    m_account.takeMainAccountOf(market);
}

void RMQTEtfTradeController::showFourthRow(KAVTCRS& set)
{
    // An answer without fundavl leaves the row alone; "1200.50" shows as "1200.50 元".
    if (auto funds = set.toStringWithFieldName("fundavl"))
        m_availableFund->setText(stringWithFormat("%@ 元", *funds));
}

void RMQTEtfTradeController::orderAnswered(const Bytes& data)
{
    noTryRequest = false;
    auto sets = KAVTCRS::buildMuTableTCRSWithData(data);
    // Unlike an empty look-up, this is told to the user, because the answer does not say what
    // became of the order.
    if (sets.empty() || sets[0]->fieldCount() == 0) {
        showAlertMessage(kOddAnswer, std::nullopt);
        return;
    }
    auto& set = *sets[0];
    set.fetchFirst();
    if (set.isError()) {
        showAlertMessage(set.getError().value_or(""), std::nullopt);
        return;
    }
    // An order the server did not take says why; the form keeps what the user typed for correcting.
    // Only an accepted order empties it.
    const std::string info = set.toStringWithFieldName("error_info").value_or("");
    if (info.empty())
        Reset();
    showAlertMessage(info.empty() ? successText() : info, std::nullopt);
}

void RMQTEtfTradeController::requestErrorWithError(const NSError& error)
{
    noTryRequest = false;
    KAVViewControllers::requestErrorWithError(error);
}

// MARK: Taking a fund

void RMQTEtfTradeController::stockCodeFieldChange(UITextField* field)
{
    // Only exactly six characters start the look-up: "12345" does nothing, "123456" asks and
    // closes the keyboard.
    if (!field || field->text().size() != 6)
        return;
    frameStatus = Information;
    makeRequest();
    field->resignFirstResponder();
}

void RMQTEtfTradeController::showSearchController(UIButton*)
{
    Done();
    RMQTStockFinderViewController::openForOrderForm(sharedAs<RMQTStockFinderViewControllerDelegate>(), false);
}

void RMQTEtfTradeController::selectStock(const std::shared_ptr<KAVStock>& stock)
{
    // The finder closes even when no stock was chosen; the form then keeps its code.
    RMQTStockFinderViewController::popFromMainNavigation();
    if (!stock)
        return;
    m_stockCode->setText(stock->code());
    // The look-up is started here directly, with no need for an editing event from the field.
    frameStatus = Information;
    makeRequest();
}

// MARK: Confirming

bool RMQTEtfTradeController::isValidQuantity(const std::string& text)
{
    // All four tests must pass, and they stop at the first failure, so empty text never reaches
    // the number checks.
    return !text.empty() && isValidNumberText(text) && RegexPredicate::matches(text, kQuantityPattern)
        && TypedNumber::isWellTyped(text, TypedNumber::kFundDecimals);
}

// Tests the code, the quantity and the account in that order and stops at the first failure with
// its own message. Nothing is sent from here: the sheet only repeats the order, and its answer
// arrives in actionSheetClickedButtonAtIndex.
void RMQTEtfTradeController::onCommandOK()
{
    if (m_stockCode->text().empty()) {
        showAlertMessage(kEnterCode, std::nullopt);
        return;
    }
    if (!isValidQuantity(m_volume->text())) {
        showAlertMessage(badQuantityText(), std::nullopt);
        return;
    }
    if (m_account.secuid().empty()) {
        showAlertMessage(kNoAccount, std::nullopt);
        return;
    }
    const std::string title = std::string("请确认您的操作\n") + stringWithFormat(fundKindTitle() + "：%@\n", m_stockName)
        + stringWithFormat("基金代码：%@\n", m_stockCode->text()) + stringWithFormat(etfTexts(m_etfTradeType).confirmation, m_volume->text());
    m_sheet = std::make_shared<UIActionSheet>(title, sharedAs<UIActionSheetDelegate>(), "取消", "确定");
    m_sheet->setActionSheetStyle(UIActionSheetStyle::Default);
    m_sheet->showInView(contentView.get());
}

void RMQTEtfTradeController::actionSheetClickedButtonAtIndex(UIActionSheet*, int buttonIndex)
{
    m_sheet = nullptr;
    // Button 0 confirms; another index drops the sheet and leaves the state and latch untouched.
    if (buttonIndex != 0)
        return;
    // State and latch are both set before the request, since buildRequestString reads the one and
    // takes the other. Without arming, the order would be held back as a repeat.
    frameStatus = Order;
    m_orderLatch.arm();
    makeRequest();
}

// Empties the typed and shown values but leaves the chosen account, so the next order can go on
// with it.
void RMQTEtfTradeController::Reset()
{
    m_stockCode->setText("");
    m_availableFund->setText("");
    m_volume->setText("");
    m_fundNameLabel->setText("");
}

// MARK: Account picker

void RMQTEtfTradeController::showUserAccountList(UIButton*) { m_account.open(*this); }
// The picker's rows, titles and choices all go through m_account, the same object that onCommandOK
// checks and orderTail reads, so the account picked is the one ordered with.
int RMQTEtfTradeController::numberOfRowsInComponent(UIPickerView&, int) { return m_account.rowCount(); }
std::string RMQTEtfTradeController::titleForRow(UIPickerView&, int row, int) { return m_account.titleForRow(row); }
void RMQTEtfTradeController::choicePickViewContent(int slot) { m_account.confirm(slot); }
void RMQTEtfTradeController::changeTradeAccountType(int index) { m_account.choose(index); }

// MARK: Keyboard

bool RMQTEtfTradeController::textFieldShouldReturn(UITextField& textField)
{
    textField.resignFirstResponder();
    return true;
}

void RMQTEtfTradeController::textFieldDidBeginEditing(UITextField& textField) { m_editing = &textField; }

void RMQTEtfTradeController::textFieldDidEndEditing(UITextField& textField)
{
    // Cleared only if it is still this field, because another may have begun editing before this
    // one reports its end.
    if (m_editing == &textField)
        m_editing = nullptr;
    Done();
}

// Relies on m_keys, which viewWillDidLoad creates.
void RMQTEtfTradeController::Done() { m_keys->endEditing({ m_volume.get(), m_stockCode.get() }); }

void RMQTEtfTradeController::keyboardWillShow()
{
    // The extra key is meant for the form's two number-pad fields. The condition is handed over as
    // well, so it can be tested again when the key is due, as editing may have ended or moved by
    // then.
    if (m_editing && (m_editing == m_stockCode.get() || m_editing == m_volume.get()))
        m_keys->showKeySoon([this] { return m_editing && (m_editing == m_stockCode.get() || m_editing == m_volume.get()); });
}

void RMQTEtfTradeController::keyboardWillHide() { m_keys->removeKey(); }
