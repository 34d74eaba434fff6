/*
 * Lists the fund orders that can be cancelled and supplies the shared ticked-cancel list with what
 * is particular to them: the list filter, the columns to hide, the confirmation text and the
 * cancel request. The base runs the cancels one by one; the two text builders here read the
 * table's current record, so that record has to be the order in question. Both a new list answer
 * and a cancel answer empty the grid first, so old rows do not linger.
 */
#include "trade/Funds/RMQTEtfTradeWithdrawControllerViewController.h"

#include "network/LinkParameters.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "network/TradeRequestPrefix.h"
#include "platform/foundation/StringFormat.h"
#include "platform/ui/UIScreen.h"
#include "uikit/RMQTTableView.h"

#include <cmath>

// With reloadAfterRun off no fresh list follows a run, which is why parsResponseWithData clears
// the grid itself.
RMQTEtfTradeWithdrawControllerViewController::RMQTEtfTradeWithdrawControllerViewController()
    : TickedCancelList({ .submitted = kSubmitted, .sheetPerOrder = true, .reloadAfterRun = false })
{
}

void RMQTEtfTradeWithdrawControllerViewController::layCancelList()
{
    const double width = UIScreen::mainScreen().bounds().size.width;
    const CGRect content = contentView->frame();
    // For a content area at y 0 and 460 high, top is 366: the button ends at 406 and the table is
    // cut to end at 362, four points above it.
    const double top = std::floor(content.origin.y + content.size.height - 94);
    addCancelButton(CGRectMake(10, top, width - 20, 40), UIFont::systemFontOfSize(19));
    CGRect frame = m_tableView->frame();
    frame.size.height = std::max(0.0, top - 4 - frame.origin.y);
    resetTableViewFrame(frame);
}

std::optional<std::string> RMQTEtfTradeWithdrawControllerViewController::listRequest()
{
    auto request = KAVTradeQueryViewController::buildRequestString();
    if (!request)
        return std::nullopt;
    return *request + "&query_kind=1&query_type=0";
}

void RMQTEtfTradeWithdrawControllerViewController::parsResponseWithData(const Bytes& data, int status)
{
    // Read before the base handles the answer, because that handling may end the cancel state and
    // the answer's kind could not be told afterwards.
    const bool cancelAnswer = isReadyToCancel();
    TickedCancelList::parsResponseWithData(data, status);
    // After a cancel the list is not known any more: it shows again on the next visit.
    if (cancelAnswer && m_tableView) {
        m_tableView->RemoveAllContents();
        m_tableView->loadData();
    }
}

void RMQTEtfTradeWithdrawControllerViewController::listAnswer(const Bytes& data)
{
    m_tableView->RemoveAllContents();
    m_tableView->loadData();
    // A set without columns is no list either.
    if (!takeListAnswer(data, kListUndecodable, true))
        return;
    // The last two fields are the server's bookkeeping.
    const int64_t count = tableData->fieldCount();
    std::vector<std::string> lastTwo;
    // With eight fields this collects the names at 6 and 7; with one field the start is held at 0
    // instead of -1.
    for (int64_t i = std::max<int64_t>(0, count - 2); i < count; ++i)
        lastTwo.push_back(tableData->getFieldNameAtIndex(i));
    const bool none = count < 3;
    // Returning true leaves a column out. The match is by name, so an earlier column sharing a
    // name with one of the last two is hidden too.
    showTickableRows([&](const std::string& name, const std::string&) {
        return none || std::find(lastTwo.begin(), lastTwo.end(), name) != lastTwo.end();
    });
}

std::optional<std::string> RMQTEtfTradeWithdrawControllerViewController::cancelRequest(const std::string& number)
{
    // The order number comes from the caller but the fund code from the current record, so both
    // must belong to the same order. A missing field sends an empty code.
    const std::string code = tableData->toStringWithFieldName("stock_code").value_or("");
    return makeTradeRequestString(202) + stringWithFormat("&entrust_no=%@", number) + stringWithFormat("&stock_code=%@", plainParameterValue(code));
}

std::string RMQTEtfTradeWithdrawControllerViewController::orderConfirmation()
{
    auto field = [&](const char* name) { return tableData->toStringWithFieldName(name).value_or(""); };
    return std::string("请仔细确定撤单信息：\n") + stringWithFormat("基金代码：%@(%@)\n", field("stock_name"), field("stock_code"))
        + stringWithFormat("委托金额：%@\n", field("entrust_balance")) + stringWithFormat("委托单号：%@", field("entrust_no"));
}
