/*
 * Drives the direct-return form, with `identifer` choosing the request to build and the way its
 * answer is read. Loading fills the form from the stock handed over and the first credit account,
 * then the information answer supplies the market, the maximum quantity and the account text that
 * the return needs. The button opens a confirmation sheet, whose first button arms m_orderLatch
 * and sends the return. m_gdhCode is the state that links these steps: filled at load, updated by
 * the information answer and sent with the return.
 */
#include "trade/Margin/KAVRZRQXQHQTradeViewController.h"

#include "network/KAVStock.h"
#include "network/KAVTCRS.h"
#include "network/LinkParameters.h"
#include "network/SharedFunctions.h"
#include "network/TradeRequestPrefix.h"
#include "platform/foundation/StringFormat.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "trade/kit/KAVRZRQAccounts.h"
#include "trade/kit/KAVRZRQConfirm.h"
#include "trade/kit/KAVRZRQForm.h"
#include "uikit/KAVHQCell.h"
#include "uikit/KAVTextField.h"
#include "uikit/RMQTCustomLabel.h"

namespace {

constexpr const char* kXQHQCellIdentifier = "KAVHQCell_XQHQ";

}

void KAVRZRQXQHQTradeViewController::viewWillDidLoad()
{
    KAVRZRQForm::prepareScreen(*this);
    const double width = UIScreen::mainScreen().bounds().size.width;
    _bossNumLabel = KAVRZRQForm::valueLabel(CGRectMake(0, 0, 200, 31));
    _stockCodeLabel = KAVRZRQForm::valueLabel(CGRectMake(0, 0, 200, 31));
    _stockCodeLabel->setBackgroundColor(UIColor::clearColor());
    _stockNameLabel = KAVRZRQForm::valueLabel(CGRectMake(0, 0, 200, 31));
    _countText = KAVTextField::TextFieldWithFrame(CGRectMake(0, 0, 200, 31), 12, "输入数量", UIKeyboardType::NumberPad);
    _countText->setFont(getDefaultFont());
    _maxQtyLabel = KAVRZRQForm::textLabel(CGRectMake(0, 0, 200, 31), "", NSTextAlignmentRight);
    // The owed quantity is turned into text once, here, so a later setDebitOffer does not change
    // the label. An offer of "300" shows "300股", an empty one "0股".
    m_owedLabel = KAVRZRQForm::textLabel(CGRectMake(0, 0, 120, 31), m_debitOffer.empty() ? "0股" : stringWithFormat("%@股", m_debitOffer),
        NSTextAlignmentRight);

    m_tableView = KAVRZRQForm::addTableWithFootButtons(this, *contentView, width, &KAVRZRQXQHQTradeViewController::ResetInputValue,
        &KAVRZRQXQHQTradeViewController::onCommandOK);

    willRequestDidLoad = true;
    // The code label is also the source of "stkcode" in both requests, so it must be filled before
    // the first one is built.
    if (auto stock = KAVRZRQForm::openingStock(message)) {
        _stockCodeLabel->setText(stock->code());
        _stockNameLabel->setText(stock->name());
    }
    isTrade = false;
    // The first account row is a starting value until the information answer arrives. With no
    // rows, m_gdhCode stays empty and the account label blank.
    auto rows = creditAccountRows();
    if (!rows.empty()) {
        m_gdhCode = rows[0].secuid;
        _fundid = rows[0].fundid;
        _bossNumLabel->setText(rows[0].label());
    }
    identifer = kInformation;
}

std::optional<std::string> KAVRZRQXQHQTradeViewController::buildRequestString()
{
    const std::string code = plainParameterValue(_stockCodeLabel->text());
    if (identifer == kInformation)
        return makeCreditTradeRequestString(4) + stringWithFormat("&stkcode=%@", code) + "&creditflag=3" + "&creditid=1";
    if (identifer == kReturn) {
        // Only an armed latch lets a return be built. As `identifer` keeps kReturn afterwards, a
        // repeated makeRequest without a new confirmation gets no request here.
        if (!m_orderLatch.take())
            return std::nullopt;
        // m_gdhCode follows a bare "&" with no field name in front, so by now it must hold a whole
        // "name=value" text, not just a number; onCommandOK checks this before the sheet is shown.
        return makeCreditTradeRequestString(125) + "&" + m_gdhCode + stringWithFormat("&stkcode=%@", code)
            + stringWithFormat("&occur_amount=%@", plainParameterValue(_countText->getText())) + "&creditid=1";
    }
    return std::nullopt;
}

void KAVRZRQXQHQTradeViewController::parsResponseWithData(const Bytes& data, int)
{
    auto set = KAVRZRQConfirm::answerSet(data, KAVRZRQConfirm::kUndecodable);
    if (!set)
        return;
    if (identifer == kInformation) {
        // Passes m_gdhCode and the labels in to be filled from the answer; the market comes back
        // as the result.
        _strMarket = KAVRZRQForm::readStockInformation(*set, *_stockNameLabel, *_maxQtyLabel, m_gdhCode, *_bossNumLabel);
        return;
    }
    std::string text = KAVRZRQConfirm::orderAnswerText(*set, "orderid");
    // A queued answer keeps the typed quantity, while any other order answer clears it, so that
    // the next return needs a fresh entry.
    if (text != KAVRZRQConfirm::kQueued)
        _countText->setText("");
    showAlertMessage(text, std::nullopt);
}

void KAVRZRQXQHQTradeViewController::onCommandOK(UIButton*)
{
    isTrade = true;
    const std::string quantity = _countText->getText();
    if (quantity.empty()) {
        showAlertMessage("股票数量为空！", std::nullopt);
        return;
    }
    // Until the information answer names the account, the form holds a bare shareholder number.
    if (!KAVRZRQConfirm::accountNamed(m_gdhCode))
        return;
    // The sheet lists name, code and quantity as the form shows them, so the user can compare them
    // before anything is sent.
    std::string title = std::string("请确认您的操作\n") + stringWithFormat("股票名称：%@ \n", _stockNameLabel->text())
        + stringWithFormat("股票代码：%@ \n", _stockCodeLabel->text()) + stringWithFormat("交易数量：%@ \n", quantity);
    m_sheet = KAVRZRQConfirm::showSheet(title, sharedAs<UIActionSheetDelegate>(), view().get());
}

void KAVRZRQXQHQTradeViewController::actionSheetClickedButtonAtIndex(UIActionSheet*, int buttonIndex)
{
    m_sheet = nullptr;
    if (buttonIndex != 0)
        return;
    // Name and latch come before makeRequest: buildRequestString needs kReturn to pick the return
    // and an armed latch to build it.
    identifer = kReturn;
    m_orderLatch.arm();
    makeRequest();
}

// Leaves the form by popping it instead of emptying its fields; outside a navigation controller it
// does nothing.
void KAVRZRQXQHQTradeViewController::ResetInputValue(UIButton*)
{
    if (auto* stack = navigationController())
        stack->popViewControllerAnimated(true);
}

// The value views are the controller's own and are placed into whichever cell is at hand, so a
// reused cell loses no input. The order of kCaptions must match the cases of the switch.
std::shared_ptr<UITableViewCell> KAVRZRQXQHQTradeViewController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<KAVHQCell>(tableView.dequeueReusableCellWithIdentifier(kXQHQCellIdentifier));
    if (!cell)
        cell = std::make_shared<KAVHQCell>(UITableViewCellStyle::Default, kXQHQCellIdentifier);
    cell->setAccessoryType(UITableViewCellAccessoryType::None);
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    const double width = UIScreen::mainScreen().bounds().size.width;
    static const char* const kCaptions[] = { "股东代码", "证券代码", "证券名称", "还券数量", "最大可还", "应还数量" };
    // Limits the row to the six captions: 9 becomes 5, the owed quantity, which is also the
    // default case.
    const int row = std::clamp(indexPath.row, 0, 5);
    // The captions of the last two rows, 4 and 5, get a label as wide as the screen; the others
    // get 80.
    auto caption = KAVRZRQForm::textLabel(CGRectMake(0, 0, row >= 4 ? width : 80, 31), kCaptions[row]);
    std::shared_ptr<UIView> value;
    switch (row) {
    case 0: value = _bossNumLabel; break;
    case 1: value = _stockCodeLabel; break;
    case 2: value = _stockNameLabel; break;
    case 3: value = _countText; break;
    case 4: value = _maxQtyLabel; break;
    default: value = m_owedLabel; break;
    }
    cell->loadItems({ caption, value, KAVRZRQForm::textLabel(CGRectMake(0, 0, 60, 31), "") }, { 100, 220, 60 });
    return cell;
}
