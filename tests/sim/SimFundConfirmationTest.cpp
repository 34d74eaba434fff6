// Open-end fund orders as the transfer agent confirms them, over real HTTP on the manual clock, for several
// seeds and across restarts on the state file: an order taken by 15:00 of a trading day counts for that
// day, one after it or on a day without trading for the next; the TA confirms it on the following trading
// day at the net value of the day it counts for, and only then do its shares and cash move into the fund
// shares, the balance and the fund flow, once, whatever days the simulator ran or was restarted on.
#include "sim/SimExchange.h"
#include "sim/SimMarketUniverse.h"
#include "sim/SimTextSet.h"
#include "tests/sim/SimTradeFixture.h"

#include <filesystem>
#include <map>
#include <memory>
#include <unistd.h>

namespace {

// Thursday 2026-12-17 00:00 in Beijing (the manual clock starts on Monday 2026-01-05 at 09:30).
constexpr double kFundWeekThursday = ManualClock::defaultStart - 9.5 * 3600 + 346 * 86400.0;

double inFundWeek(int days, int hours, int minutes = 0, int seconds = 0)
{
    return kFundWeekThursday + days * 86400.0 + hours * 3600 + minutes * 60 + seconds;
}

class SimFundConfirmationTest : public SimStateFileFixture {
protected:
    // An order's number, or "!" and the refusal.
    std::string placed(int sub, const std::string& text)
    {
        auto set = ask(sub, text);
        const std::string refusal = errorOf(set);
        return refusal.empty() ? field(set, "serial_no") : "!" + refusal;
    }
    std::string purchase(const std::string& code, const std::string& amount)
    {
        return placed(35, "&ofcode=" + code + "&balance=" + amount + "&chkriskflag=0");
    }
    std::string redemption(const std::string& code, const std::string& shares)
    {
        return placed(36, "&ofcode=" + code + "&amount=" + shares + "&redeemtype=0");
    }

    // The yuan balance (500/2) as the assets page reads it.
    struct Cash {
        double current { 0 };
        double usable { 0 };
        double fetch { 0 };
    };
    Cash cash()
    {
        auto set = ask(2, "");
        return { std::stod(field(set, "current_balance")), std::stod(field(set, "enable_balance")), std::stod(field(set, "fetch_balance")) };
    }
    // A fund's row of the fund shares (500/41): held and redeemable shares; "" when it is not held.
    std::string shares(const std::string& code) { return rowField(ask(41, ""), "ofcode", code, "current_share"); }
    std::string redeemable(const std::string& code) { return rowField(ask(41, ""), "ofcode", code, "ofavl"); }
    // An order's field in the orders (40) or the deals (42) of the month around the week.
    static constexpr const char* kMonth = "&strdate=20261201&enddate=20261231";
    std::string orderState(const std::string& number) { return orderField(ask(40, kMonth), number, "status_name"); }
    std::string deal(const std::string& number, const char* name) { return orderField(ask(42, kMonth), number, name); }
    // The fund flow's rows of a day (500/11), "summary amount" each, newest first.
    std::vector<std::string> fundFlows(const std::string& day)
    {
        std::vector<std::string> rows;
        auto set = ask(11, "&strdate=" + day + "&enddate=" + day);
        for (bool more = set && !set->isError() && set->fetchFirst(); more; more = set->fetchNext()) {
            const std::string name = set->toStringWithFieldName("business_name").value_or("");
            if (name.find("基金") != std::string::npos)
                rows.push_back(name + " " + set->toStringWithFieldName("occur_balance").value_or("") + " "
                    + set->toStringWithFieldName("stkcode").value_or(""));
        }
        return rows;
    }
    // Every record of every list the fund and assets screens read, field by field.
    std::string everyList()
    {
        return listsText({ { 2, "" }, { 41, "" }, { 40, kMonth }, { 42, kMonth }, { 11, kMonth }, { 204, kMonth } });
    }

    // An exchange-traded fund's order as the money-fund and listed-fund forms send it: its number, or "!"
    // and the refusal.
    std::string exchangeOrder(int sub, const std::string& extra, const std::string& code, const std::string& units)
    {
        const auto fund = books().fundDesk().exchangeFund(code);
        const std::string secuid = books().tradeBook().shareholderOf(false, fund->market);
        auto set = ask(sub, extra + "&password=" + books().tradeAccounts().normalPassword + "&stock_code=" + code + "&market=" + fund->market
                + "&secuid=" + secuid + "&stock_account=" + secuid + "&entrust_amount=" + units + "&exchange_type=" + fund->market);
        const std::string refusal = field(set, "error_info");
        return refusal.empty() ? field(set, "entrust_no") : "!" + refusal;
    }
    // A money-fund order's state on the money-fund history (204) of the month around the week.
    std::string moneyFundState(const std::string& number) { return rowField(ask(204, kMonth), "entrust_no", number, "~entrust_status"); }

    // A fund's net value of a day ("yyyyMMdd") in the running universe.
    double netValue(const std::string& code, int32_t date)
    {
        auto& universe = books().market().universe();
        return universe.netValue(universe.fund(code)->instrument, SimMarketUniverse::tradingDayOf(date));
    }
    // What the TA gives for a purchase (the shares) and for a redemption (the money), less its fees.
    double purchasedShares(double amount, double nav)
    {
        const double fee = SimExchange::fen(amount - amount / (1 + books().fundDesk().purchaseFeeRate));
        return SimExchange::fen((amount - fee) / nav);
    }
    double redemptionProceeds(double shares, double nav)
    {
        const double value = SimExchange::fen(shares * nav);
        return SimExchange::fen(value - SimExchange::fen(value * books().fundDesk().redemptionFeeRate));
    }
    static std::string money(double value) { return SimTextSet::money(value); }
};

}

TEST_F(SimFundConfirmationTest, AThursdaysOrdersMoveOnceOnTheirDayOfConfirmationWhateverDaysTheSimulatorRan)
{
    // The week run three ways: restarted on each day it is looked at, restarted only on Monday, and one
    // simulator through; the Monday books of the three agree to the last field.
    enum class Run { RestartEachDay, ThursdayThenMonday, NoRestart };
    for (const uint64_t seed : { SimMarketUniverse::kDefaultSeed, uint64_t(7) }) {
        std::string mondayBooks;
        for (const Run run : { Run::RestartEachDay, Run::ThursdayThenMonday, Run::NoRestart }) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", run " + std::to_string(static_cast<int>(run)));
            std::filesystem::remove(path);
            ASSERT_NO_FATAL_FAILURE(startOnFile(seed, inFundWeek(0, 9, 40)));
            auto toDay = [&](double time) {
                if (run == Run::NoRestart)
                    clock->setNow(time);
                else
                    startOnFile(seed, time);
            };
            ASSERT_EQ(shares("160105"), "12000.00");
            ASSERT_EQ(shares("519066"), "5000.00");
            // 000001 is sold under a contract: the agreement and the contract first.
            ASSERT_EQ(errorOf(ask(301, "&client_rights=e")), "");
            ASSERT_EQ(errorOf(ask(302, "&fund_company=05&fund_code=000001&sign_risk_notice=1")), "");
            clock->setNow(inFundWeek(0, 10));
            const std::string first = purchase("000001", "10000");
            clock->setNow(inFundWeek(0, 14, 50));
            const std::string second = purchase("160105", "5000");
            const std::string redeemed = redemption("160105", "2000");
            clock->setNow(inFundWeek(0, 15, 2));
            const std::string late = purchase("519066", "3000");
            for (auto& number : { first, second, redeemed, late })
                ASSERT_NE(number[0], '!') << number;

            // Thursday evening, after the market's close (the stocks' cash moves no more): the three orders of the
            // day wait for the TA, the late one counts for Friday; the purchases' money is held, the redemption's
            // shares are no longer redeemable, nothing has moved.
            if (run == Run::RestartEachDay)
                toDay(inFundWeek(0, 20));
            else
                clock->setNow(inFundWeek(0, 20));
            EXPECT_EQ(orderState(first), "待确认");
            EXPECT_EQ(orderState(redeemed), "待确认");
            EXPECT_EQ(orderState(late), "已报");
            const Cash evening = cash();
            EXPECT_EQ(money(evening.current - evening.usable), "18000.00");
            EXPECT_EQ(shares("000001"), "");
            EXPECT_EQ(shares("160105"), "12000.00");
            EXPECT_EQ(redeemable("160105"), "10000.00");
            EXPECT_EQ(deal(first, "nav"), "");
            EXPECT_TRUE(fundFlows("20261217").empty());

            if (run == Run::RestartEachDay) {

                // Friday afternoon: confirmed at Thursday's net values, dated Friday.
                toDay(inFundWeek(1, 15, 30));
                const double proceeds = redemptionProceeds(2000, netValue("160105", 20261217));
                for (auto [number, code] : { std::pair(first, "000001"), std::pair(second, "160105"), std::pair(redeemed, "160105") }) {
                    EXPECT_EQ(orderState(number), "已确认") << number;
                    EXPECT_EQ(deal(number, "date"), "20261218") << number;
                    EXPECT_EQ(deal(number, "nav"), SimTextSet::money(netValue(code, 20261217), 4)) << number;
                }
                EXPECT_EQ(deal(first, "amount"), money(purchasedShares(10000, netValue("000001", 20261217))));
                EXPECT_EQ(deal(redeemed, "balance"), money(proceeds));
                EXPECT_EQ(shares("000001"), money(purchasedShares(10000, netValue("000001", 20261217))));
                EXPECT_EQ(shares("160105"), money(10000 + purchasedShares(5000, netValue("160105", 20261217))));
                EXPECT_EQ(redeemable("160105"), shares("160105"));
                EXPECT_EQ(orderState(late), "待确认");
                EXPECT_EQ(shares("519066"), "5000.00");
                // The purchases' cash has left, the redemption's is usable and withdrawable from the next day;
                // what is still held is the late purchase's.
                const Cash friday = cash();
                EXPECT_EQ(money(friday.current), money(evening.current - 15000 + proceeds));
                EXPECT_EQ(money(friday.current - friday.usable), "3000.00");
                EXPECT_EQ(money(friday.usable - friday.fetch), money(proceeds));
                EXPECT_EQ(fundFlows("20261218"),
                    (std::vector<std::string> { "基金赎回 " + money(proceeds) + " 160105", "基金申购 -5000.00 160105", "基金申购 -10000.00 000001" }));
            }

            // Monday: the late purchase is confirmed at Friday's net value, dated Monday; nothing is held any more.
            toDay(inFundWeek(4, 9));
            EXPECT_EQ(orderState(late), "已确认");
            EXPECT_EQ(deal(late, "date"), "20261221");
            EXPECT_EQ(deal(late, "nav"), SimTextSet::money(netValue("519066", 20261218), 4));
            EXPECT_EQ(shares("519066"), money(5000 + purchasedShares(3000, netValue("519066", 20261218))));
            EXPECT_EQ(fundFlows("20261221"), std::vector<std::string> { "基金申购 -3000.00 519066" });
            const Cash monday = cash();
            EXPECT_EQ(money(monday.current), money(monday.usable));
            EXPECT_EQ(money(monday.fetch), money(monday.usable));
            EXPECT_EQ(money(monday.current), money(evening.current - 18000 + redemptionProceeds(2000, netValue("160105", 20261217))));
            const std::string books = everyList();
            if (mondayBooks.empty())
                mondayBooks = books;
            EXPECT_EQ(books, mondayBooks);
        }
    }
}

TEST_F(SimFundConfirmationTest, TheCutOffTheCalendarAndBadOrdersKeepEveryYuanAndShareExplained)
{
    clock->setNow(inFundWeek(0, 9, 40));
    sim.tradeBook().reset();
    const Cash start = cash();
    // Bad amounts and shares are refused with the fund's answer and hold nothing.
    for (const char* amount : { "3000.505", "0", "0.001", "abc", "" })
        EXPECT_EQ(purchase("160105", amount), std::string("!") + SimFundDesk::kBadAmount) << amount;
    EXPECT_EQ(redemption("160105", "10.555"), std::string("!") + SimFundDesk::kBadAmount);
    EXPECT_NE(redemption("160105", "11000")[0], '!');
    EXPECT_EQ(redemption("160105", "1000.01"), std::string("!") + SimFundDesk::kTooManyShares);
    EXPECT_NE(redemption("160105", "1000")[0], '!');
    EXPECT_EQ(money(cash().usable), money(start.usable));

    // A cancel before the close gives the money back and the order never moves; after the close none reaches it.
    auto cancel = [&](const std::string& number) {
        for (auto& order : sim.fundDesk().orders()) {
            if (order.serialNo == number)
                return errorOf(ask(37, "&ordersno=" + number + "&ofcode=" + order.code + "&allotno=A" + order.date + number + "&tacode=" + order.taCode
                        + "&date=" + order.date + "&secuid=" + order.secuid + "&market=" + (order.market == "1" ? "2" : "1")));
        }
        return std::string("no order");
    };
    clock->setNow(inFundWeek(0, 14));
    const std::string cancelled = purchase("519066", "700");
    EXPECT_EQ(money(start.usable - cash().usable), "700.00");
    EXPECT_EQ(cancel(cancelled), "");
    EXPECT_EQ(money(cash().usable), money(start.usable));
    const std::string kept = purchase("519066", "800");

    // By 15:00:00 an order counts for Thursday; a second later, or on Saturday, for the next trading day.
    struct Case {
        const char* when;
        double time;
        int32_t tradeDate;
        std::string confirmDate;
        std::string number {};
    };
    Case cases[] = { { "Thursday 15:00:00", inFundWeek(0, 15, 0, 0), 20261217, "20261218" },
        { "Thursday 15:00:01", inFundWeek(0, 15, 0, 1), 20261218, "20261221" }, { "Saturday", inFundWeek(2, 10), 20261221, "20261222" } };
    for (auto& c : cases) {
        clock->setNow(c.time);
        c.number = purchase("160105", "1000");
        ASSERT_NE(c.number[0], '!') << c.when;
        // Past the close the day's orders wait for the TA, out of reach of a cancel.
        if (c.time == inFundWeek(0, 15, 0, 1)) {
            EXPECT_EQ(cancel(kept), SimFundDesk::kNotCancellable);
            EXPECT_EQ(orderState(kept), "待确认");
            EXPECT_EQ(orderState(c.number), "已报");
        }
    }

    for (const double day : { inFundWeek(1, 9), inFundWeek(4, 9), inFundWeek(5, 9) }) {
        clock->setNow(day);
        const std::string today = SimTradeBook::today();
        SCOPED_TRACE(today);
        double pending = 0;
        for (auto& c : cases) {
            if (c.confirmDate <= today) {
                EXPECT_EQ(deal(c.number, "date"), c.confirmDate) << c.when;
                EXPECT_EQ(deal(c.number, "nav"), SimTextSet::money(netValue("160105", c.tradeDate), 4)) << c.when;
            } else {
                EXPECT_EQ(deal(c.number, "date"), "") << c.when;
                EXPECT_NE(orderState(c.number), "已确认") << c.when;
                pending += 1000;
            }
        }
        // The cash less the usable is what the orders not yet confirmed hold.
        const Cash now = cash();
        EXPECT_EQ(money(now.current - now.usable), money(pending));
        EXPECT_EQ(orderState(cancelled), "已撤单");
        EXPECT_EQ(deal(cancelled, "date"), "");
    }
    // Every order moved once: 12,000 less the two redemptions, and each purchase's shares.
    double held = 0;
    for (auto& c : cases)
        held += std::stod(deal(c.number, "amount"));
    EXPECT_EQ(shares("160105"), money(12000 - 11000 - 1000 + held));
    EXPECT_EQ(shares("519066"), money(5000 + purchasedShares(800, netValue("519066", 20261217))));
}

TEST_F(SimFundConfirmationTest, ExchangeTradedFundOrdersMoveTheirCashAndUnitsOnceOnTheNextTradingDay)
{
    // One order of each kind the money-fund and listed-fund forms send, at 14:00 on Thursday; the purchases
    // hold what their units cost at Thursday's net value, the redemptions their units.
    struct Kind {
        const char* name;
        int sub;
        const char* extra;
        const char* code;
        double units;
        bool buys;
        const char* flow;
    };
    const Kind kinds[] = {
        { "money-fund subscription", 900, "&entrust_prop=3", "519899", 3000, true, "货币基金认购" },
        { "money-fund purchase", 200, "", "511990", 2500.5, true, "货币基金申购" },
        { "money-fund redemption", 201, "", "159001", 4000, false, "货币基金赎回" },
        { "listed purchase", 278, "&entrust_prop=L&entrust_bs=1&entrust_price=1", "501018", 700, true, "场内基金申购" },
        { "listed redemption", 278, "&entrust_prop=L&entrust_bs=2", "160106", 1200, false, "场内基金赎回" },
    };
    auto units = [&](const std::string& code) {
        const std::string held = shares(code);
        return held.empty() ? 0.0 : std::stod(held);
    };
    enum class Run { RestartEachDay, ThursdayThenMonday, NoRestart };
    struct Week {
        uint64_t seed;
        Run run;
    };
    std::string mondayBooks;
    for (const Week week : { Week { SimMarketUniverse::kDefaultSeed, Run::RestartEachDay }, Week { SimMarketUniverse::kDefaultSeed, Run::ThursdayThenMonday },
             Week { SimMarketUniverse::kDefaultSeed, Run::NoRestart }, Week { 7, Run::RestartEachDay } }) {
        SCOPED_TRACE("seed " + std::to_string(week.seed) + ", run " + std::to_string(static_cast<int>(week.run)));
        std::filesystem::remove(path);
        ASSERT_NO_FATAL_FAILURE(startOnFile(week.seed, inFundWeek(0, 9, 40)));
        auto toDay = [&](double time) {
            if (week.run == Run::NoRestart)
                clock->setNow(time);
            else
                startOnFile(week.seed, time);
        };
        std::map<std::string, double> before;
        for (auto& kind : kinds)
            before[kind.code] = units(kind.code);
        clock->setNow(inFundWeek(0, 14));
        std::vector<std::string> numbers;
        for (auto& kind : kinds) {
            numbers.push_back(exchangeOrder(kind.sub, kind.extra, kind.code, SimTextSet::money(kind.units)));
            ASSERT_NE(numbers.back()[0], '!') << kind.name << " " << numbers.back();
        }
        // A purchase cancelled before the close gives back to the cent what it held.
        const double usable = cash().usable;
        const std::string cancelled = exchangeOrder(200, "", "511990", "800");
        ASSERT_EQ(money(usable - cash().usable), "800.00");
        ASSERT_EQ(errorOf(ask(202, "&entrust_no=" + cancelled + "&stock_code=511990")), "");
        EXPECT_EQ(money(cash().usable), money(usable));
        // A second after the close a purchase counts for Friday, at Friday's net value.
        clock->setNow(inFundWeek(0, 15, 0, 1));
        const std::string late = exchangeOrder(200, "", "511990", "600");
        ASSERT_NE(late[0], '!') << late;
        const double lateHeld = SimExchange::fen(600 * netValue("511990", 20261218));

        // Thursday evening: nothing has moved; cash less usable is what the purchases hold, and the
        // redemptions' units are held from redeeming.
        if (week.run == Run::NoRestart)
            clock->setNow(inFundWeek(0, 20));
        else
            toDay(inFundWeek(0, 20));
        double held = lateHeld, paid = 0, brought = 0;
        for (size_t k = 0; k < std::size(kinds); ++k) {
            const Kind& kind = kinds[k];
            const double value = SimExchange::fen(kind.units * netValue(kind.code, 20261217));
            if (kind.buys)
                held += value, paid += value;
            else
                brought += value;
            EXPECT_EQ(money(units(kind.code)), money(before[kind.code])) << kind.name;
            if (!kind.buys)
                EXPECT_EQ(redeemable(kind.code), money(before[kind.code] - kind.units)) << kind.name;
            if (kind.sub != 278)
                EXPECT_EQ(moneyFundState(numbers[k]), "待确认") << kind.name;
            else
                EXPECT_EQ(rowField(ask(627, "&request_num=100"), "ordersno", numbers[k], "business_amount"), "0") << kind.name;
        }
        EXPECT_EQ(moneyFundState(late), "已报");
        EXPECT_EQ(moneyFundState(cancelled), "已撤单");
        const Cash evening = cash();
        EXPECT_EQ(money(evening.current - evening.usable), money(held));
        EXPECT_TRUE(fundFlows("20261217").empty());

        if (week.run != Run::ThursdayThenMonday) {
            // Friday: confirmed at Thursday's net values; the units have moved and the flow notes each once.
            toDay(inFundWeek(1, 15, 30));
            std::vector<std::string> flows;
            for (size_t k = 0; k < std::size(kinds); ++k) {
                const Kind& kind = kinds[k];
                const double value = SimExchange::fen(kind.units * netValue(kind.code, 20261217));
                EXPECT_EQ(money(units(kind.code)), money(before[kind.code] + (kind.buys ? kind.units : -kind.units))) << kind.name;
                EXPECT_EQ(redeemable(kind.code), shares(kind.code)) << kind.name;
                if (kind.sub != 278)
                    EXPECT_EQ(moneyFundState(numbers[k]), "已确认") << kind.name;
                flows.insert(flows.begin(), std::string(kind.flow) + " " + money(kind.buys ? -value : value) + " " + kind.code);
            }
            EXPECT_EQ(fundFlows("20261218"), flows);
            EXPECT_EQ(moneyFundState(late), "待确认");
            // Only the late purchase holds cash now; the redemptions' money is usable, withdrawable from Monday.
            const Cash friday = cash();
            EXPECT_EQ(money(friday.current), money(evening.current - paid + brought));
            EXPECT_EQ(money(friday.current - friday.usable), money(lateHeld));
            EXPECT_EQ(money(friday.usable - friday.fetch), money(brought));
        }

        // Monday: the late purchase is confirmed at Friday's net value; nothing is held, nothing moved twice.
        toDay(inFundWeek(4, 9));
        EXPECT_EQ(moneyFundState(late), "已确认");
        EXPECT_EQ(money(units("511990")), money(before["511990"] + 2500.5 + 600));
        EXPECT_EQ(fundFlows("20261221"), std::vector<std::string> { "货币基金申购 " + money(-lateHeld) + " 511990" });
        const Cash monday = cash();
        EXPECT_EQ(money(monday.current), money(evening.current - paid + brought - lateHeld));
        EXPECT_EQ(money(monday.usable), money(monday.current));
        EXPECT_EQ(money(monday.fetch), money(monday.current));
        if (week.seed == SimMarketUniverse::kDefaultSeed) {
            const std::string books = everyList();
            if (mondayBooks.empty())
                mondayBooks = books;
            EXPECT_EQ(books, mondayBooks);
        }
    }
}

// New Year's Day trades no more than a weekend: a purchase of the year's last trading day is confirmed on
// the Monday after it at the Thursday's net value, and one placed on New Year's Day counts for that Monday
// and is confirmed on the Tuesday, across restarts on the state file.
TEST_F(SimFundConfirmationTest, NewYearsDayNeitherCountsNorConfirmsAnOrder)
{
    const std::string months = "&strdate=20261201&enddate=20270131";
    for (uint64_t seed : { SimMarketUniverse::kDefaultSeed, uint64_t(2024) }) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::filesystem::remove(path);
        ASSERT_NO_FATAL_FAILURE(startOnFile(seed, inFundWeek(14, 14)));
        const std::string thursday = purchase("160105", "1000");
        ASSERT_NE(thursday[0], '!') << thursday;
        ASSERT_NO_FATAL_FAILURE(startOnFile(seed, inFundWeek(15, 10)));
        const std::string newYear = purchase("160105", "2000");
        ASSERT_NE(newYear[0], '!') << newYear;
        struct Day {
            double time;
            std::string thursdayConfirmed;
            std::string newYearConfirmed;
        };
        for (const Day& day : { Day { inFundWeek(15, 20), "", "" }, Day { inFundWeek(17, 12), "", "" }, Day { inFundWeek(18, 9), "20270104", "" },
                 Day { inFundWeek(19, 9), "20270104", "20270105" } }) {
            ASSERT_NO_FATAL_FAILURE(startOnFile(seed, day.time));
            SCOPED_TRACE(SimTradeBook::today());
            auto deals = ask(42, months);
            EXPECT_EQ(orderField(deals, thursday, "date"), day.thursdayConfirmed);
            EXPECT_EQ(orderField(deals, newYear, "date"), day.newYearConfirmed);
            if (!day.thursdayConfirmed.empty())
                EXPECT_EQ(orderField(ask(42, months), thursday, "nav"), SimTextSet::money(netValue("160105", 20261231), 4));
            if (!day.newYearConfirmed.empty())
                EXPECT_EQ(orderField(ask(42, months), newYear, "nav"), SimTextSet::money(netValue("160105", 20270104), 4));
        }
    }
}
