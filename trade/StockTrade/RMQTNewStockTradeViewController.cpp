/*
 * Runs the one-tap order form as a chain of server steps, with frameStatus as the shared state.
 * Code that wants a request sets frameStatus and calls makeRequest; buildRequestString turns the
 * step into request text, and parsResponseWithData reads the answer by the same step and starts
 * the next one. The funds answer leads to the stock information, and that to the quota. Submitting
 * runs step 2, then a confirmation sheet, then step 3 with the order. The rest builds the form,
 * fills the quantity from the maximum, and moves the form and its extra key with the keyboard.
 */
#include "trade/StockTrade/RMQTNewStockTradeViewController.h"

#include "market/RMQTStockFinderViewController.h"
#include "network/BoardLot.h"
#include "network/KAVCoder.h"
#include "network/KAVMainNavigation.h"
#include "network/KAVMenu.h"
#include "network/KAVMessage.h"
#include "network/KAVParamter.h"
#include "network/KAVStock.h"
#include "network/KAVTCRS.h"
#include "network/LinkParameters.h"
#include "network/SharedFunctions.h"
#include "network/TradeRequestPrefix.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/PerformRequest.h"
#include "platform/foundation/RegexPredicate.h"
#include "platform/foundation/StringFormat.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIPickerView.h"
#include "platform/ui/UIScreen.h"
#include "shell/AppDelegate.h"
#include "trade/StockTrade/KAVNewStockTradeController.h"
#include "trade/kit/TradeFormParts.h"
#include "trade/kit/TradeRecordText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr double kOneTapRowHeight = 38;
// Marks the delisting notice, so that alertViewClickedButtonAtIndex answers this alert alone.
constexpr int kDelistNoticeTag = 2201;

// A menu-style link's pairs joined again, as the one-tap requests send them.
std::string oneTapLinkPairs(std::string_view link)
{
    // A link that cannot be parsed gives an empty text, not an error, so the caller's request then
    // lacks its function numbers.
    auto pairs = parseLinkParameters(link);
    return pairs ? toParamtersWithSepretor(*pairs, "&").value_or("") : std::string();
}

std::string oneTapSession() { return KAVParamter::shareParamter().getStringForKey("tradeUserInfo").value_or(""); }

}

// The tag is the button's position plus 100, and 100 itself falls to the default, "0". Quarter,
// half and all go through filledOrderQuantity, whose last argument is true for a buy. 103 is
// rounded here to the nearest share: a maximum of 10 gives 7.5 + 0.5 = 8, and 1000 gives 750.5,
// cut to 750. A maximum that is not a number counts as 0.
std::string RMQTNewStockTradeViewController::fractionQuantity(int tag, const std::string& maximum, bool sell)
{
    if (maximum == "0")
        return "0";
    const double m = std::atof(maximum.c_str());
    switch (tag) {
    case 101: return std::to_string(filledOrderQuantity(m, 0.25, !sell));
    case 102: return std::to_string(filledOrderQuantity(m, 0.5, !sell));
    case 103: return std::to_string(static_cast<int64_t>(m * 0.75 + 0.5));
    case 104: return std::to_string(filledOrderQuantity(m, 1, !sell));
    default: return "0";
    }
}

// MARK: Set-up

void RMQTNewStockTradeViewController::viewWillDidLoad()
{
    // The quantity field exists once buildForm has run, so it serves as the mark that set-up is
    // done; a second call would build the form and register the observers again.
    if (m_num)
        return;
    navigationItem().setTitle("一键打新");
    setNavigationBackButton();
    removeToolbarForContent();
    encryptData = true;
    compressData = false;
    buildForm();
    const KAVMessage* message = viewMessage().get();
    // The pointer form of any_cast gives null when the message carries another type, instead of
    // throwing. The stock inside may be null as well, hence the double test below.
    auto* stock = message && message->type() == 1 ? std::any_cast<std::shared_ptr<KAVStock>>(&message->data()) : nullptr;
    // Without a stock handed in the first account is shown.
    m_account.fill(m_gdhLabel, !(stock && *stock));
    if (stock && *stock) {
        m_stockName = (*stock)->name();
        m_stockCode->setText((*stock)->code());
        m_marketID = (*stock)->marketID();
        if ((*stock)->price() > 0)
            _quickPrice = (*stock)->price();
        // The chain has to begin at the funds step, so the step is set together with the flag that
        // asks for a request on loading.
        frameStatus = kFundsStep;
        willRequestDidLoad = true;
    }
    // The text field callbacks use m_keys without a null check, so it must exist before a field
    // can be edited.
    m_keys = std::make_unique<NewShareFormKeys>(*this, UIControl::Action(this, &RMQTNewStockTradeViewController::Done));
    m_keys->endEditingOnTap(*contentView);
    observeNotifications();
    auto app = AppDelegate::shared();
    // A stock left with the app delegate is taken only by the form of the same order type. It is
    // cleared before use, so that the next form does not take it again.
    if (app && app->currentTradeStock && app->tradeBuySellType == type) {
        auto pending = app->currentTradeStock;
        app->currentTradeStock = nullptr;
        selectStock(pending);
    }
}

// The observer lambdas hold a plain this and must not outlive the object. shared_from_this would
// throw during destruction, while weak_from_this still shares the same control block, though it
// can no longer be locked.
RMQTNewStockTradeViewController::~RMQTNewStockTradeViewController()
{
    NSNotificationCenter::defaultCenter().removeObserver(std::weak_ptr<const void>(weak_from_this()));
}

void RMQTNewStockTradeViewController::observeNotifications()
{
    std::weak_ptr<const void> owner = weak_from_this();
    auto& centre = NSNotificationCenter::defaultCenter();
    centre.addObserver(owner, UIKeyboardWillShowNotification, [this](const NSNotification&) { PreKeyboardWillShow(); });
    centre.addObserver(owner, UIKeyboardWillHideNotification, [this](const NSNotification&) { keyboardWillHide(); });
}

void RMQTNewStockTradeViewController::buildForm()
{
    const double width = UIScreen::mainScreen().bounds().size.width;
    // Values start at x 80 and leave 15 points on the right: a 320-point screen gives 320 - 80 -
    // 15 = 225.
    const double valueWidth = width - 80 - 15;
    const bool sell = type != 0;
    const UIFont font = getDefaultFont();
    auto rowLabel = [&](const std::string& text, double y, double x = 10, double labelWidth = 80) {
        auto label = std::make_shared<UILabel>(CGRectMake(x, y, labelWidth, kOneTapRowHeight));
        label->setText(text);
        label->setFont(font);
        contentView->addSubview(label);
        return label;
    };
    auto valueLabel = [&](double y, double labelWidth) {
        auto label = std::make_shared<UILabel>(CGRectMake(80, y, labelWidth, kOneTapRowHeight));
        label->setFont(font);
        label->setBackgroundColor(UIColor::colorWithWhite(0.902, 0.3));
        label->layer().setBorderColor(UIColor::lightGrayColor());
        label->layer().setBorderWidth(0.5);
        contentView->addSubview(label);
        return label;
    };
    auto field = [&](double y, const char* placeholder, UIKeyboardType keyboard) {
        auto text = std::make_shared<UITextField>(CGRectMake(80, y, valueWidth, kOneTapRowHeight - 4));
        text->setFont(font);
        text->setPlaceholder(placeholder);
        text->setKeyboardType(keyboard);
        text->setBackgroundColor(UIColor::whiteColor());
        text->layer().setBorderColor(UIColor::grayColor());
        text->layer().setBorderWidth(0.5);
        // An empty view 5 points wide keeps typed text off the border. The value labels get the
        // same gap from the leading space put before their texts.
        text->setLeftView(std::make_shared<UIView>(CGRectMake(0, 0, 5, kOneTapRowHeight)));
        text->setLeftViewMode(UITextFieldViewMode::Always);
        text->setDelegate(sharedAs<UITextFieldDelegate>());
        contentView->addSubview(text);
        return text;
    };

    rowLabel("股票代码", 2);
    m_stockCode = field(4, "请输入股票代码", UIKeyboardType::NumberPad);
    m_stockCode->addTarget(this, &RMQTNewStockTradeViewController::onCodeChanged, UIControlEventEditingChanged);
    addNewShareSearchButton(*m_stockCode, UIControl::Action(this, &RMQTNewStockTradeViewController::onSearch));
    rowLabel("股票名称", 42);
    m_stockNameTextLabel = valueLabel(42, valueWidth);
    rowLabel("股东代码", 82);
    auto box = makeTradeChooserBox(CGRectMake(80, 82, valueWidth, kOneTapRowHeight), UIColor::blackColor(), font);
    m_gdhLabel = box.label;
    box.button->addTarget(this, &RMQTNewStockTradeViewController::onAccount, UIControlEventTouchUpInside);
    contentView->addSubview(box.view);
    rowLabel(sell ? "卖出价格" : "买入价格", 122);
    m_price = field(125, "单位: 元", UIKeyboardType::DecimalPad);
    rowLabel("可用金额", 160);
    m_canUsedValueLabel = valueLabel(160, 220);
    rowLabel("市值额度", 200);
    m_marketValueLabel = valueLabel(200, valueWidth);
    rowLabel(sell ? "卖出数量" : "申购数量", 240, 10, 70);
    m_num = field(243, "单位: 股", UIKeyboardType::NumberPad);

    auto caption = rowLabel(sell ? "可卖新股数量(股):" : "可申购数量(股):", 286, 10, 150);
    caption->setTextColor(UIColor::grayColor());
    caption->setFont(UIFont::systemFontOfSize(14));
    m_maxNum = std::make_shared<UILabel>(CGRectMake(160, 286, width - 160 - 65, kOneTapRowHeight));
    m_maxNum->setTextColor(UIColor::grayColor());
    m_maxNum->setText("0");
    contentView->addSubview(m_maxNum);
    contentView->addSubview(
        makeNewShareAllButton(CGRectMake(width - 15 - 48, 290, 48, kOneTapRowHeight - 8), UIControl::Action(this, &RMQTNewStockTradeViewController::onAll)));

    // The fraction row: 0, 1/4, 1/2, (3/4 hidden), all.
    const double rowY = UIScreen::mainScreen().bounds().size.height - 20 < 490 ? 316 : 346;
    const char* const captions[] = { "0", "1/4", "1/2", "", "全部" };
    double lastX = -1;
    for (int i = 0; i < 5; ++i) {
        const double x = 20 + 60 * i;
        auto button = UIButton::buttonWithType(UIButtonType::Custom);
        button->setFrame(CGRectMake(x, rowY, 25, 25));
        button->setTag(kFirstFractionTag + i);
        button->setImage(UIImage::imageNamed("progress_point.png"), UIControlStateNormal);
        button->setImage(UIImage::imageNamed("progress_presentpoint.png"), UIControlStateSelected);
        button->addTarget(this, &RMQTNewStockTradeViewController::buttonUpdown, UIControlEventTouchUpInside);
        // The 3/4 button is hidden but still made, so that index and tag stay in step:
        // fractionButton(104) looks up index 4, the button for all.
        button->setHidden(i == 3);
        m_fractionButtons.push_back(button);
        if (i == 3)
            continue;
        // Joins this point to the last visible one, edge to edge. Between x 20 and 80 the line
        // starts at 45 and is 80 - 20 - 25 = 35 wide; across the hidden button, from 140 to 260,
        // it is 95 wide. At 11.5 with a height of 2 it is centred on the 25-point buttons.
        if (lastX >= 0) {
            auto line = std::make_shared<UIView>(CGRectMake(lastX + 25, rowY + 11.5, x - lastX - 25, 2));
            line->setBackgroundColor(UIColor::lightGrayColor());
            contentView->addSubview(line);
        }
        lastX = x;
        auto label = std::make_shared<UILabel>(CGRectMake(x - 10, rowY + 27, 45, 18));
        label->setText(captions[i]);
        label->setFont(UIFont::systemFontOfSize(14));
        label->setTextAlignment(NSTextAlignmentCenter);
        contentView->addSubview(label);
    }
    for (auto& button : m_fractionButtons)
        contentView->addSubview(button);
    // Marks the zero point without touching the quantity, which stays empty until a button or the
    // user fills it.
    selectFraction(m_fractionButtons[0].get());

    // The two buttons hang 60 below the fraction row. A 480-point screen gives 460 < 490, so the
    // row is at 316 and the buttons at 376; a 568-point screen gives 346 and 406.
    addNewShareFormButtons(*contentView, rowY + 60, sell ? "卖出" : "申购", UIControl::Action(this, &RMQTNewStockTradeViewController::onReset),
        UIControl::Action(this, &RMQTNewStockTradeViewController::onSubmit));
}

void RMQTNewStockTradeViewController::viewDidAppear(bool animated)
{
    // No refresh timer here: the base appearance handling is left out on purpose.
    UIViewController::viewDidAppear(animated);
    // A finished chain rests at kQuotaStep and a sent order at 3, so coming back to the form then
    // sends nothing. Only a form at step 0 with a code asks for the stock information.
    if (!m_stockCode->text().empty() && frameStatus == 0)
        makeRequest();
}

// MARK: Taking a stock

void RMQTNewStockTradeViewController::stockCodeFieldChange(UITextField* field)
{
    // Runs on every edit, so the chain starts with the character that makes the length six;
    // shorter and longer texts are left alone.
    if (!field || field->text().size() != 6)
        return;
    frameStatus = kFundsStep;
    makeRequest();
    field->resignFirstResponder();
}

void RMQTNewStockTradeViewController::selectStock(const std::shared_ptr<KAVStock>& stock)
{
    // The stock finder is closed before the null check, so it goes away even when no stock was
    // picked.
    auto stack = KAVMainNavigation::navigationController();
    if (stack && std::dynamic_pointer_cast<RMQTStockFinderViewController>(stack->topViewController()))
        stack->popViewControllerAnimated(false);
    if (!stock)
        return;
    frameStatus = kFundsStep;
    m_stockCode->setText(stock->code());
    m_marketID = stock->marketID();
    makeRequest();
}

void RMQTNewStockTradeViewController::takeStockInformation(KAVTCRS& set)
{
    m_stockName = set.toStringWithFieldName("stkname").value_or("");
    m_stockNameTextLabel->setText(" " + m_stockName);
    currentPrice = set.toStringWithFieldName("price").value_or("");
    _strMarket = set.toStringWithFieldName("market").value_or("");
    // A market that tradeQuoteMarketId does not know leaves the market number and the price field
    // as they were. Otherwise a price handed in with the stock wins over the server's, with three
    // decimals: 12.5 is shown as "12.500".
    if (auto id = tradeQuoteMarketId(_strMarket)) {
        m_marketID = *id;
        if (_quickPrice > 0) {
            char text[32];
            std::snprintf(text, sizeof text, "%.3f", _quickPrice);
            m_price->setText(text);
        } else {
            m_price->setText(currentPrice);
        }
    }
    // The old quantity was meant for the previous stock and its maximum.
    m_num->setText("");
    m_account.takeMainAccountOf(_strMarket);
    // A missing or unreadable count becomes 0. The number and the label must change together:
    // buyAllStock uses the number, the fraction buttons the label's text.
    currentMaxTradeCount = std::atoll(set.toStringWithFieldName("num").value_or("").c_str());
    m_maxNum->setText(std::to_string(currentMaxTradeCount));
}

// MARK: Requests

std::optional<std::string> RMQTNewStockTradeViewController::buildRequestString()
{
    // The code is tested before the step is looked at, so a refused code also stops the refresh,
    // funds and quota requests, which do not carry it.
    auto code = requestParameterValue(m_stockCode->text());
    if (!code) {
        showAlertMessage(kIllegalParameterMessage, std::nullopt);
        return std::nullopt;
    }
    switch (frameStatus) {
    case kRefreshStep: {
        auto text = refreshRequest();
        return text.empty() ? std::nullopt : std::optional<std::string>(text);
    }
    case kFundsStep:
        return oneTapLinkPairs("tradequery?tc_mfuncno=500&tc_sfuncno=2") + "&" + oneTapSession();
    case 0:
        return makeTradeRequestString(type == 1 ? 5 : 4) + "&stkcode=" + *code;
    case kQuotaStep:
        // _strMarket comes from the answer to step 0, which is why the quota is asked last.
        return oneTapLinkPairs("tradequery?tc_mfuncno=500&tc_sfuncno=901&sign=~bsflag&position=poststr") + "&" + oneTapSession()
            + "&entrust_prop=3&exchange_type=" + plainParameterValue(_strMarket);
    case 2:
        return "tc_mfuncno=500&tc_sfuncno=26&tc_service=300&tc_isunicode=1&stkcode=" + *code;
    case 3: {
        auto amount = requestParameterValue(m_num->text());
        auto price = priceParameter();
        if (!amount || !price) {
            showAlertMessage(kIllegalParameterMessage, std::nullopt);
            return std::nullopt;
        }
        std::string text = "tc_mfuncno=500&tc_sfuncno=403&" + oneTapSession() + "&exchange_type=" + std::to_string(m_marketID) + "&stock_code="
            + *code + "&entrust_amount=" + *amount + "&entrust_price=" + *price + "&entrust_bs=" + (type == 1 ? "S" : "B");
        // An order is never sent twice: a transport failure is reported, not retried.
        noTryRequest = true;
        // The fields may be emptied only now that the text holds their values. With the price
        // gone, another press of the submit button stops at the price check in IsDelist.
        ResetInputValue();
        return text;
    }
    default:
        return std::string();
    }
}

std::string RMQTNewStockTradeViewController::refreshRequest() const
{
    const auto& menu = viewMenu();
    if (!menu || menu->link().empty())
        return {};
    // A link ending in "creditid=1" sends its pairs with the text kept under tradeRZRQUserInfo and
    // nothing more. Other links add the usual session text, entrust_prop and an exchange_type that
    // is 0 for market number 1 and 1 for the rest.
    const std::string& link = menu->link();
    const std::string text = oneTapLinkPairs(link);
    if (link.ends_with("creditid=1"))
        return text + "&" + KAVParamter::shareParamter().getStringForKey("tradeRZRQUserInfo").value_or("");
    return text + "&" + oneTapSession() + "&entrust_prop=3" + (m_marketID == 1 ? "&exchange_type=0" : "&exchange_type=1");
}

std::optional<std::string> RMQTNewStockTradeViewController::priceParameter() const
{
    // The request carries ASCII only: the market-price text travels encoded, as the server reads Chinese
    // text (Base64 letters, "|", "/" and "=" keep the request's structure).
    const std::string& price = m_price->text();
    // Plain char may be signed, and the bytes of Chinese text would then be negative and pass as
    // below 0x80; the cast prevents that.
    const bool ascii = std::all_of(price.begin(), price.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return ascii ? requestParameterValue(price) : std::optional<std::string>(requestTextGBK(price));
}

void RMQTNewStockTradeViewController::onCommandRefresh()
{
    frameStatus = kRefreshStep;
    makeRequest();
}

void RMQTNewStockTradeViewController::parsResponseWithData(const Bytes& data, int)
{
    // An answer without a table ends the chain quietly, with frameStatus still at the step that
    // was asked.
    auto sets = KAVTCRS::buildMuTableTCRSWithData(data);
    if (sets.empty())
        return;
    auto set = sets[0];
    set->fetchFirst();
    // An error also stops the chain at its step. For the stock information a fixed text replaces
    // the server's own.
    if (set->isError()) {
        showAlertMessage(frameStatus == 0 ? std::string("无此股票数据") : set->getError().value_or(""), std::nullopt);
        return;
    }
    // The answer is told apart by frameStatus alone, so it must still name the step that was asked
    // when the answer arrives. Set it immediately before makeRequest, as the cases below do.
    switch (frameStatus) {
    case kFundsStep:
        m_canUsedValueLabel->setText(" " + set->toStringWithFieldName("fundavl").value_or(""));
        frameStatus = 0;
        makeRequest();
        break;
    case 0:
        takeStockInformation(*set);
        frameStatus = kQuotaStep;
        makeRequest();
        break;
    case kQuotaStep:
        m_marketValueLabel->setText(" " + set->toStringWithFieldName("enable_amount").value_or(""));
        break;
    case 2:
        // Only the exact text "1" raises the notice; a missing flag goes straight on to the
        // confirmation.
        if (set->toStringWithFieldName("delist_flag").value_or("") != "1") {
            onCommandOK();
        } else {
            auto alert = std::make_shared<UIAlertView>("提示信息", set->toStringWithFieldName("info").value_or(""), sharedAs<UIAlertViewDelegate>(),
                "取消", std::vector<std::string> { "确定" });
            alert->setTag(kDelistNoticeTag);
            alert->show();
        }
        break;
    case 3:
        showAlertMessage(stringWithFormat("委托已提交，合同号：%@", set->toStringAtIndex(0).value_or("")), std::nullopt);
        break;
    default:
        break;
    }
}

void RMQTNewStockTradeViewController::requestErrorWithError(const NSError& error)
{
    KAVViewControllers::requestErrorWithError(error);
}

// MARK: Form

void RMQTNewStockTradeViewController::selectFraction(UIButton* button)
{
    // The old button is cleared first, so pressing the marked one again leaves it marked. The raw
    // pointer stays valid because m_fractionButtons owns the buttons as long as the form lives.
    if (m_lastHightLightedBtn)
        m_lastHightLightedBtn->setSelected(false);
    m_lastHightLightedBtn = button;
    if (button)
        button->setSelected(true);
}

UIButton* RMQTNewStockTradeViewController::fractionButton(int tag) const
{
    const int index = tag - kFirstFractionTag;
    return index >= 0 && index < static_cast<int>(m_fractionButtons.size()) ? m_fractionButtons[index].get() : nullptr;
}

void RMQTNewStockTradeViewController::buttonUpdown(UIButton* sender)
{
    if (!sender)
        return;
    selectFraction(sender);
    m_num->setText(fractionQuantity(sender->tag(), m_maxNum->text(), type == 1));
}

void RMQTNewStockTradeViewController::buyAllStock()
{
    // This moves the mark without running buttonUpdown, so the maximum is written as it is, not
    // passed through filledOrderQuantity as a tap on button 104 would.
    selectFraction(fractionButton(104));
    m_num->setText(std::to_string(currentMaxTradeCount));
}

void RMQTNewStockTradeViewController::ResetInputValue()
{
    // The account, the available funds, the maximum and frameStatus are left as they are.
    m_stockCode->setText("");
    m_price->setText("");
    m_num->setText("");
    m_stockNameTextLabel->setText("");
    m_marketValueLabel->setText("");
}

void RMQTNewStockTradeViewController::IsDelist()
{
    // The market-price text passes by name; otherwise the pattern asks for digits with an optional
    // decimal part, such as 12 or 12.50, and an empty price fails. Code and quantity are looked at
    // after the server's answer, in onCommandOK.
    if (m_price->text() != kMarketPrice && !RegexPredicate::matches(m_price->text(), "\\d+|\\d+\\.\\d+?")) {
        showAlertMessage(KAVNewStockTradeController::kCheckPrice, std::nullopt);
        return;
    }
    frameStatus = 2;
    makeRequest();
}

void RMQTNewStockTradeViewController::onCommandOK()
{
    // Checked here because the fields can be edited while the delisting answer is on its way. The
    // order request reads them once more after the sheet is confirmed.
    if (auto problem = newShareFieldProblem(m_stockCode->text(), m_price->text(), m_num->text(), kMarketPrice)) {
        showAlertMessage(*problem, std::nullopt);
        return;
    }
    auto sheet = std::make_shared<UIActionSheet>(newShareConfirmTitle(type != 0, m_stockName, m_price->text(), m_num->text()),
        sharedAs<UIActionSheetDelegate>(), "取消", "确定");
    sheet->showInView(contentView.get());
}

void RMQTNewStockTradeViewController::actionSheetClickedButtonAtIndex(UIActionSheet*, int buttonIndex)
{
    // On this sheet the confirming button has index 0, whereas on the delisting alert it has index
    // 1.
    if (buttonIndex != 0)
        return;
    frameStatus = 3;
    makeRequest();
}

void RMQTNewStockTradeViewController::alertViewClickedButtonAtIndex(UIAlertView* alertView, int buttonIndex)
{
    if (!alertView || alertView->tag() != kDelistNoticeTag || buttonIndex != 1)
        return;
    // The sheet opens half a second later, after the alert's callback has returned. The weak
    // pointer lets the form be closed in the meantime.
    std::weak_ptr<RMQTNewStockTradeViewController> weak = sharedAs<RMQTNewStockTradeViewController>();
    PerformRequest::performAfterDelay(weak, 0.5, [weak] {
        if (auto self = weak.lock())
            self->onCommandOK();
    });
}

bool RMQTNewStockTradeViewController::textFieldShouldReturn(UITextField& textField)
{
    if (&textField == m_price.get())
        textField.resignFirstResponder();
    return true;
}

// MARK: Keyboard

void RMQTNewStockTradeViewController::textFieldDidBeginEditing(UITextField& textField)
{
    m_editing = &textField;
    // The key belongs to the number pads of the code and the quantity; the price's keyboard has none.
    if (&textField != m_stockCode.get() && &textField != m_num.get())
        m_keys->removeKey();
}

void RMQTNewStockTradeViewController::textFieldDidEndEditing(UITextField& textField)
{
    // Cleared only if it still names this field, so that a field which has already taken over the
    // editing is not forgotten.
    if (m_editing == &textField)
        m_editing = nullptr;
    Done();
}

void RMQTNewStockTradeViewController::Done()
{
    // Reached from the extra key and from the end of editing of each field, so it also runs when
    // the field in question has already finished.
    m_keys->endEditing({ m_num.get(), m_price.get(), m_stockCode.get() });
}

void RMQTNewStockTradeViewController::PreKeyboardWillShow()
{
    // Without a field of this form in editing, the keyboard belongs to something else and the form
    // stays put.
    if (!m_editing)
        return;
    // The key is shown a little later, so the condition is handed over to be tested again then;
    // the user may have moved to the price by that time.
    if (m_editing == m_stockCode.get() || m_editing == m_num.get())
        m_keys->showKeySoon([this] { return m_editing && (m_editing == m_stockCode.get() || m_editing == m_num.get()); });
    // The code field sits at the top of the form, at y 4, and needs no lifting; the price and the
    // quantity are further down.
    if (m_editing != m_stockCode.get())
        m_keys->lift(true);
}

void RMQTNewStockTradeViewController::keyboardWillHide()
{
    m_keys->removeKey();
    m_keys->lift(false);
}

// MARK: Account picker

void RMQTNewStockTradeViewController::showUserAccountList(UIButton*)
{
    // The controller hands itself to m_account, and the picker callbacks below lead back to that
    // same object, which supplies the rows and takes the choice.
    m_account.open(*this);
}

int RMQTNewStockTradeViewController::numberOfRowsInComponent(UIPickerView&, int)
{
    return m_account.rowCount();
}

std::string RMQTNewStockTradeViewController::titleForRow(UIPickerView&, int row, int)
{
    return m_account.titleForRow(row);
}

void RMQTNewStockTradeViewController::choicePickViewContent(int slot)
{
    m_account.confirm(slot);
}

void RMQTNewStockTradeViewController::changeTradeAccountType(int index)
{
    m_account.choose(index);
}
