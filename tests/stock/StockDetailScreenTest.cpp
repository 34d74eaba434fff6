// The stock detail screen against the simulator over loopback HTTP with the manual clock: the request
// chain with the trend and with the K-line on show, timer ticks, index screens, a stock switch, the
// watch-list upload, error sets, the pane fills and the chart area's mappings.
#include "stock/detail/RMQTFullKlineViewController.h"
#include "stock/detail/RMQTKLineViewController.h"

#include "network/ApplicationFlags.h"
#include "network/KAVNetwork.h"
#include "network/KAVParamter.h"
#include "network/KAVTCRS.h"
#include "network/KAVStock.h"
#include "network/KAVUIFactory.h"
#include "network/KAVUserDefoult.h"
#include "network/RMQTTCRS.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "shell/AppDelegate.h"
#include "shell/KAVTradeSecrets.h"
#include "shell/RMQTNavigationController.h"
#include "shell/ShellScreens.h"
#include "sim/BrokerSimulator.h"
#include "sim/SimFault.h"
#include "sim/SimFundamentals.h"
#include "stock/f10/RMQTFinanceDetailCell.h"
#include "stock/f10/RMQTKF10View.h"
#include "tests/stock/ChartTestSupport.h"
#include "tests/stock/LoopbackScreenSupport.h"
#include "tests/support/AppHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>

namespace {

using loopback_test::kAfternoon;
constexpr double kDetailRefreshSeconds = 5;

// Builds the expected text of one company-data request. The state goes out as index, and list adds
// the paging fields before it: f10(51, 4, true) gives
// "tc_mfuncno=504&tc_sfuncno=51&code=600000&curpage=1&pagerows=4&index=4". The code is fixed, so
// the helper fits tests on 600000 alone.
std::string f10(int sub, int state, bool list = false)
{
    return "tc_mfuncno=504&tc_sfuncno=" + std::to_string(sub) + "&code=600000" + (list ? "&curpage=1&pagerows=4" : "")
        + "&index=" + std::to_string(state);
}
// The quote request carries the code with its market suffix, 600000.2, while the company-data
// requests carry the bare 600000. Tests compare whole texts, so the order of the fields counts
// too.
const std::string kQuote = "tc_mfuncno=31000&tc_sfuncno=1&freq=2&addup=0&time=0&data=0&maxvol=999999999&code=600000.2&index=3";

// Shared state of the screen tests: the harness with its simulator and clock, the launched app and
// the screen opened last. The harness is declared first, so it is destroyed last, after the
// fixture's own hold on the screen and the app has gone.
class StockDetailScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = loopback_test::launchInTheAfternoon(harness, int64_t(kDetailRefreshSeconds));
        // The newcomer guide of the first opening is tested with the screen's actions.
        KAVUserDefoult::standerDefoult().setInt(0, "EnterZS");
    }

    // Turns an entry such as "600000.2" into a stock with the simulator's own name, market and
    // class. An unknown entry fails the test but does not stop it: value_or(0) falls back to the
    // first instrument, so the empty optional is not read.
    std::shared_ptr<KAVStock> stockOf(const std::string& entry)
    {
        auto& market = harness.simulator().market();
        auto n = market.findEntry(entry);
        EXPECT_TRUE(n) << entry;
        const SimInstrument& i = market.universe().instruments()[n.value_or(0)];
        return std::make_shared<KAVStock>(i.code, i.name, i.market, i.classid);
    }

    // Pushes a fresh screen for the entry and lets the replies come in. Requests are cleared
    // first, so sent() afterwards holds what the opening asked and nothing older. The assertion
    // leaves this helper only, not the calling test, which runs on with a null screen if the cast
    // fails.
    void open(const std::string& entry)
    {
        harness.simulator().clearRequests();
        auto made = ShellScreens::make("RMQTKLineViewController");
        screen = std::dynamic_pointer_cast<RMQTKLineViewController>(made);
        ASSERT_TRUE(screen) << "the real screen is registered over the placeholder";
        screen->initWithKAVStock(stockOf(entry));
        app->navigationController()->pushViewController(screen, false);
        settle();
    }

    void settle() { loopback_test::settle(harness); }
    std::vector<std::string> sent() { return loopback_test::sentTexts(harness); }

    // The detail figures' set with the five levels' prices (bids 1-5, asks 1-5) and volumes in shares.
    static RecordSetWriter detailSet(const std::vector<double>& prices, const std::vector<int64_t>& shares)
    {
        using namespace chart_test;
        // Writes a number in the server's wire form with the given decimals. For amounts and
        // volumes the decimals also pick the magnitude on show: 5.5 with one decimal ends up under
        // 万 and 12.34 with two under 亿, as the expected pane texts further down show. Prices carry
        // two decimals and get no suffix.
        auto fixed = [](double v, int decimals = 2) { return Value(wire(v, decimals)); };
        RecordSetWriter detail;
        // The column order fixes the cell order: nine figures, then bj1-5 and sj1-5, then bl1-5
        // and sl1-5. That makes 29 columns, so a caller has to pass exactly ten prices and ten
        // volumes, bids before asks in both lists.
        for (const char* name : { "zhd", "zdf", "cjje", "hsl", "zgb", "ltag", "syl", "wp", "np" })
            detail.addColumn(kFixed, name);
        for (const char* side : { "bj", "sj" }) {
            for (int k = 1; k <= 5; ++k)
                detail.addColumn(kFixed, side + std::to_string(k));
        }
        for (const char* side : { "bl", "sl" }) {
            for (int k = 1; k <= 5; ++k)
                detail.addColumn(kInt, side + std::to_string(k));
        }
        // The nine figures in the order of the names above. The zero for syl is deliberate input:
        // the pane has to show "---" for it.
        ValueArray cells { fixed(-0.5), fixed(-5), fixed(3.2, 1), fixed(0.8), fixed(12.34), fixed(5.5, 1), fixed(0), fixed(3, 1), fixed(4, 1) };
        for (double price : prices)
            cells.push_back(fixed(price));
        for (int64_t count : shares)
            cells.push_back(Value(count));
        detail.addRecord(std::move(cells));
        return detail;
    }

    // Gives null when the tag is missing or belongs to a view that is not a label. top() and
    // trend() read the result at once, so they take only tags their panes really hold; tests that
    // are unsure check the pointer first.
    std::shared_ptr<UILabel> label(const std::shared_ptr<UIView>& in, int tag) { return std::dynamic_pointer_cast<UILabel>(in->viewWithTag(tag)); }
    std::string top(int tag) { return label(screen->m_topView, tag)->text(); }
    std::string trend(int tag) { return label(screen->m_treadFullView, tag)->text(); }

    AppHarness harness;
    std::shared_ptr<AppDelegate> app;
    std::shared_ptr<RMQTKLineViewController> screen;
};

// The expected list is compared whole, so it proves the order of the chain and that nothing else
// was asked: the quote, then states 4, 18, 19 and 20, each sent after the reply before it.
TEST_F(StockDetailScreenTest, ChainWithTheTrendFillsThePanesAndWalksPageOneAndTwo)
{
    open("600000.2");
    EXPECT_EQ(sent(), (std::vector<std::string> { kQuote, f10(51, 4, true), f10(61, 18), f10(62, 19), f10(63, 20) }));
    EXPECT_FALSE(harness.alertTexts());
    for (int64_t state : { 4, 18, 19, 20 })
        EXPECT_EQ(screen->pageFlag(state), 1) << state;
    // State 5 is not part of the opening chain, so its flag stays 0. bLoadF10Finished stays false
    // as well; the next test sees it turn true once states 14 to 17 have been answered.
    EXPECT_EQ(screen->pageFlag(5), 0);
    EXPECT_FALSE(screen->bLoadF10Finished);

    auto n = harness.simulator().market().findEntry("600000.2");
    // Expected figures are taken from the simulator's universe at the launch time, not written
    // down as constants. Its prices are whole hundredths, so 1234 has to print as "12.34"; the
    // book is worked out from the same quote and so fits it.
    SimQuote now = harness.simulator().market().universe().quote(*n, kAfternoon);
    SimBook book = harness.simulator().market().universe().book(now);
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", double(now.latest) / 100);
    EXPECT_EQ(top(100), text);
    std::snprintf(text, sizeof text, "%.2f", double(now.previousClose) / 100);
    EXPECT_EQ(top(103), text);
    EXPECT_TRUE(top(104).ends_with("手"));
    EXPECT_TRUE(top(112).ends_with("%"));
    // Bids 114-118 and asks 119-123, with their volumes in hands.
    std::snprintf(text, sizeof text, "%.2f", double(book.bid[0]) / 100);
    EXPECT_EQ(trend(114), text);
    std::snprintf(text, sizeof text, "%.2f", double(book.ask[4]) / 100);
    EXPECT_EQ(trend(123), text);
    // The book counts shares and the pane counts hands of 100, so 123456700 shares are 1234567
    // hands. The text then goes through the screen's own shortening, whose rules are checked
    // separately in PaneTextRules.
    EXPECT_EQ(trend(124), RMQTKLineViewController::dealTheWuDangData(std::to_string(book.bidVolume[0] / 100)));
    for (int tag : { 141, 142, 143, 151, 152, 161, 162, 170 })
        EXPECT_NE(trend(tag), "--") << tag;
    EXPECT_TRUE(trend(151).ends_with("手"));
    EXPECT_NE(screen->strWXShare.find("最新价:" + top(100)), std::string::npos);
    EXPECT_GT(screen->m_treadView->m_treadDraw.m_vTreadData.m_iCur, 60);
    harness.screenshot("stock-detail-trend");

    // A timer tick: the quote, then the current F10 state again, whose reply is not handed over twice.
    harness.simulator().clearRequests();
    // Half a second past the interval lets one tick fire. A longer wait could bring a second quote
    // into the list compared below.
    harness.wait(kDetailRefreshSeconds + 0.5);
    settle();
    EXPECT_EQ(sent(), (std::vector<std::string> { kQuote, f10(63, 20) }));

    // The pages scrolled into view.
    screen->contentScrollView->setContentOffset(CGPointMake(0, screen->m_f10view->frame().origin.y));
    harness.runUntilIdle();
    EXPECT_FALSE(screen->m_FixedTabScrollView->isHidden()) << "page one's tab row is pinned";
    harness.screenshot("stock-detail-f10-page-one");
    screen->contentScrollView->setContentOffset(CGPointMake(0, screen->m_f10view2->frame().origin.y));
    harness.runUntilIdle();
    EXPECT_FALSE(screen->m_F10TabView2->isHidden()) << "page two's row has taken over";
    harness.screenshot("stock-detail-f10-page-two");
}

// A tab asks for its states only while their data is missing. The first choice of tab 2 sends
// states 6 to 9; the second choice sends nothing, because the replies have set their data. The
// requests are cleared between the steps, so an empty list means that the step itself asked
// nothing.
TEST_F(StockDetailScreenTest, TabChoicesAskOnlyForMissingData)
{
    open("600000.2");
    harness.simulator().clearRequests();
    screen->NewButtonClickResponse(2);
    settle();
    EXPECT_EQ(sent(), (std::vector<std::string> { f10(57, 6), f10(58, 7), f10(59, 8), f10(60, 9) }));
    harness.simulator().clearRequests();
    screen->NewButtonClickResponse(2);
    screen->NewButtonClickResponse2(0);
    settle();
    EXPECT_TRUE(sent().empty()) << "finance and the profile have arrived";
    // Tab 1 of page two needs the four states 14 to 17, of which 17 is the paged list. Their
    // arrival sets bLoadF10Finished, which changes what later ticks ask: from then on the tick
    // follows the chosen tab instead of the chain.
    screen->NewButtonClickResponse2(1);
    settle();
    EXPECT_EQ(sent(), (std::vector<std::string> { f10(64, 14), f10(65, 15), f10(66, 16), f10(69, 17, true) }));
    EXPECT_TRUE(screen->bLoadF10Finished);

    // Once the reports are in, a chart reply asks only the last chosen tab when its data is missing.
    screen->resetKlineIndex2(6);
    // Cleared after tab 6 was made the chosen one, so the list below holds the tick's requests:
    // the quote, then the tab's missing states 21 to 24, with function numbers 72 to 75 in the
    // same order.
    harness.simulator().clearRequests();
    harness.wait(kDetailRefreshSeconds + 0.5);
    settle();
    EXPECT_EQ(sent(), (std::vector<std::string> { kQuote, f10(72, 21), f10(73, 22), f10(74, 23), f10(75, 24) }));
}

TEST_F(StockDetailScreenTest, KLineOnShowAsksTheQuoteThenTheKLine)
{
    open("600000.2");
    // Tag 302 is the button that turns from the trend to the K-line. It is tapped through the
    // harness rather than called directly, so the test also proves that the button can be reached
    // on the screen.
    auto kline = std::dynamic_pointer_cast<UIButton>(screen->viewOffenshi->viewWithTag(302));
    harness.simulator().clearRequests();
    ASSERT_TRUE(harness.tap(*kline));
    settle();
    // A user who never chose a period meets the day K-line with its button lit, not one-minute bars.
    EXPECT_EQ(screen->m_kLineTypeIndex, 5);
    EXPECT_EQ(screen->m_kLineView->m_kLineTypeIndex, 5);
    // Button offsets and period indexes are different numbers: offset 0 from kPeriodTag is the day
    // button with period index 5, and offset 1 is the week button with index 6. Mixing them up
    // would light the wrong button or ask for the wrong period.
    auto day = std::dynamic_pointer_cast<UIButton>(screen->m_kLineFullView->viewWithTag(RMQTKLineViewController::kPeriodTag));
    ASSERT_TRUE(day);
    EXPECT_EQ(day->titleForState(UIControlStateNormal).value_or(""), "日线");
    EXPECT_EQ(screen->lastReponsetBtn, day);
    EXPECT_TRUE(day->backgroundImageForState(UIControlStateNormal)) << "the chosen period is lit";
    // The stored period goes with the request.
    int64_t stored = screen->m_kLineView->m_KXTypes[screen->m_kLineTypeIndex].KAVKXType_VALUE;
    EXPECT_EQ(stored, 513);
    std::string kLine = "tc_mfuncno=31000&tc_sfuncno=2&direct=1&time=0&type=" + std::to_string(stored)
        + "&data=0&count=320&techname=&code=600000.2&index=1";
    // Turning to the K-line asks for the bars at once, without a new quote, and its reply goes on
    // to the current company-data state, 20. The quote comes again with the next tick.
    EXPECT_EQ(sent(), (std::vector<std::string> { kLine, f10(63, 20) }));
    EXPECT_EQ(screen->m_show_type, 2);
    // The request asks for count=320 and the chart holds 320 bars, so the whole reply has been
    // taken over.
    EXPECT_EQ(screen->m_kLineView->m_kLineDraw.m_kLineData.m_iCur, 320);
    harness.screenshot("stock-detail-kline");

    harness.simulator().clearRequests();
    harness.wait(kDetailRefreshSeconds + 0.5);
    settle();
    // With the K-line on show a tick sends three requests. The first must be the quote and the
    // second the K-line; the third is counted but not compared.
    ASSERT_EQ(sent().size(), 3u);
    EXPECT_EQ(sent()[0], kQuote);
    // The K-line request of a tick has the field date=0, where the one sent by the tap above has
    // data=0. The two texts are built differently, so an expectation for one does not fit the
    // other.
    EXPECT_NE(sent()[1].find("&date=0&count=320"), std::string::npos) << sent()[1];

    // A period button stores the period and asks again; the chosen one asks nothing.
    harness.simulator().clearRequests();
    auto week = std::dynamic_pointer_cast<UIButton>(screen->m_kLineFullView->viewWithTag(RMQTKLineViewController::kPeriodTag + 1));
    screen->KXTypesSelectAction(week.get());
    settle();
    // The choice is written to the stored configuration as well as to the screen, so both have to
    // read 6. The date tag is expected at 0 after the change.
    EXPECT_EQ(KAVUIFactory::GetCfgValue("KLineCircleType").toInt(), 6);
    EXPECT_EQ(screen->m_kLineTypeIndex, 6);
    EXPECT_EQ(g_iShowDateTag, 0);
    ASSERT_FALSE(sent().empty());
    harness.simulator().clearRequests();
    screen->KXTypesSelectAction(week.get());
    settle();
    EXPECT_TRUE(sent().empty());
}

// The averages of the simulator's K-line replies lie where the candles do not reach in this window (the
// thirty-day average far below the lows after a climb): each is drawn at its value, inside the price
// pane's scale, on the daily and the 5-minute K-line.
TEST_F(StockDetailScreenTest, TheKLinesAveragesShareThePricePanesScaleWithTheCandles)
{
    // The clock is moved before the screen opens, so the first replies already belong to the new
    // date. The start is Monday 2026-01-05 13:10; 366 days lead to Wednesday 2027-01-06, and 50
    // minutes more to 14:00.
    harness.clock().setNow(kAfternoon + 366 * 86400.0 + 50 * 60); // Wednesday 2027-01-06 14:00
    open("600026.2");
    ASSERT_TRUE(harness.tap(*std::dynamic_pointer_cast<UIButton>(screen->viewOffenshi->viewWithTag(302))));
    settle();
    // A reference into the live chart, not a copy: after the switch to 5-minute bars and the
    // redraw it shows the new data and the new scale.
    const CKLineDraw& draw = screen->m_kLineView->m_kLineDraw;
    // These are button offsets. The tap above has already put the day K-line on show, so offset 0
    // selects nothing and only offset 3 presses a period button; pressing the chosen one would ask
    // for nothing anyway.
    for (int button : { 0, 3 }) {
        SCOPED_TRACE(button == 0 ? "daily" : "5-minute");
        if (button != 0) {
            screen->KXTypesSelectAction(std::dynamic_pointer_cast<UIButton>(screen->m_kLineFullView->viewWithTag(RMQTKLineViewController::kPeriodTag + button)).get());
            settle();
        }
        // The scale is worked out as the chart is drawn.
        harness.screenshot(button == 0 ? "stock-detail-kline-averages-daily" : "stock-detail-kline-averages-5-minute");
        ASSERT_GT(draw.m_iNodeCountPerScreen, 30);
        const CChartGrid& price = draw.m_ChartGridPrice;
        // A first pass over the visible bars finds the candles' own range, starting from extremes
        // that the first bar replaces. It has to finish before the second pass, because an average
        // counts as beyond the candles only against the range of the whole window, not that of the
        // bars seen so far.
        float low = 1e9f, high = 0;
        size_t averages = 0, beyondTheCandles = 0;
        for (int i = draw.m_startPos; i < draw.m_startPos + draw.m_iNodeCountPerScreen; ++i) {
            const CKLine& r = draw.m_kLineData.m_pData[i];
            low = std::min(low, r.m_fLow);
            high = std::max(high, r.m_fHigh);
        }
        for (int i = draw.m_startPos; i < draw.m_startPos + draw.m_iNodeCountPerScreen; ++i) {
            const CKLine& r = draw.m_kLineData.m_pData[i];
            for (float average : { r.m_fMA5, r.m_fMA10, r.m_fMA30 }) {
                // -1 marks an average that is missing. Letting it through would count it as a
                // value below the lows and spoil both the count and the scale check.
                ASSERT_NE(average, -1) << "the server sends every bar's averages in this window";
                ++averages;
                beyondTheCandles += average < low || average > high;
                // Strict on both sides: an average lying exactly on the edge of the scale also
                // fails.
                EXPECT_GT(average, price.m_fValueMin) << i;
                EXPECT_LT(average, price.m_fValueMax) << i;
            }
        }
        EXPECT_EQ(averages, size_t(3 * draw.m_iNodeCountPerScreen));
        // Without averages outside the candles' range the scale checks would pass even if the
        // scale looked at the candles alone. The daily window is therefore required to hold at
        // least one; the 5-minute window may have none.
        if (button == 0)
            EXPECT_GT(beyondTheCandles, 0u) << "the scene of the fault";
    }
}

TEST_F(StockDetailScreenTest, OpenOnKLineFlagTurnsToTheKLineAfterTheFirstQuote)
{
    g_kLineShowFlag = 1;
    open("600000.2");
    // The global flag is used up by the opening and reset to 0, so the next screen opens on the
    // trend again. The turn itself comes later: right after the opening m_show_type is still 1,
    // the trend, and it becomes 2 once another 0.1 s has passed.
    EXPECT_EQ(g_kLineShowFlag, 0);
    EXPECT_EQ(screen->m_show_type, 1);
    harness.wait(0.1);
    settle();
    EXPECT_EQ(screen->m_show_type, 2);
    auto texts = sent();
    // The trailing & matters: without it "tc_sfuncno=2" would also match numbers such as 24. The
    // K-line request may stand anywhere in the list, since others can go out around it.
    EXPECT_NE(std::find_if(texts.begin(), texts.end(), [](const std::string& t) { return t.find("tc_sfuncno=2&") != std::string::npos; }),
        texts.end()) << "the K-line is asked";
}

TEST_F(StockDetailScreenTest, IndexScreenAsksNoF10)
{
    open("000001.2");
    EXPECT_TRUE(screen->m_KlineFullScreen);
    // One request and no more: an index has no company data, so the chain ends with the quote
    // reply.
    EXPECT_EQ(sent(), std::vector<std::string> { "tc_mfuncno=31000&tc_sfuncno=1&freq=2&addup=0&time=0&data=0&maxvol=999999999&code=000001.2&index=3" });
    EXPECT_TRUE(screen->m_f10view->isHidden());
    // Without the five price levels the trend takes the width of the middle pane less 20 points.
    // Label 114, the first bid, is hidden to make room, and there is no buy and sell bar.
    EXPECT_EQ(screen->m_treadView->frame().size.width, screen->m_middleView->bounds().size.width - 20);
    EXPECT_TRUE(label(screen->m_treadFullView, 114)->isHidden());
    EXPECT_FALSE(screen->bottomView);
    EXPECT_TRUE(top(112).find("%") == std::string::npos) << "the amount, not the turnover rate";
    harness.screenshot("stock-detail-index");

    // The content ends with the chart, also after a drag to its end, the K-line and back: no white below it.
    auto& content = *screen->contentScrollView;
    // Compares the content's end with the chart's lower edge, allowing half a point for rounding.
    // The largest offset may not pass the edge less the visible height, and not less than 0 when
    // the chart is shorter than the view: a chart ending at 500 in a view of 600 gives 0. The
    // frames are read anew at each call, so it can be asked again after every change.
    auto endsWithTheChart = [&] {
        const double end = CGRectGetMaxY(screen->m_middleView->frame());
        return content.contentSize().height <= end + 0.5 && content.maximumContentOffset().y <= std::max(0.0, end - content.bounds().size.height) + 0.5;
    };
    EXPECT_TRUE(endsWithTheChart()) << content.contentSize().height << " " << CGRectGetMaxY(screen->m_middleView->frame());
    harness.dragBy(content, 0, -400);
    EXPECT_TRUE(endsWithTheChart()) << content.contentSize().height;
    // After the drag the content has to rest within its range; the half point allows for rounding
    // of the end position.
    EXPECT_LE(content.contentOffset().y, content.maximumContentOffset().y + 0.5);
    screen->showKLine();
    settle();
    screen->showFenshiLine();
    settle();
    EXPECT_TRUE(endsWithTheChart()) << content.contentSize().height;
    harness.dragBy(content, 0, -400);
    harness.screenshot("stock-detail-index-dragged-to-its-end");
}

TEST_F(StockDetailScreenTest, HongKongStockShowsOneLevelAndSharesAndItsBlockWithTheKLine)
{
    const SimMarketUniverse& universe = harness.simulator().market().universe();
    std::string entry;
    // Takes the first Hong Kong share the simulator offers, so the test does not depend on one
    // code. Indexes are left out because their panes follow other rules. The assertion after the
    // loop stops the test if there is none.
    for (const auto& i : universe.instruments()) {
        if (i.market == SimMarketId::HongKong && i.classid != SimClassId::Index) {
            entry = i.code + ".3";
            break;
        }
    }
    ASSERT_FALSE(entry.empty());
    open(entry);
    EXPECT_TRUE(screen->m_showBy_SellOne);
    EXPECT_TRUE(top(104).ends_with("股"));
    EXPECT_NE(trend(114), "---");
    // Volumes are shown in shares here, not in hands, so the best bid's whole lots end in "00".
    EXPECT_TRUE(trend(124).ends_with("00"));
    // Levels two to five of both sides: bids 115-118 and asks 120-123. The best bid 114 and the
    // best ask 119 are left out of the list because they carry prices.
    for (int tag : { 115, 116, 117, 118, 120, 121, 122, 123 })
        EXPECT_EQ(trend(tag), "---") << tag;
    EXPECT_TRUE(screen->m_addViewForGangGu->isHidden());
    EXPECT_FALSE(screen->bottomView);
    // The extra block is filled even while it is hidden: its label 641 repeats the text of label
    // 141 in the trend pane.
    EXPECT_EQ(label(screen->m_addViewForGangGu, 641)->text(), trend(141));
    harness.screenshot("stock-detail-hongkong");
    screen->showKLine();
    settle();
    EXPECT_FALSE(screen->m_addViewForGangGu->isHidden());
    // The block takes 66 points between the chart and the company data, and only while the K-line
    // shows it. The page has to start below it, or the two would overlap.
    EXPECT_EQ(screen->m_f10view->frame().origin.y, CGRectGetMaxY(screen->m_middleView->frame()) + 66);
    harness.screenshot("stock-detail-hongkong-kline");
}

TEST_F(StockDetailScreenTest, ErrorSetsAlertInChartRepliesAndEndF10ChainsQuietly)
{
    // One error set for function 504/61, the request of state 18. The fault has to be in place
    // before the opening, since the chain reaches that state while the screen settles. The chain
    // then ends there: 62 and 63 are not sent and the flag of state 18 stays 0.
    harness.simulator().addFault(SimFault::errorSet("系统繁忙", 1, SimFunction(504, 61)));
    open("600000.2");
    EXPECT_FALSE(harness.alertTexts()) << "an F10 error is dropped";
    EXPECT_EQ(sent().back(), f10(61, 18)) << "and its chain stops";
    EXPECT_EQ(screen->pageFlag(18), 0);

    harness.simulator().addFault(SimFault::errorSet("代码错误", 1, SimFunction(31000, 1)));
    // Kept before the failing tick, to prove that an error reply leaves the figures on show as
    // they were instead of clearing them.
    std::string price = top(100);
    harness.wait(kDetailRefreshSeconds + 0.5);
    settle();
    auto alert = harness.alertTexts();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "代码错误");
    EXPECT_EQ(top(100), price);
    harness.dismissAlerts();

    // Damaged bytes fail in the channel's decompression; bytes that decompress to no record set reach the screen.
    harness.simulator().addFault(SimFault(SimFault::Kind::CorruptBody));
    // Asks at once instead of waiting for a tick, so the corrupted reply belongs to this request.
    screen->makeRequest();
    settle();
    alert = harness.alertTexts();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "解压错误");
    harness.dismissAlerts();
    // Handed straight to the parser as if it were a reply with index 3, the index of the quote
    // request. This skips the channel, which would have stopped damaged bytes earlier with its own
    // message.
    screen->parsResponseWithData(Bytes { 0xff, 0xff, 0xff, 0x7f }, 3);
    harness.runUntilIdle();
    alert = harness.alertTexts();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "数据解析错误！");
}

TEST_F(StockDetailScreenTest, StockSwitchAndUploadRestoreTheStates)
{
    open("600000.2");
    harness.simulator().clearRequests();
    // The same screen object changes its stock. The flags of the former company are set back to 0,
    // since otherwise its data would count as already there, and the index then asks for its quote
    // alone.
    screen->switchToOtherStockWith(stockOf("000001.2"));
    settle();
    EXPECT_EQ(screen->m_stockCode, "000001");
    EXPECT_TRUE(screen->m_KlineFullScreen);
    EXPECT_TRUE(screen->m_f10view->isHidden());
    for (int32_t flag : screen->m_pageFlags)
        EXPECT_EQ(flag, 0);
    EXPECT_EQ(sent(), std::vector<std::string> { "tc_mfuncno=31000&tc_sfuncno=1&freq=2&addup=0&time=0&data=0&maxvol=999999999&code=000001.2&index=3" });
    // Back to a share: the company page shows again and the chain starts anew, so state 4 has its
    // flag once more.
    screen->switchToOtherStockWith(stockOf("600000.2"));
    settle();
    EXPECT_FALSE(screen->m_f10view->isHidden());
    EXPECT_EQ(screen->pageFlag(4), 1);

    // The upload goes alone and its reply restores the states it interrupted.
    KAVUserDefoult::standerDefoult().setArray({ Value("600000.2.1"), Value("000001.2.2") }, "your stocks");
    // The test sets up by hand what an upload in mid-chain leaves behind. Both states are saved
    // before m_linkStatus is overwritten; in the other order the upload state itself would be
    // saved and restored.
    screen->m_linkStatusForZiXuang = screen->m_linkStatus;
    screen->m_linkF10StatusForZiXuang = screen->m_linkF10Status;
    screen->m_linkStatus = RMQTKLineViewController::kLinkUpload;
    harness.simulator().clearRequests();
    screen->makeRequest();
    settle();
    auto texts = sent();
    ASSERT_FALSE(texts.empty());
    // The literal is 29 characters long, 15 for the first field and 14 for the second, and the two
    // numbers have to agree. The fields between this start and the list are not compared.
    EXPECT_EQ(texts[0].substr(0, 29), "tc_mfuncno=501&tc_sfuncno=24&");
    // The two stored entries go out joined by "|", and index=26 marks the reply as that of the
    // upload.
    EXPECT_NE(texts[0].find("&Usr_optional=600000.2.1|000001.2.2&Usr_other=&index=26"), std::string::npos);
    EXPECT_EQ(screen->m_linkStatus, RMQTKLineViewController::kLinkQuote);
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[1], f10(63, 20)) << "the F10 state it interrupted";
}

TEST_F(StockDetailScreenTest, DoubleTapOpensTheFullScreenChartAndItsChoicesComeBack)
{
    open("600000.2");
    screen->showChartViewFullScreen(2);
    EXPECT_EQ(app->navigationController()->topViewController(), screen) << "2 only runs the transition";
    EXPECT_EQ(app->navigationController()->view()->layer().animations().count("cube"), 1u);
    // The mode of the screen goes along: the trend is on show, so the full-screen chart opens with
    // m_show_type 1.
    screen->showChartViewFullScreen(1);
    harness.runUntilIdle();
    auto full = std::dynamic_pointer_cast<RMQTFullKlineViewController>(app->navigationController()->topViewController());
    ASSERT_TRUE(full);
    EXPECT_EQ(full->m_show_type, 1);
    settle();
    auto weekly = std::dynamic_pointer_cast<UIButton>(full->view()->viewWithTag(202));
    ASSERT_TRUE(harness.tap(*weekly));
    settle();
    // Offset 1 from kIndicatorTag chooses MACD. Period and indicator are both changed in full
    // screen, so the checks after the exit cover the two ways back: the week as index 6, and the
    // indicator in the configuration and on the label. The screen left with the trend and returns
    // with the K-line.
    full->selectedIndex(std::dynamic_pointer_cast<UIButton>(full->view()->viewWithTag(RMQTFullKlineViewController::kIndicatorTag + 1)).get());
    settle();
    full->exitFullScreen();
    settle();
    EXPECT_EQ(app->navigationController()->topViewController(), screen);
    EXPECT_EQ(screen->m_show_type, 2);
    EXPECT_EQ(screen->m_kLineTypeIndex, 6);
    EXPECT_EQ(KAVUIFactory::GetCfgText("KLineIndexType"), "MACD");
    auto indicator = std::dynamic_pointer_cast<UILabel>(screen->m_kLineFullView->viewWithTag(301));
    EXPECT_EQ(indicator->text(), "MACD指标");
}

// From the opening call's match at 09:25 until trading starts the header and the trend show one day,
// today: the header's open and latest are the call's price, the chart's one point is the call at that
// price, and the full-screen chart tells the call's time; at 09:30 the session's first point takes over.
TEST_F(StockDetailScreenTest, InTheOpeningCallsFiveMinutesTheHeaderAndTheTrendShowToday)
{
    // Counts back from 13:10 to 09:26 in minutes: 790 - 566 = 224, times 60 for seconds.
    const double call = kAfternoon - (13 * 60 + 10 - (9 * 60 + 26)) * 60.0; // Monday 09:26
    harness.clock().setNow(call);
    open("600000.2");
    auto n = harness.simulator().market().findEntry("600000.2");
    const SimMarketUniverse& universe = harness.simulator().market().universe();
    const SimQuote now = universe.quote(*n, call);
    // The day's open is read from the afternoon's quote, so the expectation does not lean on what
    // the simulator says at 09:26. The header has to show the same price already.
    const int64_t todaysOpen = universe.quote(*n, kAfternoon).open;
    // From here on the name open means this buffer and hides the fixture's method, so the screen
    // has to be opened above this line.
    char open[32], close[32];
    std::snprintf(open, sizeof open, "%.2f", double(todaysOpen) / 100);
    std::snprintf(close, sizeof close, "%.2f", double(now.previousClose) / 100);
    EXPECT_EQ(top(106), open) << "the header's open";
    EXPECT_EQ(top(100), open) << "the call's price is the latest";
    EXPECT_EQ(top(103), close);
    const auto quote = screen->m_treadView->GetBaseData();
    ASSERT_TRUE(quote && quote->fetchFirst());
    // The update time is that of the match, 09:25:00, not the clock's 09:26. The chart's label
    // drops the leading zero and reads "9:25".
    EXPECT_EQ(quote->toStringWithFieldName("lastupd").value_or(""), "20260105092500");
    const CTreadDraw& draw = screen->m_treadView->m_treadDraw;
    ASSERT_EQ(draw.m_vTreadData.m_iCur, 1) << "today's one point, none of Friday's";
    EXPECT_EQ(std::u16string(draw.m_vTreadData.m_pData[0].m_szTime), u"9:25");
    EXPECT_NEAR(draw.m_vTreadData.m_pData[0].m_fPrice, double(todaysOpen) / 100, 1e-4);
    EXPECT_GT(draw.m_vTreadData.m_pData[0].m_iVolume, 0);
    // The price scale stands around the previous close and holds the open.
    EXPECT_LT(draw.m_fPriceMin, double(todaysOpen) / 100);
    EXPECT_GT(draw.m_fPriceMax, double(todaysOpen) / 100);
    harness.screenshot("stock-detail-trend-opening-call");

    screen->showChartViewFullScreen(0);
    harness.runUntilIdle();
    auto full = std::dynamic_pointer_cast<RMQTFullKlineViewController>(app->navigationController()->topViewController());
    ASSERT_TRUE(full);
    settle();
    auto time = std::dynamic_pointer_cast<UILabel>(full->view()->viewWithTag(RMQTFullKlineViewController::kTimeTag));
    ASSERT_TRUE(time);
    EXPECT_EQ(time->text(), "9:25");
    EXPECT_EQ(full->m_treadView->m_treadDraw.m_vTreadData.m_iCur, 1);
    harness.screenshot("full-screen-trend-opening-call");
    full->exitFullScreen();
    settle();

    // Trading has started: the session's first point, the call's trades in it.
    harness.clock().setNow(call + 4.5 * 60);
    harness.wait(kDetailRefreshSeconds + 0.5);
    settle();
    // Still one point: the session's first one has replaced the call's instead of being added
    // behind it. The reference draw is still good, since the same screen has come back from full
    // screen.
    ASSERT_EQ(draw.m_vTreadData.m_iCur, 1);
    EXPECT_EQ(std::u16string(draw.m_vTreadData.m_pData[0].m_szTime), u"9:30");
    EXPECT_EQ(top(106), open);
}

TEST_F(StockDetailScreenTest, GetInitIndexMapsPeriodsToButtons)
{
    open("600000.2");
    // Pairs of the posted index and the period expected from it. 1, 3, 5 and 6 are kept; 2 and 7
    // end at 5, the day K-line.
    const std::pair<int64_t, int64_t> cases[] = { { 1, 1 }, { 3, 3 }, { 6, 6 }, { 5, 5 }, { 2, 5 }, { 7, 5 } };
    for (const auto& [posted, period] : cases) {
        SCOPED_TRACE(posted);
        // Each case first goes to the same other button. The last three cases all expect 5, so
        // without this step the value left by one would let the next pass even if the notification
        // did nothing.
        screen->KXTypesSelectAction(std::dynamic_pointer_cast<UIButton>(screen->m_kLineFullView->viewWithTag(RMQTKLineViewController::kPeriodTag + 6)).get());
        NSNotificationCenter::defaultCenter().postNotification({ RMQTFullKlineViewController::kGetInitIndexNotification, nullptr,
            ValueDictionary { { "klineindex", Value(posted) }, { "index", Value(int64_t(5)) } } });
        settle();
        EXPECT_EQ(screen->m_kLineTypeIndex, period);
        EXPECT_EQ(screen->m_show_type, 2);
        EXPECT_EQ(KAVUIFactory::GetCfgText("KLineIndexType"), "BOLL");
    }
    // Index 0 stands for the trend, so the screen goes back to m_show_type 1 instead of choosing a
    // period.
    NSNotificationCenter::defaultCenter().postNotification({ RMQTFullKlineViewController::kGetInitIndexNotification, nullptr,
        ValueDictionary { { "klineindex", Value(int64_t(0)) } } });
    settle();
    EXPECT_EQ(screen->m_show_type, 1);
}

TEST(RMQTKLineViewController, PaneTextRules)
{
    // Six digits stay whole; from seven on the text counts in 万 and the rest is cut off, not
    // rounded: 12345678 is 1234.5678万 and shows as 1234万, not 1235万.
    const std::pair<const char*, const char*> volumes[] = { { "123456", "123456" }, { "1234567", "123万" }, { "12345678", "1234万" } };
    for (const auto& [volume, shown] : volumes)
        EXPECT_EQ(RMQTKLineViewController::dealTheWuDangData(volume), shown);
    // The market value carries the suffix the share count's money text has: none for units 0 and 5 up,
    // all of "万亿" and "亿亿".
    const std::tuple<int64_t, int64_t, const char*> values[] = { { 12345, 0, "123450.00" }, { 12345, 1, "12345.00万" },
        { 12345, 2, "1234.50亿" }, { 12345, 3, "123.45万亿" }, { 12345, 4, "12.35亿亿" }, { 12345, 5, "1.23" } };
    // The unit is both the number of decimals and the magnitude. With price 10, 12345 in unit 2 is
    // 123.45亿 and gives 1234.50亿; in unit 4 it is 1.2345亿亿 and gives 12.345, shown rounded as
    // 12.35亿亿.
    for (const auto& [v, unit, shown] : values)
        EXPECT_EQ(RMQTKLineViewController::marketValueText(10, RMQTFloat(v, unit)), shown) << unit;
    EXPECT_FALSE(RMQTKLineViewController::marketValueText(10, std::nullopt));
    // The indicator label when the pane is built and after a choice.
    const std::tuple<const char*, const char*, const char*> labels[] = { { "", "成交量指标", "成交量指标" },
        { "BOLL", "成交量指标", "BOLL指标" }, { "SAR", "成交量指标", "SAR指标" }, { "MACD", "MACD指标", "MACD指标" }, { "XYZ", "", "" } };
    // When the pane is built, MACD alone of the known keys gets its own name, while BOLL and SAR
    // start under the volume label; after a choice each shows its name. An empty key means volume
    // in both cases, and an unknown one gives an empty text.
    for (const auto& [key, built, chosen] : labels) {
        EXPECT_EQ(RMQTKLineViewController::indicatorLabelText(key, false), built) << key;
        EXPECT_EQ(RMQTKLineViewController::indicatorLabelText(key, true), chosen) << key;
    }
    EXPECT_EQ(RMQTKLineViewController::f10Request(17, "600000"), "tc_mfuncno=504&tc_sfuncno=69&code=600000&curpage=1&pagerows=4&index=17");
    // 3 is the index of the quote request and 25 lies past 24, the highest company-data state used
    // in these tests. Neither has a request, so the result is empty.
    EXPECT_FALSE(RMQTKLineViewController::f10Request(3, "600000"));
    EXPECT_FALSE(RMQTKLineViewController::f10Request(25, "600000"));
}

TEST_F(StockDetailScreenTest, BuyingWithOnlyTheMarginAccountLogsTheNormalAccountInFirst)
{
    open("600000.2");
    auto& accounts = harness.simulator().tradeAccounts();
    auto& store = KAVParamter::shareParamter();
    // The starting point: the margin account is logged in and the normal one is not. The screen
    // therefore has to log the normal account in before it can trade.
    app->setHasLoginStockTrade(false);
    app->setHasLoginRZRQTrade(true);
    // With the risk tips switched off, no notice stands between the call and the login.
    KAVUserDefoult::standerDefoult().setBool(true, "hide_risk_tips");
    KAVUserDefoult::standerDefoult().setString("Z", "your trade account type");
    store.setString(accounts.creditPassword, "tradeRZRQpassword");
    // The account list is read from the simulator's own record set and stored as the login would
    // have left it, so the screen can find the normal account's number there.
    auto list = KAVTCRS::buildMuTableTCRSWithData(accounts.fundAccountSet().bytes());
    ASSERT_FALSE(list.empty());
    store.setObject(list[0], "actListTCRS");
    harness.simulator().clearRequests();

    screen->tradeWithStock(screen->m_myStock, 0, 0);
    settle();
    auto requests = harness.simulator().requests();
    ASSERT_FALSE(requests.empty());
    const SimRequest& login = requests.front();
    EXPECT_EQ(login.function, SimFunction(500, 1));
    EXPECT_TRUE(login.encrypted);
    EXPECT_FALSE(login.clearParameters.contains("trdpwd")) << "the password travels only in the envelope";
    ASSERT_TRUE(login.decryptedData);
    // rfind with position 0 looks at the start only, so this is a test for a prefix.
    EXPECT_EQ(login.decryptedData->rfind("operway=g&inputtype=", 0), 0u);
    // The normal account logs in under its own number but with the margin account's password, the
    // one stored above.
    EXPECT_NE(login.decryptedData->find("&custorgid=101&inputid=" + accounts.normalAccount + "&trdpwd=" + accounts.creditPassword),
        std::string::npos);
    EXPECT_EQ(login.decryptedData->find("&index="), std::string::npos);
    EXPECT_EQ(screen->m_linkStatus, RMQTKLineViewController::kLinkIdle);
    EXPECT_FALSE(harness.alertTexts());
    ASSERT_TRUE(app->hasLoginStockTrade());
    ASSERT_FALSE(accounts.issuedSessions().empty());
    // The stored user text is the session the simulator issued last, followed by the operating
    // way, so the login's answer has really been taken over.
    EXPECT_EQ(store.getStringForKey("tradeUserInfo"), accounts.issuedSessions().back() + "&operway=g");
    // The buy goes on to the order page.
    EXPECT_EQ(AppHarness::className(harness.topScreen()), "RMQTStockTradeViewController");
    // The copied password stays in memory only and goes with the trade secrets.
    EXPECT_EQ(store.getStringForKey("tradepassword"), accounts.creditPassword);
    EXPECT_FALSE(KAVUserDefoult::standerDefoult().getStringForKey("tradepassword"));
    clearTradeSecrets();
    EXPECT_FALSE(store.getStringForKey("tradepassword"));

    // A refused login: its message, then the trade login screen.
    app->navigationController()->popToViewController(screen.get(), false);
    harness.runUntilIdle();
    // The first part left the normal account logged in. The state is taken back, or the second
    // call would go straight on without a login.
    app->setHasLoginStockTrade(false);
    // A password the simulator does not accept, stored where the screen picks up the margin
    // account's.
    store.setString("999999", "tradeRZRQpassword");
    screen->tradeWithStock(screen->m_myStock, 1, 0);
    settle();
    auto alert = harness.alertTexts();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, SimTradeAccounts::kWrongPassword);
    harness.dismissAlerts();
    harness.runUntilIdle();
    EXPECT_EQ(AppHarness::className(harness.topScreen()), "RMQTTradeLoginViewController");
}

TEST_F(StockDetailScreenTest, ScrollingHidesTheBarPastTwentyPointsAndPinsTheTabRows)
{
    open("600000.2");
    auto& content = *screen->contentScrollView;
    // The bar goes by the distance scrolled: 20 points keep it, 21 hide it, and the way back from
    // 21 to 0 is again more than 20 points and shows it.
    content.setContentOffset(CGPointMake(0, 20));
    EXPECT_FALSE(screen->bottomView->isHidden()) << "20 points keep the bar";
    content.setContentOffset(CGPointMake(0, 21));
    EXPECT_TRUE(screen->bottomView->isHidden());
    content.setContentOffset(CGPointMake(0, 0));
    EXPECT_FALSE(screen->bottomView->isHidden()) << "back up by more than 20 points";

    // Where page one starts and ends in the content, read from the frame so that the steps below
    // hold whatever lies above it.
    double pageOne = screen->m_f10view->frame().origin.y, pageOneEnd = CGRectGetMaxY(screen->m_f10view->frame());
    content.setContentOffset(CGPointMake(0, pageOne - 3));
    EXPECT_TRUE(screen->m_FixedTabScrollView->isHidden());
    content.setContentOffset(CGPointMake(0, pageOne));
    EXPECT_FALSE(screen->m_FixedTabScrollView->isHidden());
    EXPECT_EQ(screen->m_FixedTabScrollView->frame().size.height, 38);
    // Page two's row comes in under page one's as page one leaves.
    content.setContentOffset(CGPointMake(0, pageOneEnd - 20));
    // With 20 points of page one left, both rows are in the pinned area: 38 + 38 = 76. Its own
    // offset is 38 - 20 = 18, so page one's row has moved out by exactly the part the page no
    // longer fills.
    EXPECT_EQ(screen->m_FixedTabScrollView->frame().size.height, 76);
    EXPECT_EQ(screen->m_FixedTabScrollView->contentOffset().y, 18);
    EXPECT_FALSE(screen->m_F10TabView2->isHidden());
    content.setContentOffset(CGPointMake(0, pageOneEnd));
    // The hand-over is complete: the area is one row high again and page two's row stands at its
    // top.
    EXPECT_EQ(screen->m_FixedTabScrollView->frame().size.height, 38);
    EXPECT_EQ(screen->m_F10TabView2->frame().origin.y, 0);

    // Page one's loading layout asks to skip the hand-over once; the flag is written back only as it clears.
    auto& settings = KAVUserDefoult::standerDefoult();
    content.setContentOffset(CGPointMake(0, pageOne));
    settings.setBool(true, "kline_F10_scroll");
    content.setContentOffset(CGPointMake(0, pageOneEnd - 20));
    EXPECT_EQ(screen->m_FixedTabScrollView->frame().size.height, 38) << "the hand-over is skipped";
    // The scroll that skipped the hand-over has cleared the flag, so the next move, by a single
    // point, does the hand-over as usual.
    EXPECT_FALSE(settings.getBoolForKey("kline_F10_scroll"));
    content.setContentOffset(CGPointMake(0, pageOneEnd - 19));
    EXPECT_EQ(screen->m_FixedTabScrollView->frame().size.height, 76);

    // A pinned page-one button scrolls to page one's top; a page-two one does not scroll.
    auto finance = std::dynamic_pointer_cast<UIButton>(screen->m_F10TabView->viewWithTag(RMQTKLineViewController::kPageOneTabTag + 2));
    screen->menuPressActionF(finance.get());
    EXPECT_EQ(content.contentOffset().y, pageOne);
    // Offset pageOne is the one at which scrolling pinned the row earlier; after the tap the row
    // is hidden at the same offset.
    EXPECT_TRUE(screen->m_FixedTabScrollView->isHidden());
    EXPECT_EQ(screen->getF10ViewSelectIndex(), 2);
    settle();
    // Read after settling, because the finance tab's replies can change the layout and with it the
    // offset.
    double before = content.contentOffset().y;
    auto report = std::dynamic_pointer_cast<UIButton>(screen->m_F10TabView2->viewWithTag(RMQTKLineViewController::kPageTwoTabTag + 1));
    screen->menuPressActionF2(report.get());
    EXPECT_EQ(content.contentOffset().y, before);
    EXPECT_EQ(screen->getF10View2SelectIndex(), 1);
}

TEST_F(StockDetailScreenTest, TheBuySellBarLeavesTheLastContentInViewAndATabShowsItsTop)
{
    open("600000.2");
    auto& content = *screen->contentScrollView;
    ASSERT_TRUE(screen->bottomView);
    // The bar floats over the scroll view, so the content gets a bottom inset of the bar's height.
    // Without it the last rows could not be scrolled out from under the bar.
    const double bar = screen->bottomView->frame().size.height;
    // The content ends above the floating bar: scrolled to its end, the last row stands over the bar's place.
    EXPECT_EQ(content.contentInset().bottom, bar);
    content.setContentOffset(content.maximumContentOffset());
    // The content's end measured from the top of the view: the content's height less the offset.
    const double contentEnd = content.contentSize().height - content.contentOffset().y;
    EXPECT_LE(contentEnd, screen->bottomView->frame().origin.y);
    // Back up from the end by more than 20 points: the bar shows again, over the room kept for it.
    content.setContentOffset(CGPointMake(0, content.contentOffset().y - 21));
    EXPECT_FALSE(screen->bottomView->isHidden());
    // The view has gone back 21 points from its end, so the content may now reach up to 21 points
    // under the bar and no further.
    EXPECT_LE(content.contentSize().height - content.contentOffset().y, screen->bottomView->frame().origin.y + 21);
    EXPECT_FALSE(harness.screenshot("stock-detail-end-above-bar").empty());

    // Deep in the long profile of page two, another tab shows from its top, not from the old offset.
    const double pageTwo = screen->m_f10view2->frame().origin.y;
    const double deep = content.maximumContentOffset().y;
    // The step below proves something only if the old offset lies well below the page's top; on a
    // short profile the tab would have nowhere to jump from.
    ASSERT_GT(deep, pageTwo + 100) << "the profile is longer than the screen";
    content.setContentOffset(CGPointMake(0, deep));
    auto tab = [&](int index) {
        return std::dynamic_pointer_cast<UIButton>(screen->m_F10TabView2->viewWithTag(RMQTKLineViewController::kPageTwoTabTag + index));
    };
    screen->menuPressActionF2(tab(2).get());
    // Checked before the replies come in: the jump to the page's top belongs to the tap itself.
    // After settling the offset may be smaller, when the new tab is too short to fill the view,
    // but not larger.
    EXPECT_EQ(content.contentOffset().y, pageTwo);
    settle();
    EXPECT_EQ(screen->getF10View2SelectIndex(), 2);
    EXPECT_LE(content.contentOffset().y, pageTwo);
    EXPECT_LE(content.contentOffset().y, content.maximumContentOffset().y) << "no rest over blank space";
    EXPECT_FALSE(harness.screenshot("stock-detail-diagnosis-top").empty());
    // Above the page's top a tab choice scrolls no further down; a shorter tab (or its loading layout)
    // brings the view back to the content's end.
    content.setContentOffset(CGPointMake(0, pageTwo - 100));
    screen->menuPressActionF2(tab(1).get());
    settle();
    EXPECT_LE(content.contentOffset().y, pageTwo - 100);
    EXPECT_LE(content.contentOffset().y, content.maximumContentOffset().y);
}

TEST_F(StockDetailScreenTest, PaneFillsByMarketAndTheZeroRules)
{
    using namespace chart_test;
    auto fixed = [](double v, int decimals = 2) { return Value(wire(v, decimals)); };
    // Builds the quote set around a previous close of 10, so (latest - 10) * 10 is the change in
    // percent: 9.5 gives -0.5 and -5. A latest of 0 stands for no price yet and sets the change,
    // the percentage and the high to 0 as well.
    auto quoteSet = [&](double latest) {
        RecordSetWriter quote;
        for (const char* name : { "zrsp", "zjcj", "zhd", "zdf", "cjsl", "jrkp", "cjje", "hsl", "zgcj", "zdcj" })
            quote.addColumn(kFixed, name);
        quote.addRecord({ fixed(10), fixed(latest), fixed(latest ? latest - 10 : 0), fixed(latest ? (latest - 10) * 10 : 0),
            fixed(12.5, 1), fixed(9.9), fixed(0), fixed(1.25), fixed(latest ? 10.8 : 0), fixed(9.5) });
        return quote;
    };
    // The third bid is 0 and has to show as "---" at tag 116. The first volume, 123456700 shares,
    // is 1234567 hands and shows as 123万.
    RecordSetWriter detail = detailSet({ 9.5, 9.49, 0.0, 9.47, 9.46, 9.51, 9.52, 9.53, 9.54, 9.55 },
        { 123456700, 200, 300, 400, 500, 600, 700, 800, 900, 1000 });

    struct Case {
        const char* entry;
        double latest;
        const char* price, *change, *percent, *volume, *high, *low;
        const char* bid1Volume, *bid2;
    };
    const Case cases[] = {
        // A fall: green, no sign; a zero level price "---"; the market value in the share count's magnitude.
        { "600000.2", 9.5, "9.50", "-0.50", "-5.00%", "12.5万手", "10.80", "9.50", "123万", "9.49" },
        // Shanghai-Hong Kong connect: only the best levels.
        { "600000.6", 9.5, "9.50", "-0.50", "-5.00%", "12.5万手", "10.80", "9.50", "123万", "---" },
        // An index quoting 0: the previous close as the price, no change.
        { "000001.2", 0, "10.00", "0", "0.00%", "12.5万手", "", "", "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        std::string entry = c.entry;
        // The connect entry is put together by hand with market 6 and class 3; the others come
        // from the simulator's list.
        auto stock = entry == "600000.6" ? std::make_shared<KAVStock>("600000", "连接", 6, 3) : stockOf(entry);
        harness.simulator().clearRequests();
        screen = std::make_shared<RMQTKLineViewController>();
        screen->initWithKAVStock(stock);
        app->navigationController()->pushViewController(screen, false);
        settle();
        harness.dismissAlerts();
        // The setters find the sets by place: the quote first and the detail figures third. The
        // second stays empty but has to be there, or the detail would move up.
        auto sets = rmqtSets({ quoteSet(c.latest), RecordSetWriter(), detail });
        screen->setTopViewWithData(sets);
        screen->setNewTopAndWuDangData(sets);
        if (entry != "000001.2")
            screen->setZGAndZDBaseData(sets);
        screen->setMidView2PartWithData(sets);
        EXPECT_EQ(top(100), c.price);
        EXPECT_EQ(top(101), c.change);
        EXPECT_EQ(top(102), c.percent);
        EXPECT_EQ(top(104), c.volume);
        if (entry == "000001.2") {
            // An index ends here: its row in the table has empty texts for the high, the low and
            // the levels, and those are not compared.
            EXPECT_TRUE(screen->m_bHKIndexFlag);
            EXPECT_EQ(label(screen->m_topView, 101)->textColor(), UIColor::whiteColor());
            continue;
        }
        EXPECT_TRUE(label(screen->m_topView, 100)->textColor().isPatternOfImage("stocklist_bg_green.png"));
        EXPECT_EQ(trend(141), c.high);
        // The colour compares with the previous close of 10: the high 10.80 lies above it and is
        // red, the low 9.50 below it and is green.
        EXPECT_EQ(label(screen->m_treadFullView, 141)->textColor(), UIColor::rgb255(201, 69, 78));
        EXPECT_EQ(trend(142), c.low);
        EXPECT_EQ(label(screen->m_treadFullView, 142)->textColor(), UIColor::rgb255(62, 159, 52));
        // The turnover comes from the quote set, which holds 0; the 3.2 in the detail set does not
        // stand in for it.
        EXPECT_EQ(trend(161), "---") << "no turnover";
        EXPECT_EQ(trend(162), "---") << "no P/E";
        EXPECT_EQ(trend(143), "117.23亿") << "9.50 x 12.34亿";
        // The same price times the other share count: 9.50 x 5.5万 = 52.25万.
        EXPECT_EQ(trend(170), "52.25万");
        EXPECT_EQ(trend(151), "3.0万手");
        EXPECT_EQ(trend(124), c.bid1Volume);
        EXPECT_EQ(trend(115), c.bid2);
        EXPECT_EQ(trend(116), "---");
    }
}

// A money text ("13.8万", "3.68亿", "950") as a number, and half of its last digit: what its rounding hides.
struct ShownNumber {
    // NAN marks a text that is no number. Comparisons with it are false, so the checks that use it
    // fail instead of passing on a zero.
    double value { NAN };
    double slack { 0 };
};
ShownNumber shownNumber(std::string text)
{
    double magnitude = 1;
    // The order matters: "万亿" also ends in "亿", so the longer suffix has to be tried first, or 2万亿
    // would leave "2万" behind and not read as a number.
    for (const auto& [suffix, times] : { std::pair<std::string, double> { "万亿", 1e12 }, { "亿", 1e8 }, { "万", 1e4 } }) {
        if (text.ends_with(suffix)) {
            text.resize(text.size() - suffix.size());
            magnitude = times;
            break;
        }
    }
    const size_t point = text.find('.');
    const int decimals = point == std::string::npos ? 0 : int(text.size() - point - 1);
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    // The whole text has to be used up; a leftover unit or "---" gives the empty result.
    if (text.empty() || end != text.c_str() + text.size())
        return {};
    // For "3.68亿" the value is 368000000 and the slack half of 0.01亿, that is 500000.
    return { number * magnitude, 0.5 * magnitude / std::pow(10.0, decimals) };
}

// The quote panes of a share over loopback: 成交量 in 手 (股 in Hong Kong) is the day's volume, and
// 成交额 over it is a price of the day; 外盘 and 内盘 make it up; the full-screen chart's title shows it too.
TEST_F(StockDetailScreenTest, VolumesShowInTheirLabelledUnitAndAgreeWithTheAmountAndPrices)
{
    struct Case {
        const char* entry;
        const char* unit;
        double shares; // in one unit
    } cases[] = { { "600000.2", "手", 100 }, { "000001.1", "手", 100 }, { "00700.3", "股", 1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        open(c.entry);
        harness.dismissAlerts();
        const std::string volumeText = top(104);
        ASSERT_TRUE(volumeText.ends_with(c.unit)) << volumeText;
        // The unit is cut off by its length in bytes, since a Chinese character takes several of
        // them in the text.
        const ShownNumber volume = shownNumber(volumeText.substr(0, volumeText.size() - std::string(c.unit).size()));
        const ShownNumber amount = shownNumber(trend(161));
        const double high = std::strtod(trend(141).c_str(), nullptr), low = std::strtod(trend(142).c_str(), nullptr);
        ASSERT_GT(volume.value, 0) << volumeText;
        ASSERT_GT(amount.value, 0) << trend(161);
        ASSERT_GT(low, 0);
        // The simulator's own day so far, in the unit the label names.
        auto& market = harness.simulator().market();
        const SimQuote quote = market.universe().quote(*market.findEntry(c.entry), harness.clock().now());
        // Besides the text's own rounding, half a unit is allowed for shares that do not fill a
        // whole hand.
        EXPECT_NEAR(volume.value, quote.volume / c.shares, volume.slack + 0.5);
        // 成交额 / (成交量 x shares) lies within the day's prices, as far as the texts' rounding allows.
        const double least = (amount.value - amount.slack) / ((volume.value + volume.slack) * c.shares);
        // The two bounds pair the smallest amount with the largest volume and the other way round.
        // 3.68亿 over 12.5万手 gives 367500000 / 12550000 = 29.28 to 368500000 / 12450000 = 29.60,
        // and this range has to meet the day's low and high.
        const double most = (amount.value + amount.slack) / ((volume.value - volume.slack) * c.shares);
        EXPECT_GE(most, low - 0.005) << trend(161) << " / " << volumeText;
        EXPECT_LE(least, high + 0.005) << trend(161) << " / " << volumeText;
        for (int tag : { 151, 152 })
            EXPECT_TRUE(trend(tag).ends_with(c.unit)) << trend(tag);
        const ShownNumber outer = shownNumber(trend(151).substr(0, trend(151).size() - std::string(c.unit).size()));
        const ShownNumber inner = shownNumber(trend(152).substr(0, trend(152).size() - std::string(c.unit).size()));
        // Adds the rounding of the three texts, plus one unit because each part may itself have
        // been brought to whole units.
        EXPECT_NEAR(outer.value + inner.value, volume.value, outer.slack + inner.slack + volume.slack + 1);

        // A double tap on the trend opens the full-screen chart, whose title shows the same volume.
        ASSERT_TRUE(harness.tap(*screen->m_treadView));
        ASSERT_TRUE(harness.tap(*screen->m_treadView));
        harness.runUntilIdle();
        auto full = std::dynamic_pointer_cast<RMQTFullKlineViewController>(app->navigationController()->topViewController());
        ASSERT_TRUE(full) << "the double tap opens the full-screen chart";
        settle();
        auto title = std::dynamic_pointer_cast<UILabel>(full->view()->viewWithTag(RMQTFullKlineViewController::kVolumeTag));
        ASSERT_TRUE(title);
        EXPECT_EQ(title->text(), volumeText);
        // Goes back to the detail screen, so the next entry opens from there and not from on top
        // of the full-screen chart.
        full->exitFullScreen();
        settle();
    }
}

TEST_F(StockDetailScreenTest, FiveLevelPricesUpToFourIntegerDigitsShowWholeInTheirColumns)
{
    open("600000.2");
    harness.dismissAlerts();
    struct Case {
        std::vector<double> prices;
        std::vector<int64_t> shares;
    } cases[] = {
        { { 145.74, 145.73, 145.72, 145.71, 145.70, 145.75, 145.76, 145.77, 145.78, 145.79 }, { 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000 } },
        { { 9999.98, 9999.97, 9999.96, 9999.95, 9999.94, 9999.99, 1000.00, 1000.01, 1000.02, 1000.03 },
            { 99999900, 88888800, 7777700, 666600, 55500, 4400, 300, 99999900, 100, 100 } },
    };
    for (const Case& c : cases) {
        // Only the third set is filled; the five levels are read from it and the two before it
        // just keep its place.
        auto sets = chart_test::rmqtSets({ RecordSetWriter(), RecordSetWriter(), detailSet(c.prices, c.shares) });
        screen->setNewTopAndWuDangData(sets);
        // Forces the layout now, so the frames measured below belong to the new texts.
        screen->view()->layoutIfNeeded();
        // Twenty labels: the ten prices at 114-123 and the ten volumes at 124-133. Each has to be
        // free of an ellipsis, fit its own width in the font it is drawn with, and end inside the
        // pane.
        for (int tag = 114; tag <= 133; ++tag) {
            auto shown = label(screen->m_treadFullView, tag);
            ASSERT_TRUE(shown) << tag;
            EXPECT_EQ(shown->text().find("…"), std::string::npos) << tag;
            const double drawn = TextLayout::sizeOfText(shown->text(), shown->fontForDrawing()).width;
            EXPECT_LE(drawn, shown->bounds().size.width + 0.5) << tag << " " << shown->text();
            EXPECT_LE(CGRectGetMaxX(shown->frame()), screen->m_treadFullView->bounds().size.width) << tag;
        }
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", c.prices[0]);
        EXPECT_EQ(trend(114), text);
    }
    harness.screenshot("stock-detail-five-levels-four-digits");
}

} // namespace

namespace {

// With the server gone, the refresh ticks go on failing, and the screen shows one network alert however
// many ticks fail while it is up; a reply takes it away, and so does a tap, after which the next failure
// shows it once again.
TEST_F(StockDetailScreenTest, ARefreshErrorAlertShowsOnceWhileItIsUp)
{
    open("600000.2");
    // Collects the titles of all alerts on show, so a comparison with a list of one also proves
    // that no second alert lies beneath the first.
    auto shownAlerts = [] {
        std::vector<std::string> titles;
        for (auto& alert : UIAlertView::visibleAlerts())
            titles.push_back(alert->title());
        return titles;
    };
    // The condition is never true, so the clock runs the whole time: count intervals and half a
    // second more, which gives count ticks.
    auto ticks = [&](int count) {
        harness.runWithClockUntil([] { return false; }, count * kDetailRefreshSeconds + 0.5);
        settle();
    };
    const std::vector<std::string> one { "网络故障,请刷新!" };

    // The count of -1 keeps the fault in force for request after request, until clearFaults takes
    // it away.
    harness.simulator().addFault(SimFault(SimFault::Kind::DropConnection, -1));
    harness.simulator().clearRequests();
    ticks(4);
    EXPECT_EQ(shownAlerts(), one);
    // Kept to show that requests still go out while the alert is up; a refresh that stopped would
    // also leave just one alert.
    const size_t tried = harness.simulator().requestCount();
    ticks(3);
    EXPECT_EQ(shownAlerts(), one);
    EXPECT_GT(harness.simulator().requestCount(), tried) << "the refresh goes on under the alert";

    // The server answers again: the alert goes by itself.
    harness.simulator().clearFaults();
    ticks(1);
    EXPECT_TRUE(shownAlerts().empty());

    harness.simulator().addFault(SimFault(SimFault::Kind::DropConnection, -1));
    ticks(2);
    EXPECT_EQ(shownAlerts(), one);
    ASSERT_TRUE(harness.tapAlertButton("确定"));
    harness.runUntilIdle();
    EXPECT_TRUE(shownAlerts().empty());
    // The tap has closed the alert but the fault is still there, so the next failing tick shows it
    // again, and the ones after it add none.
    ticks(3);
    EXPECT_EQ(shownAlerts(), one);
    harness.simulator().clearFaults();
}


// The finance tab and the quote panes of one company, over loopback: the page's figures fit each other
// (基本每股收益 x 股本 = 净利润, 每股净资产 x 股本 = the equity, assets = liabilities + equity) and the
// panes' 市盈率 is the shown price over the shown 基本每股收益, its 市值 the price times the 股本; a company
// with a loss shows no P/E.
TEST_F(StockDetailScreenTest, FinanceTabFiguresFitEachOtherAndTheQuotePanes)
{
    const auto& universe = harness.simulator().market().universe();
    std::string profitable, lossMaking;
    for (const auto& instrument : universe.instruments()) {
        if (instrument.classid != SimClassId::AShare)
            continue;
        auto figures = SimFundamentals::of(universe, instrument);
        // The reference picks which of the two names to fill, and the empty check keeps the first
        // share of each kind. Earnings of exactly 0 would count as loss-making.
        std::string& entry = figures->perShare.basicEps > 0 ? profitable : lossMaking;
        if (entry.empty())
            entry = instrument.code + "." + std::to_string(instrument.market);
    }
    ASSERT_FALSE(profitable.empty());
    ASSERT_FALSE(lossMaking.empty());
    for (const std::string& entry : { profitable, lossMaking }) {
        SCOPED_TRACE(entry);
        open(entry);
        harness.dismissAlerts();
        // The user scrolls down to the company data and taps its finance tab.
        screen->contentScrollView->setContentOffset(CGPointMake(0, screen->m_f10view->frame().origin.y - 60));
        harness.runUntilIdle();
        std::shared_ptr<UIButton> tab;
        // Walks the view tree by calling itself, which is why it is a std::function held by
        // reference. Only a button that is really on the screen counts, since the tap below has to
        // reach it.
        std::function<void(const UIView&)> findTab = [&](const UIView& v) {
            for (auto& child : v.subviews()) {
                if (auto button = std::dynamic_pointer_cast<UIButton>(child); button && button->currentTitle() == "财务" && AppHarness::isOnScreen(*button))
                    tab = button;
                findTab(*child);
            }
        };
        findTab(*screen->m_f10view);
        ASSERT_TRUE(tab);
        ASSERT_TRUE(harness.tap(*tab));
        settle();
        EXPECT_EQ(screen->getF10ViewSelectIndex(), 2);

        std::map<std::string, double> rows;
        for (auto& child : screen->m_f10view->financeView->subviews()) {
            // Reads each row as title and number; strtod stops at the first character that is not
            // part of the number.
            if (auto row = std::dynamic_pointer_cast<RMQTFinanceDetailCell>(child))
                rows[row->m_lblTitle()->text()] = std::strtod(row->m_lblValue()->text().c_str(), nullptr);
        }
        // Indexing the map gives 0 for a title that is not there, so the rows are first shown to
        // exist; otherwise 0 would agree with 0 in the checks below.
        ASSERT_EQ(rows.count("基本每股收益"), 1u);
        ASSERT_GT(rows["股本"], 0);
        // The statements show 万元 to three decimals, the per-share figures yuan to four.
        EXPECT_NEAR(rows["基本每股收益"] * rows["股本"], rows["净利润"], 0.0015);
        EXPECT_NEAR(rows["每股净资产"] * rows["股本"], rows["归属于上市公司股东权益合计"], 0.0015);
        // Three figures, each rounded to three decimals and so off by at most 0.0005, which adds
        // up to 0.0015.
        EXPECT_NEAR(rows["资产总计"], rows["负债合计"] + rows["归属于上市公司股东权益合计"], 0.0015);
        EXPECT_NEAR(rows["营业总收入"] - rows["营业总成本"] + rows["投资收益"], rows["营业利润"], 0.0015);
        EXPECT_EQ(rows["每股营业收入"], rows["每股营业总收入"]);
        EXPECT_GT(rows["每股营业收入"], 0);

        const double price = std::strtod(top(100).c_str(), nullptr);
        ASSERT_GT(price, 0);
        if (rows["基本每股收益"] > 0) {
            // The P/E is shown to two decimals, so it may differ from the quotient by 0.005; the
            // rest covers the floating-point error.
            EXPECT_NEAR(std::strtod(trend(162).c_str(), nullptr), price / rows["基本每股收益"], 0.0051) << trend(162);
        } else {
            EXPECT_EQ(trend(162), "---");
        }
        // 市值 in 亿: the price times the share capital of 万股.
        ASSERT_TRUE(trend(143).ends_with("亿")) << trend(143);
        // The capital is in 万股, so dividing by 1e4 gives 亿: a price of 10 and 50000万股 make 50亿.
        // The tolerance covers the shown value's two decimals and the capital's own rounding times
        // the price.
        EXPECT_NEAR(std::strtod(trend(143).c_str(), nullptr), price * rows["股本"] / 1e4, 0.0051 + price * 0.005 / 1e4) << trend(143);
        harness.screenshot(rows["基本每股收益"] > 0 ? "stock-detail-finance-profit" : "stock-detail-finance-loss");
    }
}

}
