// The margin contracts are the credit book's open debts, each on its own dates, and an extension runs its
// course to the clearing; a short sale's proceeds are held while its debt is open and come back once it is
// returned in full. Over several days and seeds on one state file, the simulator restarted as a day begins.
#include "sim/SimCalendar.h"
#include "sim/SimExchange.h"
#include "sim/SimKLines.h"
#include "sim/SimMarketUniverse.h"
#include "sim/SimTextSet.h"
#include "tests/sim/SimTradeFixture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using SimTextSet::money;

double beijing(int32_t date, const char* time) { return SimExchange::wallTimeOf(std::to_string(date), time); }

class SimCreditContractsTest : public SimStateFileFixture {
protected:
    std::shared_ptr<KAVTCRS> ask(int sub, const std::string& text) { return SimStateFileFixture::ask(sub, text, true); }
    // A simulator of the seed on the test's file (a file of its own per seed) at a moment in Beijing.
    void restartAt(uint64_t seed, int32_t date, const char* time)
    {
        path = (folder / ("books-" + std::to_string(seed) + ".sqlite")).string();
        startOnFile(seed, beijing(date, time));
    }
    void at(int32_t date, const char* time) { clock->setNow(beijing(date, time)); }

    // The contracts of a type as 500/126 lists them over any due day, by contract number: the named fields
    // joined by "|".
    std::map<std::string, std::string> contracts(int type, std::vector<const char*> names)
    {
        auto set = ask(126, "&strdate=20000101&begin_date=20000101&enddate=20991231&compact_type=" + std::to_string(type));
        std::map<std::string, std::string> found;
        if (!set || set->isError())
            return { { "error", errorOf(set) } };
        for (bool more = set->fetchFirst(); more; more = set->fetchNext()) {
            std::string row;
            for (auto* name : names)
                row += (row.empty() ? "" : "|") + set->toStringWithFieldName(name).value_or("?");
            found[set->toStringWithFieldName("compact_id").value_or("?")] = row;
        }
        return found;
    }
    // A contract's dates and codes: open|due|status|extension|times.
    std::string course(int type, const std::string& id)
    {
        auto all = contracts(type, { "open_date", "ret_end_date", "compact_status", "compact_postpone_status", "compact_postpone_times" });
        return all.contains(id) ? all[id] : "not listed";
    }
    std::string extend(int type, const std::string& ids)
    {
        return errorOf(ask(190, "&compact_type=" + std::to_string(type) + "&compact_id_str=" + ids));
    }
    // The stock of the credit account's holding, and an order of the credit account on it ("1"/"2" buy or
    // sell, entrust type "6" financing or "7" lending): "" when taken, else the refusal.
    SimTradeBook::Stock stockOf(size_t holding)
    {
        auto code = books().tradeBook().withAccount(true, [&](SimTradeBook::Account& a) { return a.holdings.at(holding).code; });
        return *books().tradeBook().stockOfCode(code);
    }
    std::string creditOrder(const SimTradeBook::Stock& stock, const char* bsflag, const char* type, double price, int64_t qty)
    {
        return errorOf(ask(123, "&bsflag=" + std::string(bsflag) + "&price=" + money(price) + "&qty=" + std::to_string(qty) + "&entrust_type="
                + type + "&stkcode=" + stock.code + "&market=" + stock.market + "&secuid=" + books().tradeBook().shareholderOf(true, stock.market)
                + "&creditid=1"));
    }
    std::string directReturn(const SimTradeBook::Stock& stock, int64_t qty)
    {
        return errorOf(ask(125, "&occur_amount=" + std::to_string(qty) + "&stkcode=" + stock.code + "&market=" + stock.market
                + "&secuid=" + books().tradeBook().shareholderOf(true, stock.market) + "&creditid=1"));
    }
    // The credit purse as 500/2 shows it.
    struct Purse {
        double cash { 0 };
        double usable { 0 };
        double withdrawable { 0 };
    };
    Purse purse()
    {
        auto set = ask(2, "&creditid=1");
        auto of = [&](const char* name) { return std::stod(rowField(set, "moneytype", "0", name)); };
        return { of("current_balance"), of("enable_balance"), of("fetch_balance") };
    }
    // What the open short debts hold of their proceeds, and what the open orders hold of the cash.
    double heldProceeds()
    {
        double held = 0;
        for (auto& debt : books().creditBook().securitiesOwed())
            held += debt.proceeds;
        return std::round(held * 100) / 100;
    }
    double orderHolds()
    {
        return books().tradeBook().withAccount(true, [](SimTradeBook::Account& a) {
            double held = 0;
            for (auto& order : a.orders)
                held += order.frozen;
            return held;
        });
    }
    // Cash less usable is what the open orders and open short debts hold, at every step.
    void expectEveryHoldExplained(const std::string& when)
    {
        const Purse now = purse();
        EXPECT_NEAR(now.cash - now.usable, orderHolds() + heldProceeds(), 0.001) << when;
        EXPECT_LE(now.withdrawable, now.usable + 0.001) << when;
    }
    // The open short debts of a stock opened on a day.
    std::vector<SimCreditBook::Debt> shortsOf(const std::string& code, const std::string& day)
    {
        std::vector<SimCreditBook::Debt> found;
        for (auto& debt : books().creditBook().securitiesOwed()) {
            if (debt.code == code && debt.openDate == day)
                found.push_back(debt);
        }
        return found;
    }
};

// Wednesday 2 June to Friday 2 July 2027 and on to the due days, for two seeds: a financing buy and a short
// sale become contracts dated the day they dealt, an extension applied for is approved at the day's
// clearing, repayments show in the contract and end it, and a contract not extended expires.
TEST_F(SimCreditContractsTest, TheContractsAreTheOpenDebtsAndAnExtensionRunsItsCourse)
{
    const std::vector<const char*> figures { "stkcode", "open_date", "ret_end_date", "total_debit", "compact_type", "compact_status",
        "compact_postpone_status", "compact_postpone_times", "real_compact_amount", "real_compact_balance", "real_compact_interest",
        "real_compact_fare" };
    for (uint64_t seed : { SimMarketUniverse::kDefaultSeed, uint64_t(7) }) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        restartAt(seed, 20270602, "100000");
        // The seeded debts are the seeded contracts, one each, on their stocks and days.
        auto financing = books().creditBook().financingDebts();
        auto shorts = books().creditBook().securitiesOwed();
        auto seededFinancing = contracts(0, { "stkcode", "open_date", "ret_end_date", "compact_status", "real_compact_interest" });
        ASSERT_EQ(seededFinancing.size(), financing.size());
        for (auto& debt : financing) {
            const std::string due = std::to_string(SimCalendar::tradingDateMonthsAfter(std::stoi(debt.openDate), 6));
            EXPECT_EQ(seededFinancing[debt.contractId], debt.code + "|" + debt.openDate + "|" + due + "|0|0.00");
        }
        EXPECT_EQ(contracts(1, { "stkcode" }).size(), shorts.size());

        // Wednesday: a financing buy of 100 and a short sale of 100 deal at once.
        auto stock = stockOf(1);
        ASSERT_EQ(creditOrder(stock, "1", "6", stock.limitUp, 100), "");
        ASSERT_EQ(creditOrder(stock, "2", "7", stock.price, 100), "");
        const auto bought = books().creditBook().financingDebts().back();
        const auto sold = books().creditBook().securitiesOwed().back();
        EXPECT_NE(bought.contractId, sold.contractId);
        const std::string buyRow = stock.code + "|20270602|20271202|" + money(bought.borrowed) + "|0|0|0|0|100|" + money(bought.borrowed)
            + "|0.00|0.00";
        EXPECT_EQ(contracts(0, figures)[bought.contractId], buyRow);
        // A short contract: the shares lent and what the sale fetched, its proceeds that less the fees.
        EXPECT_EQ(course(1, sold.contractId), "20270602|20271202|0|0|0");
        EXPECT_EQ(contracts(1, { "real_compact_amount", "real_compact_balance" })[sold.contractId], "100|" + money(sold.dealBalance));
        EXPECT_GT(sold.proceeds, 0);
        EXPECT_LT(sold.proceeds, sold.dealBalance);

        // Thursday after a restart: the same contracts on the same dates.
        restartAt(seed, 20270603, "094000");
        EXPECT_EQ(contracts(0, figures)[bought.contractId], buyRow);
        EXPECT_EQ(course(1, sold.contractId), "20270602|20271202|0|0|0");
        // An extension of the financing contract; what cannot be applied for is refused whole.
        struct Refusal {
            int type;
            std::string ids;
            std::string error;
        };
        const Refusal unknown[] = {
            { 0, "HT999999", std::string(SimCreditBook::kUnknownContract) + "（HT999999）" },
            { 1, bought.contractId, std::string(SimCreditBook::kUnknownContract) + "（" + bought.contractId + "）" },
            { 0, bought.contractId + ",HT999999", std::string(SimCreditBook::kUnknownContract) + "（HT999999）" },
        };
        for (auto& r : unknown) {
            EXPECT_EQ(extend(r.type, r.ids), r.error) << r.ids;
            EXPECT_EQ(course(0, bought.contractId), "20270602|20271202|0|0|0");
        }
        EXPECT_EQ(extend(0, bought.contractId), "");
        EXPECT_EQ(course(0, bought.contractId), "20270602|20271202|0|1|0");
        EXPECT_EQ(extend(0, bought.contractId), std::string(SimCreditBook::kAlreadyApplied) + "（" + bought.contractId + "）");
        // The day's clearing approves it: six months more.
        at(20270603, "145900");
        EXPECT_EQ(course(0, bought.contractId), "20270602|20271202|0|1|0");
        at(20270603, "150000");
        EXPECT_EQ(course(0, bought.contractId), "20270602|20280602|0|2|1");
        EXPECT_EQ(extend(0, bought.contractId), std::string(SimCreditBook::kAlreadyExtended) + "（" + bought.contractId + "）");

        // Friday 2 July after a restart: approved once, not again. A repayment in part shows in the contract;
        // the oldest debt (the seeded one) is paid first and its contract leaves the list.
        restartAt(seed, 20270702, "100000");
        EXPECT_EQ(course(0, bought.contractId), "20270602|20280602|0|2|1");
        double owed = 0;
        for (auto& debt : books().creditBook().financingDebts())
            owed += debt.amount;
        const double older = owed - bought.amount;
        ASSERT_EQ(errorOf(ask(124, "&moneytype=0&occur_balance=" + money(older + 10) + "&creditid=1")), "");
        auto left = contracts(0, { "total_debit", "compact_status", "real_compact_balance" });
        EXPECT_EQ(left, (std::map<std::string, std::string> { { bought.contractId, money(bought.amount - 10) + "|1|" + money(bought.borrowed) } }));
        ASSERT_EQ(errorOf(ask(124, "&moneytype=0&occur_balance=" + money(bought.amount - 10) + "&creditid=1")), "");
        EXPECT_TRUE(contracts(0, { "stkcode" }).empty());

        // The short contract, never extended: on its due day it may still apply, the day after it has expired,
        // and it is still owed.
        restartAt(seed, 20271202, "100000");
        EXPECT_EQ(course(1, sold.contractId), "20270602|20271202|0|0|0");
        restartAt(seed, 20271203, "100000");
        EXPECT_EQ(course(1, sold.contractId), "20270602|20271202|2|4|0");
        EXPECT_EQ(extend(1, sold.contractId), std::string(SimCreditBook::kContractExpired) + "（" + sold.contractId + "）");
        EXPECT_EQ(shortsOf(stock.code, "20270602").size(), 1u);
        EXPECT_EQ(course(1, sold.contractId), "20270602|20271202|2|4|0");
    }
}

// An extension applied for after the clearing waits for the next trading day's, across 1 January and a
// weekend and restarts, a repayment in part meanwhile, and is approved once.
TEST_F(SimCreditContractsTest, AnExtensionAppliedForAfterTheClearingIsApprovedAtTheNextTradingDays)
{
    restartAt(SimMarketUniverse::kDefaultSeed, 20261231, "160000");
    const auto debt = books().creditBook().financingDebts().at(0);
    const std::string opened = debt.openDate;
    const std::string due = std::to_string(SimCalendar::tradingDateMonthsAfter(std::stoi(opened), 6));
    const std::string extended = std::to_string(SimCalendar::tradingDateMonthsAfter(std::stoi(due), 6));
    ASSERT_EQ(extend(0, debt.contractId), "");
    struct Moment {
        int32_t date;
        const char* time;
        bool repayInPart;
        std::string shown;
    };
    const Moment moments[] = {
        { 20270101, "100000", false, opened + "|" + due + "|0|1|0" },   // New Year's Day: no clearing
        { 20270102, "160000", false, opened + "|" + due + "|0|1|0" },   // Saturday
        { 20270104, "100000", true, opened + "|" + due + "|1|1|0" },    // Monday: 100.00 repaid while it waits
        { 20270104, "145900", false, opened + "|" + due + "|1|1|0" },
        { 20270104, "150100", false, opened + "|" + extended + "|1|2|1" },
        { 20270105, "093000", false, opened + "|" + extended + "|1|2|1" },
    };
    for (auto& m : moments) {
        SCOPED_TRACE(std::to_string(m.date) + " " + m.time);
        restartAt(SimMarketUniverse::kDefaultSeed, m.date, m.time);
        if (m.repayInPart)
            ASSERT_EQ(errorOf(ask(124, "&moneytype=0&occur_balance=100.00&creditid=1")), "");
        EXPECT_EQ(course(0, debt.contractId), m.shown);
    }
    EXPECT_EQ(contracts(0, { "total_debit" })[debt.contractId], money(debt.amount - 100));
}

// A short sale's proceeds are held in the cash while its debt is open; a buy to return draws on them first,
// and once the debt is returned in full what is left is usable at once and withdrawable the next day.
// Buys to return and direct returns, partial and whole, over three days with a restart each morning.
TEST_F(SimCreditContractsTest, AShortSalesProceedsAreHeldUntilItsDebtIsReturnedInFull)
{
    enum Kind { BuyToReturn, DirectReturn };
    struct Step {
        int32_t day;
        Kind kind;
        int64_t qty;
    };
    struct Scenario {
        const char* name;
        std::vector<Step> returns;
    };
    const Scenario scenarios[] = {
        { "two buys to return, the second 100 more than owed", { { 20270805, BuyToReturn, 700 }, { 20270806, BuyToReturn, 900 } } },
        { "two direct returns", { { 20270805, DirectReturn, 400 }, { 20270806, DirectReturn, 600 } } },
        { "a buy to return, then a direct return", { { 20270805, BuyToReturn, 300 }, { 20270806, DirectReturn, 700 } } },
        { "one direct return of the whole", { { 20270806, DirectReturn, 1000 } } },
    };
    for (uint64_t seed : { SimMarketUniverse::kDefaultSeed, uint64_t(7) }) {
        for (auto& scenario : scenarios) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ": " + scenario.name);
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
            // Wednesday 4 August: a short sale of 1,000 of a stock the credit account holds (2,500 bought with cash, more on financing).
            restartAt(seed, 20270804, "100000");
            auto stock = stockOf(1);
            for (auto& debt : books().creditBook().securitiesOwed())
                ASSERT_NE(debt.code, stock.code) << "the stock owes nothing before";
            expectEveryHoldExplained("seeded");
            Purse before = purse();
            ASSERT_EQ(creditOrder(stock, "2", "7", stock.price, 1000), "");
            ASSERT_EQ(shortsOf(stock.code, "20270804").size(), 1u);
            const double proceeds = shortsOf(stock.code, "20270804")[0].proceeds;
            Purse after = purse();
            EXPECT_NEAR(after.cash - before.cash, proceeds, 0.001);
            EXPECT_NEAR(after.usable, before.usable, 0.001);
            EXPECT_NEAR(after.withdrawable, before.withdrawable, 0.001);
            expectEveryHoldExplained("after the short sale");

            double held = proceeds;
            for (size_t i = 0; i < scenario.returns.size(); ++i) {
                const Step& step = scenario.returns[i];
                const bool last = i + 1 == scenario.returns.size();
                SCOPED_TRACE("return of " + std::to_string(step.qty) + " on " + std::to_string(step.day));
                restartAt(seed, step.day, "100000");
                stock = stockOf(1);
                before = purse();
                EXPECT_NEAR(before.usable, before.withdrawable, 0.001) << "yesterday's releases are withdrawable";
                if (step.kind == BuyToReturn)
                    ASSERT_EQ(creditOrder(stock, "1", "7", stock.limitUp, step.qty), "");
                else
                    ASSERT_EQ(directReturn(stock, step.qty), "");
                after = purse();
                const double cost = std::round((before.cash - after.cash) * 100) / 100;
                const double fromProceeds = std::min(cost, held);
                const double fromUsable = cost - fromProceeds;
                const double released = last ? held - fromProceeds : 0;
                EXPECT_NEAR(after.usable, before.usable - fromUsable + released, 0.001);
                EXPECT_NEAR(after.withdrawable, before.withdrawable - fromUsable, 0.001);
                held = last ? 0 : held - fromProceeds;
                const auto open = shortsOf(stock.code, "20270804");
                EXPECT_EQ(open.empty(), last);
                if (!open.empty())
                    EXPECT_NEAR(open[0].proceeds, held, 0.001);
                expectEveryHoldExplained("after the return");
            }
            // Nothing is released twice, across a restart and the next days.
            const Purse released = purse();
            restartAt(seed, 20270809, "100000");
            const Purse monday = purse();
            EXPECT_NEAR(monday.cash, released.cash, 0.001);
            EXPECT_NEAR(monday.usable, released.usable, 0.001);
            EXPECT_NEAR(monday.withdrawable, monday.usable, 0.001);
            expectEveryHoldExplained("the Monday after");
        }
    }
}

// A buy to return resting on the held proceeds when a direct return settles the debt: the proceeds are
// released, the resting buy holds its part of the usable cash instead, and its cancel gives that back.
TEST_F(SimCreditContractsTest, ARestingBuyToReturnKeepsItsHoldWhenTheDebtIsSettledUnderIt)
{
    restartAt(SimMarketUniverse::kDefaultSeed, 20270804, "100000");
    auto stock = stockOf(1);
    ASSERT_EQ(creditOrder(stock, "2", "7", stock.price, 1000), "");
    const double proceeds = shortsOf(stock.code, "20270804").at(0).proceeds;
    const Purse sold = purse();
    auto resting = ask(123, "&bsflag=1&price=" + money(stock.limitDown) + "&qty=100&entrust_type=7&stkcode=" + stock.code + "&market="
            + stock.market + "&secuid=" + books().tradeBook().shareholderOf(true, stock.market) + "&creditid=1");
    ASSERT_EQ(errorOf(resting), "");
    const std::string number = field(resting, "ordersno");
    EXPECT_NEAR(purse().usable, sold.usable, 0.001) << "the resting buy holds proceeds, not usable cash";
    expectEveryHoldExplained("a buy to return resting");
    ASSERT_EQ(directReturn(stock, 1000), "");
    EXPECT_TRUE(shortsOf(stock.code, "20270804").empty());
    expectEveryHoldExplained("the debt returned under the resting buy");
    const double holds = orderHolds();
    EXPECT_GT(holds, 0);
    EXPECT_NEAR(purse().usable, sold.usable + proceeds - holds, 0.001);
    EXPECT_EQ(books().tradeBook().cancelOrder(true, number), std::nullopt);
    expectEveryHoldExplained("the resting buy cancelled");
    EXPECT_NEAR(purse().usable, sold.usable + proceeds, 0.001);
}

// Returns that cannot be taken move nothing: more than owed or held, too little cash and proceeds to buy,
// or on 1 January.
TEST_F(SimCreditContractsTest, ReturnsThatCannotBeTakenMoveNothing)
{
    restartAt(SimMarketUniverse::kDefaultSeed, 20261231, "100000");
    auto stock = stockOf(1);
    ASSERT_EQ(creditOrder(stock, "2", "7", stock.price, 1000), "");
    // The seeded debt on a stock the credit account does not hold.
    auto unheld = books().creditBook().securitiesOwed();
    auto other = std::find_if(unheld.begin(), unheld.end(), [&](auto& debt) {
        return books().tradeBook().withAccount(true, [&](SimTradeBook::Account& a) {
            return std::none_of(a.holdings.begin(), a.holdings.end(), [&](auto& h) { return h.code == debt.code && h.amount > 0; });
        });
    });
    ASSERT_NE(other, unheld.end());
    const auto otherStock = *books().tradeBook().stockOfCode(other->code);
    const Purse start = purse();
    const double held = heldProceeds();
    const int64_t tooMany = static_cast<int64_t>(std::ceil((start.usable + held) / stock.limitUp / 100) + 1) * 100;
    struct Refusal {
        const char* name;
        std::function<std::string()> send;
        std::string error;
    };
    const Refusal refusals[] = {
        { "a direct return of more than owed", [&] { return directReturn(stock, 1001); }, SimCreditBook::kTooManyReturned },
        { "a direct return of shares not held", [&] { return directReturn(otherStock, 100); }, SimCreditBook::kNoShares },
        { "a buy to return beyond cash and proceeds", [&] { return creditOrder(stock, "1", "7", stock.limitUp, tooMany); }, SimCreditBook::kNoCash },
    };
    for (auto& r : refusals) {
        EXPECT_EQ(r.send(), r.error) << r.name;
        const Purse now = purse();
        EXPECT_NEAR(now.cash, start.cash, 0.001) << r.name;
        EXPECT_NEAR(now.usable, start.usable, 0.001) << r.name;
        EXPECT_NEAR(heldProceeds(), held, 0.001) << r.name;
    }
    // New Year's Day: the market is closed to both.
    restartAt(SimMarketUniverse::kDefaultSeed, 20270101, "100000");
    stock = stockOf(1);
    EXPECT_EQ(directReturn(stock, 100), SimExchange::kOutsideHours);
    EXPECT_EQ(creditOrder(stock, "1", "7", stock.limitUp, 100), SimExchange::kOutsideHours);
    const Purse holiday = purse();
    EXPECT_NEAR(holiday.cash, start.cash, 0.001);
    EXPECT_NEAR(holiday.usable, start.usable, 0.001);
    EXPECT_NEAR(heldProceeds(), held, 0.001);
}

// The seeded debts are dealt at the close of their open days: each is one of the credit account's deals
// and orders of its day (历史成交查询, 历史委托查询) at that day's K-line close. A short sale's fund-flow line
// brings in what it cleared and its contract shows its shares and money; the financing buy owes what it
// cleared to the cent, its contract shows its shares and cost, and its shares are held: the credit holdings
// are what the listed deals bought, and 担保资产 and 维持担保比例 count them. Two seeds, each first started at
// 08:40 and at 10:30 of a Wednesday and on the Saturday after, on a file of its own: the same figures for
// the same day, recorded in the file at the first start and kept by a start a week later.
TEST_F(SimCreditContractsTest, TheSeededDebtsAreDealtAtTheirOpenDaysClose)
{
    // The seeded debts' figures as the lists show them, each checked against its day bar.
    auto seededFigures = [&] {
        const SimMarketUniverse& universe = books().market().universe();
        auto dayClose = [&](const SimCreditBook::Debt& debt) {
            auto n = universe.find(debt.code, debt.market == "1" ? SimMarketId::Shanghai : SimMarketId::Shenzhen);
            for (auto& bar : n ? SimKLines::bars(universe, *n, 0x201, 40, clock->now()) : std::vector<SimKLines::Bar> {}) {
                if (bar.date == std::stoi(debt.openDate))
                    return bar.close;
            }
            ADD_FAILURE() << "no day bar of " << debt.code << " on " << debt.openDate;
            return 0.0;
        };
        // A debt's deal as 历史成交查询 lists it on its day (date|shares|price|amount|cleared|) and its order as
        // 历史委托查询 does (date|shares|dealt|status|).
        auto listed = [&](const SimCreditBook::Debt& debt, const char* kind) {
            const std::string day = "&strdate=" + debt.openDate + "&enddate=" + debt.openDate + "&creditid=1";
            std::string lines;
            for (auto [sub, names] : { std::pair { 10, std::vector<const char*> { "init_date", "occur_amount", "business_price", "business_balance", "clear_balance" } },
                     std::pair { 18, std::vector<const char*> { "entrust_date", "qty", "business_amount", "~entrust_status" } } }) {
                auto set = ask(sub, day);
                for (bool more = set && !set->isError() && set->fetchFirst(); more; more = set->fetchNext()) {
                    if (set->toStringWithFieldName("~bsflag") == kind && set->toStringWithFieldName("stkcode") == debt.code) {
                        for (const char* name : names)
                            lines += set->toStringWithFieldName(name).value_or("?") + "|";
                    }
                }
                lines += "\n";
            }
            return lines;
        };
        auto shown = [&](const SimCreditBook::Debt& debt, double price, int64_t shares, double amount, double cleared) {
            const std::string qty = std::to_string(shares);
            return debt.openDate + "|" + qty + "|" + money(price) + "|" + money(amount) + "|" + money(cleared) + "|\n" + debt.openDate + "|" + qty
                + "|" + qty + "|已成|\n";
        };
        std::string figures;
        const auto shortContracts = contracts(1, { "stkcode", "open_date", "real_compact_amount", "real_compact_balance" });
        for (auto& debt : books().creditBook().securitiesOwed()) {
            SCOPED_TRACE(debt.code + " sold short on " + debt.openDate);
            const double amount = SimExchange::amountOf(dayClose(debt), debt.lent);
            const std::string sale = listed(debt, "融券卖出");
            EXPECT_EQ(sale, shown(debt, dayClose(debt), debt.lent, amount, debt.proceeds));
            EXPECT_EQ(rowField(ask(11, "&strdate=" + debt.openDate + "&enddate=" + debt.openDate), "business_name", "融券卖出", "occur_balance"),
                money(debt.proceeds));
            EXPECT_EQ(shortContracts.at(debt.contractId), debt.code + "|" + debt.openDate + "|" + std::to_string(debt.lent) + "|" + money(amount));
            figures += sale;
        }
        const auto financingContracts = contracts(0, { "stkcode", "open_date", "real_compact_amount", "real_compact_balance", "total_debit" });
        double financed = 0;
        for (auto& debt : books().creditBook().financingDebts()) {
            SCOPED_TRACE(debt.code + " bought on financing on " + debt.openDate);
            const double amount = SimExchange::amountOf(dayClose(debt), debt.dealShares);
            const double cost = SimExchange::fen(amount + books().tradeBook().exchange.charges(debt.market == "1", false, amount).total());
            EXPECT_GT(debt.dealShares, 0);
            EXPECT_EQ(debt.dealShares % 100, 0);
            EXPECT_EQ(money(debt.amount), money(cost));
            const std::string buy = listed(debt, "融资买入");
            EXPECT_EQ(buy, shown(debt, dayClose(debt), debt.dealShares, amount, cost));
            EXPECT_EQ(financingContracts.at(debt.contractId),
                debt.code + "|" + debt.openDate + "|" + std::to_string(debt.dealShares) + "|" + money(cost) + "|" + money(cost));
            figures += buy + financingContracts.at(debt.contractId) + "\n";
            financed += debt.amount;
        }
        EXPECT_FALSE(books().creditBook().financingDebts().empty());

        // Every share held was bought by a deal listed (the financing buys' among them), and the collateral
        // is the cash and the holdings at their latest prices.
        std::map<std::string, int64_t> bought, held;
        auto deals = ask(10, "&strdate=20000101&enddate=" + SimTradeBook::today() + "&creditid=1");
        for (bool more = deals && !deals->isError() && deals->fetchFirst(); more; more = deals->fetchNext()) {
            const std::string kind = deals->toStringWithFieldName("~bsflag").value_or("");
            const int64_t qty = std::stoll(deals->toStringWithFieldName("occur_amount").value_or("0"));
            bought[deals->toStringWithFieldName("stkcode").value_or("")] += kind == "买入" || kind == "融资买入" ? qty : kind == "卖出" ? -qty : 0;
        }
        std::erase_if(bought, [](auto& entry) { return entry.second == 0; });
        double value = 0;
        auto holdings = ask(3, "&creditid=1");
        for (bool more = holdings && !holdings->isError() && holdings->fetchFirst(); more; more = holdings->fetchNext()) {
            const int64_t qty = std::stoll(holdings->toStringWithFieldName("current_amount").value_or("0"));
            held[holdings->toStringWithFieldName("stkcode").value_or("")] = qty;
            value += std::stod(holdings->toStringWithFieldName("last_price").value_or("0")) * static_cast<double>(qty);
        }
        EXPECT_EQ(held, bought);
        auto balance = ask(2, "&creditid=1");
        auto assets = ask(132, "&moneytype=0&creditid=1");
        const double collateral = std::stod(field(assets, "assure_asset"));
        EXPECT_NEAR(std::stod(rowField(balance, "moneytype", "0", "market_value")), value, 0.005);
        EXPECT_NEAR(collateral, std::stod(rowField(balance, "moneytype", "0", "current_balance")) + value, 0.011);
        EXPECT_EQ(field(assets, "fin_debt"), money(financed));
        EXPECT_NEAR(std::stod(field(assets, "per_assurescale_value")), collateral / (financed + std::stod(field(assets, "slo_debt"))) * 100, 0.011);
        return figures;
    };
    for (uint64_t seed : { SimMarketUniverse::kDefaultSeed, uint64_t(7) }) {
        std::map<int32_t, std::string> first;
        for (auto [date, moment] : { std::pair { 20261209, "084000" }, std::pair { 20261209, "103000" }, std::pair { 20261212, "110000" } }) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " first started on " + std::to_string(date) + " at " + moment);
            path = (folder / ("seeded-" + std::to_string(seed) + "-" + std::to_string(date) + moment + ".sqlite")).string();
            // Started again later that day, before anything was asked: the book as its first start recorded it.
            startOnFile(seed, beijing(date, moment));
            startOnFile(seed, beijing(date, "143000"));
            const std::string figures = seededFigures();
            if (!first.contains(date))
                first[date] = figures;
            EXPECT_EQ(figures, first[date]);
            // And a week later: the same deals on the same days.
            startOnFile(seed, beijing(SimCalendar::dateOfCivilDay(SimCalendar::civilDayOfDate(date) + 7), "103000"));
            EXPECT_EQ(seededFigures(), figures);
        }
    }
}

// A file recorded before keeps the seeded figures it holds: an earlier simulator priced the seeded short
// sales at the moment it first started and listed no deal for them, and booked the financing debt with
// neither its deal nor its shares; a start on its file later on neither prices them again nor adds their
// deals or shares.
TEST_F(SimCreditContractsTest, AFileRecordedBeforeKeepsItsSeededFigures)
{
    restartAt(SimMarketUniverse::kDefaultSeed, 20261209, "103000");
    const auto seeded = books().creditBook().securitiesOwed();
    ASSERT_EQ(seeded.size(), 2u);
    const auto financing = books().creditBook().financingDebts();
    ASSERT_EQ(financing.size(), 1u);
    server = nullptr;
    running.reset();
    // The file as the earlier simulator wrote it: each sale's money 17% above its day's, no sale dealt; the
    // financing debt 15,000.00 with no buy dealt and no shares of it held.
    std::map<std::string, double> recorded;
    ASSERT_NO_FATAL_FAILURE(rewrite("credit", "owed", [&](ValueArray& row) {
        const double balance = SimExchange::fen(row.at(14).toDouble() * 1.17);
        row[14] = Value(balance);
        row[15] = Value(SimExchange::fen(balance * 0.999));
        recorded[row[0].toString()] = row[15].toDouble();
    }));
    ASSERT_NO_FATAL_FAILURE(rewrite("credit", "financing", [&](ValueArray& row) {
        row[2] = row[6] = row[14] = Value(15000.0);
    }));
    ASSERT_NO_FATAL_FAILURE(rewrite("trade", "credit.flow", [&](ValueArray& row) {
        if (row.at(2).toString() == "融券卖出")
            row[3] = Value(recorded.at(row.at(5).toString()));
    }));
    ASSERT_NO_FATAL_FAILURE(rewrite("trade", "credit.order", [&](ValueArray& row) {
        if (row.at(4).toString() == "融券卖出" || row.at(4).toString() == "融资买入")
            row.clear();
    }));
    int64_t heldBefore = 0;
    ASSERT_NO_FATAL_FAILURE(rewrite("trade", "credit.holding", [&](ValueArray& row) {
        if (row.at(0).toString() != financing[0].code)
            return;
        row[2] = Value(row[2].toInt() - financing[0].dealShares);
        row[3] = Value(row[3].toInt() - financing[0].dealShares);
        heldBefore = row[2].toInt();
    }));
    ASSERT_GT(heldBefore, 0);

    // A week later: the figures it recorded, and no deal or share it did not record.
    restartAt(SimMarketUniverse::kDefaultSeed, 20261216, "103000");
    const auto contracts = this->contracts(1, { "real_compact_amount", "real_compact_balance" });
    for (auto& debt : books().creditBook().securitiesOwed()) {
        SCOPED_TRACE(debt.code);
        EXPECT_EQ(money(debt.proceeds), money(recorded.at(debt.code)));
        EXPECT_EQ(contracts.at(debt.contractId), std::to_string(debt.lent) + "|" + money(debt.dealBalance));
        EXPECT_EQ(rowField(ask(11, "&strdate=" + debt.openDate + "&enddate=" + debt.openDate), "business_name", "融券卖出", "occur_balance"),
            money(recorded.at(debt.code)));
        EXPECT_EQ(rowField(ask(10, "&strdate=" + debt.openDate + "&enddate=" + debt.openDate), "~bsflag", "融券卖出", "stkcode"), "");
    }
    const auto& debt = financing[0];
    EXPECT_EQ(rowField(ask(128, "&creditid=1"), "stkcode", debt.code, "debt_balance"), "15000.00");
    EXPECT_EQ(this->contracts(0, { "real_compact_amount", "real_compact_balance" }).at(debt.contractId),
        std::to_string(debt.dealShares) + "|15000.00");
    for (int sub : { 10, 18 })
        EXPECT_EQ(rowField(ask(sub, "&strdate=" + debt.openDate + "&enddate=" + debt.openDate + "&creditid=1"), "~bsflag", "融资买入", "stkcode"), "")
            << sub;
    EXPECT_EQ(rowField(ask(3, "&creditid=1"), "stkcode", debt.code, "current_amount"), std::to_string(heldBefore));
}

// 500/127 hands both lists the quantity each stock still owes; what of it can be returned directly now (no
// more than the credit account's free shares of it) is the direct-return form's maximum (500/4).
TEST_F(SimCreditContractsTest, TheOwedListHandsOnWhatIsOwedAndTheReturnFormsMaximumIsWhatCanBeReturnedNow)
{
    restartAt(SimMarketUniverse::kDefaultSeed, 20270804, "100000");
    // The seeded debts: one on a stock the account holds more of than owed, one on a stock it holds none of.
    std::map<std::string, std::string> expected, returnable;
    for (auto& debt : books().creditBook().securitiesOwed()) {
        const int64_t free = books().tradeBook().withAccount(true, [&](SimTradeBook::Account& a) -> int64_t {
            for (auto& h : a.holdings) {
                if (h.code == debt.code)
                    return SimTradeBook::sellable(h, a.orders);
            }
            return 0;
        });
        expected[debt.code] = std::to_string(debt.shares) + "|" + std::to_string(debt.shares);
        returnable[debt.code] = std::to_string(std::min(debt.shares, free));
    }
    EXPECT_EQ(std::count_if(returnable.begin(), returnable.end(), [](auto& row) { return row.second == "0"; }), 1);
    auto set = ask(127, "&moneytype=0&creditid=1");
    ASSERT_TRUE(set && !set->isError());
    std::map<std::string, std::string> listed;
    for (bool more = set->fetchFirst(); more; more = set->fetchNext()) {
        listed[set->toStringWithFieldName("stkcode").value_or("?")] = set->toStringWithFieldName("payback_return_amount").value_or("?") + "|"
            + set->toStringWithFieldName("transfer_return_amount").value_or("?");
    }
    EXPECT_EQ(listed, expected);
    for (auto& [code, most] : returnable)
        EXPECT_EQ(field(ask(4, "&stkcode=" + code + "&creditflag=3&creditid=1"), "num"), most) << code;
}

}
