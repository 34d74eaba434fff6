#include "trade/Funds/KAVJJWTCDQueryViewController.h"

#include "network/LinkParameters.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "network/TradeRequestPrefix.h"
#include "platform/foundation/StringUtilities.h"
#include "platform/ui/UIScreen.h"
#include "trade/kit/KAVRZRQAccounts.h"
#include "uikit/RMQTTableView.h"

// MARK: Set-up

void KAVJJWTCDQueryViewController::layCancelList()
{
    const double width = UIScreen::mainScreen().bounds().size.width;
    addCancelButton(CGRectMake(10, contentView->bounds().size.height - 90, width - 20, 40), UIFont::systemFontOfSize(19));
    CGRect frame = m_tableView->frame();
    frame.size.height -= 30;
    resetTableViewFrame(frame);
}

// MARK: Answers

void KAVJJWTCDQueryViewController::listAnswer(const Bytes& data)
{
    // A set without columns is no list either.
    if (!takeListAnswer(data, kListUndecodable, true)) {
        // An error answer empties the grid; an undecodable one leaves it (with no list taken it is empty).
        if (!tableData)
            m_tableView->RemoveAllContents();
        return;
    }
    m_tableView->RemoveAllContents();
    // Every field but the list's position, which is the server's bookkeeping.
    showTickableRows([](const std::string&, const std::string& title) { return stringByTrimmingWhitespace(title) == "定位串"; });
}

// MARK: Cancelling

std::optional<std::string> KAVJJWTCDQueryViewController::cancelRequest(const std::string& number)
{
    auto field = [&](const char* name) { return tableData->toStringWithFieldName(name).value_or(""); };
    const std::string secuid = field("secuid");
    std::string fundid;
    for (auto& account : storedAccountRows("tradeUserTCRS")) {
        if (account.secuid == secuid) {
            fundid = account.fundid;
            break;
        }
    }
    // Texts from the list must not add fields to the cancel.
    auto pair = [](const char* name, const std::string& value) { return std::string("&") + name + "=" + plainParameterValue(value); };
    return makeTradeRequestString(37) + pair("fundid", fundid) + pair("ordersno", number)
        + pair("market", field("~market").starts_with("沪") ? "2" : "1") + pair("secuid", secuid) + pair("ofcode", field("ofcode"))
        + pair("allotno", field("allotno")) + pair("date", field("date")) + pair("tacode", field("tacode"));
}
