// The older intraday chart: the points it fills at the start and end of the day (mainland and Hong Kong
// hours), the price range (a suspended instrument, the overlay's shared relative range), the radar
// minute-to-slot rule, how a reply's sets are read (short replies, error sets), the request's overlay
// switch, the radar and corner-mark taps, and a picture of a day from the simulator with its overlay and
// radar marks.
#include "stock/chartviews/KAVFSView.h"
#include "tests/stock/ChartTestSupport.h"
#include "tests/platform/TempHome.h"

#include "network/KAVUserDefoult.h"
#include "platform/foundation/ManualClock.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIButton.h"
#include "sim/SimMarket.h"
#include "sim/SimTrend.h"

#include <gtest/gtest.h>

using namespace chart_test;

namespace {

// 2026-01-05 (a Monday) 13:10 in Beijing.
constexpr double kFsAfternoon = 1767589800;

struct FsQuote {
    int64_t zjcj { wire(10.25) };
    int64_t zrsp { wire(10.00) };
    int64_t jrkp { wire(9.98) };
    int64_t zgcj { wire(10.31) };
    int64_t zdcj { wire(9.95) };
    std::string lastupd { "20260105131000" };
    std::string name { "浦发银行" };
    std::string code { "600000" };
    int64_t exchid { 2 };
};

RecordSetWriter fsBaseSet(const std::vector<FsQuote>& rows)
{
    RecordSetWriter set;
    set.addColumn(kText, "name").addColumn(kText, "code").addColumn(kInt, "exchid").addColumn(kInt, "classid");
    for (const char* price : { "zjcj", "zrsp", "jrkp", "zgcj", "zdcj" })
        set.addColumn(kFixed, price);
    set.addColumn(kText, "lastupd");
    for (const FsQuote& q : rows)
        set.addRecord({ Value(q.name), Value(q.code), Value(q.exchid), Value(int64_t(0)), Value(q.zjcj), Value(q.zrsp), Value(q.jrkp),
            Value(q.zgcj), Value(q.zdcj), Value(q.lastupd) });
    return set;
}

// Points in the column order the chart fills by position: time, price, volume, amount, average, scaled volume.
RecordSetWriter fsPointSet(const std::vector<int>& times, double price = 10.1)
{
    RecordSetWriter set;
    set.addColumn(kInt, "tm").addColumn(kFixed, "zjcj").addColumn(kFixed, "cjsl").addColumn(kFixed, "cjje").addColumn(kFixed, "cjjj")
        .addColumn(kInt, "avol");
    for (int t : times)
        set.addRecord({ Value(int64_t(t)), Value(wire(price)), Value(wire(12, 0)), Value(wire(3.4, 1)), Value(wire(price - 0.02)), Value(int64_t(500)) });
    return set;
}

RecordSetWriter detailSet()
{
    RecordSetWriter set;
    set.addColumn(kFixed, "zhd").addColumn(kFixed, "zdf").addRecord({ Value(wire(0.25)), Value(wire(2.5)) });
    return set;
}

RecordSetWriter radarSet(const std::vector<std::pair<int, std::string>>& items)
{
    RecordSetWriter set;
    set.addColumn(kInt, "time").addColumn(kText, "id");
    for (auto& [minute, id] : items)
        set.addRecord({ Value(int64_t(minute)), Value(id) });
    return set;
}

std::vector<int64_t> timesOf(KAVTCRS& set)
{
    std::vector<int64_t> times;
    for (bool more = set.fetchFirst(); more && !set.isEOF(); more = set.fetchNext())
        times.push_back(set.toIntWithFieldName("tm"));
    set.fetchFirst();
    return times;
}

class FSChart : public ::testing::Test {
protected:
    // The overlay switch lives in the settings: never the user's own.
    TempHome home;

    FSChart()
    {
        KAVUserDefoult::resetForTesting();
        UIAlertView::resetForTesting();
        clock = ManualClock::install(kFsAfternoon);
        chart = std::make_shared<KAVFSView>(CGRectMake(0, 0, 320, 400));
    }
    ~FSChart() override
    {
        UIAlertView::resetForTesting();
        KAVUserDefoult::resetForTesting();
        Clock::setCurrent(std::make_shared<SystemClock>());
    }
    // The reply as the chart reads it, after its request has set the overlay switch.
    void reply(const std::vector<RecordSetWriter>& sets, bool overlay = false)
    {
        chart->setNeedDJ(overlay);
        chart->parseHQData(kavSets(sets));
    }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<KAVFSView> chart;
};

TEST_F(FSChart, FillsTheStartAndEndOfTheDay)
{
    struct Case {
        const char* what;
        int64_t market;
        std::vector<int> sent;
        const char* lastupd;
        std::vector<int64_t> shown;
    };
    const Case cases[] = {
        { "first point 9:31 adds 9:30", 2, { 931, 933 }, "20260105093300", { 930, 931, 933 } },
        { "first point at the open adds none", 1, { 930, 932 }, "20260105093200", { 930, 932 } },
        { "two late points and two behind the update", 2, { 934, 936 }, "20260105094000", { 930, 932, 934, 936, 938, 940 } },
        { "a Hong Kong day opens at 10:00", 3, { 1004 }, "20260105100400", { 1000, 1002, 1004 } },
        { "the end of the day up to 15:00", 2, { 930, 1456 }, "20260105150000", { 930, 1456, 1458, 1500 } },
        { "an update time cut short fills nothing at the end", 2, { 930, 1456 }, "202601051", { 930, 1456 } },
        { "an update time that is no time fills nothing at the end", 2, { 930, 1456 }, "20260105ab:c", { 930, 1456 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FsQuote q;
        q.exchid = c.market;
        q.lastupd = c.lastupd;
        reply({ fsBaseSet({ q }), fsPointSet(c.sent), detailSet() });
        ASSERT_TRUE(chart->chartHQRS());
        EXPECT_EQ(timesOf(*chart->chartHQRS()), c.shown);
        EXPECT_TRUE(alertTitles().empty());
    }

    // A filled front point stands at the open price with no volume; one at the back repeats the last point.
    reply({ fsBaseSet({ FsQuote {} }), fsPointSet({ 934, 936 }), detailSet() });
    KAVTCRS& points = *chart->chartHQRS();
    points.fetchFirst();
    EXPECT_EQ(points.toIntWithFieldName("zjcj"), wire(9.98));
    EXPECT_EQ(points.toIntWithFieldName("cjjj"), wire(9.98));
    EXPECT_EQ(points.toIntWithFieldName("avol"), 0);
    points.fetchLast();
    EXPECT_EQ(points.toIntWithFieldName("tm"), 1310);
    EXPECT_EQ(points.toIntWithFieldName("zjcj"), wire(10.1));
    EXPECT_EQ(points.toIntWithFieldName("avol"), 500);
}

TEST_F(FSChart, FillingStaysWithinADayWhateverTheTimes)
{
    // A first time far past any close, and points with only a time column: both are filled at most to the
    // number of points a day holds, and nothing is written past a record's columns.
    FsQuote q;
    q.lastupd = "20260105235900";
    reply({ fsBaseSet({ q }), fsPointSet({ 999999 }), detailSet() });
    EXPECT_LE(chart->chartHQRS()->rowsAffected(), 2 * KAVFSView::kMaxPoints + 1);

    RecordSetWriter timesOnly;
    timesOnly.addColumn(kInt, "tm").addRecord({ Value(int64_t(936)) });
    reply({ fsBaseSet({ FsQuote {} }), timesOnly, detailSet() });
    EXPECT_EQ(timesOf(*chart->chartHQRS()).front(), 930);
    chart->drawGraphics();
}

TEST_F(FSChart, SuspendedInstrumentGetsThreePercentAroundThePreviousClose)
{
    struct Case {
        int64_t zrsp, jrkp;
        const char *top, *bottom, *base;
    };
    const Case cases[] = {
        { wire(10.00), wire(9.98), "10.30", "9.70", "10.00" },
        { kMissing, wire(8.00), "8.24", "7.76", "8.00" },
        { kMissing, kMissing, "0.00", "0.00", "0.00" },
    };
    for (const Case& c : cases) {
        FsQuote q;
        q.zjcj = kMissing;
        q.zrsp = c.zrsp;
        q.jrkp = c.jrkp;
        reply({ fsBaseSet({ q }), fsPointSet({}), detailSet() });
        EXPECT_TRUE(chart->stopTrading());
        ASSERT_TRUE(chart->price_max() && chart->price_min() && chart->price_zj());
        EXPECT_EQ(chart->price_max()->toString(), c.top);
        EXPECT_EQ(chart->price_min()->toString(), c.bottom);
        EXPECT_EQ(chart->price_zj()->toString(), c.base);
        EXPECT_EQ(chart->price_jk()->toString(), c.base);
    }

    // Trading: the farthest of high and low from the close (0.31) plus 0.2 % of the close on each side.
    reply({ fsBaseSet({ FsQuote {} }), fsPointSet({ 930 }), detailSet() });
    EXPECT_FALSE(chart->stopTrading());
    EXPECT_EQ(chart->price_max()->toString(), "10.33");
    EXPECT_EQ(chart->price_min()->toString(), "9.67");
}

TEST_F(FSChart, OverlayAndInstrumentShareTheWiderRelativeRange)
{
    FsQuote index;
    index.name = "上证指数";
    index.code = "000001";
    index.zrsp = wire(3000.00);
    index.zjcj = wire(3010.00);
    index.jrkp = wire(3001.00);
    index.zgcj = wire(3030.00);
    index.zdcj = wire(2990.00);
    // The stock spans 3.3 %, the index 1.2 %: the index takes the stock's span.
    reply({ fsBaseSet({ FsQuote {}, index }), fsPointSet({ 930, 932 }), detailSet(), fsPointSet({ 930, 932 }, 3005), radarSet({}) }, true);
    ASSERT_TRUE(chart->addonHQRS());
    ASSERT_TRUE(chart->djprice_max() && chart->djprice_min());
    EXPECT_EQ(chart->djprice_max()->toString(), "3099.00");
    EXPECT_EQ(chart->djprice_min()->toString(), "2901.00");
    EXPECT_EQ(chart->price_max()->toString(), "10.33");
    EXPECT_EQ(timesOf(*chart->addonHQRS()).back(), 1310) << "the overlay is filled up to its own update";

    // Now the index spans 5 %: it keeps its own range and the stock takes its span.
    index.zgcj = wire(3144.00);
    reply({ fsBaseSet({ FsQuote {}, index }), fsPointSet({ 930, 932 }), detailSet(), fsPointSet({ 930, 932 }, 3005), radarSet({}) }, true);
    EXPECT_EQ(chart->djprice_max()->toString(), "3150.00");
    EXPECT_EQ(chart->djprice_min()->toString(), "2850.00");
    EXPECT_EQ(chart->price_max()->toString(), "10.50");
    EXPECT_EQ(chart->price_min()->toString(), "9.50");
}

TEST(FSChartRadar, MinuteToSlot)
{
    struct Case {
        int64_t minute, market, slot;
    };
    const Case cases[] = {
        { 9 * 60 + 30, 2, 0 }, { 9 * 60 + 32, 2, 1 }, { 9 * 60 + 33, 2, 1 }, { 12 * 60, 2, 60 } /* lunch: the 11:30 point */,
        { 13 * 60 + 1, 1, 60 }, { 13 * 60 + 40, 1, 80 }, { 15 * 60, 2, 120 }, { 8 * 60, 2, 0 } /* before the open */,
        { 23 * 60, 2, 120 } /* after the close */, { 10 * 60, 3, 0 }, { 12 * 60 + 29, 3, 74 }, { 13 * 60, 3, 75 }, { 14 * 60 + 30, 3, 75 },
        { 16 * 60, 3, 120 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(KAVFSView::radarIndexOfMinute(c.minute, c.market), c.slot) << c.minute << " market " << c.market;
}

TEST_F(FSChart, ReadsTheSetsAReplyHas)
{
    // Without the overlay the radar is set 3; ids in one slot are joined.
    reply({ fsBaseSet({ FsQuote {} }), fsPointSet({ 930 }), detailSet(), radarSet({ { 572, "a" }, { 573, "b" }, { 720, "c" } }) });
    ASSERT_TRUE(chart->XXLDRS());
    EXPECT_EQ(chart->LDDict(), (std::map<int64_t, std::string> { { 1, "a,b" }, { 60, "c" } }));
    EXPECT_FALSE(chart->addonHQRS());

    // With the overlay asked but one instrument only, set 3 is still the radar.
    reply({ fsBaseSet({ FsQuote {} }), fsPointSet({ 930 }), detailSet(), radarSet({ { 600, "d" } }) }, true);
    EXPECT_FALSE(chart->addonHQRS());
    EXPECT_EQ(chart->LDDict(), (std::map<int64_t, std::string> { { 15, "d" } }));

    // Replies cut short draw what they have.
    reply({ fsBaseSet({ FsQuote {} }) });
    EXPECT_FALSE(chart->chartHQRS());
    EXPECT_FALSE(chart->detailHQRS());
    reply({ fsBaseSet({ FsQuote {}, FsQuote {} }), fsPointSet({ 930 }) }, true);
    EXPECT_FALSE(chart->addonHQRS()) << "no set 3 to take the overlay from";
    EXPECT_TRUE(alertTitles().empty());

    // An error set in place of the quote: its message, and the chart keeps what it had.
    auto before = chart->baseHQRS();
    reply({ errorSet("股票代码不存在") });
    EXPECT_EQ(alertTitles(), std::vector<std::string> { "股票代码不存在" });
    EXPECT_EQ(chart->baseHQRS(), before);
    chart->parseHQData({});
}

TEST_F(FSChart, RequestAsksForTheOverlayByTheSetting)
{
    EXPECT_EQ(chart->requestStringWithMFunc(31000, 1), "tc_mfuncno=31000&tc_sfuncno=1&freq=2&addup=1&time=0&date=0&maxvol=999999999");
    EXPECT_TRUE(chart->needDJ());
    KAVUserDefoult::standerDefoult().setBool(false, "fschart dj set");
    EXPECT_EQ(chart->requestStringWithMFunc(31000, 1), "tc_mfuncno=31000&tc_sfuncno=1&freq=2&addup=0&time=0&date=0&maxvol=999999999");
    EXPECT_FALSE(chart->needDJ());
    EXPECT_EQ(chart->abstractTitle(), "分时走势-");
}

struct ActionRecorder : KAVChartViewDelegate {
    bool doAction(KAVChartView&, int64_t action, const CGRect& rect, CGPoint) override
    {
        actions.emplace_back(action, rect);
        return true;
    }
    std::vector<std::pair<int64_t, CGRect>> actions;
};

TEST_F(FSChart, RadarAndCornerMarkTaps)
{
    reply({ fsBaseSet({ FsQuote {} }), fsPointSet({ 930, 932 }), detailSet(), radarSet({ { 600, "x1" } }) });
    const CGRect L = chart->lineRect();
    CGFloat step = L.size.width / 120;
    CGPoint onMark = CGPointMake(L.origin.x + step * 15, L.origin.y + 10);
    EXPECT_EQ(chart->radarLink("x1"), "newscontent?market=2&lmdm=xxld&stkcode=600000.2&tc_mfuncno=504&tc_sfuncno=11&id=x1&date=20260105");
    // The screen lookup answers no "newscontent" link: nothing opens.
    EXPECT_FALSE(chart->touchXXLDWithPoint(onMark));
    EXPECT_FALSE(chart->touchSpecelWithPoint(CGPointMake(L.origin.x + step * 60, L.origin.y + 10)));

    // The cursor on the mark shows the radar button.
    chart->setShowCursor(true);
    chart->setCursorIndexWithPoint(onMark);
    EXPECT_EQ(chart->cursorIndex(), 15);
    auto picture = CGContext::bitmap(CGSizeMake(320, 400), 1);
    chart->drawRect(*picture);
    EXPECT_FALSE(chart->ldButton()->isHidden());
    chart->setCursorIndexWithPoint(CGPointMake(L.origin.x + step * 90, 0));
    chart->drawRect(*picture);
    EXPECT_TRUE(chart->ldButton()->isHidden());
    chart->gotoXXLD();

    // The corner mark reports action 1 with the detail box; a past day has none.
    auto recorder = std::make_shared<ActionRecorder>();
    chart->setChartDelegate(recorder);
    CGPoint corner = CGPointMake(chart->detailRect().origin.x + 10, chart->detailRect().origin.y - 5);
    EXPECT_TRUE(chart->touchSpecelWithPoint(corner));
    ASSERT_EQ(recorder->actions.size(), 1u);
    EXPECT_EQ(recorder->actions[0].first, 1);
    expectRect(recorder->actions[0].second, chart->detailRect());
    chart->setIsHistory(true);
    EXPECT_FALSE(chart->touchSpecelWithPoint(corner));
    EXPECT_EQ(recorder->actions.size(), 1u);

    // The cursor index stays on the axis.
    EXPECT_EQ(chart->setCursorIndexWithPoint(CGPointMake(-50, 0)), 0);
    EXPECT_EQ(chart->setCursorIndexWithPoint(CGPointMake(1000, 0)), 120);
}

TEST_F(FSChart, DayFromTheSimulatorWithOverlayAndRadar)
{
    SimMarket market;
    SimTrend trend(market);
    SimRequest request;
    request.function = { 31000, 1 };
    request.receivedAt = kFsAfternoon;
    request.parameters = SimParameters::parse(*chart->requestStringWithMFunc(31000, 1) + "&code=600000.2");
    auto sets = KAVTCRS::buildMuTableTCRSWithData(trend.answer(request).body());
    ASSERT_EQ(sets.size(), 5u);
    chart->parseHQData(sets);
    EXPECT_TRUE(alertTitles().empty());
    ASSERT_TRUE(chart->addonHQRS());
    EXPECT_EQ(chart->baseHQRS()->rowsAffected(), 2);
    // The day up to 13:10: 61 morning points, then the afternoon from 13:02 (wall-clock filling starts at
    // the open).
    EXPECT_EQ(timesOf(*chart->chartHQRS()).front(), 930);
    EXPECT_EQ(timesOf(*chart->chartHQRS()).back(), 1310);
    EXPECT_EQ(timesOf(*chart->addonHQRS()).back(), 1310);
    EXPECT_FALSE(chart->LDDict().empty());
    EXPECT_EQ(chart->stkName(), market.universe().instruments()[*market.findEntry("600000.2")].name);

    // The cursor on the first radar mark (9:32).
    chart->setShowCursor(true);
    chart->setCursorIndex(chart->LDDict().begin()->first);
    auto window = std::make_shared<UIView>(CGRectMake(0, 0, 320, 400));
    window->addSubview(chart);
    auto first = CGContext::bitmap(CGSizeMake(320, 400), 1);
    chart->drawRect(*first);
    auto picture = screenshot(*window, "older_intraday_chart_overlay_radar", UIColor::blackColor());
    EXPECT_FALSE(chart->ldButton()->isHidden());
    // The overlay line (violet) is drawn in the price area.
    const CGRect L = chart->lineRect();
    int violet = 0;
    for (int y = int(L.origin.y) * 2; y < int(CGRectGetMaxY(L)) * 2; ++y)
        for (int x = int(L.origin.x) * 2; x < int(CGRectGetMaxX(L)) * 2; ++x)
            violet += picture->pixel(x, y).b > 150 && picture->pixel(x, y).g < 90 && picture->pixel(x, y).r > 60 && picture->pixel(x, y).r < 200;
    EXPECT_GT(violet, 50);
}

} // namespace
