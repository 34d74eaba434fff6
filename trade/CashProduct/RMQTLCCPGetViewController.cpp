/*
 * Combines a withdrawal form with the list it refers to, using frameStatus to tell the two
 * requests apart. The list's answer fills the grid, puts the row count in the title and selects
 * the first row. Confirming the alert switches to kApply, and that answer is shown as a notice.
 */
#include "trade/CashProduct/RMQTLCCPGetViewController.h"

#include "network/CashProductIdentity.h"
#include "network/KAVTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "uikit/RMQTTableView.h"
#include "uikit/RMQTView.h"

#include <algorithm>

void RMQTLCCPGetViewController::viewDidLoad()
{
    willRequestDidLoad = true;
    encryptData = true;
    // The step and the flags are set before the base viewDidLoad, so they are in place when it
    // runs.
    frameStatus = kList;
    KAVViewControllers::viewDidLoad();
    SetNavigationRightButtons(false);
    layFormPage();
    if (auto image = contentView->m_imageView())
        image->setHidden(true);
    m_cpcodetxtfield = addRow("产品代码", 38, 37, false);
    m_cpcodetxtfield->setText(CashProductIdentity::kFundCode);
    m_cpcodetxtfield->setKeyboardType(UIKeyboardType::NumberPad);
    takeAmountField(addRow("保留额度", 74, 79, true));
    addDateRow("保留至:", 116, 121);
    addActionButton("申请", 160, [this] { questAction(); });
    // Pushed on its own, the grid reaches down to the bottom of the page area.
    addListGrid(210, contentView->bounds().size.height - 210, 16, true);
    CGRect frame = m_tableView->frame();
    // A content height of 504 leaves 294 for the grid; below 210 the result would be negative, so
    // it is held at 0.
    frame.size.height = std::max(0.0, contentView->bounds().size.height - 210);
    m_tableView->setFrame(frame);
}

std::optional<std::string> RMQTLCCPGetViewController::buildRequestString()
{
    if (frameStatus != kApply)
        return requestText(std::nullopt);
    // Amount and date are read from the fields when the request is built, not when the
    // confirmation was opened.
    return requestText(308, { { "money_type", "0" }, { "fundreserve_type", "0" }, { "reserve_balance", m_amountField->text() },
                                { "valid_date", m_dateField->text() } });
}

void RMQTLCCPGetViewController::parsResponseWithData(const Bytes& data, int)
{
    auto answer = checkedReply(data);
    if (!answer)
        return;
    switch (frameStatus) {
    case kList: {
        showList(answer, {});
        // The count replaces the previous one: a list asked again must not grow the title.
        if (!m_baseTitle)
            m_baseTitle = title();
        // With the title "A", 3 rows give "A(3)", and a later answer with 2 rows gives "A(2)", not
        // "A(3)(2)".
        const int rows = tableData->rowsAffected();
        setTitle(*m_baseTitle + "(" + std::to_string(rows) + ")");
        // Selecting row 0 in code fills the product code without a tap; an empty list leaves the
        // code that is already there.
        if (rows > 0)
            clickAtIndex(*m_tableView, 0);
        break;
    }
    case kApply:
        showAlertMessage(submissionNotice(answer->toStringWithFieldName("serial_no").value_or("")), std::nullopt);
        break;
    default: break;
    }
}

void RMQTLCCPGetViewController::clickAtIndex(RMQTTableView&, int index)
{
    if (!tableData || !tableData->moveToIndex(index))
        return;
    m_cpcodetxtfield->setText(rowText("ofcode"));
}

void RMQTLCCPGetViewController::alertViewClickedButtonAtIndex(UIAlertView*, int buttonIndex)
{
    if (buttonIndex != 0)
        return;
    frameStatus = kApply;
    makeRequest();
}
