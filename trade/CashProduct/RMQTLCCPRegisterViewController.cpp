/*
 * Drives the registration form as a chain of requests in which frameStatus names the one in
 * flight: buildRequestString picks the request by it and parsResponseWithData reads the answer by
 * it, so it has to be set before each makeRequest. The list leads to the cash query, and the cash
 * answer leads to the share query. Tapping a row enters the chain again at the cash step.
 * Registration stands outside the chain and is sent once the confirmation is answered with button
 * 0.
 */
#include "trade/CashProduct/RMQTLCCPRegisterViewController.h"

#include "network/CashProductIdentity.h"
#include "network/KAVTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/ui/UIScreen.h"
#include "uikit/RMQTTableView.h"

// The flags and the first step are set before the base's viewDidLoad, so that they are in place
// for whatever it starts. The code and company fields begin with the fixed product's values, which
// serve until a chosen row replaces them.
void RMQTLCCPRegisterViewController::viewDidLoad()
{
    willRequestDidLoad = true;
    encryptData = true;
    frameStatus = kList;
    KAVViewControllers::viewDidLoad();
    layFormPage();
    m_cpcodetxtfield = addRow("产品代码", 38, 37, false);
    m_cpcodetxtfield->setTag(201);
    m_cpcodetxtfield->setText(CashProductIdentity::kFundCode);
    m_registernametxtfield = addRow("登记公司", 74, 79, false);
    m_registernametxtfield->setTag(202);
    m_registernametxtfield->setText(CashProductIdentity::kRegistrarName);
    m_kequFundtxtfield = addRow("可取资金", 116, 121, false);
    m_kequFundtxtfield->setTag(203);
    m_kyfetxtfield = addRow("可用份额", 158, 163, false);
    auto amount = addRow("保留金额", 200, 205, true);
    amount->setTag(204);
    amount->setPlaceholder("单位：元");
    takeAmountField(amount);
    addActionButton("登记", 252, [this] { registerAction(); });
    const double screenHeight = UIScreen::mainScreen().bounds().size.height;
    addListGrid(297, screenHeight - 20 - 255, 3, true);
}

std::optional<std::string> RMQTLCCPRegisterViewController::buildRequestString()
{
    switch (frameStatus) {
    case kList: return requestText(std::nullopt, { { "request_num", "0" }, { "position_str", "0" }, { "ofund_type", "m" } });
    case kCash: return requestText(2);
    // The code comes from the field, so the share asked for is that of the row chosen last, or of
    // the preset product if the list was empty.
    case kShare: return requestText(311, { { "fund_company", CashProductIdentity::kFundCompany }, { "fund_code", m_cpcodetxtfield->text() } });
    case kRegister:
        return requestText(305, { { "fund_company", CashProductIdentity::kFundCompany }, { "fund_code", m_cpcodetxtfield->text() },
                                    { "ofcash_status", "0" }, { "ofcash_balance", m_amountField->text() } });
    default: return requestText(std::nullopt);
    }
}

void RMQTLCCPRegisterViewController::parsResponseWithData(const Bytes& data, int)
{
    auto answer = checkedReply(data);
    if (!answer)
        return;
    switch (frameStatus) {
    case kList:
        showProducts(answer);
        break;
    case kCash:
        m_kequFundtxtfield->setText(answer->toStringWithFieldName("fetch_balance").value_or(""));
        frameStatus = kShare;
        makeRequest();
        break;
    case kShare:
        m_kyfetxtfield->setText(answer->toStringWithFieldName("enable_amount").value_or(""));
        break;
    case kRegister:
        showSerialNotice(*answer);
        break;
    default: break;
    }
}

void RMQTLCCPRegisterViewController::showProducts(std::shared_ptr<KAVTCRS> set)
{
    // Only the cash product's own rows count: the grid, the row count and later choices see no others.
    set->keepRecordsWithText("ofund_type", "m");
    showList(std::move(set), { [](const std::string& title) { return title == "状态"; }, true, true });
    if (tableData->rowsAffected() > 0) {
        clickAtIndex(*m_tableView, 0);
        return;
    }
    // With no row to choose, the preset code stays and the cash is asked for directly; the share
    // query follows as usual.
    frameStatus = kCash;
    makeRequest();
}

void RMQTLCCPRegisterViewController::clickAtIndex(RMQTTableView&, int index)
{
    // An index the set cannot move to changes nothing and sends nothing. rowText takes a field
    // name alone, so the move must come first.
    if (!tableData || !tableData->moveToIndex(index))
        return;
    m_cpcodetxtfield->setText(rowText("ofcode"));
    m_registernametxtfield->setText(rowText("exchange_name"));
    frameStatus = kCash;
    encryptData = true;
    makeRequest();
}

void RMQTLCCPRegisterViewController::registerAction()
{
    const std::string amount = m_amountField->text();
    if (!isAcceptedAmount(amount)) {
        showAlertMessage(kBadAmount, std::nullopt);
        return;
    }
    confirmRegistration(kConfirmTitle, amount);
}

void RMQTLCCPRegisterViewController::alertViewClickedButtonAtIndex(UIAlertView*, int buttonIndex)
{
    if (buttonIndex != 0)
        return;
    frameStatus = kRegister;
    makeRequest();
}
