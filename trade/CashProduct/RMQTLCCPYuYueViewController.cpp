/*
 * Runs the page as a small state machine, in which frameStatus names the step whose request is
 * built next and whose answer is read. The list's answer leads on to the share query, and a
 * reservation's answer starts again from the list. A cancel run borrows the same request and
 * answer methods, so both ask the runner before they look at frameStatus. The reply set in m_list
 * fills the grid and later supplies the orders to cancel by row number.
 */
#include "trade/CashProduct/RMQTLCCPYuYueViewController.h"

#include "network/CashProductIdentity.h"
#include "network/KAVTCRS.h"
#include "network/LinkParameters.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIScreen.h"
#include "trade/CashProduct/LCCPPageParts.h"
#include "trade/kit/TickedCancelList.h"
#include "trade/kit/TradeFormParts.h"
#include "uikit/RMQTTableView.h"

RMQTLCCPYuYueViewController::RMQTLCCPYuYueViewController()
{
    // The callbacks below hold a plain this, so the runner must not be used after the page that
    // owns it is gone.
    CancelRunner::Screen screen;
    screen.orderAt = [this](int row) { return getOrderNum(row); };
    screen.makeRequest = [this] {
        // Out of a run the list is asked again from its first step.
        if (!m_cancelRun->isReadyToCancel())
            freshStatus();
        makeRequest();
    };
    screen.sheetView = [this] { return static_cast<UIView*>(contentView.get()); };
    screen.sheetTitle = kSheetTitle;
    screen.submitted = kSubmitted;
    screen.listAfterRefusal = false;
    // A row for which getOrderNum returns nothing ends the whole cancel instead of being passed
    // over.
    screen.stopAtSkippedRow = true;
    // An answer that cannot be read ends the run as a refusal does: its cancel may or may not stand.
    screen.unreadable = kUndecodable;
    screen.listAfterUnreadable = false;
    m_cancelRun = std::make_shared<CancelRunner>(std::move(screen));
}

void RMQTLCCPYuYueViewController::viewDidLoad()
{
    willRequestDidLoad = true;
    encryptData = true;
    // Set before the base class's viewDidLoad, so a request sent during loading is already the
    // list's.
    frameStatus = kList;
    KAVViewControllers::viewDidLoad();
    if (viewMenu()) {
        // Both values are kept for loadTable, which uses them to find the hidden field. With a
        // link ending in "&position=poststr" and no "unlist", m_strPostionName becomes "poststr"
        // and m_strUnlist stays empty.
        m_strUnlist = getLinkParameter(viewMenu()->link(), "unlist").value_or("");
        m_strPostionName = getLinkParameter(viewMenu()->link(), "position").value_or("");
    }
    layFormPage();
    m_cpcodetxtfield = addRow("产品代码", 38, 37, false, 125, 125);
    m_cpcodetxtfield->setText(CashProductIdentity::kFundCode);
    m_kequFundtxtfield = addRow("可用份额", 76, 79, false, 125, 125);
    m_kequFundtxtfield->setTag(203);
    m_registernametxtfield = addRow("预约取款金额", 118, 121, true, 125, 125);
    takeAmountField(m_registernametxtfield);
    m_kyfetxtfield = addDateRow("预约取款保留至", 160, 163, 125, 145);
    addActionButton("预约", 207, [this] { questAction(); });

    const double width = UIScreen::mainScreen().bounds().size.width;
    // Above the navigation bar's height, which the page area does not have.
    const double buttonY = contentView->frame().size.height - 85 - 44;
    // The grid fills the space from 257 down to 5 points above the cancel button. A content height
    // of 504 puts the button at 504 - 85 - 44 = 375 and leaves the grid 375 - 5 - 257 = 113
    // points; at 391 or less nothing would be left.
    addListGrid(257, buttonY - 5 - 257, 0, false);
    m_cancelButton = LCCPPageParts::button(*contentView, "撤单", CGRectMake(10, buttonY, width - 20, 40), 0, "button_red_long");
    m_cancelButton->titleLabel()->setFont(UIFont::boldSystemFontOfSize(20));
    m_cancelButton->addTarget(UIControl::Action(weak_from_this(), [this](UIControl*) { onCommandOK(); }), UIControlEventTouchUpInside);
}

// The limit falls at a screen height of 490: 480 points give 460 and a lift of 80, while 568 give
// 548 and no lift.
double RMQTLCCPYuYueViewController::keyboardLift() const
{
    // Only the short phones lose the amount under the keyboard.
    return UIScreen::mainScreen().bounds().size.height - 20 <= 470 ? 80 : 0;
}

// MARK: Requests

std::optional<std::string> RMQTLCCPYuYueViewController::buildRequestString()
{
    if (!viewMenu())
        return std::nullopt;
    // While a run is on, its next cancel goes out in place of the step.
    if (m_cancelRun->isReadyToCancel())
        return m_cancelRun->cancelRequest();
    switch (frameStatus) {
    case kList: return requestText(std::nullopt);
    case kShare: return functionRequest(311, { { "fund_company", CashProductIdentity::kFundCompany }, { "fund_code", CashProductIdentity::kFundCode } });
    case kReserve:
        return functionRequest(308, { { "money_type", "0" }, { "fundreserve_type", "0" }, { "reserve_balance", m_registernametxtfield->text() },
                                        { "valid_date", m_kyfetxtfield->text() } });
    default: return requestText(std::nullopt);
    }
}

void RMQTLCCPYuYueViewController::parsResponseWithData(const Bytes& data, int)
{
    // During a run the answer belongs to a cancel, so it goes to the runner alone and frameStatus
    // stays where it was.
    if (m_cancelRun->isReadyToCancel()) {
        m_cancelRun->cancelAnswer(data);
        return;
    }
    // A reply that fails the check changes neither the step nor the fields, so the next request
    // repeats the same step.
    auto answer = checkedReply(data);
    if (!answer)
        return;
    switch (frameStatus) {
    case kList:
        m_list = answer;
        loadTable();
        // The step has to change before makeRequest, because buildRequestString reads it; the
        // other way round the list would be asked for again.
        frameStatus = kShare;
        makeRequest();
        break;
    case kShare:
        m_kequFundtxtfield->setText(answer->toStringWithFieldName("enable_amount").value_or(""));
        break;
    case kReserve:
        showAlertMessage(submissionNotice(answer->toStringWithFieldName("serial_no").value_or("")), std::nullopt);
        // Going back to the first step fetches the list and then the share anew, so both reflect
        // the reservation just made.
        freshStatus();
        makeRequest();
        break;
    default: break;
    }
}

void RMQTLCCPYuYueViewController::requestErrorWithError(const NSError& error)
{
    LCCPFormPage::requestErrorWithError(error);
    // Told of each failure, also when the failed request was an ordinary step and no run is on.
    m_cancelRun->requestFailed();
}

void RMQTLCCPYuYueViewController::loadTable()
{
    if (!m_list)
        return;
    // getOrderNum finds orders in m_list by row number, so the grid's rows must stay in the set's
    // order.
    m_gridRows = TickedCancelList::fillTickableGrid(*m_tableView, *m_list, TickedCancelList::linkHiddenField(m_strPostionName, m_strUnlist), false);
}

void RMQTLCCPYuYueViewController::clickAtIndex(RMQTTableView&, int index)
{
    if (m_list)
        m_list->moveToIndex(index);
}

// MARK: Reservation

void RMQTLCCPYuYueViewController::alertViewClickedButtonAtIndex(UIAlertView*, int buttonIndex)
{
    // Button 0 confirms the reservation; another index drops it without sending anything.
    if (buttonIndex == 0)
        endAction();
}

void RMQTLCCPYuYueViewController::endAction()
{
    frameStatus = kReserve;
    makeRequest();
}

// MARK: Cancel

void RMQTLCCPYuYueViewController::onCommandOK()
{
    m_cancelRun->confirm(m_tableView ? m_tableView->getAllSelectedRowNum() : std::vector<int>());
}

// Turns a row number into an order number and its finished cancel request. An empty list, a voided
// row and a row without a number each show a notice, while a row outside the list returns nothing
// silently: with three rows, 0 to 2 are accepted and 3 or -1 are not.
std::optional<CancelRunner::Order> RMQTLCCPYuYueViewController::getOrderNum(int row)
{
    if (!m_list)
        return std::nullopt;
    if (m_list->rowsAffected() == 0) {
        showAlertMessage(CancelRunner::kNoRecord, std::nullopt);
        return std::nullopt;
    }
    // Moving the set to the row has to succeed first, since the field reads below take their
    // values from the current row.
    if (row < 0 || row >= m_list->rowsAffected() || !m_list->moveToIndex(row))
        return std::nullopt;
    const std::string number = m_list->toStringWithFieldName("serial_no").value_or("");
    if (m_list->toStringWithFieldName("~deal_flag").value_or("") == kVoided) {
        showAlertMessage("成交编号" + number + "处理标志不允许此操作", std::nullopt);
        return std::nullopt;
    }
    if (number.empty()) {
        showAlertMessage(CancelRunner::kNoChosenRecord, std::nullopt);
        return std::nullopt;
    }
    // The row's "init_date" is sent as "allot_date" beside the number. The request is built while
    // the set still stands on this row, because a later tap on the grid moves it.
    auto request = functionRequest(310, { { "allot_date", m_list->toStringWithFieldName("init_date").value_or("") }, { "allot_serial_no", number } });
    if (!request)
        return std::nullopt;
    return CancelRunner::Order { number, request };
}
