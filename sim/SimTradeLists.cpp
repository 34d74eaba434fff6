/*
 * Turns the book's account data into the record sets that trading screens read: cash, holdings,
 * orders, deals, cash flow and orders that can still be cancelled. Each builder runs its work in a
 * lambda passed to m_book.withAccount along with the credit flag, lays down the columns with
 * setOf, then adds a row of cells per entry that passes its filters. Cells carry no field names,
 * so their order has to follow the column list exactly; a field added to one must be added at the
 * same place in the other. Where a set has "poststr", it numbers the rows written from 1, and the
 * builders that take a limit use the same counter to know when to stop.
 */
#include "sim/SimTradeLists.h"

#include "sim/SimTextSet.h"

#include <algorithm>
#include <cmath>
#include <tuple>

using namespace SimTextSet;

namespace {

// Orders newest first, by day and time; of two at the same moment the later made comes first.
std::vector<const SimTradeBook::Order*> newestOrdersFirst(const std::vector<SimTradeBook::Order>& orders)
{
    // Holds pointers into the caller's vector, so the result is good only while that vector is
    // neither changed nor destroyed.
    std::vector<const SimTradeBook::Order*> sorted;
    // Walking backwards puts the later made order ahead before sorting, and the stable sort then
    // leaves ties alone. Orders A 09:31, B 10:00 and C 10:00 of one day go in as C, B, A and stay
    // so; with a plain std::sort, B and C could swap.
    for (auto it = orders.rbegin(); it != orders.rend(); ++it)
        sorted.push_back(&*it);
    std::stable_sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return std::tie(a->date, a->time) > std::tie(b->date, b->time); });
    return sorted;
}

}

RecordSetWriter SimTradeLists::balanceSet(bool credit, double otherValue)
{
    return m_book.withAccount(credit, [&](SimTradeBook::Account& account) {
        // Screens read this set by position too: 0 currency, 1 cash, 2 usable, 3 stock value, 4 assets, 5 fetchable.
        auto set = setOf({ { "~moneytype", "币种" }, { "current_balance", "资金余额" }, { "enable_balance", "可用资金" },
            { "market_value", "证券市值" }, { "asset_balance", "总资产" }, { "fetch_balance", "可取资金" },
            { "moneytype", "币种代码" }, { "fundavl", "可用金额" } });
        for (auto& cash : account.cash) {
            // Only the row of money type "0" carries the worth of securities, so it isn't counted
            // again under other currencies; their assets equal their cash. With current cash 1000,
            // otherValue 200, funds worth 300 and 100 shares at 5.00, value is 1000 and assets are
            // 2000.
            double value = 0;
            if (cash.moneyType == "0") {
                value = otherValue + m_book.fundsValue(account);
                for (auto& holding : account.holdings)
                    value += m_book.lastPrice(holding) * static_cast<double>(holding.amount);
            }
            // The enable amount goes out twice, as "enable_balance" and again as "fundavl".
            set.addRecord(cells({ cash.name, money(cash.current), money(cash.enable), money(value), money(cash.current + value),
                money(cash.fetch()), cash.moneyType, money(cash.enable) }));
        }
        return set;
    });
}

// An empty onlyCode lists every holding, otherwise just those with that code. The optional
// "stkname" column is appended last, so the fields read by position keep their places whether or
// not it is asked for.
RecordSetWriter SimTradeLists::holdingSet(bool credit, bool withStkname, const std::string& onlyCode)
{
    return m_book.withAccount(credit, [&](SimTradeBook::Account& account) {
        // The order screens read the first eleven fields by position.
        auto set = setOf({ { "stock_name", "证券名称" }, { "stkcode", "证券代码" }, { "ykbl", "盈亏比例(%)" }, { "income", "浮动盈亏" },
            { "current_amount", "当前数量" }, { "enable_amount", "可卖数量" }, { "cost_price", "成本价" }, { "last_price", "最新价" },
            { "market_value", "最新市值" }, { "market", "交易市场" }, { "secuid", "股东代码" }, { "~market", "市场名称" },
            { "poststr", "定位串" } });
        // Without a description the name is read, not shown.
        if (withStkname)
            set.addColumn(ColumnType::UnicodeText, "stkname", "");
        // Advances only for rows written, so a list narrowed by onlyCode still numbers from 1.
        int position = 1;
        for (auto& holding : account.holdings) {
            if (!onlyCode.empty() && holding.code != onlyCode)
                continue;
            double last = m_book.lastPrice(holding);
            double amount = static_cast<double>(holding.amount);
            double income = (last - holding.costPrice) * amount;
            // Cost 8.00 and last price 10.00 give 25. A cost of zero or below has no meaningful
            // ratio and would divide by zero, so it yields 0, while the income above is still
            // worked out from that cost.
            double ratio = holding.costPrice > 0 ? (last / holding.costPrice - 1) * 100 : 0;
            // A position sold out (kept for the day) has nothing left to gain or lose on: no ratio.
            auto row = cells({ m_book.holdingName(holding), holding.code, holding.amount > 0 ? money(ratio) : std::string(),
                money(income), number(holding.amount), number(SimTradeBook::sellable(holding, account.orders)), money(holding.costPrice, 3), money(last),
                money(last * amount), holding.market, m_book.shareholderOf(credit, holding.market), SimTradeBook::marketNameOf(holding.market),
                number(position++) });
            // Has to follow the same flag as the extra column, or the row and the columns would
            // differ in length.
            if (withStkname)
                row.push_back(Value(m_book.holdingName(holding)));
            set.addRecord(row);
        }
        return set;
    });
}

// Lists the account's own orders of today first, then those in others, each in the order it is
// stored. Both share one row counter, so a limit reached by the account's orders leaves no room
// for the others. A limit of zero or less means no limit.
RecordSetWriter SimTradeLists::todayOrderSet(bool credit, int64_t limit, bool withSubscriptions, const std::vector<SimTradeBook::Order>& others)
{
    return m_book.withAccount(credit, [&](SimTradeBook::Account& account) {
        const std::string day = SimTradeBook::today();
        auto set = setOf({ { "stock_name", "证券名称" }, { "stkcode", "证券代码" }, { "~bsflag", "买卖标志" }, { "price", "委托价格" },
            { "qty", "委托数量" }, { "business_amount", "成交数量" }, { "entrust_time", "委托时间" }, { "secuid", "股东代码" },
            { "ordersno", "委托编号" }, { "~market", "交易市场" }, { "~entrust_status", "委托状态" }, { "market", "市场代码" },
            { "poststr", "定位串" }, { "~entrust_prop", "委托属性" }, { "entrust_date", "委托日期" } });
        int position = 1;
        auto add = [&](const SimTradeBook::Order& order, const char* kind) {
            // The order of the tests matters. A withdrawal wins over any fill: qty 500 with 200
            // dealt and 300 withdrawn shows "已撤", and the same order with nothing withdrawn shows
            // "部成". A full fill is tested before a partial one because it too has dealt above
            // zero.
            std::string status = order.withdrawn > 0 ? "已撤" : order.dealt == order.qty ? "已成" : order.dealt > 0 ? "部成" : "已报";
            set.addRecord(cells({ order.name, order.code, order.bsflag, priceText(order, order.price), number(order.qty), number(order.dealt),
                order.time, m_book.shareholderOf(credit, order.market), order.ordersNo, SimTradeBook::marketNameOf(order.market), status, order.market,
                number(position++), kind, order.date }));
        };
        for (auto& order : account.orders) {
            // The counter holds the number of the next row, so with limit 2 it stands at 3 after
            // two rows and the loop ends. Skipped orders don't use up the limit.
            if (limit > 0 && position > limit)
                break;
            if (order.date != day || (order.subscription && !withSubscriptions))
                continue;
            add(order, "买卖");
        }
        for (auto& order : others) {
            if (limit > 0 && position > limit)
                break;
            // The subscription flag plays no part here; withSubscriptions governs only the
            // account's own orders.
            if (order.date == day)
                add(order, "基金申赎");
        }
        return set;
    });
}

RecordSetWriter SimTradeLists::todayDealSet(bool credit, int64_t limit)
{
    return m_book.withAccount(credit, [&](SimTradeBook::Account& account) {
        const std::string day = SimTradeBook::today();
        auto set = setOf({ { "stock_name", "证券名称" }, { "stkcode", "证券代码" }, { "~bsflag", "买卖标志" }, { "business_time", "成交时间" },
            { "business_price", "成交价格" }, { "business_amount", "成交数量" }, { "~real_status", "成交状态" }, { "secuid", "股东代码" },
            { "ordersno", "委托编号" }, { "business_balance", "成交金额" }, { "~market", "交易市场" }, { "market", "市场代码" },
            { "clear_balance", "清算金额" }, { "poststr", "定位串" } });
        int position = 1;
        // One row per order, not per fill: the quantity is the order's whole dealt amount.
        for (auto& order : account.orders) {
            if (limit > 0 && position > limit)
                break;
            // Only the dealt amount counts, so an order partly filled and then withdrawn keeps its
            // row, and a subscription with a dealt amount is listed too.
            if (order.date != day || order.dealt == 0)
                continue;
            // Falls back to the order's own price when no deal price above zero is recorded.
            set.addRecord(cells({ order.name, order.code, order.bsflag, SimTradeBook::dealTimeOf(order),
                priceText(order, order.dealPrice > 0 ? order.dealPrice : order.price),
                number(order.dealt), "成交", m_book.shareholderOf(credit, order.market), order.ordersNo, money(SimTradeBook::amountOf(order)),
                SimTradeBook::marketNameOf(order.market), order.market, money(SimTradeBook::clearingOf(order)), number(position++) }));
        }
        return set;
    });
}

RecordSetWriter SimTradeLists::historyOrderSet(bool credit, const std::string& from, const std::string& to, int64_t limit)
{
    return m_book.withAccount(credit, [&](SimTradeBook::Account& account) {
        auto set = setOf({ { "stock_name", "证券名称" }, { "stkcode", "证券代码" }, { "~bsflag", "买卖标志" }, { "price", "委托价格" },
            { "qty", "委托数量" }, { "business_amount", "成交数量" }, { "withdraw_amount", "撤单数量" }, { "entrust_date", "委托日期" },
            { "~market", "交易市场" }, { "secuid", "股东代码" }, { "remark", "备注" }, { "report_no", "申报编号" },
            { "~entrust_status", "委托状态" }, { "poststr", "定位串" } });
        int position = 1;
        // Sorting comes before the limit is applied, so a limited list keeps the newest orders in
        // the date range.
        for (auto* made : newestOrdersFirst(account.orders)) {
            const SimTradeBook::Order& order = *made;
            if (order.subscription)
                continue;
            if (limit > 0 && position > limit)
                break;
            if (!SimTradeBook::dateInRange(order.date, from, to))
                continue;
            // Unlike today's list there is no separate state for a partial fill: 200 dealt of 500
            // shows "已报", and the dealt quantity in the row tells the rest.
            std::string status = order.withdrawn > 0 ? "已撤" : order.dealt == order.qty ? "已成" : "已报";
            // The report number is "R" plus the order number, built the same way in
            // historyDealSet, so the rows of one order match across both lists.
            set.addRecord(cells({ order.name, order.code, order.bsflag, priceText(order, order.price), number(order.qty), number(order.dealt),
                number(order.withdrawn), order.date, SimTradeBook::marketNameOf(order.market), m_book.shareholderOf(credit, order.market), "",
                "R" + order.ordersNo, status, number(position++) }));
        }
        return set;
    });
}

RecordSetWriter SimTradeLists::historyDealSet(bool credit, const std::string& from, const std::string& to, int64_t limit)
{
    return m_book.withAccount(credit, [&](SimTradeBook::Account& account) {
        auto set = setOf({ { "stock_name", "证券名称" }, { "stkcode", "证券代码" }, { "~bsflag", "买卖标志" }, { "occur_amount", "成交数量" },
            { "business_price", "成交价格" }, { "init_date", "成交日期" }, { "secuid", "股东代码" }, { "business_status", "成交状态" },
            { "report_no", "申报编号" }, { "business_balance", "成交金额" }, { "remark", "备注" }, { "ordersno", "委托编号" },
            { "~market", "交易市场" }, { "exchange_rate", "汇率" }, { "fare0", "佣金" }, { "fare1", "印花税" }, { "fare2", "过户费" },
            { "clear_balance", "清算金额" }, { "poststr", "定位串" } });
        int position = 1;
        for (auto* made : newestOrdersFirst(account.orders)) {
            const SimTradeBook::Order& order = *made;
            if (limit > 0 && position > limit)
                break;
            // Subscriptions aren't filtered out here as they are in historyOrderSet; one with a
            // dealt amount appears as a deal.
            if (order.dealt == 0 || !SimTradeBook::dateInRange(order.date, from, to))
                continue;
            // The deal date shown is the order's date. Commission, stamp duty and transfer fee get
            // a column each, while the clearing amount comes from the same clearingOf call that
            // todayDealSet uses, so both lists agree on it.
            set.addRecord(cells({ order.name, order.code, order.bsflag, number(order.dealt),
                priceText(order, order.dealPrice > 0 ? order.dealPrice : order.price), order.date, m_book.shareholderOf(credit, order.market), "成交",
                "R" + order.ordersNo, money(SimTradeBook::amountOf(order)), "", order.ordersNo, SimTradeBook::marketNameOf(order.market), "1.0000",
                money(order.charges.commission), money(order.charges.stampDuty), money(order.charges.transferFee), money(SimTradeBook::clearingOf(order)),
                number(position++) }));
        }
        return set;
    });
}

RecordSetWriter SimTradeLists::flowSet(bool credit, const std::string& from, const std::string& to)
{
    return m_book.withAccount(credit, [&](SimTradeBook::Account& account) {
        auto set = setOf({ { "init_date", "发生日期" }, { "~moneytype", "币种" }, { "business_name", "业务名称" },
            { "occur_balance", "发生金额" }, { "post_balance", "资金余额" }, { "stkcode", "证券代码" }, { "stock_name", "证券名称" },
            { "poststr", "定位串" } });
        int position = 1;
        // Newest first: the flow is kept in the order the cash moved.
        auto& flows = account.flows;
        // No sort is done, so the order of rows rests entirely on new flows being appended at the
        // end of account.flows.
        for (auto it = flows.rbegin(); it != flows.rend(); ++it) {
            const SimTradeBook::Flow& flow = *it;
            if (!SimTradeBook::dateInRange(flow.date, from, to))
                continue;
            // Any money type other than "0" or "1" is shown as US dollars, so a further currency
            // would need its own case here.
            set.addRecord(cells({ flow.date, flow.moneyType == "0" ? "人民币" : flow.moneyType == "1" ? "港币" : "美元", flow.summary,
                money(flow.amount), money(flow.balanceAfter), flow.code, flow.name, number(position++) }));
        }
        return set;
    });
}

RecordSetWriter SimTradeLists::cancellableSet(bool credit, bool creditList)
{
    return m_book.withAccount(credit, [&](SimTradeBook::Account& account) {
        const std::string day = SimTradeBook::today();
        // The cancel pages keep these fields by name; the credit list names the status "status_name".
        auto set = setOf({ { "stock_name", "证券名称" }, { "stkcode", "证券代码" }, { "~bsflag", "买卖标志" }, { "price", "委托价格" },
            { "qty", "委托数量" }, { "ordersno", "委托编号" }, { "report_time", "申报时间" },
            { creditList ? "status_name" : "~entrust_status", "委托状态" }, { "market", "交易市场" }, { "secuid", "股东代码" },
            { "poststr", "定位串" } });
        int position = 1;
        for (auto& order : account.orders) {
            if (order.subscription)
                continue;
            // Keeps what is still open today: nothing withdrawn and less dealt than ordered. Of an
            // order for 500, 200 dealt stays in the list and 500 dealt drops out.
            if (order.date != day || order.withdrawn > 0 || order.dealt >= order.qty)
                continue;
            // The filter above has removed withdrawn and fully dealt orders, so two states are
            // enough here.
            set.addRecord(cells({ order.name, order.code, order.bsflag, priceText(order, order.price), number(order.qty), order.ordersNo, order.time,
                order.dealt > 0 ? "部成" : "已报", order.market, m_book.shareholderOf(credit, order.market), number(position++) }));
        }
        return set;
    });
}

// The price is passed apart from the order so that deal prices get the same decimals as order
// prices.
std::string SimTradeLists::priceText(const SimTradeBook::Order& order, double price) const
{
    // A share's own decimals (two; a listed fund's three); a new share's subscription price has two.
    int decimals = order.subscription ? 2 : 3;
    // Subscriptions skip the lookup. A stock found under the same code but on another market is
    // not used, and the default of three decimals stands.
    if (auto stock = order.subscription ? std::nullopt : m_book.stockOfCode(order.code); stock && stock->market == order.market)
        decimals = static_cast<int>(std::lround(-std::log10(stock->terms.tick)));
    return money(price, decimals);
}
