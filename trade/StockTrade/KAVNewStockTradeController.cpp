/*
 * Runs a form for subscribing to a newly issued share, with three requests told apart by
 * frameStatus. Taking a share sets step 0, which asks for the maximum quantity; its answer stores
 * the maximum and at once starts step 1, which fills the market value row. Subscribing checks the
 * fields, shows a confirmation sheet and, once confirmed, sets step 3, the order itself. Building
 * a request and reading its answer both go by frameStatus, so it has to be set before makeRequest.
 * A share can arrive by notification or as the stock left pending in AppDelegate.
 */
#include "trade/StockTrade/KAVNewStockTradeController.h"

#include "market/RMQTStockFinderViewController.h"
#include "network/KAVMainNavigation.h"
#include "network/KAVMenu.h"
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
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIPickerView.h"
#include "platform/ui/UIScreen.h"
#include "shell/AppDelegate.h"
#include "trade/kit/TradeFormParts.h"
#include "trade/kit/TradeRecordText.h"

#include <cmath>
#include <cstdlib>

namespace {

// Top edges of the ten rows, 48 points apart except the last, which follows after 43. Rows 0 to 8
// hold a label and a box, row 9 the maximum and its button.
constexpr double kNewStockRowY[] = { 10, 58, 106, 154, 202, 250, 298, 346, 394, 437 };
constexpr double kNewStockRowHeight = 38;
// "重置" and "申购" under the last row.
constexpr double kNewStockButtonsY = kNewStockRowY[9] + kNewStockRowHeight + 15;
// The buttons start at 437 + 38 + 15 = 490, which puts this lower edge at 535; the scrolling above
// the keyboard relies on it.
constexpr double kNewStockButtonsBottom = kNewStockButtonsY + 45;

}

namespace {

// Drops the decimals without rounding: 1000.00 becomes 1000 and 99.9 becomes 99. Text that does
// not start with a number gives 0.
std::string integerText(const ValueDictionary& row, const char* key)
{
    return std::to_string(static_cast<int64_t>(std::atof(row.textForKey(key).c_str())));
}

// The light grey box of the form's display values.
template <typename View> void styleNewStockBox(View& view)
{
    view.setBackgroundColor(UIColor::colorWithWhite(0.902, 0.3));
    view.layer().setBorderColor(UIColor::lightGrayColor());
    view.layer().setBorderWidth(0.5);
    view.layer().setCornerRadius(1);
}

}

KAVNewStockTradeController::~KAVNewStockTradeController()
{
    // In a destructor shared_from_this would throw, as the last strong reference is gone;
    // weak_from_this can still be called.
    NSNotificationCenter::defaultCenter().removeObserver(std::weak_ptr<const void>(weak_from_this()));
}

// MARK: Set-up

void KAVNewStockTradeController::viewWillDidLoad()
{
    // The quantity field exists once the form is built, so a repeated call neither rebuilds the
    // form nor registers a second observer.
    if (m_num)
        return;
    buildForm();
    encryptData = true;
    compressData = false;
    m_account.fill(m_gdhLabel);
    m_keys = std::make_unique<NewShareFormKeys>(*this, UIControl::Action(this, &KAVNewStockTradeController::endFieldEditing));
    m_keys->endEditingOnTap(*contentView);
    std::weak_ptr<KAVNewStockTradeController> weak = sharedAs<KAVNewStockTradeController>();
    // The notification centre keeps this closure, so it captures a weak pointer; a strong one
    // would keep the controller alive, and the destructor that removes the observer would not run.
    NSNotificationCenter::defaultCenter().addObserver(weak, "Notification_GetStockInfo", [weak](const NSNotification& note) {
        if (auto self = weak.lock())
            self->selectStockForNew(note.userInfo);
    });
    // Comes last because a pending share writes into the finished form and starts a request at
    // once.
    takePendingTradeStock();
}

void KAVNewStockTradeController::buildForm()
{
    navigationItem().setTitle("新股申购");
    setNavigationBackButton();
    const double width = UIScreen::mainScreen().bounds().size.width;
    const double valueWidth = width - 85 - 15;
    const UIFont font = getDefaultFont();
    auto rowLabel = [&](const char* text, int row, double labelWidth = 70) {
        auto label = std::make_shared<UILabel>(CGRectMake(10, kNewStockRowY[row], labelWidth, kNewStockRowHeight));
        label->setText(text);
        label->setFont(font);
        label->setBackgroundColor(UIColor::clearColor());
        contentView->addSubview(label);
        return label;
    };
    auto valueLabel = [&](int row) {
        auto label = std::make_shared<UILabel>(CGRectMake(85, kNewStockRowY[row], valueWidth, kNewStockRowHeight));
        label->setFont(font);
        styleNewStockBox(*label);
        contentView->addSubview(label);
        return label;
    };
    auto field = [&](int row) {
        auto text = std::make_shared<UITextField>(CGRectMake(85, kNewStockRowY[row], valueWidth, kNewStockRowHeight));
        text->setFont(font);
        // An empty view 5 points wide serves as the text's left margin; the display labels get
        // theirs from a leading space in their text.
        text->setLeftView(std::make_shared<UIView>(CGRectMake(0, 0, 5, kNewStockRowHeight)));
        text->setLeftViewMode(UITextFieldViewMode::Always);
        text->setDelegate(sharedAs<UITextFieldDelegate>());
        contentView->addSubview(text);
        return text;
    };

    const char* const names[] = { "股票代码", "股票名称", "股东代码", "买入价格", "申购上限", "申购下限", "买入单位", "市值额度", "申购数量" };
    for (int row = 0; row < 9; ++row)
        rowLabel(names[row], row);

    m_stockCode = field(0);
    // Code and price are drawn like display values because textFieldShouldBeginEditing refuses
    // typing in them.
    styleNewStockBox(*m_stockCode);
    addNewShareSearchButton(*m_stockCode, UIControl::Action(this, &KAVNewStockTradeController::onSearch));
    m_stockNameTextLabel = valueLabel(1);

    auto box = makeTradeChooserBox(CGRectMake(85, kNewStockRowY[2], valueWidth, kNewStockRowHeight), UIColor::blackColor(), font);
    m_gdhLabel = box.label;
    m_accountButton = box.button;
    m_accountButton->addTarget(this, &KAVNewStockTradeController::onAccount, UIControlEventTouchUpInside);
    contentView->addSubview(box.view);

    m_price = field(3);
    styleNewStockBox(*m_price);
    m_price->setKeyboardType(UIKeyboardType::DecimalPad);
    m_labelBuyLimitUp = valueLabel(4);
    m_labelBuyLimitDown = valueLabel(5);
    m_labelBuyUnit = valueLabel(6);
    m_marketValueLabel = valueLabel(7);
    m_num = field(8);
    m_num->setBackgroundColor(UIColor::whiteColor());
    m_num->layer().setBorderColor(UIColor::grayColor());
    m_num->layer().setBorderWidth(0.5);
    m_num->setKeyboardType(UIKeyboardType::NumberPad);
    m_num->setPlaceholder("单位: 股");

    auto caption = rowLabel("可申购数量(股):", 9, 130);
    caption->setTextColor(UIColor::grayColor());
    m_maxNum = std::make_shared<UILabel>(CGRectMake(140, kNewStockRowY[9], width - 140 - 70, kNewStockRowHeight));
    m_maxNum->setTextColor(UIColor::grayColor());
    m_maxNum->setFont(font);
    m_maxNum->setText("0");
    contentView->addSubview(m_maxNum);
    contentView->addSubview(makeNewShareAllButton(CGRectMake(width - 15 - 50, kNewStockRowY[9] + 4, 50, kNewStockRowHeight - 8),
        UIControl::Action(this, &KAVNewStockTradeController::onAll)));
    addNewShareFormButtons(*contentView, kNewStockButtonsY, "申购", UIControl::Action(this, &KAVNewStockTradeController::onReset),
        UIControl::Action(this, &KAVNewStockTradeController::onSubscribe));

    // Small screens scroll the form so that the buttons stay reachable.
    const double height = UIScreen::mainScreen().bounds().size.height;
    if (auto scroll = std::dynamic_pointer_cast<UIScrollView>(contentView)) {
        // A screen 480 points high gets 170 points of extra scrolling, one of 568 gets 80, and
        // from 600 up there is none.
        const double grow = height < 500 ? 170 : height < 600 ? 80 : 0;
        scroll->setContentSize(CGSizeMake(width, scroll->bounds().size.height + grow));
    }
}

void KAVNewStockTradeController::takePendingTradeStock()
{
    auto app = AppDelegate::shared();
    if (!app || !app->currentTradeStock || app->tradeBuySellType != 0)
        return;
    auto stock = app->currentTradeStock;
    // Cleared before use, so that the same stock is not taken again by the next form that looks
    // for one.
    app->currentTradeStock = nullptr;
    selectStock(stock);
}

// MARK: Taking a share

bool KAVNewStockTradeController::selectStockForNew(const ValueDictionary& stock)
{
    // A share may arrive before the form is loaded; view() builds it, since the labels written
    // below have to exist.
    if (!m_num)
        view();
    m_stockName = stock.textForKey("stock_name");
    navigationItem().setTitle(m_stockName);
    m_stockNameTextLabel->setText(" " + m_stockName);
    m_stockCode->setText(stock.textForKey("stkcode"));
    m_price->setText(stock.textForKey("last_price"));
    m_labelBuyLimitUp->setText(" " + integerText(stock, "high_amount"));
    m_labelBuyLimitDown->setText(" " + integerText(stock, "low_amount"));
    m_labelBuyUnit->setText(" " + integerText(stock, "buy_unit"));
    const std::string market = stock.textForKey("market");
    if (auto id = tradeQuoteMarketId(market))
        m_marketID = *id;
    // The main account of the share's own market code; an unmatched share keeps the account shown.
    m_account.takeMainAccountOf(market);
    // Restarts the chain for the new share: maximum quantity first, market value after it. The
    // answer to the first step also empties the quantity.
    frameStatus = 0;
    makeRequest();
    return true;
}

void KAVNewStockTradeController::selectStock(const std::shared_ptr<KAVStock>& stock)
{
    auto stack = KAVMainNavigation::navigationController();
    if (stack && std::dynamic_pointer_cast<RMQTStockFinderViewController>(stack->topViewController()))
        stack->popViewControllerAnimated(false);
    SelectedStock(stock);
}

void KAVNewStockTradeController::SelectedStock(const std::shared_ptr<KAVStock>& stock)
{
    if (!stock)
        return;
    if (!m_num)
        view();
    m_stockCode->setText(stock->code());
    m_marketID = stock->marketID();
    frameStatus = 0;
    makeRequest();
}

void KAVNewStockTradeController::showSearchController(UIButton*)
{
    // The old share's fields are emptied before the list opens, so coming back without a choice
    // shows blank fields.
    ResetInputValue();
    pushNewShareChooser(*this, sharedAs<KAVTradeQueryDelegate>());
}

void KAVNewStockTradeController::pushNewShareChooser(UIViewController& from, std::weak_ptr<KAVTradeQueryDelegate> delegate)
{
    auto chooser = std::make_shared<KAVTradeQueryViewController>();
    chooser->setM_flagForNewStock(1);
    chooser->setHandleResponseDataDelegate(std::move(delegate));
    auto menu = std::make_shared<KAVMenu>();
    menu->setLink("tradequery?tc_mfuncno=500&tc_sfuncno=902");
    chooser->setViewMenu(menu);
    chooser->viewWillDidLoad();
    chooser->navigationItem().setTitle("当日新股");
    chooser->setTableViewType(1);
    chooser->newStockSetWidth();
    if (auto stack = from.navigationController())
        stack->pushViewController(chooser, true);
}

// MARK: Account picker

void KAVNewStockTradeController::showUserAccountList(UIButton*)
{
    m_account.open(*this);
}

int KAVNewStockTradeController::numberOfRowsInComponent(UIPickerView&, int)
{
    return m_account.rowCount();
}

std::string KAVNewStockTradeController::titleForRow(UIPickerView&, int row, int)
{
    return m_account.titleForRow(row);
}

void KAVNewStockTradeController::choicePickViewContent(int slot)
{
    m_account.confirm(slot);
}

void KAVNewStockTradeController::changeTradeAccountType(int index)
{
    m_account.choose(index);
}

// MARK: Buttons

void KAVNewStockTradeController::buyAllStock()
{
    // Writes the maximum taken from the latest answer to step 0, or 0 after an order.
    m_num->setText(std::to_string(m_currentMaxTradeCount));
}

void KAVNewStockTradeController::ResetInputValue()
{
    if (!m_num)
        return;
    m_stockCode->setText("");
    m_price->setText("");
    m_labelBuyLimitUp->setText("");
    m_labelBuyLimitDown->setText("");
    m_labelBuyUnit->setText("");
    m_num->setText("");
    m_stockNameTextLabel->setText("");
    m_marketValueLabel->setText("");
}

// After an order the share is gone from the form, so nothing of it stays: not its name in the title, nor its
// maximum (全部 would write it into the next share's quantity).
void KAVNewStockTradeController::resetAfterOrder()
{
    ResetInputValue();
    m_stockName.clear();
    navigationItem().setTitle("新股申购");
    m_currentMaxTradeCount = 0;
    m_maxNum->setText("0");
}

void KAVNewStockTradeController::IsDelist()
{
    // A price such as 12 or 12.34 goes on to onCommandOK; an empty one, as before a share is
    // taken, stops here with kCheckPrice.
    if (!RegexPredicate::matches(m_price->text(), "\\d+|\\d+\\.\\d+?")) {
        showAlertMessage(kCheckPrice, std::nullopt);
        return;
    }
    onCommandOK();
}

void KAVNewStockTradeController::onCommandOK()
{
    endFieldEditing();
    if (auto problem = newShareFieldProblem(m_stockCode->text(), m_price->text(), m_num->text(), nullptr)) {
        showAlertMessage(*problem, std::nullopt);
        return;
    }
    // Without a shareholder account the order would name none: the user picks one first.
    if (!m_account.code()) {
        showAlertMessage(kChooseAccount, std::nullopt);
        return;
    }
    // The sheet repeats name, price and quantity for the user; the order goes out only when index
    // 0, "确定", comes back.
    auto sheet = std::make_shared<UIActionSheet>(newShareConfirmTitle(false, m_stockName, m_price->text(), m_num->text()),
        sharedAs<UIActionSheetDelegate>(), "取消", "确定");
    sheet->showInView(contentView.get());
}

void KAVNewStockTradeController::actionSheetClickedButtonAtIndex(UIActionSheet*, int buttonIndex)
{
    if (buttonIndex != 0)
        return;
    frameStatus = 3;
    makeRequest();
}

// MARK: Requests

std::optional<std::string> KAVNewStockTradeController::buildRequestString()
{
    // Texts from the user and from answers never change the request's structure.
    auto code = requestParameterValue(m_stockCode->text());
    // Checked ahead of the switch, so a code that cannot be sent stops step 1 as well, although
    // that request does not carry it.
    if (!code) {
        showAlertMessage(kIllegalParameterMessage, std::nullopt);
        return std::nullopt;
    }
    switch (frameStatus) {
    case 0:
        return makeTradeRequestString(4) + "&stkcode=" + *code + "&entrust_prop=3";
    case 1:
        // Market 2 is sent as exchange_type 1, any other market as 0. The text stored under
        // tradeUserInfo is inserted as it stands.
        return "tc_mfuncno=500&sign=~bsflag&tc_sfuncno=901&position=poststr&"
            + KAVParamter::shareParamter().getStringForKey("tradeUserInfo").value_or("") + "&entrust_prop=3"
            + (m_marketID == 2 ? "&exchange_type=1" : "&exchange_type=0");
    case 3: {
        auto password = requestParameterValue(KAVParamter::shareParamter().getStringForKey("tradepassword").value_or(""));
        auto price = requestParameterValue(m_price->text());
        auto qty = requestParameterValue(m_num->text());
        const auto& account = m_account.code();
        // One missing value stops the order before the form is cleared, so the user's entries are
        // still there to correct.
        if (!password || !price || !qty || !account) {
            showAlertMessage(kIllegalParameterMessage, std::nullopt);
            return std::nullopt;
        }
        // The share goes out as code and market joined by a point: code 123456 with market 2 gives
        // stkcode=123456.2. The account is appended without a key, so its text has to bring its
        // own.
        std::string text = makeTradeRequestString(900) + "&tc_service=300&tc_isunicode=1" + m_account.fundAccountPiece() + "&trdpwd=" + *password
            + "&bsflag=B" + "&price=" + *price + "&qty=" + *qty + "&stkcode=" + *code + "." + std::to_string(m_marketID) + "&" + *account;
        // An order is never sent twice: a transport failure is reported, not retried.
        noTryRequest = true;
        // Has to follow the composing of the text, since it empties the code, price and quantity
        // fields. From here on a failed order must be entered again.
        resetAfterOrder();
        return text;
    }
    default:
        return std::string();
    }
}

void KAVNewStockTradeController::parsResponseWithData(const Bytes& data, int)
{
    if (data.empty()) {
        showAlertMessage("数据返回为空", std::nullopt);
        return;
    }
    auto sets = KAVTCRS::buildMuTableTCRSWithData(data);
    if (sets.empty()) {
        showAlertMessage("数据解析错误", std::nullopt);
        return;
    }
    auto set = sets[0];
    set->fetchFirst();
    if (set->isError()) {
        const std::string message = set->getError().value_or("");
        // This one message is not shown to the user; like any other error it still ends the chain,
        // so step 1 is not requested after a failed step 0.
        if (message != "错误行情结果集")
            showAlertMessage(message, std::nullopt);
        return;
    }
    switch (frameStatus) {
    case 0:
        m_currentMaxTradeCount = std::atoll(set->toStringWithFieldName("num").value_or("").c_str());
        m_maxNum->setText(std::to_string(m_currentMaxTradeCount));
        // A quantity typed for an earlier share or maximum must not carry over.
        m_num->setText("");
        // Set before makeRequest, which builds its text by this step; left at 0, each answer would
        // ask for the maximum again without end.
        frameStatus = 1;
        makeRequest();
        break;
    case 1:
        // Shows whole units only: 5000.75 appears as 5000, and a missing field as 0.
        m_marketValueLabel->setText(" " + std::to_string(std::atoll(set->toStringWithFieldName("enable_amount").value_or("").c_str())));
        break;
    case 3:
        // The contract number is taken by position, as the first column of the answer, and not by
        // a field name.
        showAlertMessage(stringWithFormat("委托已提交，合同号：%@", set->toStringAtIndex(0).value_or("")), std::nullopt);
        break;
    default:
        break;
    }
}

// MARK: Keyboard

bool KAVNewStockTradeController::textFieldShouldBeginEditing(UITextField& textField)
{
    // Code and price are filled from the chosen share and stay closed to typing, which leaves the
    // quantity to the user.
    return &textField != m_stockCode.get() && &textField != m_price.get();
}

void KAVNewStockTradeController::textFieldDidBeginEditing(UITextField& textField)
{
    // The extra key belongs to the quantity alone. It appears with a delay, so the focus check is
    // passed along for the case that the user has moved on by then.
    if (&textField == m_num.get())
        m_keys->showKeySoon([this] { return m_num->isFirstResponder(); });
    else
        m_keys->removeKey();
    if (&textField != m_stockCode.get())
        m_keys->lift(true);
    // The lift alone leaves the quantity under the keyboard: the form also scrolls the field and the two
    // buttons into the room between the navigation bar and the keyboard.
    if (&textField == m_num.get()) {
        double visibleTop = 0;
        // Converting to a null view gives window coordinates; without a navigation stack the
        // visible room starts at 0.
        if (auto* stack = navigationController())
            visibleTop = CGRectGetMaxY(stack->navigationBar().convertRectToView(stack->navigationBar().bounds(), nullptr));
        const double top = m_num->frame().origin.y;
        // The area to uncover runs from the quantity's top at 394 to the buttons' lower edge at
        // 535, so it is 141 points high.
        m_keyboardRoom.showAboveKeyboard(*contentView, CGRectMake(0, top, contentView->bounds().size.width, kNewStockButtonsBottom - top), visibleTop);
    }
}

void KAVNewStockTradeController::textFieldDidEndEditing(UITextField& textField)
{
    if (&textField == m_num.get())
        m_keys->removeKey();
    // Mirrors the condition in textFieldDidBeginEditing, so that a lift made there is taken back
    // here.
    if (&textField != m_stockCode.get())
        m_keys->lift(false);
    m_keyboardRoom.close(*contentView);
}

void KAVNewStockTradeController::endFieldEditing()
{
    // m_keys is created in viewWillDidLoad, so the set-up has to come before any call of this
    // method.
    m_keys->endEditing({ m_num.get(), m_stockCode.get(), m_price.get() });
}
