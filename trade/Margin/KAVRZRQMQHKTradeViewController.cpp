/*
 * Runs the form that sells a holding to repay credit. settextdata() fills the fields and sends the
 * first request, which asks for the amount to repay; a confirmed sheet later sends the order. Both
 * use makeRequest(), and identifer tells buildRequestString() and parsResponseWithData() which of
 * the two is meant. The rest manages a done key shown with the keyboard for the number pad fields,
 * using m_bAddDone to pass the wish for it from the field to the keyboard notification.
 */
#include "trade/Margin/KAVRZRQMQHKTradeViewController.h"

#include "network/KAVTCRS.h"
#include "network/LinkParameters.h"
#include "network/SharedFunctions.h"
#include "network/TradeRequestPrefix.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/PerformRequest.h"
#include "platform/foundation/StringFormat.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "trade/kit/KAVRZRQAccounts.h"
#include "trade/kit/KAVRZRQConfirm.h"
#include "trade/kit/KAVRZRQForm.h"
#include "uikit/KAVKeyboardDoneKey.h"

KAVRZRQMQHKTradeViewController::KAVRZRQMQHKTradeViewController()
    : m_doneInKeyboardButton(std::make_unique<KAVKeyboardDoneKey>(UIControl::Action(this, &KAVRZRQMQHKTradeViewController::Done)))
{
}

KAVRZRQMQHKTradeViewController::~KAVRZRQMQHKTradeViewController()
{
    // The key's action points at this screen, so the key is taken down before the screen is gone.
    m_doneInKeyboardButton->remove();
}

void KAVRZRQMQHKTradeViewController::viewWillDidLoad()
{
    KAVRZRQForm::prepareScreen(*this);
    contentView->setTouchDelegate(sharedAs<RMQTViewDelegate>());
    const double width = UIScreen::mainScreen().bounds().size.width;
    const char* captions[] = { "股东代码", "证券代码", "证券名称", "卖出价格", "卖出数量" };
    // Runs parallel to the captions: entry i of both makes row i. The tops are 10, 50, 90, 130 and
    // 170, so the labels below begin at 210.
    std::shared_ptr<UITextField>* fields[] = { &m_bossstock, &m_stockcode, &m_stockname, &m_sellprice, &m_sellnum };
    for (int i = 0; i < 5; ++i) {
        const double top = 10 + 40 * i;
        contentView->addSubview(KAVRZRQForm::textLabel(CGRectMake(10, top, width / 4, 30), captions[i]));
        auto field = std::make_shared<UITextField>(CGRectMake(width / 4, top, width * 0.7, 30));
        field->setFont(getDefaultFont());
        auto padding = std::make_shared<UIView>(CGRectMake(0, 0, 5, 30));
        field->setLeftView(padding);
        field->setLeftViewMode(UITextFieldViewMode::Always);
        field->layer().setCornerRadius(4);
        field->layer().setBorderWidth(0.5);
        field->layer().setBorderColor(UIColor::grayColor());
        field->setDelegate(sharedAs<UITextFieldDelegate>());
        contentView->addSubview(field);
        *fields[i] = field;
    }
    // The list holds copies of the shared pointers, but they point at the same fields, so the
    // changes reach the form.
    for (auto& fixed : { m_bossstock, m_stockname }) {
        fixed->setEnabled(false);
        fixed->setBackgroundColor(UIColor::rgb255(233, 233, 226));
    }
    m_stockcode->setKeyboardType(UIKeyboardType::NumberPad);
    m_sellprice->setKeyboardType(UIKeyboardType::DecimalPad);
    m_sellnum->setKeyboardType(UIKeyboardType::NumberPad);
    m_sellnum->setPlaceholder("单位：股");

    contentView->addSubview(KAVRZRQForm::textLabel(CGRectMake(10, 210, width / 4, 30), "最大可卖:"));
    m_maxselllable = KAVRZRQForm::textLabel(CGRectMake(width / 4, 210, width * 0.7, 30), "");
    contentView->addSubview(m_maxselllable);
    contentView->addSubview(KAVRZRQForm::textLabel(CGRectMake(10, 240, width / 4, 30), "需还款额:"));
    m_repayLabel = KAVRZRQForm::textLabel(CGRectMake(width / 4, 240, width * 0.7, 30), "");
    contentView->addSubview(m_repayLabel);

    KAVRZRQForm::addFootButtons(this, *contentView, contentView->bounds().size.height - 110, width,
        &KAVRZRQMQHKTradeViewController::Reset, &KAVRZRQMQHKTradeViewController::onCommandOK);

    // The first account is only a starting value. The answer to the amounts request replaces it
    // when an account for the holding's market is found.
    auto rows = creditAccountRows();
    if (!rows.empty())
        m_secuid = rows[0].secuid;
    // Set here so that the makeRequest() in settextdata() asks for the amounts and not for an
    // order.
    identifer = kAmounts;
}

void KAVRZRQMQHKTradeViewController::settextdata(const std::vector<std::string>& data)
{
    // Called for its effect: the fields are made while the view loads, and the setText() calls
    // below need them.
    view();
    // A row with fewer than six texts leaves the remaining fields empty instead of reading past
    // its end.
    auto item = [&](size_t i) { return i < data.size() ? data[i] : std::string(); };
    m_bossstock->setText(item(0));
    m_stockcode->setText(item(1));
    m_stockname->setText(item(2));
    m_sellprice->setText(item(3));
    m_maxselllable->setText(item(4));
    // The market must be known before the request goes out, because its answer is matched to an
    // account by it.
    m_matketEx = item(5);
    makeRequest();
}

void KAVRZRQMQHKTradeViewController::viewWillAppear(bool animated)
{
    KAVViewControllers::viewWillAppear(animated);
    auto owner = std::weak_ptr<const void>(weak_from_this().lock());
    auto& centre = NSNotificationCenter::defaultCenter();
    // Removing first keeps a second appearance without a disappearance from registering the
    // handlers twice.
    centre.removeObserver(owner);
    centre.addObserver(owner, UIKeyboardWillShowNotification, [this](const NSNotification&) { keyboardWillShow(); });
    centre.addObserver(owner, UIKeyboardWillHideNotification, [this](const NSNotification&) { m_doneInKeyboardButton->remove(); });
}

void KAVRZRQMQHKTradeViewController::viewWillDisappear(bool animated)
{
    KAVViewControllers::viewWillDisappear(animated);
    NSNotificationCenter::defaultCenter().removeObserver(std::weak_ptr<const void>(weak_from_this().lock()));
    m_doneInKeyboardButton->remove();
}

// MARK: Requests

std::optional<std::string> KAVRZRQMQHKTradeViewController::buildRequestString()
{
    const std::string code = plainParameterValue(m_stockcode->text());
    if (identifer == kAmounts)
        return makeCreditTradeRequestString(132) + stringWithFormat("&stkcode=%@", code) + "&moneytype=0" + "&creditid=1";
    if (identifer == kOrder) {
        // take() has to succeed before an order text is built. The matching arm() comes from the
        // confirmed sheet, just before its makeRequest().
        if (!m_orderLatch.take())
            return std::nullopt;
        // Price and quantity are read from the fields now, while the account and market come from
        // the members set earlier.
        return makeCreditTradeRequestString(123) + stringWithFormat("&market=%@", plainParameterValue(m_matketEx))
            + stringWithFormat("&secuid=%@", plainParameterValue(m_secuid)) + stringWithFormat("&stkcode=%@", code) + "&bsflag=2"
            + stringWithFormat("&price=%@", plainParameterValue(m_sellprice->text()))
            + stringWithFormat("&qty=%@", plainParameterValue(m_sellnum->text())) + "&entrust_type=6" + "&creditid=1";
    }
    return std::nullopt;
}

void KAVRZRQMQHKTradeViewController::parsResponseWithData(const Bytes& data, int)
{
    auto set = KAVRZRQConfirm::answerSet(data, KAVRZRQConfirm::kUndecodable);
    if (!set)
        return;
    if (identifer == kAmounts) {
        // Without an account for the market, m_secuid keeps the value it had.
        if (auto row = creditAccountForMarket(m_matketEx))
            m_secuid = row->secuid;
        // An amount of 500.00 reads "500.00元"; a missing field leaves the unit alone.
        m_repayLabel->setText(set->toStringWithFieldName("enable_return_balance").value_or("") + "元");
        return;
    }
    showAlertMessage(KAVRZRQConfirm::orderAnswerText(*set, "ordersno"), std::nullopt);
}

// MARK: Actions

void KAVRZRQMQHKTradeViewController::onCommandOK(UIButton*)
{
    if (!KAVRZRQConfirm::isValidPrice(m_sellprice->text())) {
        showAlertMessage("股票价格有误！", std::nullopt);
        return;
    }
    if (m_sellnum->text().empty()) {
        showAlertMessage("股票数量为空！", std::nullopt);
        return;
    }
    std::string title = stringWithFormat("您确定要卖出%@吗？\n", m_stockname->text()) + stringWithFormat("证券代码：%@ \n", m_stockcode->text())
        + stringWithFormat("卖出价格：%@ \n", m_sellprice->text()) + stringWithFormat("卖出数量：%@ \n", m_sellnum->text());
    // The tag 2 is what actionSheetClickedButtonAtIndex() looks for before it treats button 0 as
    // consent to the order.
    m_sheet = KAVRZRQConfirm::showSheet(title, sharedAs<UIActionSheetDelegate>(), view().get(), 2);
}

void KAVRZRQMQHKTradeViewController::actionSheetClickedButtonAtIndex(UIActionSheet* actionSheet, int buttonIndex)
{
    m_sheet = nullptr;
    if (!actionSheet || actionSheet->tag() != 2 || buttonIndex != 0)
        return;
    // Both must be set before makeRequest(): identifer selects the order text and the latch lets
    // it be built.
    identifer = kOrder;
    m_orderLatch.arm();
    makeRequest();
}

void KAVRZRQMQHKTradeViewController::Reset(UIButton*)
{
    // Leaves the form by popping it; the fields are not cleared.
    if (auto* stack = navigationController())
        stack->popViewControllerAnimated(true);
}

// MARK: Keyboard

void KAVRZRQMQHKTradeViewController::keyboardWillShow()
{
    // The flag is read after the 0.2 seconds, not when the notification comes, so a field that
    // begins editing in between still counts.
    PerformRequest::performAfterDelay(std::weak_ptr<const void>(weak_from_this().lock()), 0.2, [this] {
        if (!m_bAddDone)
            return;
        // Used up here, so the key needs a new textFieldDidBeginEditing() on a number pad field
        // before it is shown again.
        m_bAddDone = false;
        const double width = UIScreen::mainScreen().bounds().size.width;
        // The key lies 12 below the content view's height: with a height of 500 and a width of 375
        // it is at 512 and 125 wide.
        m_doneInKeyboardButton->showAt(CGRectMake(0, contentView->bounds().size.height + 12, width / 3, 50));
    });
}

void KAVRZRQMQHKTradeViewController::Done(UIButton*)
{
    m_doneInKeyboardButton->remove();
    m_stockcode->endEditing(true);
    m_sellnum->endEditing(true);
}

void KAVRZRQMQHKTradeViewController::endFieldEditing()
{
    m_sellprice->endEditing(true);
    m_sellnum->endEditing(true);
    m_stockcode->endEditing(true);
}

void KAVRZRQMQHKTradeViewController::textFieldDidBeginEditing(UITextField& textField)
{
    // The code and quantity fields use the plain number pad and ask for the done key. The price
    // field uses the decimal pad and takes the key away.
    if (&textField == m_stockcode.get() || &textField == m_sellnum.get())
        m_bAddDone = true;
    else if (&textField == m_sellprice.get())
        m_doneInKeyboardButton->remove();
}

void KAVRZRQMQHKTradeViewController::textFieldDidEndEditing(UITextField&)
{
    m_doneInKeyboardButton->remove();
}

bool KAVRZRQMQHKTradeViewController::textFieldShouldReturn(UITextField& textField)
{
    textField.endEditing(true);
    return true;
}

void KAVRZRQMQHKTradeViewController::TouchBegin()
{
    // Ends editing in the three fields that can be edited; the account and name fields are
    // disabled.
    endFieldEditing();
}
