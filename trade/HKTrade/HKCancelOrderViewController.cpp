#include "trade/HKTrade/HKCancelOrderViewController.h"

#include "network/RMQTTCRS.h"
#include "trade/kit/HKListConventions.h"
#include "trade/kit/QueryColumns.h"

#include <set>

HKCancelOrderViewController::HKCancelOrderViewController() : PagerCancelList(CancelRunner::Screen {}) { }

std::string HKCancelOrderViewController::listRequest() const { return "tc_mfuncno=500&tc_sfuncno=224" + hkSessionTail(); }

QueryColumnRules HKCancelOrderViewController::listRules() const { return columnRules(); }

// 224 lists the whole day's orders (the 当日委托 page reads it too): here only those a cancel can still
// reach. Not yet reported, fully dealt, withdrawn in part or whole (an order that lapsed at the close is
// withdrawn), or refused: nothing to cancel.
bool HKCancelOrderViewController::cancellableRow(RMQTTCRS& set) const
{
    static const std::set<std::string> closed { "0", "8", "5", "6", "9" };
    return !closed.contains(set.toStringWithFieldName("entrust_status").value_or(""));
}

QueryColumnRules HKCancelOrderViewController::columnRules()
{
    QueryColumnRules rules;
    rules.hidden = { "entrust_way", "curr_date", "curr_time", "fund_account", "market", "exchange_type", "stock_account", "entrust_type",
        "report_time", "exchange_rate", "max_price_levels", "trade_time_type", "return_code", "cancel_info", "poststr" };
    rules.titles = { { "init_date", "委托时间" }, { "ordersno", "委托编号" }, { "report_no", "流水号" } };
    rules.moves = { { "stock_name", 0 } };
    rules.values = { { "entrust_status", QueryCodes::orderStatus() }, { "entrust_prop", QueryCodes::hongKongOrderType() },
        { "bsflag", QueryCodes::buySale() } };
    return rules;
}
