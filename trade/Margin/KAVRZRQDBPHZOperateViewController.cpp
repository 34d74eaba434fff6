/*
 * Sends one collateral transfer order in two requests, with identifer telling both the builder and
 * the parser which one is in play. The lookup fills the name, market, seat and credit account
 * pair, and onCommandOK refuses the order while that pair is empty. Confirming the sheet then
 * switches identifer to kOrder, arms the latch and calls makeRequest, and buildRequestString joins
 * the looked-up values, the typed quantity and the counter-account. A successful order answer
 * raises a tagged alert, whose dismissal leads back to the previous screen.
 */
#include "trade/Margin/KAVRZRQDBPHZOperateViewController.h"

#include "network/KAVParamter.h"
#include "network/KAVStock.h"
#include "network/KAVTCRS.h"
#include "network/LinkParameters.h"
#include "network/SharedFunctions.h"
#include "network/TradeRequestPrefix.h"
#include "platform/foundation/PerformRequest.h"
#include "platform/foundation/StringFormat.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "trade/kit/KAVRZRQAccounts.h"
#include "trade/kit/KAVRZRQForm.h"
#include "uikit/KAVTextField.h"
#include "uikit/RMQTCustomLabel.h"

// The direction comes in twice: dirDesc is only shown to the user, while dirValue is what the
// order sends as gh_type.
KAVRZRQDBPHZOperateViewController::KAVRZRQDBPHZOperateViewController(std::string dirDesc, std::string dirValue, std::string mayCount)
    : strDirDesc(std::move(dirDesc))
    , strDirValue(std::move(dirValue))
    , strMayCount(std::move(mayCount))
{
}

void KAVRZRQDBPHZOperateViewController::viewWillDidLoad()
{
    KAVRZRQForm::prepareScreen(*this);
    // The quantity field doubles as the mark that the form is built, so a second call neither adds
    // the views again nor resets identifer.
    if (m_countTxt)
        return;
    const double width = UIScreen::mainScreen().bounds().size.width;
    static const char* const kCaptions[] = { "股东代码", "证券代码", "证券名称", "划转方向", "最大可划", "数量" };
    // Rows are 41 points apart from y = 30, so the sixth, the quantity, sits at 30 + 41 * 5 = 235.
    // The value column starts at x = 100 and is width - 120 wide, which leaves 20 points at the
    // right edge.
    for (int row = 0; row < 6; ++row)
        view()->addSubview(KAVRZRQForm::textLabel(CGRectMake(20, 30 + 41 * row, 70, 31), kCaptions[row], NSTextAlignmentRight));
    auto value = [&](int row) {
        auto label = KAVRZRQForm::valueLabel(CGRectMake(100, 30 + 41 * row, width - 120, 31));
        view()->addSubview(label);
        return label;
    };
    m_bossNumLabel = value(0);
    m_stkCodeLabel = value(1);
    m_stkNameLabel = value(2);
    m_dirLabel = value(3);
    m_maxCountLabel = value(4);
    m_countTxt = KAVTextField::TextFieldWithFrame(CGRectMake(100, 30 + 41 * 5, width - 120, 31), 12, "输入数量", UIKeyboardType::NumberPad);
    m_countTxt->setFieldDelegate(sharedAs<KAVTextFieldDelegate>());
    view()->addSubview(m_countTxt);
    auto [cancel, confirm] = KAVRZRQForm::footButtons(UIScreen::mainScreen().bounds().size.height - 124, width);
    cancel->setTitle("取 消", UIControlStateNormal);
    confirm->setTitle("确 定", UIControlStateNormal);
    cancel->addTarget(this, &KAVRZRQDBPHZOperateViewController::Cancel, UIControlEventTouchUpInside);
    confirm->addTarget(this, &KAVRZRQDBPHZOperateViewController::onCommandOK, UIControlEventTouchUpInside);
    view()->addSubview(cancel);
    view()->addSubview(confirm);
    m_confirm = confirm;
    // The lookup reads its code from m_stkCodeLabel, so the opening stock must be on the form
    // before the request is built.
    if (auto stock = KAVRZRQForm::openingStock(message)) {
        m_stkCodeLabel->setText(stock->code());
        m_stkNameLabel->setText(stock->name());
    }
    m_dirLabel->setText(stringWithFormat(" %@", strDirDesc));
    m_maxCountLabel->setText(stringWithFormat(" %@", strMayCount));
    identifer = kLookup;
    willRequestDidLoad = true;
}

// Returns the text for the current stage, or nothing when an order lacks its latch or one of its
// accounts. For code 600000 the lookup ends in "&stkcode=600000&creditid=1".
std::optional<std::string> KAVRZRQDBPHZOperateViewController::buildRequestString()
{
    const std::string code = plainParameterValue(m_stkCodeLabel->text());
    if (identifer == kLookup)
        return makeCreditTradeRequestString(4) + stringWithFormat("&stkcode=%@", code) + "&creditid=1";
    if (!m_orderLatch.take())
        return std::nullopt;
    // The accounts are checked again here although onCommandOK did so before the sheet, because
    // the stored session is read anew for each order.
    auto counter = counterAccount();
    if (!counter || m_accountPair.empty())
        return std::nullopt;
    return makeCreditTradeRequestString(140) + stringWithFormat("&exchange_type=%@", plainParameterValue(strMarket))
        + stringWithFormat("&%@", m_accountPair) + stringWithFormat("&stkcode=%@", code)
        + stringWithFormat("&occur_amount=%@", plainParameterValue(m_countTxt->getText()))
        + stringWithFormat("&gh_type=%@", plainParameterValue(strDirValue)) + stringWithFormat("&seat_no=%@", plainParameterValue(seatNO))
        + *counter + "&creditid=1";
}

// Takes the first stored row whose market equals strMarket, so the lookup must have set strMarket
// before. Branch and fund account come from the session string, shareholder account and seat from
// the row.
std::optional<std::string> KAVRZRQDBPHZOperateViewController::counterAccount() const
{
    auto& store = KAVParamter::shareParamter();
    const auto session = store.getStringForKey("tradeDBPRZRQUserInfo");
    for (auto& row : storedAccountRows("tradeDBPRZRQUserTCRS")) {
        if (row.market != strMarket)
            continue;
        // The password goes as typed: the login pop-up refused any character that would change the request.
        auto password = requestParameterValue(store.getStringForKey("rzrqDBPtradepassword").value_or(""));
        // A password that cannot be put into a request gives nothing, which stops the order just
        // as a missing account does.
        if (!password)
            return std::nullopt;
        return stringWithFormat("&branch_no_df=%@", plainParameterValue(getLinkParameter(session, "branch_no").value_or("")))
            + stringWithFormat("&fund_account_df=%@", plainParameterValue(getLinkParameter(session, "fund_account").value_or("")))
            + stringWithFormat("&stock_account_df=%@", plainParameterValue(row.secuid))
            + stringWithFormat("&seat_no_df=%@", plainParameterValue(row.seatNo)) + stringWithFormat("&password_df=%@", *password);
    }
    return std::nullopt;
}

// The lookup is read from the first result set, the order from the last one. An error in either is
// shown and leaves the typed quantity in place until the alert callback clears it.
void KAVRZRQDBPHZOperateViewController::parsResponseWithData(const Bytes& data, int)
{
    auto sets = KAVTCRS::buildMuTableTCRSWithData(data);
    if (sets.empty()) {
        showAlertMessage("数据解析错误", std::nullopt);
        return;
    }
    if (identifer == kLookup) {
        auto& set = *sets[0];
        if (set.isError()) {
            showAlertMessage(set.getError().value_or(""), std::nullopt);
            return;
        }
        set.fetchFirst();
        m_stkNameLabel->setText(set.toStringWithFieldName("stkname").value_or(""));
        const std::string market = set.toStringWithFieldName("market").value_or("");
        // The account pair is taken only from the row of the security's own market. Without such a
        // row on the first lookup it stays empty, and onCommandOK refuses the order.
        for (auto& row : creditAccountRows()) {
            strMarket = row.market;
            seatNO = row.seatNo;
            if (row.market == market) {
                m_accountPair = row.requestPart();
                m_bossNumLabel->setText(stringWithFormat(" %@%@", row.marketName, row.secuid));
                break;
            }
        }
        return;
    }
    auto& last = *sets.back();
    if (last.isError()) {
        showAlertMessage(last.getError().value_or(""), std::nullopt);
        return;
    }
    last.fetchFirst();
    const std::string number = last.toStringWithFieldName("ordersno").value_or("");
    // With order number 123 the alert shows kSubmitted followed by 123; without a number it shows
    // kSent, which tells the user to check the day's orders.
    auto alert = std::make_shared<UIAlertView>(number.empty() ? std::string(kSent) : KAVRZRQConfirm::kSubmitted + number, "",
        sharedAs<UIAlertViewDelegate>(), "确定");
    alert->setTag(kSentTag);
    alert->show();
    m_countTxt->setText("");
}

void KAVRZRQDBPHZOperateViewController::alertViewClickedButtonAtIndex(UIAlertView* alertView, int)
{
    // This runs for whichever alert reports here, whereas leaving the screen needs kSentTag, so an
    // error alert keeps the user on the form.
    m_countTxt->setText("");
    // Back to the list once the user has read the order number.
    if (alertView && alertView->tag() == kSentTag)
        PerformRequest::performAfterDelay(std::weak_ptr<const void>(weak_from_this().lock()), 0.4, [this] { popupNavgatior(); });
}

void KAVRZRQDBPHZOperateViewController::onCommandOK(UIButton*)
{
    const std::string quantity = m_countTxt->getText();
    if (quantity.empty()) {
        showAlertMessage("股票数量为空！", std::nullopt);
        return;
    }
    // Without both accounts the order would name nobody: refused before anything is sent.
    if (m_accountPair.empty() || !counterAccount()) {
        showAlertMessage(kNoAccount, std::nullopt);
        return;
    }
    std::string title = std::string("请确认您的操作\n") + stringWithFormat("证券名称：%@ \n", m_stkNameLabel->text())
        + stringWithFormat("证券代码：%@ \n", m_stkCodeLabel->text()) + stringWithFormat("划转方向：%@ \n", m_dirLabel->text())
        + stringWithFormat("划转数量：%@ \n", quantity);
    m_sheet = KAVRZRQConfirm::showSheet(title, sharedAs<UIActionSheetDelegate>(), view().get(), 2);
}

void KAVRZRQDBPHZOperateViewController::actionSheetClickedButtonAtIndex(UIActionSheet*, int buttonIndex)
{
    m_sheet = nullptr;
    if (buttonIndex != 0)
        return;
    // Both the stage and the latch must be set before makeRequest, since buildRequestString tests
    // them. Any button other than index 0 leaves them untouched and sends nothing.
    identifer = kOrder;
    m_orderLatch.arm();
    makeRequest();
}

bool KAVRZRQDBPHZOperateViewController::myTextFieldWillShowKeyboard(KAVTextField& field)
{
    // The origin test keeps the lift from being applied twice: at y = 0 the form rises, at a
    // negative y it stays. The hide handler tests the reverse, so it lowers only a raised form.
    if (&field == m_countTxt.get() && view()->frame().origin.y >= 0)
        setViewMovedUp(true);
    return true;
}

void KAVRZRQDBPHZOperateViewController::myTextFieldDidHideKeyboard(KAVTextField& field)
{
    if (&field == m_countTxt.get() && view()->frame().origin.y < 0)
        setViewMovedUp(false);
}

void KAVRZRQDBPHZOperateViewController::Cancel(UIButton*)
{
    if (auto* stack = navigationController())
        stack->popViewControllerAnimated(false);
}

void KAVRZRQDBPHZOperateViewController::popupNavgatior()
{
    if (auto* stack = navigationController())
        stack->popViewControllerAnimated(true);
}
