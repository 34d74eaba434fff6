/*
 * Keeps a simulated NEEQ order book and answers the broker's requests to place, list and cancel
 * orders in it and to list quotes and reports. Requests and order queries take m_mutex, call
 * fill() to seed the starting holding, then fillCrossed() to bring open orders up to the present,
 * and only then read or change anything. An order starts at status "2" and ends at "8" through
 * deal() or at "6" through withdraw(). Shares and orders live here, while the cash sits in
 * m_book's ordinary account and is reached through withAccount(). Helpers such as deal(),
 * withdraw() and holdingOf() take no lock themselves and rely on the caller holding it.
 */
#include "sim/SimNEEQBook.h"

#include "platform/foundation/Clock.h"
#include "sim/BrokerSimulator.h"
#include "sim/SimExchange.h"
#include "sim/SimMarket.h"
#include "sim/SimParameters.h"
#include "sim/SimStateFields.h"
#include "sim/SimTextSet.h"
#include "sim/SimTradeAccounts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <type_traits>

using namespace SimTextSet;

namespace {

// A price above zero, or 0 when the text is none.
double neeqPriceOf(const std::string& text)
{
    // Text that is no number and a price of zero or less both end as 0, so order() needs just one
    // test for a bad price.
    const auto value = SimParameters::decimal(text);
    return value && *value > 0 ? *value : 0;
}

// Digits only, at most twelve of them; 0 otherwise.
int64_t neeqQuantityOf(const std::string& text)
{
    // The digit test also turns away signs, decimal points and spaces, and twelve digits fit
    // easily in an int64_t. Empty text passes here and is left to wholeNumber().
    if (text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return SimParameters::wholeNumber(text).value_or(0);
}

}

void SimNEEQBook::install(BrokerSimulator& simulator)
{
    // The handler keeps a plain pointer to this book, so the book must outlive any request the
    // simulator passes to it.
    simulator.addHandlers(500, { 104, 105, 106, 107 }, [this](const SimRequest& r, int sub) { return answer(r, sub); }, m_afterAnswer);
}

// Looks the code up in the NEEQ market alone, so the same code listed in another market gives no
// stock here.
std::optional<SimNEEQBook::Stock> SimNEEQBook::stockOfCode(const std::string& code) const
{
    auto& universe = m_market.universe();
    auto index = universe.find(code, SimMarketId::NEEQ);
    if (!index)
        return std::nullopt;
    auto& instrument = universe.instruments()[*index];
    auto quote = universe.quote(*index, Clock::current().now());
    // The quote holds the price as a scaled number: with decimals of 2, a latest of 1234 becomes
    // 12.34.
    return Stock { code, instrument.name, static_cast<double>(quote.latest) / std::pow(10.0, instrument.decimals), *index };
}

// Walks the universe in its own order and stops at count, so the same universe gives the same
// first stocks to fill(), reports() and intentQuotes(). Fewer come back when the market has fewer.
std::vector<SimNEEQBook::Stock> SimNEEQBook::stocks(size_t count) const
{
    std::vector<Stock> found;
    for (auto& instrument : m_market.universe().instruments()) {
        if (found.size() >= count)
            break;
        if (instrument.market == SimMarketId::NEEQ) {
            if (auto stock = stockOfCode(instrument.code))
                found.push_back(*stock);
        }
    }
    return found;
}

std::vector<SimNEEQBook::Report> SimNEEQBook::reports() const
{
    // Each of the first stocks has a sell report and a buy report near its price; the last buy report has lapsed.
    std::vector<Report> list;
    // n numbers the stocks from 0 and drives the made-up values: the second stock, n = 1, gets a
    // sell report of 11000 shares with seat "002012" and number "10000002".
    int n = 0;
    for (auto& stock : stocks(4)) {
        // Rounds to whole cents, so 12.346 becomes 12.35.
        const double price = std::round(stock.price * 100) / 100;
        list.push_back({ stock.code, stock.name, "6S", price, 10000 + 1000 * n, "00" + std::to_string(2011 + n), std::to_string(10000001 + n), "1" });
        // The status "0" needs a fourth stock; with three or fewer listed, every report here
        // carries "1".
        list.push_back({ stock.code, stock.name, "6B", price, 5000 + 1000 * n, "00" + std::to_string(3011 + n), std::to_string(20000001 + n), n == 3 ? "0" : "1" });
        ++n;
    }
    return list;
}

SimReply SimNEEQBook::answer(const SimRequest& request, int subFunction)
{
    // The session and account checks come before the lock and before fillCrossed(), so a refused
    // request leaves the book untouched.
    if (auto refused = m_accounts.checkSession(request))
        return *refused;
    if (request.parameters.valueOr("fund_account") == m_accounts.creditAccount)
        return SimReply::error("请使用普通账户");
    // Held until the reply is built. The methods called below must not lock again, which rules out
    // calling orders(), sellable() or holdings() from them.
    std::lock_guard lock(m_mutex);
    fill();
    // Runs before the switch so that a cancel or a list sees orders that have meanwhile dealt or
    // lapsed in their final status.
    fillCrossed();
    switch (subFunction) {
    case 104:
        return order(request);
    case 105:
        // The share-transfer lists name their sign field and whether only cancellable orders are wanted.
        if (request.parameters.valueOr("sign") == "bs_name")
            return transferOrderList(request.parameters.valueOr("action_in") == "1");
        return orderList();
    case 106:
        return cancel(request);
    // Of the installed sub-functions, 107 is the one that lands here; market "6" picks the intent
    // quotes and anything else the reports.
    default:
        if (request.parameters.valueOr("market") == "6")
            return intentQuoteList();
        return reportList(request);
    }
}

// Gives the stock's price and the largest quantity that can be bought or sold now. A code outside
// the NEEQ market yields no reply at all rather than an error, which leaves the answer to the
// caller.
std::optional<SimReply> SimNEEQBook::information(const SimRequest& request, bool sale)
{
    auto stock = stockOfCode(request.parameters.valueOr("stkcode"));
    if (!stock)
        return std::nullopt;
    std::lock_guard lock(m_mutex);
    fill();
    fillCrossed();
    int64_t most = 0;
    if (sale) {
        auto* holding = holdingOf(stock->code);
        // Open sales are not taken off the holding, so sellable() needs the orders as well to
        // leave out the shares they hold.
        most = holding ? SimTradeBook::sellable(*holding, m_orders) : 0;
    } else {
        const double enable = m_book.withAccount(false, [](SimTradeBook::Account& account) {
            auto* yuan = account.yuanCash();
            return yuan ? yuan->enable : 0.0;
        });
        // The cast drops the fraction and the integer division rounds down to hundreds: 10000 yuan
        // at 7.30 gives 1369 shares, then 1300. The price test avoids dividing by zero.
        most = stock->price > 0 ? static_cast<int64_t>(enable / stock->price) / 100 * 100 : 0;
    }
    auto set = setOf({ { "stkcode", "证券代码" }, { "stkname", "证券名称" }, { "price", "最新价" }, { "num", "最大数量" }, { "market", "交易市场" },
        { "~market", "市场名称" } });
    set.addRecord(cells({ stock->code, stock->name, money(stock->price), number(most), "6", "股转系统" }));
    return SimReply({ set });
}

void SimNEEQBook::fill()
{
    if (m_filled)
        return;
    // Set even when the market has no stock to seed with, so the seeding is tried once until
    // reset() clears the flag.
    m_filled = true;
    auto first = stocks(1);
    // The seeded holding is 20000 shares, all free to sell, with the current price as its cost.
    if (!first.empty())
        m_holdings.push_back({ first[0].code, "6", 20000, 20000, first[0].price });
}

// Returns a pointer into m_holdings, or null when the code is not held. Adding a holding may move
// the vector's storage, so the pointer must not be kept across a push_back.
SimTradeBook::Holding* SimNEEQBook::holdingOf(const std::string& code)
{
    for (auto& holding : m_holdings) {
        if (holding.code == code)
            return &holding;
    }
    return nullptr;
}

// Checks account, stock, property, side, price and quantity in that order, and the first failure
// decides the error sent. Cash is touched only after all of these pass, and the order is stored
// only once its cash or shares are secured.
SimReply SimNEEQBook::order(const SimRequest& request)
{
    const auto& p = request.parameters;
    // The share-transfer forms name the stock "stkcode" and the account by market and "secuid", and send
    // the trade password.
    const bool transferShape = p.contains("stkcode");
    if (transferShape) {
        if (!m_accounts.passwordMatches(false, SimTradeAccounts::PasswordKind::Trade, p.valueOr("trdpwd")))
            return SimReply::error(SimTradeAccounts::kWrongPassword);
        if (p.valueOr("market") != "6" || p.valueOr("secuid") != m_book.shareholderOf(false, "6"))
            return SimReply::error(kWrongAccount);
    } else if (p.valueOr("stock_account") != m_book.shareholderOf(false, "6")) {
        return SimReply::error(kWrongAccount);
    }
    auto stock = stockOfCode(p.valueOr(transferShape ? "stkcode" : "stock_code"));
    if (!stock)
        return SimReply::error(kUnknownStock);
    const std::string prop = p.valueOr("entrust_prop");
    if (prop != "b" && prop != "c" && prop != "d" && prop != "e")
        return SimReply::error(kBadProp);
    // Properties "c" and "e" must name the other side's seat and agreed number; "e" must also name
    // its stock account, checked next.
    if ((prop == "c" || prop == "e") && (p.valueOr("oppo_seatno").empty() || p.valueOr("confer_no").empty()))
        return SimReply::error(kNoCounterparty);
    if (prop == "e" && p.valueOr("oppo_stkaccount").empty())
        return SimReply::error(kNoCounterparty);
    const bool buy = p.valueOr("entrust_bs") == "1";
    if (!buy && p.valueOr("entrust_bs") != "2")
        return SimReply::error(kBadProp);
    const double price = neeqPriceOf(p.valueOr(transferShape ? "price" : "entrust_price"));
    const int64_t qty = neeqQuantityOf(p.valueOr(transferShape ? "qty" : "entrust_amount"));
    // Built once and used twice: for the refusal check here and for the immediate trade price of a
    // "d" order below.
    const auto terms = SimExchange::termsOf(m_market.universe(), stock->instrument);
    if (price <= 0)
        return SimReply::error(SimExchange::kBadPrice);
    if (auto refusal = SimExchange::refusal(terms, buy, price, qty))
        return SimReply::error(*refusal);
    if (qty <= 0)
        return SimReply::error(SimExchange::kNotLots);
    Order placed;
    // The number is used up even if the funds or shares check below refuses the order, so numbers
    // can have gaps.
    placed.ordersNo = std::to_string(m_nextOrder++);
    placed.code = stock->code;
    placed.name = stock->name;
    placed.bs = buy ? "1" : "2";
    placed.prop = prop;
    placed.price = price;
    placed.qty = qty;
    placed.seat = p.valueOr("oppo_seatno");
    placed.conferNo = p.valueOr("confer_no");
    placed.counterparty = p.valueOr("oppo_stkaccount");
    placed.time = SimTradeBook::timeNow();
    placed.date = SimTradeBook::today();
    placed.status = "2";
    const double amount = SimExchange::amountOf(price, qty);
    if (buy) {
        const bool paid = m_book.withAccount(false, [&](SimTradeBook::Account& account) {
            auto* yuan = account.yuanCash();
            // The small allowance keeps floating-point error from refusing an order that costs
            // exactly the free cash.
            if (!yuan || yuan->enable + 1e-9 < amount)
                return false;
            // Only the free cash drops here. The amount is remembered in frozen, from which deal()
            // settles the purchase or withdraw() gives it back.
            yuan->enable -= amount;
            return true;
        });
        if (!paid)
            return SimReply::error(kNoFunds);
        placed.frozen = amount;
    } else {
        // The sale holds its shares back from the holding while it is reported.
        auto* holding = holdingOf(stock->code);
        // The new order is not in m_orders yet, so it does not count against itself. With 20000
        // shares and an open sale of 15000, a further sale of 6000 is refused.
        if (!holding || SimTradeBook::sellable(*holding, m_orders) < qty)
            return SimReply::error(kNoShares);
    }
    // Stored before dealing, because deal() must change the copy in the book. The local one serves
    // afterwards for its number and date alone.
    m_orders.push_back(placed);
    if (prop == "d") {
        // With no trade price now, the order stays at "2" and later fillCrossed() calls try it
        // again.
        if (auto at = SimExchange::tradePrice(terms, buy, price))
            deal(m_orders.back(), *at, placed.date);
    }
    auto set = setOf({ { "ordersno", "合同序号" } });
    set.addRecord(cells({ placed.ordersNo }));
    return SimReply({ set });
}

// Settles the whole quantity in one deal, moving the cash first and then the shares. The order
// must still carry its frozen amount when this is called, as it is cleared here.
void SimNEEQBook::deal(Order& order, double price, const std::string& day)
{
    const double amount = SimExchange::amountOf(price, order.qty);
    const bool buy = order.bs == "1";
    m_book.withAccount(false, [&](SimTradeBook::Account& account) {
        if (auto* yuan = account.yuanCash()) {
            if (buy) {
                // Both amounts are passed because the deal price may differ from the limit price
                // at which the cash was held.
                yuan->payHeld(order.frozen, amount);
            } else {
                yuan->receiveProceeds(amount);
            }
            // Recorded after the cash has moved, so yuan->current is the balance after the deal.
            // Purchases are written as negative amounts.
            account.flows.push_back({ day, "0", buy ? "证券买入" : "证券卖出", buy ? -amount : amount, yuan->current, order.code, order.name });
        }
        return 0;
    });
    order.frozen = 0;
    order.dealt = order.qty;
    order.status = "8";
    auto* holding = holdingOf(order.code);
    if (buy) {
        if (!holding) {
            m_holdings.push_back({ order.code, "6", 0, 0, price });
            // Taken anew after the push_back, since holding was null until the entry existed.
            holding = &m_holdings.back();
        }
        holding->amount += order.qty;
        holding->enable += order.qty;
    } else if (holding) {
        // A sale's shares leave the holding only at this point; while the order was open,
        // sellable() accounted for them through m_orders.
        holding->amount -= order.qty;
        holding->enable -= order.qty;
    }
}

// Brings each open order up to the present: it deals, lapses or stays open. Dealing is tried
// first, so an order that met the market before the close still deals when the book is next looked
// at after it.
void SimNEEQBook::fillCrossed()
{
    // Read once so that all orders in this pass are judged at the same moment.
    const double now = Clock::current().now();
    const std::string today = SimTradeBook::today();
    for (auto& order : m_orders) {
        if (order.status != "2")
            continue;
        const auto instrument = m_market.universe().find(order.code, SimMarketId::NEEQ);
        const double placed = SimExchange::wallTimeOf(order.date, order.time);
        // Only limit orders meet the market, within their own day; the fixed-price ones rest as reported.
        if (order.prop == "d" && instrument && placed > 0) {
            if (auto dealt = SimExchange::restingDeal(m_market.universe(), *instrument, order.bs == "1", order.price, placed, now, order.walked)) {
                // The deal is dated by when the market met the order, not by when this ran: one
                // met at 10:15 and noticed at 11:00 is stamped 10:15.
                deal(order, dealt->price, SimExchange::dayText(dealt->time));
                order.dealTime = SimExchange::timeText(dealt->time);
                continue;
            }
        }
        // Whatever is still open at its day's close lapses there, as on every book, giving back what it
        // holds; an order of no known day was not placed today.
        if (order.date != today || (instrument && SimExchange::closedSince(m_market.universe(), *instrument, placed, now))) {
            withdraw(order);
            // withdraw() leaves the same status "6" as a cancel by the user; this flag tells the
            // two apart, and cancel() answers it with its own error.
            order.lapsed = true;
        }
    }
}

SimReply SimNEEQBook::orderList() const
{
    RecordSetWriter set;
    // Cells are matched to columns by position, so a column added or moved here needs the same
    // change in the row built below.
    set.addColumn(ColumnType::Text, "poststr", "定位串")
        .addColumn(ColumnType::Text, "ordersno", "合同序号")
        .addColumn(ColumnType::Text, "stkcode", "证券代码")
        .addColumn(ColumnType::UnicodeText, "stock_name", "证券名称")
        .addColumn(ColumnType::Text, "market", "交易市场")
        .addColumn(ColumnType::Text, "bsflag", "买卖方向")
        .addColumn(ColumnType::Text, "entrust_price", "委托价格")
        .addColumn(ColumnType::Text, "entrust_amount", "委托数量")
        .addColumn(ColumnType::Text, "business_amount", "成交数量")
        .addColumn(ColumnType::Text, "entrust_status", "委托状态")
        .addColumn(ColumnType::Text, "entrust_type", "委托类别")
        .addColumn(ColumnType::Text, "entrust_prop", "委托属性")
        .addColumn(ColumnType::Text, "report_time", "申报时间")
        .addColumn(ColumnType::Text, "entrust_price2", "委托价格2")
        .addColumn(ColumnType::Text, "entrust_amount2", "委托数量2");
    const std::string today = SimTradeBook::today();
    int n = 0;
    for (auto& order : m_orders) {
        // Orders of earlier days stay in m_orders but are left out of the list.
        if (order.date != today)
            continue;
        // The time travels as a number: no leading zero before ten o'clock.
        std::string time = order.time;
        // "093005" becomes "93005". The size test keeps the last digit, so "000000" becomes "0"
        // and not empty text.
        while (time.size() > 1 && time[0] == '0')
            time.erase(0, 1);
        set.addRecord(cells({ std::to_string(n++), order.ordersNo, order.code, order.name, "6", order.bs == "1" ? "B" : "S", money(order.price, 3),
            number(order.qty), number(order.dealt), order.status, "0", order.prop, time, money(order.price, 3), number(order.qty) }));
    }
    return SimReply({ set });
}

SimReply SimNEEQBook::cancel(const SimRequest& request)
{
    // A one-shot switch: the next cancel gets a body that is no record set, and the one after it
    // is handled normally. No order is looked up or changed in that case.
    if (undecodableCancel) {
        undecodableCancel = false;
        SimReply garbage;
        garbage.rawBody = Bytes { 'n', 'o', ' ', 's', 'e', 't' };
        return garbage;
    }
    // The share-transfer cancel list names the order "ordersno" and sends "batch_flag".
    const bool transferShape = request.parameters.contains("batch_flag");
    if (transferShape && request.parameters.valueOr("secuid") != m_book.shareholderOf(false, "6"))
        return SimReply::error(kWrongAccount);
    const std::string number = request.parameters.valueOr(transferShape ? "ordersno" : "entrust_no");
    for (auto& order : m_orders) {
        if (order.ordersNo != number)
            continue;
        // Tested before the status, because a lapsed order also has status "6" and would otherwise
        // get the general not-cancellable error.
        if (order.lapsed)
            return SimReply::error(SimExchange::kLapsed);
        if (order.status != "2")
            return SimReply::error(kNotCancellable);
        // A limit order meets the exchange's calls, which take no cancel in their last minutes.
        if (auto instrument = m_market.universe().find(order.code, SimMarketId::NEEQ); instrument && order.prop == "d") {
            if (auto refused = SimExchange::cancelRefusal(m_market.universe(), *instrument, Clock::current().now()))
                return SimReply::error(*refused);
        }
        withdraw(order);
        auto set = setOf({ { "ordersno", "合同序号" } });
        set.addRecord(cells({ order.ordersNo }));
        return SimReply({ set });
    }
    return SimReply::error(kUnknownOrder);
}

// Closes an open order without a deal. Callers check for status "2" first.
void SimNEEQBook::withdraw(Order& order)
{
    order.status = "6";
    // A sale has nothing to return, since its shares were never taken off the holding. For a
    // purchase, clearing frozen afterwards keeps the same cash from being given back twice.
    if (order.bs == "1") {
        const double frozen = order.frozen;
        m_book.withAccount(false, [frozen](SimTradeBook::Account& account) {
            if (auto* yuan = account.yuanCash())
                yuan->enable += frozen;
            return 0;
        });
        order.frozen = 0;
    }
}

SimReply SimNEEQBook::transferOrderList(bool cancellableOnly) const
{
    // "bs_name" is the sign of the side (1 buy, -1 sale); the last two fields are bookkeeping.
    RecordSetWriter set;
    set.addColumn(ColumnType::UnicodeText, "stkname", "证券名称")
        .addColumn(ColumnType::Text, "stkcode", "证券代码")
        .addColumn(ColumnType::Text, "bs_name", "买卖方向")
        .addColumn(ColumnType::Text, "price", "委托价格")
        .addColumn(ColumnType::Text, "qty", "委托数量")
        .addColumn(ColumnType::Text, "matchqty", "成交数量")
        .addColumn(ColumnType::UnicodeText, "~orderstatus", "委托状态")
        .addColumn(ColumnType::Text, "ordertime", "委托时间")
        .addColumn(ColumnType::Text, "ordersno", "委托编号")
        .addColumn(ColumnType::Text, "market", "交易市场")
        .addColumn(ColumnType::Text, "secuid", "股东代码")
        .addColumn(ColumnType::Text, "poststr", "定位串")
        .addColumn(ColumnType::Text, "entrust_prop", "委托属性");
    const std::string secuid = m_book.shareholderOf(false, "6");
    const std::string today = SimTradeBook::today();
    int n = 1;
    for (auto& order : m_orders) {
        // Uses the same status test as cancel(), so the cancellable list leaves out orders already
        // dealt or withdrawn.
        if (order.date != today || (cancellableOnly && order.status != "2"))
            continue;
        // A status other than these three shows as a rejected order; order(), deal() and
        // withdraw() set no such status, but setOrders() and setState() can bring one in.
        const char* status = order.status == "2" ? "已报" : order.status == "8" ? "已成" : order.status == "6" ? "已撤" : "废单";
        set.addRecord(cells({ order.name, order.code, order.bs == "1" ? "1" : "-1", money(order.price, 3), number(order.qty), number(order.dealt),
            status, order.time, order.ordersNo, "6", secuid, std::to_string(n++), order.prop }));
    }
    return SimReply({ set });
}

std::vector<SimNEEQBook::IntentQuote> SimNEEQBook::intentQuotes() const
{
    // More quotes than the list shows: four kinds for each of the first stocks, round and round.
    static const char* kinds[] = { "定价买入", "定价卖出", "意向买入", "意向卖出" };
    std::vector<IntentQuote> list;
    auto all = stocks(4);
    // The loop takes a remainder by all.size(), which must not be zero.
    if (all.empty())
        return list;
    for (int i = 0; i < 25; ++i) {
        auto& stock = all[static_cast<size_t>(i) % all.size()];
        const double price = std::round(stock.price * 100) / 100;
        // Amounts run from 1000 to 7000 and start over: i = 8 gives 2000 shares, number "30000009"
        // and seat "004019".
        list.push_back({ stock.code, stock.name, kinds[i % 4], price, 1000 * (1 + i % 7), std::to_string(30000001 + i),
            "00" + std::to_string(4011 + i) });
    }
    return list;
}

SimReply SimNEEQBook::intentQuoteList() const
{
    // The list shows all but the last three fields.
    RecordSetWriter set;
    set.addColumn(ColumnType::Text, "yxzqdm", "证券代码")
        .addColumn(ColumnType::UnicodeText, "yxzqmc", "证券名称")
        .addColumn(ColumnType::UnicodeText, "~yxmmlb", "买卖类别")
        .addColumn(ColumnType::Text, "yxjg", "申报价格")
        .addColumn(ColumnType::Text, "yxsbsl", "申报数量")
        .addColumn(ColumnType::Text, "yxzdydh", "约定号")
        .addColumn(ColumnType::Text, "yxxwdm", "席位代码")
        .addColumn(ColumnType::Text, "yxmmlb", "买卖类别代码")
        .addColumn(ColumnType::UnicodeText, "yxlxr", "联系人")
        .addColumn(ColumnType::Text, "poststr", "定位串");
    int n = 1;
    for (auto& quote : intentQuotes()) {
        // Two Chinese characters take six bytes in UTF-8, so the first six bytes tell the
        // fixed-price kinds, coded "1", from the intent kinds, coded "2".
        set.addRecord(cells({ quote.code, quote.name, quote.kind, money(quote.price), number(quote.amount), quote.conferNo, quote.seat,
            quote.kind.substr(0, 6) == "定价" ? "1" : "2", "", std::to_string(n++) }));
    }
    return SimReply({ set });
}

SimReply SimNEEQBook::reportList(const SimRequest& request) const
{
    const std::string code = request.parameters.valueOr("stock_code");
    RecordSetWriter set;
    set.addColumn(ColumnType::Text, "report_seqno", "申报序号")
        .addColumn(ColumnType::Text, "stkcode", "证券代码")
        .addColumn(ColumnType::UnicodeText, "stock_name", "证券名称")
        .addColumn(ColumnType::Text, "trans_type", "业务类别")
        .addColumn(ColumnType::Text, "price", "申报价格")
        .addColumn(ColumnType::Text, "amount", "申报数量")
        .addColumn(ColumnType::Text, "seat_no", "席位号")
        .addColumn(ColumnType::Text, "confer_no", "成交约定号")
        .addColumn(ColumnType::Text, "record_status", "记录状态")
        .addColumn(ColumnType::UnicodeText, "remark", "备注");
    int n = 1;
    // The reports are rebuilt from current prices on each call and not stored, so placing an order
    // against one does not change the list.
    for (auto& report : reports()) {
        // An empty code lists all the reports. Skipped ones do not advance n, so the rows shown
        // are numbered from 1 without gaps.
        if (!code.empty() && report.code != code)
            continue;
        set.addRecord(cells({ std::to_string(n++), report.code, report.name, report.type, money(report.price), number(report.amount), report.seat,
            report.conferNo, report.recordStatus, "" }));
    }
    return SimReply({ set });
}

// Returns a copy made under the lock, so later changes in the book do not show in it.
std::vector<SimNEEQBook::Order> SimNEEQBook::orders()
{
    std::lock_guard lock(m_mutex);
    fill();
    fillCrossed();
    return m_orders;
}

// Does the same catching up as a request, for callers that want the deals and lapses to take
// effect but need no answer.
void SimNEEQBook::dealCrossed()
{
    std::lock_guard lock(m_mutex);
    fill();
    fillCrossed();
}

// Replaces the orders as they are given, without moving cash or shares for them; their frozen
// amounts must already fit the account.
void SimNEEQBook::setOrders(std::vector<Order> orders)
{
    std::lock_guard lock(m_mutex);
    fill();
    m_orders = std::move(orders);
    // Orders placed later are numbered after the ones given.
    for (auto& order : m_orders)
        m_nextOrder = std::max(m_nextOrder, std::atoi(order.ordersNo.c_str()) + 1);
}

int64_t SimNEEQBook::sellable(const std::string& code)
{
    std::lock_guard lock(m_mutex);
    fill();
    fillCrossed();
    const SimTradeBook::Holding* holding = holdingOf(code);
    return holding ? SimTradeBook::sellable(*holding, m_orders) : 0;
}

// Does not run fillCrossed(), so a deal that is due shows here only after dealCrossed() or another
// call that does.
std::vector<SimTradeBook::Holding> SimNEEQBook::holdings()
{
    std::lock_guard lock(m_mutex);
    fill();
    return m_holdings;
}

// Clearing m_filled makes the next use seed the holding again at the price of that time. The cash
// in m_book is left as it is.
void SimNEEQBook::reset()
{
    std::lock_guard lock(m_mutex);
    m_filled = false;
    m_holdings.clear();
    m_orders.clear();
    m_nextOrder = 7001;
}

namespace {

// The book's single values, saved as a table of one row. The default layout is the current one, in
// which open sales hold their shares through the orders.
struct NEEQCounter {
    int64_t nextOrder { 0 };
    int64_t layout { SimTradeBook::kHeldFromOrdersLayout };
};
// One function serves both writing and reading, so the order of the v() calls is the file format
// and new fields belong at the end.
template <typename V> void neeqCounterFields(V& v, NEEQCounter& c)
{
    v(c.nextOrder);
    if constexpr (std::is_same_v<V, SimFieldReader>) {
        // A row that ends after the order number has no layout, so it must count as older than any
        // numbered one and not keep the current default.
        c.layout = 0;
        if (!v.more())
            return;
    }
    v(c.layout);
}
template <typename V> void neeqHoldingFields(V& v, SimTradeBook::Holding& h) { v(h.code), v(h.market), v(h.amount), v(h.enable), v(h.costPrice); }
template <typename V> void neeqOrderFields(V& v, SimNEEQBook::Order& o)
{
    // The state file keeps a withdrawn flag in this place; the status says the same, so it is written from
    // the status and read into nothing.
    bool withdrawn = o.status == "6";
    // Rows are read by position: changing the order here would put the values of existing files
    // into the wrong fields.
    v(o.ordersNo), v(o.code), v(o.name), v(o.bs), v(o.prop), v(o.price), v(o.qty), v(o.dealt), v(withdrawn), v(o.frozen);
    v(o.seat), v(o.conferNo), v(o.counterparty), v(o.time), v(o.status);
    // Rows written before orders kept their day end here.
    if constexpr (std::is_same_v<V, SimFieldReader>) {
        if (!v.more())
            return;
    }
    // A row that ended earlier keeps the defaults for these three. Unless that default date is
    // today's, an order still open is lapsed by the next fillCrossed().
    v(o.date), v(o.dealTime), v(o.lapsed);
}

}

Value SimNEEQBook::state()
{
    using SimStateFields::write;
    std::lock_guard lock(m_mutex);
    // Seeds first, so a saved book includes its starting holding and always has a counter row,
    // which setState() takes as the sign of a real book.
    fill();
    ValueDictionary book;
    book.set("counter", write(std::vector<NEEQCounter> { { m_nextOrder, SimTradeBook::kHeldFromOrdersLayout } }, neeqCounterFields<SimFieldWriter>));
    book.set("holding", write(m_holdings, neeqHoldingFields<SimFieldWriter>));
    book.set("order", write(m_orders, neeqOrderFields<SimFieldWriter>));
    return Value(std::move(book));
}

// Reads everything into local lists before touching the book, so a table that cannot be read, or a
// second counter row, returns false and leaves the book unchanged.
bool SimNEEQBook::setState(const Value& state)
{
    using SimStateFields::read;
    std::vector<NEEQCounter> counter;
    std::vector<SimTradeBook::Holding> holdings;
    std::vector<Order> orders;
    if (!state.isDictionary() || !read(state["counter"], counter, neeqCounterFields<SimFieldReader>)
        || !read(state["holding"], holdings, neeqHoldingFields<SimFieldReader>) || !read(state["order"], orders, neeqOrderFields<SimFieldReader>)
        || counter.size() > 1)
        return false;
    if (counter.empty()) {
        // reset() takes the lock itself, so this must stay above the lock below. Holdings or
        // orders without a counter still give false, though the book has been reset by then.
        reset();
        return holdings.empty() && orders.empty();
    }
    // A file of an earlier layout took the reported sales' shares off the free shares: they come back, as
    // the orders hold them now.
    if (counter[0].layout < SimTradeBook::kHeldFromOrdersLayout) {
        for (auto& order : orders) {
            for (auto& holding : holdings) {
                // For example, 17000 free shares with a reported sale of 3000 go back to 20000.
                // Without this, sellable() would take the 3000 off a second time.
                if (holding.code == order.code)
                    holding.enable += order.sharesHeld({});
            }
        }
    }
    std::lock_guard lock(m_mutex);
    m_nextOrder = static_cast<int>(counter[0].nextOrder);
    m_holdings = std::move(holdings);
    m_orders = std::move(orders);
    // Without this, the next fill() would add the seeded holding on top of the restored ones.
    m_filled = true;
    return true;
}
