/*
 * Supplies the request texts and the grid height for a screen that lists orders and cancels one by
 * its number; both requests carry the stored trade user info, or nothing in its place when none is
 * stored.
 */
#include "trade/StockTrade/RMQTNewStockCancelViewController.h"

#include "network/KAVParamter.h"
#include "platform/ui/UIScreen.h"

std::optional<std::string> RMQTNewStockCancelViewController::listRequest()
{
    return "unlist=|market|&tc_mfuncno=500&sign=~bsflag&sort_direction=1&tc_sfuncno=15&"
        + KAVParamter::shareParamter().getStringForKey("tradeUserInfo").value_or("") + "&request_num=50";
}

std::optional<std::string> RMQTNewStockCancelViewController::cancelRequest(const std::string& number)
{
    return "tc_mfuncno=500&tc_sfuncno=625&" + KAVParamter::shareParamter().getStringForKey("tradeUserInfo").value_or("") + "&ordersno=" + number;
}

// Takes 44 + 40 + 20 = 104 points off the application frame, so a height of 548 leaves 444.
double RMQTNewStockCancelViewController::gridHeight() const { return UIScreen::mainScreen().applicationFrame().size.height - 44 - 40 - 20; }
