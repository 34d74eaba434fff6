/*
 * Shows a list of transfers and cancels the one tapped, sending both kinds of request through the
 * same makeRequest() path. The flag isReadyToCancel tells them apart, for the request being built
 * as well as for the answer. A tap prepares the cancel text in requestSt and opens a sheet;
 * confirming it raises the flag and sends that text. The answer or a failure lowers the flag, and
 * an accepted cancel reloads the list.
 */
#include "trade/Margin/KAVRZRQDPPCDQureryViewController.h"

#include "network/KAVParamter.h"
#include "network/KAVTCRS.h"
#include "network/LinkParameters.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "network/TradeRequestPrefix.h"
#include "platform/foundation/StringFormat.h"
#include "platform/ui/UIScrollView.h"
#include "trade/Margin/KAVRZRQListRow.h"
#include "trade/kit/KAVRZRQConfirm.h"
#include "uikit/RMQTTableView.h"

std::optional<std::string> KAVRZRQDPPCDQureryViewController::buildRequestString()
{
    // The flag stays up until the answer or a failure, so building the request again in between
    // gives the same cancel.
    if (isReadyToCancel)
        return requestSt;
    auto list = KAVTradeQueryViewController::buildRequestString();
    if (!list)
        return std::nullopt;
    return *list + stringWithFormat("&%@", KAVParamter::shareParamter().getStringForKey("tradeRZRQUserInfo").value_or(""));
}

void KAVRZRQDPPCDQureryViewController::parsResponseWithData(const Bytes& data, int status)
{
    if (m_tableView)
        m_tableView->setDelegate(sharedAs<RMQTTableViewDelegate>());
    if (!isReadyToCancel) {
        KAVTradeQueryViewController::parsResponseWithData(data, status);
        return;
    }
    // This has to happen before the makeRequest() below, which would otherwise send the cancel
    // again instead of reloading the list.
    isReadyToCancel = false;
    auto sets = KAVTCRS::buildMuTableTCRSWithData(data);
    if (sets.empty()) {
        showAlertMessage(kOddAnswer, std::nullopt);
        return;
    }
    // The first set decides. On an error its text is shown and the list is not reloaded.
    if (sets[0]->isError()) {
        showAlertMessage(sets[0]->getError().value_or(""), std::nullopt);
        return;
    }
    showAlertMessage(kSubmitted, std::nullopt);
    makeRequest();
}

void KAVRZRQDPPCDQureryViewController::requestErrorWithError(const NSError& error)
{
    KAVTradeQueryViewController::requestErrorWithError(error);
    isReadyToCancel = false;
}

void KAVRZRQDPPCDQureryViewController::clickAtIndex(RMQTTableView& tableView, int index)
{
    if (tableView.dataTableView() && tableView.dataTableView()->isDragging())
        return;
    onCommandOK(index);
}

void KAVRZRQDPPCDQureryViewController::onCommandOK(int index)
{
    if (!tableData)
        return;
    if (tableData->rowsAffected() == 0) {
        showAlertMessage(kNoRecord, std::nullopt);
        return;
    }
    if (!tableData->moveToIndex(index))
        return;
    const std::string name = listRowText(*tableData, "stock_name");
    const std::string code = listRowText(*tableData, "stkcode");
    // The length is counted in bytes, so "60051" with five is refused, and so is a missing code,
    // which reads as "".
    if (code.size() != 6) {
        showAlertMessage(kNotSelected, std::nullopt);
        return;
    }
    const std::string qty = listRowText(*tableData, "qty");
    const std::string number = listRowText(*tableData, "ordersno");
    // Texts from the list must not add fields to the cancel.
    requestSt = makeCreditTradeRequestString(135) + stringWithFormat("&creditid=1&stkcode=%@", plainParameterValue(code))
        + stringWithFormat("&ordersno=%@", plainParameterValue(number))
        + stringWithFormat("&market=%@&batch_no=%@", plainParameterValue(listRowText(*tableData, "market")),
            plainParameterValue(listRowText(*tableData, "batch_no")));
    // The sheet shows the texts as listed, while the request above carries them through
    // plainParameterValue().
    std::string title = std::string("请仔细确定撤单信息：\n") + stringWithFormat("股票：%@(%@)\n", name, code)
        + stringWithFormat("委托数量：%@\n", qty) + stringWithFormat("委托单号：%@", number);
    m_sheet = KAVRZRQConfirm::showSheet(title, sharedAs<UIActionSheetDelegate>(), contentView.get());
}

void KAVRZRQDPPCDQureryViewController::actionSheetClickedButtonAtIndex(UIActionSheet*, int buttonIndex)
{
    m_sheet = nullptr;
    // Only button 0 confirms. After any other button requestSt keeps its text, but it is not sent
    // while the flag is down.
    isReadyToCancel = buttonIndex == 0;
    if (isReadyToCancel)
        makeRequest();
}
