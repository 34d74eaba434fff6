/*
 * Runs an order form in which one request path does two jobs, looking up a stock and sending an
 * order. sureToTrade picks the job, both when the request text is built and when the answer is
 * read. A six-character code starts a lookup, whose answer fills in the name, price, account and
 * largest quantity. Submit checks the fields and shows a sheet; confirming it raises the flag,
 * arms a latch and sends the order, and the answer or an error lowers the flag again. Subclasses
 * change the layout, the extra rows, the handling of a carried stock and the end of the request
 * through virtual methods.
 */
#include "trade/NEEQ/KAVSBBuySaleViewController.h"

#include "market/RMQTStockFinderViewController.h"
#include "network/KAVParamter.h"
#include "network/KAVStock.h"
#include "network/KAVTCRS.h"
#include "network/LinkParameters.h"
#include "network/SharedFunctions.h"
#include "network/TradeRequestPrefix.h"
#include "platform/foundation/PerformRequest.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/TextEncoding.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPickerView.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UITouch.h"
#include "trade/NEEQ/NEEQOrderForm.h"
#include "trade/kit/HKFormParts.h"
#include "trade/kit/KAVRZRQAccounts.h"
#include "trade/kit/NewShareFormParts.h"
#include "uikit/KAVKeyboardDoneKey.h"
#include "uikit/KAVSheetPicker.h"
#include "uikit/RMQTCustomLabel.h"

#include <cstdlib>

KAVSBBuySaleViewController::KAVSBBuySaleViewController()
    : m_doneInKeyboardButton(std::make_unique<KAVKeyboardDoneKey>(UIControl::Action(this, &KAVSBBuySaleViewController::Done)))
{
}

// The key's action points at this form, so the key is taken down before the form goes away.
KAVSBBuySaleViewController::~KAVSBBuySaleViewController() { m_doneInKeyboardButton->remove(); }

// MARK: Set-up

KAVSBBuySaleViewController::Placement KAVSBBuySaleViewController::placement() const
{
    return { 2, 42, 82, 122, 162, 8, 48, 87, 128, 168, 100, 2 };
}

std::shared_ptr<UILabel> KAVSBBuySaleViewController::makeRowLabel(const std::string& text, double y)
{
    auto label = std::make_shared<UILabel>(CGRectMake(10, y, 90, 38));
    label->setText(text);
    label->setTextColor(UIColor::grayColor());
    label->setTextAlignment(NSTextAlignmentLeft);
    label->setFont(getDefaultFont());
    label->setBackgroundColor(UIColor::clearColor());
    contentView->addSubview(label);
    return label;
}

// The order of the steps matters: the shared fields come first, then buildOwnRows, then a carried
// stock, because takeStock may write into fields made by either of the first two.
void KAVSBBuySaleViewController::viewWillDidLoad()
{
    removeToolbarForContent();
    m_flagForTradeTimeOut = 1;
    SetNavigationRightButtons(false);
    contentView->setBackgroundColor(UIColor::whiteColor());
    view()->setBackgroundColor(UIColor::whiteColor());
    if (backGroundView)
        backGroundView->setHidden(true);
    encryptData = true;
    compressData = false;
    m_selectedAccountTypeIndex = 0;

    const double screenWidth = UIScreen::mainScreen().bounds().size.width;
    // Fields start at x 90, so taking 100 off the width leaves a margin of 10 on the right: a view
    // 320 wide gives fields of 220, ending at 310.
    const double w = view()->bounds().size.width - 100;
    const Placement at = placement();
    const std::string side = sideText();
    makeRowLabel("股票代码", at.codeLabel);
    makeRowLabel("股票名称", at.nameLabel);
    makeRowLabel("股东代码", at.accountLabel);
    makeRowLabel(side + "价格", at.priceLabel);
    makeRowLabel(side + "数量", at.countLabel);

    m_stockCode = makeHKInputBox(*contentView, CGRectMake(90, at.code, w, 38), "请输入股票代码", UIKeyboardType::NumberPad, sharedAs<UITextFieldDelegate>());
    m_stockCode->addTarget(this, &KAVSBBuySaleViewController::stockCodeFieldChange, UIControlEventEditingChanged);
    // Forms without the search button also show the stock name in gray instead of black, by the
    // same test a few lines down.
    if (hasSearchButton())
        addNewShareSearchButton(*m_stockCode, UIControl::Action(this, &KAVSBBuySaleViewController::showSearchController));

    m_stockNameLabel = std::make_shared<RMQTCustomLabel>(CGRectMake(90, at.name, w, 38));
    m_stockNameLabel->setContentOffset(UIEdgeInsetsMake(0, 5, 0, 0));
    m_stockNameLabel->setTextColor(hasSearchButton() ? UIColor::blackColor() : UIColor::grayColor());
    m_stockNameLabel->setFont(getDefaultFont());
    contentView->addSubview(m_stockNameLabel);

    // The account box: the field picture, the pull-down arrow, the account and a button over it all.
    auto box = std::make_shared<UIView>(CGRectMake(0, 0, 200, 38));
    box->setBackgroundColor(UIColor::clearColor());
    auto picture = [&](const char* name, const CGRect& frame) {
        auto image = std::make_shared<UIImageView>(UIImage::imageNamed(name));
        image->setFrame(frame);
        box->addSubview(image);
    };
    picture("input1", CGRectMake(0, 0, 200, 38));
    picture("input_pulldown.png", CGRectMake(screenWidth - 123, 11, 14, 10));
    m_gdhLabel = std::make_shared<UILabel>(CGRectMake(at.accountTextX, 0, screenWidth - 160, 38));
    m_gdhLabel->setTextColor(UIColor::blackColor());
    m_gdhLabel->setFont(UIFont::systemFontOfSize(16));
    m_gdhLabel->setBackgroundColor(UIColor::clearColor());
    box->addSubview(m_gdhLabel);
    m_accountButton = UIButton::buttonWithType(UIButtonType::Custom);
    m_accountButton->setFrame(CGRectMake(0, 0, screenWidth - 100, 30));
    m_accountButton->addTarget(this, &KAVSBBuySaleViewController::showUserAccountList, UIControlEventTouchUpInside);
    box->addSubview(m_accountButton);
    box->setFrame(CGRectMake(90, at.account, w, 38));
    contentView->addSubview(box);

    m_price = makeHKInputBox(*contentView, CGRectMake(90, at.priceField, w, 38), "单位: 元", UIKeyboardType::NumbersAndPunctuation,
        sharedAs<UITextFieldDelegate>());
    m_price->addTarget(UIControl::Action(weak_from_this(), [this](UIControl*) { endEditingAll(); }), UIControlEventEditingDidEndOnExit);
    // The quantity field gives up 50 points to the button beside it. With w at 220 the field ends
    // at 260 and the button runs from 262 to 310, level with the right edge of the other fields.
    m_num = makeHKInputBox(*contentView, CGRectMake(90, at.count, w - 50, 38), "单位: 股", UIKeyboardType::NumberPad, sharedAs<UITextFieldDelegate>());
    m_allButton = makeNewShareAllButton(CGRectMake(90 + w - 48, at.count, 48, 38), UIControl::Action(this, &KAVSBBuySaleViewController::buyAllStock));
    m_allButton->layer().setCornerRadius(4);
    contentView->addSubview(m_allButton);

    auto maxTitle = std::make_shared<UILabel>(CGRectMake(90, 211, 90, 38));
    maxTitle->setText(buying() ? "可买数量(股):" : "可卖数量(股):");
    maxTitle->setFont(UIFont::systemFontOfSize(15));
    contentView->addSubview(maxTitle);
    m_maxNum = std::make_shared<UILabel>(CGRectMake(185, 211, at.maxWidth, 38));
    m_maxNum->setText("0");
    m_maxNum->setFont(UIFont::systemFontOfSize(15));
    contentView->addSubview(m_maxNum);

    // The submit button is made in here, so a subclass that replaces buildOwnRows has to call
    // addSubmitButton itself.
    buildOwnRows(screenWidth);

    // A stock handed over by another screen fills the form; its details are asked as soon as the view loads.
    const auto& carried = viewMessage();
    // The pointer form of any_cast gives null when the message holds some other type, so a foreign
    // message of type 1 is treated as no stock instead of throwing.
    const auto* held = carried && carried->type() == 1 ? std::any_cast<std::shared_ptr<KAVStock>>(&carried->data()) : nullptr;
    const KAVStock* stock = held ? held->get() : nullptr;
    if (stock) {
        takeStock(*stock);
        willRequestDidLoad = true;
    }
    // When a carried stock skips this, no account is chosen yet; infoAnswer then sets one by
    // matching the market in the lookup answer.
    if (!stock || readsAccountsWithStock())
        readAccounts();
    sureToTrade = false;

    hideKeyboardRecognizer = std::make_shared<UITapGestureRecognizer>(TargetAction<UIGestureRecognizer>(weak_from_this(),
        [this](UIGestureRecognizer*) { endEditingAll(); }));
    // Touches still reach the control under the finger, so a tap that hides the keyboard does not
    // swallow a button press.
    hideKeyboardRecognizer->setCancelsTouchesInView(false);
    hideKeyboardRecognizer->setDelaysTouchesBegan(false);
    hideKeyboardRecognizer->setDelegate(sharedAs<UIGestureRecognizerDelegate>());
    contentView->addGestureRecognizer(hideKeyboardRecognizer);
}

// Keeps the name for the confirmation sheet and fills only the code field; the visible name, the
// price and the largest quantity wait for the lookup answer.
void KAVSBBuySaleViewController::takeStock(const KAVStock& stock)
{
    stockName = stock.name();
    m_stockCode->setText(stock.code());
}

void KAVSBBuySaleViewController::buildOwnRows(double width)
{
    // The button hangs from the bottom edge, not below the last row: a content height of 460 puts
    // it from 360 to 405.
    const double bottom = contentView->frame().size.height;
    addSubmitButton(CGRectMake(10, bottom - 100, width - 20, 45), "button_red_long.png");
}

void KAVSBBuySaleViewController::addSubmitButton(const CGRect& frame, const char* picture)
{
    m_submitButton = UIButton::buttonWithType(UIButtonType::Custom);
    m_submitButton->setFrame(frame);
    m_submitButton->setTitle(sideText(), UIControlStateNormal);
    m_submitButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_submitButton->titleLabel()->setFont(UIFont::systemFontOfSize(26));
    m_submitButton->setBackgroundImage(UIImage::imageNamed(picture), UIControlStateNormal);
    m_submitButton->layer().setCornerRadius(4);
    m_submitButton->addTarget(this, &KAVSBBuySaleViewController::onCommandOK, UIControlEventTouchUpInside);
    contentView->addSubview(m_submitButton);
}

// Rebuilds the picker's titles and the matching request parts side by side, then selects the first
// entry.
void KAVSBBuySaleViewController::readAccounts()
{
    // Only the first two rows are offered, and of those only the ones that name an account.
    m_tradeAccountArray.clear();
    m_accountRequests.clear();
    auto rows = storedAccountRows("tradeUserTCRS");
    for (size_t i = 0; i < rows.size() && i < 2; ++i) {
        // A skipped row is left out of both lists, so an index means the same account in each. If
        // the first row names no account and the second does, the second becomes entry 0.
        if (!rows[i].complete || rows[i].market.empty() || rows[i].secuid.empty())
            continue;
        m_tradeAccountArray.push_back("  " + rows[i].label());
        m_accountRequests.push_back(rows[i].requestPart());
    }
    enumRMQTTradeAccountType = 0;
    // m_gdhCode holds a ready piece of request text, not a bare account number. Empty means no
    // account is chosen, and both onCommandOK and orderRequest refuse to go on with it.
    m_gdhCode = m_accountRequests.empty() ? std::string() : m_accountRequests.front();
    m_gdhLabel->setText(m_tradeAccountArray.empty() ? std::string() : m_tradeAccountArray.front());
}

void KAVSBBuySaleViewController::viewWillDisappear(bool animated)
{
    KAVViewControllers::viewWillDisappear(animated);
    endEditingAll();
}

// MARK: Requests

std::optional<std::string> KAVSBBuySaleViewController::buildRequestString()
{
    // While the flag is down the request is a lookup, including the one made when the view loads
    // with a carried stock.
    if (sureToTrade)
        return orderRequest();
    return NEEQOrderForm::stockLookupRequest(m_stockCode->text(), !buying());
}

// Builds the order from the fields as they stand now. It returns nothing if the price, quantity or
// code has no usable parameter value, the subclass gives no tail, or no account is chosen.
std::optional<std::string> KAVSBBuySaleViewController::orderRequest()
{
    // A confirmation sends one order: a second ask (a renewed session, a broken connection) gets nothing.
    if (!m_orderLatch.take(kUnconfirmed))
        return std::nullopt;
    auto price = requestParameterValue(m_price->text());
    auto qty = requestParameterValue(m_num->text());
    auto code = requestParameterValue(m_stockCode->text());
    auto tail = orderTail();
    if (!price || !qty || !code || !tail || m_gdhCode.empty())
        return std::nullopt;
    // The chosen account's fund account follows the prefix's own (the first row's).
    std::string fundid;
    // The account is found again from the chosen request part. If no stored row yields one, fundid
    // stays empty and the parameter is left out of the request.
    if (auto account = fundAccountOf(storedAccountRows("tradeUserTCRS"), m_gdhCode, true))
        fundid = stringWithFormat("&fundid=%@", plainParameterValue(*account));
    const std::string password = KAVParamter::shareParamter().getStringForKey("tradepassword").value_or("");
    // The subclass's tail comes before the account part. That part is joined with a bare "&"
    // because requestPart has already written its parameters in full.
    return makeTradeRequestString(104) + "&tc_service=300&tc_isunicode=1" + fundid + stringWithFormat("&trdpwd=%@", plainParameterValue(password))
        + (buying() ? "&entrust_bs=1" : "&entrust_bs=2") + "&entrust_prop=" + entrustProp() + stringWithFormat("&price=%@", *price)
        + stringWithFormat("&qty=%@", *qty) + stringWithFormat("&stkcode=%@", *code) + *tail + "&" + m_gdhCode;
}

// The flag has to drop before makeRequest, since buildRequestString reads it to choose between
// lookup and order. noTryRequest is lowered here and raised for an order.
void KAVSBBuySaleViewController::sendInfo()
{
    sureToTrade = false;
    noTryRequest = false;
    makeRequest();
}

// MARK: Answers

void KAVSBBuySaleViewController::parsResponseWithData(const Bytes& data, int)
{
    // The answer is matched to its request by the flag alone, so the flag must stay as it was from
    // sending until the answer arrives.
    if (sureToTrade) {
        orderAnswer(data);
        return;
    }
    auto sets = KAVTCRS::buildMuTableTCRSWithData(data);
    // A lookup answer that cannot be read leaves the form as it was, with no message; an order
    // answer in the same state does show one.
    if (sets.empty() || !sets[0])
        return;
    auto& set = *sets[0];
    set.fetchFirst();
    if (set.isError()) {
        showAlertMessage(set.getError().value_or(""), std::nullopt);
        return;
    }
    infoAnswer(set);
}

// Copies a lookup answer into the form. A field missing from the answer becomes empty text, so the
// name and price of an earlier stock do not linger.
void KAVSBBuySaleViewController::infoAnswer(KAVTCRS& set)
{
    stockName = set.toStringWithFieldName("stkname").value_or("");
    m_stockNameLabel->setText(stockName);
    setTitle(stringWithFormat("%@-%@", buying() ? "定价买入" : "定价卖出", stockName));
    m_price->setText(set.toStringWithFieldName("price").value_or(""));
    const std::string market = set.toStringWithFieldName("market").value_or("");
    // The first complete row of the stock's market becomes the chosen account. This looks through
    // all stored rows, while the picker offers at most the first two, so a match in the third row
    // is still used. Without a match the account stays as it was.
    for (auto& row : storedAccountRows("tradeUserTCRS")) {
        if (row.complete && !row.secuid.empty() && row.market == market) {
            m_gdhCode = row.requestPart();
            m_gdhLabel->setText(row.label());
            break;
        }
    }
    const std::string num = set.toStringWithFieldName("num").value_or("");
    // Parsing stops at the first character that is not part of a whole number: "1200.00" gives
    // 1200, and empty text gives 0.
    currentMaxTradeCount = std::strtoll(num.c_str(), nullptr, 10);
    m_maxNum->setText(maxText(num));
}

// Shows the parsed count, so an answer of "1200.50" reads 1200; a subclass can show the received
// text instead.
std::string KAVSBBuySaleViewController::maxText(const std::string&) const { return std::to_string(static_cast<int>(currentMaxTradeCount)); }

void KAVSBBuySaleViewController::orderAnswer(const Bytes& data)
{
    // The flag drops before anything is parsed, so whichever way the answer reads, the form can
    // submit again and its next request is a lookup.
    sureToTrade = false;
    auto sets = KAVTCRS::buildMuTableTCRSWithData(data);
    if (sets.empty() || !sets[0]) {
        // Whether the order stands is unknown: the user is sent to the day's orders.
        showAlertMessage(kUnreadable, std::nullopt);
        return;
    }
    sets[0]->fetchFirst();
    showAlertMessage(sets[0]->isError() ? sets[0]->getError().value_or("") : std::string(kSubmitted), std::nullopt);
}

// A failed request ends the order attempt too. If the flag stayed up, onCommandOK would ignore
// further taps.
void KAVSBBuySaleViewController::requestErrorWithError(const NSError& error)
{
    KAVViewControllers::requestErrorWithError(error);
    sureToTrade = false;
}

// MARK: Stock

void KAVSBBuySaleViewController::stockCodeFieldChange(UITextField* field)
{
    // The lookup starts only when an edit leaves exactly six UTF-16 units: five or seven do
    // nothing, and deleting the seventh starts it again.
    if (field != m_stockCode.get() || utf16Length(field->text()) != 6)
        return;
    sendInfo();
    endEditingAll();
}

void KAVSBBuySaleViewController::showSearchController(UIButton*)
{
    // The keyboard and its extra key are put away before the finder opens over the form.
    Done(nullptr);
    RMQTStockFinderViewController::openForOrderForm(sharedAs<RMQTStockFinderViewControllerDelegate>(), false);
}

// A null stock still closes the finder but leaves the code field unchanged.
void KAVSBBuySaleViewController::selectStock(const std::shared_ptr<KAVStock>& stock)
{
    RMQTStockFinderViewController::popFromMainNavigation();
    frameStatus = 0;
    if (stock)
        m_stockCode->setText(stock->code());
}

// Uses the count from the last lookup. A count of 0 puts "0" in the field, which onCommandOK turns
// down as no quantity.
void KAVSBBuySaleViewController::buyAllStock(UIButton*) { m_num->setText(std::to_string(static_cast<int>(currentMaxTradeCount))); }

// MARK: Submit

void KAVSBBuySaleViewController::onCommandOK(UIButton*)
{
    // The flag stays up from confirmation until an answer or an error, so a second tap in that
    // time does not open another sheet.
    if (sureToTrade)
        return;
    // The checks run from the top and only the first one that fails is reported: with both code
    // and price empty, the user sees kNoStock. orderTail is called here as well, so a subclass's
    // unusable field is caught before the sheet appears.
    std::optional<std::string> gap;
    if (m_stockCode->text().empty())
        gap = kNoStock;
    else if (m_price->text().empty() || !isValidNumberText(m_price->text()))
        gap = kBadPrice;
    else if (m_num->text().empty() || m_num->text() == "0")
        gap = kNoQuantity;
    else if (m_gdhCode.empty())
        gap = kNoAccount;
    else if (!requestParameterValue(m_stockCode->text()) || !requestParameterValue(m_num->text()) || !orderTail())
        gap = kIllegalParameterMessage;
    if (gap) {
        showAlertMessage(*gap, std::nullopt);
        return;
    }
    const std::string side = sideText();
    // The side text is joined into the format strings of the price and quantity lines, so it must
    // not contain a percent sign. The subclass's own lines close the text.
    const std::string title = std::string("请确认您的操作\n") + stringWithFormat("证券名称：%@ \n", stockName)
        + stringWithFormat("证券代码：%@ \n", m_stockCode->text()) + stringWithFormat(side + "价格：%@ \n", m_price->text())
        + stringWithFormat(side + "数量：%@ \n", m_num->text()) + confirmationTail();
    m_sheet = std::make_shared<UIActionSheet>(title, sharedAs<UIActionSheetDelegate>(), "取消", "确定");
    m_sheet->setActionSheetStyle(UIActionSheetStyle::Default);
    m_sheet->showInView(contentView.get());
}

void KAVSBBuySaleViewController::actionSheetClickedButtonAtIndex(UIActionSheet* actionSheet, int buttonIndex)
{
    // Both sheets report to this method and are told apart by tag. The tag is read before m_sheet
    // is cleared, because that may release the sheet actionSheet points to.
    const bool accountSheet = actionSheet && actionSheet->tag() == kAccountSheetTag;
    m_sheet = nullptr;
    if (accountSheet) {
        // Confirming without turning the wheel applies the index last reported by didSelectRow,
        // which is 0 after loading.
        if (buttonIndex == 0)
            changeTradeAccountType(m_selectedAccountTypeIndex);
        return;
    }
    // Button 0 is the confirm button; any other index counts as cancelling and sends nothing.
    if (buttonIndex != 0) {
        sureToTrade = false;
        return;
    }
    // All three are set before makeRequest: buildRequestString needs the flag to build an order,
    // and orderRequest takes the latch that arm sets for this one confirmation.
    sureToTrade = true;
    noTryRequest = true;
    m_orderLatch.arm();
    makeRequest();
}

// MARK: Accounts

void KAVSBBuySaleViewController::showUserAccountList(UIButton*)
{
    endEditingAll();
    // The picker is made once and kept, while its sheet is new each time. Reloading it before
    // showing picks up any change in the account list.
    if (!m_tradeAccountPicker) {
        m_tradeAccountPicker = std::make_shared<UIPickerView>();
        m_tradeAccountPicker->setShowsSelectionIndicator(true);
        m_tradeAccountPicker->setDelegate(sharedAs<UIPickerViewDelegate>());
        m_tradeAccountPicker->setDataSource(sharedAs<UIPickerViewDataSource>());
    }
    m_tradeAccountPicker->reloadAllComponents();
    auto sheet = std::make_shared<KAVSheetPicker>("请选择股东代码", m_tradeAccountPicker, sharedAs<UIActionSheetDelegate>(), "取消", "确定");
    sheet->setTag(kAccountSheetTag);
    m_sheet = sheet;
    sheet->showInView(contentView.get());
}

int KAVSBBuySaleViewController::numberOfRowsInComponent(UIPickerView&, int) { return static_cast<int>(m_tradeAccountArray.size()); }

// A row outside the list gets an empty title instead of reading past the end.
std::string KAVSBBuySaleViewController::titleForRow(UIPickerView&, int row, int)
{
    return row >= 0 && static_cast<size_t>(row) < m_tradeAccountArray.size() ? m_tradeAccountArray[static_cast<size_t>(row)] : std::string();
}

// Turning the wheel only remembers the row; the account changes when the sheet is confirmed, so
// cancelling leaves the order's account alone.
void KAVSBBuySaleViewController::didSelectRow(UIPickerView&, int row, int) { m_selectedAccountTypeIndex = row; }

void KAVSBBuySaleViewController::changeTradeAccountType(int64_t index)
{
    // A row the list does not have changes nothing.
    if (index < 0 || static_cast<size_t>(index) >= m_tradeAccountArray.size())
        return;
    enumRMQTTradeAccountType = index;
    // readAccounts fills both lists together, so the bounds check on the titles also covers the
    // request parts.
    m_gdhCode = m_accountRequests[static_cast<size_t>(index)];
    m_gdhLabel->setText(m_tradeAccountArray[static_cast<size_t>(index)]);
}

// MARK: Keyboard

void KAVSBBuySaleViewController::textFieldDidBeginEditing(UITextField& textField)
{
    // Only the code and quantity fields use the number pad. Any other field calls off a key that
    // is still waiting and removes one already shown.
    if (&textField != m_stockCode.get() && &textField != m_num.get()) {
        m_bAddDone = false;
        m_doneInKeyboardButton->remove();
        return;
    }
    m_bAddDone = true;
    // The number pad has no return key: "完成" goes over its empty key once the keyboard is up.
    PerformRequest::performAfterDelay(std::weak_ptr<const void>(weak_from_this()), 0.2, [this] {
        // endEditingAll lowers the flag, so if editing ends within the 0.2 seconds the key does
        // not appear over a form with no keyboard.
        if (!m_bAddDone)
            return;
        m_bAddDone = false;
        if (!m_doneInKeyboardButton->isShown()) {
            // The key takes the left third of the bottom row, 3 points above the screen edge: on a
            // 320 by 480 screen it starts at y 427 and is about 107 wide and 50 high.
            const double width = UIScreen::mainScreen().bounds().size.width;
            m_doneInKeyboardButton->showAt(CGRectMake(0, UIScreen::mainScreen().bounds().size.height - 53, width / 3, 50));
        }
    });
}

void KAVSBBuySaleViewController::textFieldDidEndEditing(UITextField&) { Done(nullptr); }

bool KAVSBBuySaleViewController::gestureRecognizerShouldReceiveTouch(UIGestureRecognizer*, UITouch* touch)
{
    return touchOnBareForm(touch, contentView.get());
}

// A subclass that adds fields has to list these three again along with its own, since
// endEditingAll sees only what this returns.
std::vector<UITextField*> KAVSBBuySaleViewController::allFields() const { return { m_num.get(), m_stockCode.get(), m_price.get() }; }

void KAVSBBuySaleViewController::Done(UIButton*) { endEditingAll(); }

void KAVSBBuySaleViewController::endEditingAll()
{
    // Only the field that holds the keyboard is asked to end. That can lead back here through
    // textFieldDidEndEditing, and lowering the flag and removing the key a second time changes
    // nothing further.
    for (auto* field : allFields()) {
        if (field && field->isFirstResponder())
            field->endEditing(true);
    }
    m_bAddDone = false;
    m_doneInKeyboardButton->remove();
}
