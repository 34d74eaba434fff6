/*
 * Runs the termination form as a series of requests picked by frameStatus. A tapped row moves
 * tableData's cursor, sets m_rowChosen and asks for the share; endAction later uses that same row
 * for the final request. Checked answers go to answerRegistrationStep first, and what it does not
 * take reaches the kEnd case.
 */
#include "trade/CashProduct/RMQTLCCPEndViewController.h"

#include "network/CashProductIdentity.h"
#include "network/KAVTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/ui/UIScreen.h"
#include "uikit/RMQTTableView.h"

void RMQTLCCPEndViewController::viewDidLoad()
{
    willRequestDidLoad = true;
    encryptData = true;
    KAVViewControllers::viewDidLoad();
    layFormPage();
    m_cpcodetxtfield = addRow("产品代码", 38, 37, false);
    m_cpcodetxtfield->setText(CashProductIdentity::kFundCode);
    m_kequFundtxtfield = addRow("登记公司", 76, 79, false);
    m_kequFundtxtfield->setTag(203);
    m_kequFundtxtfield->setText(CashProductIdentity::kRegistrarName);
    // Despite its name this field holds the withdrawable cash; the registrar is in
    // m_kequFundtxtfield. The modify page uses the two the other way round.
    m_registernametxtfield = addRow("可取资金", 118, 121, false);
    m_kyfetxtfield = addRow("可用份额", 160, 163, false);
    addActionButton("解约", 205, [this] { endAction(); });
    const double screenHeight = UIScreen::mainScreen().bounds().size.height;
    addListGrid(252, screenHeight - 20 - 210, 16, true);
}

std::optional<std::string> RMQTLCCPEndViewController::buildRequestString()
{
    switch (frameStatus) {
    case kList: return requestText(std::nullopt);
    case kShare:
        if (!m_rowChosen)
            return std::nullopt;
        // The company is read from the chosen row, the code from the field that clickAtIndex
        // filled from that row.
        return requestText(311, { { "fund_company", rowText("tacode") }, { "fund_code", m_cpcodetxtfield->text() } });
    case kCash: return requestText(2);
    case kEnd:
        // Without a chosen row there is no registration to end.
        if (!m_rowChosen)
            return std::nullopt;
        return requestText(307, { { "fund_company", rowText("tacode") }, { "fund_code", m_cpcodetxtfield->text() }, { "ofcash_status", "1" },
                                    { "ofcash_balance", rowText("ofcash_balance") } });
    default: return requestText(std::nullopt);
    }
}

void RMQTLCCPEndViewController::parsResponseWithData(const Bytes& data, int)
{
    auto answer = checkedReply(data);
    if (!answer || answerRegistrationStep(answer, *m_registernametxtfield))
        return;
    switch (frameStatus) {
    case kEnd:
        showAlertMessage(submissionNotice(answer->toStringWithFieldName("serial_no").value_or("")), std::nullopt);
        break;
    default: break;
    }
}

void RMQTLCCPEndViewController::clickAtIndex(RMQTTableView&, int index)
{
    // A failed move returns before m_rowChosen is touched.
    if (!tableData || !tableData->moveToIndex(index))
        return;
    m_rowChosen = true;
    m_cpcodetxtfield->setText(rowText("ofcode"));
    // The step must be set before makeRequest, since buildRequestString chooses the text by it.
    frameStatus = kShare;
    encryptData = true;
    makeRequest();
}

void RMQTLCCPEndViewController::endAction()
{
    if (!m_rowChosen || !tableData || tableData->isEOF())
        return;
    frameStatus = kEnd;
    makeRequest();
}
