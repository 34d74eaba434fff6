#include "sim/SimCreditBook.h"

#include "network/BoardLot.h"
#include "sim/BrokerSimulator.h"
#include "sim/SimMarketUniverse.h"
#include "sim/SimCalendar.h"
#include "sim/SimNewShareDesk.h"
#include "sim/SimParameters.h"
#include "sim/SimStateFields.h"
#include "sim/SimTextSet.h"
#include "sim/SimTradeAccounts.h"
#include "sim/SimTradeBook.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

using namespace SimTextSet;

namespace {

// A price as the forms send it: digits with at most one point, above zero.
std::optional<double> priceOf(const std::string& text)
{
    auto value = SimParameters::decimal(text);
    if (!value || !(*value > 0))
        return std::nullopt;
    return value;
}

std::optional<int64_t> quantityOf(const std::string& text)
{
    auto value = SimParameters::wholeNumber(text);
    if (!value || *value <= 0)
        return std::nullopt;
    return value;
}

SimTradeBook::Cash& yuan(SimTradeBook::Account& account) { return account.purse(); }

SimTradeBook::Holding* holdingOf(SimTradeBook::Account& account, const std::string& code)
{
    for (auto& holding : account.holdings) {
        if (holding.code == code)
            return &holding;
    }
    return nullptr;
}

// The account's holding of a stock, made empty when it holds none.
SimTradeBook::Holding& holdingFor(SimTradeBook::Account& account, const std::string& code, const std::string& market)
{
    if (auto* holding = holdingOf(account, code))
        return *holding;
    return account.holdings.emplace_back(SimTradeBook::Holding { code, market, 0, 0, 0 });
}

int64_t affordable(double money, double price) { return price > 0 ? static_cast<int64_t>(std::floor(money / price + 1e-9)) : 0; }

// The most shares money pays for at a price with the fees of the buy.
int64_t affordable(const SimExchange& exchange, bool shanghai, double money, double price)
{
    int64_t qty = affordable(money, price);
    for (; qty > 0; --qty) {
        const double amount = SimExchange::amountOf(price, qty);
        if (amount + exchange.charges(shanghai, false, amount).total() <= money + 1e-9)
            break;
    }
    return qty;
}

double cents(double value) { return SimExchange::fen(value); }

// How many trading days before the clock's the seeded debts opened (the older files' debts too, which
// kept no day) and the off-exchange ones.
constexpr int kSeededOpenDays = 12;
constexpr int kSeededShortOpenDays = 15;
constexpr int kSeededRecentShortOpenDays = 8;
constexpr int kOffExchangeOpenDays = 40;
// A contract runs six months from its opening, and each approved extension six more.
constexpr int kContractMonths = 6;
// The price of a debt's deal where the universe does not list its stock, and the time of a deal at a
// day's close (the closing call).
constexpr double kUnlistedPrice = 10.0;
constexpr const char* kClosingMatch = "150000";

// The trading day `days` trading days before the clock's day (a day without trading counts from the one
// before it), as "yyyyMMdd".
std::string tradingDaysAgo(int days)
{
    const auto today = static_cast<int32_t>(std::atoi(SimTradeBook::today().c_str()));
    return std::to_string(SimMarketUniverse::dateOf(SimMarketUniverse::tradingDayOf(today) - days));
}

SimCreditBook::Debt seededDebt(const std::string& code, const std::string& market, double amount, int64_t shares, int daysAgo)
{
    return { code, market, amount, shares, tradingDaysAgo(daysAgo), {}, amount, shares };
}

}

void SimCreditBook::install(BrokerSimulator& simulator)
{
    simulator.addHandlers(500, { 4, 5, 6, 26, 123, 124, 125, 127, 131, 132, 900, 140, 134, 135, 126, 190, 128, 129, 137, 138, 139, 141 }, [this](const SimRequest& r, int sub) { return answer(r, sub); }, m_afterAnswer);
    m_book.addCrossingCheck([this] {
        std::lock_guard lock(m_mutex);
        fill();
        fillCrossed();
    });
}

SimReply SimCreditBook::answer(const SimRequest& request, int subFunction)
{
    // The delisting pre-check of the A-share and the one-tap new-share forms travels without a session: the
    // notice is public.
    if (subFunction == 26 && !request.parameters.value("authid") && request.parameters.valueOr("creditid") != "1") {
        std::lock_guard lock(m_mutex);
        return risk(request);
    }
    if (auto refused = m_accounts.checkSession(request))
        return *refused;
    // A new-share subscription is an A-share order on the subscription code; the new-share desk keeps those.
    if (subFunction == 900 && m_newShares) {
        const std::string stkcode = request.parameters.valueOr("stkcode");
        if (m_newShares->newShareOfCode(stkcode.substr(0, stkcode.find('.'))))
            return m_newShares->answer(request, 900);
    }
    if (m_riding) {
        if (auto riding = m_riding(request, subFunction))
            return *riding;
    }
    const bool credit = request.parameters.valueOr("fund_account") == m_accounts.creditAccount;
    const bool creditAsked = request.parameters.valueOr("creditid") == "1";
    // The normal orders (4, 5, 6) serve both sides, the A-share order (900) the normal side; the others are
    // the credit account's only. The contract functions name no "creditid"; the credit session alone marks them.
    const bool contractFunction = subFunction == 126 || subFunction == 190;
    if (subFunction == 900 && (credit || creditAsked))
        return SimReply::error(kNotCredit);
    if (subFunction != 900 && ((creditAsked != credit && !contractFunction) || (!credit && subFunction != 4 && subFunction != 5 && subFunction != 6)))
        return SimReply::error(kNotCredit);
    if (auto password = request.parameters.value("trdpwd")) {
        if (!m_accounts.passwordMatches(credit, SimTradeAccounts::PasswordKind::Trade, *password))
            return SimReply::error(SimTradeAccounts::kWrongPassword);
    }
    std::lock_guard lock(m_mutex);
    fill();
    holdOlderProceeds();
    fillCrossed();
    clearExtensions();
    switch (subFunction) {
    case 4:
        return information(request, credit, false);
    case 5:
        return information(request, credit, true);
    case 6:
        return order(request, credit);
    case 900:
        return shareOrder(request);
    case 26:
        return risk(request);
    case 123:
        return creditOrder(request);
    case 124:
        return cashRepayment(request);
    case 125:
        return directReturn(request);
    case 127:
        return owedList();
    case 140:
        return collateralTransfer(request);
    case 134:
        return collateralList();
    case 135:
        return collateralCancel(request);
    case 126:
        return contractList(request);
    case 190:
        return extension(request);
    case 131:
        return collateralSecurity(request);
    case 128:
    case 129:
        return openDebtList(subFunction == 128);
    case 137:
    case 138:
        return targetList(request, subFunction == 137);
    case 139:
    case 141:
        return settledList(request, subFunction == 139);
    default:
        return assets();
    }
}

void SimCreditBook::fill()
{
    if (m_filled)
        return;
    m_filled = true;
    // A financing debt on the second collateral stock, and two stocks owed: one the account also holds (so
    // it can be returned directly), one it does not; each opened on a trading day before the clock.
    auto holdings = m_book.withAccount(true, [](SimTradeBook::Account& account) { return account.holdings; });
    if (holdings.size() > 1)
        m_financing.push_back(seededDebt(holdings[1].code, holdings[1].market, 15000.00, 0, kSeededOpenDays));
    if (!holdings.empty())
        m_owed.push_back(seededDebt(holdings[0].code, holdings[0].market, 0, 300, kSeededShortOpenDays));
    auto others = m_book.withAccount(false, [](SimTradeBook::Account& account) { return account.holdings; });
    for (auto& other : others) {
        bool held = std::any_of(holdings.begin(), holdings.end(), [&](auto& holding) { return holding.code == other.code; });
        if (!held) {
            m_owed.push_back(seededDebt(other.code, other.market, 0, 500, kSeededRecentShortOpenDays));
            break;
        }
    }
    for (auto& debt : m_financing)
        seedDeal(debt, true);
    for (auto& debt : m_owed)
        seedDeal(debt, false);
    seedSettled();
    seedOffExchange();
}

void SimCreditBook::seedDeal(Debt& debt, bool financing)
{
    // Dealt at its day's close, as the closing call matches, so that its figures are that day's bar's
    // whatever moment the book was first filled at. The deal is one of the credit account's deals of its
    // day, listed with its order there.
    const double close = openingClose(debt);
    if (financing)
        openContract(debt, true); // the whole lots its money buys at the close
    else
        debt.dealShares = debt.lent;
    SimTradeBook::Order made { nextOrderNumber(), debt.code, m_book.stockName(debt.code, debt.market), debt.market,
        financing ? "融资买入" : "融券卖出", close, debt.dealShares, debt.dealShares, 0, debt.openDate, kClosingMatch };
    made.charges = m_book.exchange.charges(debt.market == "1", !financing, SimTradeBook::amountOf(made));
    if (financing) {
        // Borrowed money paid for it, fees included: it owes what the deal cleared, and its shares are held.
        debt.dealBalance = debt.amount = debt.borrowed = SimTradeBook::clearingOf(made);
    } else {
        // The short sale brought its proceeds into the cash then, held apart while the debt is open.
        debt.dealBalance = SimTradeBook::amountOf(made);
        debt.proceeds = SimTradeBook::clearingOf(made);
        openContract(debt, false);
    }
    m_book.withAccount(true, [&](SimTradeBook::Account& account) {
        if (financing) {
            auto& holding = holdingFor(account, debt.code, debt.market);
            holding.receive(made.dealt, debt.dealBalance);
            holding.enable += made.dealt;
        } else {
            SimTradeBook::bookEarlierFlow(account, { debt.openDate, "0", "融券卖出", debt.proceeds, 0, debt.code, made.name });
        }
        account.orders.push_back(std::move(made));
    });
}

double SimCreditBook::openingClose(const Debt& debt) const
{
    return m_book.closeOn(debt.code, debt.market, debt.openDate).value_or(kUnlistedPrice);
}

void SimCreditBook::seedSettled()
{
    // Four of each kind, settled some trading days ago (the earliest first), each having run twenty trading
    // days; the query's date range picks among them by the day they were settled.
    const int settledDaysAgo[] = { 2, 8, 28, 52 };
    for (bool financing : { true, false }) {
        const size_t first = financing ? 0 : 4;
        auto stocks = m_book.aShares(std::size(settledDaysAgo) + first);
        auto& settled = financing ? m_financingSettled : m_owedSettled;
        for (size_t i = std::size(settledDaysAgo); i-- > 0;) {
            if (i + first >= stocks.size())
                continue;
            auto& stock = stocks[i + first];
            const auto size = static_cast<int64_t>(i + 1);
            auto debt = seededDebt(stock.code, stock.market, 0, 0, settledDaysAgo[i] + 20);
            debt.closeDate = tradingDaysAgo(settledDaysAgo[i]);
            if (financing)
                debt.borrowed = 5000.0 * static_cast<double>(size);
            else
                debt.lent = 100 * size;
            settled.push_back(debt);
        }
    }
}

void SimCreditBook::seedOffExchange()
{
    for (const char* code : { "400002", "420003" })
        m_offExchange.push_back(seededDebt(code, "9", 1000, 0, kOffExchangeOpenDays));
}

std::vector<SimCreditBook::Debt> SimCreditBook::financingDebts()
{
    std::lock_guard lock(m_mutex);
    fill();
    return m_financing;
}

std::vector<SimCreditBook::Debt> SimCreditBook::securitiesOwed()
{
    std::lock_guard lock(m_mutex);
    fill();
    return m_owed;
}

namespace {

// A debt that names no opening day opened on the seeded one, borrowing or lent what it owes.
void dateUndated(std::vector<SimCreditBook::Debt>& debts)
{
    for (auto& debt : debts) {
        if (!debt.openDate.empty())
            continue;
        debt.openDate = tradingDaysAgo(kSeededOpenDays);
        debt.borrowed = debt.amount;
        debt.lent = debt.shares;
    }
}

}

void SimCreditBook::setFinancingDebts(std::vector<Debt> debts)
{
    std::lock_guard lock(m_mutex);
    fill();
    dateUndated(debts);
    m_financing = std::move(debts);
    for (auto& debt : m_financing)
        openContract(debt, true);
}

void SimCreditBook::setSecuritiesOwed(std::vector<Debt> owed)
{
    std::lock_guard lock(m_mutex);
    fill();
    dateUndated(owed);
    m_owed = std::move(owed);
    for (auto& debt : m_owed)
        openContract(debt, false);
}

std::vector<SimCreditBook::Debt> SimCreditBook::settledDebts(bool financing)
{
    std::lock_guard lock(m_mutex);
    fill();
    return financing ? m_financingSettled : m_owedSettled;
}

void SimCreditBook::setDelistingRisk(const std::string& code, const std::string& info)
{
    std::lock_guard lock(m_mutex);
    m_risks[code] = info;
}

void SimCreditBook::reset()
{
    std::lock_guard lock(m_mutex);
    m_filled = false;
    m_financing.clear();
    m_owed.clear();
    m_financingSettled.clear();
    m_owedSettled.clear();
    m_offExchange.clear();
    m_risks.clear();
    m_collateral.clear();
    m_refusedCollateralCancels.clear();
    m_nextContract = 1;
    m_unheldProceeds = false;
}

std::vector<SimCreditBook::Contract> SimCreditBook::contracts()
{
    std::lock_guard lock(m_mutex);
    fill();
    clearExtensions();
    std::vector<Contract> made;
    for (bool financing : { true, false }) {
        for (auto& debt : financing ? m_financing : m_owed)
            made.push_back(contractOf(debt, financing));
    }
    return made;
}

void SimCreditBook::openContract(Debt& debt, bool financing)
{
    if (debt.contractId.empty()) {
        char id[24];
        std::snprintf(id, sizeof id, "HT%06lld", static_cast<long long>(m_nextContract++));
        debt.contractId = id;
    }
    if (debt.dueDate.empty() && !debt.openDate.empty())
        debt.dueDate = std::to_string(SimCalendar::tradingDateMonthsAfter(std::atoi(debt.openDate.c_str()), kContractMonths));
    if (debt.dealShares > 0)
        return;
    // A debt booked without its deal (the demo's, an older file's): the shares its money bought at its
    // day's close, in whole lots, or the shares it was lent and what they fetched then.
    auto stock = m_book.stockOfCode(debt.code);
    const double price = openingClose(debt);
    if (financing) {
        const int64_t lot = stock && stock->terms.lot > 0 ? stock->terms.lot : 100;
        debt.dealShares = std::max<int64_t>(lot, static_cast<int64_t>(std::floor(debt.borrowed / price / static_cast<double>(lot))) * lot);
        debt.dealBalance = debt.borrowed;
    } else {
        debt.dealShares = debt.lent;
        debt.dealBalance = SimExchange::amountOf(price, debt.lent);
    }
}

namespace {

// The first clearing (15:00 of a trading day) at or after a moment "yyyyMMddHHmmss", as "yyyyMMdd".
std::string clearingDayAfter(const std::string& moment)
{
    const int32_t day = std::atoi(moment.substr(0, 8).c_str());
    if (SimCalendar::isTradingDate(day) && moment.substr(8) < "150000")
        return std::to_string(day);
    return std::to_string(SimCalendar::dateOfCivilDay(SimCalendar::nextTradingDay(SimCalendar::civilDayOfDate(day))));
}

}

double SimCreditBook::saleProceeds(const Debt& debt) const
{
    return cents(debt.dealBalance - m_book.exchange.charges(debt.market == "1", true, debt.dealBalance).total());
}

void SimCreditBook::holdOlderProceeds()
{
    if (!std::exchange(m_unheldProceeds, false))
        return;
    // A book written before the proceeds were held per debt kept every short sale's proceeds out of the
    // usable cash for good: what the cash holds beyond its open orders. The open debts hold theirs again,
    // the latest first (the seeded ones brought none in); the rest was of debts already returned and is usable.
    m_book.withAccount(true, [&](SimTradeBook::Account& account) {
        auto& cash = yuan(account);
        double unexplained = cash.current - cash.enable;
        for (auto& order : account.orders) {
            if (order.reserved && SimTradeBook::paysCash(order.bsflag))
                unexplained -= order.frozen;
        }
        unexplained = cents(unexplained);
        for (auto debt = m_owed.rbegin(); debt != m_owed.rend() && unexplained > 0; ++debt) {
            debt->proceeds = std::min(saleProceeds(*debt), unexplained);
            unexplained = cents(unexplained - debt->proceeds);
        }
        if (unexplained > 0)
            cash.enable = cents(cash.enable + unexplained);
    });
}

void SimCreditBook::clearExtensions()
{
    const std::string today = SimTradeBook::today();
    const bool clearedToday = SimTradeBook::timeNow() >= "150000";
    for (auto* debts : { &m_financing, &m_owed }) {
        for (auto& debt : *debts) {
            if (debt.postpone != "1" || debt.appliedAt.size() != 14)
                continue;
            const std::string clearing = clearingDayAfter(debt.appliedAt);
            if (clearing > today || (clearing == today && !clearedToday))
                continue;
            debt.postpone = "2";
            ++debt.postponeTimes;
            debt.dueDate = std::to_string(SimCalendar::tradingDateMonthsAfter(std::atoi(debt.dueDate.c_str()), kContractMonths));
        }
    }
}

SimCreditBook::Contract SimCreditBook::contractOf(const Debt& debt, bool financing) const
{
    Contract contract { debt.contractId, debt.code, financing ? "0" : "1", "0", debt.postpone, debt.postponeTimes, debt.openDate, debt.dueDate };
    // Past its due day without an extension pending, it has expired: still owed, no longer extensible.
    const bool expired = SimTradeBook::today() > debt.dueDate && debt.postpone != "1";
    const bool partly = financing ? debt.amount < debt.borrowed - 0.005 : debt.shares < debt.lent;
    contract.status = expired ? "2" : partly ? "1" : "0";
    if (expired)
        contract.postpone = "4";
    if (financing) {
        contract.owed = debt.amount;
    } else {
        auto stock = m_book.stockOfCode(debt.code);
        contract.owed = cents((stock ? stock->price : 0) * static_cast<double>(debt.shares));
    }
    contract.dealShares = debt.dealShares;
    contract.dealBalance = debt.dealBalance;
    return contract;
}

SimReply SimCreditBook::contractList(const SimRequest& request)
{
    const auto& p = request.parameters;
    const std::string type = p.valueOr("compact_type");
    const std::string from = p.valueOr("strdate");
    const std::string to = p.valueOr("enddate");
    if (from.size() != 8 || to.size() != 8 || p.valueOr("begin_date") != from)
        return SimReply::error("日期格式不正确");
    auto set = setOf({ { "stock_name", "证券名称" }, { "open_date", "开仓日期" }, { "ret_end_date", "到期日期" },
        { "total_debit", "负债总额" }, { "compact_type", "合约类型" }, { "compact_status", "合约状态" },
        { "compact_postpone_status", "展期状态" }, { "compact_postpone_times", "展期次数" }, { "real_compact_amount", "合约数量" },
        { "real_compact_balance", "合约金额" }, { "real_compact_interest", "合约利息" }, { "real_compact_fare", "合约费用" },
        { "stkcode", "证券代码" }, { "compact_id", "合约编号" } });
    const bool financing = type == "0";
    if (!financing && type != "1")
        return SimReply({ set });
    // The account charges neither interest nor fees on its debts.
    for (auto& debt : financing ? m_financing : m_owed) {
        if (debt.dueDate < from || debt.dueDate > to)
            continue;
        const Contract contract = contractOf(debt, financing);
        set.addRecord(cells({ m_book.stockName(debt.code, debt.market), contract.openDate, contract.dueDate, money(contract.owed), contract.type,
            contract.status, contract.postpone, number(contract.postponeTimes), number(contract.dealShares), money(contract.dealBalance),
            money(0), money(0), contract.code, contract.id }));
    }
    return SimReply({ set });
}

SimReply SimCreditBook::extension(const SimRequest& request)
{
    if (silentExtensionError)
        return SimReply::error("");
    const auto& p = request.parameters;
    const std::string type = p.valueOr("compact_type");
    if (type != "0" && type != "1")
        return SimReply::error(kUnknownContract);
    auto& debts = type == "0" ? m_financing : m_owed;
    const std::string ids = p.valueOr("compact_id_str");
    // Every contract named must be open, of the type asked and extensible, or nothing is applied for.
    std::vector<Debt*> chosen;
    for (size_t start = 0; start <= ids.size();) {
        const size_t end = ids.find(',', start);
        const std::string id = ids.substr(start, end == std::string::npos ? std::string::npos : end - start);
        auto debt = std::find_if(debts.begin(), debts.end(), [&](auto& open) { return open.contractId == id; });
        if (debt == debts.end())
            return SimReply::error(std::string(kUnknownContract) + "（" + id + "）");
        const Contract contract = contractOf(*debt, type == "0");
        if (contract.postpone == "1")
            return SimReply::error(std::string(kAlreadyApplied) + "（" + id + "）");
        if (contract.postpone == "2")
            return SimReply::error(std::string(kAlreadyExtended) + "（" + id + "）");
        if (contract.status == "2")
            return SimReply::error(std::string(kContractExpired) + "（" + id + "）");
        if (contract.postpone != "0")
            return SimReply::error(std::string(kNotExtensible) + "（" + id + "）");
        chosen.push_back(&*debt);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    const std::string now = SimTradeBook::today() + SimTradeBook::timeNow();
    for (auto* debt : chosen) {
        debt->postpone = "1";
        debt->appliedAt = now;
    }
    auto done = setOf({ { "serial_no", "流水号" } });
    done.addRecord(cells({ nextOrderNumber() }));
    return SimReply({ done });
}

std::vector<SimCreditBook::CollateralTransfer> SimCreditBook::collateralTransfers()
{
    std::lock_guard lock(m_mutex);
    return m_collateral;
}

void SimCreditBook::refuseCollateralCancelOf(const std::string& ordersNo)
{
    std::lock_guard lock(m_mutex);
    m_refusedCollateralCancels.insert(ordersNo);
}

void SimCreditBook::dropUnheldRows()
{
    std::lock_guard lock(m_mutex);
    std::set<std::string> codes;
    for (auto& transfer : m_collateral)
        codes.insert(transfer.code);
    for (auto& code : codes) {
        dropUnheldRow(false, code);
        dropUnheldRow(true, code);
    }
}

bool SimCreditBook::moveShares(CollateralTransfer& transfer)
{
    // The shares keep what they cost: the receiving holding's cost price averages them in.
    const bool fromCredit = transfer.direction == "2";
    auto cost = m_book.withAccount(fromCredit, [&](SimTradeBook::Account& account) -> std::optional<double> {
        auto* holding = holdingOf(account, transfer.code);
        if (!holding || SimTradeBook::sellable(*holding, account.orders) < transfer.qty)
            return std::nullopt;
        holding->amount -= transfer.qty;
        holding->enable -= transfer.qty;
        return holding->costPrice;
    });
    if (!cost)
        return false;
    transfer.cost = *cost;
    m_book.withAccount(!fromCredit, [&](SimTradeBook::Account& account) {
        auto& holding = holdingFor(account, transfer.code, transfer.market);
        transfer.heldCost = holding.costPrice;
        holding.receive(transfer.qty, *cost * static_cast<double>(transfer.qty));
        holding.enable += transfer.qty;
    });
    return true;
}

bool SimCreditBook::moveSharesBack(const CollateralTransfer& transfer)
{
    const bool toCredit = transfer.direction == "1";
    const auto qty = static_cast<double>(transfer.qty);
    double cost = transfer.cost;
    bool taken = m_book.withAccount(toCredit, [&](SimTradeBook::Account& account) {
        auto* holding = holdingOf(account, transfer.code);
        if (!holding || SimTradeBook::sellable(*holding, account.orders) < transfer.qty)
            return false;
        // A transfer kept before its cost was noted goes back at the holding's cost.
        if (cost < 0)
            cost = holding->costPrice;
        // The shares leave the average as they came into it; should a sale since have left too little of
        // it to take them out at that cost, the rest keeps the average, as a sale leaves it.
        const double rest = holding->costPrice * static_cast<double>(holding->amount) - cost * qty;
        holding->amount -= transfer.qty;
        holding->enable -= transfer.qty;
        if (holding->amount > 0 && rest > 0)
            holding->costPrice = rest / static_cast<double>(holding->amount);
        else if (holding->amount == 0 && transfer.heldCost >= 0)
            holding->costPrice = transfer.heldCost;
        return true;
    });
    if (!taken)
        return false;
    m_book.withAccount(!toCredit, [&](SimTradeBook::Account& account) {
        auto& holding = holdingFor(account, transfer.code, transfer.market);
        holding.receive(transfer.qty, cost * qty);
        holding.enable += transfer.qty;
    });
    return true;
}

bool SimCreditBook::onlyCancelledTransfersBrought(bool credit, const std::string& code, const SimTradeBook::Account& account) const
{
    bool brought = false;
    for (auto& transfer : m_collateral) {
        if (transfer.code != code)
            continue;
        if (!transfer.cancelled)
            return false;
        brought = brought || (transfer.direction == "1") == credit;
    }
    // A short sale sells borrowed shares: it takes nothing from the holding.
    return brought && std::none_of(account.orders.begin(), account.orders.end(), [&](const SimTradeBook::Order& order) {
        return order.code == code && (order.sharesBought(order.date) > 0 || (SimTradeBook::deliversShares(order.bsflag) && order.dealt > 0));
    });
}

void SimCreditBook::dropUnheldRow(bool credit, const std::string& code)
{
    m_book.withAccount(credit, [&](SimTradeBook::Account& account) {
        if (onlyCancelledTransfersBrought(credit, code, account))
            std::erase_if(account.holdings, [&](const SimTradeBook::Holding& holding) { return holding.code == code && holding.amount == 0; });
    });
}

SimReply SimCreditBook::collateralTransfer(const SimRequest& request)
{
    const auto& p = request.parameters;
    const std::string market = p.valueOr("exchange_type");
    const std::string code = p.valueOr("stkcode");
    const std::string direction = p.valueOr("gh_type");
    auto qty = quantityOf(p.valueOr("occur_amount"));
    if (!qty)
        return SimReply::error(kBadQuantity);
    if (direction != "1" && direction != "2")
        return SimReply::error(kBadDirection);
    // The credit side: the shareholder account of the market.
    auto creditHolder = std::find_if(m_accounts.creditShareholders.begin(), m_accounts.creditShareholders.end(),
        [&](auto& holder) { return holder.market == market; });
    if (creditHolder == m_accounts.creditShareholders.end() || p.valueOr("market") != market
        || p.valueOr("secuid") != creditHolder->secuid || p.valueOr("seat_no") != creditHolder->seat)
        return SimReply::error(kWrongAccount);
    // The counter side: the normal account, proved by its trade password.
    auto normalHolder = std::find_if(m_accounts.normalShareholders.begin(), m_accounts.normalShareholders.end(),
        [&](auto& holder) { return holder.market == market; });
    if (normalHolder == m_accounts.normalShareholders.end() || p.valueOr("branch_no_df") != m_accounts.branchNo
        || p.valueOr("fund_account_df") != m_accounts.normalAccount || p.valueOr("stock_account_df") != normalHolder->secuid
        || p.valueOr("seat_no_df") != normalHolder->seat)
        return SimReply::error(kWrongCounterAccount);
    if (!m_accounts.passwordMatches(false, SimTradeAccounts::PasswordKind::Trade, p.valueOr("password_df")))
        return SimReply::error(SimTradeAccounts::kWrongPassword);
    if (!m_book.stockOfCode(code))
        return SimReply::error(kUnknownStock);
    CollateralTransfer made { {}, {}, code, market, creditHolder->secuid, direction, *qty, false, SimTradeBook::today(), SimTradeBook::timeNow() };
    if (!moveShares(made))
        return SimReply::error(kNoShares);
    made.ordersNo = nextOrderNumber();
    made.batchNo = "B" + made.ordersNo;
    m_collateral.push_back(made);
    return numberAnswer("ordersno", "委托编号", made.ordersNo);
}

SimReply SimCreditBook::collateralList()
{
    auto set = setOf({ { "stock_name", "证券名称" }, { "stkcode", "证券代码" }, { "~gh_type", "划转方向" }, { "qty", "委托数量" },
        { "ordersno", "委托编号" }, { "secuid", "股东代码" }, { "market", "交易市场" }, { "batch_no", "批次号" },
        { "gh_type", "划转类型" }, { "entrust_status", "委托状态" } });
    for (auto& transfer : m_collateral) {
        if (transfer.cancelled || stands(transfer))
            continue;
        auto stock = m_book.stockOfCode(transfer.code);
        set.addRecord(cells({ stock ? stock->name : transfer.code, transfer.code, transfer.direction == "1" ? "担保品提交" : "担保品返还",
            number(transfer.qty), transfer.ordersNo, transfer.secuid, transfer.market, transfer.batchNo, transfer.direction, "2" }));
    }
    return SimReply({ set });
}

SimReply SimCreditBook::collateralCancel(const SimRequest& request)
{
    const auto& p = request.parameters;
    const std::string number = p.valueOr("ordersno");
    auto transfer = std::find_if(m_collateral.begin(), m_collateral.end(), [&](auto& made) { return made.ordersNo == number; });
    if (transfer == m_collateral.end() || m_refusedCollateralCancels.contains(number) || p.valueOr("stkcode") != transfer->code
        || p.valueOr("market") != transfer->market || p.valueOr("batch_no") != transfer->batchNo)
        return SimReply::error(SimTradeBook::kNotCancellable);
    if (transfer->cancelled)
        return SimReply::error(kTransferCancelled);
    if (stands(*transfer))
        return SimReply::error(kTransferStands);
    // The shares go back where they came from.
    if (!moveSharesBack(*transfer))
        return SimReply::error(SimTradeBook::kNotCancellable);
    transfer->cancelled = true;
    dropUnheldRow(transfer->direction == "1", transfer->code);
    auto done = setOf({ { "ordersno", "委托编号" } });
    done.addRecord(cells({ number }));
    return SimReply({ done });
}

bool SimCreditBook::stands(const CollateralTransfer& transfer) const
{
    return m_book.dayOver(transfer.code, transfer.market, transfer.date, transfer.time);
}

double SimCreditBook::financingTotal() const
{
    double total = 0;
    for (auto& debt : m_financing)
        total += debt.amount;
    return total;
}

double SimCreditBook::shortValue() const
{
    double total = 0;
    for (auto& owed : m_owed) {
        auto stock = m_book.stockOfCode(owed.code);
        total += (stock ? stock->price : 0) * static_cast<double>(owed.shares);
    }
    return total;
}

int64_t SimCreditBook::owedShares(const std::string& code) const
{
    int64_t shares = 0;
    for (auto& owed : m_owed) {
        if (owed.code == code)
            shares += owed.shares;
    }
    return shares;
}

double SimCreditBook::repayFinancing(double amount)
{
    double repaid = 0;
    for (auto& debt : m_financing) {
        const double part = std::min(debt.amount, cents(amount - repaid));
        debt.amount = cents(debt.amount - part);
        repaid = cents(repaid + part);
    }
    closeRepaid();
    return repaid;
}

int64_t SimCreditBook::returnShares(const std::string& code, int64_t qty, SimTradeBook::Account& account)
{
    auto& cash = yuan(account);
    int64_t returned = 0;
    bool released = false;
    for (auto& owed : m_owed) {
        if (owed.code != code)
            continue;
        const int64_t part = std::min(owed.shares, qty - returned);
        owed.shares -= part;
        returned += part;
        // Returned in full, its short sale's proceeds are the account's own again; a debt partly returned
        // keeps holding them.
        if (owed.shares <= 0 && owed.proceeds > 0) {
            cash.releaseProceeds(std::exchange(owed.proceeds, 0.0));
            released = true;
        }
    }
    // A resting buy to return held some of what was released: it holds that much of the usable cash now.
    if (released) {
        double still = 0;
        for (auto& owed : m_owed)
            still += owed.code == code ? owed.proceeds : 0;
        for (auto& order : account.orders) {
            if (order.code != code || order.frozenProceeds <= 0)
                continue;
            const double kept = std::min(order.frozenProceeds, cents(still));
            const double moved = cents(order.frozenProceeds - kept);
            still -= kept;
            order.frozenProceeds = kept;
            order.frozen = cents(order.frozen + moved);
            cash.enable = cents(cash.enable - moved);
        }
    }
    closeRepaid();
    return returned;
}

double SimCreditBook::freeProceeds(const SimTradeBook::Account& account, const std::string& code) const
{
    double free = 0;
    for (auto& owed : m_owed) {
        if (owed.code == code)
            free += owed.proceeds;
    }
    for (auto& resting : account.orders) {
        if (resting.code == code)
            free -= resting.frozenProceeds;
    }
    return std::max(0.0, cents(free));
}

void SimCreditBook::drawProceeds(const std::string& code, double amount)
{
    for (auto& owed : m_owed) {
        if (owed.code != code || amount <= 0)
            continue;
        const double part = std::min(owed.proceeds, amount);
        owed.proceeds = cents(owed.proceeds - part);
        amount = cents(amount - part);
    }
}

void SimCreditBook::closeRepaid()
{
    const std::string today = SimTradeBook::today();
    auto close = [&](std::vector<Debt>& open, std::vector<Debt>& settled, auto paid) {
        for (auto debt = open.begin(); debt != open.end();) {
            if (!paid(*debt)) {
                ++debt;
                continue;
            }
            debt->closeDate = today;
            settled.push_back(std::move(*debt));
            debt = open.erase(debt);
        }
    };
    close(m_financing, m_financingSettled, [](const Debt& debt) { return debt.amount < 0.005; });
    close(m_owed, m_owedSettled, [](const Debt& debt) { return debt.shares <= 0; });
}

std::string SimCreditBook::nextOrderNumber() { return number(m_nextOrder++); }

SimReply SimCreditBook::numberAnswer(const char* field, const char* desc, const std::string& orderNumber) const
{
    auto set = setOf({ { field, desc }, { "entrust_time", "委托时间" } });
    set.addRecord(cells({ pendingOrderNumbers ? std::string() : orderNumber, SimTradeBook::timeNow() }));
    return SimReply({ set });
}

SimReply SimCreditBook::information(const SimRequest& request, bool credit, bool sale)
{
    if (!credit && m_neeqInformation) {
        if (auto neeq = m_neeqInformation(request, sale))
            return *neeq;
    }
    // A new share of the day: the most that may be subscribed (nothing is held to sell); a subscription
    // asks with "entrust_prop=3" and gets the quote error set for any other code.
    if (m_newShares) {
        if (auto newShare = m_newShares->information(request, sale))
            return *newShare;
    }
    auto stock = m_book.stockOfCode(request.parameters.valueOr("stkcode"));
    if (!stock)
        return SimReply::error(kUnknownStock);
    const std::string creditFlag = request.parameters.valueOr("creditflag");
    const std::string bsflag = request.parameters.valueOr("bsflag");
    const int64_t owed = owedShares(stock->code);
    // The maximum at the price the form names, else at the last price.
    const double price = priceOf(request.parameters.valueOr("entrust_price")).value_or(stock->price);
    const bool shanghai = stock->terms.shanghai;
    int64_t most = m_book.withAccount(credit, [&](SimTradeBook::Account& account) -> int64_t {
        auto* holding = holdingOf(account, stock->code);
        const int64_t held = holding ? SimTradeBook::sellable(*holding, account.orders) : 0;
        if (sale)
            return held;
        if (credit && creditFlag == "3")
            return std::min(held, owed);
        if (credit && creditFlag == "0" && bsflag == "0B")
            return affordable(m_book.exchange, shanghai, financingLine - financingTotal(), price);
        if (credit && creditFlag == "1")
            return affordable(shortLine - shortValue(), price);
        if (credit && bsflag == "1")
            return affordable(m_book.exchange, shanghai, yuan(account).enable + freeProceeds(account, stock->code), price);
        return affordable(m_book.exchange, shanghai, yuan(account).enable, price);
    });
    // What may be bought (or sold short) is told in whole lots, as the exchange takes it; a sale or a
    // return may be of every share held.
    const bool byLots = !sale && !(credit && creditFlag == "3");
    if (byLots && stock->terms.lot > 0)
        most = most / stock->terms.lot * stock->terms.lot;
    auto set = setOf({ { "stkcode", "证券代码" }, { "stkname", "证券名称" }, { "price", "最新价" }, { "num", "最大数量" },
        { "market", "交易市场" }, { "~market", "市场名称" } });
    set.addRecord(cells({ stock->code, stock->name, money(stock->price), number(most), stock->market,
        SimTradeBook::marketNameOf(stock->market) }));
    return SimReply({ set });
}

SimReply SimCreditBook::collateralSecurity(const SimRequest& request)
{
    auto set = setOf({ { "stkcode", "证券代码" }, { "stock_name", "证券名称" }, { "market", "交易市场" }, { "~market", "市场名称" },
        { "assure_ratio", "担保折扣" } });
    const std::string code = request.parameters.valueOr("stkcode");
    // An empty code filters nothing in and lists nothing here.
    if (code.empty())
        return SimReply({ set });
    auto stock = m_book.stockOfCode(code);
    if (!stock)
        return SimReply::error(kUnknownStock);
    // Special-treatment shares count for nothing as collateral.
    const bool special = stock->name.find("ST") != std::string::npos;
    const char* const ratios[] = { special ? "0.00" : "0.70", "0.50" };
    for (int row = 0; row < std::clamp(collateralLookupRows, 0, 2); ++row)
        set.addRecord(cells({ stock->code, stock->name, stock->market, SimTradeBook::marketNameOf(stock->market), ratios[row] }));
    return SimReply({ set });
}

SimReply SimCreditBook::risk(const SimRequest& request)
{
    const std::string code = request.parameters.valueOr("stkcode");
    if (!m_book.stockOfCode(code) && !(m_newShares && m_newShares->newShareOfCode(code)))
        return SimReply::error(kUnknownStock);
    auto found = m_risks.find(code);
    std::optional<std::string> info;
    if (found != m_risks.end())
        info = found->second;
    else if (auto flagged = m_book.delistingStock(); flagged && flagged->code == code)
        info = kDelistingWarning;
    auto set = setOf({ { "delist_flag", "退市标志" }, { "info", "提示信息" } });
    set.addRecord(cells({ info ? "1" : "0", info.value_or("") }));
    return SimReply({ set });
}

namespace {

struct OrderTerms {
    SimTradeBook::Stock stock;
    int64_t qty { 0 };
    double price { 0 };
};

// What every order names: a known stock, a shareholder account of the side in the stock's market, a
// positive quantity and, for trades, a price; or the refusal.
std::variant<OrderTerms, std::string> readTerms(const SimRequest& request, const SimTradeBook& book, bool credit,
    const char* quantityName, bool withPrice)
{
    auto stock = book.stockOfCode(request.parameters.valueOr("stkcode"));
    if (!stock)
        return std::string(SimCreditBook::kUnknownStock);
    const std::string market = request.parameters.valueOr("market");
    const std::string secuid = request.parameters.valueOr("secuid");
    if (market != stock->market || secuid.empty() || secuid != book.shareholderOf(credit, market))
        return std::string(SimCreditBook::kWrongAccount);
    auto qty = quantityOf(request.parameters.valueOr(quantityName));
    if (!qty)
        return std::string(SimCreditBook::kBadQuantity);
    OrderTerms terms { *stock, *qty, stock->price };
    if (withPrice) {
        auto price = priceOf(request.parameters.valueOr("price"));
        if (!price)
            return std::string(SimCreditBook::kBadPrice);
        terms.price = *price;
    }
    return terms;
}

}

SimReply SimCreditBook::order(const SimRequest& request, bool credit)
{
    auto read = readTerms(request, m_book, credit, "qty", true);
    if (auto* refused = std::get_if<std::string>(&read))
        return SimReply::error(*refused);
    auto terms = std::get<OrderTerms>(read);
    const std::string bsflag = request.parameters.valueOr("bsflag");
    if (bsflag != "B" && bsflag != "S")
        return SimReply::error("买卖方向不正确");
    return place(credit, bsflag == "B" ? "买入" : "卖出", terms.stock, terms.price, terms.qty);
}

SimReply SimCreditBook::shareOrder(const SimRequest& request)
{
    // "stkcode" names the quote market too ("600000.2"); the book knows the bare code.
    std::string code = request.parameters.valueOr("stkcode");
    if (auto dot = code.find('.'); dot != std::string::npos)
        code.resize(dot);
    const std::string prop = request.parameters.valueOr("entrust_prop");
    static const std::string kProps = "0QSTRUV";
    if (prop.size() != 1 || kProps.find(prop) == std::string::npos)
        return SimReply::error("委托属性不正确");
    auto stock = m_book.stockOfCode(code);
    if (!stock)
        return SimReply::error(kUnknownStock);
    const std::string bsflag = request.parameters.valueOr("bsflag");
    if (bsflag != "B" && bsflag != "S")
        return SimReply::error("买卖方向不正确");
    const bool buy = bsflag == "B";
    // A market-price order takes the best level on the other side; with nobody there it stands at the
    // day's limit.
    double price = 0;
    if (prop == "0") {
        auto limit = priceOf(request.parameters.valueOr("price"));
        if (!limit)
            return SimReply::error(kBadPrice);
        price = *limit;
    } else {
        const auto& terms = stock->terms;
        price = buy ? (terms.ask > 0 ? terms.ask : terms.limitUp) : (terms.bid > 0 ? terms.bid : terms.limitDown);
    }
    const std::string market = request.parameters.valueOr("market");
    const std::string secuid = request.parameters.valueOr("secuid");
    if (market != stock->market || secuid.empty() || secuid != m_book.shareholderOf(false, market))
        return SimReply::error(kWrongAccount);
    auto qty = quantityOf(request.parameters.valueOr("qty"));
    if (!qty)
        return SimReply::error(kBadQuantity);
    return place(false, buy ? "买入" : "卖出", *stock, price, *qty);
}

SimReply SimCreditBook::creditOrder(const SimRequest& request)
{
    auto read = readTerms(request, m_book, true, "qty", true);
    if (auto* refused = std::get_if<std::string>(&read))
        return SimReply::error(*refused);
    auto terms = std::get<OrderTerms>(read);
    const std::string bsflag = request.parameters.valueOr("bsflag");
    const std::string entrustType = request.parameters.valueOr("entrust_type");
    if ((bsflag != "1" && bsflag != "2") || (entrustType != "6" && entrustType != "7"))
        return SimReply::error("委托类别不正确");
    const bool buy = bsflag == "1";
    const bool financing = entrustType == "6";
    return place(true, buy ? (financing ? "融资买入" : "买券还券") : (financing ? "卖券还款" : "融券卖出"), terms.stock, terms.price, terms.qty);
}

double SimCreditBook::pending(const std::string& kind)
{
    return m_book.withAccount(true, [&](SimTradeBook::Account& account) {
        double held = 0;
        for (auto& order : account.orders) {
            if (order.reserved && order.bsflag == kind && order.dealt == 0 && order.withdrawn == 0)
                held += order.frozen;
        }
        return held;
    });
}

SimReply SimCreditBook::place(bool credit, const std::string& kind, const SimTradeBook::Stock& stock, double price, int64_t qty)
{
    const bool buy = SimTradeBook::buys(kind);
    if (auto refused = SimExchange::refusal(stock.terms, buy, price, qty))
        return SimReply::error(*refused);
    const double amount = SimExchange::amountOf(price, qty);
    // The most a buy can cost at its limit: held from the cash (or the line) while it rests.
    const double most = cents(amount + m_book.exchange.charges(stock.terms.shanghai, false, amount).total());
    if (kind == "买券还券" && owedShares(stock.code) == 0)
        return SimReply::error(kNothingOwed);
    if (kind == "融资买入" && most > financingLine - financingTotal() - pending(kind) + 1e-9)
        return SimReply::error(kNoFinancing);
    if (kind == "融券卖出" && amount > shortLine - shortValue() - pending(kind) + 1e-9)
        return SimReply::error(kNoShortLine);
    // No short sale below the latest trade price (the last close before the day's first trade).
    if (kind == "融券卖出" && price < stock.price - stock.terms.tick / 2)
        return SimReply::error(kShortBelowLatest);
    const std::string orderNumber = nextOrderNumber();
    const auto now = SimExchange::tradePrice(stock.terms, buy, price);
    std::string refused = m_book.withAccount(credit, [&](SimTradeBook::Account& account) -> std::string {
        SimTradeBook::Order order { orderNumber, stock.code, stock.name, stock.market, kind, price, qty, 0, 0, SimTradeBook::today(),
            SimTradeBook::timeNow() };
        order.reserved = true;
        if (SimTradeBook::paysCash(kind)) {
            auto& cash = yuan(account);
            // A buy to return is paid first from the stock's short-sale proceeds that no other resting buy
            // to return holds, then from the usable cash.
            if (kind == "买券还券")
                order.frozenProceeds = std::min(freeProceeds(account, stock.code), most);
            const double fromCash = cents(most - order.frozenProceeds);
            if (fromCash > cash.enable + 1e-9)
                return kNoCash;
            cash.enable = cents(cash.enable - fromCash);
            order.frozen = fromCash;
        } else if (SimTradeBook::deliversShares(kind)) {
            // The sale holds its shares back from the holding while it is open.
            auto* holding = holdingOf(account, stock.code);
            if (!holding || SimTradeBook::sellable(*holding, account.orders) < qty)
                return kNoShares;
        } else {
            order.frozen = kind == "融资买入" ? most : amount;
        }
        account.orders.push_back(order);
        if (now)
            deal(account, account.orders.back(), *now);
        return {};
    });
    if (!refused.empty())
        return SimReply::error(refused);
    return numberAnswer("ordersno", "委托编号", orderNumber);
}

void SimCreditBook::deal(SimTradeBook::Account& account, SimTradeBook::Order& order, double price)
{
    const std::string& kind = order.bsflag;
    order.dealt = order.qty;
    order.dealPrice = price;
    order.charges = m_book.exchange.charges(order.market == "1", !SimTradeBook::buys(kind), SimTradeBook::amountOf(order));
    const double moved = SimTradeBook::clearingOf(order);
    const double frozen = std::exchange(order.frozen, 0.0);
    auto& cash = yuan(account);
    // Shares that went to return a loan are not received; the others join the holding, and the order holds
    // them back from sale until tomorrow.
    auto receive = [&](int64_t qty) {
        if (qty <= 0)
            return;
        auto& holding = holdingFor(account, order.code, order.market);
        holding.receive(qty, moved * static_cast<double>(qty) / static_cast<double>(order.qty));
        holding.enable += qty;
    };
    auto deliver = [&] {
        if (auto* holding = holdingOf(account, order.code)) {
            holding->amount -= order.qty;
            holding->enable -= order.qty;
        }
    };
    auto flow = [&](const char* summary, double amount) {
        account.flows.push_back({ SimTradeBook::today(), "0", summary, amount, cash.current, order.code, order.name });
    };
    if (kind == "买入" || kind == "买券还券") {
        // What it held of the short sales' proceeds pays first; the usable cash the rest.
        const double fromProceeds = std::min(std::exchange(order.frozenProceeds, 0.0), moved);
        drawProceeds(order.code, fromProceeds);
        cash.current = cents(cash.current - moved);
        cash.enable = cents(cash.enable + frozen - (moved - fromProceeds));
        if (kind == "买券还券")
            order.returned = returnShares(order.code, order.qty, account);
        receive(order.qty - order.returned);
        flow(kind == "买入" ? "证券买入" : "买券还券", -moved);
    } else if (kind == "卖出") {
        deliver();
        cash.receiveProceeds(moved);
        flow("证券卖出", moved);
    } else if (kind == "融资买入") {
        // Borrowed money pays for it, fees included: a debt of its own, opened the day it dealt.
        auto& debt = m_financing.emplace_back(Debt { order.code, order.market, moved, 0, order.date, {}, moved, 0 });
        debt.dealShares = order.qty;
        debt.dealBalance = moved;
        openContract(debt, true);
        receive(order.qty);
    } else if (kind == "卖券还款") {
        // The proceeds go to the financing debts first, the rest to cash.
        deliver();
        const double rest = cents(moved - repayFinancing(moved));
        cash.receiveProceeds(rest);
        flow("卖券还款", rest);
    } else {
        // A short sale: the shares are owed, a debt of its own opened the day it dealt; the proceeds stay in
        // the account, held apart, until the debt is returned in full.
        auto& debt = m_owed.emplace_back(Debt { order.code, order.market, 0, order.qty, order.date, {}, 0, order.qty });
        debt.dealShares = order.qty;
        debt.dealBalance = SimTradeBook::amountOf(order);
        debt.proceeds = moved;
        openContract(debt, false);
        cash.current = cents(cash.current + moved);
        flow("融券卖出", moved);
    }
}

void SimCreditBook::fillCrossed()
{
    const std::string today = SimTradeBook::today();
    for (bool credit : { false, true }) {
        m_book.withAccount(credit, [&](SimTradeBook::Account& account) {
            // A resting order deals at the moment the market came to it, at the price it gave then; what the
            // market did not reach by the close lapses there.
            for (auto& order : account.orders) {
                if (!order.reserved || order.dealt > 0 || order.withdrawn > 0 || order.date != today)
                    continue;
                if (auto dealt = m_book.restingDeal(order)) {
                    deal(account, order, dealt->price);
                    order.dealTime = SimExchange::timeText(dealt->time);
                }
            }
            m_book.lapseClosed(account);
        });
    }
}

SimReply SimCreditBook::directReturn(const SimRequest& request)
{
    auto read = readTerms(request, m_book, true, "occur_amount", false);
    if (auto* refused = std::get_if<std::string>(&read))
        return SimReply::error(*refused);
    auto terms = std::get<OrderTerms>(read);
    // A return is an order of the day: the market takes it only while it is open.
    if (terms.stock.terms.session == SimExchange::Session::Closed)
        return SimReply::error(SimExchange::kOutsideHours);
    const int64_t owed = owedShares(terms.stock.code);
    if (owed == 0)
        return SimReply::error(kNothingOwed);
    if (terms.qty > owed)
        return SimReply::error(kTooManyReturned);
    std::string orderNumber = nextOrderNumber();
    std::string refused = m_book.withAccount(true, [&](SimTradeBook::Account& account) -> std::string {
        auto* holding = holdingOf(account, terms.stock.code);
        if (!holding || SimTradeBook::sellable(*holding, account.orders) < terms.qty)
            return kNoShares;
        holding->amount -= terms.qty;
        holding->enable -= terms.qty;
        account.orders.push_back({ orderNumber, terms.stock.code, terms.stock.name, terms.stock.market, "现券还券", 0, terms.qty,
            terms.qty, 0, SimTradeBook::today(), SimTradeBook::timeNow() });
        returnShares(terms.stock.code, terms.qty, account);
        return {};
    });
    if (!refused.empty())
        return SimReply::error(refused);
    return numberAnswer("orderid", "委托编号", orderNumber);
}

SimReply SimCreditBook::cashRepayment(const SimRequest& request)
{
    auto typed = SimParameters::yuanAmount(request.parameters.valueOr("occur_balance"), { kBadAmount, kRepaymentBeyondCents, kRepaymentNotAboveZero });
    if (auto* refused = std::get_if<const char*>(&typed))
        return SimReply::error(*refused);
    const double wanted = std::get<double>(typed);
    const double owed = cents(financingTotal());
    if (owed <= 0)
        return SimReply::error(kNoDebt);
    // Cash beyond the debt would be taken for nothing, and taking only part of it would answer for an
    // amount that was not repaid: the answer names what is owed instead.
    if (wanted > owed + 0.001)
        return SimReply::error(std::string(kOverOwed) + "（应还" + money(owed) + "元）");
    bool enough = m_book.withAccount(true, [&](SimTradeBook::Account& account) {
        auto& cash = yuan(account);
        if (wanted > cash.enable + 0.001)
            return false;
        cash.move(-wanted);
        account.flows.push_back({ SimTradeBook::today(), "0", "直接还款", -wanted, cash.current, {}, {} });
        return true;
    });
    if (!enough)
        return SimReply::error(kNoCash);
    repayFinancing(wanted);
    auto set = setOf({ { unnamedRepaymentField ? "" : "serial_no", "流水号" }, { "occur_balance", "还款金额" } });
    set.addRecord(cells({ nextOrderNumber(), money(wanted) }));
    return SimReply({ set });
}

SimReply SimCreditBook::owedList()
{
    // The lists take the first two fields as code and name. Each list hands its form the quantity still
    // owed, the buy to return from "payback_return_amount" and the direct return from
    // "transfer_return_amount"; what can be returned now is the direct-return form's to ask (500/4).
    auto set = setOf({ { "stkcode", "证券代码" }, { "stock_name", "证券名称" }, { "payback_return_amount", "应还数量" },
        { "transfer_return_amount", "未还数量" }, { "market", "交易市场" }, { "~market", "市场名称" }, { "secuid", "股东代码" },
        { "poststr", "定位串" } });
    // One row a stock, owing what all its short sales still owe, in the order the stocks were first owed.
    int position = 1;
    std::set<std::string> listed;
    for (auto& owed : m_owed) {
        if (!listed.insert(owed.code).second)
            continue;
        const std::string owedNow = number(owedShares(owed.code));
        set.addRecord(cells({ owed.code, m_book.stockName(owed.code, owed.market), owedNow, owedNow, owed.market,
            SimTradeBook::marketNameOf(owed.market), m_book.shareholderOf(true, owed.market), number(position++) }));
    }
    return SimReply({ set });
}

SimReply SimCreditBook::assets()
{
    const double debt = financingTotal();
    const double owedValue = shortValue();
    auto [cash, value] = m_book.withAccount(true, [&](SimTradeBook::Account& account) {
        double held = 0;
        for (auto& holding : account.holdings)
            held += m_book.lastPrice(holding) * static_cast<double>(holding.amount);
        return std::pair { yuan(account), held };
    });
    const double assets = cash.current + value;
    const double liabilities = debt + owedValue;
    auto set = setOf({ { "fundavl", "可用资金" }, { "enable_return_balance", "需还款金额" }, { "assure_asset", "担保资产" },
        { "fin_debt", "融资负债" }, { "slo_debt", "融券负债" }, { "fin_enable_quota", "可用融资额度" },
        { "slo_enable_quota", "可用融券额度" }, { "per_assurescale_value", "维持担保比例(%)" } });
    set.addRecord(cells({ money(cash.enable), money(debt), money(assets), money(debt), money(owedValue),
        money(std::max(0.0, financingLine - debt)), money(std::max(0.0, shortLine - owedValue)),
        liabilities > 0 ? money(assets / liabilities * 100) : std::string("0.00") }));
    return SimReply({ set });
}

// MARK: Credit lists

SimReply SimCreditBook::openDebtList(bool financing)
{
    auto set = setOf({ { "stock_name", "证券名称" }, { "stkcode", "证券代码" }, { "open_date", "开仓日期" },
        { financing ? "debt_balance" : "debt_amount", financing ? "未还金额" : "未还数量" }, { "~market", "交易市场" }, { "market", "市场代码" },
        { "poststr", "定位串" } });
    // Each debt on its own row with the day it opened, oldest first.
    int position = 1;
    for (auto& debt : financing ? m_financing : m_owed) {
        set.addRecord(cells({ m_book.stockName(debt.code, debt.market), debt.code, debt.openDate,
            financing ? money(debt.amount) : number(debt.shares), SimTradeBook::marketNameOf(debt.market), debt.market, number(position) }));
        ++position;
    }
    // Financing debts the counter books under no exchange it knows: the list shows them so, and the app
    // leaves them out.
    if (financing) {
        for (auto& debt : m_offExchange) {
            set.addRecord(cells({ "非交易所证券", debt.code, debt.openDate, money(debt.amount), SimTradeBook::marketNameOf(debt.market), debt.market,
                number(position) }));
            ++position;
        }
    }
    return SimReply({ set });
}

SimReply SimCreditBook::targetList(const SimRequest& request, bool financing)
{
    // Enough targets for several pages of the list; "count", where sent, caps the answer.
    const int64_t limit = SimParameters::wholeNumber(request.parameters.valueOr("count")).value_or(0);
    const size_t count = financing ? kFinancingTargets : kShortTargets;
    auto set = setOf({ { "stock_name", "证券名称" }, { "stkcode", "证券代码" },
        { financing ? "fin_ratio" : "slo_ratio", financing ? "融资保证金比例" : "融券保证金比例" }, { "status", "状态" },
        { "~market", "交易市场" }, { "market", "市场代码" }, { "poststr", "定位串" } });
    int position = 1;
    for (auto& stock : m_book.aShares(count)) {
        if (limit > 0 && position > limit)
            break;
        set.addRecord(cells({ stock.name, stock.code, financing ? "1.00" : "0.50", "正常", SimTradeBook::marketNameOf(stock.market),
            stock.market, number(position++) }));
    }
    return SimReply({ set });
}

SimReply SimCreditBook::settledList(const SimRequest& request, bool financing)
{
    auto set = setOf({ { "stock_name", "证券名称" }, { "stkcode", "证券代码" }, { "open_date", "开仓日期" }, { "close_date", "了结日期" },
        { financing ? "fin_balance" : "slo_amount", financing ? "融资金额" : "融券数量" }, { "~market", "交易市场" }, { "market", "市场代码" },
        { "poststr", "定位串" } });
    // The latest settled first; the query's date range picks by the day each was settled.
    const auto& settled = financing ? m_financingSettled : m_owedSettled;
    int position = 1;
    for (auto debt = settled.rbegin(); debt != settled.rend(); ++debt) {
        if (!SimTradeBook::requestCoversDate(request, debt->closeDate))
            continue;
        set.addRecord(cells({ m_book.stockName(debt->code, debt->market), debt->code, debt->openDate, debt->closeDate,
            financing ? money(debt->borrowed) : number(debt->lent), SimTradeBook::marketNameOf(debt->market), debt->market,
            number(position++) }));
    }
    return SimReply({ set });
}

// MARK: State

namespace {

template <typename V> void debtFields(V& v, SimCreditBook::Debt& d)
{
    v(d.code), v(d.market), v(d.amount), v(d.shares);
    // Rows written while a stock's debts were kept as one end here, with no day (setState dates them).
    if constexpr (std::is_same_v<V, SimFieldReader>) {
        if (!v.more())
            return;
    }
    v(d.openDate), v(d.closeDate), v(d.borrowed), v(d.lent);
    // Rows written before the debts were the contracts end here (setState gives them their contracts).
    if constexpr (std::is_same_v<V, SimFieldReader>) {
        if (!v.more())
            return;
    }
    v(d.contractId), v(d.dueDate), v(d.postpone), v(d.appliedAt), v(d.postponeTimes), v(d.dealShares), v(d.dealBalance), v(d.proceeds);
}
template <typename V> void collateralFields(V& v, SimCreditBook::CollateralTransfer& t)
{
    v(t.ordersNo), v(t.batchNo), v(t.code), v(t.market), v(t.secuid), v(t.direction), v(t.qty), v(t.cancelled);
    // Rows written before transfers were dated end here (setState gives them an earlier day).
    if constexpr (std::is_same_v<V, SimFieldReader>) {
        if (!v.more())
            return;
    }
    v(t.date), v(t.time);
    // Rows written before transfers noted their costs end here (their cancel takes the holding's).
    if constexpr (std::is_same_v<V, SimFieldReader>) {
        if (!v.more())
            return;
    }
    v(t.cost), v(t.heldCost);
}
struct Risk {
    std::string code;
    std::string info;
};
template <typename V> void riskFields(V& v, Risk& r) { v(r.code), v(r.info); }
struct Numbering {
    int64_t nextOrder { 0 };
    // The debts are kept each on its own dates, the settled ones too (files written before say nothing).
    bool datedDebts { false };
    // The next contract number; 0 in files written before the debts were the contracts.
    int64_t nextContract { 0 };
};
template <typename V> void numberingFields(V& v, Numbering& n)
{
    v(n.nextOrder);
    if constexpr (std::is_same_v<V, SimFieldReader>) {
        if (!v.more())
            return;
    }
    v(n.datedDebts);
    if constexpr (std::is_same_v<V, SimFieldReader>) {
        if (!v.more())
            return;
    }
    v(n.nextContract);
}

}

Value SimCreditBook::state()
{
    using SimStateFields::write;
    std::lock_guard lock(m_mutex);
    fill();
    holdOlderProceeds();
    std::vector<Risk> risks;
    for (auto& [code, info] : m_risks)
        risks.push_back({ code, info });
    ValueDictionary book;
    book.set("financing", write(m_financing, debtFields<SimFieldWriter>));
    book.set("owed", write(m_owed, debtFields<SimFieldWriter>));
    book.set("financingSettled", write(m_financingSettled, debtFields<SimFieldWriter>));
    book.set("owedSettled", write(m_owedSettled, debtFields<SimFieldWriter>));
    book.set("offExchange", write(m_offExchange, debtFields<SimFieldWriter>));
    book.set("collateral", write(m_collateral, collateralFields<SimFieldWriter>));
    book.set("risk", write(risks, riskFields<SimFieldWriter>));
    book.set("numbering", write(std::vector<Numbering> { { m_nextOrder, true, m_nextContract } }, numberingFields<SimFieldWriter>));
    return Value(std::move(book));
}

bool SimCreditBook::setState(const Value& state)
{
    using SimStateFields::read;
    std::vector<Debt> financing, owed, financingSettled, owedSettled, offExchange;
    std::vector<CollateralTransfer> collateral;
    std::vector<Risk> risks;
    std::vector<Numbering> numbering;
    if (!state.isDictionary() || !read(state["financing"], financing, debtFields<SimFieldReader>)
        || !read(state["owed"], owed, debtFields<SimFieldReader>) || !read(state["collateral"], collateral, collateralFields<SimFieldReader>)
        || !read(state["risk"], risks, riskFields<SimFieldReader>)
        || !read(state["numbering"], numbering, numberingFields<SimFieldReader>) || numbering.size() != 1)
        return false;
    // Lists a file of an earlier layout does not hold.
    auto optional = [&state](const char* kind, std::vector<Debt>& list) {
        return state[kind].isNull() || read(state[kind], list, debtFields<SimFieldReader>);
    };
    if (!optional("financingSettled", financingSettled) || !optional("owedSettled", owedSettled) || !optional("offExchange", offExchange))
        return false;
    std::lock_guard lock(m_mutex);
    m_financing = std::move(financing);
    m_owed = std::move(owed);
    m_financingSettled = std::move(financingSettled);
    m_owedSettled = std::move(owedSettled);
    m_offExchange = std::move(offExchange);
    // A file that kept one debt a stock and no settled ones: each debt opened on the seeded day, and the
    // seeded settled and off-exchange debts as a new book has them.
    if (!numbering[0].datedDebts) {
        dateUndated(m_financing);
        dateUndated(m_owed);
        m_financingSettled.clear();
        m_owedSettled.clear();
        m_offExchange.clear();
        seedSettled();
        seedOffExchange();
    }
    // A transfer a file kept with no day was taken on an earlier one: it stands.
    for (auto& transfer : collateral) {
        if (transfer.date.empty())
            transfer.date = tradingDaysAgo(1);
    }
    m_collateral = std::move(collateral);
    // A file written before the debts were the contracts kept contracts of their own, which no debt stood
    // behind: its open debts become the contracts, numbered afresh.
    m_nextContract = std::max<int64_t>(1, numbering[0].nextContract);
    m_unheldProceeds = numbering[0].nextContract == 0;
    for (auto& debt : m_financing)
        openContract(debt, true);
    for (auto& debt : m_owed)
        openContract(debt, false);
    m_risks.clear();
    for (auto& risk : risks)
        m_risks[risk.code] = risk.info;
    m_nextOrder = numbering[0].nextOrder;
    m_filled = true;
    return true;
}
