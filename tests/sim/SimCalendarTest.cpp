// The trading calendar: weekends and 1 January do not trade; the trading-day count steps over them both
// ways and keeps 2026's days where a weekday count put them; the K-lines, the trend and the quote skip
// New Year's Day; and every date the demo's books are seeded with lies on a trading day before the clock,
// for any seed and clock.
#include "sim/SimCalendar.h"
#include "sim/SimExchange.h"
#include "sim/SimFundInformation.h"
#include "sim/SimKLines.h"
#include "sim/SimMarket.h"
#include "sim/SimMarketUniverse.h"
#include "sim/SimTextSet.h"
#include "sim/SimTrend.h"
#include "tests/sim/SimTradeFixture.h"

#include <cmath>
#include <cstdlib>

namespace {

double beijing(const char* day, const char* time) { return SimExchange::wallTimeOf(day, time); }

TEST(SimCalendarTest, WeekendsAndNewYearsDayDoNotTradeAndTheCountStepsOverThem)
{
    struct Case {
        int32_t date;
        bool trades;
        int32_t previous;
        int32_t next;
    };
    const Case cases[] = {
        { 20261231, true, 20261230, 20270104 },  // Thursday, the year's last trading day
        { 20270101, false, 20261231, 20270104 }, // Friday, New Year's Day
        { 20270102, false, 20261231, 20270104 }, // Saturday
        { 20270103, false, 20261231, 20270104 }, // Sunday
        { 20270104, true, 20261231, 20270105 },  // Monday
        { 20271231, true, 20271230, 20280103 },  // Friday
        { 20280101, false, 20271231, 20280103 }, // Saturday and New Year's Day: nothing more than a weekend
        { 20281229, true, 20281228, 20290102 },  // Friday
        { 20290101, false, 20281229, 20290102 }, // Monday, New Year's Day
        { 20290102, true, 20281229, 20290103 },  // Tuesday
        { 20160615, true, 20160614, 20160616 },  // the frozen universe's day
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        const int64_t civil = SimCalendar::civilDayOfDate(c.date);
        EXPECT_EQ(SimCalendar::dateOfCivilDay(civil), c.date);
        EXPECT_EQ(SimCalendar::isTradingDay(civil), c.trades);
        EXPECT_EQ(SimCalendar::dateOfCivilDay(SimCalendar::previousTradingDay(civil)), c.previous);
        EXPECT_EQ(SimCalendar::dateOfCivilDay(SimCalendar::nextTradingDay(civil)), c.next);
        const int64_t day = SimMarketUniverse::tradingDayOf(c.date);
        // A day without trading counts as the trading day before it; the next one is one further.
        EXPECT_EQ(SimMarketUniverse::dateOf(day), c.trades ? c.date : c.previous);
        EXPECT_EQ(SimMarketUniverse::dateOf(day + 1), c.next);
        EXPECT_EQ(SimMarketUniverse::tradingDayOf(c.previous), c.trades ? day - 1 : day);
        EXPECT_EQ(SimCalendar::tradingDateBefore(c.date, 1), c.previous);
    }
    EXPECT_EQ(SimCalendar::tradingDateBefore(20270105, 2), 20261231);
    EXPECT_EQ(SimCalendar::tradingDateBefore(20270101, 3), 20261229);
    // 2026 after its New Year's Day keeps the weekday count from the Monday before 1970-01-01.
    EXPECT_EQ(SimMarketUniverse::tradingDayOf(20260102), 14614);
    EXPECT_EQ(SimMarketUniverse::tradingDayOf(20261231), 14873);
    EXPECT_EQ(SimMarketUniverse::tradingDayOf(20270104), 14874);
}

TEST(SimCalendarTest, SixMonthsOnIsTheSameDayOrTheMonthsLastThenTheNextTradingDay)
{
    struct Case {
        int32_t from;
        int months;
        int32_t due;
    };
    const Case cases[] = {
        { 20270602, 6, 20271202 },  // a Thursday six months on
        { 20270831, 6, 20280229 },  // February of a leap year is shorter
        { 20250831, 6, 20260302 },  // 28 February 2026 is a Saturday: the Monday after
        { 20260701, 6, 20270104 },  // 1 January 2027 (a Friday) does not trade
        { 20261204, 6, 20270604 },  // across the year's end
        { 20271202, 6, 20280602 },  // an extension: six more months from the due day
    };
    for (auto& c : cases)
        EXPECT_EQ(SimCalendar::tradingDateMonthsAfter(c.from, c.months), c.due) << c.from;
}

TEST(SimCalendarTest, EveryTradingDayFromTheExchangesFirstToTheNextCenturyCountsOnceAndBack)
{
    const int64_t first = SimMarketUniverse::tradingDayOf(19901219);
    const int64_t last = SimMarketUniverse::tradingDayOf(21001231);
    int64_t civil = SimCalendar::civilDayOfDate(SimMarketUniverse::dateOf(first));
    for (int64_t day = first; day <= last; ++day) {
        const int32_t date = SimMarketUniverse::dateOf(day);
        ASSERT_EQ(SimCalendar::civilDayOfDate(date), civil) << day << " is the trading day after the one before";
        ASSERT_TRUE(SimCalendar::isTradingDay(civil)) << date;
        ASSERT_NE(date % 10000, 101) << "New Year's Day counted";
        ASSERT_EQ(SimMarketUniverse::tradingDayOf(date), day) << date;
        civil = SimCalendar::nextTradingDay(civil);
    }
}

TEST(SimCalendarTest, ADateTextNamesADayOnlyWhenItIsEightDigitsOfARealDay)
{
    EXPECT_EQ(SimCalendar::civilDayOfText("20270415"), SimCalendar::civilDayOf(2027, 4, 15));
    EXPECT_EQ(SimCalendar::civilDayOfText("20240229"), SimCalendar::civilDayOf(2024, 2, 29));
    for (const char* text : { "", "2027041", "202704150", "2027041x", "-2027041", "20270230", "20230229", "20271301", "20270400" })
        EXPECT_EQ(SimCalendar::civilDayOfText(text), std::nullopt) << text;
}

TEST(SimCalendarTest, TheDayBarsTheTrendAndTheQuoteStepOverNewYearsDay)
{
    for (uint64_t seed : { SimMarketUniverse::kDefaultSeed, uint64_t(7), uint64_t(2024) }) {
        SCOPED_TRACE(seed);
        SimMarket market;
        market.reset(seed, false);
        SimTrend trend(market);
        const SimMarketUniverse& universe = market.universe();
        for (const char* entry : { "600000.2", "000001.2", "399001.1" }) {
            SCOPED_TRACE(entry);
            auto n = market.findEntry(entry);
            ASSERT_TRUE(n);
            auto all = SimKLines::bars(universe, *n, 0x201, 4, beijing("20270104", "150000"));
            ASSERT_GE(all.size(), 4u);
            const std::vector<SimKLines::Bar> bars(all.end() - 4, all.end());
            EXPECT_EQ(bars[0].date, 20261229);
            EXPECT_EQ(bars[1].date, 20261230);
            EXPECT_EQ(bars[2].date, 20261231);
            EXPECT_EQ(bars[3].date, 20270104);
            EXPECT_EQ(bars[3].prevClose, bars[2].close) << "Monday opens from Thursday's close";

            // On New Year's Day and before Monday's open the market shows Thursday, whole.
            const SimQuote thursday = universe.quote(*n, beijing("20261231", "150000"));
            for (double at : { beijing("20270101", "100000"), beijing("20270103", "120000"), beijing("20270104", "090000") }) {
                SCOPED_TRACE(SimExchange::dayText(at) + " " + SimExchange::timeText(at));
                const SimQuote shown = universe.quote(*n, at);
                EXPECT_EQ(shown.date, 20261231);
                EXPECT_EQ(shown.latest, thursday.latest);
                const auto day = trend.day(*n, at);
                EXPECT_EQ(day.date, "20261231");
                ASSERT_FALSE(day.points.empty());
                EXPECT_EQ(day.points.back().price, thursday.latest);
            }
            const SimQuote monday = universe.quote(*n, beijing("20270104", "100000"));
            EXPECT_EQ(monday.date, 20270104);
            EXPECT_EQ(monday.previousClose, thursday.latest);
        }
    }
}

// A fund's change since the year began runs from the last trading day of the year before, whether New
// Year's Day fell on a Friday (2027) or a Saturday (2028).
TEST(SimCalendarTest, AFundsYearToDateRunsFromTheLastTradingDayOfTheYearBefore)
{
    SimMarket market;
    SimFundInformation information(market);
    const SimMarketUniverse& universe = market.universe();
    const SimFundProfile* fund = universe.fund("160105");
    ASSERT_TRUE(fund);
    for (auto [asked, yearBefore] : { std::pair("20270106", 20261231), std::pair("20280105", 20271231) }) {
        SCOPED_TRACE(asked);
        SimRequest request;
        request.parameters = SimParameters::parse("Fundcode=160105");
        request.function = { 504, 47 };
        request.receivedAt = beijing(asked, "100000");
        auto sets = KAVTCRS::buildMuTableTCRSWithData(information.fundFacts(request).body());
        ASSERT_FALSE(sets.empty());
        ASSERT_TRUE(sets[0]->fetchFirst());
        const double latest = universe.publishedNetValue(fund->instrument, request.receivedAt).latest;
        const double base = universe.netValue(fund->instrument, SimMarketUniverse::tradingDayOf(yearBefore));
        EXPECT_EQ(sets[0]->toStringWithFieldName("jnzf").value_or("?"), SimTextSet::money((latest / base - 1) * 100, 2));
    }
}

// The seeded books of several seeds at several clocks: orders, deals, the fund flow and the transfer
// journals on trading days, none after the clock; the cash product's registration and voided
// reservation on trading days before today.
class SimCalendarSeedTest : public SimBothSidesFixture {
protected:
    // Every row of a list on a trading day, not after the clock (a list without dates is today's, one
    // without times counts from the day's start).
    void expectOnTradingDaysUpToNow(int sub, const std::string& text, bool onCredit, const char* dateName, const char* timeName)
    {
        SCOPED_TRACE(std::to_string(sub) + (onCredit ? " credit" : ""));
        const std::string now = SimTradeBook::today() + SimTradeBook::timeNow();
        auto set = ask(sub, text, onCredit);
        ASSERT_TRUE(set && !set->isError()) << errorOf(set);
        for (bool more = set->fetchFirst(); more; more = set->fetchNext()) {
            const std::string date = dateName ? set->toStringWithFieldName(dateName).value_or("?") : SimTradeBook::today();
            std::string time = timeName ? set->toStringWithFieldName(timeName).value_or("?") : "000000";
            std::erase(time, ':');
            EXPECT_TRUE(SimCalendar::isTradingDate(std::atoi(date.c_str()))) << date << " " << time;
            EXPECT_LE(date + time, now);
        }
    }
};

TEST_F(SimCalendarSeedTest, SeededDatesLieOnTradingDaysBeforeTheClockForAnySeed)
{
    const double clocks[] = {
        beijing("20260105", "085400"), // a Monday before the day's first transfer
        beijing("20270101", "100000"), // New Year's Day
        beijing("20270104", "085400"), // the Monday after it, before the open
        beijing("20270104", "100000"),
        beijing("20270105", "143000"),
        beijing("20270107", "100000"), // six days after New Year's Day, as some seeded lines are laid back
    };
    for (uint64_t seed : { uint64_t(1), uint64_t(7), uint64_t(2024) }) {
        for (double at : clocks) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " at " + SimExchange::dayText(at) + " " + SimExchange::timeText(at));
            startDay(seed, at);
            const std::string range = "&strdate=19900101&enddate=" + SimTradeBook::today() + "&begin_date=19900101";
            for (bool onCredit : { false, true }) {
                const std::string side = onCredit ? "&creditid=1" : "";
                const std::string account = onCredit ? sim.tradeAccounts().creditAccount : sim.tradeAccounts().normalAccount;
                // Today's orders and deals, the earlier ones, and the fund flow.
                expectOnTradingDaysUpToNow(15, side, onCredit, "entrust_date", "entrust_time");
                expectOnTradingDaysUpToNow(9, side, onCredit, nullptr, "business_time");
                expectOnTradingDaysUpToNow(18, side + range, onCredit, "entrust_date", nullptr);
                expectOnTradingDaysUpToNow(10, side + range, onCredit, "init_date", nullptr);
                expectOnTradingDaysUpToNow(11, side + range, onCredit, "init_date", nullptr);
                if (onCredit) {
                    expectOnTradingDaysUpToNow(22, "&creditid=1&fund_account=" + account + range, true, "init_date", "occur_time");
                } else {
                    expectOnTradingDaysUpToNow(25, range + "&fund_account=" + account, false, "init_date", "occur_time");
                    expectOnTradingDaysUpToNow(114, "", false, "init_date", "occur_time");
                    expectOnTradingDaysUpToNow(116, range, false, "init_date", "occur_time");
                }
            }
            SimCashProduct product;
            const int32_t today = std::atoi(SimTradeBook::today().c_str());
            for (auto& registration : product.registrations(sim.tradeAccounts().normalAccount)) {
                EXPECT_TRUE(SimCalendar::isTradingDate(std::atoi(registration.date.c_str()))) << registration.date;
                EXPECT_LT(std::atoi(registration.date.c_str()), today);
            }
            for (auto& reservation : product.reservations(sim.tradeAccounts().normalAccount)) {
                SCOPED_TRACE(reservation.initDate + " for " + reservation.validDate);
                for (auto* date : { &reservation.initDate, &reservation.validDate }) {
                    EXPECT_TRUE(SimCalendar::isTradingDate(std::atoi(date->c_str())));
                    EXPECT_LT(std::atoi(date->c_str()), today);
                }
                EXPECT_EQ(SimCashProduct::payDay(reservation), reservation.validDate);
            }
        }
    }
}

}
