// Volumes and money of the simulated market, for several seeds: every step trades at its own price, so a
// minute's, a bar's and the day's money over its volume lies within its prices; every reply carries its
// volumes in the unit its reader labels (手 of 100 shares, 股 in Hong Kong; ticks and levels in shares),
// and one instrument's volume reads the same in the quote, the trend, the K-line and the ticks.
#include "network/RMQTTCRS.h"
#include "sim/SimKLines.h"
#include "sim/SimMarket.h"
#include "sim/SimTrend.h"

#include <gtest/gtest.h>

#include <cmath>

namespace volumes_test {

constexpr double kMondayMorning = 1767578400; // 2026-01-05 10:00 in Beijing, an hour into the day
constexpr double kFridayNight = 1767960000;   // 2026-01-09 20:00: the whole of Friday's path
const uint64_t kSeeds[] = { 1, 7, 42, 99 };
const int64_t kEveryPeriod[] = { 0x100, 0x101, 0x103, 0x106, 0x10C, 0x201, 0x301, 0x401, 0x403, 0x406, 0x40C };

bool isAShare(const SimInstrument& i)
{
    return i.classid == SimClassId::AShare || i.classid == SimClassId::SmallMedium || i.classid == SimClassId::ChiNext;
}

// Shares in one unit of a labelled volume: the screens write 股 after a Hong Kong volume, 手 after any other.
double sharesPerLabelledUnit(const SimInstrument& i) { return i.market == SimMarketId::HongKong ? 1 : 100; }

// Every A-share, then an index, a Hong Kong share, a Hong Kong index and a connect listing.
std::vector<size_t> instrumentsOf(const SimMarket& market)
{
    const auto& all = market.universe().instruments();
    std::vector<size_t> chosen;
    for (size_t n = 0; n < all.size(); ++n) {
        if (isAShare(all[n]))
            chosen.push_back(n);
    }
    for (const char* entry : { "000001.2", "00700.3", "HSI.3" })
        chosen.push_back(market.findEntry(entry).value());
    for (size_t n = 0; n < all.size(); ++n) {
        if (all[n].market == SimMarketId::Connect) {
            chosen.push_back(n);
            break;
        }
    }
    return chosen;
}

std::string entryOf(const SimInstrument& i) { return i.code + "." + std::to_string(i.market); }

// The exact average of money over shares in price units, for an instrument that trades at its prices.
double averageUnits(const SimInstrument& i, double amount, double shares) { return amount / shares * std::pow(10.0, i.decimals); }

// A number as a reply carries it, and how far it may lie from the true one after the wire's rounding.
struct Wire {
    double value { NAN };
    double slack { 0 };
};

// A volume or amount: its decimals name its magnitude (万, 亿, 万亿) and the last digit kept.
Wire magnitudeOf(const RMQTTCRS& set, const char* name)
{
    auto number = set.toRMQTFloatWithFieldName(name);
    if (!number)
        return {};
    const double digit = std::pow(10.0, 3 * double(number->unit()));
    return { double(number->value()) * digit, digit / 2 };
}

double priceOf(const RMQTTCRS& set, const char* name)
{
    auto number = set.toRMQTFloatWithFieldName(name);
    return number ? double(number->value()) / std::pow(10.0, double(number->unit())) : NAN;
}

// Whether money over volume in labelled units, both as rounded on the wire, can be an average price within
// low..high (half a price unit either side for the prices' own rounding).
::testing::AssertionResult averageWithin(const Wire& amount, const Wire& volume, double sharesPerUnit, double low, double high,
    int decimals)
{
    const double halfUnit = 0.5 / std::pow(10.0, decimals);
    const double least = (amount.value - amount.slack) / ((volume.value + volume.slack) * sharesPerUnit);
    const double most = (amount.value + amount.slack) / (std::max(volume.value - volume.slack, 0.5) * sharesPerUnit);
    if (most >= low - halfUnit && least <= high + halfUnit)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "money " << amount.value << " over " << volume.value << " x " << sharesPerUnit
                                         << " gives " << least << ".." << most << ", outside " << low << ".." << high;
}

std::vector<std::shared_ptr<RMQTTCRS>> setsOf(const SimReply& reply) { return RMQTTCRS::buildMuTableRMQTTCRSWithData(reply.body()); }

// Runs `each` on every row of a set, the set's cursor on it.
template<typename Each>
void forEachRow(RMQTTCRS& set, Each each)
{
    if (!set.fetchFirst())
        return;
    do
        each();
    while (set.fetchNext());
}

SimRequest request(const std::string& parameters, double at)
{
    SimRequest r;
    r.parameters = SimParameters::parse(parameters);
    r.receivedAt = at;
    return r;
}

// The path itself, to the last bit: every minute bar of every length, each quote so far and the whole day
// have their money within their prices, and a past day's minutes add up to its day bar.
TEST(SimVolumesTest, EveryStepTradesAtItsOwnPriceForAnySeed)
{
    for (uint64_t seed : kSeeds) {
        SimMarket market;
        market.reset(seed, false);
        const SimMarketUniverse& universe = market.universe();
        for (size_t n : instrumentsOf(market)) {
            const SimInstrument& i = universe.instruments()[n];
            if (i.classid == SimClassId::Index)
                continue; // an index's money follows its members' prices, not its level
            SCOPED_TRACE("seed " + std::to_string(seed) + " " + entryOf(i));
            // Within the day's prices to a millionth: only where a price table's steps cannot make the
            // day's money to the unit does a trace of it spread over the steps.
            auto within = [&](double amount, double shares, int64_t low, int64_t high) {
                const double average = averageUnits(i, amount, shares), trace = 1e-6 * double(high);
                return average >= double(low) - trace && average <= double(high) + trace;
            };
            const SimQuote now = universe.quote(n, kMondayMorning);
            ASSERT_GT(now.volume, 0);
            EXPECT_TRUE(within(now.amount, now.volume, now.low, now.high)) << "the quote so far";
            for (double at : { kMondayMorning, kFridayNight }) {
                const SimMarketUniverse::Moment moment = universe.moment(n, at);
                for (int minutes : { 1, 5, 60 }) {
                    double volume = 0, amount = 0;
                    bool wrong = false;
                    for (const SimMinuteBar& bar : universe.minuteBars(n, moment, minutes)) {
                        volume += bar.volume;
                        amount += bar.amount;
                        if (!wrong && bar.volume > 0 && !within(bar.amount, bar.volume, bar.low, bar.high)) {
                            ADD_FAILURE() << minutes << "-minute bar " << bar.hhmm << ": " << averageUnits(i, bar.amount, bar.volume)
                                          << " outside " << bar.low << ".." << bar.high << " (the first of the day)";
                            wrong = true;
                        }
                    }
                    const SimDay day = universe.day(n, moment);
                    EXPECT_EQ(volume, day.volume) << minutes;
                    EXPECT_NEAR(amount, day.amount, 1e-9 * day.amount) << minutes;
                    EXPECT_TRUE(within(day.amount, day.volume, day.low, day.high));
                }
            }
        }
    }
}

// Over the replies: the quote list, a ranking by volume, the trend, the day K-line and the ticks of each
// instrument; every K-line period for the others than A-shares and the first A-share.
TEST(SimVolumesTest, RepliesCarryVolumesInTheirReadersUnitAndMoneyWithinThePrices)
{
    const std::string fields = "field=3|1|2|14|15|16|17|18|35|36";
    for (uint64_t seed : kSeeds) {
        SimMarket market;
        market.reset(seed, false);
        SimTrend trend(market);
        SimKLines kLines(market);
        const SimMarketUniverse& universe = market.universe();
        const std::vector<size_t> chosen = instrumentsOf(market);
        std::string codes;
        for (size_t n : chosen)
            codes += (codes.empty() ? "" : "|") + entryOf(universe.instruments()[n]);
        auto quotes = setsOf(market.quotes(request("code=" + codes + "&" + fields, kMondayMorning)));
        ASSERT_EQ(quotes.size(), 1u);
        ASSERT_EQ(quotes[0]->rowsAffected(), int64_t(chosen.size()));
        RMQTTCRS& list = *quotes[0];
        list.fetchFirst();
        for (size_t n : chosen) {
            const SimInstrument& i = universe.instruments()[n];
            const bool index = i.classid == SimClassId::Index;
            const double unit = sharesPerLabelledUnit(i);
            SCOPED_TRACE("seed " + std::to_string(seed) + " " + entryOf(i));
            const SimQuote now = universe.quote(n, kMondayMorning);

            // The quote as every list, the detail's panes, the full-screen title and the peek read it.
            const Wire volume = magnitudeOf(list, "cjsl"), amount = magnitudeOf(list, "cjje");
            EXPECT_NEAR(volume.value, now.volume / unit, volume.slack + 0.5);
            const Wire outer = magnitudeOf(list, "wp"), inner = magnitudeOf(list, "np");
            EXPECT_NEAR(outer.value + inner.value, volume.value, outer.slack + inner.slack + volume.slack + 1);
            const double low = priceOf(list, "zdcj"), high = priceOf(list, "zgcj");
            if (!index)
                EXPECT_TRUE(averageWithin(amount, volume, unit, low, high, i.decimals)) << "quote";
            list.fetchNext();

            // The trend's quote is the same; its points add up to it, each within the day's prices.
            auto trendSets = setsOf(trend.answer(request("freq=2&addup=0&time=0&data=0&maxvol=999999999&code=" + entryOf(i), kMondayMorning)));
            ASSERT_GE(trendSets.size(), 2u);
            trendSets[0]->fetchFirst();
            EXPECT_EQ(magnitudeOf(*trendSets[0], "cjsl").value, volume.value) << "the detail's 成交量";
            double pointsVolume = 0, pointsSlack = 0;
            forEachRow(*trendSets[1], [&] {
                const Wire pointVolume = magnitudeOf(*trendSets[1], "cjsl");
                pointsVolume += pointVolume.value;
                pointsSlack += pointVolume.slack + 0.5;
                if (!index && pointVolume.value > 0) {
                    EXPECT_TRUE(averageWithin(magnitudeOf(*trendSets[1], "cjje"), pointVolume, unit, low, high, i.decimals))
                        << "trend point " << trendSets[1]->toIntWithFieldName("hqtm");
                }
            });
            // The first points of the day are left for the client to fill: they hold what the reply leaves out.
            const SimTrend::Day day = trend.day(n, kMondayMorning);
            double leftOut = 0;
            for (size_t k = 0; k < size_t(SimTrend::kLateAtOpen); ++k)
                leftOut += day.points[k].volume;
            EXPECT_NEAR(pointsVolume + leftOut, volume.value, pointsSlack + volume.slack);

            // The K-line: the newest day bar is the quote's volume; every bar's money within its prices.
            const bool everyPeriod = !isAShare(i) || n == chosen.front();
            for (int64_t period : everyPeriod ? std::vector<int64_t>(std::begin(kEveryPeriod), std::end(kEveryPeriod)) : std::vector<int64_t> { 0x201 }) {
                SCOPED_TRACE(period);
                auto bars = setsOf(kLines.answer(request("type=" + std::to_string(period) + "&count=8&techname=&code=" + entryOf(i), kMondayMorning)));
                ASSERT_EQ(bars.size(), 2u);
                RMQTTCRS& chart = *bars[1];
                ASSERT_GT(chart.rowsAffected(), 0);
                forEachRow(chart, [&] {
                    const Wire barVolume = magnitudeOf(chart, "cjsl");
                    if (!index && barVolume.value > 0) {
                        EXPECT_TRUE(averageWithin(magnitudeOf(chart, "cjje"), barVolume, unit, priceOf(chart, "zdcj"), priceOf(chart, "zgcj"),
                            i.decimals)) << chart.toStringWithFieldName("da").value_or("") << " " << chart.toIntWithFieldName("tm");
                    }
                });
                chart.fetchLast();
                if (period == 0x201)
                    EXPECT_NEAR(magnitudeOf(chart, "cjsl").value, volume.value, magnitudeOf(chart, "cjsl").slack + volume.slack);
            }

            // The ticks since the open, in shares, add up to the quote's volume, at the day's prices.
            auto ticks = setsOf(trend.ticks(request("time=0&date=0&direct=1&offset=0&delay=0&count=200&code=" + entryOf(i), kMondayMorning)));
            ASSERT_EQ(ticks.size(), 1u);
            double traded = 0;
            forEachRow(*ticks[0], [&] {
                traded += double(ticks[0]->toIntWithFieldName("cjsl"));
                const double price = std::stod(ticks[0]->toStringWithFieldName("zjcj").value_or("0"));
                EXPECT_GE(price, low - 1e-9);
                EXPECT_LE(price, high + 1e-9);
            });
            EXPECT_NEAR(traded, now.volume, double(ticks[0]->rowsAffected())) << "shares, rounded a tick at a time";
        }

        // A ranking by volume: the A-shares' rows in 手, money within the prices, highest first.
        auto ranking = setsOf(market.ranking(request("market=1|2&class=3&type=17&direct=1&count=500&" + fields, kMondayMorning)));
        ASSERT_EQ(ranking.size(), 1u);
        double previous = HUGE_VAL;
        RMQTTCRS& row = *ranking[0];
        forEachRow(row, [&] {
            const SimInstrument& i = universe.instruments()[market.findEntry(row.toStringWithFieldName("code").value_or("") + "."
                + std::to_string(row.toIntWithFieldName("exchid"))).value()];
            SCOPED_TRACE("seed " + std::to_string(seed) + " ranking " + entryOf(i));
            const Wire volume = magnitudeOf(row, "cjsl");
            EXPECT_NEAR(volume.value, universe.quote(*market.findEntry(entryOf(i)), kMondayMorning).volume / 100, volume.slack + 0.5);
            EXPECT_TRUE(averageWithin(magnitudeOf(row, "cjje"), volume, 100, priceOf(row, "zdcj"), priceOf(row, "zgcj"), i.decimals));
            EXPECT_LE(volume.value, previous + volume.slack);
            previous = volume.value;
        });
    }
}

// The K-line's "avol" only sets the bars' heights, in a 32-bit field: the busiest share's years in 股 do
// not fit it, so all of a reply's heights come down together and keep the volumes' proportions.
TEST(SimVolumesTest, BarHeightsKeepTheVolumesProportionsWhenTheyWouldNotFitTheirField)
{
    SimMarket market;
    SimKLines kLines(market);
    const auto& all = market.universe().instruments();
    size_t busiest = 0;
    for (size_t n = 0; n < all.size(); ++n) {
        if (all[n].market == SimMarketId::HongKong && all[n].classid == SimClassId::HongKongShare
            && all[n].floatShares * all[n].turnover > all[busiest].floatShares * all[busiest].turnover)
            busiest = n;
    }
    for (int64_t period : { 0x201, 0x40C }) {
        SCOPED_TRACE(period);
        auto sets = setsOf(kLines.answer(request("type=" + std::to_string(period) + "&count=20&techname=&code=" + entryOf(all[busiest]), kMondayMorning)));
        ASSERT_EQ(sets.size(), 2u);
        RMQTTCRS& chart = *sets[1];
        double largestVolume = 0, largestHeight = 0;
        forEachRow(chart, [&] {
            largestVolume = std::max(largestVolume, magnitudeOf(chart, "cjsl").value);
            largestHeight = std::max(largestHeight, double(chart.toIntWithFieldName("avol")));
        });
        if (period == 0x40C)
            EXPECT_GT(largestVolume, 2147483647.0) << "a year of the busiest share is more than the field holds";
        forEachRow(chart, [&] {
            const Wire volume = magnitudeOf(chart, "cjsl");
            const auto height = double(chart.toIntWithFieldName("avol"));
            EXPECT_GT(height, 0);
            EXPECT_NEAR(height / largestHeight, volume.value / largestVolume, 0.01) << chart.toStringWithFieldName("da").value_or("");
        });
    }
}

} // namespace volumes_test
