/*
 * Checks how a KAVZXChart turns a two-set reply into a point series, a price axis and a drawn
 * chart. baseSet supplies identity, day prices and last update, pointSet the time points, and
 * parseHQData takes them in that order. The tests then read back the filled set, the axis limits,
 * the rectangles and some pixels. Times are HHmm integers, so steps between them have to be made
 * in clock minutes: 959 is followed by 1000. Alerts live in static state, which the fixture clears
 * before and after each test.
 */
#include "stock/chartviews/KAVZXChart.h"
#include "tests/stock/ChartTestSupport.h"

#include "platform/ui/UIAlertView.h"

#include <gtest/gtest.h>

using namespace chart_test;

namespace {

// By default the latest price 10.50 lies above the day's high of 10.40, so an axis built from high
// and low alone would not reach it.
struct ChartQuote {
    int64_t exchid { 2 };
    int64_t zjcj { wire(10.50) }, zrsp { wire(10.00) }, jrkp { wire(10.05) }, zgcj { wire(10.40) }, zdcj { wire(9.90) };
    int64_t lastupd { 1500 };
};

RecordSetWriter baseSet(const ChartQuote& q)
{
    RecordSetWriter set;
    set.addColumn(kText, "name").addColumn(kText, "code").addColumn(kInt, "exchid").addColumn(kInt, "classid");
    // The record below lists its values in this same order; a field added here needs its value at
    // the matching place there.
    for (const char* f : { "zjcj", "zrsp", "jrkp", "zgcj", "zdcj" })
        set.addColumn(kFixed, f);
    set.addColumn(kInt, "lastupd");
    set.addRecord({ Value("浦发银行"), Value("600000"), Value(q.exchid), Value(int64_t(0)), Value(q.zjcj), Value(q.zrsp), Value(q.jrkp),
        Value(q.zgcj), Value(q.zdcj), Value(q.lastupd) });
    return set;
}

// Points (time HHmm, price, volume scaled to 1000) with the fields the chart reads by position.
RecordSetWriter pointSet(const std::vector<std::tuple<int64_t, double, int64_t>>& points)
{
    RecordSetWriter set;
    set.addColumn(kInt, "tm").addColumn(kFixed, "zjcj").addColumn(kInt, "cjsl").addColumn(kInt, "avol").addColumn(kFixed, "cjjj");
    // An empty list gives a set with columns but no rows, which is different from a reply without
    // the set.
    for (auto [tm, price, avol] : points)
        set.addRecord({ Value(tm), Value(wire(price)), Value(avol * 100), Value(avol), Value(wire(price)) });
    return set;
}

std::vector<int64_t> times(KAVTCRS& set)
{
    std::vector<int64_t> t;
    for (set.fetchFirst(); !set.isEOF(); set.fetchNext())
        t.push_back(set.toIntWithFieldName("tm"));
    // The walk leaves the cursor past the last record, so it is put back for whoever reads the set
    // next.
    set.fetchFirst();
    return t;
}

class ZXChart : public ::testing::Test {
protected:
    ZXChart() { UIAlertView::resetForTesting(); }
    ~ZXChart() override { UIAlertView::resetForTesting(); }
    std::shared_ptr<KAVZXChart> chart = std::make_shared<KAVZXChart>(CGRectMake(0, 0, 320, 200));
};

} // namespace

// In front, points go in every two minutes from the open (930, or 1000 on market 3) and stop short
// of the first sent one: 930, 932, 934, then 935. Behind, they start one minute after the last
// sent point and stop short of the update: after 930 come 931 and 933, but not 935.
TEST_F(ZXChart, MissingPointsAreFilledFromTheOpenAndUpToTheLastUpdate)
{
    struct Case {
        int64_t exchid, first, lastupd;
        std::vector<int64_t> expected;
    };
    const Case cases[] = {
        { 2, 935, 935, { 930, 932, 934, 935 } },
        { 2, 931, 931, { 930, 931 } },
        { 1, 930, 930, { 930 } },
        { 3, 1005, 1005, { 1000, 1002, 1004, 1005 } },
        { 3, 1000, 1000, { 1000 } },
        // Behind: clock minutes from the last point to the last update, lunch break included.
        { 2, 930, 935, { 930, 931, 933 } },
        { 2, 1129, 1302, { 1129 } },
    };
    for (const Case& c : cases) {
        ChartQuote q;
        q.exchid = c.exchid;
        q.lastupd = c.lastupd;
        chart->parseHQData(kavSets({ baseSet(q), pointSet({ { c.first, 10.2, 300 } }) }));
        std::vector<int64_t> got = times(*chart->chartHQRS());
        // The expected list is not used for this case, just the count. 930 to 1128 in steps of two
        // is 60 points, the sent 1129 is one, and 1130 to 1301 gives 46: clock minutes 690, 692
        // and so on to 780, below 782.
        if (c.first == 1129)
            EXPECT_EQ(got.size(), 60u + 1 + 46) << "60 from the open, 46 through the lunch break";
        else
            EXPECT_EQ(got, c.expected) << c.first << " market " << c.exchid;
    }

    // Points in front take the open as price; points behind copy the last sent point.
    ChartQuote q;
    q.lastupd = 1005;
    chart->parseHQData(kavSets({ baseSet(q), pointSet({ { 933, 10.2, 300 }, { 1000, 10.3, 400 } }) }));
    KAVTCRS& set = *chart->chartHQRS();
    // The gap between the two sent points, 933 and 1000, stays open; filling happens at the ends.
    EXPECT_EQ(times(set), (std::vector<int64_t> { 930, 932, 933, 1000, 1001, 1003 }));
    set.moveToIndex(0);
    EXPECT_EQ(set.toKAVFloatWithFieldName("zjcj")->toString(), "10.05");
    EXPECT_EQ(set.toKAVFloatWithFieldName("cjjj")->toString(), "10.05");
    EXPECT_EQ(set.toIntWithFieldName("avol"), 0);
    set.moveToIndex(5);
    EXPECT_EQ(set.toKAVFloatWithFieldName("zjcj")->toString(), "10.30");
    EXPECT_EQ(set.toIntWithFieldName("avol"), 400);
    // Four trading hours at one point every two minutes make 240 / 2 + 1 = 121.
    EXPECT_EQ(chart->maxPoints(), 121);
    EXPECT_EQ(chart->stkName(), "浦发银行");
    EXPECT_EQ(chart->stKCode(), "600000");
    EXPECT_EQ(chart->stkMarketID(), 2);
}

TEST_F(ZXChart, ThePriceAxisIsSymmetricAboutThePreviousClose)
{
    struct Case {
        const char* what;
        ChartQuote quote;
        const char *max, *min, *zs;
    };
    ChartQuote traded;
    // From the close of 10.00 the latest is 0.50 away, the high 0.20 and the low 0.30, so the
    // latest still sets the range.
    ChartQuote highBelowLatest;
    highBelowLatest.zgcj = wire(10.20);
    highBelowLatest.zdcj = wire(9.70);
    // High and low keep their values here, but without a latest price they do not count: 3 % of
    // 10.00 gives 10.30 and 9.70.
    ChartQuote noTrade;
    noTrade.zjcj = kMissing;
    // With a close of 0 the open 10.05 becomes the centre. 3 % of it is 0.3015, and 10.3515 and
    // 9.7485 are cut, not rounded, to 10.35 and 9.74.
    ChartQuote noTradeNoClose = noTrade;
    noTradeNoClose.zrsp = 0;
    ChartQuote nothing = noTradeNoClose;
    nothing.jrkp = kMissing;
    const Case cases[] = {
        // Latest 10.50 above the high 10.40, low 9.90: dev 0.50, margin 0.02.
        { "latest above the high", traded, "10.52", "9.48", "10.00" },
        { "low farther than the latest", highBelowLatest, "10.52", "9.48", "10.00" },
        { "no trade: 3 % about the previous close", noTrade, "10.30", "9.70", "10.00" },
        { "no trade, no close: about the open", noTradeNoClose, "10.35", "9.74", "10.05" },
        { "nothing at all", nothing, "0", "0", "0" },
    };
    for (const Case& c : cases) {
        chart->parseHQData(kavSets({ baseSet(c.quote), pointSet({ { 930, 10.0, 100 } }) }));
        // ASSERT ends the test here, before the null pointers would be dereferenced below.
        ASSERT_TRUE(chart->price_max() && chart->price_min()) << c.what;
        EXPECT_EQ(chart->price_max()->toString(), c.max) << c.what;
        EXPECT_EQ(chart->price_min()->toString(), c.min) << c.what;
        EXPECT_EQ(chart->price_zs()->toString(), c.zs) << c.what;
    }
}

TEST_F(ZXChart, AnErrorOrAShortReplyKeepsWhatIsShown)
{
    chart->parseHQData(kavSets({ baseSet({}), pointSet({ { 930, 10.0, 100 } }) }));
    // The later comparisons are by pointer: the very same set has to stay, so a new one with equal
    // rows would not pass.
    auto shown = chart->chartHQRS();
    chart->parseHQData(kavSets({ baseSet({}) }));
    EXPECT_EQ(chart->chartHQRS(), shown);
    chart->parseHQData(kavSets({ errorSet("无此股票"), pointSet({}) }));
    EXPECT_EQ(chart->chartHQRS(), shown);
    auto alerts = UIAlertView::visibleAlerts();
    // One alert after two rejected replies: the short one is dropped silently, the error one shows
    // its message.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "无此股票");
    // A chart set without points is kept as it comes.
    chart->parseHQData(kavSets({ baseSet({}), pointSet({}) }));
    EXPECT_EQ(chart->chartHQRS()->rowsAffected(), 0);
}

TEST_F(ZXChart, LayoutGridLinesAndScreenshot)
{
    ChartQuote q;
    q.zjcj = wire(10.36);
    q.zgcj = wire(10.42);
    q.zdcj = wire(9.93);
    q.lastupd = 1400;
    std::vector<std::tuple<int64_t, double, int64_t>> points;
    double price = 10.05;
    // m counts minutes from midnight. The skip leaves out the lunch break but keeps 11:30 and
    // 13:00 themselves, and 576 turns into 576 / 60 x 100 + 36 = 936.
    for (int m = 9 * 60 + 36; m <= 14 * 60; m += 2) {
        if (m > 11 * 60 + 30 && m < 13 * 60)
            continue;
        // The wave depends on m alone, so each run draws the same picture; the clamp holds it
        // within the low and high given in the quote.
        price += 0.03 * std::sin(m / 17.0) + 0.012 * std::cos(m / 5.0);
        price = std::clamp(price, 9.93, 10.42);
        points.push_back({ m / 60 * 100 + m % 60, price, 150 + std::llround(350 * std::abs(std::sin(m / 11.0))) });
    }
    chart->parseHQData(kavSets({ baseSet(q), pointSet(points) }));

    // The price column fits "10.52" in size 17; the chart is six equal columns and four equal rows.
    const CGRect& r = chart->chartRect();
    EXPECT_EQ(chart->lineRect(), r);
    EXPECT_EQ(CGRectGetMaxX(chart->vBarRect()) + 2, r.origin.x);
    // Whole multiples of 6 and 4 give every column and row a whole number of points, which is why
    // the right edge below is allowed a few points of play.
    EXPECT_EQ(std::fmod(r.size.width, 6), 0);
    EXPECT_EQ(std::fmod(r.size.height, 4), 0);
    EXPECT_NEAR(CGRectGetMaxX(r), 318, 3);

    auto root = std::make_shared<UIView>(CGRectMake(0, 0, 320, 200));
    root->setBackgroundColor(UIColor::blackColor());
    root->addSubview(chart);
    auto shot = screenshot(*root, "stock-small-line-chart", UIColor::blackColor());
    // The previous close's bar across the middle in dark red (rows 100 and 101 of the bitmap).
    CGFloat mid = std::round(r.origin.y + r.size.height / 2);
    EXPECT_TRUE(near(shot->colorAt({ r.origin.x + 3, mid + 1 }), (RGBA8 { 145, 0, 0, 255 }), 10));
    EXPECT_TRUE(near(shot->colorAt({ r.origin.x + 3, mid - 4 }), (RGBA8 { 0, 0, 0, 255 }), 10));
}
