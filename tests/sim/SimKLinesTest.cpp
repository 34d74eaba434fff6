// The simulator's K-line function reads the market universe's one price path: for a stock, an index and a
// fund, the newest record of every period closes at the quote of the same moment, as the newest trend
// point does; week bars are calendar weeks and, with month bars, gather the day bars; minute bars gather the intraday steps; the
// history begins with the exchanges; numbers decode to the bars; bad requests get clear errors.
#include "network/RMQTTCRS.h"
#include "sim/SimCalendar.h"
#include "sim/SimExchange.h"
#include "sim/SimKLines.h"
#include "sim/SimMarket.h"
#include "sim/SimQuoteFields.h"
#include "sim/SimTrend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <map>

namespace {

constexpr double kNow = 1781236800; // 2026-06-12 12:00 in Beijing, a Friday, the lunch break
const int64_t kPeriods[] = { 0x100, 0x101, 0x103, 0x106, 0x10C, 0x201, 0x301, 0x401, 0x403, 0x406, 0x40C };

std::vector<std::shared_ptr<RMQTTCRS>> ask(const SimMarket& market, const std::string& parameters, double at = kNow)
{
    SimRequest request;
    request.parameters = SimParameters::parse(parameters);
    request.function = { 31000, 2 };
    request.receivedAt = at;
    SimKLines kLines(market);
    return RMQTTCRS::buildMuTableRMQTTCRSWithData(kLines.answer(request).body());
}

// The Monday of a date's calendar week, by the standard library's calendar rather than the simulator's own.
int64_t mondayOf(int32_t date)
{
    using namespace std::chrono;
    const sys_days d { year { date / 10000 } / month { unsigned(date / 100 % 100) } / day { unsigned(date % 100) } };
    return (d - days { weekday(d).iso_encoding() - 1 }).time_since_epoch().count();
}

// A longer bar against the day bars it holds, oldest first: dated by the newest, opened by the oldest.
void expectGathered(const SimKLines::Bar& bar, const std::vector<SimKLines::Bar>& held)
{
    EXPECT_EQ(bar.date, held.back().date) << "dated by its newest day";
    EXPECT_EQ(bar.open, held.front().open);
    EXPECT_EQ(bar.prevClose, held.front().prevClose);
    EXPECT_EQ(bar.close, held.back().close);
    double high = held.front().high, low = held.front().low, amount = 0;
    int64_t volume = 0;
    for (const auto& d : held) {
        high = std::max(high, d.high);
        low = std::min(low, d.low);
        volume += d.volume;
        amount += d.amount;
    }
    EXPECT_EQ(bar.high, high);
    EXPECT_EQ(bar.low, low);
    EXPECT_NEAR(double(bar.volume), double(volume), double(held.size())) << "hands rounded once per day";
    EXPECT_NEAR(bar.amount, amount, 1e-6 * amount);
}

// A stock, an index and a fund (three decimals), each as the app names it.
std::vector<std::string> sampleEntries(const SimMarketUniverse& universe)
{
    std::vector<std::string> entries { "600000.2", "000001.2", "399001.1" };
    for (const auto& i : universe.instruments()) {
        if (i.classid == SimClassId::Fund) {
            entries.push_back(i.code + "." + std::to_string(i.market));
            break;
        }
    }
    for (const auto& i : universe.instruments()) {
        if (i.market == SimMarketId::HongKong && i.classid == SimClassId::HongKongShare) {
            entries.push_back(i.code + "." + std::to_string(i.market));
            break;
        }
    }
    return entries;
}

TEST(SimKLinesTest, NewestRecordOfEveryPeriodAndTheTrendEndAtTheQuote)
{
    SimMarket market;
    SimTrend trend(market);
    const SimMarketUniverse& universe = market.universe();
    // Beijing times of Monday 2026-06-08: before the open, the open itself, inside a bar, the lunch break,
    // the afternoon, the close, the evening; then Saturday.
    const double monday = 1780848000; // 00:00
    const double moments[] = { monday + 8 * 3600, monday + 9.5 * 3600, monday + 10 * 3600 + 17 * 60 + 40,
        monday + 12 * 3600, monday + 14 * 3600 + 3 * 60 + 10, monday + 15 * 3600, monday + 20 * 3600, monday + 5 * 86400 + 36000 };
    for (const std::string& entry : sampleEntries(universe)) {
        auto n = market.findEntry(entry);
        ASSERT_TRUE(n) << entry;
        const SimInstrument& instrument = universe.instruments()[*n];
        double divisor = std::pow(10.0, instrument.decimals);
        for (double at : moments) {
            SimQuote quote = universe.quote(*n, at);
            SCOPED_TRACE(entry + " at " + SimMarketUniverse::lastUpdateText(quote));
            EXPECT_EQ(trend.day(*n, at).points.back().price, quote.latest) << "the newest trend point";
            for (int64_t period : kPeriods) {
                SCOPED_TRACE(period);
                auto bars = SimKLines::bars(universe, *n, period, 30, at);
                ASSERT_FALSE(bars.empty());
                const SimKLines::Bar& last = bars.back();
                EXPECT_EQ(std::llround(last.close * divisor), quote.latest);
                EXPECT_EQ(last.date, quote.date);
                EXPECT_LE(std::llround(last.low * divisor), quote.latest);
                EXPECT_GE(std::llround(last.high * divisor), quote.latest);
                if (period == 0x201) {
                    EXPECT_EQ(std::llround(last.open * divisor), quote.open);
                    EXPECT_EQ(std::llround(last.high * divisor), quote.high);
                    EXPECT_EQ(std::llround(last.low * divisor), quote.low);
                    EXPECT_EQ(std::llround(last.prevClose * divisor), quote.previousClose);
                    EXPECT_EQ(last.volume, std::llround(SimQuoteFields::volumeIn(SimVolumeField::Labelled, instrument, quote.volume)));
                }
            }
            // Over the wire too: the reply's newest "zjcj" in the instrument's decimals.
            auto sets = ask(market, "type=513&date=0&count=320&techname=&code=" + entry, at);
            ASSERT_EQ(sets.size(), 2u);
            sets[1]->fetchLast();
            auto close = sets[1]->toRMQTFloatWithFieldName("zjcj");
            ASSERT_TRUE(close);
            EXPECT_EQ(close->unit(), instrument.decimals);
            EXPECT_NEAR(close->toFloat() * divisor, double(quote.latest), 0.5);
        }
    }
}

TEST(SimKLinesTest, LongerPeriodsGatherTheDays)
{
    SimMarket market;
    const SimMarketUniverse& universe = market.universe();
    for (const std::string& entry : sampleEntries(universe)) {
        SCOPED_TRACE(entry);
        size_t n = *market.findEntry(entry);
        auto days = SimKLines::bars(universe, n, 0x201, 600, kNow);
        auto gathers = [&](int64_t period, auto periodOf) {
            SCOPED_TRACE(period);
            auto longer = SimKLines::bars(universe, n, period, 8, kNow);
            ASSERT_EQ(longer.size(), size_t(8 + SimKLines::kWarmUp));
            // The newest eight (the one under way included) against the days they hold.
            for (size_t k = longer.size() - 8; k < longer.size(); ++k) {
                const SimKLines::Bar& bar = longer[k];
                std::vector<SimKLines::Bar> held;
                for (const auto& d : days) {
                    if (periodOf(d.date) == periodOf(bar.date))
                        held.push_back(d);
                }
                ASSERT_FALSE(held.empty());
                expectGathered(bar, held);
                if (k > longer.size() - 8)
                    EXPECT_EQ(bar.prevClose, longer[k - 1].close);
            }
        };
        gathers(0x301, mondayOf);
        gathers(0x401, [](int32_t date) { return date / 100; });
        gathers(0x403, [](int32_t date) { return (date / 10000) * 4 + (date / 100 % 100 - 1) / 3; });
        // Day bars follow one another.
        for (size_t i = 1; i < days.size(); ++i) {
            EXPECT_LT(days[i - 1].date, days[i].date);
            EXPECT_EQ(days[i].prevClose, days[i - 1].close);
            EXPECT_GE(days[i].high, std::max(days[i].open, days[i].close));
            EXPECT_LE(days[i].low, std::min(days[i].open, days[i].close));
            EXPECT_GT(days[i].volume, 0);
        }
    }
}

// A week bar holds the trading days of one calendar week, Monday to Friday (fewer where 1 January closes
// one), and is dated on its last; the week under way runs from its first trading day to the moment. Every
// one of eighty weeks equals the day bars of its week, for several seeds, moments and instruments.
TEST(SimKLinesTest, WeekBarsAreCalendarWeeks)
{
    struct Case {
        const char* day;
        const char* time;
        int32_t newest; // the newest week's date and its trading days so far
        size_t newestDays;
        int32_t before; // the week before it
        size_t beforeDays;
    };
    const Case cases[] = {
        { "20270106", "101740", 20270106, 3, 20261231, 4 }, // mid-week, after a week whose Friday is 1 January
        { "20270101", "120000", 20261231, 4, 20261225, 5 }, // on New Year's Day the week stands at Thursday
        { "20260102", "140000", 20260102, 4, 20251226, 5 }, // a week over the year's turn without its Thursday
        { "20270410", "120000", 20270409, 5, 20270402, 5 }, // Saturday: the week ended on Friday
        { "20270412", "080000", 20270409, 5, 20270402, 5 }, // Monday before the open: still last week
        { "20270412", "094500", 20270412, 1, 20270409, 5 }, // Monday's session: a new week of one day
        { "20270414", "150000", 20270414, 3, 20270409, 5 }, // Wednesday's close
    };
    for (uint64_t seed : { SimMarketUniverse::kDefaultSeed, uint64_t(7), uint64_t(2024) }) {
        SimMarket market;
        market.reset(seed, false);
        const SimMarketUniverse& universe = market.universe();
        const std::vector<std::string> entries = sampleEntries(universe);
        for (const Case& c : cases) {
            const double at = SimExchange::wallTimeOf(c.day, c.time);
            for (const std::string& entry : entries) {
                SCOPED_TRACE(std::to_string(seed) + " " + c.day + " " + c.time + " " + entry);
                auto n = market.findEntry(entry);
                ASSERT_TRUE(n);
                const auto days = SimKLines::bars(universe, *n, 0x201, 450, at);
                const auto weeks = SimKLines::bars(universe, *n, 0x301, 20, at);
                ASSERT_EQ(weeks.size(), size_t(20 + SimKLines::kWarmUp));
                std::map<int64_t, std::vector<SimKLines::Bar>> held;
                for (const auto& d : days)
                    held[mondayOf(d.date)].push_back(d);
                ASSERT_GT(held.size(), weeks.size());
                auto week = held.rbegin();
                for (auto bar = weeks.rbegin(); bar != weeks.rend(); ++bar, ++week) {
                    SCOPED_TRACE(bar->date);
                    expectGathered(*bar, week->second);
                }
                EXPECT_EQ(weeks.back().date, c.newest);
                EXPECT_EQ(held.rbegin()->second.size(), c.newestDays);
                EXPECT_EQ(weeks[weeks.size() - 2].date, c.before);
                EXPECT_EQ(std::next(held.rbegin())->second.size(), c.beforeDays);
            }
        }
    }
    // The frozen universe's weeks too: each past one ends on the last trading day of its calendar week,
    // the one under way on the frozen Wednesday.
    SimMarket frozen;
    frozen.reset(SimMarketUniverse::kDefaultSeed, true);
    const auto weeks = SimKLines::bars(frozen.universe(), *frozen.findEntry("601004.2"), 0x301, 64, kNow);
    ASSERT_EQ(weeks.back().date, 20160615);
    for (size_t k = 0; k + 1 < weeks.size(); ++k) {
        const int64_t civil = SimCalendar::civilDayOfDate(weeks[k].date);
        EXPECT_TRUE(SimCalendar::isTradingDay(civil)) << weeks[k].date;
        EXPECT_LT(mondayOf(weeks[k].date), mondayOf(SimCalendar::dateOfCivilDay(SimCalendar::nextTradingDay(civil)))) << weeks[k].date;
        EXPECT_LT(mondayOf(weeks[k].date), mondayOf(weeks[k + 1].date));
    }
}

TEST(SimKLinesTest, MinuteBarsGatherTheDaysSteps)
{
    SimMarket market;
    const SimMarketUniverse& universe = market.universe();
    size_t n = *market.findEntry("600000.2");
    // A whole past day: five-minute bars make up its day bar, and the one-minute bars the five-minute ones.
    const double friday = kNow + 9 * 3600; // 21:00
    auto days = SimKLines::bars(universe, n, 0x201, 1, friday);
    auto five = SimKLines::bars(universe, n, 0x101, 48, friday);
    auto one = SimKLines::bars(universe, n, 0x100, 240, friday);
    ASSERT_EQ(five.size(), size_t(48 + SimKLines::kWarmUp));
    std::vector<SimKLines::Bar> day(five.end() - 48, five.end());
    EXPECT_EQ(day.front().time, 935);
    EXPECT_EQ(day[23].time, 1130);
    EXPECT_EQ(day[24].time, 1305);
    EXPECT_EQ(day.back().time, 1500);
    double high = 0, low = 1e18;
    int64_t volume = 0;
    for (const auto& b : day) {
        EXPECT_EQ(b.date, days.back().date);
        high = std::max(high, b.high);
        low = std::min(low, b.low);
        volume += b.volume;
    }
    EXPECT_EQ(day.front().open, days.back().open);
    EXPECT_EQ(day.front().prevClose, days.back().prevClose);
    EXPECT_EQ(day.back().close, days.back().close);
    EXPECT_EQ(high, days.back().high);
    EXPECT_EQ(low, days.back().low);
    EXPECT_NEAR(double(volume), double(days.back().volume), 48);
    for (size_t k = 0; k < 48; ++k) {
        const auto& last = one[one.size() - 240 + 5 * k + 4];
        EXPECT_EQ(last.time, day[k].time);
        EXPECT_EQ(last.close, day[k].close);
    }
    // Sixty-minute bars on the trading clock; the one under way at lunch ends on the morning's close.
    auto hours = SimKLines::bars(universe, n, 0x10C, 8, friday);
    std::vector<int> times;
    for (size_t i = hours.size() - 4; i < hours.size(); ++i)
        times.push_back(hours[i].time);
    EXPECT_EQ(times, (std::vector<int> { 1030, 1130, 1400, 1500 }));
    EXPECT_EQ(SimKLines::bars(universe, n, 0x10C, 8, kNow).back().time, 1130);
    EXPECT_EQ(SimKLines::bars(universe, n, 0x201, 8, kNow).back().time, 0);
}

TEST(SimKLinesTest, SameRequestSameBytesAndHistoryBeginsWithTheExchanges)
{
    SimMarket market;
    market.reset(SimMarketUniverse::kDefaultSeed, true);
    SimKLines kLines(market);
    SimRequest request;
    request.parameters = SimParameters::parse("type=769&date=0&count=320&techname=MACD&code=600000.2");
    request.function = { 31000, 2 };
    request.receivedAt = kNow;
    Bytes first = kLines.answer(request).body();
    request.receivedAt = kNow + 86400 * 30;
    EXPECT_EQ(kLines.answer(request).body(), first) << "frozen: the same moment whatever the clock";
    SimMarket other;
    other.reset(SimMarketUniverse::kDefaultSeed + 1, true);
    EXPECT_NE(SimKLines(other).answer(request).body(), first) << "another seed, another path";

    // Year bars reach back to the exchanges' first year only.
    auto years = ask(market, "type=1036&date=0&count=320&techname=&code=600000.2");
    ASSERT_EQ(years.size(), 2u);
    EXPECT_EQ(years[1]->rowsAffected(), 2016 - 1990 + 1);
    years[1]->fetchFirst();
    EXPECT_EQ(years[1]->toStringWithFieldName("da").value_or(""), "19901231");
    // A clock before that day finds no history at all: an empty chart, no error.
    SimMarket live;
    auto none = ask(live, "type=513&date=0&count=320&techname=&code=600000.2", 0);
    ASSERT_EQ(none.size(), 2u);
    EXPECT_FALSE(none[1]->isError());
    EXPECT_EQ(none[1]->rowsAffected(), 0);
}

TEST(SimKLinesTest, EveryPeriodAndIndicatorIsAnswered)
{
    SimMarket market;
    // Each indicator adds its own fields; the period does not change them.
    const std::pair<const char*, int> indicators[] = { { "", 14 }, { "MACD", 17 }, { "KDJ", 17 }, { "RSI", 17 },
        { "WR", 16 }, { "BOLL", 17 }, { "DMA", 16 }, { "AROON", 16 }, { "CCI", 15 }, { "SAR", 15 } };
    for (auto [name, fields] : indicators) {
        SCOPED_TRACE(name);
        auto sets = ask(market, std::string("type=513&data=0&count=320&techname=") + name + "&code=600000.2");
        ASSERT_EQ(sets.size(), 2u);
        EXPECT_FALSE(sets[1]->isError());
        EXPECT_EQ(sets[1]->rowsAffected(), 320);
        EXPECT_EQ(sets[1]->fieldCount(), fields);
    }
    for (int64_t period : kPeriods) {
        SCOPED_TRACE(period);
        auto sets = ask(market, "type=" + std::to_string(period) + "&data=0&count=320&techname=MACD&code=600000.2");
        ASSERT_EQ(sets.size(), 2u);
        EXPECT_EQ(sets[1]->fieldCount(), 17);
        // Quarters, half years and years reach back to the exchanges' first days only.
        if (period < 0x403)
            EXPECT_EQ(sets[1]->rowsAffected(), 320);
        else
            EXPECT_LT(sets[1]->rowsAffected(), 320);
        EXPECT_GT(sets[1]->rowsAffected(), 30);
    }
}

TEST(SimKLinesTest, NumbersDecodeToTheBars)
{
    SimMarket market;
    size_t n = *market.findEntry("600000.2");
    auto bars = SimKLines::bars(market.universe(), n, 513, 320, kNow);
    std::vector<SimKLines::Bar> shown(bars.begin() + SimKLines::kWarmUp, bars.end());
    auto sets = RMQTTCRS::buildMuTableRMQTTCRSWithData(RecordSetWriter::body({ SimKLines::chartSet(bars, "BOLL", 320) }));
    ASSERT_EQ(sets.size(), 1u);
    RMQTTCRS& set = *sets[0];
    ASSERT_EQ(set.rowsAffected(), 320);
    ASSERT_TRUE(set.moveToIndex(319));
    const SimKLines::Bar& last = shown.back();
    EXPECT_EQ(set.toStringWithFieldName("da"), std::to_string(last.date));
    EXPECT_FLOAT_EQ(set.toRMQTFloatWithFieldName("zjcj")->toFloat(), float(last.close));
    EXPECT_EQ(set.toRMQTFloatWithFieldName("jrkp")->unit(), 2);
    EXPECT_FLOAT_EQ(set.toRMQTFloatWithFieldName("zrsp")->toFloat(), float(last.prevClose));
    EXPECT_EQ(set.toIntWithFieldName("avol"), last.volume);
    // The unit is the decimals and the magnitude suffix at once.
    auto volume = set.toRMQTFloatWithFieldName("cjsl");
    ASSERT_TRUE(volume);
    double magnitude = std::pow(10.0, 4 * volume->unit());
    EXPECT_NEAR(volume->toFloat() * magnitude, double(last.volume), magnitude / 10);
    EXPECT_EQ(SimKLines::wire(123.4, 1), 4 * 1234 + 1);
    auto money = [](int64_t wire) { return RMQTFloat::RMQTFloatWithLong(wire)->toMoney(); };
    EXPECT_EQ(money(SimKLines::wire(123.4, 1)), "123.4万");
    EXPECT_EQ(money(SimKLines::wire(1.56, 2)), "1.56亿");
    EXPECT_EQ(money(SimKLines::wire(-0.125, 3)), "-0.125万亿");
    double ma5 = 0;
    for (size_t i = shown.size() - 5; i < shown.size(); ++i)
        ma5 += shown[i].close / 5;
    EXPECT_NEAR(set.toRMQTFloatAtIndex(13)->toFloat(), ma5, 0.006);
    EXPECT_EQ(set.getFieldNameAtIndex(14), "BOLL1");
    EXPECT_GT(set.toRMQTFloatWithFieldName("BOLL2")->toFloat(), set.toRMQTFloatWithFieldName("BOLL3")->toFloat());
}

TEST(SimKLinesTest, BadRequestsGetClearErrors)
{
    SimMarket market;
    struct Case {
        const char* parameters;
        const char* message;
    };
    const Case cases[] = {
        { "type=513&count=320&techname=", "缺少股票代码" },
        { "type=999&count=320&techname=&code=600000.2", "K线周期错误" },
        { "type=513&count=320&techname=XYZ&code=600000.2", "不支持的技术指标" },
        { "type=513&count=320&techname=&code=600000.1", "股票代码不存在" },
    };
    for (const Case& c : cases) {
        auto sets = ask(market, c.parameters);
        ASSERT_EQ(sets.size(), 1u) << c.parameters;
        EXPECT_TRUE(sets[0]->isError());
        sets[0]->fetchFirst();
        EXPECT_EQ(sets[0]->getError(), c.message);
    }
    // Counts are kept between 1 and the most the server gives.
    EXPECT_EQ(ask(market, "type=513&count=0&techname=&code=600000.2")[1]->rowsAffected(), 1);
    EXPECT_EQ(ask(market, "type=513&count=99999&techname=&code=600000.2")[1]->rowsAffected(), SimKLines::kMostCount);
}

// The averages are named as the older chart reads them (at the positions the newer one reads); the first
// set names the instrument and its newest range.
TEST(SimKLinesTest, FirstSetNamesTheInstrument)
{
    SimMarket market;
    auto sets = ask(market, "type=257&date=0&count=20&techname=MACD&code=600000.2");
    ASSERT_EQ(sets.size(), 2u);
    RMQTTCRS& bars = *sets[1];
    EXPECT_EQ(bars.getFieldNameAtIndex(9), "tm");
    EXPECT_EQ(bars.getFieldNameAtIndex(11), "MA3");
    EXPECT_EQ(bars.getFieldNameAtIndex(12), "MA2");
    EXPECT_EQ(bars.getFieldNameAtIndex(13), "MA1");
    bars.fetchLast();
    EXPECT_EQ(bars.toIntWithFieldName("tm"), 1130);
    RMQTTCRS& base = *sets[0];
    base.fetchFirst();
    EXPECT_EQ(base.toStringWithFieldName("code").value_or(""), "600000");
    EXPECT_EQ(base.toStringWithFieldName("name").value_or(""), market.universe().instruments()[*market.findEntry("600000.2")].name);
    EXPECT_EQ(base.toIntWithFieldName("exchid"), 2);
    EXPECT_GT(base.toIntWithFieldName("zgcj"), base.toIntWithFieldName("zdcj"));
}

}
