/*
 * Runs the cash repayment form as a small state machine in which `identifer` decides both which
 * request is built and how the next answer is read. Loading starts with the amounts; the button
 * checks the typed amount and opens a sheet, and the sheet's first button arms m_orderLatch and
 * sends the repayment. An accepted repayment turns the form back to the amounts. The labels and
 * the text field belong to the controller, and the table cells merely display them.
 */
#include "trade/Margin/KAVRZRQXJHKViewController.h"

#include "network/KAVTCRS.h"
#include "network/LinkParameters.h"
#include "network/SharedFunctions.h"
#include "network/TradeRequestPrefix.h"
#include "platform/foundation/RegexPredicate.h"
#include "platform/foundation/StringFormat.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "trade/kit/KAVRZRQConfirm.h"
#include "trade/kit/KAVRZRQForm.h"
#include "trade/kit/TypedNumber.h"
#include "uikit/KAVHQCell.h"
#include "uikit/KAVTextField.h"
#include "uikit/RMQTCustomLabel.h"

#include <algorithm>

namespace {

constexpr const char* kXJHKCellIdentifier = "KAVHQCell_XJHK";

std::shared_ptr<RMQTCustomLabel> amountLabel() { return KAVRZRQForm::valueLabel(CGRectMake(0, 0, 300, 38)); }

}

// Creates the labels and the text field before the table, because cellForRowAtIndexPath puts these
// very objects into the cells. `identifer` also has to be set here, since buildRequestString
// builds nothing for a value it does not know.
void KAVRZRQXJHKViewController::viewWillDidLoad()
{
    encryptData = true;
    compressData = false;
    willRequestDidLoad = true;
    identifer = kAmounts;
    m_moneyTypeLabel = amountLabel();
    m_moneyTypeLabel->setText("人民币");
    m_moneyCountLabel = amountLabel();
    m_backMoneyCountLabel = amountLabel();
    m_backMoneyText = KAVTextField::TextFieldWithFrame(CGRectMake(0, 0, 300, 38), 12, "输入金额", UIKeyboardType::NumbersAndPunctuation);
    m_backMoneyText->setFont(getDefaultFont());

    const double width = UIScreen::mainScreen().bounds().size.width;
    m_tableView = KAVRZRQForm::addTable(*contentView, CGRectMake(0, 0, width, 250), sharedAs<UITableViewDelegate>(),
        sharedAs<UITableViewDataSource>());

    // The button starts 94 above the bottom of the content and is 40 high, which leaves 54 free
    // below it.
    auto ok = std::make_shared<UIButton>(CGRectMake(10, contentView->bounds().size.height - 94, width - 20, 40), UIButtonType::Custom);
    ok->setTitle("确 定", UIControlStateNormal);
    ok->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    ok->setBackgroundImage(UIImage::imageNamed("button_red_long"), UIControlStateNormal);
    ok->setBackgroundImage(UIImage::imageNamed("button_red_long_pressed"), UIControlStateHighlighted);
    ok->addTarget(this, &KAVRZRQXJHKViewController::onCommandOK, UIControlEventTouchUpInside);
    contentView->addSubview(ok);
    view()->setBackgroundColor(UIColor::whiteColor());
    contentView->setBackgroundColor(UIColor::whiteColor());
}

void KAVRZRQXJHKViewController::makeRequest()
{
    // A repayment goes through only while the latch is armed, which the confirmation does just
    // before it calls this. Any other call that finds `identifer` still at kRepay, for instance
    // after a queued answer, falls back to asking the amounts.
    if (identifer == kRepay && !m_orderLatch.isArmed())
        identifer = kAmounts;
    KAVViewControllers::makeRequest();
}

std::optional<std::string> KAVRZRQXJHKViewController::buildRequestString()
{
    if (identifer == kAmounts)
        return makeCreditTradeRequestString(132) + "&moneytype=0" + "&creditid=1";
    if (identifer == kRepay) {
        // Without a successful take() no request is built, so kRepay alone is not enough to send
        // money; a confirmation must have armed the latch.
        if (!m_orderLatch.take())
            return std::nullopt;
        // The amount passed the number pattern and the whole-cents check when it was confirmed.
        return makeCreditTradeRequestString(124) + "&moneytype=0"
            + stringWithFormat("&occur_balance=%@", plainParameterValue(m_backMoneyText->getText())) + "&creditid=1";
    }
    return std::nullopt;
}

// The answer carries no mark of its request here: `identifer` must still name the request that was
// sent, or a repayment answer would be read as amounts.
void KAVRZRQXJHKViewController::parsResponseWithData(const Bytes& data, int)
{
    auto set = KAVRZRQConfirm::answerSet(data, KAVRZRQConfirm::kUndecodable);
    if (!set)
        return;
    if (identifer == kAmounts) {
        m_moneyCountLabel->setText(set->toStringWithFieldName("fundavl").value_or(""));
        m_backMoneyCountLabel->setText(set->toStringWithFieldName("enable_return_balance").value_or(""));
        return;
    }
    // An empty first field name means the answer has no result to show, so the user is told the
    // order is queued. `identifer` stays at kRepay and the amounts are not asked again at this
    // point.
    if (set->getFieldNameAtIndex(0).empty()) {
        showAlertMessage(KAVRZRQConfirm::kQueued, std::nullopt);
        return;
    }
    showAlertMessage("还款委托已经成功提交！", std::nullopt);
    // Clears the cash figure, which the repayment has made stale, until the new amounts arrive.
    // The typed amount stays in its field.
    m_moneyCountLabel->setText("");
    identifer = kAmounts;
    makeRequest();
}

void KAVRZRQXJHKViewController::onCommandOK(UIButton*)
{
    const std::string amount = m_backMoneyText->getText();
    // The pattern needs at least one digit: "12", "12." and ".5" match, while a lone "." does not.
    if (amount.empty() || !RegexPredicate::matches(amount, kAmountPattern)) {
        showAlertMessage("输入金额有误！", std::nullopt);
        return;
    }
    // What the sheet confirms is what the debt is repaid by: whole cents above zero.
    if (auto refused = TypedNumber::repaymentRefusal(amount)) {
        showAlertMessage(*refused, std::nullopt);
        return;
    }
    std::string title = std::string("请确认您的操作\n") + "币种：人民币 \n" + stringWithFormat("还款金额：%@ \n", amount);
    m_sheet = KAVRZRQConfirm::showSheet(title, sharedAs<UIActionSheetDelegate>(), contentView.get());
}

void KAVRZRQXJHKViewController::actionSheetClickedButtonAtIndex(UIActionSheet*, int buttonIndex)
{
    // The sheet is done whichever button was pressed, so the reference goes first. Only index 0
    // confirms; any other index leaves `identifer` and the latch as they were.
    m_sheet = nullptr;
    if (buttonIndex != 0)
        return;
    // Both the name and the latch must be set before makeRequest. With the latch unarmed,
    // makeRequest would turn kRepay back into kAmounts and the confirmed repayment would not go
    // out.
    identifer = kRepay;
    m_orderLatch.arm();
    makeRequest();
}

// Reuses a cell when one is queued, but fills it with the controller's own value view, so the
// typed amount and the shown figures outlive any cell.
std::shared_ptr<UITableViewCell> KAVRZRQXJHKViewController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<KAVHQCell>(tableView.dequeueReusableCellWithIdentifier(kXJHKCellIdentifier));
    if (!cell)
        cell = std::make_shared<KAVHQCell>(UITableViewCellStyle::Default, kXJHKCellIdentifier);
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    static const char* const kCaptions[] = { "币种", "可用金额", "需还金额", "还款金额" };
    // Keeps the index inside kCaptions: a row of 7 becomes 3, which the default case below matches
    // with the amount field.
    const int row = std::clamp(indexPath.row, 0, 3);
    auto caption = KAVRZRQForm::textLabel(CGRectMake(0, 0, 110, 38), kCaptions[row]);
    std::shared_ptr<UIView> value;
    switch (row) {
    case 0: value = m_moneyTypeLabel; break;
    case 1: value = m_moneyCountLabel; break;
    case 2: value = m_backMoneyCountLabel; break;
    default: value = m_backMoneyText; break;
    }
    cell->loadItems({ caption, value, std::make_shared<UILabel>(CGRectMake(0, 0, 60, 38)) }, { 110, 220, 60 });
    return cell;
}
