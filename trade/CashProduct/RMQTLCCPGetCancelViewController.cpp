/*
 * Fills in what a reserved-withdrawal list adds to TickedCancelList: its texts, its button, the
 * request for the rows and the request that cancels one number. Both requests start from the query
 * table's own text; listRequest adds a pair to it, while cancelRequest swaps its function numbers.
 * loadTable shows the rows and hands them to the delegate.
 */
#include "trade/CashProduct/RMQTLCCPGetCancelViewController.h"

#include "network/LinkParameters.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/ui/UIScreen.h"
#include "uikit/RMQTTableView.h"

namespace {

CancelRunner::Screen reservedCancelTexts()
{
    CancelRunner::Screen texts;
    texts.sheetTitle = RMQTLCCPGetCancelViewController::kSheetTitle;
    texts.submitted = RMQTLCCPGetCancelViewController::kSubmitted;
    // An answer that cannot be read never counts as a cancel that went through: the run ends and the
    // list shows what stands.
    texts.unreadable = KAVTradeQueryViewController::kUndecodable;
    texts.listAfterUnreadable = true;
    return texts;
}

}

RMQTLCCPGetCancelViewController::RMQTLCCPGetCancelViewController() : TickedCancelList(reservedCancelTexts()) { }

void RMQTLCCPGetCancelViewController::layCancelList()
{
    const double width = UIScreen::mainScreen().bounds().size.width;
    // With a content height of 480 the button spans y 395 to 435, with 10 points free on either
    // side.
    addCancelButton(CGRectMake(10, contentView->frame().size.height - 85, width - 20, 40), UIFont::boldSystemFontOfSize(20));
}

std::optional<std::string> RMQTLCCPGetCancelViewController::listRequest()
{
    auto list = KAVTradeQueryViewController::buildRequestString();
    if (!list)
        return std::nullopt;
    return *list + "&fundreserve_type=0";
}

void RMQTLCCPGetCancelViewController::listAnswer(const Bytes& data)
{
    if (m_tableView) {
        // Position and width stay as they are; the height is set before the base class handles the
        // answer.
        CGRect frame = m_tableView->frame();
        frame.size.height = kGridHeight;
        resetTableViewFrame(frame);
    }
    KAVTradeQueryViewController::parsResponseWithData(data, 0);
}

void RMQTLCCPGetCancelViewController::loadTable()
{
    indexStart = 0;
    indexOfRecord = 0;
    showTickableRows(linkHiddenField(m_strPostionName, m_strUnlist));
    // The delegate is not called for an empty list.
    if (tableData->rowsAffected() > 0) {
        if (auto delegate = m_delegate.lock())
            delegate->handleResponseData(gridRows(), *this);
    }
}

std::optional<std::string> RMQTLCCPGetCancelViewController::cancelRequest(const std::string& number)
{
    // A row without a number is named in the confirmation but has nothing to cancel.
    if (number.empty()) {
        showAlertMessage(kNoChosenRecord, std::nullopt);
        return std::nullopt;
    }
    auto list = KAVTradeQueryViewController::buildRequestString();
    // The date comes from the table's current record, so the cursor has to be on the row that owns
    // this number. If the date cannot be made into a parameter value, no request is built.
    auto date = requestParameterValue(tableData->toStringWithFieldName("init_date").value_or(""));
    if (!list || !date)
        return std::nullopt;
    // The base text is used rather than listRequest's, so the list's "fundreserve_type=0" is not
    // added. Number 12 ends the text with "&allot_serial_no=12".
    std::string text = replaceParameterValue(*list, "500", "tc_mfuncno");
    text = replaceParameterValue(text, "310", "tc_sfuncno");
    return text + "&allot_date=" + *date + "&allot_serial_no=" + number;
}
