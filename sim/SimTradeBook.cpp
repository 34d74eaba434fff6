#include "sim/SimTradeBook.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/NSDateFormatter.h"
#include "sim/BrokerSimulator.h"
#include "sim/SimMarket.h"
#include "sim/SimTradeAccounts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Every text goes in the pool column type, which holds any length and Chinese characters.
constexpr int64_t kPoolText = 101;
constexpr double kDay = 86400;

std::string money(double value, int decimals = 2)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string number(int64_t value) { return std::to_string(value); }

std::string marketName(const std::string& market)
{
    if (market == "0" || market == "2")
        return "深圳";
    if (market == "1" || market == "3")
        return "上海";
    return "前台未知交易所";
}

int universeMarket(const std::string& tradeMarket) { return tradeMarket == "0" ? SimMarketId::Shenzhen : SimMarketId::Shanghai; }

struct Field {
    const char* name;
    const char* desc;
};

RecordSetWriter setOf(std::initializer_list<Field> fields)
{
    RecordSetWriter set;
    for (auto& field : fields)
        set.addColumn(kPoolText, field.name, field.desc);
    return set;
}

ValueArray cells(std::initializer_list<std::string> texts)
{
    ValueArray row;
    for (auto& text : texts)
        row.push_back(Value(text));
    return row;
}

bool inRange(const std::string& date, const std::string& from, const std::string& to)
{
    return (from.empty() || date >= from) && (to.empty() || date <= to);
}

// "yyyyMMdd" as the query sends it, or empty (an open end) when it is not eight digits.
std::string rangeEnd(const std::string& text)
{
    if (text.size() != 8 || text.find_first_not_of("0123456789") != std::string::npos)
        return {};
    return text;
}

std::string secuidOf(const SimTradeAccounts& accounts, bool credit, const std::string& market)
{
    for (auto& holder : credit ? accounts.creditShareholders : accounts.normalShareholders) {
        if (holder.market == market)
            return holder.secuid;
    }
    return {};
}

}

void SimTradeBook::install(BrokerSimulator& simulator)
{
    for (int sub : { 2, 3, 629, 13, 15, 627, 9, 628, 18, 10, 11, 626, 625, 41, 902 })
        simulator.addHandler(500, sub, [this, sub](const SimRequest& r) { return answer(r, sub); });
}

std::string SimTradeBook::today(int daysBefore)
{
    NSDateFormatter formatter("yyyyMMdd");
    formatter.setTimeZone(NSTimeZone::timeZoneForSecondsFromGMT(8 * 3600));
    return formatter.stringFromDate(NSDate::dateWithTimeIntervalSince1970(Clock::current().now() - daysBefore * kDay));
}

SimReply SimTradeBook::answer(const SimRequest& request, int subFunction)
{
    if (auto refused = m_accounts.checkSession(request))
        return *refused;
    // The session names the fund account; the credit side is the credit fund account's.
    const bool credit = request.parameters.valueOr("fund_account") == m_accounts.creditAccount;
    const std::string from = rangeEnd(request.parameters.valueOr("strdate", request.parameters.valueOr("begin_date")));
    const std::string to = rangeEnd(request.parameters.valueOr("enddate"));
    // Today's lists are capped by "request_num", the date-range lists by "count"; no cap when absent.
    const int64_t limit = std::max<int64_t>(0,
        SimParameters::wholeNumber(request.parameters.valueOr(request.parameters.contains("request_num") ? "request_num" : "count")).value_or(0));
    switch (subFunction) {
    case 2:
        return SimReply({ balanceSet(credit) });
    case 3:
    case 629:
        return SimReply({ holdingSet(credit) });
    case 13:
        return SimReply({ m_accounts.shareholderSet(request.parameters.valueOr("fund_account"), credit) });
    case 15:
    case 627:
        return SimReply({ todayOrderSet(credit, limit) });
    case 9:
    case 628:
        return SimReply({ todayDealSet(credit, limit) });
    case 18:
        return SimReply({ historyOrderSet(credit, from, to, limit) });
    case 10:
        return SimReply({ historyDealSet(credit, from, to, limit) });
    case 11:
        return SimReply({ flowSet(credit, from, to) });
    case 626:
        return SimReply({ cancellableSet(credit) });
    case 41:
        return SimReply({ fundShareSet(credit) });
    case 625: {
        const std::string number = request.parameters.valueOr("ordersno");
        if (auto refused = cancelOrder(credit, number))
            return SimReply::error(*refused);
        auto done = setOf({ { "ordersno", "委托编号" } });
        done.addRecord(cells({ number }));
        return SimReply({ done });
    }
    default:
        return SimReply({ newShareSet() });
    }
}

void SimTradeBook::fill()
{
    if (m_filled)
        return;
    m_filled = true;
    m_normal = sampleAccount(false);
    m_credit = sampleAccount(true);
    if (!m_newSharesSet) {
        m_newShares = {
            { "002999", "天禾股份", "0", 21.35, 15000, 500, 500 },
            { "603999", "读者传媒", "1", 5.41, 22000, 1000, 1000 },
            { "070999", "天禾发债", "2", 100.00, 1000000, 10, 10 },
            { "783999", "读者申购", "3", 5.41, 22000, 1000, 1000 },
        };
    }
}

SimTradeBook::Account SimTradeBook::sampleAccount(bool credit) const
{
    Account account;
    // Two A shares of each exchange from the universe, in its order (the seed decides which).
    std::vector<Holding> picks;
    int shenzhen = 0, shanghai = 0;
    for (auto& instrument : m_market.universe().instruments()) {
        if (instrument.classid != SimClassId::AShare)
            continue;
        if (instrument.market == SimMarketId::Shenzhen && shenzhen < 2) {
            picks.push_back({ instrument.code, "0", 0, 0, 0 });
            ++shenzhen;
        } else if (instrument.market == SimMarketId::Shanghai && shanghai < 2) {
            picks.push_back({ instrument.code, "1", 0, 0, 0 });
            ++shanghai;
        }
    }
    const size_t kept = credit ? std::min<size_t>(2, picks.size()) : picks.size();
    for (size_t i = 0; i < kept; ++i) {
        Holding holding = picks[i];
        holding.amount = 1000 * static_cast<int64_t>(i + 1) + (credit ? 500 : 0);
        holding.enable = holding.amount - (i == 0 ? 100 : 0);
        auto index = m_market.universe().find(holding.code, universeMarket(holding.market));
        double base = index ? m_market.universe().instruments()[*index].basePrice : 10;
        // Some bought dearer, some cheaper than the price now: gains and losses both show.
        holding.costPrice = std::round(base * (i % 2 == 0 ? 0.92 : 1.08) * 100) / 100;
        account.holdings.push_back(holding);
    }
    account.cash = {
        { "0", "人民币", credit ? 80000.00 : 125680.50, credit ? 76000.00 : 120000.00, credit ? 70000.00 : 118500.25 },
        { "1", "港币", credit ? 0 : 5200.00, credit ? 0 : 5200.00, credit ? 0 : 5000.00 },
        { "2", "美元", credit ? 0 : 830.40, credit ? 0 : 830.40, credit ? 0 : 800.00 },
    };
    if (!credit) {
        account.funds = { { "160105", "南方积极配置", "南方基金", 12000.00, 1.2350 }, { "519066", "汇添富蓝筹稳健", "汇添富基金", 5000.00, 2.0810 } };
    }
    // Today's orders, and earlier orders and deals over the last six weeks.
    int serial = credit ? 9001 : 1001;
    auto order = [&](size_t pick, const char* bsflag, double price, int64_t qty, int64_t dealt, int64_t withdrawn,
                     int daysBefore, const char* time) {
        if (pick >= account.holdings.size())
            return;
        auto& holding = account.holdings[pick];
        account.orders.push_back({ number(serial++), holding.code, stockName(holding.code, holding.market), holding.market,
            bsflag, price, qty, dealt, withdrawn, today(daysBefore), time });
    };
    for (size_t i = 0; i < account.holdings.size(); ++i) {
        double cost = account.holdings[i].costPrice;
        order(i, "买入", cost, 1000, 1000, 0, 40 - static_cast<int>(i) * 7, "093512");
        order(i, i % 2 ? "卖出" : "买入", std::round(cost * 105) / 100, 200, i % 2 ? 0 : 200, i % 2 ? 200 : 0,
            12 - static_cast<int>(i) * 2, "101503");
    }
    order(0, "买入", account.holdings.empty() ? 0 : account.holdings[0].costPrice, 300, 300, 0, 0, "094501");
    order(1, "卖出", account.holdings.size() < 2 ? 0 : std::round(account.holdings[1].costPrice * 110) / 100, 500, 0, 0, 0,
        "100230");
    double balance = account.cash[0].current;
    for (auto& made : account.orders) {
        if (made.dealt == 0)
            continue;
        double amount = made.price * static_cast<double>(made.dealt) * (made.bsflag == "买入" ? -1 : 1);
        account.flows.push_back({ made.date, "0", made.bsflag == "买入" ? "证券买入" : "证券卖出", amount, 0, made.code, made.name });
    }
    account.flows.push_back({ today(30), "0", "银行转证券", 50000.00, 0, {}, {} });
    std::sort(account.flows.begin(), account.flows.end(), [](const Flow& a, const Flow& b) { return a.date < b.date; });
    // Balances after each movement, ending at today's cash.
    double total = 0;
    for (auto& flow : account.flows)
        total += flow.amount;
    double running = balance - total;
    for (auto& flow : account.flows) {
        running += flow.amount;
        flow.balanceAfter = running;
    }
    return account;
}

double SimTradeBook::lastPrice(const Holding& holding) const
{
    auto& universe = m_market.universe();
    auto index = universe.find(holding.code, universeMarket(holding.market));
    if (!index)
        return holding.costPrice;
    auto quote = universe.quote(*index, Clock::current().now());
    return static_cast<double>(quote.latest) / std::pow(10.0, universe.instruments()[*index].decimals);
}

std::string SimTradeBook::stockName(const std::string& code, const std::string& market) const
{
    auto& universe = m_market.universe();
    auto index = universe.find(code, universeMarket(market));
    return index ? universe.instruments()[*index].name : code;
}

void SimTradeBook::setNewShares(std::vector<NewShare> shares)
{
    std::lock_guard lock(m_mutex);
    m_newShares = std::move(shares);
    m_newSharesSet = true;
}

std::vector<SimTradeBook::NewShare> SimTradeBook::newShares()
{
    std::lock_guard lock(m_mutex);
    fill();
    return m_newShares;
}

void SimTradeBook::reset()
{
    std::lock_guard lock(m_mutex);
    m_filled = false;
    m_newSharesSet = false;
    m_normal = {};
    m_credit = {};
    m_newShares.clear();
}

RecordSetWriter SimTradeBook::balanceSet(bool credit)
{
    std::lock_guard lock(m_mutex);
    fill();
    const Account& account = credit ? m_credit : m_normal;
    // Screens read this set by position too: 0 currency, 1 cash, 2 usable, 3 stock value, 4 assets, 5 fetchable.
    auto set = setOf({ { "~moneytype", "币种" }, { "current_balance", "资金余额" }, { "enable_balance", "可用资金" },
        { "market_value", "证券市值" }, { "asset_balance", "总资产" }, { "fetch_balance", "可取资金" },
        { "moneytype", "币种代码" } });
    for (auto& cash : account.cash) {
        double value = 0;
        if (cash.moneyType == "0") {
            for (auto& holding : account.holdings)
                value += lastPrice(holding) * static_cast<double>(holding.amount);
        }
        set.addRecord(cells({ cash.name, money(cash.current), money(cash.enable), money(value), money(cash.current + value),
            money(cash.fetch), cash.moneyType }));
    }
    return set;
}

RecordSetWriter SimTradeBook::holdingSet(bool credit)
{
    std::lock_guard lock(m_mutex);
    fill();
    const Account& account = credit ? m_credit : m_normal;
    // The order screens read the first eleven fields by position.
    auto set = setOf({ { "stock_name", "证券名称" }, { "stkcode", "证券代码" }, { "ykbl", "盈亏比例(%)" }, { "income", "浮动盈亏" },
        { "current_amount", "当前数量" }, { "enable_amount", "可卖数量" }, { "cost_price", "成本价" }, { "last_price", "最新价" },
        { "market_value", "最新市值" }, { "market", "交易市场" }, { "secuid", "股东代码" }, { "~market", "市场名称" },
        { "poststr", "定位串" } });
    int position = 1;
    for (auto& holding : account.holdings) {
        double last = lastPrice(holding);
        double amount = static_cast<double>(holding.amount);
        double income = (last - holding.costPrice) * amount;
        double ratio = holding.costPrice > 0 ? (last / holding.costPrice - 1) * 100 : 0;
        set.addRecord(cells({ stockName(holding.code, holding.market), holding.code, money(ratio), money(income),
            number(holding.amount), number(holding.enable), money(holding.costPrice, 3), money(last), money(last * amount),
            holding.market, secuidOf(m_accounts, credit, holding.market), marketName(holding.market), number(position++) }));
    }
    return set;
}

RecordSetWriter SimTradeBook::todayOrderSet(bool credit, int64_t limit)
{
    std::lock_guard lock(m_mutex);
    fill();
    const std::string day = today();
    auto set = setOf({ { "stock_name", "证券名称" }, { "stkcode", "证券代码" }, { "~bsflag", "买卖标志" }, { "price", "委托价格" },
        { "qty", "委托数量" }, { "business_amount", "成交数量" }, { "entrust_time", "委托时间" }, { "secuid", "股东代码" },
        { "ordersno", "委托编号" }, { "~market", "交易市场" }, { "~entrust_status", "委托状态" }, { "market", "市场代码" },
        { "poststr", "定位串" } });
    int position = 1;
    for (auto& order : (credit ? m_credit : m_normal).orders) {
        if (limit > 0 && position > limit)
            break;
        if (order.date != day)
            continue;
        std::string status = order.withdrawn > 0 ? "已撤" : order.dealt == order.qty ? "已成" : order.dealt > 0 ? "部成" : "已报";
        set.addRecord(cells({ order.name, order.code, order.bsflag, money(order.price, 3), number(order.qty), number(order.dealt),
            order.time, secuidOf(m_accounts, credit, order.market), order.ordersNo, marketName(order.market), status, order.market,
            number(position++) }));
    }
    return set;
}

RecordSetWriter SimTradeBook::todayDealSet(bool credit, int64_t limit)
{
    std::lock_guard lock(m_mutex);
    fill();
    const std::string day = today();
    auto set = setOf({ { "stock_name", "证券名称" }, { "stkcode", "证券代码" }, { "~bsflag", "买卖标志" }, { "business_time", "成交时间" },
        { "business_price", "成交价格" }, { "business_amount", "成交数量" }, { "~real_status", "成交状态" }, { "secuid", "股东代码" },
        { "ordersno", "委托编号" }, { "business_balance", "成交金额" }, { "~market", "交易市场" }, { "market", "市场代码" },
        { "poststr", "定位串" } });
    int position = 1;
    for (auto& order : (credit ? m_credit : m_normal).orders) {
        if (limit > 0 && position > limit)
            break;
        if (order.date != day || order.dealt == 0)
            continue;
        set.addRecord(cells({ order.name, order.code, order.bsflag, order.time, money(order.price, 3), number(order.dealt), "成交",
            secuidOf(m_accounts, credit, order.market), order.ordersNo, money(order.price * static_cast<double>(order.dealt)),
            marketName(order.market), order.market, number(position++) }));
    }
    return set;
}

RecordSetWriter SimTradeBook::historyOrderSet(bool credit, const std::string& from, const std::string& to, int64_t limit)
{
    std::lock_guard lock(m_mutex);
    fill();
    auto set = setOf({ { "stock_name", "证券名称" }, { "stkcode", "证券代码" }, { "~bsflag", "买卖标志" }, { "price", "委托价格" },
        { "qty", "委托数量" }, { "business_amount", "成交数量" }, { "withdraw_amount", "撤单数量" }, { "entrust_date", "委托日期" },
        { "~market", "交易市场" }, { "secuid", "股东代码" }, { "remark", "备注" }, { "report_no", "申报编号" },
        { "~entrust_status", "委托状态" }, { "poststr", "定位串" } });
    int position = 1;
    for (auto& order : (credit ? m_credit : m_normal).orders) {
        if (limit > 0 && position > limit)
            break;
        if (!inRange(order.date, from, to))
            continue;
        std::string status = order.withdrawn > 0 ? "已撤" : order.dealt == order.qty ? "已成" : "已报";
        set.addRecord(cells({ order.name, order.code, order.bsflag, money(order.price, 3), number(order.qty), number(order.dealt),
            number(order.withdrawn), order.date, marketName(order.market), secuidOf(m_accounts, credit, order.market), "",
            "R" + order.ordersNo, status, number(position++) }));
    }
    return set;
}

RecordSetWriter SimTradeBook::historyDealSet(bool credit, const std::string& from, const std::string& to, int64_t limit)
{
    std::lock_guard lock(m_mutex);
    fill();
    auto set = setOf({ { "stock_name", "证券名称" }, { "stkcode", "证券代码" }, { "~bsflag", "买卖标志" }, { "occur_amount", "成交数量" },
        { "business_price", "成交价格" }, { "init_date", "成交日期" }, { "secuid", "股东代码" }, { "business_status", "成交状态" },
        { "report_no", "申报编号" }, { "business_balance", "成交金额" }, { "remark", "备注" }, { "ordersno", "委托编号" },
        { "~market", "交易市场" }, { "exchange_rate", "汇率" }, { "fare0", "佣金" }, { "fare1", "印花税" }, { "fare2", "过户费" },
        { "poststr", "定位串" } });
    int position = 1;
    for (auto& order : (credit ? m_credit : m_normal).orders) {
        if (limit > 0 && position > limit)
            break;
        if (order.dealt == 0 || !inRange(order.date, from, to))
            continue;
        double amount = order.price * static_cast<double>(order.dealt);
        set.addRecord(cells({ order.name, order.code, order.bsflag, number(order.dealt), money(order.price, 3), order.date,
            secuidOf(m_accounts, credit, order.market), "成交", "R" + order.ordersNo, money(amount), "", order.ordersNo,
            marketName(order.market), "1.0000", money(std::max(5.0, amount * 0.0003)),
            money(order.bsflag == "卖出" ? amount * 0.001 : 0), money(order.market == "1" ? amount * 0.00002 : 0),
            number(position++) }));
    }
    return set;
}

RecordSetWriter SimTradeBook::flowSet(bool credit, const std::string& from, const std::string& to)
{
    std::lock_guard lock(m_mutex);
    fill();
    auto set = setOf({ { "init_date", "发生日期" }, { "~moneytype", "币种" }, { "business_name", "业务名称" },
        { "occur_balance", "发生金额" }, { "post_balance", "资金余额" }, { "stkcode", "证券代码" }, { "stock_name", "证券名称" },
        { "poststr", "定位串" } });
    int position = 1;
    for (auto& flow : (credit ? m_credit : m_normal).flows) {
        if (!inRange(flow.date, from, to))
            continue;
        set.addRecord(cells({ flow.date, flow.moneyType == "0" ? "人民币" : flow.moneyType == "1" ? "港币" : "美元", flow.summary,
            money(flow.amount), money(flow.balanceAfter), flow.code, flow.name, number(position++) }));
    }
    return set;
}

RecordSetWriter SimTradeBook::newShareSet()
{
    std::lock_guard lock(m_mutex);
    fill();
    // The subscription screens read these by name; the descriptions are the list's titles.
    auto set = setOf({ { "stock_name", "证券名称" }, { "stkcode", "证券代码" }, { "market", "交易市场" }, { "last_price", "市价" },
        { "high_amount", "交易最高数量" }, { "low_amount", "交易最低数量" }, { "buy_unit", "申购单位" }, { "up_price", "涨停价" },
        { "down_price", "跌停价" }, { "errorno", "错误号" }, { "errormsg", "错误信息" } });
    for (auto& share : m_newShares) {
        set.addRecord(cells({ share.name, share.code, share.market, money(share.price), number(share.highAmount),
            number(share.lowAmount), number(share.buyUnit), money(share.price * 1.44), money(share.price * 0.56), "0", "" }));
    }
    return set;
}

RecordSetWriter SimTradeBook::cancellableSet(bool credit)
{
    std::lock_guard lock(m_mutex);
    fill();
    const std::string day = today();
    // The cancel page keeps these fields by name.
    auto set = setOf({ { "stock_name", "证券名称" }, { "stkcode", "证券代码" }, { "~bsflag", "买卖标志" }, { "price", "委托价格" },
        { "qty", "委托数量" }, { "ordersno", "委托编号" }, { "report_time", "申报时间" }, { "~entrust_status", "委托状态" },
        { "market", "交易市场" }, { "secuid", "股东代码" }, { "poststr", "定位串" } });
    int position = 1;
    for (auto& order : (credit ? m_credit : m_normal).orders) {
        if (order.date != day || order.withdrawn > 0 || order.dealt >= order.qty)
            continue;
        set.addRecord(cells({ order.name, order.code, order.bsflag, money(order.price, 3), number(order.qty), order.ordersNo, order.time,
            order.dealt > 0 ? "部成" : "已报", order.market, secuidOf(m_accounts, credit, order.market), number(position++) }));
    }
    return set;
}

std::optional<std::string> SimTradeBook::cancelOrder(bool credit, const std::string& ordersNo)
{
    std::lock_guard lock(m_mutex);
    fill();
    const std::string day = today();
    for (auto& order : (credit ? m_credit : m_normal).orders) {
        if (order.ordersNo != ordersNo || order.date != day)
            continue;
        if (order.withdrawn > 0 || order.dealt >= order.qty)
            return std::string(kNotCancellable);
        order.withdrawn = order.qty - order.dealt;
        return std::nullopt;
    }
    return std::string(kUnknownOrder);
}

RecordSetWriter SimTradeBook::fundShareSet(bool credit)
{
    std::lock_guard lock(m_mutex);
    fill();
    auto set = setOf({ { "fund_code", "基金代码" }, { "fund_name", "基金名称" }, { "current_share", "持有份额" }, { "enable_share", "可用份额" },
        { "nav", "基金净值" }, { "market_value", "参考市值" }, { "fund_company", "基金公司" } });
    for (auto& fund : (credit ? m_credit : m_normal).funds) {
        set.addRecord(cells({ fund.code, fund.name, money(fund.shares), money(fund.shares), money(fund.nav, 4), money(fund.shares * fund.nav),
            fund.company }));
    }
    return set;
}
