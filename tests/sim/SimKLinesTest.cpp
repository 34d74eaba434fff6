// The simulator's K-line function: the same walk for the same code and period, every period and
// indicator answered with the requested history, fixed-point numbers that decode to the walk, and
// clear errors for a missing code, an unknown period or an unknown indicator.
#include "network/RMQTTCRS.h"
#include "sim/SimKLines.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kNow = 1781236800; // 2026-06-12 04:00 UTC, a Friday

std::vector<std::shared_ptr<RMQTTCRS>> ask(const std::string& parameters)
{
    SimRequest request;
    request.parameters = SimParameters::parse(parameters);
    request.function = { 31000, 2 };
    SimKLines kLines;
    return RMQTTCRS::buildMuTableRMQTTCRSWithData(kLines.answer(request).body());
}

TEST(SimKLinesTest, WalkIsSeededByCodeAndPeriod)
{
    auto a = SimKLines::walk("600000.1", 513, 320, kNow);
    auto b = SimKLines::walk("600000.1", 513, 320, kNow);
    auto c = SimKLines::walk("000001.2", 513, 320, kNow);
    ASSERT_EQ(a.size(), size_t(320 + SimKLines::kWarmUp));
    EXPECT_EQ(a.back().close, b.back().close);
    EXPECT_NE(a.back().close, c.back().close);
    EXPECT_EQ(a.back().date, 20260612);
    for (size_t i = 1; i < a.size(); ++i) {
        EXPECT_LT(a[i - 1].date, a[i].date);
        EXPECT_EQ(a[i].prevClose, a[i - 1].close);
        EXPECT_GE(a[i].high, std::max(a[i].open, a[i].close));
        EXPECT_LE(a[i].low, std::min(a[i].open, a[i].close));
        EXPECT_GT(a[i].volume, 0);
    }
    EXPECT_TRUE(SimKLines::walk("600000.1", 514, 10, kNow).empty()) << "no such period";
}

TEST(SimKLinesTest, EveryPeriodAndIndicatorIsAnswered)
{
    const int64_t periods[] = { 256, 257, 259, 262, 268, 513, 769, 1025, 1027, 1030, 1036 };
    const std::pair<const char*, int> indicators[] = { { "", 14 }, { "MACD", 17 }, { "KDJ", 17 }, { "RSI", 17 },
        { "WR", 16 }, { "BOLL", 17 }, { "DMA", 16 }, { "AROON", 16 }, { "CCI", 15 }, { "SAR", 15 } };
    for (int64_t period : periods) {
        for (auto [name, fields] : indicators) {
            SCOPED_TRACE(std::to_string(period) + " " + name);
            auto sets = ask("type=" + std::to_string(period) + "&data=0&count=320&techname=" + name + "&code=600000.1");
            ASSERT_EQ(sets.size(), 2u);
            EXPECT_FALSE(sets[1]->isError());
            EXPECT_EQ(sets[1]->rowsAffected(), 320);
            EXPECT_EQ(sets[1]->fieldCount(), fields);
        }
    }
}

TEST(SimKLinesTest, NumbersDecodeToTheWalk)
{
    auto bars = SimKLines::walk("600000.1", 513, 320, kNow);
    std::vector<SimKLines::Bar> shown(bars.begin() + SimKLines::kWarmUp, bars.end());
    auto sets = RMQTTCRS::buildMuTableRMQTTCRSWithData(RecordSetWriter::body({ SimKLines::chartSet(bars, "BOLL") }));
    ASSERT_EQ(sets.size(), 1u);
    RMQTTCRS& set = *sets[0];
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
    struct Case {
        const char* parameters;
        const char* message;
    };
    const Case cases[] = {
        { "type=513&count=320&techname=", "缺少股票代码" },
        { "type=999&count=320&techname=&code=600000.1", "K线周期错误" },
        { "type=513&count=320&techname=XYZ&code=600000.1", "不支持的技术指标" },
    };
    for (const Case& c : cases) {
        auto sets = ask(c.parameters);
        ASSERT_EQ(sets.size(), 1u) << c.parameters;
        EXPECT_TRUE(sets[0]->isError());
        sets[0]->fetchFirst();
        EXPECT_EQ(sets[0]->getError(), c.message);
    }
    // Counts are kept between 1 and the most the server gives.
    EXPECT_EQ(ask("type=513&count=0&techname=&code=1")[1]->rowsAffected(), 1);
    EXPECT_EQ(ask("type=513&count=99999&techname=&code=1")[1]->rowsAffected(), SimKLines::kMostCount);
}

// Each minute period carries its time on the trading clock; the averages are named as the older chart reads
// them (at the positions the newer one reads); the first set names the instrument and its newest range.
TEST(SimKLinesTest, MinutePeriodsCarryTheirTimesAndTheFirstSetTheInstrument)
{
    auto five = SimKLines::walk("600000.2", 0x101, 96, kNow);
    ASSERT_GE(five.size(), 96u);
    EXPECT_EQ(five.back().time, 1500);
    EXPECT_EQ(five[five.size() - 48].time, 935) << "the day's first five minutes";
    EXPECT_EQ(five[five.size() - 25].time, 1130);
    EXPECT_EQ(five[five.size() - 24].time, 1305);
    auto hours = SimKLines::walk("600000.2", 0x10C, 8, kNow);
    std::vector<int> times;
    for (size_t i = hours.size() - 4; i < hours.size(); ++i)
        times.push_back(hours[i].time);
    EXPECT_EQ(times, (std::vector<int> { 1030, 1130, 1400, 1500 }));
    EXPECT_EQ(SimKLines::walk("600000.2", 513, 8, kNow).back().time, 0);

    auto sets = ask("type=257&date=0&count=20&techname=MACD&code=600000.2");
    ASSERT_EQ(sets.size(), 2u);
    RMQTTCRS& bars = *sets[1];
    EXPECT_EQ(bars.getFieldNameAtIndex(9), "tm");
    EXPECT_EQ(bars.getFieldNameAtIndex(11), "MA3");
    EXPECT_EQ(bars.getFieldNameAtIndex(12), "MA2");
    EXPECT_EQ(bars.getFieldNameAtIndex(13), "MA1");
    bars.fetchLast();
    EXPECT_EQ(bars.toIntWithFieldName("tm"), 1500);
    RMQTTCRS& base = *sets[0];
    base.fetchFirst();
    EXPECT_EQ(base.toStringWithFieldName("code").value_or(""), "600000");
    EXPECT_EQ(base.toIntWithFieldName("exchid"), 2);
    EXPECT_GT(base.toIntWithFieldName("zgcj"), base.toIntWithFieldName("zdcj"));
}

}
