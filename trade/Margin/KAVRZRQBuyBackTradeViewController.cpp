/*
 * Takes one order form through two exchanges that share makeRequest(), with `identifer` deciding
 * both what is built and how the answer is read. The opening message supplies code, name and owed
 * quantity; the information answer adds price, maximum and m_gdhCode, which is checked before the
 * confirming sheet appears. Confirming arms the latch and sends the order. Its answer empties the
 * quantity at once, and closing the alert empties the price too.
 */
#include "trade/Margin/KAVRZRQBuyBackTradeViewController.h"

#include "network/KAVStock.h"
#include "network/KAVTCRS.h"
#include "network/LinkParameters.h"
#include "network/SharedFunctions.h"
#include "network/TradeRequestPrefix.h"
#include "platform/foundation/StringFormat.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "trade/kit/KAVRZRQAccounts.h"
#include "trade/kit/KAVRZRQConfirm.h"
#include "trade/kit/KAVRZRQForm.h"
#include "uikit/DisplayCell.h"
#include "uikit/KAVTextField.h"
#include "uikit/RMQTCustomLabel.h"

void KAVRZRQBuyBackTradeViewController::viewWillDidLoad()
{
    KAVRZRQForm::prepareScreen(*this);
    const double width = UIScreen::mainScreen().bounds().size.width;
    const double fieldWidth = width - 94;
    _bossNumLabel = KAVRZRQForm::valueLabel(CGRectMake(0, 0, fieldWidth, 35));
    _stockNumLabel = KAVRZRQForm::valueLabel(CGRectMake(0, 0, fieldWidth, 35));
    _stockNameLabel = KAVRZRQForm::valueLabel(CGRectMake(0, 0, fieldWidth, 35));
    _priceText = KAVTextField::TextFieldWithFrame(CGRectMake(0, 0, fieldWidth, 35), 8, "输入价格", UIKeyboardType::NumbersAndPunctuation);
    _countText = KAVTextField::TextFieldWithFrame(CGRectMake(0, 0, fieldWidth, 35), 12, "输入数量", UIKeyboardType::NumberPad);
    for (auto& field : { _priceText, _countText }) {
        field->setFont(getDefaultFont());
        field->setFieldDelegate(sharedAs<KAVTextFieldDelegate>());
    }
    _maxQtyLabel = KAVRZRQForm::textLabel(CGRectMake(0, 0, fieldWidth, 35), "", NSTextAlignmentRight);
    fzLabel = KAVRZRQForm::textLabel(CGRectMake(0, 0, fieldWidth, 35), "", NSTextAlignmentRight);

    m_tableView = KAVRZRQForm::addTableWithFootButtons(this, *contentView, width, &KAVRZRQBuyBackTradeViewController::ResetInputValue,
        &KAVRZRQBuyBackTradeViewController::onCommandOK);

    willRequestDidLoad = true;
    if (auto stock = KAVRZRQForm::openingStock(message)) {
        _stockNumLabel->setText(stock->code());
        _stockNameLabel->setText(stock->name());
        // The list put the owed quantity into the pinyin field: "300" is shown as "300股", an empty
        // text as "0股".
        fzLabel->setText(stock->pycode().empty() ? "0股" : stock->pycode() + "股");
    }
    // The first credit account only fills the label for the time being. m_gdhCode is not set here,
    // since the information answer has to name the account that fits the stock.
    auto rows = creditAccountRows();
    if (!rows.empty()) {
        _strMarketNO = rows[0].market;
        _fundid = rows[0].fundid;
        _bossNumLabel->setText(rows[0].label());
    }
    // Before this is set, buildRequestString() matches neither kind and returns nothing; from here
    // on it builds the information request.
    identifer = kInformation;
}

std::optional<std::string> KAVRZRQBuyBackTradeViewController::buildRequestString()
{
    const std::string code = plainParameterValue(_stockNumLabel->text());
    if (identifer == kInformation) {
        return makeCreditTradeRequestString(4) + stringWithFormat("&stkcode=%@", code) + "&bsflag=1" + "&creditid=1" + "&creditflag=0"
            + "&entrust_type=7";
    }
    if (identifer == kOrder) {
        // The latch is armed by a confirmed sheet just before makeRequest(). A build that cannot
        // take it returns nothing, so no order goes out without that confirmation.
        if (!m_orderLatch.take())
            return std::nullopt;
        // m_gdhCode is appended without a parameter name, so it must already be a complete
        // "name=value" part.
        return makeCreditTradeRequestString(123) + "&" + m_gdhCode + stringWithFormat("&stkcode=%@", code) + "&bsflag=1"
            + stringWithFormat("&price=%@", plainParameterValue(_priceText->getText()))
            + stringWithFormat("&qty=%@", plainParameterValue(_countText->getText())) + "&entrust_type=7" + "&creditid=1";
    }
    return std::nullopt;
}

void KAVRZRQBuyBackTradeViewController::parsResponseWithData(const Bytes& data, int)
{
    auto set = KAVRZRQConfirm::answerSet(data, KAVRZRQConfirm::kUndecodable);
    if (!set)
        return;
    if (identifer == kInformation) {
        parseInformation(*set);
        return;
    }
    // Whatever is not an information answer is taken as the order's. The quantity is emptied right
    // after the alert is shown, the price only when it closes.
    auto alert = std::make_shared<UIAlertView>(KAVRZRQConfirm::kSubmitted + set->toStringWithFieldName("ordersno").value_or(""), "",
        sharedAs<UIAlertViewDelegate>(), "确定");
    alert->show();
    _countText->setText("");
}

// Replaces the price field with the answer's price, or empties it when the answer has none;
// onCommandOK() then judges that text like a typed one.
void KAVRZRQBuyBackTradeViewController::parseInformation(KAVTCRS& set)
{
    _strMarket = KAVRZRQForm::readStockInformation(set, *_stockNameLabel, *_maxQtyLabel, m_gdhCode, *_bossNumLabel);
    _priceText->setText(set.toStringWithFieldName("price").value_or(""));
}

// Checks price, quantity and account in this order and stops at the first that fails. Nothing is
// sent from here; the sheet's answer decides.
void KAVRZRQBuyBackTradeViewController::onCommandOK(UIButton*)
{
    isTrade = true;
    const std::string price = _priceText->getText();
    if (!KAVRZRQConfirm::isValidPrice(price)) {
        showAlertMessage("股票价格有误！", std::nullopt);
        return;
    }
    const std::string quantity = _countText->getText();
    if (quantity.empty()) {
        showAlertMessage("股票数量为空！", std::nullopt);
        return;
    }
    if (!KAVRZRQConfirm::accountNamed(m_gdhCode))
        return;
    std::string title = std::string("请确认您的操作\n") + stringWithFormat("股票名称：%@ \n", _stockNameLabel->text())
        + stringWithFormat("股票代码：%@ \n", _stockNumLabel->text());
    if (_tradeTypeValue == "0B" || _tradeTypeValue == "0S")
        title += stringWithFormat("交易价格：%@ \n", price);
    title += stringWithFormat("交易数量：%@ \n", quantity);
    m_sheet = KAVRZRQConfirm::showSheet(title, sharedAs<UIActionSheetDelegate>(), view().get(), 101);
}

// Button 0 confirms, and any other index just drops the sheet. `identifer` and the latch must both
// be set before makeRequest(), because buildRequestString() reads them.
void KAVRZRQBuyBackTradeViewController::actionSheetClickedButtonAtIndex(UIActionSheet*, int buttonIndex)
{
    m_sheet = nullptr;
    if (buttonIndex != 0)
        return;
    identifer = kOrder;
    m_orderLatch.arm();
    makeRequest();
}

void KAVRZRQBuyBackTradeViewController::alertViewClickedButtonAtIndex(UIAlertView*, int)
{
    _priceText->setText("");
    _countText->setText("");
}

// Leaves the form instead of emptying it: the page is popped without animation, and without a
// navigation controller nothing happens.
void KAVRZRQBuyBackTradeViewController::ResetInputValue(UIButton*)
{
    if (auto* stack = navigationController())
        stack->popViewControllerAnimated(false);
}

bool KAVRZRQBuyBackTradeViewController::myTextFieldWillShowKeyboard(KAVTextField& field)
{
    if (&field == _countText.get())
        setViewMovedUp(true);
    return true;
}

// The origin test lowers the form only while it is lifted; a hide that comes when it is already
// down would otherwise shift it once more.
void KAVRZRQBuyBackTradeViewController::myTextFieldDidHideKeyboard(KAVTextField& field)
{
    if (&field == _countText.get() && view()->frame().origin.y < 0)
        setViewMovedUp(false);
}

// Cells are made anew on each call, while the views in them belong to the controller and keep
// their text. The default case serves the last of the seven rows, the owed quantity.
std::shared_ptr<UITableViewCell> KAVRZRQBuyBackTradeViewController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    auto cell = std::make_shared<DisplayCell>(CGRectMake(0, 0, tableView.bounds().size.width, 50));
    switch (indexPath.row) {
    case 0: cell->nameLabel()->setText("股东代码"); cell->setView(_bossNumLabel); break;
    case 1: cell->nameLabel()->setText("证券代码"); cell->setView(_stockNumLabel); break;
    case 2: cell->nameLabel()->setText("证券名称"); cell->setView(_stockNameLabel); break;
    case 3: cell->nameLabel()->setText("买入价格"); cell->setView(_priceText); break;
    case 4: cell->nameLabel()->setText("委托数量"); cell->setView(_countText); break;
    case 5: cell->nameLabel()->setText("最大可买"); cell->setView(_maxQtyLabel); break;
    default: cell->nameLabel()->setText("应还数量"); cell->setView(fzLabel); break;
    }
    return cell;
}
