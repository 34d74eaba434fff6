/*
 * Lets the customer change the retained amount and trigger status of a listed registration, with
 * frameStatus naming the current request. Tapping a row copies its code and status into the form
 * and asks for the share. The button runs registerAction, whose confirmation leads to modifyAction
 * and the kModify request, and that answer starts the list again. chosenCompany guards the
 * requests and actions that need a row, relying on m_rowChosen and tableData's cursor.
 */
#include "trade/CashProduct/RMQTLCCPModifyViewController.h"

#include "network/CashProductIdentity.h"
#include "network/KAVTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "trade/CashProduct/LCCPPageParts.h"
#include "uikit/RMQTTableView.h"

const std::vector<std::string>& RMQTLCCPModifyViewController::statusArray()
{
    // The position is also the value exchanged with the server: "正常" is 0 and "停止" is 1 in
    // "ofcash_status". Reordering the texts would change what is sent.
    static const std::vector<std::string> statuses = { "正常", "停止" };
    return statuses;
}

void RMQTLCCPModifyViewController::viewWillDidLoad()
{
    encryptData = true;
    willRequestDidLoad = true;
    layFormPage();
    CGRect frame = contentView->frame();
    // The content is 100 points taller than the frame, which gives the page room to scroll.
    contentView->setContentSize(CGSizeMake(frame.size.width, frame.size.height + 100));
    contentView->setScrollEnabled(true);
    contentView->setShowsVerticalScrollIndicator(false);
    contentView->setShowsHorizontalScrollIndicator(false);

    m_cpcodetxtfield = addRow("产品代码", 38, 37, false);
    // This is a placeholder, not text, so the field stays empty until a tapped row fills it.
    m_cpcodetxtfield->setPlaceholder(CashProductIdentity::kFundCode);
    // Here this field holds the registrar and m_kequFundtxtfield the withdrawable cash, which is
    // why the latter is passed to answerRegistrationStep.
    m_registernametxtfield = addRow("登记公司", 76, 79, false);
    m_registernametxtfield->setText(CashProductIdentity::kRegistrarName);
    m_kequFundtxtfield = addRow("可取资金", 118, 121, false);
    m_kequFundtxtfield->setTag(203);
    m_kyfetxtfield = addRow("可用份额", 160, 163, false);
    auto amount = addRow("保留金额", 202, 205, true);
    amount->setPlaceholder("单位：元");
    takeAmountField(amount);

    {
        const double width = view()->bounds().size.width;
        LCCPPageParts::label(*contentView, "触发状态", CGRectMake(10, 244, 90, 38), getDefaultFont());
        // On a view 320 wide the box is 180 wide and ends at x = 270.
        m_statusBox = makeTradeChooserBox(CGRectMake(90, 247, width - 140, 38), UIColor::blackColor(), UIFont::systemFontOfSize(16));
        m_statusBox.button->addTarget(this, &RMQTLCCPModifyViewController::showStatusList, UIControlEventTouchUpInside);
        contentView->addSubview(m_statusBox.view);
    }
    addActionButton("修改", 292, [this] { registerAction(); });
    const double screenHeight = UIScreen::mainScreen().bounds().size.height;
    addListGrid(342, screenHeight - 20 - 250, 16, true);
}

std::optional<std::string> RMQTLCCPModifyViewController::buildRequestString()
{
    switch (frameStatus) {
    case kList: return requestText(std::nullopt);
    case kShare: {
        auto company = chosenCompany();
        if (!company)
            return std::nullopt;
        return requestText(311, { { "fund_company", *company }, { "fund_code", m_cpcodetxtfield->text() } });
    }
    case kCash: return requestText(2);
    case kModify: {
        // Without a chosen row there is no registration to change.
        auto company = chosenCompany();
        if (!company)
            return std::nullopt;
        // Choosing "停止" with the amount 100 sends "ofcash_status" 1 and "ofcash_balance" 100. The
        // status is the list index written as text.
        return requestText(306, { { "fund_company", *company }, { "fund_code", m_cpcodetxtfield->text() },
                                    { "ofcash_status", std::to_string(m_selectedStatusIndex) }, { "ofcash_balance", m_amountField->text() } });
    }
    default: return requestText(std::nullopt);
    }
}

std::optional<std::string> RMQTLCCPModifyViewController::chosenCompany() const
{
    // All three conditions matter: a row was tapped, a table is present, and its cursor has not
    // run past the last record.
    if (!m_rowChosen || !tableData || tableData->isEOF())
        return std::nullopt;
    return rowText("tacode");
}

void RMQTLCCPModifyViewController::parsResponseWithData(const Bytes& data, int)
{
    auto answer = checkedReply(data);
    // The null test comes first, so answerRegistrationStep is not reached without an answer. When
    // it returns true, the answer is dealt with and the switch is skipped.
    if (!answer || answerRegistrationStep(answer, *m_kequFundtxtfield))
        return;
    switch (frameStatus) {
    case kModify:
        showSerialNotice(*answer);
        // Going back to kList before makeRequest makes the next request fetch the list, so the
        // grid can show the changed registration.
        frameStatus = kList;
        makeRequest();
        break;
    default: break;
    }
}

void RMQTLCCPModifyViewController::clickAtIndex(RMQTTableView&, int index)
{
    if (!tableData || !tableData->moveToIndex(index))
        return;
    m_rowChosen = true;
    m_cpcodetxtfield->setText(rowText("ofcode"));
    const std::string status = rowText("ofcash_status");
    // Another status value leaves the previous selection and its label in place; the check also
    // keeps the index within the two texts.
    if (status == "0" || status == "1") {
        m_selectedStatusIndex = status == "0" ? 0 : 1;
        m_statusBox.label->setText(statusArray()[m_selectedStatusIndex]);
    }
    // The step has to be set first, because makeRequest leads to buildRequestString, which reads
    // it.
    frameStatus = kShare;
    encryptData = true;
    makeRequest();
}

// Gives an empty string while the chooser box has not been made yet.
std::string RMQTLCCPModifyViewController::statusText() const { return m_statusBox.label ? m_statusBox.label->text() : std::string(); }

// MARK: Modification

void RMQTLCCPModifyViewController::registerAction()
{
    const std::string amount = m_amountField->text();
    // The amount is checked before the row, so a bad amount is reported even when nothing is
    // chosen; a missing row ends the action silently.
    if (!isAcceptedAmount(amount)) {
        showAlertMessage(kBadAmount, std::nullopt);
        return;
    }
    // Nothing to change while no registration is chosen.
    if (!chosenCompany())
        return;
    confirmRegistration(kConfirmTitle, amount);
}

void RMQTLCCPModifyViewController::alertViewClickedButtonAtIndex(UIAlertView*, int buttonIndex)
{
    if (buttonIndex == 0)
        modifyAction();
}

void RMQTLCCPModifyViewController::modifyAction()
{
    // The checks of registerAction are repeated, because this runs later, after the confirmation,
    // and goes by what the form and table hold then.
    if (!isAcceptedAmount(m_amountField->text())) {
        showAlertMessage(kBadAmount, std::nullopt);
        return;
    }
    if (!chosenCompany())
        return;
    frameStatus = kModify;
    makeRequest();
}

// MARK: Trigger status

void RMQTLCCPModifyViewController::showStatusList(UIButton*) { openListPullDown(*this, tradeStatusPicker, 1); }

void RMQTLCCPModifyViewController::choicePickViewContent(int slot)
{
    // Slot 1 is the number showStatusList passes to openListPullDown, so choices for other slots
    // are ignored.
    if (slot != 1 || !tradeStatusPicker)
        return;
    const int row = tradeStatusPicker->selectedRowInComponent(0);
    // UIKit reports -1 when nothing is selected; the range test keeps that from being used as an
    // index.
    if (row < 0 || row >= static_cast<int>(statusArray().size()))
        return;
    m_selectedStatusIndex = row;
    m_statusBox.label->setText(statusArray()[row]);
}

int RMQTLCCPModifyViewController::numberOfRowsInComponent(UIPickerView& pickerView, int)
{
    // The picker is recognised by its address, and one other than tradeStatusPicker gets 0 rows.
    return &pickerView == tradeStatusPicker.get() ? static_cast<int>(statusArray().size()) : 0;
}

std::string RMQTLCCPModifyViewController::titleForRow(UIPickerView& pickerView, int row, int)
{
    // A foreign picker or a row outside the list gets an empty title instead of an access past the
    // end.
    if (&pickerView != tradeStatusPicker.get() || row < 0 || row >= static_cast<int>(statusArray().size()))
        return {};
    return statusArray()[row];
}
