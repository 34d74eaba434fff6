// The older K-line chart: its indicator list from the quote settings, the request and the refresh count by
// period on the clock, how refreshes merge by period, error replies, paging and the bounds of scrolling,
// when the history button shows, the cross-hair's time label near the edges, and a picture of a
// simulator history with MACD and the cross-hair.
#include "stock/chartviews/KAVKXView.h"
#include "tests/stock/ChartTestSupport.h"

#include "network/KAVParamter.h"
#include "platform/foundation/ManualClock.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include "sim/SimKLines.h"
#include "sim/SimMarket.h"
#include "stock/chartviews/KAVScrollView.h"

#include <gtest/gtest.h>

using namespace chart_test;

namespace {

// 2026-01-05 (a Monday) 09:30 in Beijing.
constexpr double kOpen = 1767576600;

// Turns a clock time written as hhmm into seconds on the test day: 1052 is 60 + 52 - 30 = 82
// minutes after the open, so kOpen + 4920.
double at(int hhmm) { return kOpen + double((hhmm / 100 - 9) * 60 + hhmm % 100 - 30) * 60; }

// The single record that comes before the bars in a normal reply. The tests pass the two sets to
// parseHQData in this order.
RecordSetWriter kxBaseSet()
{
    RecordSetWriter set;
    set.addColumn(kText, "name").addColumn(kText, "code").addColumn(kInt, "exchid").addColumn(kInt, "classid").addColumn(kFixed, "zgcj")
        .addColumn(kFixed, "zdcj");
    set.addRecord({ Value("浦发银行"), Value("600000"), Value(int64_t(2)), Value(int64_t(3)), Value(wire(10.5)), Value(wire(9.5)) });
    return set;
}

// Tests fill this by position, so the order of the fields matters. Leaving out the prices gives an
// ordinary bar, and daily bars keep tm at 0.
struct Bar {
    std::string da;
    int tm { 0 };
    double open { 10 }, high { 10.2 }, low { 9.8 }, close { 10.1 };
};

// Fourteen columns as the server sends them, then one indicator column.
RecordSetWriter barSet(const std::vector<Bar>& bars)
{
    RecordSetWriter set;
    // Values are matched to columns by position only, so a column added or moved here needs the
    // same change in the record below.
    set.addColumn(kText, "da").addColumn(kFixed, "jrkp").addColumn(kFixed, "zgcj").addColumn(kFixed, "zdcj").addColumn(kFixed, "zjcj")
        .addColumn(kFixed, "zrsp").addColumn(kFixed, "cjsl").addColumn(kFixed, "cjje").addColumn(kInt, "avol").addColumn(kInt, "tm")
        .addColumn(kFixed, "zdf").addColumn(kFixed, "MA3").addColumn(kFixed, "MA2").addColumn(kFixed, "MA1").addColumn(kFixed, "MACD");
    // The three MA columns repeat the close and zrsp repeats the open, so changing a bar's close
    // moves its averages too.
    for (const Bar& b : bars)
        set.addRecord({ Value(b.da), Value(wire(b.open)), Value(wire(b.high)), Value(wire(b.low)), Value(wire(b.close)), Value(wire(b.open)),
            Value(wire(12.3, 1)), Value(wire(4.5, 2)), Value(int64_t(1000)), Value(int64_t(b.tm)), Value(wire(1)), Value(wire(b.close)),
            Value(wire(b.close)), Value(wire(b.close)), Value(wire(0.01, 3)) });
    return set;
}

// Makes n bars with rising dates and closes. Each month gets 28 days so that every date exists: i
// = 28 gives 20250201, and i = 319 gives 20251212. From n = 337 on the month would become 13.
std::vector<Bar> days(int n)
{
    std::vector<Bar> bars;
    for (int i = 0; i < n; ++i)
        bars.push_back({ std::to_string(20250101 + (i % 28) + (i / 28) * 100), 0, 10, 10.2, 9.8, 10 + 0.01 * i });
    return bars;
}

// Charts live in a container inside a key window, on a clock that stands still until a test moves
// it. Settings, alerts and the clock are shared by the whole process, so they are set up and put
// back around each test.
class KXChart : public ::testing::Test {
protected:
    KXChart()
    {
        KAVParamter::resetForTesting();
        UIAlertView::resetForTesting();
        clock = ManualClock::install(kOpen);
        window = std::make_shared<UIWindow>();
        // The root view controller has to be in place before the container is added to its view
        // below.
        window->setRootViewController(std::make_shared<UIViewController>());
        window->makeKeyAndVisible();
        container = std::make_shared<UIView>(CGRectMake(0, 0, 320, 400));
        window->rootViewController()->view()->addSubview(container);
    }
    ~KXChart() override
    {
        UIAlertView::resetForTesting();
        KAVParamter::resetForTesting();
        // Puts the real clock back, or later tests in the same process would run on the frozen
        // one.
        Clock::setCurrent(std::make_shared<SystemClock>());
    }
    // The chart goes into the container at once because it lays its scroll layer into its
    // superview.
    std::shared_ptr<KAVKXView> makeChart()
    {
        auto chart = std::make_shared<KAVKXView>(CGRectMake(0, 0, 320, 400));
        container->addSubview(chart);
        return chart;
    }
    // The picture itself is thrown away. Tests call this for what drawing works out on the way:
    // the cross-hair, the time label's rectangle and whether the history button shows.
    void draw(KAVKXView& chart)
    {
        auto picture = CGContext::bitmap(CGSizeMake(320, 400), 1);
        chart.drawRect(*picture);
    }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIView> container;
};

TEST_F(KXChart, IndicatorsComeFromTheQuoteSettings)
{
    // Lists the keys in the dictionary's own order, so the comparisons check the order of the
    // indicators as well as their names.
    auto keysOf = [](const KAVDictionary& d) {
        std::vector<std::string> keys;
        for (auto& k : d.allKeys())
            keys.push_back(k.toString());
        return keys;
    };
    auto standard = makeChart();
    EXPECT_EQ(keysOf(standard->techDictionary()), (std::vector<std::string> { "", "MACD", "KDJ", "RSI", "WR", "BOLL", "DMA", "AROON", "CCI", "SAR" }));
    // The first entry of the list becomes the current indicator; here that is the volume pane with
    // its empty code.
    EXPECT_EQ(standard->techName(), "");
    EXPECT_EQ(*standard->techDictionary().getValueForKey(Value("MACD")), Value("MACD指标"));

    // "code^name" items; a code met again keeps its place and takes the later name; a lone name is the volume pane.
    ValueDictionary settings;
    settings.set("tech", Value("MACD^MACD指标#KDJ^旧名#^成交量#KDJ^KDJ指标#BOLL"));
    // Settings must be stored before the chart is made, under this exact key. The chart made
    // earlier keeps the standard list.
    KAVParamter::shareParamter().setDictionary(settings, "commomdSettingForHQ");
    auto fromServer = makeChart();
    // KDJ keeps second place although it comes again later. BOLL has no ^, so it falls under the
    // empty code and replaces 成交量.
    EXPECT_EQ(keysOf(fromServer->techDictionary()), (std::vector<std::string> { "MACD", "KDJ", "" }));
    EXPECT_EQ(*fromServer->techDictionary().getValueForKey(Value("KDJ")), Value("KDJ指标"));
    EXPECT_EQ(*fromServer->techDictionary().getValueForKey(Value("")), Value("BOLL"));
    EXPECT_EQ(fromServer->techName(), "MACD");

    // Three characters but seven bytes in UTF-8, so the limit has to count characters for this to
    // fall back to the ten standard entries.
    settings.set("tech", Value("^成交"));
    KAVParamter::shareParamter().setDictionary(settings, "commomdSettingForHQ");
    EXPECT_EQ(makeChart()->techDictionary().allKeys().size(), 10u) << "a list of four characters or fewer is no list";
}

TEST_F(KXChart, RequestAsksForTheNewestRecordsByPeriodAndClock)
{
    auto chart = makeChart();
    // Without any bars held the chart asks for a full history of 320 records; the counts further
    // down apply once it has some.
    EXPECT_EQ(chart->requestStringWithMFunc(31000, 2), "tc_mfuncno=31000&tc_sfuncno=2&direct=1&time=0&type=513&date=0&count=320&techname=");
    chart->setTechName("MA&CD");
    EXPECT_TRUE(chart->requestStringWithMFunc(31000, 2)->ends_with("&techname=MACD")) << "a code from the server cannot add a parameter";

    // lastTime is the time of the newest bar held and clockTime the moment of the request; both
    // are written as hhmm.
    struct Case {
        int64_t period;
        int lastTime, clockTime;
        const char* type;
        int64_t count;
    };
    // The counts fit the minutes passed divided by 5 for period 0 and by 15 for period 1, rounded
    // up: 7 minutes give 2, 31 give 7 and 3, and 15 give 1. From 1058 to 1102 the minutes run from
    // 58 to 2, and the count stays at 1. The periods from 2 on ask for one record even after 59
    // minutes.
    const Case cases[] = {
        { 0, 1045, 1052, "257", 2 }, { 0, 1045, 1048, "257", 1 }, { 0, 1058, 1102, "257", 1 } /* only the minutes count */,
        { 0, 1000, 1031, "257", 7 }, { 1, 1000, 1031, "259", 3 }, { 1, 1000, 1015, "259", 1 }, { 2, 1000, 1059, "262", 1 },
        { 3, 1000, 1059, "268", 1 }, { 4, 1000, 1059, "513", 1 }, { 6, 1000, 1059, "1025", 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.period) + " " + std::to_string(c.lastTime) + " at " + std::to_string(c.clockTime));
        auto held = makeChart();
        held->setTypeIndex(c.period);
        held->parseHQData(kavSets({ kxBaseSet(), barSet({ { "20260105", c.lastTime - 5 }, { "20260105", c.lastTime } }) }));
        // The time is set outright, so the cases need not follow the clock: 1102 is followed by
        // 1031.
        clock->setNow(at(c.clockTime));
        EXPECT_EQ(held->requestStringWithMFunc(31000, 2),
            std::string("tc_mfuncno=31000&tc_sfuncno=2&direct=1&time=0&type=") + c.type + "&date=0&count=" + std::to_string(c.count) + "&techname=");
    }
}

// The first reply fills the chart and the second is merged into it. Daily bars take the newer
// figures, while minute bars already held are left as they are.
TEST_F(KXChart, RefreshesMergeByPeriod)
{
    // The daily period replaces the newest bar with the one sent.
    auto daily = makeChart();
    daily->parseHQData(kavSets({ kxBaseSet(), barSet(days(5)) }));
    // Has the same date as the newest bar held, 20250105, so only its close differs and the number
    // of rows must stay at 5.
    Bar newest = days(5).back();
    newest.close = 10.44;
    daily->parseHQData(kavSets({ kxBaseSet(), barSet({ newest }) }));
    // This is the chart's own record set, not a copy, so moving its cursor here moves it for the
    // chart too. That is why the test goes back to the first record when done.
    KAVTCRS& bars = *daily->chartHQRS();
    ASSERT_EQ(bars.rowsAffected(), 5);
    bars.fetchLast();
    EXPECT_EQ(bars.toIntWithFieldName("zjcj"), wire(10.44));
    EXPECT_EQ(daily->price_zj()->toString(), "10.44");
    bars.fetchFirst();

    // A minute period appends only the records later than the newest held one.
    auto minutes = makeChart();
    minutes->setTypeIndex(0);
    minutes->parseHQData(kavSets({ kxBaseSet(), barSet({ { "20260105", 1040 }, { "20260105", 1045, 10, 10.2, 9.8, 10.1 } }) }));
    // Sends 10:45 again with another close, 10.3, along with the new 10:50 bar, so that a replaced
    // or doubled bar would show.
    minutes->parseHQData(kavSets({ kxBaseSet(), barSet({ { "20260105", 1045, 10, 10.2, 9.8, 10.3 }, { "20260105", 1050 } }) }));
    KAVTCRS& held = *minutes->chartHQRS();
    std::vector<int64_t> times;
    for (held.fetchFirst(); !held.isEOF(); held.fetchNext())
        times.push_back(held.toIntWithFieldName("tm"));
    EXPECT_EQ(times, (std::vector<int64_t> { 1040, 1045, 1050 }));
    held.moveToIndex(1);
    EXPECT_EQ(held.toIntWithFieldName("zjcj"), wire(10.1)) << "the held 10:45 bar stays";
    held.fetchFirst();
    EXPECT_TRUE(alertTitles().empty());
}

TEST_F(KXChart, ErrorRepliesAreShown)
{
    auto chart = makeChart();
    // An error in place of the base set is shown in the server's own words and leaves the chart
    // without records.
    chart->parseHQData(kavSets({ errorSet("K线周期错误") }));
    EXPECT_EQ(alertTitles(), std::vector<std::string> { "K线周期错误" });
    EXPECT_FALSE(chart->chartHQRS());
    UIAlertView::resetForTesting();
    // An error in place of the bars gives the chart's fixed message instead of the server's text.
    chart->parseHQData(kavSets({ kxBaseSet(), errorSet("no") }));
    EXPECT_EQ(alertTitles(), std::vector<std::string> { "K线数据错误！" });
    // Passes if the call returns at all; nothing is checked after it.
    chart->parseHQData({});
}

TEST_F(KXChart, PagingAndScrollingBounds)
{
    auto chart = makeChart();
    chart->parseHQData(kavSets({ kxBaseSet(), barSet(days(320)) }));
    ASSERT_TRUE(chart->scrollLayer());
    EXPECT_EQ(chart->scrollLayer()->superview(), container.get()) << "laid over the chart in its superview";
    // Bar width 1: 10 points and a gap of 2; 27 bars on a 320-point screen, the newest shown first.
    EXPECT_EQ(chart->pagePoints(), 27);
    EXPECT_EQ(chart->allPoints(), 320);
    // 320 records less a page of 27. The content is 320 x 12 = 3840 wide, so the largest offset is
    // 3840 - 320 = 3520.
    EXPECT_EQ(chart->beginPoint(), 293);
    EXPECT_EQ(chart->scrollLayer()->contentSize().width, 3840);
    EXPECT_EQ(chart->scrollLayer()->contentOffset().x, 3520);

    // Calls the delegate method directly, so the result does not hang on whether setting the
    // offset reports a scroll.
    auto scrollTo = [&](CGFloat x) {
        chart->scrollLayer()->setContentOffset(CGPointMake(x, 0));
        chart->scrollViewDidScroll(*chart->scrollLayer());
    };
    scrollTo(0);
    EXPECT_EQ(chart->beginPoint(), 1) << "the far left starts at record 1";
    scrollTo(120);
    // 120 / 12 = 10 bars are scrolled past, and counting from 1 gives 11.
    EXPECT_EQ(chart->beginPoint(), 11);
    scrollTo(3520);
    // 3520 / 12 is 293 whole bars, which by the same count would give 294; the start is held at
    // 293 so that the page still ends on the last record.
    EXPECT_EQ(chart->beginPoint(), 293) << "the far right is the newest page";
    scrollTo(1200);
    // Offsets outside 0 to 3520 must be ignored and not clamped: clamping would move the start to
    // 1 or 293 instead of leaving it here.
    int64_t before = chart->beginPoint();
    scrollTo(-5);
    EXPECT_EQ(chart->beginPoint(), before);
    scrollTo(3600);
    EXPECT_EQ(chart->beginPoint(), before);

    // Fewer records than a page: all are drawn, scrolling changes nothing, the cursor stays on them.
    auto few = makeChart();
    few->parseHQData(kavSets({ kxBaseSet(), barSet(days(10)) }));
    // 10 records less a page of 27. The start goes negative when the page is not full, so it
    // cannot be used as a record index without a check.
    EXPECT_EQ(few->beginPoint(), -17);
    few->scrollLayer()->setContentOffset(CGPointMake(0, 0));
    few->scrollViewDidScroll(*few->scrollLayer());
    EXPECT_EQ(few->beginPoint(), -17);
    // Points beside the bars go to the nearest end: 9 is the last of ten records, 0 the first.
    EXPECT_EQ(few->setCursorIndexWithPoint(CGPointMake(319, 0)), 9);
    EXPECT_EQ(few->setCursorIndexWithPoint(CGPointMake(-40, 0)), 0);
    // 10 bars of 12 points centred: the fourth bar's middle is at 100 + 36 + 6.
    EXPECT_EQ(few->setCursorIndexWithPoint(CGPointMake(142, 0)), 3);
}

TEST_F(KXChart, HistoryButtonOnlyOnTheDailyPeriodWithTheCursor)
{
    // Runs every period with and without the cursor, so a period added to kTypeCount is covered as
    // well.
    for (int64_t period = 0; period < KAVKXView::kTypeCount; ++period) {
        for (bool cursor : { false, true }) {
            SCOPED_TRACE(std::to_string(period) + (cursor ? " cursor" : ""));
            auto chart = makeChart();
            chart->setTypeIndex(period);
            chart->parseHQData(kavSets({ kxBaseSet(), barSet(days(40)) }));
            chart->setShowCursor(cursor);
            // The index is set even when the cursor is off, so that showing it is the only
            // difference between the two runs.
            chart->setCursorIndex(5);
            // Has to come before the check, since drawing is what updates the button.
            draw(*chart);
            EXPECT_EQ(chart->fsButton()->isHidden(), !(period == KAVKXView::kDayTypeIndex && cursor));
            // The chart's own removeFromSuperview takes the scroll layer out too; the local
            // pointer keeps the chart alive for the check.
            chart->removeFromSuperview();
            EXPECT_FALSE(chart->scrollLayer()->superview()) << "the scroll layer leaves with the chart";
        }
    }
}

TEST_F(KXChart, ScrollLayerLeftBehindNoLongerReachesTheChart)
{
    auto chart = makeChart();
    chart->parseHQData(kavSets({ kxBaseSet(), barSet(days(40)) }));
    // These two pointers keep the layer and the button alive after the chart is gone.
    std::shared_ptr<KAVScrollView> layer = chart->scrollLayer();
    std::shared_ptr<UIButton> button = chart->fsButton();
    // Taken off as a plain view, the chart leaves its scroll layer in the superview; then it is freed.
    static_cast<UIView&>(*chart).removeFromSuperview();
    chart.reset();
    EXPECT_EQ(layer->superview(), container.get());
    EXPECT_EQ(layer->realDelegate(), nullptr);
    // Neither call has a result to check. They must simply not reach the freed chart.
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    layer->touchesBegan({}, nullptr);
}

TEST_F(KXChart, TimeLabelFlipsNearTheEdges)
{
    auto chart = makeChart();
    chart->setTypeIndex(0);
    std::vector<Bar> bars;
    // Every bar closes at 10 except the third, changed below, so the cross-hair's height depends
    // only on which bars are on the page.
    for (int i = 0; i < 40; ++i)
        bars.push_back({ "20260105", 935 + i, 10, 10.2, 9.8, 10 });
    // One deep bar pulls the scale of the first page down to 5, which puts its close of 5.1 near
    // the bottom. The newest page starts at record 13 and does not include it.
    bars[2].low = 5;
    bars[2].close = 5.1;
    bars[2].open = 5.1;
    chart->parseHQData(kavSets({ kxBaseSet(), barSet(bars) }));
    chart->setShowCursor(true);
    // A bar in the middle: the label right of and below the cross-hair.
    chart->setCursorIndex(13);
    draw(*chart);
    // Read after drawing, since the cross-hair and the label's rectangle are worked out there.
    CGPoint hair = chart->crossHair();
    EXPECT_GT(chart->timeLabelRect().origin.x, hair.x);
    EXPECT_GT(chart->timeLabelRect().origin.y, hair.y);
    // The last bar on the page: the label flips to the left.
    chart->setCursorIndex(chart->pagePoints() - 1);
    draw(*chart);
    EXPECT_LT(CGRectGetMaxX(chart->timeLabelRect()), chart->crossHair().x);
    // A close near the bottom of the price pane: the label flips above the line.
    chart->scrollLayer()->setContentOffset(CGPointMake(0, 0));
    chart->scrollViewDidScroll(*chart->scrollLayer());
    // The next index relies on this start: 1 + 1 is record 2, the deep bar.
    ASSERT_EQ(chart->beginPoint(), 1);
    chart->setCursorIndex(1);
    draw(*chart);
    EXPECT_LT(CGRectGetMaxY(chart->timeLabelRect()), chart->crossHair().y);
    // y grows downwards, so a value above the middle of lineRect means the lower half. It shows
    // that the label flipped because the close is low.
    EXPECT_GT(chart->crossHair().y, CGRectGetMidY(chart->lineRect()));
}

// Runs the whole path: the chart writes its request, the simulator answers it, and the reply is
// split into record sets, parsed and drawn.
TEST_F(KXChart, HistoryFromTheSimulatorWithMACDAndCrossHair)
{
    SimMarket market;
    SimKLines kLines(market);
    SimRequest request;
    // Must match the numbers passed to requestStringWithMFunc below, because the simulator is
    // given the function apart from the parameters.
    request.function = { 31000, 2 };
    request.receivedAt = clock->now();
    auto chart = makeChart();
    // Set before the request is built, so that techname carries it.
    chart->setTechName("MACD");
    request.parameters = SimParameters::parse(*chart->requestStringWithMFunc(31000, 2) + "&code=600000.2");
    auto sets = KAVTCRS::buildMuTableTCRSWithData(kLines.answer(request).body());
    // Stops here if the reply does not split into the base record and the bars, the two sets that
    // the parser expects.
    ASSERT_EQ(sets.size(), 2u);
    chart->parseHQData(sets);
    EXPECT_TRUE(alertTitles().empty());
    // ASSERT and not EXPECT, because the next lines dereference both values.
    ASSERT_TRUE(chart->kxChart()->maxTechValue() && chart->kxChart()->minTechValue());
    EXPECT_GT(chart->kxChart()->maxTechValue()->toFloat(), chart->kxChart()->minTechValue()->toFloat());
    EXPECT_LT(chart->kxChart()->minTechValue()->toFloat(), 0) << "MACD swings around zero";
    EXPECT_EQ(chart->stKCode(), "600000");
    chart->setShowCursor(true);
    chart->setCursorIndex(18);
    draw(*chart);
    // The chart is on its default daily period with the cursor on, the one combination that shows
    // the button.
    EXPECT_FALSE(chart->fsButton()->isHidden());
    // The test has no layout pass of its own.
    chart->fsButton()->layoutIfNeeded();
    // Takes the container and not the chart, because the scroll layer is the chart's sibling and
    // would be missing otherwise.
    screenshot(*container, "older_kline_chart_macd_crosshair", UIColor::blackColor());
}

} // namespace
