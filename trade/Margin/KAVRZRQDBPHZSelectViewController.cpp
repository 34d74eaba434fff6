/*
 * Lists the securities that can move in the chosen direction, after obtaining the extra login that
 * submitting needs. Until hasCollateralSession() is true, loading the screen, opening the
 * direction list or tapping a row leads to the login pop-up. Its confirmation arms m_loginArmed
 * and calls makeRequest(), and buildRequestString() then builds the login instead of the list.
 * parsResponseWithData() stores the session and asks again, this time for the list. The direction
 * in m_dirTypeValue picks the function number and session of the list request and is handed on to
 * the transfer form.
 */
#include "trade/Margin/KAVRZRQDBPHZSelectViewController.h"

#include "network/KAVMainNavigation.h"
#include "network/KAVParamter.h"
#include "network/KAVStock.h"
#include "network/KAVTCRS.h"
#include "network/LinkParameters.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/PerformRequest.h"
#include "platform/foundation/StringFormat.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIPickerView.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITextField.h"
#include "shell/KAVTradeLoginAnswer.h"
#include "trade/Margin/KAVRZRQDBPHZOperateViewController.h"
#include "trade/Margin/KAVRZRQListRow.h"
#include "trade/kit/TradeFormParts.h"
#include "uikit/CustomeAlertView.h"
#include "uikit/RMQTTableView.h"

namespace {

// buildRequestString() cuts this from the stored session, and only where it stands at the very
// end.
constexpr const char* kCollateralSessionSuffix = "&operway=g";

}

bool KAVRZRQDBPHZSelectViewController::hasCollateralSession()
{
    // Either entry is enough. A stored string counts even when it is empty, since only its
    // presence is tested.
    auto& store = KAVParamter::shareParamter();
    return store.getStringForKey("tradeDBPRZRQUserInfo").has_value() || store.getObjectForKey<KAVTCRS>("tradeDBPRZRQUserTCRS") != nullptr;
}

std::optional<std::string> KAVRZRQDBPHZSelectViewController::collateralLoginRequest(const std::string& account, const std::string& password)
{
    // Both texts must come back present and non-empty, otherwise no login is built. With account
    // 12 and password ab passing unchanged, the text ends in "&inputid=12&trdpwd=ab".
    auto id = requestParameterValue(account);
    auto secret = requestParameterValue(password);
    if (!id || !secret || id->empty() || secret->empty())
        return std::nullopt;
    return std::string("tc_mfuncno=500&tc_sfuncno=1&operway=g") + stringWithFormat("&inputtype=%@", "Z")
        + stringWithFormat("&custorgid=%@", "101") + stringWithFormat("&inputid=%@", *id) + stringWithFormat("&trdpwd=%@", *secret);
}

void KAVRZRQDBPHZSelectViewController::viewWillDidLoad()
{
    KAVTradeQueryViewController::viewWillDidLoad();
    // The direction starts again at submit on every load, before the early return below, so the
    // label and the request agree even while the login is pending.
    m_dirTypeValue = "1";
    m_dirTypeDesc = "担保品提交";
    // The header is built once; a later load only refreshes its label. On a screen 375 wide the
    // box starts at 90 and is 275 wide, which leaves 10 at the right edge.
    if (!Account_type) {
        const double width = UIScreen::mainScreen().bounds().size.width;
        Account_type = std::make_shared<UILabel>(CGRectMake(13, 10, 80, 30));
        Account_type->setText("账户类型");
        Account_type->setFont(UIFont::systemFontOfSize(18));
        view()->addSubview(Account_type);
        auto box = makeTradeChooserBox(CGRectMake(90, 10, width - 100, 30), UIColor::blackColor(), UIFont::systemFontOfSize(16));
        gdhLabel = box.label;
        m_directionButton = box.button;
        m_directionButton->addTarget(this, &KAVRZRQDBPHZSelectViewController::showUserAccountList, UIControlEventTouchUpInside);
        view()->addSubview(box.view);
    }
    gdhLabel->setText(m_dirTypeDesc);
    if (!hasCollateralSession()) {
        showLoginPrompt();
        return;
    }
    if (m_tableView)
        resetTableViewFrame(m_tableView->frame());
}

void KAVRZRQDBPHZSelectViewController::showLoginPrompt()
{
    // A non-null m_loginAlertView means the pop-up is still open. fromKXAlertPrompt2() clears it,
    // and only then can another one be shown.
    if (m_loginAlertView)
        return;
    const double width = UIScreen::mainScreen().bounds().size.width;
    m_prompt = std::make_shared<KXAlertPrompt2>(CGRectMake(0, 0, width - 30, 170));
    m_prompt->layer().setCornerRadius(8);
    m_prompt->setDelegate(sharedAs<KXAlertPrompt2Delegate>());
    // The account starts as the "cid" of the credit session, or empty when that session or field
    // is missing.
    m_prompt->plainTextField()->setText(
        getLinkParameter(KAVParamter::shareParamter().getStringForKey("tradeRZRQUserInfo"), "cid").value_or(""));
    m_loginAlertView = makeTradeBox(m_prompt, 200, 1);
}

void KAVRZRQDBPHZSelectViewController::fromKXAlertPrompt2(KXAlertPrompt2& prompt, int buttonIndex)
{
    if (m_loginAlertView)
        m_loginAlertView->dismiss();
    m_loginAlertView = nullptr;
    // Button 0 confirms the login. The texts and flags are set before makeRequest(), because
    // buildRequestString() gives nothing while m_loginArmed is false.
    if (buttonIndex == 0) {
        strNormalLogID = prompt.plainTextField()->text();
        strNormalLogPW = prompt.secretTextField()->text();
        m_loginArmed = true;
        encryptData = true;
        compressData = false;
        makeRequest();
        return;
    }
    // Any other button leaves the screen after 0.3 seconds. The lambda captures a bare this, which
    // does not keep the screen alive, so a weak owner is handed over with it.
    PerformRequest::performAfterDelay(std::weak_ptr<const void>(weak_from_this().lock()), 0.3, [this] { popupNavgatior(); });
}

void KAVRZRQDBPHZSelectViewController::popupNavgatior()
{
    if (auto stack = KAVMainNavigation::navigationController())
        stack->popViewControllerAnimated(true);
}

std::optional<std::string> KAVRZRQDBPHZSelectViewController::buildRequestString()
{
    auto& store = KAVParamter::shareParamter();
    if (!hasCollateralSession()) {
        // Only credentials from the pop-up make a login; without them nothing goes out.
        // Armed until its answer or failure: a resend after a lost connection builds it again.
        if (!m_loginArmed)
            return std::nullopt;
        return collateralLoginRequest(strNormalLogID, strNormalLogPW);
    }
    if (!myMenu)
        return std::nullopt;
    auto pairs = parseLinkParameters(myMenu->link());
    if (!pairs)
        return std::nullopt;
    // The menu link is the template and these values replace its own: submitting asks 629,
    // returning asks 3.
    const bool submit = m_dirTypeValue == "1";
    pairs->set("tc_sfuncno", Value(std::string(submit ? "629" : "3")));
    pairs->set("count", Value(stringWithFormat("%zd", T_pageSize)));
    // The position is sent only once an earlier answer has left one, so the first page goes
    // without it.
    if (!_LastPoststr.empty() && !m_strPostionName.empty())
        pairs->set(m_strPostionName, Value(_LastPoststr.back()));
    // The link's own creditid goes, since the right one for the direction is appended at the end
    // and the field must not appear twice.
    pairs->remove("creditid");
    auto request = toParamtersWithSepretor(*pairs, "&");
    if (!request)
        return std::nullopt;
    // Submitting runs on the collateral session, returning on the credit session. A stored
    // "a=1&operway=g" has 13 characters, the marker has 10, so "a=1" remains.
    std::string session = store.getStringForKey(submit ? "tradeDBPRZRQUserInfo" : "tradeRZRQUserInfo").value_or("");
    // Exactly the marker the login appended comes off; the server's own session value stays whole.
    if (session.size() >= std::string_view(kCollateralSessionSuffix).size()
        && session.ends_with(kCollateralSessionSuffix))
        session.resize(session.size() - std::string_view(kCollateralSessionSuffix).size());
    *request += "&" + session;
    *request += submit ? "&creditid=0" : "&creditid=1&getNum=1";
    return request;
}

void KAVRZRQDBPHZSelectViewController::parsResponseWithData(const Bytes& data, int status)
{
    // A stored session means the answer belongs to the list; without one it can only be the
    // login's.
    if (hasCollateralSession()) {
        KAVTradeQueryViewController::parsResponseWithData(data, status);
        return;
    }
    // The typed secret lives no longer than the login it is for.
    const std::string password = std::exchange(strNormalLogPW, std::string());
    strNormalLogID.clear();
    m_loginArmed = false;
    KAVTradeLoginAnswer answer(data);
    if (answer.outcome() == KAVTradeLoginAnswer::Outcome::Undecodable) {
        answer.showFailure();
        return;
    }
    // The qualified call runs the base version alone. The override here would find no session yet
    // and open the login pop-up again.
    KAVTradeQueryViewController::viewWillDidLoad();
    if (answer.outcome() == KAVTradeLoginAnswer::Outcome::Error) {
        // The tag lets alertViewClickedButtonAtIndex() tell this alert from others and leave the
        // screen once it is answered.
        auto alert = std::make_shared<UIAlertView>(answer.errorMessage(), "", sharedAs<UIAlertViewDelegate>(), "确定");
        alert->setTag(kLoginRefusedTag);
        alert->show();
        return;
    }
    if (answer.outcome() != KAVTradeLoginAnswer::Outcome::Sets)
        return;
    answer.storeCollateralLogin(password);
    // A login that stored nothing is not sent again by itself.
    if (hasCollateralSession())
        makeRequest();
}

void KAVRZRQDBPHZSelectViewController::requestErrorWithError(const NSError& error)
{
    // With the login disarmed, buildRequestString() gives nothing until the pop-up is confirmed
    // again. The typed texts are dropped before the base handles the error.
    m_loginArmed = false;
    strNormalLogID.clear();
    strNormalLogPW.clear();
    KAVTradeQueryViewController::requestErrorWithError(error);
}

void KAVRZRQDBPHZSelectViewController::alertViewClickedButtonAtIndex(UIAlertView* alertView, int)
{
    if (alertView && alertView->tag() == kLoginRefusedTag)
        PerformRequest::performAfterDelay(std::weak_ptr<const void>(weak_from_this().lock()), 0.5, [this] { popupNavgatior(); });
}

void KAVRZRQDBPHZSelectViewController::onChoiceDir()
{
    if (!hasCollateralSession()) {
        showLoginPrompt();
        return;
    }
    // Filled on first use only; filling again at each opening would repeat both rows.
    if (dirChoice.count() == 0) {
        dirChoice.setItemWithTitle("担保品提交", "1", Value());
        dirChoice.setItemWithTitle("担保品返还", "2", Value());
    }
    // Slot 1 is the number choicePickViewContent() checks when the choice is confirmed. The picker
    // then starts on the direction currently selected.
    openListPullDown(*this, m_dirPicker, 1);
    m_dirPicker->selectRow(static_cast<int>(dirChoice.selectedIndex()), 0, false);
}

int KAVRZRQDBPHZSelectViewController::numberOfComponentsInPickerView(UIPickerView& pickerView)
{
    return &pickerView == m_dirPicker.get() ? 1 : 0;
}

int KAVRZRQDBPHZSelectViewController::numberOfRowsInComponent(UIPickerView& pickerView, int)
{
    return &pickerView == m_dirPicker.get() ? static_cast<int>(dirChoice.count()) : 0;
}

std::string KAVRZRQDBPHZSelectViewController::titleForRow(UIPickerView& pickerView, int row, int)
{
    // A negative row must be stopped before the cast, where -1 would become the largest 64-bit
    // value.
    if (&pickerView != m_dirPicker.get() || row < 0)
        return {};
    return dirChoice.moveToIndex(static_cast<uint64_t>(row)) ? dirChoice.currentTitle() : std::string();
}

void KAVRZRQDBPHZSelectViewController::choicePickViewContent(int slot)
{
    if (slot != 1 || !m_dirPicker || m_dirPicker->numberOfRowsInComponent(0) < 1)
        return;
    const int row = m_dirPicker->selectedRowInComponent(0);
    if (row < 0)
        return;
    // Row 0 carries the value "1" and row 1 the value "2", so picking row 1 makes the next request
    // a 500/3 on the credit session.
    dirChoice.selectIndex(static_cast<uint64_t>(row));
    gdhLabel->setText(row == 0 ? "担保品提交" : "担保品返还");
    m_dirTypeDesc = dirChoice.selectedTitle();
    m_dirTypeValue = dirChoice.selectedValue();
    // The positions belong to the previous direction's list. Left in place, the last one would be
    // sent as the starting point of the new list.
    _LastPoststr.clear();
    makeRequest();
}

void KAVRZRQDBPHZSelectViewController::clickAtIndex(RMQTTableView& tableView, int index)
{
    // A touch that arrives while the table is being dragged is not a choice of a row.
    if (tableView.dataTableView() && tableView.dataTableView()->isDragging())
        return;
    m_selectedRowIndex = index;
    onCommandOK();
}

void KAVRZRQDBPHZSelectViewController::onCommandOK()
{
    if (!hasCollateralSession()) {
        showLoginPrompt();
        return;
    }
    if (m_dirTypeValue != "1" && m_dirTypeValue != "2") {
        showAlertMessage(kNoDirection, std::nullopt);
        return;
    }
    // moveToIndex() also sets the cursor that the listRowText() calls below read from, so it has
    // to come first.
    if (!tableData || !tableData->moveToIndex(m_selectedRowIndex)) {
        showAlertMessage(kNoInformation, std::nullopt);
        return;
    }
    const std::string code = listRowText(*tableData, "stkcode");
    if (code.empty()) {
        showAlertMessage(kNoInformation, std::nullopt);
        return;
    }
    auto stock = std::make_shared<KAVStock>();
    stock->setName(listRowText(*tableData, "stkname"));
    stock->setCode(code);
    auto form = std::make_shared<KAVRZRQDBPHZOperateViewController>(m_dirTypeDesc, m_dirTypeValue, listRowText(*tableData, "enable_amount"));
    form->setTitle("担保品划转交易");
    form->setViewMessage(KAVMessage::messageWithSender(sharedAs<KAVRZRQDBPHZSelectViewController>(), stock, 1));
    pushControllerOnMainNavigation(form);
}
