// The landscape full-screen chart against the simulator over loopback HTTP with the manual clock: the
// turned root view and its layout, the request alternation on both pages, the cycle bar and the stored
// period, the indicator list, the tick tab, the refresh timer, the cross-hair strips, leaving with the
// notification, and the newcomer guide.
#include "stock/detail/RMQTFullKlineViewController.h"
#include "stock/detail/RMQTRotateKlineDataView.h"
#include "stock/detail/RMQTRotateTreadDataView.h"
#include "stock/detail/RMQTTreadDetailView.h"

#include "network/KAVNetwork.h"
#include "network/KAVStock.h"
#include "network/KAVUIFactory.h"
#include "network/KAVUserDefoult.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIWindow.h"
#include "shell/AppDelegate.h"
#include "shell/RMQTNavigationController.h"
#include "shell/RMQTNewGuideView.h"
#include "sim/BrokerSimulator.h"
#include "sim/SimFault.h"
#include "tests/stock/ChartTestSupport.h"
#include "tests/stock/LoopbackScreenSupport.h"
#include "tests/support/AppHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using loopback_test::kAfternoon;
// Handed to the app at launch as its refresh period and used again in the waits, so the two cannot
// drift apart.
constexpr double kRefreshSeconds = 5;
// The expected requests are compared as whole strings, so the order of their parameters counts as
// much as their values.
const std::string kTrendRequest = "tc_mfuncno=31000&tc_sfuncno=1&freq=2&addup=0&time=0&data=0&maxvol=999999999&code=600000.2&index=1";
const std::string kTickRequest = "tc_mfuncno=191&tc_sfuncno=5&time=0&date=0&direct=1&offset=0&delay=0&code=600000.2&count=15";
const std::string kTitleRequest
    = "tc_mfuncno=31000&tc_sfuncno=4&code=600000.2&tc_isunicode=1&field=4|3|16|21|20|17|18|11|13|14|15|1|7|2|33&direct=1";

// The K-line request names its parameter "data" until the view holds a reply, "date" after.
std::string kLineRequest(int64_t type, const std::string& indicator, bool first)
{
    // The type is the wire value from m_KXTypes, not the period index kept in the config: callers
    // look it up first. An empty indicator leaves "techname=" in place with nothing after it.
    return "tc_mfuncno=31000&tc_sfuncno=2&direct=1&time=0&type=" + std::to_string(type) + (first ? "&data=0" : "&date=0")
        + "&count=320&techname=" + indicator + "&code=600000.2&index=1";
}

// Runs the real screen inside a launched app. A test opens the screen, lets the traffic settle,
// then compares the request texts the simulator received and the views found by tag. Time moves by
// the harness's clock, so refreshes and held fingers happen when a test waits for them.
class FullKlineScreenTest : public ::testing::Test {
protected:
    // The stock is built from the simulator's own entry, so its name and class agree with what the
    // replies say. A failed ASSERT here keeps the test body from running.
    void SetUp() override
    {
        app = loopback_test::launchInTheAfternoon(harness, int64_t(kRefreshSeconds));
        auto n = harness.simulator().market().findEntry("600000.2");
        ASSERT_TRUE(n);
        const SimInstrument& instrument = harness.simulator().market().universe().instruments()[*n];
        stock = std::make_shared<KAVStock>(instrument.code, instrument.name, instrument.market, instrument.classid);
    }

    void open(int64_t type, std::shared_ptr<KAVStock> shown = nullptr)
    {
        // Clearing before the push makes sent() hold just what this screen asked. A null "shown"
        // means the fixture's stock, and "screen" is replaced by each call, so a test that opens
        // twice works on the newest one.
        harness.simulator().clearRequests();
        screen = std::make_shared<RMQTFullKlineViewController>(shown ? shown : stock, type);
        app->navigationController()->pushViewController(screen, false);
        settle();
    }

    void settle() { loopback_test::settle(harness); }
    std::vector<std::string> sent() { return loopback_test::sentTexts(harness); }

    std::shared_ptr<UILabel> label(int tag) const { return std::dynamic_pointer_cast<UILabel>(screen->view()->viewWithTag(tag)); }
    std::shared_ptr<UIButton> button(int tag) const { return std::dynamic_pointer_cast<UIButton>(screen->view()->viewWithTag(tag)); }
    // Settles after the tap, so the replies are in when it returns; a test that needs a request
    // still in flight has to tap through the harness instead. A failed ASSERT leaves this helper
    // but not the calling test.
    void tapTag(int tag)
    {
        auto b = button(tag);
        ASSERT_TRUE(b) << tag;
        ASSERT_TRUE(harness.tap(*b)) << tag;
        settle();
    }
    static int64_t storedPeriod() { return KAVUIFactory::GetCfgValue("KLineCircleType").toInt(); }
    static void storeConfig(const char* key, Value value)
    {
        // Reads the whole config, changes one key and saves it, so the other keys survive. Keys
        // that a test wants the screen to start with must be stored before open().
        auto config = KAVUIFactory::GetCfg();
        ASSERT_TRUE(config);
        config->set(key, std::move(value));
        ASSERT_TRUE(KAVUIFactory::SaveConfig(config));
    }

    // The trend page's reply: the quote (previous close, latest, volume, update), the newest trend point
    // ("hqtm", "tm") and the five levels (prices of bids 1-5 then asks 1-5, volumes in shares).
    static std::vector<std::shared_ptr<RMQTTCRS>> trendReply(double previousClose, double latest, const std::string& update, int64_t hqtm,
        int64_t tm, const std::vector<double>& prices, const std::vector<int64_t>& shares)
    {
        using namespace chart_test;
        // Prices travel as text in wire form, so they are formatted here before they enter a
        // record.
        auto fixed = [](double v) { return Value(chart_test::wire(v)); };
        RecordSetWriter quote;
        quote.addColumn(kFixed, "zrsp").addColumn(kFixed, "zjcj").addColumn(kFixed, "cjsl").addColumn(kText, "lastupd");
        quote.addRecord({ fixed(previousClose), fixed(latest), Value(chart_test::wire(1234, 0)), Value(update) });
        RecordSetWriter points;
        points.addColumn(kInt, "hqtm").addColumn(kInt, "tm");
        points.addRecord({ Value(hqtm), Value(tm) });
        RecordSetWriter book;
        // The columns run bj1 to bj5, sj1 to sj5, then bl1 to bl5, sl1 to sl5. The cells are
        // appended below in the same order, so the caller must pass ten prices and ten volumes,
        // bids first, or values land under the wrong name.
        for (const char* side : { "bj", "sj" }) {
            for (int k = 1; k <= 5; ++k)
                book.addColumn(kFixed, side + std::to_string(k));
        }
        for (const char* side : { "bl", "sl" }) {
            for (int k = 1; k <= 5; ++k)
                book.addColumn(kInt, side + std::to_string(k));
        }
        ValueArray cells;
        for (double price : prices)
            cells.push_back(fixed(price));
        for (int64_t count : shares)
            cells.push_back(Value(count));
        book.addRecord(std::move(cells));
        // The sets are told apart by position: quote, points, then book.
        return rmqtSets({ quote, points, book });
    }

    // Declared first and so destroyed last, after the screen, stock and app that run on it.
    AppHarness harness;
    std::shared_ptr<AppDelegate> app;
    std::shared_ptr<KAVStock> stock;
    std::shared_ptr<RMQTFullKlineViewController> screen;
};

// Walks the trend page through one life: layout, first reply, tick tab, a timed refresh, and back
// to the five levels. The later steps rely on the state the earlier ones leave.
TEST_F(FullKlineScreenTest, TrendPageTurnsTheScreenAndShowsTheQuoteFiveLevelsAndTicks)
{
    open(0);
    // The root view is laid out landscape and turned a quarter to fill the portrait screen.
    auto root = screen->view();
    // The bounds are the size before the turn, the frame is the box around the turned view, hence
    // 568 by 320 against 320 by 568. A "b" of 1 is the sine of a 90 degree turn.
    EXPECT_NEAR(root->bounds().size.width, 568, 1e-6);
    EXPECT_NEAR(root->bounds().size.height, 320, 1e-6);
    EXPECT_NEAR(root->transform().b, 1, 1e-9);
    EXPECT_NEAR(root->frame().size.width, 320, 1e-6);
    EXPECT_NEAR(root->frame().size.height, 568, 1e-6);
    EXPECT_TRUE(UIApplication::sharedApplication().isStatusBarHidden());
    EXPECT_TRUE(app->navigationController()->isNavigationBarHidden());
    // The chart is 426 wide and ends at 436. The panel starts 10 further on at 446 and ends at
    // 558, again 10 from the edge of 568.
    EXPECT_EQ(screen->m_treadView->frame(), CGRectMake(10, 5, 568 * 3 / 4.0, 260));
    EXPECT_EQ(screen->m_fiveView->frame(), CGRectMake(446, 10, 112, 245));
    // The cycle bar and the two cross-hair strips share one frame because a strip is shown in
    // place of the bar.
    EXPECT_EQ(screen->m_cycleView->frame(), CGRectMake(10, 100.0 / 3, 548, 30));
    EXPECT_EQ(screen->m_TreadDataView->frame(), screen->m_cycleView->frame());
    EXPECT_EQ(screen->m_KlineDataView->frame(), screen->m_cycleView->frame());
    // The title bar's labels follow one another: name, 5 points, price, then the captions and values.
    auto name = harness.findLabel(stock->name());
    ASSERT_TRUE(name);
    EXPECT_EQ(name->frame().origin, CGPointMake(10, 5));
    EXPECT_NEAR(label(RMQTFullKlineViewController::kPriceTag)->frame().origin.x, CGRectGetMaxX(name->frame()) + 5, 1e-6);
    EXPECT_LT(CGRectGetMaxX(label(RMQTFullKlineViewController::kTimeTag)->frame()), 568 - 60) << "clear of the leave button";

    EXPECT_EQ(sent(), std::vector<std::string> { kTrendRequest });
    EXPECT_FALSE(harness.alertTexts());
    auto n = harness.simulator().market().findEntry("600000.2");
    // The expected quote and book are taken from the same universe at the same moment as the
    // reply, so no price is fixed in the test. Prices there are whole hundredths: 1050 is shown as
    // "10.50".
    SimQuote now = harness.simulator().market().universe().quote(*n, kAfternoon);
    SimBook book = harness.simulator().market().universe().book(now);
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", double(now.latest) / 100);
    EXPECT_EQ(label(RMQTFullKlineViewController::kPriceTag)->text(), text);
    EXPECT_EQ(label(RMQTFullKlineViewController::kCurrentPriceTag)->text(), text);
    // An unchanged price gives a null picture name, and the colour is then not checked.
    const char* colour = now.latest > now.previousClose ? "stocklist_bg_red.png" : now.latest < now.previousClose ? "stocklist_bg_green.png" : nullptr;
    if (colour) {
        EXPECT_TRUE(label(RMQTFullKlineViewController::kPriceTag)->textColor().isPatternOfImage(colour));
    }
    EXPECT_TRUE(label(RMQTFullKlineViewController::kVolumeTag)->text().ends_with("手"));
    // The trend's last point and the quote's update are one moment, 13:10.
    EXPECT_EQ(label(RMQTFullKlineViewController::kTimeTag)->text(), "13:10");
    for (int i = 0; i < 5; ++i) {
        std::snprintf(text, sizeof text, "%.2f", double(book.bid[i]) / 100);
        EXPECT_EQ(label(RMQTFullKlineViewController::kBidPriceTag + i)->text(), text) << i;
        std::snprintf(text, sizeof text, "%.2f", double(book.ask[i]) / 100);
        // The ask labels follow the five bids in the tag range, so ask 1 is kBidPriceTag + 5. The
        // book counts shares; the volumes shown are in lots of 100, shortened by
        // dealTheWuDangData.
        EXPECT_EQ(label(RMQTFullKlineViewController::kBidPriceTag + 5 + i)->text(), text) << i;
        EXPECT_EQ(label(RMQTFullKlineViewController::kBidVolumeTag + i)->text(),
            RMQTFullKlineViewController::dealTheWuDangData(std::to_string(book.bidVolume[i] / 100))) << i;
    }
    EXPECT_GT(screen->m_treadView->m_treadDraw.m_vTreadData.m_iCur, 60);
    std::string path = harness.screenshot("full-chart-trend-five-levels");
    EXPECT_FALSE(path.empty());

    // The tick tab: every trend reply is followed by the tick list.
    tapTag(RMQTFullKlineViewController::kTickTabTag);
    // The list was not cleared since opening, so the first entry is still the opening request: the
    // tap itself asked for the ticks alone.
    EXPECT_EQ(sent(), (std::vector<std::string> { kTrendRequest, kTickRequest }));
    EXPECT_TRUE(screen->m_fiveSubView->isHidden());
    EXPECT_FALSE(screen->m_TreadDetailView->isHidden());
    auto& ticks = *screen->m_TreadDetailView->scrollView();
    // A tick is four labels in a row, so tick r starts at subview 4r. Index 4 below is therefore
    // the time of the second tick.
    ASSERT_EQ(ticks.subviews().size(), 15u * 4);
    auto first = std::dynamic_pointer_cast<UILabel>(ticks.subviews()[0]);
    EXPECT_EQ(first->text(), "13:10");
    EXPECT_EQ(std::dynamic_pointer_cast<UILabel>(ticks.subviews()[4])->text(), "13:09") << "a time from \"fbtm\"";
    EXPECT_EQ(label(RMQTFullKlineViewController::kTimeTag)->text(), first->text()) << "the title keeps up with the newest tick";
    harness.screenshot("full-chart-trend-tick-list");


    // The refresh timer starts 2 s after load; each tick asks after half a second: trend, then ticks.
    harness.simulator().clearRequests();
    // The two waits straddle the 2 s mark: 1.99 s leaves no timer, 0.02 s more creates it. This
    // holds only while the taps and settling before it use less than 0.01 s of the manual clock.
    harness.wait(2 - 0.01);
    EXPECT_TRUE(sent().empty());
    EXPECT_FALSE(screen->m_freshTimer);
    harness.wait(0.02);
    ASSERT_TRUE(screen->m_freshTimer) << "the timer exists 2 s after load";
    // One period of 5 s brings the timer's first tick, and the extra half second covers the pause
    // before it asks.
    harness.wait(kRefreshSeconds + 0.5);
    settle();
    EXPECT_EQ(sent(), (std::vector<std::string> { kTrendRequest, kTickRequest }));

    // Back to the five levels: no request.
    harness.simulator().clearRequests();
    tapTag(RMQTFullKlineViewController::kFiveTabTag);
    EXPECT_TRUE(sent().empty());
    EXPECT_FALSE(screen->m_fiveSubView->isHidden());
    EXPECT_TRUE(screen->m_TreadDetailView->isHidden());
}

// The tick list lies in the turned root view: a finger moving along it, as the customer holds the phone,
// brings the older ticks up and back down again, let go at rest or thrown; a move across it scrolls nothing.
TEST_F(FullKlineScreenTest, TheTickListFollowsAFingerAlongItInTheTurnedScreen)
{
    open(0);
    tapTag(RMQTFullKlineViewController::kTickTabTag);
    auto& ticks = *screen->m_TreadDetailView->scrollView();
    ASSERT_EQ(ticks.subviews().size(), 15u * 4);
    // The time label, first of the four, stands for its whole row. Half a point of tolerance
    // allows for rounding at the edge of the list.
    auto shownWhole = [&](size_t row) {
        auto time = ticks.subviews().at(row * 4);
        return AppHarness::shownPart(*time, time->bounds()).size.height >= time->bounds().size.height - 0.5;
    };
    ASSERT_TRUE(shownWhole(0));
    ASSERT_FALSE(shownWhole(14)) << "ten of fifteen show";
    const CGAffineTransform turn = screen->view()->transform();
    // A drag in the list's own frame, as the screen sees it.
    auto along = [&](double dy, bool fling) {
        // With the quarter turn a vector (0, dy) becomes (-dy, 0), so a drag of -200 along the
        // list is a finger moving 200 to the right on the portrait screen.
        const CGPoint d = CGPointApplyAffineTransform(CGPointMake(0, dy), turn);
        harness.dragFrom(AppHarness::screenCentre(ticks), d.x, d.y, fling);
    };
    // A pass ends back at the newest tick, where the next one starts. The offsets are compared
    // exactly, so a thrown list must come to rest on its limit and not somewhere past it.
    for (bool fling : { false, true, false }) {
        along(-200, fling);
        EXPECT_TRUE(shownWhole(14)) << "the oldest tick, fling " << fling;
        EXPECT_EQ(ticks.contentOffset().y, ticks.maximumContentOffset().y) << fling;
        if (!fling)
            harness.screenshot("full-chart-tick-list-oldest-ticks");
        along(200, fling);
        EXPECT_TRUE(shownWhole(0)) << "the newest tick, fling " << fling;
        EXPECT_EQ(ticks.contentOffset().y, 0) << fling;
    }
    // A move of -60 across the list becomes (0, -60), straight up the portrait screen. A list that
    // read raw screen distances would take it for scrolling.
    const CGPoint across = CGPointApplyAffineTransform(CGPointMake(-60, 0), turn);
    harness.dragFrom(AppHarness::screenCentre(ticks), across.x, across.y, false);
    EXPECT_EQ(ticks.contentOffset(), CGPointZero);
}

TEST_F(FullKlineScreenTest, TabTapsAreIgnoredWhileATickRequestIsInFlight)
{
    open(0);
    // The delay keeps the tick reply away long enough for the second tap. Both taps go through the
    // harness directly, since tapTag would settle and let the reply in between them.
    harness.simulator().addFault(SimFault::delayed(0.5, 1, SimFunction(191, 5)));
    auto ticksTab = button(RMQTFullKlineViewController::kTickTabTag);
    ASSERT_TRUE(harness.tap(*ticksTab));
    EXPECT_TRUE(screen->m_isRequestTreadDetail);
    ASSERT_TRUE(harness.tap(*button(RMQTFullKlineViewController::kFiveTabTag)));
    EXPECT_TRUE(screen->m_fiveSubView->isHidden()) << "五档 is ignored while the ticks are on their way";
    EXPECT_TRUE(screen->m_isRequestTreadDetail);
    settle();
    // The flag must fall when the reply arrives, or the tabs would stay dead; the last tap shows
    // that they answer again.
    EXPECT_FALSE(screen->m_isRequestTreadDetail);
    EXPECT_EQ(screen->m_TreadDetailView->scrollView()->subviews().size(), 15u * 4);
    tapTag(RMQTFullKlineViewController::kFiveTabTag);
    EXPECT_FALSE(screen->m_fiveSubView->isHidden());
}

TEST_F(FullKlineScreenTest, KLinePageAlternatesTheChartAndTheTitleQuote)
{
    // The stored number is an index into m_KXTypes: 6 marks the third button of the bar, and the
    // KAVKXType_VALUE at that index is what the request carries.
    storeConfig("KLineCircleType", Value(int64_t(6)));
    storeConfig("KLineIndexType", Value(std::string("MACD")));
    open(1);
    EXPECT_EQ(screen->m_ContenScollView->contentOffset(), CGPointMake(568, 0));
    EXPECT_EQ(button(RMQTFullKlineViewController::kCycleTag + 2)->backgroundColor(), UIColor::rgb255(0, 160, 233)) << "周K";
    EXPECT_EQ(button(RMQTFullKlineViewController::kCycleTag)->backgroundColor(), UIColor::whiteColor());
    int64_t week = screen->m_klineView->m_KXTypes[6].KAVKXType_VALUE;
    // The chart is asked first and the title quote follows it. The view is new, so the chart's
    // request still has the "data" form.
    EXPECT_EQ(sent(), (std::vector<std::string> { kLineRequest(week, "MACD", true), kTitleRequest }));
    EXPECT_EQ(screen->m_klineView->m_kLineDraw.m_kLineData.m_iCur, 320);
    EXPECT_EQ(label(RMQTFullKlineViewController::kTimeTag)->text(), "13:10") << "from the title quote's last update";
    // The flag is down once the title quote is in, and the refresh below begins with the chart
    // again.
    EXPECT_FALSE(screen->m_isTopData);
    EXPECT_FALSE(harness.alertTexts());
    // The K-line page's geometry: the chart, the zoom buttons at its right edge, the indicator list.
    EXPECT_EQ(screen->m_klineView->frame(), CGRectMake(578, 5, 6 * 568 / 7.0, 255));
    // The pages lie side by side in one holder, so everything on the second page starts 568
    // further right: 578 is 568 + 10. The chart is 6 * 568 / 7, about 486.9 wide, and the
    // indicator list starts 5 points after its right edge.
    EXPECT_NEAR(screen->m_indexView->frame().origin.x, 578 + 6 * 568 / 7.0 + 5, 1e-6);
    EXPECT_NEAR(screen->m_indexView->frame().size.height, 260 - 22, 1e-6);
    harness.screenshot("full-chart-kline-page");

    // A refresh asks the chart, then the title again.
    harness.simulator().clearRequests();
    // The first wait gets past the 2 s after which the timer exists, the second covers one tick
    // and its half second. The view holds a reply by now, so the request says "date".
    harness.wait(2.01);
    harness.wait(kRefreshSeconds + 0.5);
    settle();
    EXPECT_EQ(sent(), (std::vector<std::string> { kLineRequest(week, "MACD", false), kTitleRequest }));
}

// The order of the cases matters. The first, 201, is the one K-line request in the "data" form,
// and the last returns to the trend, where 0 is posted while the period stored by 204, which is 3,
// stays in the config.
TEST_F(FullKlineScreenTest, CycleBarSwitchesPagesAndStoresThePeriod)
{
    open(0);
    struct Case {
        int tag;
        int64_t period;
        int64_t posted;
        int64_t page;
    };
    const Case cases[] = {
        { 201, 5, 5, 1 }, { 202, 6, 6, 1 }, { 203, 1, 1, 1 }, { 204, 3, 3, 1 }, { 200, 3, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        harness.simulator().clearRequests();
        tapTag(c.tag);
        EXPECT_EQ(storedPeriod(), c.period);
        EXPECT_EQ(screen->notificationInfo().get("klineindex").toInt(), c.posted);
        EXPECT_EQ(screen->m_show_type, c.page);
        EXPECT_EQ(screen->m_ContenScollView->contentOffset().x, c.page ? 568 : 0);
        EXPECT_EQ(button(c.tag)->backgroundColor(), UIColor::rgb255(0, 160, 233));
        auto texts = sent();
        ASSERT_FALSE(texts.empty());
        if (c.page) {
            // Nothing was stored for the indicator, so the requests carry an empty "techname".
            int64_t type = screen->m_klineView->m_KXTypes[c.period].KAVKXType_VALUE;
            EXPECT_EQ(texts, (std::vector<std::string> { kLineRequest(type, "", c.tag == 201), kTitleRequest }));
        } else {
            EXPECT_EQ(texts, std::vector<std::string> { kTrendRequest });
        }
    }
}

// The page holder rests outside its content (offset W over content W wide), so every touch of the chart
// on it, whether it pans, holds the cross-hair or taps a button, must leave the K-line page where it is.
TEST_F(FullKlineScreenTest, TheKLinePageStaysThroughEveryTouchOfItsChart)
{
    storeConfig("KLineCircleType", Value(int64_t(5)));
    open(1);
    auto& holder = *screen->m_ContenScollView;
    const double W = screen->m_width;
    ASSERT_EQ(holder.contentOffset().x, W);
    auto window = harness.keyWindow();
    // Converting to a null view gives window coordinates, the ones touches are sent in, so the
    // fractions stay fractions of the chart although the root view is turned.
    const CGSize chart = screen->m_klineView->bounds().size;
    // A point of the candle area, as a fraction of the chart, on the screen.
    auto onChart = [&](double fx, double fy) { return screen->m_klineView->convertPointToView(CGPointMake(fx * chart.width, fy * chart.height), nullptr); };
    // Moves a finger from 0.7 to 0.2 of the chart's width. The hold before the first move lets it
    // count as resting, and the steps and seconds set its speed: about 243 points in 0.03 s for
    // the fling, in 0.6 s for the slow drag. With 0 steps no move is sent, but the lift is still
    // reported at 0.2.
    auto fingerAlong = [&](int id, double hold, int steps, double seconds) {
        window->sendTouch(id, UITouchPhase::Began, onChart(0.7, 0.3));
        harness.wait(hold);
        for (int k = 1; k <= steps; ++k) {
            // The clock advances before the move is sent, so successive moves carry different
            // times and a speed can be worked out from them.
            harness.clock().advance(seconds / steps);
            window->sendTouch(id, UITouchPhase::Moved, onChart(0.7 - 0.5 * k / steps, 0.3));
            harness.runUntilIdle();
        }
        window->sendTouch(id, UITouchPhase::Ended, onChart(0.2, 0.3));
    };
    // The zoom button is recognised by its picture among the holder's direct subviews, so renaming
    // the picture or nesting the button breaks the search.
    auto zoomIn = std::find_if(holder.subviews().begin(), holder.subviews().end(), [](const auto& v) {
        auto b = std::dynamic_pointer_cast<UIButton>(v);
        return b && b->imageForState(UIControlStateNormal) == UIImage::imageNamed("zoom-in.png");
    });
    ASSERT_NE(zoomIn, holder.subviews().end());

    // The touches run on one open screen, one after another, with a new touch id for each drag. A
    // page moved by one of them would also make the later ones fail.
    const std::pair<const char*, std::function<void()>> touches[] = {
        { "a tap", [&] { harness.tapAt(onChart(0.5, 0.3)); } },
        { "a fling along the time axis", [&] { fingerAlong(1, 0, 2, 0.03); } },
        { "a slow drag along the time axis", [&] { fingerAlong(2, 0, 12, 0.6); } },
        { "a finger held for the cross-hair and lifted", [&] { fingerAlong(3, 0.8, 0, 0); } },
        { "a held finger dragged", [&] { fingerAlong(4, 0.8, 8, 0.5); } },
        { "a tap on MACD", [&] { tapTag(RMQTFullKlineViewController::kIndicatorTag + 1); } },
        { "a tap on the zoom button", [&] { harness.tap(**zoomIn); } },
    };
    for (const auto& [what, touch] : touches) {
        SCOPED_TRACE(what);
        touch();
        // Three seconds give a thrown scroll view time to run out and a refresh time to happen
        // before the position is checked.
        harness.wait(3);
        settle();
        EXPECT_EQ(holder.contentOffset().x, W);
        EXPECT_EQ(screen->m_show_type, 1);
        EXPECT_EQ(button(201)->backgroundColor(), UIColor::rgb255(0, 160, 233)) << "日K stays marked";
    }
    harness.screenshot("full-chart-kline-after-touches");
}

// The trend button stores the period held in memory. Opened on the trend, the screen has not read
// the config, so the 6 is overwritten with 0; in the cycle bar test the same tap stores 3 because
// a K-line period had been chosen before.
TEST_F(FullKlineScreenTest, OpeningOnTheTrendAndTappingItStoresPeriodZero)
{
    storeConfig("KLineCircleType", Value(int64_t(6)));
    open(0);
    tapTag(RMQTFullKlineViewController::kCycleTag);
    EXPECT_EQ(storedPeriod(), 0) << "the period is read only when the screen opens on the K-line page";
}

TEST_F(FullKlineScreenTest, StoredPeriodRuleOnOpening)
{
    // Stored period -> highlighted button and the period stored afterwards.
    const std::pair<int64_t, std::pair<int, int64_t>> cases[] = {
        { 0, { 201, 5 } }, { 1, { 203, 1 } }, { 2, { 201, 5 } }, { 3, { 204, 3 } }, { 4, { 201, 5 } }, { 5, { 201, 5 } },
        { 6, { 202, 6 } }, { 7, { 201, 5 } }, { 8, { 201, 5 } }, { 9, { 201, 5 } }, { 10, { 201, 5 } },
    };
    // Only 1, 3, 5 and 6 have a button. Any other stored value falls back to 5 and button 201, and
    // that 5 is written to the config at opening, without a tap.
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(stored);
        storeConfig("KLineCircleType", Value(stored));
        open(1);
        EXPECT_EQ(button(expected.first)->backgroundColor(), UIColor::rgb255(0, 160, 233));
        EXPECT_EQ(storedPeriod(), expected.second);
        // The screen and its chart view each keep the period index, and the two must agree, since
        // the notification and the request are built from it.
        EXPECT_EQ(screen->m_kLineTypeIndex, expected.second);
        EXPECT_EQ(screen->m_klineView->m_kLineTypeIndex, expected.second);
        EXPECT_EQ(screen->notificationInfo().get("klineindex").toInt(), expected.second);
        // The screen is popped after a case because the stored period is read at opening: the next
        // case needs a fresh screen.
        app->navigationController()->popViewControllerAnimated(false);
        harness.runUntilIdle();
    }
}

TEST_F(FullKlineScreenTest, IndicatorListMarksScrollsAndStoresTheChoice)
{
    const auto accent = UIColor::rgb255(0, 160, 233);
    // Stored key -> marked position (none: -1) and the list's offset in rows.
    const std::tuple<Value, int, int> cases[] = {
        { Value(std::string("")), 0, 0 }, { Value(std::string("RSI")), 3, 0 }, { Value(std::string("AROON")), 7, 0 },
        { Value(std::string("CCI")), 8, 1 }, { Value(std::string("SAR")), 9, 2 }, { Value(std::string("XYZ")), -1, 0 },
    };
    for (const auto& [stored, position, rows] : cases) {
        SCOPED_TRACE(stored.toString());
        storeConfig("KLineIndexType", stored);
        open(1);
        // All the buttons are checked, not just the marked one, so a mark left on a second
        // indicator fails as well.
        for (int k = 0; k < RMQTFullKlineViewController::kIndicatorCount; ++k) {
            auto shown = button(RMQTFullKlineViewController::kIndicatorTag + k);
            EXPECT_EQ(shown->titleColorForState(UIControlStateNormal), k == position ? accent : UIColor::blackColor()) << k;
        }
        EXPECT_EQ(screen->notificationInfo().contains("index"), position >= 0);
        if (position >= 0) {
            EXPECT_EQ(screen->notificationInfo().get("index").toInt(), position);
        }
        // Eight rows fit in the list, so positions 0 to 7 need no scrolling and a later one
        // scrolls by position - 7 rows. The list is 238 high, a row 29.75, which puts SAR,
        // position 9, at an offset of 59.5.
        EXPECT_NEAR(screen->m_indexScollView->contentOffset().y, rows * screen->m_indexView->bounds().size.height / 8, 1e-6);
        // The server refuses an indicator it does not know.
        EXPECT_EQ(harness.alertTexts().has_value(), position < 0);
        // The alert has to go before the screen is popped, or it would still be up in the next
        // case.
        harness.dismissAlerts();
        app->navigationController()->popViewControllerAnimated(false);
        harness.runUntilIdle();
    }

    // A tap marks the indicator, stores its key and asks the chart with it.
    storeConfig("KLineCircleType", Value(int64_t(5)));
    // The loop has left "XYZ" in the config, so the indicator is set back to none before the tap
    // is tried.
    storeConfig("KLineIndexType", Value(std::string("")));
    open(1);
    harness.simulator().clearRequests();
    tapTag(RMQTFullKlineViewController::kIndicatorTag + 2);
    EXPECT_EQ(KAVUIFactory::GetCfgText("KLineIndexType"), "KDJ");
    EXPECT_EQ(screen->notificationInfo().get("index").toInt(), 2);
    EXPECT_EQ(button(RMQTFullKlineViewController::kIndicatorTag + 2)->titleColorForState(UIControlStateNormal), accent);
    int64_t day = screen->m_klineView->m_KXTypes[5].KAVKXType_VALUE;
    // The view has had its first reply at opening, so this request says "date" although it is the
    // first one after the tap.
    EXPECT_EQ(sent(), (std::vector<std::string> { kLineRequest(day, "KDJ", false), kTitleRequest }));
}

TEST_F(FullKlineScreenTest, LeavingPostsThePeriodAndIndicatorFromEachPage)
{
    // Collects what leaving posts. The handler writes to this vector by reference, so it must
    // outlive the observer; it does, being declared before it.
    std::vector<ValueDictionary> posted;
    auto observer = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(observer, RMQTFullKlineViewController::kGetInitIndexNotification,
        [&](const NSNotification& note) { posted.push_back(note.userInfo); });
    auto root = app->navigationController()->topViewController();

    // From the trend page with the cross button.
    storeConfig("KLineIndexType", Value(std::string("WR")));
    open(0);
    auto& layer = app->navigationController()->view()->layer();
    // The leave button is found as the last subview of the title bar, so a view added after it
    // there would be tapped instead.
    auto leave = std::dynamic_pointer_cast<UIButton>(screen->m_titleView->subviews().back());
    ASSERT_TRUE(leave);
    ASSERT_TRUE(harness.tap(*leave));
    harness.runUntilIdle();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].get("klineindex").toInt(), 0);
    EXPECT_EQ(posted[0].get("index").toInt(), 4);
    EXPECT_EQ(app->navigationController()->topViewController(), root);
    EXPECT_FALSE(app->navigationController()->isNavigationBarHidden());
    EXPECT_FALSE(UIApplication::sharedApplication().isStatusBarHidden());
    // The transition is looked up by its key on the navigation stack's layer. The screen is
    // already popped here, so its own layer would be the wrong place.
    ASSERT_EQ(layer.animations().count("oglFlip"), 1u) << "the flip is recorded on the stack's layer";
    const CATransition& flip = layer.animations().at("oglFlip");
    EXPECT_EQ(flip.type, "oglFlip");
    EXPECT_EQ(flip.subtype, kCATransitionFromLeft);
    EXPECT_EQ(flip.duration, 0.4);
    EXPECT_EQ(flip.timingFunction, kCAMediaTimingFunctionLinear);

    // From the K-line page after choosing 周K and BOLL, by a double tap on the chart.
    open(0);
    // Both choices are made by tapping, not by the config: 202 gives period 6 and the sixth
    // indicator position 5, and the notification must carry these instead of the stored WR.
    tapTag(202);
    tapTag(RMQTFullKlineViewController::kIndicatorTag + 5);
    screen->showChartViewFullScreen(1);
    harness.runUntilIdle();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[1].get("klineindex").toInt(), 6);
    EXPECT_EQ(posted[1].get("index").toInt(), 5);

    // A stored key that matches no entry posts no "index".
    storeConfig("KLineIndexType", Value(std::string("XYZ")));
    // Opened on the trend page, no chart is asked for, so the unknown key raises no alert here.
    open(0);
    screen->exitFullScreen();
    harness.runUntilIdle();
    ASSERT_EQ(posted.size(), 3u);
    EXPECT_FALSE(posted[2].contains("index"));
    EXPECT_FALSE(screen->m_freshTimer) << "the refresh timer stops with the screen";
}

TEST_F(FullKlineScreenTest, CrossHairStripsTakeThePlaceOfTheCycleBar)
{
    open(0);
    // A finger held on the trend shows the strip with the point's values.
    screen->m_treadView->m_treadDraw.OnDraw({ 0, 0, float(screen->m_treadView->bounds().size.width),
                                              float(screen->m_treadView->bounds().size.height) }, nullptr);
    const CTreadDraw& draw = screen->m_treadView->m_treadDraw;
    CGPoint inView { double(draw.m_ChartGridPrice.GetNodeCenter(10)), 60 };
    CGPoint inWindow = screen->m_treadView->convertPointToView(inView, nullptr);
    auto window = harness.keyWindow();
    window->sendTouch(1, UITouchPhase::Began, inWindow);
    // The finger must rest before the cross-hair appears; 0.3 s is long enough here.
    harness.wait(0.3);
    EXPECT_FALSE(screen->m_TreadDataView->isHidden());
    EXPECT_TRUE(screen->m_cycleView->isHidden());
    // Trend points are two minutes apart, so node 10 lies twenty minutes after the 9:30 opening.
    EXPECT_EQ(screen->m_TreadDataView->m_timeView->text(), "9:50");
    EXPECT_TRUE(screen->m_TreadDataView->m_dealView->text().ends_with("手"));
    harness.screenshot("full-chart-trend-crosshair-strip");
    window->sendTouch(1, UITouchPhase::Ended, inWindow);
    harness.runUntilIdle();
    EXPECT_TRUE(screen->m_TreadDataView->isHidden());
    EXPECT_FALSE(screen->m_cycleView->isHidden());

    // The K-line strip likewise.
    screen->popupKlineTitleDataView(true, { { "time", Value("01-05") }, { "open", Value("10.00") }, { "height", Value("10.50") },
                                              { "heightcolor", Value("1") }, { "low", Value("9.80") }, { "lowcolor", Value("-1") },
                                              { "close", Value("10.20") }, { "closecolor", Value("0") }, { "rise", Value("+2.00%") },
                                              { "risecolor", Value("1") } });
    EXPECT_FALSE(screen->m_KlineDataView->isHidden());
    EXPECT_TRUE(screen->m_cycleView->isHidden());
    screen->popupKlineTitleDataView(false, {});
    EXPECT_TRUE(screen->m_KlineDataView->isHidden());
    EXPECT_FALSE(screen->m_cycleView->isHidden());
}

// The last argument is the class, here 2. Without the panel the chart takes the full width less 10
// on both sides, 548 instead of the 426 it has beside the five levels.
TEST_F(FullKlineScreenTest, IndexLikeStockHasNoFiveLevelPanel)
{
    auto index = std::make_shared<KAVStock>("000001", "上证指数", 2, 2);
    open(0, index);
    EXPECT_TRUE(screen->m_fiveView->isHidden());
    EXPECT_EQ(screen->m_treadView->frame().size.width, 568 - 20);
    EXPECT_FALSE(harness.alertTexts());
}

TEST_F(FullKlineScreenTest, UnreadableReplyShowsTheMessageAndKeepsWhatIsShown)
{
    open(0);
    std::string price = label(RMQTFullKlineViewController::kPriceTag)->text();
    ASSERT_FALSE(price.empty());
    // The number of points is kept for comparison, so a reply that fails to decode must not have
    // cleared or half filled the chart.
    size_t points = size_t(screen->m_treadView->m_treadDraw.m_vTreadData.m_iCur);
    harness.simulator().addFault(SimFault(SimFault::Kind::CorruptBody));
    screen->makeRequest();
    settle();
    auto alert = harness.alertTexts();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "数据解析错误！");
    EXPECT_EQ(label(RMQTFullKlineViewController::kPriceTag)->text(), price);
    EXPECT_EQ(size_t(screen->m_treadView->m_treadDraw.m_vTreadData.m_iCur), points);
    harness.dismissAlerts();

    // A refusal from the server says why and leaves no request half done.
    harness.simulator().addFault(SimFault::errorSet("系统繁忙", 1, SimFunction(191, 5)));
    tapTag(RMQTFullKlineViewController::kTickTabTag);
    alert = harness.alertTexts();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "系统繁忙");
    EXPECT_FALSE(screen->m_isRequestTreadDetail);
    EXPECT_EQ(label(RMQTFullKlineViewController::kPriceTag)->text(), price);
}

TEST_F(FullKlineScreenTest, NewcomerGuideShowsPictureSevenThenLeaves)
{
    // The guide's number lives on the app delegate and is read when the screen opens, so it is set
    // first. Opening moves it from 7 to 8; after the two taps it is 0 and the guide is over.
    app->iNewGuideImage = 7;
    auto root = app->navigationController()->topViewController();
    open(0);
    EXPECT_EQ(app->iNewGuideImage, 8);
    auto guides = harness.findViews<RMQTNewGuideView>();
    ASSERT_EQ(guides.size(), 1u);
    ASSERT_TRUE(harness.tap(*guides[0]));
    ASSERT_TRUE(harness.tap(*guides[0]));
    harness.runUntilIdle();
    EXPECT_EQ(app->iNewGuideImage, 0);
    EXPECT_EQ(app->navigationController()->topViewController(), root) << "the second step leaves the full screen";
}

TEST_F(FullKlineScreenTest, PinchZoomsOncePerNewStep)
{
    open(1);
    auto& draw = screen->m_klineView->m_kLineDraw;
    // Each row: the scale of an update and the zoom it makes (1 in, -1 out, 0 none).
    const std::vector<std::vector<std::pair<double, int>>> pinches = {
        // Growing: a step is 1/300 of scale; each new higher step zooms once, however many it crosses.
        { { 1.001, 0 }, { 1.004, 1 }, { 1.005, 0 }, { 1.1, 1 }, { 1.1, 0 }, { 1.2, 1 } },
        // After growing to 1.1 (step 30) a shrink to 1.05 gives step 4, below 30: out at once.
        // Every lower step then zooms out once more; growing again counts in 1/300 from the last step acted
        // on (1.045 is step 13, above 3), and below 1 the growing steps stay under the shrinking ones.
        { { 1.1, 1 }, { 1.05, -1 }, { 1.04, -1 }, { 1.04, 0 }, { 1.045, 1 }, { 0.98, -1 }, { 0.985, 0 }, { 0.97, -1 } },
        // Shrinking from the start: steps of 1/80, negative.
        { { 0.99, 0 }, { 0.98, -1 }, { 0.97, -1 }, { 0.975, 0 }, { 0.96, -1 } },
    };
    // Scale 1.004 is 1.2 steps of 1/300, cut to 1, which is above 0 and zooms in; 1.005 is 1.5,
    // again cut to 1, and does nothing. In the last row 0.98 is -1.6 steps of 1/80, cut to -1, and
    // zooms out; 0.975 grows again and counts -7 in 1/300, not above -2, so nothing happens.
    for (size_t p = 0; p < pinches.size(); ++p) {
        // Starting a pinch resets the step last acted on to 0, so the rows do not influence one
        // another.
        screen->pinchBegan();
        EXPECT_EQ(screen->m_index, 1);
        EXPECT_EQ(screen->m_indexLast, 0);
        for (const auto& [scale, zoom] : pinches[p]) {
            int before = draw.m_iNodeCountPerScreen;
            EXPECT_EQ(screen->pinchChanged(scale, 0.5), zoom) << "pinch " << p << " scale " << scale;
            // A step in must not raise the number of candles, but it may leave it unchanged. The
            // count after a step out is not checked.
            if (zoom > 0) {
                EXPECT_LE(draw.m_iNodeCountPerScreen, before);
            }
            EXPECT_EQ(screen->m_fScale, scale);
        }
    }
    // Two fingers on the chart drive the same steps.
    CGRect chart = screen->m_klineView->bounds();
    CGPoint centre = screen->m_klineView->convertPointToView(CGPointMake(chart.size.width / 2, chart.size.height / 2), nullptr);
    auto window = harness.keyWindow();
    int before = draw.m_iNodeCountPerScreen;
    // The fingers start 80 points apart and end 176 apart, a scale of 2.2. They spread along the
    // portrait screen's height, which is the time axis of the turned chart.
    window->sendTouch(1, UITouchPhase::Began, CGPointMake(centre.x, centre.y - 40));
    window->sendTouch(2, UITouchPhase::Began, CGPointMake(centre.x, centre.y + 40));
    for (int k = 1; k <= 6; ++k) {
        window->sendTouch(1, UITouchPhase::Moved, CGPointMake(centre.x, centre.y - 40 - 8 * k));
        window->sendTouch(2, UITouchPhase::Moved, CGPointMake(centre.x, centre.y + 40 + 8 * k));
        harness.runUntilIdle();
    }
    window->sendTouch(1, UITouchPhase::Ended, CGPointMake(centre.x, centre.y - 88));
    window->sendTouch(2, UITouchPhase::Ended, CGPointMake(centre.x, centre.y + 88));
    harness.runUntilIdle();
    // A positive last step shows that the touches reached the same counting as the direct calls
    // above.
    EXPECT_GT(screen->m_indexLast, 0);
    EXPECT_LT(draw.m_iNodeCountPerScreen, before) << "spreading the fingers shows fewer candles";
}

TEST_F(FullKlineScreenTest, BetweenTwoTrendPointsTheTitleTellsTheNewestPointsOwnTime)
{
    // 13:12:31 and 13:13:10: the two minutes from 13:12 are under way; the title is the newest point's
    // own time and the newest tick's, never 13:14.
    const std::pair<double, const char*> moments[] = { { 151, "13:12" }, { 190, "13:13" } };
    for (const auto& [after, shown] : moments) {
        SCOPED_TRACE(shown);
        // The clock is moved before the screen opens, so the trend and the ticks are both answered
        // for that moment. Both offsets count from 13:10:00: 151 s is 13:12:31.
        harness.clock().setNow(kAfternoon + after);
        open(0);
        tapTag(RMQTFullKlineViewController::kTickTabTag);
        EXPECT_EQ(label(RMQTFullKlineViewController::kTimeTag)->text(), shown);
        auto& ticks = *screen->m_TreadDetailView->scrollView();
        ASSERT_FALSE(ticks.subviews().empty());
        EXPECT_EQ(std::dynamic_pointer_cast<UILabel>(ticks.subviews()[0])->text(), shown);
        app->navigationController()->popViewControllerAnimated(false);
        harness.runUntilIdle();
    }
}

TEST_F(FullKlineScreenTest, FiveLevelsByMarketAndTheTitleTimeRules)
{
    // The sets are fed straight to the screen. They carry an "hqtm" of 0 so that "tm" has to
    // serve, a "lastupd" of ten characters, and a third bid priced 0, which is shown as "---"
    // while its volume stays.
    auto sets = trendReply(10, 10.5, "2026010513", 0, 1402, { 10.0, 9.99, 0.0, 9.97, 9.96, 10.01, 10.02, 10.03, 10.04, 10.05 },
        { 123456789, 100, 99999900, 5000, 6000, 700, 800, 900, 1000, 1100 });

    struct Case {
        int64_t market;
        std::vector<std::string> prices;  // tags 120..129
        std::vector<std::string> volumes; // tags 140..149
    };
    // Volumes are cut to lots of 100: 123456789 shares are 1234567 lots, shown as "123万", while
    // 999999 lots keep all their digits. Markets 3 and 6 fill just the first level on either side.
    // Market 3 shows shares by adding "00" to the lot text, so 700 stays "700" and the large one
    // reads "123万00".
    const Case cases[] = {
        { 2, { "10.00", "9.99", "---", "9.97", "9.96", "10.01", "10.02", "10.03", "10.04", "10.05" },
            { "123万", "1", "999999", "50", "60", "7", "8", "9", "10", "11" } },
        { 3, { "10.00", "---", "---", "---", "---", "10.01", "---", "---", "---", "---" },
            { "123万00", "---", "---", "---", "---", "700", "---", "---", "---", "---" } },
        { 6, { "10.00", "---", "---", "---", "---", "10.01", "---", "---", "---", "---" },
            { "123万", "---", "---", "---", "---", "7", "---", "---", "---", "---" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.market);
        open(0, std::make_shared<KAVStock>("600000", stock->name(), c.market, 3));
        // Clears whatever alert the opening raised for this stock and market; the checks below use
        // the replies fed by hand.
        harness.dismissAlerts();
        // Taken before the prices are set, because a "---" price must leave the label's colour as
        // it was.
        UIColor third = label(RMQTFullKlineViewController::kBidPriceTag + 2)->textColor();
        screen->setMidView5PricesWithDataNew(sets);
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(label(RMQTFullKlineViewController::kBidPriceTag + i)->text(), c.prices[size_t(i)]) << i;
            EXPECT_EQ(label(RMQTFullKlineViewController::kBidVolumeTag + i)->text(), c.volumes[size_t(i)]) << i;
        }
        if (c.market == 2) {
            // The previous close is 10: bid 1 equals it and gets the colour for no change, bid 2
            // at 9.99 is green and ask 1 at 10.01 is red.
            EXPECT_EQ(label(RMQTFullKlineViewController::kBidPriceTag)->textColor(), KAVUIFactory::GetRMQTHQColor(RMQTFloat(1000, 2), RMQTFloat(1000, 2)));
            EXPECT_TRUE(label(RMQTFullKlineViewController::kBidPriceTag + 1)->textColor().isPatternOfImage("stocklist_bg_green.png"));
            EXPECT_TRUE(label(RMQTFullKlineViewController::kBidPriceTag + 5)->textColor().isPatternOfImage("stocklist_bg_red.png"));
            EXPECT_EQ(label(RMQTFullKlineViewController::kBidPriceTag + 2)->textColor(), third) << "--- keeps the colour it had";
        } else {
            EXPECT_EQ(label(RMQTFullKlineViewController::kBidPriceTag + 1)->textColor(), UIColor::blackColor());
        }

        // The trend page's time: the newest point's "hqtm", else "tm" when that is 0, whatever the quote's
        // update says; the volume's unit by market.
        screen->setTopViewWithData(sets);
        EXPECT_EQ(label(RMQTFullKlineViewController::kTimeTag)->text(), "14:02");
        if (c.market == 2) {
            // One update is later than the newest point and two are earlier; none of them may move
            // the title away from 14:02.
            const std::pair<const char*, const char*> updates[] = { { "20260105140500", "14:02" }, { "20260105135900", "14:02" },
                { "20260105093000", "14:02" } };
            for (const auto& [update, shown] : updates) {
                screen->setTopViewWithData(trendReply(10, 10.5, update, 0, 1402, { 10.0, 9.99, 0.0, 9.97, 9.96, 10.01, 10.02, 10.03, 10.04, 10.05 },
                    { 123456789, 100, 99999900, 5000, 6000, 700, 800, 900, 1000, 1100 }));
                EXPECT_EQ(label(RMQTFullKlineViewController::kTimeTag)->text(), shown) << update;
            }
            screen->setTopViewWithData(sets);
        }
        EXPECT_TRUE(label(RMQTFullKlineViewController::kVolumeTag)->text().ends_with(c.market == 3 ? "股" : "手"));
        EXPECT_EQ(label(RMQTFullKlineViewController::kPriceTag)->text(), "10.50");
        EXPECT_TRUE(label(RMQTFullKlineViewController::kPriceTag)->textColor().isPatternOfImage("stocklist_bg_red.png"));
        // The K-line page keeps its time when "lastupd" is shorter than 14 characters.
        screen->m_show_type = 1;
        // Just the page number was changed, not the page on show, because setTopViewWithData
        // chooses its time rule by it.
        screen->setTopViewWithData(sets);
        EXPECT_EQ(label(RMQTFullKlineViewController::kTimeTag)->text(), "14:02");
        app->navigationController()->popViewControllerAnimated(false);
        harness.runUntilIdle();
        harness.dismissAlerts();
    }
}

TEST_F(FullKlineScreenTest, FiveLevelPricesOfHundredsShowWholeInTheLandscapePanel)
{
    // The texts are long ones: prices of three and four digits before the point, and 99999900
    // shares, which are 999999 lots and are written out in full.
    auto sets = trendReply(147.5, 147.39, "20260105131000", 1310, 1310, { 147.39, 147.38, 147.37, 147.36, 147.35, 147.40, 147.41, 147.42, 147.43, 9999.99 },
        { 99999900, 100, 99999900, 5000, 6000, 700, 800, 900, 1000, 1100 });

    open(0);
    screen->setTopViewWithData(sets);
    screen->setMidView5PricesWithDataNew(sets);
    // Label frames must be final before the texts are measured against them.
    screen->view()->layoutIfNeeded();
    EXPECT_EQ(label(RMQTFullKlineViewController::kCurrentPriceTag)->text(), "147.39");
    EXPECT_EQ(label(RMQTFullKlineViewController::kBidPriceTag)->text(), "147.39");
    std::vector<int> tags { RMQTFullKlineViewController::kCurrentPriceTag };
    for (int i = 0; i < 10; ++i) {
        tags.push_back(RMQTFullKlineViewController::kBidPriceTag + i);
        tags.push_back(RMQTFullKlineViewController::kBidVolumeTag + i);
    }
    const double panel = screen->m_fiveView->bounds().size.width;
    for (int tag : tags) {
        auto shown = label(tag);
        ASSERT_TRUE(shown) << tag;
        EXPECT_EQ(shown->text().find("…"), std::string::npos) << tag;
        // Measured with the font the label really draws with, which need not be the one it was
        // given. A text that fits without being cut has no ellipsis and is at most half a point
        // wider than its label.
        const double drawn = TextLayout::sizeOfText(shown->text(), shown->fontForDrawing()).width;
        EXPECT_LE(drawn, shown->bounds().size.width + 0.5) << tag << " " << shown->text();
        EXPECT_LE(CGRectGetMaxX(shown->frame()), panel) << tag;
    }
    harness.screenshot("full-chart-five-levels-hundreds");
}

} // namespace
