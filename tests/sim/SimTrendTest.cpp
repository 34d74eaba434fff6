// The simulator's intraday trend function: the day's two-minute points come from the market universe's
// own intraday prices, cover the trading hours of the market up to the moment (the newest point at the
// quote), show the opening call's match from 09:25, publish the first points late (for the client to
// fill), carry the day's radar items, and refuse unknown codes.
#include "network/RMQTTCRS.h"
#include "sim/SimMarket.h"
#include "sim/SimTrend.h"
#include "tests/sim/SimTradeFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>

namespace {

// Unix seconds. Ten minutes into the afternoon session, so five afternoon slots (13:02 to 13:10)
// follow the 61 of the morning, which gives the 66 points expected below.
constexpr double kMondayAfternoon = 1767589800; // 2026-01-05 13:10 in Beijing
// Unix seconds on a day without trading, so the day shown is the Friday before it, complete to its
// close.
constexpr double kSaturday = 1768017600;        // 2026-01-10 12:00 in Beijing

// Sends one request for function 31000/1 straight to the trend, without HTTP, and parses the body
// back into its result sets. The spelling "data=0" matters: the same parameters with "date=0", as
// in the plain case of the older chart's test, get four sets instead of five.
std::vector<std::shared_ptr<RMQTTCRS>> ask(const SimTrend& trend, const std::string& code, double at)
{
    SimRequest request;
    request.parameters = SimParameters::parse("freq=2&addup=0&time=0&data=0&maxvol=999999999&code=" + code);
    request.function = { 31000, 1 };
    request.receivedAt = at;
    return RMQTTCRS::buildMuTableRMQTTCRSWithData(trend.answer(request).body());
}

// Finds the first Hong Kong share by scanning the instruments. The result is an index into
// instruments(), the same kind of number that findEntry() yields, so it can go directly to
// trend.day(). It is empty when nothing matches, so callers assert before dereferencing.
std::optional<size_t> hongKongStock(const SimMarketUniverse& universe)
{
    const auto& all = universe.instruments();
    for (size_t n = 0; n < all.size(); ++n) {
        // The market alone is not enough: the expected 166 points hold only for an instrument that
        // keeps the Hong Kong trading hours.
        if (all[n].market == SimMarketId::HongKong && all[n].hongKongHours && all[n].classid != SimClassId::Index)
            return n;
    }
    return std::nullopt;
}

TEST(SimTrendTest, PointsFollowTheUniverseThroughTheTradingHours)
{
    SimMarket market;
    SimTrend trend(market);
    auto n = market.findEntry("600000.2");
    ASSERT_TRUE(n);
    SimTrend::Day day = trend.day(*n, kMondayAfternoon);
    // Slots carry the time of their end: 9:30 to 11:30 in steps of two minutes is 61 points, and
    // 13:02 to 13:10 adds 5. An assertion that stops the test is needed because indexes 60 and 61
    // are read next.
    ASSERT_EQ(day.points.size(), 66u);
    EXPECT_EQ(day.date, "20260105");
    EXPECT_EQ(day.lastUpdate, 1310);
    EXPECT_EQ(day.points[0].hhmm, 930);
    EXPECT_EQ(day.points[60].hhmm, 1130);
    // The afternoon starts at 13:02, not 13:00: no trading passes between 11:30 and 13:00, so
    // 13:00 gets no point of its own.
    EXPECT_EQ(day.points[61].hhmm, 1302);
    SimQuote now = market.universe().quote(*n, kMondayAfternoon);
    EXPECT_EQ(day.points.back().price, now.latest);
    double hands = 0;
    for (const auto& p : day.points)
        hands += p.volume;
    // Points count hands of 100 shares while the quote counts shares, hence the division. The
    // tolerance allows one hand of rounding for each of the 66 points.
    EXPECT_NEAR(hands, now.volume / 100, 66) << "the slots add up to the day's volume";

    // At a weekend the whole last trading day: 121 points on the mainland, 166 in Hong Kong.
    SimTrend::Day saturday = trend.day(*n, kSaturday);
    // 61 morning points and 60 from 13:02 to 15:00. Hong Kong has 76 from 9:30 to 12:00 and 90
    // from 13:02 to 16:00.
    EXPECT_EQ(saturday.points.size(), 121u);
    EXPECT_EQ(saturday.lastUpdate, 1500);
    EXPECT_EQ(saturday.date, "20260109");
    auto hk = hongKongStock(market.universe());
    ASSERT_TRUE(hk);
    EXPECT_EQ(trend.day(*hk, kSaturday).points.size(), 166u);
}

TEST(SimTrendTest, TheNewestPointCarriesTheMomentsOwnTimeAndNoTimeTwice)
{
    SimMarket market;
    SimTrend trend(market);
    auto n = market.findEntry("600000.2");
    ASSERT_TRUE(n);
    // Steps through a slot and into the next. 151 seconds is 13:12:31, still shown as 13:12 with
    // 67 points; 190 is 13:13:10, where the slot under way adds a point at 13:13. At 240 that slot
    // is complete, so its point reads 13:14 and the count stays 68.
    struct Case {
        double after; // seconds after 13:10
        int newest;
        size_t points;
    } cases[] = { { 0, 1310, 66 }, { 59, 1310, 66 }, { 151, 1312, 67 }, { 190, 1313, 68 }, { 240, 1314, 68 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        SimTrend::Day day = trend.day(*n, kMondayAfternoon + c.after);
        ASSERT_EQ(day.points.size(), c.points);
        EXPECT_EQ(day.points.back().hhmm, c.newest);
        EXPECT_EQ(day.lastUpdate, c.newest);
        // The quote is taken at the same second as the day, since the newest point must follow the
        // price inside a minute too.
        EXPECT_EQ(day.points.back().price, market.universe().quote(*n, kMondayAfternoon + c.after).latest);
        std::set<int> times;
        double hands = 0;
        for (const auto& p : day.points) {
            times.insert(p.hhmm);
            hands += p.volume;
        }
        // A set drops repeats, so equal sizes prove that no time occurs twice, for example when
        // the point under way falls on a slot's end.
        EXPECT_EQ(times.size(), day.points.size());
        // One hand of rounding per point again, with 68 as the largest count among the cases.
        EXPECT_NEAR(hands, market.universe().quote(*n, kMondayAfternoon + c.after).volume / 100, 68);
    }
}

TEST(SimTrendTest, FrozenUniverseShowsTheHistoryUpToItsMoment)
{
    SimMarket market;
    // The second argument freezes the universe at its own moment. The request below still says
    // Monday 2026, yet the reply must be dated 2016: a frozen market disregards the time of the
    // request.
    market.reset(SimMarketUniverse::kDefaultSeed, true);
    SimTrend trend(market);
    auto n = market.findEntry("600000.2");
    ASSERT_TRUE(n);
    auto sets = ask(trend, "600000.2", kMondayAfternoon);
    ASSERT_EQ(sets.size(), 5u);
    // 10:45 is the frozen moment: points 9:30 .. 10:44 and the one under way at 10:45, less two at the open.
    EXPECT_EQ(sets[1]->rowsAffected(), 39 - 2);
    sets[0]->fetchFirst();
    EXPECT_EQ(sets[0]->toStringWithFieldName("lastupd").value_or(""), "20160615104500");
    sets[1]->fetchLast();
    EXPECT_EQ(sets[1]->toIntWithFieldName("hqtm"), 1045) << "the moment's own time, not the end of its two minutes";
    // Both fields hold the price in the same encoded form, so the raw integers can be compared
    // without decoding.
    EXPECT_EQ(sets[1]->toIntWithFieldName("zjcj"), sets[0]->toIntWithFieldName("zjcj")) << "the newest point is the quote";
    // Collects the distinct encoded prices; a flat line would leave a single entry.
    std::set<int64_t> prices;
    for (bool more = sets[1]->fetchFirst(); more; more = sets[1]->fetchNext())
        prices.insert(sets[1]->toIntWithFieldName("zjcj"));
    EXPECT_GT(prices.size(), 3u) << "the price moves through the morning";
}

TEST(SimTrendTest, ReplyLeavesGapsForTheClientAndCarriesTheRadar)
{
    SimMarket market;
    SimTrend trend(market);
    auto sets = ask(trend, "600000.2", kMondayAfternoon);
    ASSERT_EQ(sets.size(), 5u);
    RMQTTCRS& quote = *sets[0];
    RMQTTCRS& points = *sets[1];
    ASSERT_TRUE(quote.fetchFirst());
    EXPECT_EQ(quote.toStringWithFieldName("code").value_or(""), "600000");
    EXPECT_EQ(quote.toIntWithFieldName("exchid"), 2);
    EXPECT_EQ(quote.toStringWithFieldName("lastupd").value_or(""), "20260105131000");
    // The day has 66 points at this moment; 9:30 and 9:32 are held back, so 64 rows remain and the
    // first is 9:34.
    ASSERT_EQ(points.rowsAffected(), 64);
    for (const char* name : { "hqtm", "zjcj", "cjsl", "cjje", "cjjj", "avol", "tm" })
        EXPECT_GE(points.fieldsIndexWithName(name), 0) << name;
    // The order of the columns is part of the contract, not just their presence. The older form
    // starts with "tm" instead, while "cjjj" stays at index 4 in both.
    EXPECT_EQ(points.getFieldNameAtIndex(0), "hqtm");
    EXPECT_EQ(points.getFieldNameAtIndex(1), "zjcj");
    EXPECT_EQ(points.getFieldNameAtIndex(4), "cjjj");
    points.fetchFirst();
    EXPECT_EQ(points.toIntWithFieldName("hqtm"), 934);
    points.fetchLast();
    EXPECT_EQ(points.toIntWithFieldName("hqtm"), 1310) << "up to the last update";
    EXPECT_EQ(points.toIntWithFieldName("zjcj"), quote.toIntWithFieldName("zjcj"));
    // This form keeps the overlay's set in place even when it is empty, so the radar stays at
    // index 4. The older form leaves the set out and the radar moves up to index 3.
    EXPECT_EQ(sets[3]->rowsAffected(), 0) << "no superimposed series";
    RMQTTCRS& radar = *sets[4];
    ASSERT_GE(radar.rowsAffected(), 2);
    radar.fetchFirst();
    EXPECT_EQ(radar.toIntWithFieldName("time"), 572);
    EXPECT_EQ(radar.toStringWithFieldName("id").value_or(""), "600000.2-1");

    // The first element spells out std::pair because the list takes its type from it; the bare
    // braces after it are converted to that type. An empty code and an unknown one get different
    // messages, each as a single error set.
    for (auto [code, message] : { std::pair { "", "缺少股票代码" }, { "999999.1", "股票代码不存在" } }) {
        auto error = ask(trend, code, kMondayAfternoon);
        ASSERT_EQ(error.size(), 1u);
        EXPECT_TRUE(error[0]->isError());
        error[0]->fetchFirst();
        EXPECT_EQ(error[0]->getError().value_or(""), message);
    }
}

// Works like ask(), but takes the whole parameter string, because the older forms differ in
// "addup", "date" and "close_xxld" and not only in the code.
std::vector<std::shared_ptr<RMQTTCRS>> askOlder(const SimTrend& trend, const std::string& parameters, double at)
{
    SimRequest request;
    request.parameters = SimParameters::parse(parameters);
    request.function = { 31000, 1 };
    request.receivedAt = at;
    return RMQTTCRS::buildMuTableRMQTTCRSWithData(trend.answer(request).body());
}

// The older intraday chart's forms: with "addup=1" the index's row and points join the reply; the points
// come time first with the volume scaled to the day's largest slot; the history form answers a whole past
// day without the radar.
TEST(SimTrendTest, OlderChartFormsCarryTheOverlayAndThePastDay)
{
    SimMarket market;
    SimTrend trend(market);
    auto live = askOlder(trend, "freq=2&addup=1&time=0&date=0&maxvol=999999999&code=600000.2", kMondayAfternoon);
    ASSERT_EQ(live.size(), 5u);
    // The stock's row comes first and the index's second, so fetchLast() below lands on the index.
    ASSERT_EQ(live[0]->rowsAffected(), 2);
    live[0]->fetchLast();
    EXPECT_EQ(live[0]->toStringWithFieldName("code").value_or(""), "000001");
    EXPECT_EQ(live[0]->toStringWithFieldName("lastupd").value_or(""), "20260105131000");
    EXPECT_EQ(live[1]->getFieldNameAtIndex(0), "tm");
    EXPECT_EQ(live[1]->getFieldNameAtIndex(4), "cjjj");
    // The largest slot is scaled to exactly 1000 and the others in proportion, so the maximum is
    // known without knowing the day's volume.
    int64_t largest = 0;
    for (bool more = live[1]->fetchFirst(); more; more = live[1]->fetchNext())
        largest = std::max(largest, live[1]->toIntWithFieldName("avol"));
    EXPECT_EQ(largest, 1000);
    live[2]->fetchFirst();
    EXPECT_GE(live[2]->fieldsIndexWithName("zhd"), 0);
    EXPECT_GE(live[2]->fieldsIndexWithName("zdf"), 0);
    EXPECT_EQ(live[3]->rowsAffected(), live[1]->rowsAffected()) << "the index's points over the same minutes";
    EXPECT_EQ(live[4]->getFieldNameAtIndex(0), "time");

    auto plain = askOlder(trend, "freq=2&addup=0&time=0&date=0&maxvol=999999999&code=600000.2", kMondayAfternoon);
    ASSERT_EQ(plain.size(), 4u);
    EXPECT_EQ(plain[0]->rowsAffected(), 1);
    EXPECT_EQ(plain[3]->getFieldNameAtIndex(0), "time");

    // A past date drops both the overlay and the radar, leaving three sets. No points are held
    // back either: the rows run from 9:30 through 15:00, the full 121.
    auto past = askOlder(trend, "addup=0&close_xxld=1&freq=2&time=0&date=20260102&maxvol=999999999&code=600000.2", kMondayAfternoon);
    ASSERT_EQ(past.size(), 3u);
    past[0]->fetchFirst();
    EXPECT_EQ(past[0]->toStringWithFieldName("lastupd").value_or(""), "20260102150000");
    ASSERT_EQ(past[1]->rowsAffected(), 121);
    past[1]->fetchFirst();
    EXPECT_EQ(past[1]->toIntWithFieldName("tm"), 930);
    past[1]->fetchLast();
    EXPECT_EQ(past[1]->toIntWithFieldName("tm"), 1500);

    // One digit short, a character that is no digit, and a thirteenth month: each must be refused
    // with an error set instead of falling back to another day.
    for (const char* date : { "2026010", "2026013x", "20261340" }) {
        auto wrong = askOlder(trend, std::string("addup=0&close_xxld=1&date=") + date + "&code=600000.2", kMondayAfternoon);
        ASSERT_EQ(wrong.size(), 1u);
        EXPECT_TRUE(wrong[0]->isError()) << date;
    }
}

TEST(SimTrendTest, DetailSetCarriesTheFiguresAndTheFiveLevelBook)
{
    SimMarket market;
    SimTrend trend(market);
    auto n = market.findEntry("600000.2");
    ASSERT_TRUE(n);
    auto sets = ask(trend, "600000.2", kMondayAfternoon);
    ASSERT_EQ(sets.size(), 5u);
    RMQTTCRS& quote = *sets[0];
    RMQTTCRS& detail = *sets[2];
    ASSERT_TRUE(quote.fetchFirst());
    ASSERT_TRUE(detail.fetchFirst());
    SimQuote now = market.universe().quote(*n, kMondayAfternoon);
    // Yields NAN for a missing field. Comparisons with NAN are false, so the expectation fails
    // with a message and no empty value is dereferenced.
    auto number = [&](RMQTTCRS& set, const std::string& name) {
        auto value = set.toRMQTFloatWithFieldName(name);
        return value ? double(value->toFloat()) : NAN;
    };
    // A volume's decimals name its magnitude: none, 万, 亿, 万亿.
    auto amount = [&](RMQTTCRS& set, const std::string& name) {
        // The unit picks the scale: 12.3 has unit 1 and means 12.3万, or 123000. A missing field or
        // a unit outside the table gives NAN, which also keeps the index within the array.
        auto value = set.toRMQTFloatWithFieldName(name);
        const double scale[] = { 1, 1e4, 1e8, 1e12 };
        return value && value->unit() >= 0 && value->unit() < 4 ? value->toFloat() * scale[value->unit()] : NAN;
    };
    // One decimal of 万 is a step of 1000, so the figure can differ from the exact volume by the
    // rounding. The sum of "wp" and "np" further down has two such roundings and gets twice the
    // tolerance.
    EXPECT_NEAR(amount(quote, "cjsl"), now.volume / 100, 1000) << "the title bar's volume, in 手";
    EXPECT_NEAR(number(detail, "zhd"), double(now.latest - now.previousClose) / 100, 1e-4);
    // The percentage is sent with limited precision; 0.006 is just above the half step of two
    // decimals.
    EXPECT_NEAR(number(detail, "zdf"), double(now.latest - now.previousClose) / double(now.previousClose) * 100, 0.006);
    EXPECT_NEAR(amount(detail, "wp") + amount(detail, "np"), now.volume / 100, 2000);
    // Volumes and share counts name their magnitude by their decimals.
    std::string turnover = detail.toRMQTFloatWithFieldName("cjje")->toMoney();
    EXPECT_TRUE(turnover.ends_with("万") || turnover.ends_with("亿")) << turnover;
    // Share capital in 亿.
    for (const char* name : { "zgb", "ltag" })
        EXPECT_EQ(detail.toRMQTFloatWithFieldName(name)->moneySuffix(), "亿") << name;
    // The field counts in 亿, so it is multiplied by 1e8 before the comparison; the tolerance of
    // 1e6 shares is 0.01亿.
    EXPECT_NEAR(number(detail, "ltag") * 1e8, market.universe().instruments()[*n].floatShares, 1e6);
    EXPECT_GT(number(detail, "syl"), 0);
    EXPECT_GE(number(detail, "hsl"), 0);
    // The best bid is the latest price and the asks start one unit above it, within the limits.
    EXPECT_NEAR(number(detail, "bj1"), double(now.latest) / 100, 1e-4);
    EXPECT_NEAR(number(detail, "sj1"), double(now.latest + 1) / 100, 1e-4);
    for (int k = 1; k <= 5; ++k) {
        std::string level = std::to_string(k);
        // With a latest price of 1000 cents the bids run 10.00, 9.99 down to 9.96 and the asks
        // 10.01 up to 10.05.
        EXPECT_NEAR(number(detail, "bj" + level), double(now.latest - k + 1) / 100, 1e-4);
        EXPECT_NEAR(number(detail, "sj" + level), double(now.latest + k) / 100, 1e-4);
        for (const char* side : { "bl", "sl" }) {
            int64_t shares = detail.toIntWithFieldName(side + level);
            EXPECT_GT(shares, 0);
            EXPECT_EQ(shares % 100, 0) << "whole lots";
        }
    }
}

TEST(SimTrendTest, TicksAreTheNewestStepsNewestFirst)
{
    SimMarket market;
    SimTrend trend(market);
    auto n = market.findEntry("600000.2");
    ASSERT_TRUE(n);
    // The argument is appended to a fixed prefix, so it must begin with "&". An empty one leaves
    // the request without a code, which the last error case relies on.
    auto ticks = [&](const std::string& parameters) {
        SimRequest request;
        request.parameters = SimParameters::parse("time=0&date=0&direct=1&offset=0&delay=0" + parameters);
        request.function = { 191, 5 };
        request.receivedAt = kMondayAfternoon;
        return RMQTTCRS::buildMuTableRMQTTCRSWithData(trend.ticks(request).body());
    };
    auto sets = ticks("&code=600000.2&count=15");
    ASSERT_EQ(sets.size(), 1u);
    RMQTTCRS& list = *sets[0];
    ASSERT_EQ(list.rowsAffected(), 15);
    // Sixteen steps for fifteen rows: a tick's volume and direction are differences from the step
    // before it, so the oldest row needs one more step behind it.
    std::vector<SimQuote> steps = market.universe().recentSteps(*n, kMondayAfternoon, 16);
    ASSERT_EQ(steps.size(), 16u);
    // 13:10:00 first, then every half minute back; the half-minute ticks carry their time in "fbtm" only.
    const char* const times[] = { "1310", "1309", "1309", "1308" };
    int row = 0;
    for (bool more = list.fetchFirst(); more; more = list.fetchNext(), ++row) {
        if (row < 4) {
            EXPECT_EQ(list.toStringWithFieldName("fbtm").value_or(""), times[row]) << row;
            // Even rows fall on a full minute and fill both fields. Row 1 is 13:09:30: "fbtm"
            // shows 1309 and "tm" is empty.
            EXPECT_EQ(list.toStringWithFieldName("tm").value_or(""), row % 2 ? "" : times[row]) << row;
        }
        char price[16];
        std::snprintf(price, sizeof price, "%.2f", double(steps[row].latest) / 100);
        EXPECT_EQ(list.toStringWithFieldName("zjcj").value_or(""), price) << row;
        // The universe's volume accumulates over the day, so the trade of one tick is this step's
        // total less that of the next older one.
        EXPECT_EQ(list.toIntWithFieldName("cjsl"), std::llround(steps[row].volume - steps[row + 1].volume)) << row;
        // 1 when the price rose from the older step, 2 when it fell, 0 when it stayed.
        int64_t expected = steps[row].latest > steps[row + 1].latest ? 1 : steps[row].latest < steps[row + 1].latest ? 2 : 0;
        EXPECT_EQ(list.toIntWithFieldName("direct"), expected) << row;
    }

    EXPECT_EQ(ticks("&code=600000.2")[0]->rowsAffected(), 15) << "15 when no count is asked";
    // Zero, 201 and a value that is no number are refused with the same message; the count is not
    // clamped into range.
    for (auto [parameters, message] : { std::pair { "&code=600000.2&count=0", "参数count无效" },
             { "&code=600000.2&count=201", "参数count无效" }, { "&code=600000.2&count=x", "参数count无效" },
             { "&code=999999.1", "股票代码不存在" }, { "", "缺少股票代码" } }) {
        auto error = ticks(parameters);
        ASSERT_EQ(error.size(), 1u) << parameters;
        ASSERT_TRUE(error[0]->isError()) << parameters;
        error[0]->fetchFirst();
        EXPECT_EQ(error[0]->getError().value_or(""), message) << parameters;
    }
}

// The opening call's five minutes, over real HTTP with the manual clock: from the match at 09:25 the reply
// is today's, its quote updated at 09:25:00 with the day's open and its one point the call at that open,
// until the session's points take over at 09:30; before the match, and for a Hong Kong share, which has no
// call, the last trading day whole.
class SimOpeningCallTrendTest : public SimTradeFixture {
protected:
    // The parts of a reply that the tests compare, decoded from its first two sets. The three
    // vectors run in parallel, one entry per point.
    struct Trend {
        std::string lastUpdate;
        int64_t open { 0 };
        int64_t latest { 0 };
        std::vector<int64_t> times;
        std::vector<int64_t> prices;
        std::vector<int64_t> hands;
    };
    // Asks through the fixture's HTTP query, so the moment comes from the manual clock and not
    // from an argument; set the clock first. A reply that is an error or has no quote gives an
    // empty Trend, which callers notice by its empty vectors.
    Trend trendOf(const std::string& code)
    {
        auto sets = query("tc_mfuncno=31000&tc_sfuncno=1&freq=2&addup=0&time=0&data=0&maxvol=999999999&code=" + code);
        Trend t;
        if (sets.size() < 2 || sets[0]->isError() || !sets[0]->fetchFirst())
            return t;
        t.lastUpdate = sets[0]->toStringWithFieldName("lastupd").value_or("");
        t.open = sets[0]->toIntWithFieldName("jrkp");
        t.latest = sets[0]->toIntWithFieldName("zjcj");
        for (bool more = sets[1]->fetchFirst(); more; more = sets[1]->fetchNext()) {
            t.times.push_back(sets[1]->toIntWithFieldName("hqtm"));
            t.prices.push_back(sets[1]->toIntWithFieldName("zjcj"));
            t.hands.push_back(sets[1]->toIntWithFieldName("avol"));
        }
        return t;
    }
    // A price of the universe as the replies write it: two decimals.
    static int64_t wire(int64_t cents) { return cents * 4 + 2; }
};

TEST_F(SimOpeningCallTrendTest, FromTheMatchTheTrendIsTodaysWithTheCallsPointUntilTradingStarts)
{
    // Monday 2026-01-05 in Beijing; the trading day before it is Friday 2026-01-02.
    const double monday = ManualClock::defaultStart - 9.5 * 3600;
    // Seconds since Monday's midnight in Beijing; the manual clock's start is 9:30 that day.
    auto at = [&](int hours, int minutes, int seconds = 0) { return monday + hours * 3600 + minutes * 60 + seconds; };
    // The cast gives both seeds the same type, which the braced list requires. A second seed keeps
    // the checks from depending on one set of prices.
    for (uint64_t seed : { SimMarketUniverse::kDefaultSeed, uint64_t(7) }) {
        // The reset comes before the universe, the entry and the quotes are read, so that the
        // expected values belong to this seed's market.
        sim.market().reset(seed, false);
        const SimMarketUniverse& universe = sim.market().universe();
        auto n = sim.market().findEntry("600000.2");
        ASSERT_TRUE(n);
        // The day's open as the session shows it later on.
        const int64_t todaysOpen = universe.quote(*n, at(10, 0)).open;
        // One second before the match the quote is still Friday's, so its open is the one the
        // header must show.
        const SimQuote friday = universe.quote(*n, at(9, 24, 59));

        struct Case {
            double time;
            const char* lastUpdate;
            int64_t open;
            std::vector<int64_t> times; // empty: Friday's day, less the points published late
        };
        // From 9:25 to 9:29:59 the update time stays at 09:25:00. At 9:30 the session's only point
        // is published although it lies at the open; by 9:37 the points at 9:30 and 9:32 are held
        // back, leaving 934, 936 and the one under way at 937.
        const Case cases[] = {
            { at(9, 24, 59), "20260102150000", friday.open, {} },
            { at(9, 25), "20260105092500", todaysOpen, { 925 } },
            { at(9, 27), "20260105092500", todaysOpen, { 925 } },
            { at(9, 29, 59), "20260105092500", todaysOpen, { 925 } },
            { at(9, 30), "20260105093000", todaysOpen, { 930 } },
            { at(9, 37), "20260105093700", todaysOpen, { 934, 936, 937 } },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " at " + SimMarketUniverse::beijingTimeText(c.time));
            clock->setNow(c.time);
            const Trend t = trendOf("600000.2");
            const SimQuote q = universe.quote(*n, c.time);
            EXPECT_EQ(t.lastUpdate, c.lastUpdate);
            EXPECT_EQ(t.open, wire(c.open)) << "the header's open";
            EXPECT_EQ(t.latest, wire(q.latest));
            // Stops here on a failed reply, because back() and front() on an empty vector are
            // undefined.
            ASSERT_FALSE(t.times.empty());
            EXPECT_EQ(t.prices.back(), t.latest) << "the newest point is the quote";
            if (c.times.empty()) {
                EXPECT_EQ(t.times.size(), 121u - SimTrend::kLateAtOpen);
                EXPECT_EQ(t.times.back(), 1500);
                continue;
            }
            EXPECT_EQ(t.times, c.times);
            if (c.times.front() == 925) {
                EXPECT_EQ(t.prices.front(), wire(todaysOpen)) << "the call matched at the open";
                EXPECT_GT(t.hands.front(), 0) << "and traded";
                // Before the session the day's volume consists of the call alone, so its one point
                // must hold the whole of it, within a hand of rounding.
                EXPECT_NEAR(double(t.hands.front()), q.volume / 100, 1) << "all the day has traded so far";
            }
        }
        // The session's first point holds the call's trades.
        clock->setNow(at(9, 27));
        const int64_t call = trendOf("600000.2").hands.at(0);
        clock->setNow(at(9, 30, 30));
        EXPECT_GE(trendOf("600000.2").hands.at(0), call);

        // Hong Kong has no opening call here: before its open the last day whole.
        for (size_t k = 0; k < universe.instruments().size(); ++k) {
            const SimInstrument& i = universe.instruments()[k];
            // Indexes are skipped, and the loop ends after the first Hong Kong share it has
            // checked.
            if (i.market != SimMarketId::HongKong || i.classid == SimClassId::Index)
                continue;
            // The same moment at which the mainland share already shows today's call.
            clock->setNow(at(9, 27));
            const Trend hk = trendOf(i.code + ".3");
            EXPECT_EQ(hk.lastUpdate, "20260102160000");
            // The whole Friday of 166 points, less those held back at the open, with the update
            // time at Hong Kong's 16:00 close.
            EXPECT_EQ(hk.times.size(), 166u - SimTrend::kLateAtOpen);
            break;
        }
    }
}

} // namespace
