#include "sim/SimTradeBook.h"

#include "platform/foundation/Clock.h"
#include "sim/BrokerSimulator.h"
#include "sim/SimCalendar.h"
#include "sim/SimMarket.h"
#include "sim/SimStateFields.h"
#include "sim/SimTradeAccounts.h"
#include "sim/SimTradeLists.h"
#include "sim/SimTextSet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <tuple>
#include <type_traits>
#include <variant>

using namespace SimTextSet;

namespace {

constexpr double kDay = 86400;

std::string marketName(const std::string& market)
{
    if (market == "0" || market == "2")
        return "深圳";
    if (market == "1" || market == "3")
        return "上海";
    return "前台未知交易所";
}

int universeMarket(const std::string& tradeMarket) { return tradeMarket == "0" ? SimMarketId::Shenzhen : SimMarketId::Shanghai; }

// How far the market's day lies from the clock's, in seconds: a frozen universe shows one fixed day
// whatever the clock, so the seeded history is laid back from that day; none otherwise.
double marketDayShift(const SimMarketUniverse& universe, double now)
{
    return SimMarketUniverse::beijingDayStart(universe.marketTime(now)) - SimMarketUniverse::beijingDayStart(now);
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
    for (int sub : { 2, 3, 629, 13, 15, 627, 9, 628, 18, 10, 11, 626, 625, 8, 7, 41 })
        simulator.addHandler(500, sub, [this, sub](const SimRequest& r) { return answered([&] { return answer(r, sub); }); });
    for (int sub : { 20, 21, 67, 111, 112, 121, 113, 116, 114, 25, 22, 274, 278, 270, 273, 275 })
        simulator.addHandler(500, sub, [this, sub](const SimRequest& r) { return answered([&] { return transferAnswer(r, sub); }); });
}

std::string SimTradeBook::today(int daysBefore) { return SimExchange::dayText(Clock::current().now() - daysBefore * kDay); }

std::string SimTradeBook::timeNow() { return SimExchange::timeText(Clock::current().now()); }

std::optional<size_t> SimTradeBook::instrumentOf(const std::string& code, const std::string& market) const
{
    return m_market.universe().find(code, universeMarket(market));
}

std::optional<SimTradeBook::Stock> SimTradeBook::stockOfCode(const std::string& code) const
{
    if (code.size() != 6 || code.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const std::string market = (code[0] == '5' || code[0] == '6' || code[0] == '9') ? "1" : "0";
    auto& universe = m_market.universe();
    auto index = universe.find(code, universeMarket(market));
    if (!index)
        return std::nullopt;
    const int kind = universe.instruments()[*index].classid;
    if (kind != SimClassId::AShare && kind != SimClassId::SmallMedium && kind != SimClassId::ChiNext)
        return std::nullopt;
    Holding holding { code, market, 0, 0, 0 };
    auto quote = universe.quote(*index, Clock::current().now());
    const double divisor = std::pow(10.0, universe.instruments()[*index].decimals);
    return Stock { code, universe.instruments()[*index].name, market, lastPrice(holding), static_cast<double>(quote.limitUp) / divisor,
        static_cast<double>(quote.limitDown) / divisor, SimExchange::termsOf(universe, *index), *index };
}

std::optional<double> SimTradeBook::closeOn(const std::string& code, const std::string& market, const std::string& date) const
{
    const auto& universe = m_market.universe();
    auto index = universe.find(code, universeMarket(market));
    if (!index)
        return std::nullopt;
    const auto shift = std::llround(marketDayShift(universe, Clock::current().now()) / kDay);
    return universe.closeOf(*index, SimCalendar::dateOfCivilDay(SimCalendar::civilDayOfDate(std::atoi(date.c_str())) + shift));
}

std::vector<SimTradeBook::Stock> SimTradeBook::aShares(size_t count) const
{
    std::vector<Stock> stocks;
    for (auto& instrument : m_market.universe().instruments()) {
        if (stocks.size() >= count)
            break;
        if (auto stock = stockOfCode(instrument.code); stock && stock->name == instrument.name)
            stocks.push_back(*stock);
    }
    return stocks;
}

bool SimTradeBook::requestCoversDate(const SimRequest& request, const std::string& date)
{
    const auto& p = request.parameters;
    return dateInRange(date, rangeEnd(p.valueOr("strdate", p.valueOr("begin_date"))), rangeEnd(p.valueOr("enddate", p.valueOr("end_date"))));
}

std::optional<SimTradeBook::Stock> SimTradeBook::delistingStock() const
{
    for (auto& instrument : m_market.universe().instruments()) {
        if (instrument.name.starts_with("ST")) {
            if (auto stock = stockOfCode(instrument.code); stock && stock->name == instrument.name)
                return stock;
        }
    }
    return std::nullopt;
}

std::string SimTradeBook::marketNameOf(const std::string& market) { return marketName(market); }

std::string SimTradeBook::shareholderOf(bool credit, const std::string& market) const { return secuidOf(m_accounts, credit, market); }

SimReply SimTradeBook::answer(const SimRequest& request, int subFunction)
{
    if (auto refused = m_accounts.checkSession(request))
        return *refused;
    checkCrossings();
    // The session names the fund account; the credit side is the credit fund account's.
    const bool credit = request.parameters.valueOr("fund_account") == m_accounts.creditAccount;
    const std::string from = rangeEnd(request.parameters.valueOr("strdate", request.parameters.valueOr("begin_date")));
    const std::string to = rangeEnd(request.parameters.valueOr("enddate"));
    // Today's lists are capped by "request_num", the date-range lists by "count"; no cap when absent.
    const int64_t limit = std::max<int64_t>(0,
        SimParameters::wholeNumber(request.parameters.valueOr(request.parameters.contains("request_num") ? "request_num" : "count")).value_or(0));
    SimTradeLists lists(*this);
    switch (subFunction) {
    case 2:
        // The other book's value is asked for before this book's lock is taken.
        return SimReply({ lists.balanceSet(credit, !credit && m_otherHoldingsValue ? m_otherHoldingsValue() : 0) });
    case 3:
    case 629: {
        // The collateral transfer lists (the normal side with "creditid=0", the credit side with "getNum")
        // read the name as "stkname".
        const bool collateral = request.parameters.valueOr("creditid") == "0" || request.parameters.contains("getNum");
        // The pledge forms ask for one stock's available quantity by "stock_code".
        return SimReply({ lists.holdingSet(credit, collateral, subFunction == 3 ? request.parameters.valueOr("stock_code") : std::string()) });
    }
    case 13:
        return SimReply({ m_accounts.shareholderSet(request.parameters.valueOr("fund_account"), credit) });
    case 15:
        return SimReply({ lists.todayOrderSet(credit, limit, true) });
    case 627:
        // The orders kept elsewhere are asked for before the book's lock is taken.
        return SimReply({ lists.todayOrderSet(credit, limit, false, m_otherOrders && !credit ? m_otherOrders() : std::vector<Order>()) });
    case 9:
    case 628:
        return SimReply({ lists.todayDealSet(credit, limit) });
    case 18:
        return SimReply({ lists.historyOrderSet(credit, from, to, limit) });
    case 10:
        if (request.parameters.valueOr("exchange_type") == "G" && m_hongKongDeals)
            return m_hongKongDeals(request);
        return SimReply({ lists.historyDealSet(credit, from, to, limit) });
    case 11:
        return SimReply({ lists.flowSet(credit, from, to) });
    case 626:
        return SimReply({ lists.cancellableSet(credit) });
    case 8:
        if (!credit)
            return SimReply::error(kCreditOnly);
        return SimReply({ lists.cancellableSet(true, true) });
    case 7: {
        if (!credit)
            return SimReply::error(kCreditOnly);
        const std::string number = request.parameters.valueOr("ordersno");
        if (auto refused = cancelOrder(true, number))
            return SimReply::error(*refused);
        auto done = setOf({ { "ordersno", "委托编号" } });
        done.addRecord(cells({ number }));
        return SimReply({ done });
    }
    case 41:
        return SimReply({ fundShareSet(credit, request.receivedAt) });
    default: {
        const std::string number = request.parameters.valueOr("ordersno");
        if (auto refused = cancelOrder(credit, number))
            return SimReply::error(*refused);
        auto done = setOf({ { "ordersno", "委托编号" } });
        done.addRecord(cells({ number }));
        return SimReply({ done });
    }
    }
}

void SimTradeBook::fill()
{
    if (m_filled)
        return;
    m_filled = true;
    m_normal = sampleAccount(false);
    m_credit = sampleAccount(true);
    fillTransfers();
    fillMeetings();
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
    // The seeded day lies behind the market's present moment (a frozen universe's one moment): today's
    // orders and deals sit at their usual times once the market has passed them, and are spread over the
    // trading time it has run before that; before the open, and on a day without trading, today has none.
    const double now = Clock::current().now();
    const double marketNow = m_market.universe().marketTime(now);
    const double marketDayStart = SimMarketUniverse::beijingDayStart(marketNow);
    const SimExchange::Session session = SimExchange::sessionAt(false, marketNow);
    const bool todayTraded = session == SimExchange::Session::Trading || session == SimExchange::Session::Break
        || session == SimExchange::Session::ClosingCall
        || (session == SimExchange::Session::Closed && SimExchange::sessionAt(false, marketDayStart + 10 * 3600) != SimExchange::Session::Closed);
    const double second = marketNow - marketDayStart;
    const double opened = std::clamp(second - (9 * 3600 + 1800), 0.0, 7200.0) + std::clamp(second - 13 * 3600, 0.0, 7200.0);
    constexpr double kLastOfToday = 1950; // 10:02:30, the day's last seeded order, in trading seconds from 09:30
    auto todayAt = [&](double sinceOpen) {
        const double at = std::floor(std::min(sinceOpen, sinceOpen * opened / kLastOfToday));
        return SimExchange::timeText(SimMarketUniverse::beijingDayStart(now) + 9 * 3600 + 1800 + at);
    };
    const size_t kept = credit ? std::min<size_t>(2, picks.size()) : picks.size();
    for (size_t i = 0; i < kept; ++i) {
        Holding holding = picks[i];
        holding.amount = 1000 * static_cast<int64_t>(i + 1) + (credit ? 500 : 0);
        // Nothing is pledged; the first holding's 100 shares bought today (the day's seeded buy) are held
        // back from sale by that order until tomorrow.
        holding.enable = holding.amount;
        account.holdings.push_back(holding);
    }
    // The seeded day holds no cash: its open order is a sale, which holds shares, and it sold nothing, so
    // the whole cash is usable and withdrawable. Orders, deals and sales move these from here.
    account.cash = {
        { "0", "人民币", credit ? 80000.00 : 125680.50, credit ? 80000.00 : 125680.50, 0, today() },
        { "1", "港币", credit ? 0 : 5200.00, credit ? 0 : 5200.00, 0, today() },
        { "2", "美元", credit ? 0 : 830.40, credit ? 0 : 830.40, 0, today() },
    };
    if (!credit) {
        // Fund shares (open-end) and units (a money-market fund and a listed one traded on the exchanges),
        // named and valued as the universe has the funds.
        const auto& universe = m_market.universe();
        for (auto [code, shares] : { std::pair<const char*, double>("160105", 12000.00), std::pair<const char*, double>("519066", 5000.00),
                 std::pair<const char*, double>("159001", 20000.00), std::pair<const char*, double>("160106", 5000.00) }) {
            if (const SimFundProfile* profile = universe.fund(code)) {
                account.funds.push_back({ code, universe.instruments()[profile->instrument].name, profile->company, shares,
                    universe.publishedNetValue(profile->instrument, Clock::current().now()).latest });
            }
        }
    }
    // Today's orders, and earlier orders and deals over the last six weeks, priced from the stock's path at
    // their moment: a deal at the price then, an order left open or withdrawn a little above it, all on the
    // tick and inside that day's limits. An earlier order falling on a day without trading is the trading
    // day's before it.
    // The moments are the market's: a frozen universe shows one fixed day whatever the clock, so there the
    // days are laid back from that day (the dates stay the clock's), and today's orders lie inside the
    // limits its quotes, order forms and exchange show.
    const double marketShift = marketDayShift(m_market.universe(), now);
    int serial = credit ? 9001 : 1001;
    enum Outcome { Dealt, Open, Withdrawn };
    auto order = [&](size_t pick, const char* bsflag, int64_t qty, Outcome outcome, int daysBefore, const std::string& time, double above) {
        if (pick >= account.holdings.size())
            return;
        auto& holding = account.holdings[pick];
        double dayStart = SimMarketUniverse::beijingDayStart(now) - daysBefore * kDay;
        while (daysBefore > 0 && SimExchange::sessionAt(false, dayStart + 10 * 3600) == SimExchange::Session::Closed)
            dayStart -= kDay, ++daysBefore;
        const int hhmmss = std::atoi(time.c_str());
        double price = 10, unit = 0.01, up = 10, down = 10;
        auto& universe = m_market.universe();
        if (auto index = universe.find(holding.code, universeMarket(holding.market))) {
            auto quote = universe.quoteAtWallTime(*index,
                marketShift + dayStart + hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100);
            unit = std::pow(10.0, -universe.instruments()[*index].decimals);
            price = static_cast<double>(quote.latest) * unit;
            up = static_cast<double>(quote.limitUp) * unit;
            down = static_cast<double>(quote.limitDown) * unit;
        }
        price = std::clamp(std::round(price * (1 + above) / unit) * unit, down, up);
        Order made { number(serial++), holding.code, stockName(holding.code, holding.market), holding.market, bsflag,
            price, qty, outcome == Dealt ? qty : 0, outcome == Withdrawn ? qty : 0, today(daysBefore), time };
        // One left open rests on the exchange like any other: it holds back what it sells, deals when the
        // market comes to it and lapses at the close.
        made.reserved = outcome == Open;
        account.orders.push_back(made);
    };
    // The buys add up to each holding: the first buy is what the later ones leave.
    for (size_t i = 0; i < account.holdings.size(); ++i) {
        const int64_t later = (i % 2 ? 0 : 200) + (i == 0 && todayTraded ? 100 : 0);
        order(i, "买入", account.holdings[i].amount - later, Dealt, 40 - static_cast<int>(i) * 7, "093512", 0);
        if (i % 2)
            order(i, "卖出", 200, Withdrawn, 12 - static_cast<int>(i) * 2, "101503", 0.03);
        else
            order(i, "买入", 200, Dealt, 12 - static_cast<int>(i) * 2, "101503", 0);
    }
    if (todayTraded) {
        order(0, "买入", 100, Dealt, 0, todayAt(901), 0);
        order(1, "卖出", 500, Open, 0, todayAt(kLastOfToday), 0.05);
    }
    for (auto& made : account.orders) {
        if (made.dealt > 0)
            made.charges = exchange.charges(made.market == "1", made.bsflag == "卖出", amountOf(made));
    }
    // A holding's cost price is what its buys cost, fees included, per share.
    for (auto& holding : account.holdings) {
        double paid = 0;
        int64_t bought = 0;
        for (auto& made : account.orders) {
            if (made.code == holding.code && made.bsflag == "买入" && made.dealt > 0)
                paid += clearingOf(made), bought += made.dealt;
        }
        holding.costPrice = bought > 0 ? paid / static_cast<double>(bought) : lastPrice(holding);
    }
    return account;
}

void SimTradeBook::seedCashJournal(Account& account, const std::vector<Transfer>& transfers) const
{
    struct Dated {
        std::string date;
        std::string time;
        Flow flow;
    };
    std::vector<Dated> moves;
    for (auto& made : account.orders) {
        if (made.dealt == 0)
            continue;
        const double moved = clearingOf(made);
        const bool buy = made.bsflag == "买入";
        moves.push_back({ made.date, dealTimeOf(made), { made.date, "0", buy ? "证券买入" : "证券卖出", buy ? -moved : moved, 0, made.code, made.name } });
    }
    for (auto& line : transfers) {
        // The account's own cash moves: in when it is the receiving side.
        const bool in = line.bank ? line.business == "银行转证券" : line.toAccount == (line.credit ? m_accounts.creditAccount : m_accounts.normalAccount);
        moves.push_back({ line.date, line.time, { line.date, line.moneyType, line.business, in ? line.amount : -line.amount, 0, {}, {}, line } });
    }
    std::stable_sort(moves.begin(), moves.end(), [](const Dated& a, const Dated& b) { return std::tie(a.date, a.time) < std::tie(b.date, b.time); });
    // Each currency's balances after, ending at the cash it holds now.
    for (auto& cash : account.cash) {
        double running = cash.current;
        for (auto it = moves.rbegin(); it != moves.rend(); ++it) {
            if (it->flow.moneyType != cash.moneyType)
                continue;
            it->flow.balanceAfter = SimExchange::fen(running);
            running -= it->flow.amount;
        }
    }
    account.flows.clear();
    for (auto& move : moves)
        account.flows.push_back(std::move(move.flow));
}

void SimTradeBook::payIn(bool credit, const std::string& day, double amount, const std::string& summary, const std::string& code, const std::string& name)
{
    withAccount(credit, [&](Account& account) {
        auto& purse = account.purse();
        purse.move(amount);
        account.flows.push_back({ day, "0", summary, amount, purse.current, code, name });
    });
}

bool SimTradeBook::dateInRange(const std::string& date, const std::string& from, const std::string& to)
{
    return (from.empty() || date >= from) && (to.empty() || date <= to);
}

double SimTradeBook::Cash::fetch() const
{
    return std::max(0.0, std::min(current, enable - (heldDay == today() ? held : 0)));
}

void SimTradeBook::Cash::receiveProceeds(double amount)
{
    current = std::round((current + amount) * 100) / 100;
    releaseProceeds(amount);
}

void SimTradeBook::Cash::releaseProceeds(double amount)
{
    const std::string day = today();
    if (heldDay != day)
        held = 0, heldDay = day;
    held = std::round((held + amount) * 100) / 100;
    enable = std::round((enable + amount) * 100) / 100;
}

bool SimTradeBook::Cash::hold(double amount)
{
    amount = std::round(amount * 100) / 100;
    if (amount > enable + 1e-9)
        return false;
    enable = std::round((enable - amount) * 100) / 100;
    return true;
}

void SimTradeBook::Cash::payHeld(double held, double cost)
{
    cost = std::round(cost * 100) / 100;
    current = std::round((current - cost) * 100) / 100;
    enable = std::round((enable + held - cost) * 100) / 100;
}

void SimTradeBook::Cash::unhold(double held) { enable = std::round((enable + held) * 100) / 100; }

void SimTradeBook::Cash::move(double amount)
{
    current = SimExchange::fen(current + amount);
    enable = SimExchange::fen(enable + amount);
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

void SimTradeBook::reset()
{
    std::lock_guard lock(m_mutex);
    m_filled = false;
    m_banksSet = false;
    m_fundAccountsSet = false;
    m_banks.clear();
    m_fundAccounts.clear();
    m_journal.clear();
    m_refusedSweeps.clear();
    m_refusedCancels.clear();
    m_meetingsSet = false;
    m_meetings.clear();
    m_bills.clear();
    m_votes.clear();
    m_refusedMotions.clear();
    m_normal = {};
    m_credit = {};
}

// MARK: Banks, fund accounts and transfers

namespace {

// "moneytype" of the bank functions and of the cash: 0 人民币, 1 港币, 2 美元.
std::string currencyName(const std::string& code) { return code == "0" ? "人民币" : code == "1" ? "港币" : code == "2" ? "美元" : code; }

// An amount as a transfer sends it: digits with at most one point, in whole cents above zero; else the
// refusal's text.
std::variant<double, const char*> transferAmount(const std::string& text)
{
    return SimParameters::yuanAmount(text, { SimTradeBook::kBadTransferAmount, SimTradeBook::kTransferBeyondCents, SimTradeBook::kTransferNotAboveZero });
}

RecordSetWriter acknowledgement(const std::string& serial)
{
    auto set = setOf({ { "entrust_no", "委托编号" } });
    set.addRecord(cells({ serial }));
    return set;
}

}

void SimTradeBook::fillTransfers()
{
    const std::string main = m_accounts.normalAccount;
    const std::string creditAccount = m_accounts.creditAccount;
    if (!m_fundAccountsSet) {
        m_fundAccounts = {
            { main, "工商银行", "1002", true, "0", 0, 0 },
            { main + "1", "建设银行", "1005", false, "0", 20500.00, 20000.00 },
            { main + "2", "招商银行", "1008", false, "0", 8300.50, 8300.50 },
        };
    }
    if (!m_banksSet)
        m_banks = demoBanks();
    // The earlier transfers lie on trading days before the clock: one of an earlier day that did not trade
    // is the trading day's before it, and today's are there only on a trading day whose moment has come.
    const int32_t todayDate = std::atoi(today().c_str());
    const bool todayTrades = SimMarketUniverse::dateOf(SimMarketUniverse::tradingDayOf(todayDate)) == todayDate;
    const std::string now = timeNow();
    std::vector<Transfer> normal, credit;
    auto seed = [&](int daysBefore, const char* time, bool bank, bool onCredit, const char* business, const std::string& account,
                    const std::string& to, const std::string& bankName, double amount) {
        if (daysBefore == 0 && (!todayTrades || now < time))
            return;
        const int32_t date = SimMarketUniverse::dateOf(SimMarketUniverse::tradingDayOf(std::atoi(today(daysBefore).c_str())));
        Transfer line { number(m_nextSerial++), number(date), time, bank, onCredit, business, account, to, bankName, "0", amount, {} };
        // Lines that move the main or the credit account's cash go into its cash journal.
        if (onCredit)
            credit.push_back(line);
        else if (account == main || to == main)
            normal.push_back(line);
        else
            m_journal.push_back(line);
    };
    seed(28, "093015", true, false, "银行转证券", main, {}, "工商银行", 50000.00);
    seed(12, "141020", true, false, "证券转银行", main, {}, "工商银行", 3000.00);
    seed(8, "100512", true, false, "银行转证券", main + "1", {}, "建设银行", 8000.00);
    seed(6, "103000", false, false, "资金划拨", main, main + "1", {}, 5000.00);
    seed(0, "091230", true, false, "银行转证券", main, {}, "工商银行", 2000.00);
    seed(0, "092500", false, false, "资金划拨", main + "2", main, {}, 1000.00);
    seed(28, "093015", true, true, "银行转证券", creditAccount, {}, "工商银行", 50000.00);
    seed(15, "103020", true, true, "银行转证券", creditAccount, {}, "工商银行", 30000.00);
    seedCashJournal(m_normal, normal);
    seedCashJournal(m_credit, credit);
}

std::vector<SimTradeBook::Bank> SimTradeBook::demoBanks() const
{
    const std::string main = m_accounts.normalAccount;
    return {
        { "1002", "工商银行", "0", { 1, 2, 4 }, true, true, main, "135790", 268000.00, false },
        { "1005", "建设银行", "0", { 1, 2, 4 }, true, false, main + "1", "", 52000.00, false },
        { "1008", "招商银行", "0", { 1, 2 }, false, false, main + "2", "", 9100.00, false },
        { "1003", "中国银行", "1", { 1, 2, 4 }, true, true, main, "135790", 12000.00, false },
        { "1002", "工商银行", "0", { 1, 2, 4 }, true, true, m_accounts.creditAccount, "135790", 150000.00, true },
    };
}

std::vector<SimTradeBook::Bank> SimTradeBook::banks()
{
    std::lock_guard lock(m_mutex);
    fill();
    return m_banks;
}

void SimTradeBook::setBanks(std::vector<Bank> banks)
{
    std::lock_guard lock(m_mutex);
    fill();
    m_banks = std::move(banks);
    m_banksSet = true;
}

std::vector<SimTradeBook::FundAccount> SimTradeBook::fundAccounts()
{
    std::lock_guard lock(m_mutex);
    fill();
    return m_fundAccounts;
}

void SimTradeBook::setFundAccounts(std::vector<FundAccount> accounts)
{
    std::lock_guard lock(m_mutex);
    fill();
    m_fundAccounts = std::move(accounts);
    m_fundAccountsSet = true;
}

std::vector<SimTradeBook::Transfer> SimTradeBook::journal()
{
    std::lock_guard lock(m_mutex);
    fill();
    return transferLines();
}

std::vector<SimTradeBook::Transfer> SimTradeBook::transferLines() const
{
    std::vector<Transfer> lines = m_journal;
    for (const Account* account : { &m_normal, &m_credit }) {
        for (auto& flow : account->flows) {
            if (flow.transfer)
                lines.push_back(*flow.transfer);
        }
    }
    // By day and time; lines of the same second in the order they were numbered.
    auto key = [](const Transfer& line) { return std::make_tuple(line.date, line.time, line.serial.size(), line.serial); };
    std::stable_sort(lines.begin(), lines.end(), [&](const Transfer& a, const Transfer& b) { return key(a) < key(b); });
    return lines;
}

void SimTradeBook::recordTransfer(Transfer line, Account* account, double signedAmount, double balanceAfter)
{
    if (!account) {
        m_journal.push_back(std::move(line));
        return;
    }
    account->flows.push_back({ line.date, line.moneyType, line.business, signedAmount, balanceAfter, {}, {}, std::move(line) });
}

void SimTradeBook::refuseSweepOf(const std::string& fundAccount)
{
    std::lock_guard lock(m_mutex);
    m_refusedSweeps.insert(fundAccount);
}

void SimTradeBook::refuseCancelOf(const std::string& ordersNo)
{
    std::lock_guard lock(m_mutex);
    m_refusedCancels.insert(ordersNo);
}

std::string SimTradeBook::addOpenOrder(bool credit, const std::string& code, const std::string& market, int64_t qty)
{
    std::lock_guard lock(m_mutex);
    fill();
    auto& orders = (credit ? m_credit : m_normal).orders;
    const std::string ordersNo = number((credit ? 9501 : 1501) + static_cast<int64_t>(orders.size()));
    orders.push_back({ ordersNo, code, stockName(code, market), market, "买入", 10.00, qty, 0, 0, today(), "103000" });
    return ordersNo;
}

SimTradeBook::Cash* SimTradeBook::mainCash(bool credit, const std::string& moneyType)
{
    for (auto& cash : (credit ? m_credit : m_normal).cash) {
        if (cash.moneyType == moneyType)
            return &cash;
    }
    return nullptr;
}

SimTradeBook::FundAccount* SimTradeBook::fundAccount(const std::string& number)
{
    for (auto& account : m_fundAccounts) {
        if (account.fundAccount == number)
            return &account;
    }
    return nullptr;
}

std::string SimTradeBook::nextSerial() { return number(m_nextSerial++); }

SimReply SimTradeBook::transferAnswer(const SimRequest& request, int subFunction)
{
    if (m_riding) {
        if (auto riding = m_riding(request, subFunction))
            return *riding;
    }
    if (auto refused = m_accounts.checkSession(request))
        return *refused;
    checkCrossings();
    // The session names the fund account; votes are its holder's.
    const bool credit = request.parameters.valueOr("fund_account") == m_accounts.creditAccount;
    std::lock_guard lock(m_mutex);
    fill();
    switch (subFunction) {
    case 20:
        return bankList(request);
    case 21:
        return bankTransfer(request);
    case 67:
        return bankBalanceQuery(request);
    case 111:
        return fundAccountList();
    case 112:
        return fundTransfer(request);
    case 121:
        return sweep(request);
    case 274:
        return meetingList();
    case 273:
        return voteCodeList(request);
    case 275:
        return castVoteList(credit);
    case 278:
    case 270:
        return castVotes(request, subFunction, credit);
    default:
        return journalSet(request, subFunction);
    }
}

SimReply SimTradeBook::bankList(const SimRequest& request)
{
    const bool credit = request.parameters.valueOr("creditid") == "1";
    // Read by position: 0 code, 1 name, 2 currency, 3 kind, 4 fund password, 5 bank password, 6 fund account.
    auto set = setOf({ { "bankcode", "银行代码" }, { "bankname", "银行名称" }, { "moneytype", "币种" }, { "banktrantype", "转账类型" },
        { "fundpwd_flag", "资金密码标志" }, { "bankpwd_flag", "银行密码标志" }, { "fund_account", "资金账号" } });
    for (auto& bank : m_banks) {
        if (bank.credit != credit)
            continue;
        for (int kind : bank.kinds) {
            set.addRecord(cells({ bank.code, bank.name, bank.moneyType, number(kind), bank.fundPasswordNeeded ? "1" : "0",
                bank.bankPasswordNeeded ? "1" : "0", bank.fundAccount }));
        }
    }
    return SimReply({ set });
}

SimReply SimTradeBook::bankTransfer(const SimRequest& request)
{
    const auto& p = request.parameters;
    const bool credit = p.valueOr("creditid") == "1";
    const std::string kindText = p.valueOr("banktrantype");
    if (kindText != "1" && kindText != "2")
        return SimReply::error("转账类型错误");
    const int kind = kindText == "1" ? 1 : 2;
    // The session names the fund account the money moves on (the client puts the bank's there).
    const std::string account = p.valueOr("fund_account");
    Bank* bank = nullptr;
    for (auto& candidate : m_banks) {
        bool serves = std::find(candidate.kinds.begin(), candidate.kinds.end(), kind) != candidate.kinds.end();
        if (candidate.credit == credit && candidate.code == p.valueOr("bankcode") && serves && (credit || candidate.fundAccount == account)) {
            bank = &candidate;
            break;
        }
    }
    if (!bank)
        return SimReply::error("银行代码错误");
    if (p.valueOr("moneytype") != bank->moneyType)
        return SimReply::error("币种与银行账户不符");
    auto typed = transferAmount(p.valueOr("tranamt"));
    if (auto* refused = std::get_if<const char*>(&typed))
        return SimReply::error(*refused);
    const double amount = std::get<double>(typed);
    if (kind == 1 && bank->bankPasswordNeeded && p.valueOr("bankpwd") != bank->bankPassword)
        return SimReply::error("银行密码错误");
    if (kind == 2 && bank->fundPasswordNeeded && !m_accounts.passwordMatches(credit, SimTradeAccounts::PasswordKind::Fund, p.valueOr("fundpwd")))
        return SimReply::error("资金密码错误");

    if (kind == 1 && bank->balance < amount)
        return SimReply::error("银行余额不足");

    const double signedAmount = kind == 1 ? amount : -amount;
    // The main or credit account's cash journal has it when their cash moved.
    Account* moved = nullptr;
    double balanceAfter = 0;
    FundAccount* auxiliary = credit ? nullptr : fundAccount(bank->fundAccount);
    if (auxiliary && !auxiliary->main) {
        if (bank->moneyType != "0")
            return SimReply::error("该账户不支持此币种");
        if (kind == 2 && auxiliary->enable + 1e-9 < amount)
            return SimReply::error("可取资金不足");
        auxiliary->current = SimExchange::fen(auxiliary->current + signedAmount);
        auxiliary->enable = SimExchange::fen(auxiliary->enable + signedAmount);
    } else {
        Cash* cash = mainCash(credit, bank->moneyType);
        if (!cash)
            return SimReply::error("该账户不支持此币种");
        if (kind == 2 && cash->fetch() + 1e-9 < amount)
            return SimReply::error("可取资金不足");
        cash->move(signedAmount);
        moved = credit ? &m_credit : &m_normal;
        balanceAfter = cash->current;
    }
    bank->balance = SimExchange::fen(bank->balance - signedAmount);
    Transfer line { nextSerial(), today(), timeNow(), true, credit, kind == 1 ? "银行转证券" : "证券转银行", bank->fundAccount, {}, bank->name,
        bank->moneyType, amount, {} };
    const std::string serial = line.serial;
    recordTransfer(std::move(line), moved, signedAmount, balanceAfter);
    return SimReply({ acknowledgement(serial) });
}

SimReply SimTradeBook::bankBalanceQuery(const SimRequest& request)
{
    const auto& p = request.parameters;
    const bool credit = p.valueOr("creditid") == "1";
    Bank* bank = nullptr;
    for (auto& candidate : m_banks) {
        bool serves = std::find(candidate.kinds.begin(), candidate.kinds.end(), 4) != candidate.kinds.end();
        if (candidate.credit == credit && candidate.code == p.valueOr("bankcode") && serves) {
            bank = &candidate;
            break;
        }
    }
    if (!bank)
        return SimReply::error("银行代码错误");
    // The query carries the normal account's trade password on both sides.
    if (!m_accounts.passwordMatches(false, SimTradeAccounts::PasswordKind::Trade, p.valueOr("fundpwd")))
        return SimReply::error("资金密码错误");
    if (bank->bankPasswordNeeded && p.valueOr("bankpwd") != bank->bankPassword)
        return SimReply::error("银行密码错误");
    std::string serial = nextSerial();
    m_journal.push_back({ serial, today(), timeNow(), true, credit, "查询银行余额", bank->fundAccount, {}, bank->name, bank->moneyType, 0,
        "银行余额:" + money(bank->balance) });
    return SimReply({ acknowledgement(serial) });
}

SimReply SimTradeBook::fundAccountList()
{
    auto set = setOf({ { "fund_account", "资金账号" }, { "bank_name", "银行名称" }, { "bankcode", "银行代码" }, { "main_flag", "主副标志" },
        { "asset_prop", "资产属性" }, { "moneytype", "币种" }, { "current_balance", "资金余额" }, { "fundavl", "可用资金" } });
    for (auto& account : m_fundAccounts) {
        double current = account.current;
        double enable = account.enable;
        if (account.main) {
            if (Cash* cash = mainCash(false, "0")) {
                current = cash->current;
                enable = cash->enable;
            }
        }
        set.addRecord(cells({ account.fundAccount, account.bankName, account.bankCode, account.main ? "1" : "0", account.assetProp, "0",
            money(current), money(enable) }));
    }
    return SimReply({ set });
}

SimReply SimTradeBook::fundTransfer(const SimRequest& request)
{
    const auto& p = request.parameters;
    if (!m_accounts.passwordMatches(false, SimTradeAccounts::PasswordKind::Trade, p.valueOr("trdpwd")))
        return SimReply::error(SimTradeAccounts::kWrongPassword);
    FundAccount* from = fundAccount(p.valueOr("fund_account_s"));
    FundAccount* to = fundAccount(p.valueOr("fund_account_d"));
    if (!from || !to)
        return SimReply::error(SimTradeAccounts::kUnknownAccount);
    if (from == to)
        return SimReply::error("转出与转入账号不能相同");
    if (p.valueOr("money_type") != "0")
        return SimReply::error("该账户不支持此币种");
    auto typed = transferAmount(p.valueOr("tranamt"));
    if (auto* refused = std::get_if<const char*>(&typed))
        return SimReply::error(*refused);
    const double amount = std::get<double>(typed);
    Cash* mainRmb = mainCash(false, "0");
    auto available = [&](FundAccount& account) { return account.main && mainRmb ? mainRmb->fetch() : account.enable; };
    if (available(*from) + 1e-9 < amount)
        return SimReply::error("可用资金不足");
    Transfer line { nextSerial(), today(), timeNow(), false, false, "资金划拨", from->fundAccount, to->fundAccount, {}, "0", amount, {} };
    const std::string serial = line.serial;
    moveBetween(*from, *to, amount, std::move(line));
    return SimReply({ acknowledgement(serial) });
}

void SimTradeBook::moveBetween(FundAccount& from, FundAccount& to, double amount, Transfer line)
{
    Cash* mainRmb = mainCash(false, "0");
    auto move = [&](FundAccount& account, double delta) {
        if (account.main && mainRmb) {
            mainRmb->move(delta);
        } else {
            account.current = SimExchange::fen(account.current + delta);
            account.enable = SimExchange::fen(account.enable + delta);
        }
    };
    move(from, -amount);
    move(to, amount);
    // The main account's cash journal has it when its cash moved.
    const bool mainMoved = mainRmb && (from.main || to.main);
    recordTransfer(std::move(line), mainMoved ? &m_normal : nullptr, from.main ? -amount : amount, mainMoved ? mainRmb->current : 0);
}

SimReply SimTradeBook::sweep(const SimRequest& request)
{
    const auto& p = request.parameters;
    if (!m_accounts.passwordMatches(false, SimTradeAccounts::PasswordKind::Trade, p.valueOr("trdpwd")))
        return SimReply::error(SimTradeAccounts::kWrongPassword);
    FundAccount* main = fundAccount(p.valueOr("mainfundid"));
    if (!main || !main->main)
        return SimReply::error("主资金账号错误");
    auto count = SimParameters::wholeNumber(p.valueOr("num"));
    if (!count || *count <= 0 || *count > 100)
        return SimReply::error("汇集账户数目错误");
    SimReply reply;
    for (int64_t i = 0; i < *count; ++i) {
        const std::string index = number(i);
        FundAccount* account = fundAccount(p.valueOr("fundid" + index));
        auto typed = transferAmount(p.valueOr("amount" + index));
        const double* amount = std::get_if<double>(&typed);
        if (!account || account->main) {
            reply.sets.push_back(SimReply::errorSet("非辅助资金账号"));
        } else if (m_refusedSweeps.contains(account->fundAccount)) {
            reply.sets.push_back(SimReply::errorSet("账户状态异常"));
        } else if (p.valueOr("moneytype" + index) != "0") {
            reply.sets.push_back(SimReply::errorSet("只汇集人民币资金"));
        } else if (!amount) {
            reply.sets.push_back(SimReply::errorSet(std::get<const char*>(typed)));
        } else if (*amount > account->enable + 1e-9) {
            reply.sets.push_back(SimReply::errorSet("可用资金不足"));
        } else {
            moveBetween(*account, *main, *amount,
                { nextSerial(), today(), timeNow(), false, false, "资金汇集", account->fundAccount, main->fundAccount, {}, "0", *amount, {} });
            auto set = setOf({ { "fund_account", "资金账号" }, { "occur_balance", "汇集金额" } });
            set.addRecord(cells({ account->fundAccount, money(*amount) }));
            reply.sets.push_back(set);
        }
    }
    return reply;
}

SimReply SimTradeBook::journalSet(const SimRequest& request, int subFunction)
{
    const auto& p = request.parameters;
    const bool credit = p.valueOr("creditid") == "1";
    const bool todayOnly = subFunction == 113 || subFunction == 114;
    const bool bankJournal = subFunction == 114 || subFunction == 25 || subFunction == 22;
    if (subFunction == 22 && (!credit || p.valueOr("fund_account") != m_accounts.creditAccount))
        return SimReply::error(kCreditOnly);
    const std::string from = todayOnly ? today() : rangeEnd(p.valueOr("strdate", p.valueOr("begin_date")));
    const std::string to = todayOnly ? today() : rangeEnd(p.valueOr("enddate"));
    // The bank journals are of one fund account: the last one named (the history query names it after the session).
    auto named = p.values("fund_account");
    const std::string account = named.empty() ? std::string() : named.back();

    RecordSetWriter set;
    if (bankJournal) {
        set = setOf({ { "init_date", "发生日期" }, { "occur_time", "发生时间" }, { "business_name", "业务名称" }, { "bank_name", "银行名称" },
            { "occur_balance", "发生金额" }, { "~moneytype", "币种" }, { "fund_account", "资金账号" }, { "status", "处理状态" },
            { "remark", "备注" }, { "serial_no", "流水号" }, { "poststr", "定位串" } });
    } else {
        set = setOf({ { "init_date", "发生日期" }, { "occur_time", "发生时间" }, { "business_name", "业务名称" }, { "fund_account_s", "转出账号" },
            { "fund_account_d", "转入账号" }, { "occur_balance", "发生金额" }, { "~moneytype", "币种" }, { "status", "处理状态" },
            { "serial_no", "流水号" }, { "poststr", "定位串" } });
    }
    int position = 1;
    // Newest first.
    const std::vector<Transfer> lines = transferLines();
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        const Transfer& line = *it;
        if (line.bank != bankJournal || line.credit != credit || !dateInRange(line.date, from, to))
            continue;
        if (bankJournal) {
            if (!credit && line.fundAccount != account)
                continue;
            set.addRecord(cells({ line.date, line.time, line.business, line.bankName, money(line.amount), currencyName(line.moneyType),
                line.fundAccount, "成功", line.remark, line.serial, number(position++) }));
        } else {
            set.addRecord(cells({ line.date, line.time, line.business, line.fundAccount, line.toAccount, money(line.amount),
                currencyName(line.moneyType), "成功", line.serial, number(position++) }));
        }
    }
    return SimReply({ set });
}

// MARK: Shareholder meetings and votes

void SimTradeBook::fillMeetings()
{
    if (!m_meetingsSet) {
        // On trading days around the clock's: the meetings of the first Shenzhen and Shanghai companies the
        // customer holds (the seed decides which) and of one it does not hold are still to come, each with
        // its record date before today, so votes are taken now; another's meeting was on the trading day
        // before today, closed.
        const int64_t day = SimMarketUniverse::tradingDayOf(std::atoi(today().c_str()));
        auto on = [](int64_t tradingDay) { return number(SimMarketUniverse::dateOf(tradingDay)); };
        auto held = [&](const char* market) {
            auto holding = std::find_if(m_normal.holdings.begin(), m_normal.holdings.end(), [&](const Holding& h) { return h.market == market; });
            return holding == m_normal.holdings.end() ? std::optional<Holding>() : std::optional<Holding>(*holding);
        };
        m_meetings.clear();
        if (auto shenzhen = held("0")) {
            m_meetings.push_back({ stockName(shenzhen->code, "0"), "A股", shenzhen->code, "0", "2026年第一次临时股东大会", "M1001", on(day + 2),
                on(day - 1) });
        }
        m_meetings.push_back({ "读者传媒", "A股", "603999", "1",
            "2025年年度股东大会暨关于修订公司章程及董事会议事规则、监事会议事规则和独立董事工作制度的会议", "M2001", on(day + 3), on(day - 1) });
        m_meetings.push_back({ "南岭电力", "B股", "200999", "2", "2026年第一次临时股东大会", "M3001", on(day - 1), on(day - 3) });
        if (auto shanghai = held("1")) {
            m_meetings.push_back({ stockName(shanghai->code, "1"), "A股", shanghai->code, "1", "2026年第二次临时股东大会", "M4001", on(day + 4),
                on(day - 2) });
        }
    }
    m_bills.clear();
    for (auto& meeting : m_meetings) {
        const std::string code = "7" + meeting.code.substr(1);
        m_bills.push_back({ meeting.meetingSeq, code, "1", "关于" + meeting.companyName + "2025年度报告的议案" });
        m_bills.push_back({ meeting.meetingSeq, code, "2", "关于续聘会计师事务所的议案" });
        m_bills.push_back({ meeting.meetingSeq, code, "3", "关于选举董事的议案" });
    }
}

std::vector<SimTradeBook::Meeting> SimTradeBook::meetings()
{
    std::lock_guard lock(m_mutex);
    fill();
    return m_meetings;
}

void SimTradeBook::setMeetings(std::vector<Meeting> meetings)
{
    std::lock_guard lock(m_mutex);
    fill();
    m_meetings = std::move(meetings);
    m_meetingsSet = true;
    fillMeetings();
}

std::vector<SimTradeBook::Bill> SimTradeBook::bills()
{
    std::lock_guard lock(m_mutex);
    fill();
    return m_bills;
}

std::vector<SimTradeBook::Vote> SimTradeBook::votes()
{
    std::lock_guard lock(m_mutex);
    fill();
    return m_votes;
}

void SimTradeBook::refuseVotesOn(const std::string& motion)
{
    std::lock_guard lock(m_mutex);
    m_refusedMotions.insert(motion);
}

bool SimTradeBook::votingClosed(const Meeting& meeting) { return meeting.dealStatus == "1" || today() > meeting.beginDate; }

int64_t SimTradeBook::heldAtCloseOf(const Account& account, const std::string& code, const std::string& market, const std::string& day)
{
    int64_t held = 0;
    // Shares of a new issue not yet listed (a paid winning, named by the book itself) came with no order
    // to date them: they were allotted after any record date the seeded meetings have, so they never count.
    for (auto& holding : account.holdings) {
        if (holding.code == code && holding.market == market && holding.name.empty())
            held += holding.amount;
    }
    for (auto& order : account.orders) {
        if (order.code != code || order.market != market || order.subscription || order.date <= day)
            continue;
        if (buys(order.bsflag))
            held -= order.sharesBought(order.date);
        else if (deliversShares(order.bsflag))
            held += order.dealt;
    }
    return std::max<int64_t>(0, held);
}

std::optional<std::string> SimTradeBook::meetingRefusal(const Meeting& meeting, bool credit) const
{
    if (votingClosed(meeting))
        return voteClosedText(meeting.beginDate);
    // The register of holders is fixed at the record date's close.
    if (today() <= meeting.endDate)
        return voteNotYetText(meeting.endDate);
    const std::string market = meeting.market == "0" || meeting.market == "2" ? "0" : "1";
    if (heldAtCloseOf(credit ? m_credit : m_normal, meeting.code, market, meeting.endDate) <= 0)
        return std::string(kVoteNotHeld);
    return std::nullopt;
}

SimReply SimTradeBook::meetingList()
{
    // The client keys its rows by these descriptions: they are part of the protocol. A meeting whose
    // voting has closed is marked dealt with, which the list leaves out.
    auto set = setOf({ { "company_name", "公司名称" }, { "sort_name", "类别名称" }, { "stkcode", "证券代码" }, { "market", "交易市场" },
        { "meeting_name", "股东大会名称" }, { "meeting_seq", "股东大会编码" }, { "begin_date", "开始日期" }, { "enddate", "结束日期" },
        { "deal_status", "处理状态" } });
    for (auto& meeting : m_meetings) {
        set.addRecord(cells({ meeting.companyName, meeting.sortName, meeting.code, meeting.market, meeting.meetingName, meeting.meetingSeq,
            meeting.beginDate, meeting.endDate, votingClosed(meeting) ? "1" : meeting.dealStatus }));
    }
    return SimReply({ set });
}

SimReply SimTradeBook::voteCodeList(const SimRequest& request)
{
    // One record per bill: a code with several bills comes back once per bill.
    const std::string code = request.parameters.valueOr("stock_code");
    const std::string seq = request.parameters.valueOr("meeting_seq");
    auto set = setOf({ { "vote_motion", "议案编号" }, { "vote_info", "议案名称" }, { "en_refcode", "投票代码" }, { "meeting_seq", "股东大会编码" } });
    for (auto& meeting : m_meetings) {
        if (meeting.meetingSeq != seq || meeting.code != code)
            continue;
        for (auto& bill : m_bills) {
            if (bill.meetingSeq == seq)
                set.addRecord(cells({ bill.motion, bill.info, bill.voteCode, bill.meetingSeq }));
        }
    }
    return SimReply({ set });
}

SimReply SimTradeBook::castVoteList(bool credit)
{
    // The votes-cast cards read these descriptions; the choice goes along for any reader that shows it.
    auto set = setOf({ { "company_name", "公司名称" }, { "stkcode", "证券代码" }, { "meeting_name", "股东大会名称" }, { "vote_motion", "投票议案" },
        { "vote_info", "议案名称" }, { "vote_type", "表决意见" }, { "entrust_no", "委托编号" } });
    static const char* const kChoices[] = { "同意", "反对", "弃权" };
    for (auto& vote : m_votes) {
        if (vote.credit != credit)
            continue;
        auto meeting = std::find_if(m_meetings.begin(), m_meetings.end(), [&](const Meeting& m) { return m.meetingSeq == vote.meetingSeq; });
        auto bill = std::find_if(m_bills.begin(), m_bills.end(), [&](const Bill& b) { return b.meetingSeq == vote.meetingSeq && b.motion == vote.motion; });
        const int type = std::atoi(vote.type.c_str());
        set.addRecord(cells({ meeting == m_meetings.end() ? std::string() : meeting->companyName,
            meeting == m_meetings.end() ? std::string() : meeting->code, meeting == m_meetings.end() ? std::string() : meeting->meetingName,
            vote.motion, bill == m_bills.end() ? std::string() : bill->info, type >= 1 && type <= 3 ? kChoices[type - 1] : vote.type,
            vote.entrustNo }));
    }
    return SimReply({ set });
}

void SimTradeBook::addVote(Vote vote)
{
    std::lock_guard lock(m_mutex);
    fill();
    m_votes.push_back(std::move(vote));
}

SimReply SimTradeBook::castVotes(const SimRequest& request, int subFunction, bool credit)
{
    const auto& p = request.parameters;
    const bool shanghai = subFunction == 270;
    const std::string market = p.valueOr("exchange_type");
    if (shanghai ? (market != "1" && market != "3") : (market != "0" && market != "2"))
        return SimReply::error("交易类别错误");
    auto split = [](const std::string& text) {
        std::vector<std::string> parts;
        if (text.empty())
            return parts;
        size_t start = 0;
        for (size_t bar = text.find('|'); bar != std::string::npos; bar = text.find('|', start)) {
            parts.push_back(text.substr(start, bar - start));
            start = bar + 1;
        }
        parts.push_back(text.substr(start));
        return parts;
    };
    auto motions = split(p.valueOr(shanghai ? "noteids" : "entrust_price"));
    auto types = split(p.valueOr(shanghai ? "types" : "entrust_amount"));
    auto seqs = split(p.valueOr(shanghai ? "seqs" : "meeting_seq"));
    if (types.size() != motions.size() || seqs.size() != motions.size())
        return SimReply::error("议案与表决数目不符");
    const std::string voteCode = p.valueOr("stock_code");
    // Each bill is taken, refused for a reason the holder should read (the meeting's, or a second vote on
    // it, this request's or an earlier one, while the first stands), or refused plainly: an unknown bill or
    // choice.
    enum class Outcome { Taken, Refused, Twice, Plain };
    std::vector<Outcome> outcomes;
    std::optional<std::string> reason;
    std::string twice;
    auto castBefore = [&](size_t i) {
        for (size_t j = 0; j < i; ++j) {
            if (outcomes[j] == Outcome::Taken && seqs[j] == seqs[i] && motions[j] == motions[i])
                return true;
        }
        return std::any_of(m_votes.begin(), m_votes.end(), [&](const Vote& vote) {
            return vote.credit == credit && vote.meetingSeq == seqs[i] && vote.voteCode == voteCode && vote.motion == motions[i];
        });
    };
    for (size_t i = 0; i < motions.size(); ++i) {
        bool known = std::any_of(m_bills.begin(), m_bills.end(), [&](const Bill& bill) {
            return bill.motion == motions[i] && bill.meetingSeq == seqs[i] && bill.voteCode == voteCode;
        });
        auto meeting = std::find_if(m_meetings.begin(), m_meetings.end(), [&](const Meeting& m) { return m.meetingSeq == seqs[i]; });
        bool valid = types[i] == "1" || types[i] == "2" || types[i] == "3";
        if (!known || meeting == m_meetings.end() || !valid || m_refusedMotions.contains(motions[i])) {
            outcomes.push_back(Outcome::Plain);
        } else if (auto refused = meetingRefusal(*meeting, credit)) {
            outcomes.push_back(Outcome::Refused);
            reason = reason.value_or(*refused);
        } else if (castBefore(i)) {
            outcomes.push_back(Outcome::Twice);
            twice += motions[i] + " ";
        } else {
            outcomes.push_back(Outcome::Taken);
        }
    }
    // A request none of whose bills can be taken for such reasons is refused whole, saying why; the
    // screen keeps its votes. Otherwise each refused bill's row comes back without a number.
    if (!outcomes.empty() && std::none_of(outcomes.begin(), outcomes.end(), [](Outcome o) { return o == Outcome::Taken || o == Outcome::Plain; }))
        return SimReply::error(reason.value_or(voteTwiceText(twice)));
    auto set = setOf({ { "noteid", "议案编号" }, { "entrust_no", "委托编号" } });
    for (size_t i = 0; i < motions.size(); ++i) {
        std::string entrustNo;
        if (outcomes[i] == Outcome::Taken) {
            entrustNo = nextSerial();
            m_votes.push_back({ seqs[i], voteCode, motions[i], types[i], entrustNo, credit });
        }
        set.addRecord(cells({ motions[i], entrustNo }));
    }
    return SimReply({ set });
}

bool SimTradeBook::buys(const std::string& kind) { return kind == "买入" || kind == "融资买入" || kind == "买券还券"; }
bool SimTradeBook::paysCash(const std::string& kind) { return kind == "买入" || kind == "买券还券"; }
bool SimTradeBook::deliversShares(const std::string& kind) { return kind == "卖出" || kind == "卖券还款"; }

void SimTradeBook::release(Account& account, Order& order)
{
    order.withdrawn = order.qty - order.dealt;
    if (!order.reserved)
        return;
    if (paysCash(order.bsflag)) {
        for (auto& cash : account.cash) {
            if (cash.moneyType == "0")
                cash.enable += order.frozen;
        }
    }
    order.frozen = 0;
    order.frozenProceeds = 0;
}

void SimTradeBook::bookEarlierFlow(Account& account, Flow flow)
{
    auto& cash = account.purse();
    auto at = std::find_if(account.flows.begin(), account.flows.end(), [&](const Flow& line) { return line.date > flow.date; });
    // The balance before it: the last line of the currency before, else what the first line after started
    // from, else the cash (no line of the currency yet).
    auto sameMoney = [&](const Flow& line) { return line.moneyType == flow.moneyType; };
    auto prior = std::find_if(std::make_reverse_iterator(at), account.flows.rend(), sameMoney);
    auto next = std::find_if(at, account.flows.end(), sameMoney);
    double before = cash.current;
    if (prior != account.flows.rend())
        before = prior->balanceAfter;
    else if (next != account.flows.end())
        before = next->balanceAfter - next->amount;
    for (auto it = at; it != account.flows.end(); ++it) {
        if (it->moneyType == flow.moneyType)
            it->balanceAfter = SimExchange::fen(it->balanceAfter + flow.amount);
    }
    flow.balanceAfter = SimExchange::fen(before + flow.amount);
    cash.current = SimExchange::fen(cash.current + flow.amount);
    account.flows.insert(at, std::move(flow));
}

void SimTradeBook::lapseClosed(Account& account) const
{
    const std::string day = today();
    const double now = Clock::current().now();
    // No market closes before 15:00: until then only earlier days' orders can have lapsed.
    const double marketNow = m_market.universe().marketTime(now);
    const bool beforeEveryClose = marketNow - SimMarketUniverse::beijingDayStart(marketNow) < 15 * 3600;
    for (auto& order : account.orders) {
        if (order.subscription || order.withdrawn > 0 || order.dealt >= order.qty)
            continue;
        if (order.date != day || (!beforeEveryClose && dayOver(order.code, order.market, order.date, order.time))) {
            release(account, order);
            order.lapsed = true;
        }
    }
}

bool SimTradeBook::dayOver(const std::string& code, const std::string& market, const std::string& date, const std::string& time) const
{
    if (date != today())
        return true;
    auto index = instrumentOf(code, market);
    return index && SimExchange::closedSince(m_market.universe(), *index, SimExchange::wallTimeOf(date, time), Clock::current().now());
}

std::optional<SimExchange::Deal> SimTradeBook::restingDeal(Order& order) const
{
    if (SimExchange::walkedThrough(m_market.universe(), order.walked, Clock::current().now()))
        return std::nullopt;
    auto index = instrumentOf(order.code, order.market);
    if (!index)
        return std::nullopt;
    return SimExchange::restingDeal(m_market.universe(), *index, buys(order.bsflag), order.price, SimExchange::wallTimeOf(order.date, order.time),
        Clock::current().now(), order.walked);
}

std::optional<std::string> SimTradeBook::cancelRefusal(const Order& order) const
{
    // A subscription is taken until the close of its day.
    if (order.subscription) {
        const double now = Clock::current().now();
        return now - SimMarketUniverse::beijingDayStart(now) < 15 * 3600 ? std::nullopt : std::optional<std::string>(kSubscriptionClosed);
    }
    auto index = instrumentOf(order.code, order.market);
    if (!index)
        return std::nullopt;
    return SimExchange::cancelRefusal(m_market.universe(), *index, Clock::current().now());
}

int64_t SimTradeBook::sellable(bool credit, const std::string& code)
{
    std::lock_guard lock(m_mutex);
    fill();
    const Account& account = credit ? m_credit : m_normal;
    for (auto& holding : account.holdings) {
        if (holding.code == code)
            return sellable(holding, account.orders);
    }
    return 0;
}

double SimTradeBook::amountOf(const Order& order)
{
    return SimExchange::amountOf(order.dealPrice > 0 ? order.dealPrice : order.price, order.dealt);
}

double SimTradeBook::clearingOf(const Order& order)
{
    const bool pays = order.bsflag == "买入" || order.bsflag == "融资买入" || order.bsflag == "买券还券";
    return std::round((amountOf(order) + (pays ? 1 : -1) * order.charges.total()) * 100) / 100;
}

std::optional<std::string> SimTradeBook::cancelOrder(bool credit, const std::string& ordersNo)
{
    std::lock_guard lock(m_mutex);
    fill();
    const std::string day = today();
    for (auto& order : (credit ? m_credit : m_normal).orders) {
        if (order.ordersNo != ordersNo || order.date != day)
            continue;
        if (order.lapsed)
            return std::string(SimExchange::kLapsed);
        if (order.withdrawn > 0 || order.dealt >= order.qty || m_refusedCancels.contains(ordersNo))
            return std::string(kNotCancellable);
        if (auto refused = cancelRefusal(order))
            return refused;
        release(credit ? m_credit : m_normal, order);
        return std::nullopt;
    }
    return std::string(kUnknownOrder);
}

RecordSetWriter SimTradeBook::fundShareSet(bool credit, double time)
{
    std::lock_guard lock(m_mutex);
    fill();
    auto set = setOf({ { "ofcode", "基金代码" }, { "ofname", "基金名称" }, { "current_share", "持有份额" }, { "ofavl", "可用份额" },
        { "nav", "基金净值" }, { "market_value", "参考市值" }, { "fund_company", "基金公司" }, { "status_name", "基金状态" } });
    const auto& universe = m_market.universe();
    for (auto& fund : (credit ? m_credit : m_normal).funds) {
        // The universe's name, house and net value of the moment; a holding of a code it does not know
        // shows what it was given.
        if (const SimFundProfile* profile = universe.fund(fund.code)) {
            fund.name = universe.instruments()[profile->instrument].name;
            fund.company = profile->company;
            fund.nav = universe.publishedNetValue(profile->instrument, time).latest;
        }
        set.addRecord(cells({ fund.code, fund.name, money(fund.shares), money(fund.shares - fund.frozen), money(fund.nav, 4),
            money(fund.shares * fund.nav), fund.company, fundStatusName ? fundStatusName(fund.code) : std::string() }));
    }
    return set;
}

double SimTradeBook::fundsValue(const Account& account) const
{
    const auto& universe = m_market.universe();
    double value = 0;
    for (auto& fund : account.funds) {
        const SimFundProfile* profile = universe.fund(fund.code);
        const double nav = profile ? universe.publishedNetValue(profile->instrument, Clock::current().now()).latest : fund.nav;
        value += SimExchange::fen(fund.shares * nav);
    }
    return value;
}

// MARK: State

namespace {

// The withdrawable figure, then the day it holds for; a row without the day (an older file) holds it today.
template <typename V> void cashFields(V& v, SimTradeBook::Cash& c)
{
    double fetch = c.fetch();
    v(c.moneyType), v(c.name), v(c.current), v(c.enable), v(fetch);
    if constexpr (std::is_same_v<V, SimFieldReader>) {
        c.held = std::max(0.0, c.enable - fetch);
        c.heldDay = SimTradeBook::today();
        if (!v.more())
            return;
    }
    v(c.heldDay);
}
// A holding's name ends the rows of the files that keep one.
template <typename V> void holdingFields(V& v, SimTradeBook::Holding& h)
{
    v(h.code), v(h.market), v(h.amount), v(h.enable), v(h.costPrice);
    if constexpr (std::is_same_v<V, SimFieldReader>) {
        if (!v.more())
            return;
    }
    v(h.name);
}
template <typename V> void orderFields(V& v, SimTradeBook::Order& o)
{
    v(o.ordersNo), v(o.code), v(o.name), v(o.market), v(o.bsflag), v(o.price), v(o.qty), v(o.dealt), v(o.withdrawn), v(o.date), v(o.time);
    v(o.subscription), v(o.dealPrice), v(o.charges.commission), v(o.charges.transferFee), v(o.charges.stampDuty), v(o.reserved), v(o.frozen);
    // Rows written before deals kept their own time and orders their lapse end here.
    if constexpr (std::is_same_v<V, SimFieldReader>) {
        if (!v.more())
            return;
    }
    v(o.dealTime), v(o.lapsed);
    // Rows written before buys to return kept what went to the loan end here.
    if constexpr (std::is_same_v<V, SimFieldReader>) {
        if (!v.more())
            return;
    }
    v(o.returned);
    // Rows written before a buy to return held the short sales' proceeds end here.
    if constexpr (std::is_same_v<V, SimFieldReader>) {
        if (!v.more())
            return;
    }
    v(o.frozenProceeds);
}
template <typename V> void fundFields(V& v, SimTradeBook::FundPosition& f)
{
    v(f.code), v(f.name), v(f.company), v(f.shares), v(f.nav), v(f.frozen), v(f.dividendMethod);
}
template <typename V> void bankFields(V& v, SimTradeBook::Bank& b)
{
    v(b.code), v(b.name), v(b.moneyType), v(b.kinds), v(b.fundPasswordNeeded), v(b.bankPasswordNeeded), v(b.fundAccount);
    // The bank's password is the simulated bank's own setting: the state file never holds it.
    v(b.balance), v(b.credit);
}
template <typename V> void fundAccountFields(V& v, SimTradeBook::FundAccount& a)
{
    v(a.fundAccount), v(a.bankName), v(a.bankCode), v(a.main), v(a.assetProp), v(a.current), v(a.enable);
}
template <typename V> void transferFields(V& v, SimTradeBook::Transfer& t)
{
    v(t.serial), v(t.date), v(t.time), v(t.bank), v(t.credit), v(t.business), v(t.fundAccount), v(t.toAccount), v(t.bankName), v(t.moneyType);
    v(t.amount), v(t.remark);
}
// A transfer's movement carries its journal line after the movement's own fields; other movements, and
// every one of a file written before the journals were kept with the cash, end with their own.
template <typename V> void flowFields(V& v, SimTradeBook::Flow& f)
{
    v(f.date), v(f.moneyType), v(f.summary), v(f.amount), v(f.balanceAfter), v(f.code), v(f.name);
    if constexpr (std::is_same_v<V, SimFieldReader>) {
        if (!v.more())
            return;
        f.transfer = SimTradeBook::Transfer {};
    } else if (!f.transfer) {
        return;
    }
    transferFields(v, *f.transfer);
}
template <typename V> void meetingFields(V& v, SimTradeBook::Meeting& m)
{
    v(m.companyName), v(m.sortName), v(m.code), v(m.market), v(m.meetingName), v(m.meetingSeq), v(m.beginDate), v(m.endDate), v(m.dealStatus);
}
template <typename V> void billFields(V& v, SimTradeBook::Bill& b) { v(b.meetingSeq), v(b.voteCode), v(b.motion), v(b.info); }
// A vote of a file written before votes were kept per holder is the normal account's.
template <typename V> void voteFields(V& v, SimTradeBook::Vote& o)
{
    v(o.meetingSeq), v(o.voteCode), v(o.motion), v(o.type), v(o.entrustNo);
    if constexpr (std::is_same_v<V, SimFieldReader>) {
        if (!v.more())
            return;
    }
    v(o.credit);
}

// The book's numbering, kept as one record, with the layout its holdings are kept in. The first four
// fields were the new shares' (now their desk's), kept in place so the record reads as before.
struct Counters {
    int64_t quotaShenzhen { 0 };
    int64_t quotaShanghai { 0 };
    int nextContract { 0 };
    int64_t nextAllotment { 0 };
    int nextSerial { 0 };
    int64_t layout { SimTradeBook::kBoughtFromOrdersLayout };
};
template <typename V> void counterFields(V& v, Counters& c)
{
    v(c.quotaShenzhen), v(c.quotaShanghai), v(c.nextContract), v(c.nextAllotment), v(c.nextSerial);
    if constexpr (std::is_same_v<V, SimFieldReader>) {
        c.layout = 0;
        if (!v.more())
            return;
    }
    v(c.layout);
}

// An account of a layout that left every bought share out of the free ones for good put into this one: the
// shares its buys brought in join the free shares, and today's buys are held back from sale by their
// orders, so the holdings stand as T+1 leaves them as of the file's day. Only what the book's own buys
// explain is given back (a pledge holds the rest): the exchange's orders, and the seeded day's buy (of
// the day of the latest seeded order).
void freeBoughtShares(SimTradeBook::Account& account)
{
    std::string seededDay;
    for (auto& order : account.orders) {
        if (!order.reserved && (order.bsflag == "买入" || order.bsflag == "卖出"))
            seededDay = std::max(seededDay, order.date);
    }
    for (auto& holding : account.holdings) {
        int64_t bought = 0;
        for (auto& order : account.orders) {
            if (order.code == holding.code && (order.reserved || order.date == seededDay))
                bought += order.sharesBought(order.date);
        }
        holding.enable += std::clamp<int64_t>(holding.amount - holding.enable, 0, bought);
    }
}

// An account of an earlier layout put into this one: the shares its exchange orders took off a holding
// come back to the free shares (the open sales hold them from now on), and a seeded sale left open
// rests on the exchange like the others.
void takeSalesIntoOrders(SimTradeBook::Account& account)
{
    for (auto& order : account.orders) {
        if (!SimTradeBook::deliversShares(order.bsflag) || order.subscription || order.withdrawn > 0 || order.dealt >= order.qty)
            continue;
        if (!order.reserved) {
            order.reserved = true;
            continue;
        }
        for (auto& holding : account.holdings) {
            if (holding.code == order.code)
                holding.enable += order.qty - order.dealt;
        }
    }
}

}

Value SimTradeBook::state()
{
    using SimStateFields::write;
    std::lock_guard lock(m_mutex);
    fill();
    ValueDictionary book;
    for (bool credit : { false, true }) {
        const Account& account = credit ? m_credit : m_normal;
        const std::string side = credit ? "credit." : "normal.";
        book.set(side + "cash", write(account.cash, cashFields<SimFieldWriter>));
        book.set(side + "holding", write(account.holdings, holdingFields<SimFieldWriter>));
        book.set(side + "order", write(account.orders, orderFields<SimFieldWriter>));
        book.set(side + "flow", write(account.flows, flowFields<SimFieldWriter>));
        book.set(side + "fund", write(account.funds, fundFields<SimFieldWriter>));
    }
    book.set("bank", write(m_banks, bankFields<SimFieldWriter>));
    book.set("fundAccount", write(m_fundAccounts, fundAccountFields<SimFieldWriter>));
    book.set("transfer", write(m_journal, transferFields<SimFieldWriter>));
    book.set("meeting", write(m_meetings, meetingFields<SimFieldWriter>));
    book.set("bill", write(m_bills, billFields<SimFieldWriter>));
    book.set("vote", write(m_votes, voteFields<SimFieldWriter>));
    const std::vector<Counters> counters { { 0, 0, 0, 0, m_nextSerial } };
    book.set("counters", write(counters, counterFields<SimFieldWriter>));
    return Value(std::move(book));
}

bool SimTradeBook::setState(const Value& state)
{
    using SimStateFields::read;
    Account normal, credit;
    std::vector<Bank> banks;
    std::vector<FundAccount> fundAccounts;
    std::vector<Transfer> journal;
    std::vector<Meeting> meetings;
    std::vector<Bill> bills;
    std::vector<Vote> votes;
    std::vector<Counters> counters;
    bool ok = state.isDictionary();
    for (bool side : { false, true }) {
        Account& account = side ? credit : normal;
        const std::string prefix = side ? "credit." : "normal.";
        ok = ok && read(state[prefix + "cash"], account.cash, cashFields<SimFieldReader>)
            && read(state[prefix + "holding"], account.holdings, holdingFields<SimFieldReader>)
            && read(state[prefix + "order"], account.orders, orderFields<SimFieldReader>)
            && read(state[prefix + "flow"], account.flows, flowFields<SimFieldReader>)
            && read(state[prefix + "fund"], account.funds, fundFields<SimFieldReader>);
    }
    ok = ok && read(state["bank"], banks, bankFields<SimFieldReader>)
        && read(state["fundAccount"], fundAccounts, fundAccountFields<SimFieldReader>)
        && read(state["transfer"], journal, transferFields<SimFieldReader>)
        && read(state["meeting"], meetings, meetingFields<SimFieldReader>) && read(state["bill"], bills, billFields<SimFieldReader>)
        && read(state["vote"], votes, voteFields<SimFieldReader>) && read(state["counters"], counters, counterFields<SimFieldReader>)
        && counters.size() == 1;
    if (!ok)
        return false;
    std::unique_lock lock(m_mutex);
    m_normal = std::move(normal);
    m_credit = std::move(credit);
    const std::vector<Bank> configured = m_banksSet ? m_banks : demoBanks();
    for (Bank& bank : banks) {
        auto same = std::find_if(configured.begin(), configured.end(), [&](const Bank& c) {
            return c.code == bank.code && c.moneyType == bank.moneyType && c.fundAccount == bank.fundAccount && c.credit == bank.credit;
        });
        if (same != configured.end())
            bank.bankPassword = same->bankPassword;
    }
    m_banks = std::move(banks);
    m_fundAccounts = std::move(fundAccounts);
    m_journal = std::move(journal);
    m_meetings = std::move(meetings);
    m_bills = std::move(bills);
    m_votes = std::move(votes);
    m_nextSerial = counters[0].nextSerial;
    if (counters[0].layout < SimTradeBook::kHeldFromOrdersLayout) {
        takeSalesIntoOrders(m_normal);
        takeSalesIntoOrders(m_credit);
    }
    if (counters[0].layout < SimTradeBook::kBoughtFromOrdersLayout) {
        freeBoughtShares(m_normal);
        freeBoughtShares(m_credit);
    }
    m_filled = m_banksSet = m_fundAccountsSet = m_meetingsSet = true;
    lock.unlock();
    // An older file kept the new shares in this book.
    if (m_olderNewShares && (state["newShare"].isArray() || state["subscription"].isArray() || state["winning"].isArray()))
        m_olderNewShares(state);
    return true;
}
