/*
 * Runs a simulated Hong Kong connect account: it answers the trade client's numbered requests for
 * rates, quota, quotes, orders, deals and reports from holdings, orders and reports kept in
 * memory. The usable yuan are not kept here but in a purse shared with the A-share book, which
 * buys hold from and sales pay into. An order either trades when it is placed or rests, and
 * resting orders are dealt or lapsed only when a later call settles them. The entries that depend
 * on this take the book's lock, seed the demo holdings once and settle crossed orders before they
 * read or change anything.
 */
#include "sim/SimHKBook.h"

#include "platform/foundation/Clock.h"
#include "sim/BrokerSimulator.h"
#include "sim/SimCalendar.h"
#include "sim/SimMarket.h"
#include "sim/SimMarketUniverse.h"
#include "sim/SimParameters.h"
#include "sim/SimStateFields.h"
#include "sim/SimTextSet.h"
#include "sim/SimTradeAccounts.h"
#include "sim/SimTradeBook.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <type_traits>

using namespace SimTextSet;

namespace {

// Text that is no number, zero and a negative number all give nothing. What that means is the
// caller's choice: maximumBuy falls back to the last price, while order refuses the request.
std::optional<double> hongKongPriceOf(const std::string& text)
{
    const auto value = SimParameters::decimal(text);
    return value && *value > 0 ? value : std::nullopt;
}

// Three decimals rather than the two of yuan amounts, because Hong Kong prices can move in steps
// as fine as 0.001.
std::string hongKongPrice(double price) { return money(price, 3); }

}

// The code is worked out from the quantities rather than stored, so it follows each deal and
// withdrawal by itself.
std::string SimHKBook::Order::status() const
{
    // Withdrawal is tested first because it ends an order whatever was dealt before: of 300 shares
    // with 100 dealt and 200 withdrawn the status is "5", where the tests below would give "7". A
    // lapsed order has its rest withdrawn too, so it reads "5" or "6" as well.
    if (withdrawn > 0)
        return dealt > 0 ? "5" : "6";
    if (dealt >= qty)
        return "8";
    return dealt > 0 ? "7" : "2";
}

// Each number listed here has its case in answer, and a new request needs both. The handler
// captures this book by pointer, so the book has to outlive the simulator's use of it.
void SimHKBook::install(BrokerSimulator& simulator)
{
    simulator.addHandlers(500, { 231, 229, 223, 228, 219, 222, 220, 221, 224, 225, 226, 236, 237, 235, 233, 234, 232, 230 }, [this](const SimRequest& r, int sub) { return answer(r, sub); }, m_afterAnswer);
}

// Takes a snapshot of the stock at the clock's present moment, so two calls can give different
// prices. Only codes of exactly five digits are looked up. A stock found in the Hong Kong market
// alone is returned too, with connect false, and the callers decide whether that is good enough.
std::optional<SimHKBook::Stock> SimHKBook::stockOfCode(const std::string& code) const
{
    if (code.size() != 5 || code.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    auto& universe = m_market.universe();
    auto index = instrumentOf(code);
    if (!index)
        return std::nullopt;
    auto& listed = universe.instruments()[*index];
    auto quote = universe.quote(*index, Clock::current().now());
    auto book = universe.book(quote);
    // Quotes are whole numbers of the smallest price unit: with 3 decimals the unit is 0.001, and
    // a latest of 12345 becomes 12.345.
    const double unit = std::pow(10.0, -listed.decimals);
    Stock stock;
    stock.code = code;
    stock.name = listed.name;
    stock.last = static_cast<double>(quote.latest) * unit;
    stock.close = static_cast<double>(quote.previousClose) * unit;
    stock.lot = listed.lot;
    stock.connect = listed.market == SimMarketId::Connect;
    stock.bid = static_cast<double>(book.bid[0]) * unit;
    stock.ask = static_cast<double>(book.ask[0]) * unit;
    stock.bidVolume = book.bidVolume[0];
    stock.askVolume = book.askVolume[0];
    stock.terms = SimExchange::termsOf(universe, *index);
    stock.instrument = *index;
    return stock;
}

// Goes through the universe in its own order, so the first stocks stay the same from call to call,
// and the demo holdings and demo reports are about the same two. Fewer than count come back when
// the universe has fewer.
std::vector<SimHKBook::Stock> SimHKBook::connectStocks(size_t count) const
{
    std::vector<Stock> stocks;
    for (auto& instrument : m_market.universe().instruments()) {
        if (stocks.size() >= count)
            break;
        if (instrument.market == SimMarketId::Connect) {
            if (auto stock = stockOfCode(instrument.code))
                stocks.push_back(*stock);
        }
    }
    return stocks;
}

void SimHKBook::fill()
{
    if (m_filled)
        return;
    // Set before the holdings are made, and even when there are too few stocks to make them, so
    // the seeding is tried once until reset.
    m_filled = true;
    // Whole lots of the first connect stock and an odd lot of the second, so both sale pages have work.
    auto stocks = connectStocks(2);
    // With a lot of 100 the first holding is 400 shares and the second 150, which is one whole lot
    // and 50 odd shares. Their cost is the previous close, so the profit shown at first is the
    // day's move.
    if (stocks.size() == 2) {
        m_holdings = { { stocks[0].code, "G", 4 * stocks[0].lot, 4 * stocks[0].lot, stocks[0].close },
            { stocks[1].code, "G", stocks[1].lot + 50, stocks[1].lot + 50, stocks[1].close } };
    }
}

// Settles crossed orders first, since a resting sale that has traded adds to the purse and a buy
// that has lapsed frees what it held.
double SimHKBook::cash()
{
    std::lock_guard lock(m_mutex);
    fill();
    fillCrossed();
    return m_book.withAccount(false, [](SimTradeBook::Account& account) { return account.purse().enable; });
}

// Moves the total by the same difference as the usable part, so what open orders hold stays as it
// was: with 1000 in total and 800 usable, setting 500 leaves 700 in total and the same 200 held.
void SimHKBook::setCash(double yuan)
{
    m_book.withAccount(false, [&](SimTradeBook::Account& account) {
        auto& purse = account.purse();
        purse.current += yuan - purse.enable;
        purse.enable = yuan;
    });
}

// Valued in yuan at the rate a sale would get, before any fees. A holding whose code gives no
// stock adds nothing to the sum.
double SimHKBook::holdingsValue()
{
    std::lock_guard lock(m_mutex);
    fill();
    fillCrossed();
    double dollars = 0;
    for (auto& holding : m_holdings) {
        if (auto stock = stockOfCode(holding.code))
            dollars += stock->last * static_cast<double>(holding.amount);
    }
    return yuanOf(dollars, false);
}

// The two rates are named from the other side of the exchange: a buyer of shares needs dollars and
// pays the sell rate, a seller hands dollars back at the buy rate. With 0.92 and 0.90, 1000
// dollars cost 920 yuan on a buy and bring 900 on a sale.
double SimHKBook::yuanOf(double hongKongDollars, bool buy) const
{
    return hongKongDollars * (buy ? sellExchangeRate : buyExchangeRate);
}

std::vector<SimHKBook::Holding> SimHKBook::holdings()
{
    std::lock_guard lock(m_mutex);
    fill();
    return m_holdings;
}

// The seeding runs first although its result is replaced at once; otherwise the next call would
// still find the book unseeded and write the demo holdings over these.
void SimHKBook::setHoldings(std::vector<Holding> holdings)
{
    std::lock_guard lock(m_mutex);
    fill();
    m_holdings = std::move(holdings);
}

std::vector<SimHKBook::Order> SimHKBook::orders()
{
    std::lock_guard lock(m_mutex);
    fill();
    fillCrossed();
    return m_orders;
}

// Lets a caller bring the book up to the present moment without reading anything from it.
void SimHKBook::dealCrossed()
{
    std::lock_guard lock(m_mutex);
    fill();
    fillCrossed();
}

// The demo holdings return with the next call that seeds the book. The order counter is left
// alone, so numbers already given out are not used again.
void SimHKBook::reset()
{
    std::lock_guard lock(m_mutex);
    m_filled = false;
    m_holdings.clear();
    m_orders.clear();
    m_reports.clear();
}

double SimHKBook::remainingQuota()
{
    std::lock_guard lock(m_mutex);
    fill();
    fillCrossed();
    return quotaLeft();
}

// Worked out afresh from the orders on each call, so there is no running total to keep in step.
// The caller holds the lock.
double SimHKBook::quotaLeft() const
{
    // A buy takes its value from the day's quota when it is placed; what is withdrawn gives it back.
    const std::string today = SimTradeBook::today();
    double used = 0;
    for (auto& order : m_orders) {
        // Counts at the order's own price, dealt or not, and without fees: a buy of 1000 at 50.00
        // with 400 withdrawn takes 600 × 50 = 30000 dollars, which is 27600 yuan at a rate of
        // 0.92. Sales give nothing back.
        if (order.bs == "1" && order.date == today)
            used += yuanOf(SimExchange::amountOf(order.price, order.qty - order.withdrawn), true);
    }
    return std::max(0.0, surplusQuota - used);
}

// The pointer leads into the vector, so it holds only until a holding is added or the list is
// replaced, and only under the lock.
SimHKBook::Holding* SimHKBook::holdingOf(const std::string& code)
{
    for (auto& holding : m_holdings) {
        if (holding.code == code)
            return &holding;
    }
    return nullptr;
}

// The one way in for the client's requests. The session and the account are checked before
// anything is settled, so a refused request leaves the book untouched. The methods called from the
// switch rely on the lock taken here and do not take it themselves.
SimReply SimHKBook::answer(const SimRequest& request, int subFunction)
{
    if (auto refused = m_accounts.checkSession(request))
        return *refused;
    if (request.parameters.valueOr("fund_account") != m_accounts.normalAccount)
        return SimReply::error(kNormalOnly);
    // The purse's other orders first (this book's lock not yet held), so the funds are of the moment.
    m_book.checkCrossings();
    std::lock_guard lock(m_mutex);
    fill();
    fillCrossed();
    switch (subFunction) {
    case 231: {
        // One rate row per connect; the buy page reads the first.
        auto set = setOf({ { "buy_exchange_rate", "买入参考汇率" }, { "sell_exchange_rate", "卖出参考汇率" },
            { "middle_exchange_rate", "中间参考汇率" }, { "valid_date", "适用日期" }, { "money_type", "币种" }, { "~market", "交易市场" },
            { "poststr", "定位串" } });
        // The mean of the two rates: 0.90 and 0.92 give 0.9100.
        const std::string middle = money((buyExchangeRate + sellExchangeRate) / 2, 4);
        set.addRecord(cells({ money(buyExchangeRate, 4), money(sellExchangeRate, 4), middle, SimTradeBook::today(), "2", "沪港通", "1" }));
        set.addRecord(cells({ money(buyExchangeRate, 4), money(sellExchangeRate, 4), middle, SimTradeBook::today(), "2", "深港通", "2" }));
        return SimReply({ set });
    }
    case 229: {
        if (request.parameters.valueOr("exchange_type") != "G")
            return SimReply::error(kNotConnectMarket);
        auto set = setOf({ { "exchange_type", "交易类别" }, { "surplus_quota", "剩余额度" } });
        set.addRecord(cells({ "G", money(quotaLeft()) }));
        return SimReply({ set });
    }
    case 223: {
        // The market may be left out here, unlike in the quota request above; only a different one
        // is refused.
        if (request.parameters.contains("exchange_type") && request.parameters.valueOr("exchange_type") != "G")
            return SimReply::error(kNotConnectMarket);
        // The purse's usable yuan, the A-share balance's 可用 to the cent.
        const double usable = m_book.withAccount(false, [](SimTradeBook::Account& account) { return account.purse().enable; });
        auto set = setOf({ { "money_type", "币种" }, { "fundavl", "可用资金" } });
        set.addRecord(cells({ "2", money(usable) }));
        return SimReply({ set });
    }
    case 228:
        return quote(request);
    case 219:
        return maximumBuy(request);
    case 222:
        return holdingList();
    case 220:
        return order(request);
    case 221: {
        const std::string number = request.parameters.valueOr("entrust_no");
        // The orders were settled just above, so one that has traded or lapsed by now is refused
        // here instead of being withdrawn.
        if (auto refused = withdraw(number))
            return SimReply::error(*refused);
        auto set = setOf({ { "ordersno", "委托编号" } });
        set.addRecord(cells({ number }));
        return SimReply({ set });
    }
    case 224:
        // Today's orders whole (open, dealt, withdrawn, lapsed): the 当日委托 page shows them all, and the
        // cancel page leaves out what can no longer be cancelled.
        return orderList(nullptr);
    case 226:
        return orderList(&request);
    case 225:
        return dealList(nullptr, false);
    case 236:
        return dealList(&request, true);
    case 237:
        return dealList(nullptr, true);
    case 235:
    case 233:
        return reportList(subFunction);
    case 234:
    case 232:
        return takeReport(request, subFunction);
    case 230:
        return spreadList();
    default:
        return SimReply::error(kUnknownStock);
    }
}

SimReply SimHKBook::quote(const SimRequest& request) const
{
    auto stock = stockOfCode(request.parameters.valueOr("stock_code"));
    if (!stock)
        return SimReply::error(kUnknownStock);
    auto set = setOf({ { "stock_code", "证券代码" }, { "stock_name", "证券名称" }, { "last_price", "最新价" }, { "close_price", "昨收价" },
        { "buy_price1", "买一价" }, { "buy_amount1", "买一量" }, { "sale_price1", "卖一价" }, { "sale_amount1", "卖一量" } });
    set.addRecord(cells({ stock->code, stock->name, hongKongPrice(stock->last), hongKongPrice(stock->close), hongKongPrice(stock->bid),
        number(stock->bidVolume), hongKongPrice(stock->ask), number(stock->askVolume) }));
    if (quoteWithoutUnits)
        return SimReply({ set });
    // The quote itself is still given for a stock outside the connect, with the error as a second
    // set in the place of the trading units.
    if (!stock->connect)
        return SimReply({ set, SimReply::errorSet(kNotConnect) });
    // Numbers the client reads as integers travel as single-byte text.
    RecordSetWriter units;
    units.addColumn(ColumnType::Text, "buy_unit", "买入单位").addColumn(ColumnType::Text, "sell_unit", "卖出单位");
    units.addRecord(cells({ number(stock->lot), number(stock->lot) }));
    return SimReply({ set, units });
}

// Estimates from the price alone, cuts down to whole lots, then steps back until the fees fit as
// well. The stock must be on the connect, as for an order, and the answer is 0 when not even one
// lot can be paid.
SimReply SimHKBook::maximumBuy(const SimRequest& request) const
{
    auto stock = stockOfCode(request.parameters.valueOr("stock_code"));
    if (!stock || !stock->connect)
        return SimReply::error(stock ? kNotConnect : kUnknownStock);
    const double price = hongKongPriceOf(request.parameters.valueOr("entrust_price")).value_or(stock->last);
    // The yuan that may be spent (the funds, within the day's quota) buy Hong Kong dollars at the rate the
    // buy page shows; the most is whole lots whose cost with the fees those yuan pay.
    const double usable = m_book.withAccount(false, [](SimTradeBook::Account& account) { return account.purse().enable; });
    const double yuan = std::min(usable, quotaLeft());
    int64_t most = 0;
    if (price > 0 && sellExchangeRate > 0) {
        // The small addition keeps a division that should come out whole from falling just below
        // it. With 10000 yuan, a rate of 0.92 and a price of 50.00 the result is 217 shares, which
        // the next line cuts to 200 for a lot of 100.
        most = static_cast<int64_t>(std::floor(yuan / sellExchangeRate / price + 1e-9));
        most = most / stock->lot * stock->lot;
        // The estimate leaves the fees out, so the most it allows may cost slightly too much. The
        // cost is converted as order converts it, so the number offered here agrees with what
        // order will hold from the purse.
        while (most > 0) {
            const double amount = SimExchange::amountOf(price, most);
            if (yuanOf(amount + m_exchange.charges(false, false, amount).total(), true) <= yuan + 1e-9)
                break;
            most -= stock->lot;
        }
    }
    auto set = setOf({ { "stock_code", "证券代码" }, { "enable_amount", "可买数量" } });
    set.addRecord(cells({ stock->code, number(std::max<int64_t>(0, most)) }));
    return SimReply({ set });
}

SimReply SimHKBook::holdingList() const
{
    // The order pages read "stkcode" and "enable_amount"; the assets list shows the rest, all but the last.
    auto set = setOf({ { "stock_name", "证券名称" }, { "stkcode", "证券代码" }, { "income", "浮动盈亏" }, { "current_amount", "当前数量" },
        { "enable_amount", "可卖数量" }, { "cost_price", "成本价" }, { "last_price", "最新价" }, { "market_value", "最新市值" },
        { "stock_type", "证券类别" }, { "delist_flag", "退市标志" }, { "delist_date", "退市日期" }, { "fund_account", "资金账号" },
        { "market", "交易市场" }, { "secuid", "股东代码" }, { "poststr", "定位串" }, { "exchange_type", "交易类别" } });
    int position = 1;
    for (auto& holding : m_holdings) {
        auto stock = stockOfCode(holding.code);
        const double last = stock ? stock->last : 0;
        const double amount = static_cast<double>(holding.amount);
        set.addRecord(cells({ stock ? stock->name : std::string(), holding.code, money((last - holding.costPrice) * amount),
            number(holding.amount), number(SimTradeBook::sellable(holding, m_orders)), hongKongPrice(holding.costPrice), hongKongPrice(last),
            money(last * amount), "0", "0", "", m_accounts.normalAccount, "G", m_accounts.hongKongShareholder(), number(position++), "G" }));
    }
    return SimReply({ set });
}

// Lists the newest order first. Without a range only today's orders are shown; with one, the
// request's dates decide. The position counts the rows listed, not the places in the book.
SimReply SimHKBook::orderList(const SimRequest* range) const
{
    auto set = setOf({ { "stock_name", "证券名称" }, { "stkcode", "证券代码" }, { "bsflag", "买卖标志" }, { "entrust_price", "委托价格" },
        { "entrust_amount", "委托数量" }, { "business_amount", "成交数量" }, { "entrust_status", "委托状态" }, { "entrust_prop", "委托属性" },
        { "init_date", "委托日期" }, { "report_time", "申报时间" }, { "ordersno", "合同编号" }, { "report_no", "申报编号" },
        { "market", "交易市场" }, { "exchange_type", "交易类别" }, { "stock_account", "股东代码" }, { "fund_account", "资金账号" },
        { "max_price_levels", "最大价位" }, { "trade_time_type", "交易时段" }, { "poststr", "定位串" } });
    const std::string today = SimTradeBook::today();
    int position = 1;
    for (auto it = m_orders.rbegin(); it != m_orders.rend(); ++it) {
        const Order& order = *it;
        if (range ? !SimTradeBook::requestCoversDate(*range, order.date) : order.date != today)
            continue;
        set.addRecord(cells({ order.name, order.code, order.bs == "1" ? "B" : "S", hongKongPrice(order.price), number(order.qty),
            number(order.dealt), order.status(), order.prop, order.date, order.time, order.ordersNo, "H" + order.ordersNo, "G", "G",
            m_accounts.hongKongShareholder(), m_accounts.normalAccount, order.maxPriceLevels, order.timeType, number(position++) }));
    }
    return SimReply({ set });
}

// Reads the deals out of the orders, as there is no separate list of them: an order has one deal
// price, so it gives at most one row, and one without a deal gives none. Without a range only
// today's deals appear, whichever way delivery is set.
SimReply SimHKBook::dealList(const SimRequest* range, bool delivery) const
{
    auto set = setOf({ { "stock_name", "证券名称" }, { "stock_code", "证券代码" }, { "stkcode", "代码" }, { "bsflag", "买卖标志" },
        { "business_price", "成交价格" }, { "business_amount", "成交数量" }, { "business_balance", "成交金额" }, { "real_status", "成交状态" },
        { "init_date", "成交日期" }, { "business_time", "成交时间" }, { "ordersno", "合同编号" }, { "market", "交易市场" },
        { "exchange_type", "交易类别" }, { "fund_account", "资金账号" }, { "stock_account", "股东代码" }, { "poststr", "定位串" } });
    const std::string today = SimTradeBook::today();
    int position = 1;
    for (auto it = m_orders.rbegin(); it != m_orders.rend(); ++it) {
        const Order& order = *it;
        if (order.dealt == 0 || (range ? !SimTradeBook::requestCoversDate(*range, order.date) : (!delivery && order.date != today)))
            continue;
        if (delivery && !range && order.date != today)
            continue;
        // An order that traded as it was placed has no deal time of its own, so the time it was
        // placed stands in.
        set.addRecord(cells({ order.name, order.code, order.code, order.bs == "1" ? "B" : "S", hongKongPrice(order.dealPrice), number(order.dealt),
            money(SimExchange::amountOf(order.dealPrice, order.dealt)), "0", order.date, order.dealTime.empty() ? order.time : order.dealTime,
            order.ordersNo, "G", "G",
            m_accounts.normalAccount, m_accounts.hongKongShareholder(), number(position++) }));
    }
    return SimReply({ set });
}

// Called directly rather than through answer, so it checks the session, takes the lock and settles
// the orders itself before listing.
SimReply SimHKBook::historyDeals(const SimRequest& request)
{
    if (auto refused = m_accounts.checkSession(request))
        return *refused;
    std::lock_guard lock(m_mutex);
    fill();
    fillCrossed();
    return dealList(&request, false);
}

// Two lists share this method: 235 shows the votes taken by 234, and 233 the corporate actions
// taken by 232. The demo rows are made up on each call and are not in m_reports, so they are
// neither saved nor counted in the serial numbers.
SimReply SimHKBook::reportList(int subFunction) const
{
    // The demo customer's earlier reports (a vote on the first connect stock, corporate actions on the first
    // two) of the last trading day, then the ones made since, oldest first.
    auto stocks = connectStocks(2);
    const std::string day = std::to_string(SimCalendar::tradingDateBefore(std::atoi(SimTradeBook::today().c_str()), 1));
    int64_t position = 1;
    if (subFunction == 235) {
        auto set = setOf({ { "init_date", "申报日期" }, { "stock_code", "证券代码" }, { "stock_name", "证券名称" }, { "notice_no", "公告编码" },
            { "motion_no", "议案编号" }, { "agree_amount", "赞成数量" }, { "oppose_amount", "反对数量" }, { "waive_amount", "弃权数量" },
            { "hkdc_business_type", "业务类型" }, { "deal_status", "状态" }, { "poststr", "定位串" } });
        if (!stocks.empty())
            set.addRecord(cells({ day, stocks[0].code, stocks[0].name, "1001", "1", number(stocks[0].lot), "0", "0", "H62", "8", number(position++) }));
        for (auto& report : m_reports) {
            if (report.subFunction == 234)
                set.addRecord(cells({ report.date, report.code, report.name, report.placardId, report.motionId, number(report.approve),
                    number(report.oppose), number(report.waive), report.businessType, "2", number(position++) }));
        }
        return SimReply({ set });
    }
    auto set = setOf({ { "init_date", "申报日期" }, { "stock_code", "证券代码" }, { "stock_name", "证券名称" },
        { "hkdc_business_type", "业务类型" }, { "hkdc_report_type", "申报类型" }, { "entrust_amount", "申报数量" }, { "deal_status", "状态" },
        { "poststr", "定位串" } });
    for (size_t i = 0; i < stocks.size(); ++i)
        set.addRecord(cells({ day, stocks[i].code, stocks[i].name, i == 0 ? "H65" : "H66", i == 0 ? "HSB" : "HCD", number(stocks[i].lot), i == 0 ? "2" : "8",
            number(position++) }));
    for (auto& report : m_reports) {
        if (report.subFunction == 232)
            set.addRecord(cells({ report.date, report.code, report.name, report.businessType, report.reportType, number(report.amount), "2",
                number(position++) }));
    }
    return SimReply({ set });
}

// Shared by orders and reports. When nothing is refused, stock is set and is on the connect, which
// is why the callers use it without testing it again.
std::optional<SimReply> SimHKBook::refuseAccountOrStock(const SimRequest& request, std::optional<Stock>& stock) const
{
    const auto& p = request.parameters;
    if (p.valueOr("stock_account") != m_accounts.hongKongShareholder())
        return SimReply::error(SimTradeAccounts::kUnknownAccount);
    stock = stockOfCode(p.valueOr("stock_code"));
    if (!stock)
        return SimReply::error(kUnknownStock);
    if (!stock->connect)
        return SimReply::error(kNotConnect);
    return std::nullopt;
}

// Fills in the report step by step but stores it only at the end, so a request refused on the way
// leaves no trace.
SimReply SimHKBook::takeReport(const SimRequest& request, int subFunction)
{
    const auto& p = request.parameters;
    std::optional<Stock> stock;
    if (auto refused = refuseAccountOrStock(request, stock))
        return *refused;
    Report report;
    report.subFunction = subFunction;
    report.date = SimTradeBook::today();
    report.code = stock->code;
    report.name = stock->name;
    report.businessType = p.valueOr("hkdc_business_type");
    // Zero is allowed here because a vote may give nothing to one or two of its three choices; a
    // corporate action asks for more than zero further down.
    auto whole = [](const std::string& text) -> std::optional<int64_t> {
        auto value = SimParameters::wholeNumber(text);
        return value && *value >= 0 ? value : std::nullopt;
    };
    if (subFunction == 234) {
        if (report.businessType != "H62")
            return SimReply::error(kBadBusinessType);
        report.placardId = p.valueOr("placard_id");
        report.motionId = p.valueOr("motion_id");
        if (report.placardId.empty() || report.motionId.empty())
            return SimReply::error(kNoPlacard);
        auto approve = whole(p.valueOr("approve_amount"));
        auto oppose = whole(p.valueOr("oppose_amount"));
        auto waive = whole(p.valueOr("waive_amount"));
        if (!approve || !oppose || !waive)
            return SimReply::error(kBadReportAmount);
        report.approve = *approve, report.oppose = *oppose, report.waive = *waive;
    } else {
        static const std::set<std::string> businessTypes = { "H63", "H64", "H65", "H66" };
        static const std::set<std::string> reportTypes = { "HSB", "HCX", "HCD" };
        if (!businessTypes.count(report.businessType))
            return SimReply::error(kBadBusinessType);
        report.reportType = p.valueOr("hkdc_report_type");
        if (!reportTypes.count(report.reportType))
            return SimReply::error(kBadReportType);
        report.behaviorCode = p.valueOr("hkdc_corpbehavior_code");
        auto amount = whole(p.valueOr("report_amount"));
        if (report.behaviorCode.empty() || !amount || *amount <= 0)
            return SimReply::error(kBadReportAmount);
        report.amount = *amount;
    }
    m_reports.push_back(report);
    auto set = setOf({ { "serial_no", "申报编号" } });
    // The serial number is the report's place in the list, counted from 1, which works because
    // reports are only added until the whole list is replaced or cleared.
    set.addRecord(cells({ number(static_cast<int64_t>(m_reports.size())) }));
    return SimReply({ set });
}

std::vector<SimHKBook::Report> SimHKBook::reports()
{
    std::lock_guard lock(m_mutex);
    return m_reports;
}

SimReply SimHKBook::spreadList() const
{
    // The exchange's price steps by price band, as its orders meet them.
    auto set = setOf({ { "spread_type", "价差类型" }, { "begin_price", "起点价格" }, { "end_price", "终点价格" }, { "step_price", "价差" },
        { "~market", "交易市场" }, { "poststr", "定位串" } });
    int position = 1;
    for (auto& band : SimExchange::hongKongBands())
        set.addRecord(cells({ "港股价差", hongKongPrice(band.from), hongKongPrice(band.to), hongKongPrice(band.step), "沪港通", number(position++) }));
    return SimReply({ set });
}

// Checks the form of the request, then the stock, then the exchange's rules, and only then touches
// money or shares, so a refusal at any point changes nothing. A buy holds its cost with fees from
// the purse; a sale is only checked against the holding, since its shares count as held once it
// stands among the orders.
SimReply SimHKBook::order(const SimRequest& request)
{
    const auto& p = request.parameters;
    const std::string prop = p.valueOr("entrust_prop");
    const std::string bs = p.valueOr("entrust_bs");
    if (p.valueOr("exchange_type") != "G" || (prop != "HKN" && prop != "HKO") || (bs != "1" && bs != "2"))
        return SimReply::error(kBadProp);
    std::optional<Stock> stock;
    if (auto refused = refuseAccountOrStock(request, stock))
        return *refused;
    auto price = hongKongPriceOf(p.valueOr("entrust_price"));
    auto qty = SimParameters::wholeNumber(p.valueOr("entrust_amount"));
    if (!price || !qty || *qty <= 0)
        return SimReply::error(SimExchange::kBadPrice);
    const bool buy = bs == "1";
    const SimExchange::Terms& terms = stock->terms;
    // Worked out for odd-lot orders only; left empty, it tells the exchange's check that this is
    // an order in whole lots.
    std::optional<int64_t> oddPart;
    if (prop == "HKO")
        oddPart = freeOddPart(stock->code, terms.lot);
    if (auto refused = SimExchange::refusal(terms, buy, *price, *qty, oddPart))
        return SimReply::error(*refused);
    Order placed;
    placed.ordersNo = std::to_string(m_nextOrder++);
    placed.code = stock->code;
    placed.name = stock->name;
    placed.bs = bs;
    placed.prop = prop;
    placed.price = *price;
    placed.qty = *qty;
    placed.maxPriceLevels = p.valueOr("max_price_levels");
    placed.timeType = p.valueOr("trade_time_type");
    placed.date = SimTradeBook::today();
    placed.time = SimTradeBook::timeNow();
    if (buy) {
        const double amount = SimExchange::amountOf(*price, *qty);
        // Held from the purse the A-share orders use too, to the cent.
        const double needed = std::round(yuanOf(amount + m_exchange.charges(false, false, amount).total(), true) * 100) / 100;
        // The test and the holding are one step inside the purse's own access, so an A-share order
        // cannot spend the same yuan in between. For 10000 dollars with 15 of fees at 0.92, the
        // amount held is 9213.80 yuan.
        if (!m_book.withAccount(false, [&](SimTradeBook::Account& account) { return account.purse().hold(needed); }))
            return SimReply::error(kNoFunds);
        placed.frozen = needed;
    } else {
        // The sale holds its shares back from the holding while it is open.
        auto* held = holdingOf(stock->code);
        if (!held || SimTradeBook::sellable(*held, m_orders) < *qty)
            return SimReply::error(kNoShares);
    }
    // Added only after the share check above, which would otherwise count this sale against
    // itself, and before the deal below, which works on the order in the list.
    m_orders.push_back(placed);
    // Without a price the order stays in the list and rests until a later call settles it.
    if (auto at = SimExchange::tradePrice(terms, buy, *price))
        deal(m_orders.back(), *at);
    auto set = setOf({ { "ordersno", "合同编号" }, { "entrust_status", "委托状态" } });
    set.addRecord(cells({ m_orders.back().ordersNo, m_orders.back().status() }));
    return SimReply({ set });
}

// Deals the whole open rest of the order at one price, and changes the order, the purse and the
// holding together. The caller holds the lock. It adds to the holdings but not to the orders, so a
// reference to an order or a loop over them stays valid across the call.
void SimHKBook::deal(Order& order, double price)
{
    const int64_t qty = order.qty - order.dealt - order.withdrawn;
    const double amount = SimExchange::amountOf(price, qty);
    const bool buy = order.bs == "1";
    const double fees = m_exchange.charges(false, !buy, amount).total();
    order.dealt += qty;
    order.dealPrice = price;
    // The purse pays a buy (what it held beyond the cost is usable again) and takes a sale's proceeds, and
    // its journal shows the movement as the A-share deals' do.
    m_book.withAccount(false, [&](SimTradeBook::Account& account) {
        auto& purse = account.purse();
        // Taken before the purse moves, so the journal shows the change that really happened,
        // rounding included, instead of a second calculation of it.
        const double before = purse.current;
        if (buy)
            purse.payHeld(order.frozen, yuanOf(amount + fees, true));
        else
            purse.receiveProceeds(std::round(yuanOf(amount - fees, false) * 100) / 100);
        account.flows.push_back({ SimTradeBook::today(), "0", buy ? "港股通买入" : "港股通卖出", purse.current - before, purse.current, order.code,
            order.name });
    });
    if (buy) {
        // Cleared only after the purse has used it; a later withdrawal then finds nothing left to
        // give back.
        order.frozen = 0;
        if (auto* held = holdingOf(order.code)) {
            // The average cost includes the fees and stays in dollars: 100 shares at 10.000 and
            // 100 more at 12.000 with 20 of fees give 2220 / 200 = 11.100. A holding sold down to
            // 0 keeps its row, and its old cost then weighs nothing in the next buy.
            const double cost = held->costPrice * static_cast<double>(held->amount) + amount + fees;
            held->amount += qty;
            held->enable += qty;
            held->costPrice = cost / static_cast<double>(held->amount);
        } else {
            m_holdings.push_back({ order.code, "G", qty, qty, (amount + fees) / static_cast<double>(qty) });
        }
    } else {
        // A sale leaves the cost price as it is; only the share counts go down.
        if (auto* held = holdingOf(order.code)) {
            held->amount -= qty;
            held->enable -= qty;
        }
    }
}

// The most an odd-lot sale may take. With 150 shares, a lot of 100 and an open odd-lot sale of 30,
// the result is 50 − 30 = 20. No holding, or a lot of 0 that could not be divided by, gives 0.
int64_t SimHKBook::freeOddPart(const std::string& code, int64_t lot)
{
    const Holding* held = holdingOf(code);
    if (!held || lot <= 0)
        return 0;
    // The odd part is what lies beyond the whole lots; today's open odd-lot sales already hold some of it.
    int64_t odd = held->amount % lot;
    const std::string today = SimTradeBook::today();
    for (auto& order : m_orders) {
        if (order.code == code && order.prop == "HKO")
            odd -= order.sharesHeld(today);
    }
    // Bounded by the sellable shares too, since whole-lot sales may already hold them, and by 0
    // from below in case the open odd-lot sales exceed the odd part that is left.
    return std::max<int64_t>(0, std::min(odd, SimTradeBook::sellable(*held, m_orders)));
}

// The connect listing comes first: a code found in both markets has to resolve to the one that can
// be traded, or its orders would be refused as outside the connect.
std::optional<size_t> SimHKBook::instrumentOf(const std::string& code) const
{
    auto& universe = m_market.universe();
    auto connect = universe.find(code, SimMarketId::Connect);
    return connect ? connect : universe.find(code, SimMarketId::HongKong);
}

// Brings the resting orders up to the present moment, as nothing does so between calls. For each
// open order a deal is looked for first and the lapse second, so an order that crossed before the
// close is dealt even when the next call comes after it. The caller holds the lock.
void SimHKBook::fillCrossed()
{
    const std::string today = SimTradeBook::today();
    const double now = Clock::current().now();
    for (auto& order : m_orders) {
        if (!order.open())
            continue;
        // An order from an earlier day gets no instrument, so it skips the search for a deal and
        // goes straight to the lapse.
        auto instrument = order.date == today ? instrumentOf(order.code) : std::nullopt;
        const double placed = SimExchange::wallTimeOf(order.date, order.time);
        if (instrument) {
            if (auto dealt = SimExchange::restingDeal(m_market.universe(), *instrument, order.bs == "1", order.price, placed, now, order.walked)) {
                deal(order, dealt->price);
                // The time at which the price was met, not that of this call, which may come much
                // later. It is set here because deal does not know it.
                order.dealTime = SimExchange::timeText(dealt->time);
                continue;
            }
        }
        // What did not trade by the close lapses there.
        if (order.date != today || (instrument && SimExchange::closedSince(m_market.universe(), *instrument, placed, now))) {
            // The rest is withdrawn first, which frees the money; the flag then tells a lapse from
            // a customer's cancellation, which leaves the same quantities.
            withdrawRest(order);
            order.lapsed = true;
        }
    }
}

// The same cancellation as request 221, for callers outside the client's protocol; it takes the
// lock and settles the orders, both of which withdraw expects to be done.
std::optional<std::string> SimHKBook::cancelOrder(const std::string& ordersNo)
{
    std::lock_guard lock(m_mutex);
    fill();
    fillCrossed();
    return withdraw(ordersNo);
}

void SimHKBook::withdrawRest(Order& order)
{
    // A buy's money comes back; a sale's shares are free again once it is no longer open.
    order.withdrawn = order.qty - order.dealt;
    // Gives back exactly what the order still holds, and the amount is zeroed below, so a second
    // call could not free it twice.
    if (order.bs == "1" && order.frozen > 0)
        m_book.withAccount(false, [&](SimTradeBook::Account& account) { account.purse().unhold(order.frozen); });
    order.frozen = 0;
}

int64_t SimHKBook::sellable(const std::string& code)
{
    std::lock_guard lock(m_mutex);
    fill();
    fillCrossed();
    const Holding* held = holdingOf(code);
    return held ? SimTradeBook::sellable(*held, m_orders) : 0;
}

// Returns nothing on success and otherwise the reason. A lapse is tested before the general case
// so that it gets its own message, and an order of another day is refused even if it is still
// open.
std::optional<std::string> SimHKBook::withdraw(const std::string& ordersNo)
{
    for (auto& order : m_orders) {
        if (order.ordersNo != ordersNo)
            continue;
        if (order.lapsed)
            return std::string(SimExchange::kLapsed);
        if (!order.open() || order.date != SimTradeBook::today())
            return std::string(kNotCancellable);
        withdrawRest(order);
        return std::nullopt;
    }
    return std::string(kUnknownOrder);
}

namespace {

// The book's numbering and layout. Its first field was the connect's own yuan, which the purse keeps now:
// it is written as nothing and read from files of an earlier layout only.
struct HKCash {
    double cash { 0 };
    int64_t nextOrder { 0 };
    // The default is the present layout, so rows made by this code carry it; the reader has to
    // replace it for older rows.
    int64_t layout { SimHKBook::kOnePurseLayout };
};
// One function serves reading and writing, so the order of the fields is the same in both. A row
// that ends after two fields is from before layouts were numbered and counts as layout 0; without
// that it would keep the default and setState would skip its conversions.
template <typename V> void hkCashFields(V& v, HKCash& c)
{
    v(c.cash), v(c.nextOrder);
    if constexpr (std::is_same_v<V, SimFieldReader>) {
        c.layout = 0;
        if (!v.more())
            return;
    }
    v(c.layout);
}
template <typename V> void hkHoldingFields(V& v, SimHKBook::Holding& h) { v(h.code), v(h.market), v(h.amount), v(h.enable), v(h.costPrice); }
// The order of the fields is the file's format: moving one would make saved rows read into the
// wrong places.
template <typename V> void hkReportFields(V& v, SimHKBook::Report& r)
{
    v(r.subFunction), v(r.date), v(r.code), v(r.name), v(r.businessType), v(r.reportType), v(r.placardId), v(r.motionId);
    v(r.behaviorCode), v(r.approve), v(r.oppose), v(r.waive), v(r.amount);
}
template <typename V> void hkOrderFields(V& v, SimHKBook::Order& o)
{
    v(o.ordersNo), v(o.code), v(o.name), v(o.bs), v(o.prop), v(o.price), v(o.qty), v(o.dealt), v(o.withdrawn), v(o.dealPrice);
    v(o.frozen), v(o.maxPriceLevels), v(o.timeType), v(o.date), v(o.time);
    // Rows written before deals kept their own time and orders their lapse end here.
    if constexpr (std::is_same_v<V, SimFieldReader>) {
        if (!v.more())
            return;
    }
    // Older rows leave these two at their defaults. A further field belongs after them, with a
    // test of its own for rows that end earlier.
    v(o.dealTime), v(o.lapsed);
}

}

// Seeds the book first, so a book saved before its first use holds the demo holdings rather than
// empty lists that would later load as a real, empty account.
Value SimHKBook::state()
{
    using SimStateFields::write;
    std::lock_guard lock(m_mutex);
    fill();
    ValueDictionary book;
    book.set("cash", write(std::vector<HKCash> { { 0, m_nextOrder, kOnePurseLayout } }, hkCashFields<SimFieldWriter>));
    book.set("holding", write(m_holdings, hkHoldingFields<SimFieldWriter>));
    book.set("order", write(m_orders, hkOrderFields<SimFieldWriter>));
    book.set("report", write(m_reports, hkReportFields<SimFieldWriter>));
    return Value(std::move(book));
}

// Reads everything into local lists first, so a file with a malformed part is refused while the
// book is still as it was. Older layouts are then converted in those lists, and the result
// replaces the book under the lock at the end.
bool SimHKBook::setState(const Value& state)
{
    using SimStateFields::read;
    std::vector<HKCash> cash;
    std::vector<Holding> holdings;
    std::vector<Order> orders;
    std::vector<Report> reports;
    if (!state.isDictionary() || !read(state["cash"], cash, hkCashFields<SimFieldReader>)
        || !read(state["holding"], holdings, hkHoldingFields<SimFieldReader>) || !read(state["order"], orders, hkOrderFields<SimFieldReader>)
        || cash.size() > 1)
        return false;
    // A file written before the book kept reports has none.
    if (!state["report"].isNull() && !read(state["report"], reports, hkReportFields<SimFieldReader>))
        return false;
    // No cash row means that no book was saved, so the book starts anew; that counts as success
    // only if there are no holdings or orders either. The call stands before the lock below
    // because reset takes the same lock itself.
    if (cash.empty()) {
        reset();
        return holdings.empty() && orders.empty();
    }
    // A file of an earlier layout took the open sales' shares off the free shares: they come back, as the
    // orders hold them now.
    if (cash[0].layout < SimTradeBook::kHeldFromOrdersLayout) {
        for (auto& order : orders) {
            for (auto& holding : holdings) {
                // A holding of 400 saved with 300 free beside an open sale of 100 becomes 400 free
                // again; left at 300, the sale would be counted twice.
                if (order.bs == "2" && order.open() && holding.code == order.code)
                    holding.enable += order.qty - order.dealt - order.withdrawn;
            }
        }
    }
    // A file of the layout before the one purse kept the connect's usable yuan here, and what its open buys
    // held beside it: both join the purse (the held part stays held by those buys), so nothing is lost or
    // counted twice; written again, the file keeps them in the purse only.
    if (cash[0].layout < kOnePurseLayout) {
        // Only open buys count, as the money of a dealt or withdrawn one has already gone to its
        // place.
        double held = 0;
        for (auto& order : orders) {
            if (order.bs == "1" && order.open())
                held += order.frozen;
        }
        const double usable = cash[0].cash;
        m_book.withAccount(false, [&](SimTradeBook::Account& account) {
            auto& purse = account.purse();
            // With 5000 usable and 1200 held in the file, a purse of 10000 with 8000 usable
            // becomes 16200 with 13000 usable: the held part rises from 2000 to 3200. The amounts
            // are added to what the purse has at this moment, so its own figures have to be in
            // place first.
            purse.current = std::round((purse.current + usable + held) * 100) / 100;
            purse.enable = std::round((purse.enable + usable) * 100) / 100;
        });
    }
    std::lock_guard lock(m_mutex);
    // The numbering goes on from the file, so a new order does not get the number of a restored
    // one.
    m_nextOrder = static_cast<int>(cash[0].nextOrder);
    m_holdings = std::move(holdings);
    m_orders = std::move(orders);
    m_reports = std::move(reports);
    // Marks the book as seeded, or the next call would replace the restored holdings with the demo
    // ones.
    m_filled = true;
    return true;
}
