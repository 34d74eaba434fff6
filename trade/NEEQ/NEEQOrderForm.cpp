/*
 * Builds the order form that the NEEQ pages share and carries an order from typing to answer. A
 * code of six characters sends a lookup; the order button runs the checks and opens a dialog, and
 * its consent sends the order. Both go through `sendStep`, which notes the step in `m_RTSOrder`;
 * the derived page builds the request from that value and the answer is routed by it. Orders also
 * need a latch, armed on consent and taken when the request is built. Derived pages add rows,
 * checks and confirmation lines through virtual methods, and their fields must come from
 * `makeField`.
 */
#include "trade/NEEQ/NEEQOrderForm.h"

#include "network/KAVNetwork.h"
#include "network/KAVParamter.h"
#include "network/KAVTCRS.h"
#include "network/LinkParameters.h"
#include "network/SharedFunctions.h"
#include "network/TradeRequestPrefix.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/PerformRequest.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/TextEncoding.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPickerView.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UITouch.h"
#include "trade/kit/HKFormParts.h"
#include "trade/kit/KAVRZRQAccounts.h"
#include "trade/kit/TradeFormParts.h"
#include "trade/kit/TypedNumber.h"
#include "uikit/KAVKeyboardDoneKey.h"

#include <algorithm>
#include <cstdlib>

NEEQOrderForm::NEEQOrderForm()
    : m_doneKey(std::make_unique<KAVKeyboardDoneKey>(UIControl::Action(this, &NEEQOrderForm::Done)))
{
}

// The key's action points at this page, so the key must be gone before the page is.
NEEQOrderForm::~NEEQOrderForm() { m_doneKey->remove(); }

// MARK: Set-up

std::vector<std::pair<std::string, std::string>> NEEQOrderForm::neeqAccounts()
{
    std::vector<std::pair<std::string, std::string>> accounts;
    // Every row counts, a set of one row too: a customer whose only account is a NEEQ one can trade.
    for (auto& row : storedAccountRows("tradeUserTCRS")) {
        // Incomplete rows and rows of other markets are skipped; an empty result leaves the form
        // usable for lookups but not for orders.
        if (row.complete && row.market == "6")
            accounts.emplace_back(row.label(), row.secuid);
    }
    return accounts;
}

void NEEQOrderForm::initStockHolderData()
{
    m_tradeAccountArray.clear();
    m_secuidDic.clear();
    for (auto& [text, secuid] : neeqAccounts()) {
        // Labels are the keys, so a repeated label appears once in the picker, and the `secuid` of
        // its last row wins.
        if (!m_secuidDic.contains(text))
            m_tradeAccountArray.push_back(text);
        m_secuidDic[text] = secuid;
    }
}

void NEEQOrderForm::viewWillDidLoad()
{
    m_flagForTradeTimeOut = 1;
    const double w = UIScreen::mainScreen().bounds().size.width;
    // The order matters: rows are added to the scroll view, the account row shows the first entry
    // of the account list, and a derived page's rows may use controls the common rows create.
    m_rootScollView = std::make_shared<UIScrollView>(formFrame(w));
    m_rootScollView->setBackgroundColor(UIColor::whiteColor());
    view()->addSubview(m_rootScollView);
    initStockHolderData();
    buildCommonRows(w);
    buildOwnRows(w);

    m_hideKeyboardRecognizer = std::make_shared<UITapGestureRecognizer>(TargetAction<UIGestureRecognizer>(weak_from_this(),
        [this](UIGestureRecognizer*) { endFormEditing(); }));
    // The tap closes the keyboard but still reaches the view beneath it.
    m_hideKeyboardRecognizer->setCancelsTouchesInView(false);
    m_hideKeyboardRecognizer->setDelegate(sharedAs<UIGestureRecognizerDelegate>());
    m_rootScollView->addGestureRecognizer(m_hideKeyboardRecognizer);

    // The handlers capture `this`, so they are registered with a weak owner that ties them to the
    // page's lifetime.
    std::weak_ptr<const void> owner = weak_from_this();
    auto& centre = NSNotificationCenter::defaultCenter();
    centre.addObserver(owner, UIKeyboardWillShowNotification, [this](const NSNotification&) {
        // The state is read after the delay, not when the notice comes: if editing has ended by
        // then, no field is current and `m_bAddDone` is false, so neither the lift nor the key
        // follows. The stock code field sits near the top and needs no lift.
        PerformRequest::performAfterDelay(std::weak_ptr<const void>(weak_from_this()), 0.2, [this] {
            if (currentTextField && currentTextField != m_stockCode.get())
                moveViewUp();
            if (!m_bAddDone)
                return;
            if (!m_doneKey->isShown()) {
                const double width = UIScreen::mainScreen().bounds().size.width;
                m_doneKey->showAt(CGRectMake(0, contentView->frame().size.height + 12, width / 3, 50));
            }
            // One request for the key is used up here; the next field that needs it sets the flag
            // again.
            m_bAddDone = false;
        });
    });
    centre.addObserver(owner, UIKeyboardDidHideNotification, [this](const NSNotification&) {
        if (currentTextField != m_stockCode.get())
            moveViewBack();
    });
}

std::shared_ptr<UITextField> NEEQOrderForm::makeField(const CGRect& frame, const std::string& placeholder, UIKeyboardType keyboard)
{
    auto field = makeHKInputBox(*m_rootScollView, frame, placeholder, keyboard, sharedAs<UITextFieldDelegate>());
    // `endFormEditing` looks for the active field in this list, so a field created elsewhere would
    // keep its keyboard open.
    m_fields.push_back(field);
    return field;
}

void NEEQOrderForm::buildCommonRows(double w)
{
    const std::string side = sideText();
    makeHKRowLabel(*m_rootScollView, "股东代码", 5);
    makeHKRowLabel(*m_rootScollView, "股票代码", 51);
    makeHKRowLabel(*m_rootScollView, "股票名称", 97);
    makeHKRowLabel(*m_rootScollView, side + "价格", 143);
    makeHKRowLabel(*m_rootScollView, side + "数量", 189);
    makeHKRowLabel(*m_rootScollView, salePage() ? "可卖数量" : "可买数量", 235);

    auto account = makeTradeChooserBox(CGRectMake(85, 5, w - 95, 38), UIColor::blackColor(), UIFont::systemFontOfSize(16));
    m_rootScollView->addSubview(account.view);
    m_stockHolderLabel = account.label;
    // The label's text is later the key into `m_secuidDic`; with no account it holds a notice, and
    // `commissionedOrder` refuses the order.
    m_stockHolderLabel->setText(m_tradeAccountArray.empty() ? std::string(kNoHolder) : m_tradeAccountArray.front());
    m_accountButton = account.button;
    m_accountButton->addTarget(this, &NEEQOrderForm::showUserAccountList, UIControlEventTouchUpInside);

    m_stockCode = makeField(CGRectMake(85, 51, w - 95, 38), "请输入股票代码", UIKeyboardType::NumberPad);
    m_stockCode->addTarget(this, &NEEQOrderForm::stockCodeFieldChange, UIControlEventEditingChanged);
    m_searchButton = UIButton::buttonWithType(UIButtonType::Custom);
    m_searchButton->setFrame(CGRectMake(0, 0, 26, 26));
    m_searchButton->setImage(UIImage::imageNamed("search_edittext_left_icon.png"), UIControlStateNormal);
    m_stockCode->setRightView(m_searchButton);
    m_stockCode->setRightViewMode(UITextFieldViewMode::Always);

    m_stockNameTextLabel = makeHKNameLabel(*m_rootScollView, CGRectMake(85, 97, w - 95, 38));

    // The four steppers share one action, which tells them apart by tag. On a page 320 wide, minus
    // covers 85 to 123, the field 128 to 267 and plus 272 to 310, which leaves gaps of 5.
    auto stepButton = [&](double x, double y, const char* picture, int tag) {
        auto button = UIButton::buttonWithType(UIButtonType::Custom);
        button->setFrame(CGRectMake(x, y, 38, 38));
        button->setTag(tag);
        button->setImage(UIImage::imageNamed(picture), UIControlStateNormal);
        button->addTarget(this, &NEEQOrderForm::changePrice, UIControlEventTouchUpInside);
        m_rootScollView->addSubview(button);
        m_formButtons.push_back(button);
    };
    stepButton(85, 143, "HKTrade_Subtract", kPriceDownTag);
    stepButton(w - 48, 143, "HKTrade_Add", kPriceUpTag);
    stepButton(85, 189, "HKTrade_Subtract", kCountDownTag);
    stepButton(w - 48, 189, "HKTrade_Add", kCountUpTag);
    m_stockPriceText = makeField(CGRectMake(128, 143, w - 181, 38), "单位: 元", UIKeyboardType::DecimalPad);
    m_stockCountText = makeField(CGRectMake(128, 189, w - 181, 38), "单位: 股", UIKeyboardType::NumberPad);
    m_maxNum = makeHKNameLabel(*m_rootScollView, CGRectMake(85, 235, w - 95, 38));
}

std::shared_ptr<UIButton> NEEQOrderForm::addBottomButtons(double w, double top)
{
    // At a width of 320 the buttons cover 20 to 150 and 170 to 300. The reset action is virtual,
    // so a derived page's own fields are cleared too.
    m_resetButton = makeHKBottomButton(*m_rootScollView, "重置", CGRectMake(20, top, w / 2 - 30, 45), "button_grey");
    m_resetButton->addTarget(this, &NEEQOrderForm::ResetInputValue, UIControlEventTouchUpInside);
    m_orderButton = makeHKBottomButton(*m_rootScollView, sideText(), CGRectMake(w / 2 + 10, top, w / 2 - 30, 45), "button_red_short");
    m_orderButton->addTarget(this, &NEEQOrderForm::commissionedOrder, UIControlEventTouchUpInside);
    return m_orderButton;
}

std::shared_ptr<UIButton> NEEQOrderForm::formButton(int tag) const
{
    for (auto& button : m_formButtons) {
        if (button->tag() == tag)
            return button;
    }
    // Null for a tag none of the steppers carries.
    return nullptr;
}

// MARK: Appearing and leaving

void NEEQOrderForm::viewDidAppear(bool animated)
{
    KAVViewControllers::viewDidAppear(animated);
    encryptData = true;
    compressData = true;
}

void NEEQOrderForm::viewWillDisappear(bool animated)
{
    KAVViewControllers::viewWillDisappear(animated);
    // Closes the keyboard and takes the done key away, so neither stays over the next page.
    endFormEditing();
}

// MARK: Requests

void NEEQOrderForm::sendStep(int64_t step)
{
    // Step and latch must be set before `makeRequest`, because building the request reads the one
    // and takes the other. A lookup leaves the latch unarmed and so cannot release an order.
    m_RTSOrder = step;
    if (step == orderStep())
        m_orderLatch.arm();
    makeRequest();
}

std::optional<std::string> NEEQOrderForm::fieldValue(const UITextField& field) { return requestParameterValue(field.text()); }

std::optional<std::string> NEEQOrderForm::stockLookupRequest(const std::string& typedCode, bool selling)
{
    auto code = requestParameterValue(typedCode);
    // A code that a request cannot carry is reported here, and no lookup goes out.
    if (!code) {
        showAlertMessage(std::string(kIllegalParameterMessage), std::nullopt);
        return std::nullopt;
    }
    return makeTradeRequestString(selling ? 5 : 4) + "&stkcode=" + *code;
}

std::optional<std::string> NEEQOrderForm::lookupRequest() { return stockLookupRequest(m_stockCode->text(), salePage()); }

std::optional<std::string> NEEQOrderForm::orderRequestHead()
{
    // Taken before anything else, so an order request built without a fresh consent yields
    // nothing.
    if (!m_orderLatch.take(kUnconfirmed))
        return std::nullopt;
    auto account = m_secuidDic.find(m_stockHolderLabel->text());
    auto code = fieldValue(*m_stockCode);
    auto price = fieldValue(*m_stockPriceText);
    auto amount = fieldValue(*m_stockCountText);
    // Ends without a message, since `commissionedOrder` has already tested the same values and
    // told the user.
    if (account == m_secuidDic.end() || !code || !price || !amount)
        return std::nullopt;
    // The last parameter gives the side: 1 buys, 2 sells.
    return "tc_mfuncno=500&tc_sfuncno=104" + stringWithFormat("&stock_account=%@", plainParameterValue(account->second))
        + stringWithFormat("&stock_code=%@", *code) + stringWithFormat("&entrust_price=%@", *price)
        + stringWithFormat("&entrust_amount=%@", *amount) + (salePage() ? "&entrust_bs=2" : "&entrust_bs=1");
}

// MARK: Answers

void NEEQOrderForm::parsResponseWithData(const Bytes& data, int)
{
    auto sets = KAVTCRS::buildMuTableTCRSWithData(data);
    // Guards the dereference below: without a first record set there is nothing to route.
    if (sets.empty() || !sets[0]) {
        showAlertMessage(std::string(kUndecodable), std::nullopt);
        return;
    }
    KAVTCRS& set = *sets[0];
    // Moves to the first row before a handler reads fields by name.
    set.fetchFirst();
    // The order step's number differs between the derived pages, hence the virtual call; it must
    // also differ from `kLookupStep`, which is tested first and would take the order's answer.
    if (m_RTSOrder == kLookupStep)
        lookupAnswer(set);
    else if (m_RTSOrder == orderStep())
        orderAnswer(set);
    else
        otherAnswer(set);
}

void NEEQOrderForm::orderAnswer(KAVTCRS& set)
{
    // A refused order leaves the form filled, so the user can correct it and confirm again; an
    // accepted one clears it.
    if (set.isError()) {
        showAlertMessage(set.getError().value_or(""), std::nullopt);
        return;
    }
    showAlertMessage(stringWithFormat("委托成功，合同编号：%@", set.toStringWithFieldName("ordersno").value_or("")), std::nullopt);
    ResetInputValue();
}

// MARK: Stock

void NEEQOrderForm::stockCodeFieldChange(UITextField* field)
{
    if (!field)
        return;
    // Up to five characters count as unfinished: price and quantity belonged to the former code
    // and are cleared. The sixth character, as in going from "43000" to "430001", sends the lookup
    // and closes the keyboard. An edit that leaves more than six looks up again.
    if (utf16Length(field->text()) <= 5) {
        m_stockPriceText->setText("");
        m_stockCountText->setText("");
        m_stockCountText->setPlaceholder("单位：股");
        return;
    }
    sendStep(kLookupStep);
    field->endEditing(true);
    m_doneKey->remove();
}

// MARK: Steppers

void NEEQOrderForm::changePrice(UIButton* sender)
{
    if (!sender)
        return;
    switch (sender->tag()) {
    case kPriceDownTag:
    case kPriceUpTag: {
        // An empty field reads as 0, so plus gives "0.010". From "1.20" plus gives "1.210", always
        // with three decimals, and minus stops at 0.
        const float price = std::strtof(m_stockPriceText->text().c_str(), nullptr);
        float next = sender->tag() == kPriceUpTag ? price + 0.01f : price - 0.01f;
        if (next < 0)
            next = 0;
        m_stockPriceText->setText(stringWithFormat("%.3f", static_cast<double>(next)));
        break;
    }
    case kCountDownTag:
    case kCountUpTag: {
        // Steps by 1000 from the typed number without rounding it: 1500 becomes 2500, and 500
        // lowered would be -500 and becomes 0.
        const long long count = std::strtoll(m_stockCountText->text().c_str(), nullptr, 10);
        long long next = sender->tag() == kCountUpTag ? count + 1000 : count - 1000;
        if (next < 0)
            next = 0;
        m_stockCountText->setText(std::to_string(next));
        break;
    }
    default:
        break;
    }
}

// MARK: Order

void NEEQOrderForm::commissionedOrder(UIButton*)
{
    // Just one message is shown, so the checks run in a fixed order: missing common fields, the
    // account, the derived page's own fields, characters a request cannot carry, and last the
    // number formats. Nothing is sent from here; a passed check leads to the dialog.
    const bool buy = !salePage();
    std::optional<std::string> gap;
    if (m_stockCode->text().empty())
        gap = "请输入股票代码!";
    else if (m_stockPriceText->text().empty())
        gap = buy ? "买入价格不能为空！" : "买出价格不能为空！";
    else if (m_stockCountText->text().empty())
        gap = buy ? "买入数量不能为空！" : "买出数量不能为空！";
    else if (m_tradeAccountArray.empty() || !m_secuidDic.contains(m_stockHolderLabel->text()))
        gap = "股东代码不能为空!";
    else
        gap = ownGap();
    if (!gap) {
        std::vector<const UITextField*> sent { m_stockCode.get(), m_stockPriceText.get(), m_stockCountText.get() };
        for (auto* field : ownOrderFields())
            sent.push_back(field);
        for (auto* field : sent) {
            if (!fieldValue(*field))
                gap = kIllegalParameterMessage;
        }
    }
    // Tested once the fields are known to be filled. The quantity allows no decimals, so it must
    // be a whole number.
    if (!gap && !TypedNumber::isWellTyped(m_stockPriceText->text(), kPriceDecimals))
        gap = TypedNumber::kWrongPrice;
    else if (!gap && !TypedNumber::isWellTyped(m_stockCountText->text(), 0))
        gap = TypedNumber::kWrongQuantity;
    if (gap) {
        showAlertMessage(*gap, std::nullopt);
        return;
    }
    const std::string name = m_stockNameTextLabel->text();
    const std::string message = buy
        ? stringWithFormat("您确定要买入：%@\n", name) + stringWithFormat("买入价格：%@ 元\n", m_stockPriceText->text())
            + stringWithFormat("买入数量：%@ 股\n", m_stockCountText->text())
        : stringWithFormat("您确定要卖出%@？\n", name) + stringWithFormat("卖出价格：%@ 元\n", m_stockPriceText->text())
            + stringWithFormat("卖出数量：%@ 股\n", m_stockCountText->text());
    // The derived page's lines go last, so the user confirms the extra fields along with the
    // common ones.
    dialogOKCancelActionWithTitle(buy ? "买入确定" : "卖出确定", message + confirmationTail());
}

void NEEQOrderForm::alertViewClickedButtonAtIndex(UIAlertView*, int buttonIndex)
{
    // Index 0 is the consent; another button sends nothing and leaves the form as it is.
    if (buttonIndex == 0)
        sendStep(orderStep());
}

void NEEQOrderForm::ResetInputValue()
{
    // The chosen account is kept, so the next order starts with the same one.
    m_stockCode->setText("");
    m_stockNameTextLabel->setText("");
    m_stockPriceText->setText("");
    m_stockCountText->setText("");
    m_maxNum->setText("");
}

// MARK: Accounts

void NEEQOrderForm::showUserAccountList(UIButton*)
{
    if (m_tradeAccountArray.empty())
        return;
    endFormEditing();
    // Waits for the keyboard to close before the picker opens; the weak owner covers a page that
    // goes away within the 0.3 seconds.
    PerformRequest::performAfterDelay(weak_from_this(), 0.3, [this] { openListPullDown(*this, m_tradeAccountPicker, kAccountSlot); });
}

int NEEQOrderForm::numberOfRowsInComponent(UIPickerView&, int) { return static_cast<int>(m_tradeAccountArray.size()); }

std::string NEEQOrderForm::titleForRow(UIPickerView&, int row, int)
{
    // A row outside the list gives an empty title instead of reading past the end.
    return row >= 0 && static_cast<size_t>(row) < m_tradeAccountArray.size() ? m_tradeAccountArray[static_cast<size_t>(row)] : std::string();
}

void NEEQOrderForm::choicePickViewContent(int slot)
{
    if (slot != kAccountSlot || !m_tradeAccountPicker || m_tradeAccountArray.empty())
        return;
    // The label is the sole record of the choice: checks and order request find the account by its
    // text, so it must be set to an entry of the list unchanged.
    const int row = m_tradeAccountPicker->selectedRowInComponent(0);
    m_stockHolderLabel->setText(row >= 0 && static_cast<size_t>(row) < m_tradeAccountArray.size() ? m_tradeAccountArray[static_cast<size_t>(row)]
                                                                                                   : std::string());
}

// MARK: Keyboard

bool NEEQOrderForm::doneKeyFor(const UITextField& field) const { return &field == m_stockCode.get() || &field == m_stockCountText.get(); }

void NEEQOrderForm::textFieldDidBeginEditing(UITextField& textField)
{
    currentTextField = &textField;
    // Only notes that the key is wanted; the keyboard notice shows it later. A field that does
    // without it removes a key left by the previous field.
    if (doneKeyFor(textField)) {
        m_bAddDone = true;
    } else {
        m_bAddDone = false;
        m_doneKey->remove();
    }
}

void NEEQOrderForm::textFieldDidEndEditing(UITextField& textField)
{
    // The comparison matters when another field has already become current: its pointer must not
    // be cleared by the end of the old one.
    if (currentTextField == &textField)
        currentTextField = nullptr;
    endFormEditing();
}

bool NEEQOrderForm::gestureRecognizerShouldReceiveTouch(UIGestureRecognizer*, UITouch* touch)
{
    return touchOnBareForm(touch, m_rootScollView.get());
}

void NEEQOrderForm::Done(UIButton*) { endFormEditing(); }

void NEEQOrderForm::endFormEditing()
{
    for (auto& field : m_fields) {
        // Ending a field calls `textFieldDidEndEditing`, which comes back to this method; asking
        // for the active field keeps it from ending the others as well.
        if (field->isFirstResponder())
            field->endEditing(true);
    }
    m_bAddDone = false;
    m_doneKey->remove();
}

void NEEQOrderForm::moveViewUp()
{
    // One lift at a time: moving to another field while the page is up does not raise it further.
    if (m_hasViewMoveUp)
        return;
    m_hasViewMoveUp = true;
    auto page = view();
    // The page's own lift, or more when the field being edited would still lie under the keyboard.
    double lift = keyboardLift();
    if (currentTextField) {
        // The field is measured in window coordinates to compare it with the keyboard's top. With
        // that top at 315 and the field's lower edge at 430, the need is 430 + 5 - 315 = 120,
        // which beats a page lift of 100.
        const CGRect field = currentTextField->convertRectToView(currentTextField->bounds(), nullptr);
        const double keyboardTop = UIScreen::mainScreen().bounds().size.height - UIKeyboardHeight;
        lift = std::max(lift, field.origin.y + field.size.height + 5 - keyboardTop);
    }
    // Kept because `moveViewBack` must undo this very amount, and by then the current field may be
    // another or none.
    m_lifted = lift;
    UIView::animateWithDuration(0.1, [page, lift] {
        CGRect frame = page->frame();
        frame.origin.y -= lift;
        // The height grows by what the origin loses, so the lower edge stays where it was.
        frame.size.height += lift;
        page->setFrame(frame);
    });
    pageMoved();
}

void NEEQOrderForm::moveViewBack()
{
    if (!m_hasViewMoveUp)
        return;
    m_hasViewMoveUp = false;
    CGRect frame = view()->frame();
    frame.origin.y += m_lifted;
    frame.size.height -= m_lifted;
    // A page raised by 120 returns from -120 to 0. If its frame was already put back by other
    // means, the sum would be 120 and push it down, so the frame is left alone.
    if (frame.origin.y <= 0)
        view()->setFrame(frame);
    // Told after the move in both directions, so a derived page can adjust what depends on the
    // page's position.
    pageMoved();
}
