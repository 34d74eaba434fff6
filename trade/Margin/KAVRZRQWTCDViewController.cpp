/*
 * Builds the list and cancel requests of the margin cancel page and lays out its button and table.
 * A list answer passes through parsResponseWithData, which sizes the table before the base class
 * handles the data. A cancel combines the order number passed in with the market and shareholder
 * account read from the row tableData stands on, so that row must be the order's own.
 */
#include "trade/Margin/KAVRZRQWTCDViewController.h"

#include "network/KAVParamter.h"
#include "network/LinkParameters.h"
#include "network/RMQTTCRS.h"
#include "network/TradeRequestPrefix.h"
#include "platform/foundation/StringFormat.h"
#include "platform/ui/UIScreen.h"
#include "trade/kit/KAVRZRQAccounts.h"
#include "uikit/RMQTTableView.h"

void KAVRZRQWTCDViewController::layCancelList()
{
    const double width = UIScreen::mainScreen().bounds().size.width;
    addCancelButton(CGRectMake(10, contentView->bounds().size.height - 100, width - 20, 40), UIFont::boldSystemFontOfSize(20));
}

std::optional<std::string> KAVRZRQWTCDViewController::listRequest()
{
    auto list = KAVTradeQueryViewController::buildRequestString();
    if (!list)
        return std::nullopt;
    // With no user info stored, value_or leaves just the trailing "&" instead of stopping the
    // request.
    return *list + stringWithFormat("&%@", KAVParamter::shareParamter().getStringForKey("tradeRZRQUserInfo").value_or(""));
}

void KAVRZRQWTCDViewController::parsResponseWithData(const Bytes& data, int status)
{
    // An answer may be handled without a table, hence the null check.
    if (m_tableView) {
        CGRect frame = m_tableView->frame();
        frame.size.height = 330;
        resetTableViewFrame(frame);
    }
    TickedCancelList::parsResponseWithData(data, status);
}

std::optional<std::string> KAVRZRQWTCDViewController::cancelRequest(const std::string& number)
{
    const std::string secuid = tableData->toStringWithFieldName("secuid").value_or("");
    // The row gives only the shareholder account; the fund account is looked up by it among the
    // credit account's rows, and no match yields an empty text.
    const std::string fundid = fundAccountOf(creditAccountRows(), secuid, false).value_or("");
    // Texts from the list must not add fields to the cancel.
    return makeCreditTradeRequestString(7) + stringWithFormat("&fundid=%@", plainParameterValue(fundid))
        + stringWithFormat("&ordersno=%@", plainParameterValue(number))
        + stringWithFormat("&market=%@&secuid=%@", plainParameterValue(tableData->toStringWithFieldName("market").value_or("")),
            plainParameterValue(secuid))
        + "&creditid=1";
}
