// The history-day sheet end to end over loopback HTTP: a screen hosts the older K-line chart and sends its
// request to the simulator's 31000/2; the history button under the cross-hair opens the sheet, which asks
// 31000/1 for that past day and shows it; swipes go to the neighbouring days (not while the cursor is on,
// not past either end); an undecodable reply and a transport failure end the sheet with their messages.
#include "network/KAVNetwork.h"
#include "network/KAVTCRS.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDialogWindow.h"
#include "platform/ui/UINavigationController.h"
#include "shell/AppDelegate.h"
#include "shell/KAVViewControllers.h"
#include "shell/RMQTNavigationController.h"
#include "sim/BrokerSimulator.h"
#include "platform/ui/UIAlertView.h"
#include "stock/chartviews/KAVChartSheet.h"
#include "stock/chartviews/KAVFSView.h"
#include "stock/chartviews/KAVKXView.h"
#include "tests/stock/ChartTestSupport.h"
#include "tests/support/AppHarness.h"
#include "uikit/KAVActionTitleLabel.h"

#include <gtest/gtest.h>

using chart_test::alertTitles;

namespace {

// 2026-01-05 (a Monday) 13:10 in Beijing.
constexpr double kSheetAfternoon = 1767589800;

// Plays an owner of the chart: places it, sends its request with the instrument, hands it each reply.
class KLineHost : public KAVViewControllers {
public:
    void viewWillDidLoad() override
    {
        chart = std::make_shared<KAVKXView>(CGRectMake(0, 0, 320, 400));
        contentView->addSubview(chart);
    }
    std::optional<std::string> buildRequestString() override { return *chart->requestStringWithMFunc(31000, 2) + "&code=600000.2"; }
    void parsResponseWithData(const Bytes& data, int) override
    {
        chart->parseHQData(KAVTCRS::buildMuTableTCRSWithData(data));
        ++replies;
    }

    std::shared_ptr<KAVKXView> chart;
    int replies { 0 };
};

class ChartSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = harness.launchToFirstScreen();
        harness.clock().setNow(kSheetAfternoon);
        host = std::make_shared<KLineHost>();
        app->navigationController()->pushViewController(host, false);
        harness.runUntilIdle();
        host->makeRequest();
        ASSERT_TRUE(harness.runUntil([&] { return host->replies > 0; }));
        harness.runUntilIdle();
    }

    std::shared_ptr<KAVFSExtendView> sheetChart() const
    {
        auto charts = harness.findViews<KAVFSExtendView>();
        return charts.empty() ? nullptr : charts.front();
    }
    // Opens the sheet with the cross-hair on the shown bar, as the user does.
    std::shared_ptr<KAVFSExtendView> openSheet(int64_t bar)
    {
        host->chart->setShowCursor(true);
        host->chart->setCursorIndex(bar);
        host->chart->setNeedsDisplay();
        harness.screenshot("older_kline_before_history");
        EXPECT_FALSE(host->chart->fsButton()->isHidden());
        harness.tap(*host->chart->fsButton());
        harness.runUntil([&] { return sheetChart() && sheetChart()->baseHQRS(); });
        harness.runUntilIdle();
        return sheetChart();
    }
    std::string dateOfBar(int64_t k) const
    {
        KAVTCRS& bars = *host->chart->chartHQRS();
        bars.moveToIndex(k);
        std::string date = bars.toStringWithFieldName("da").value_or("");
        bars.fetchFirst();
        return date;
    }
    // A swipe across the sheet chart's price area (dx < 0 to the left) or a tap in it.
    void gesture(KAVFSView& chart, double dx)
    {
        CGPoint centre = AppHarness::screenCentre(chart);
        CGRect L = chart.lineRect();
        CGPoint middle = CGPointMake(centre.x - CGRectGetMidX(chart.bounds()) + CGRectGetMidX(L),
            centre.y - CGRectGetMidY(chart.bounds()) + CGRectGetMidY(L));
        if (dx == 0)
            harness.tapAt(middle);
        else
            harness.drag(CGPointMake(middle.x - dx / 2, middle.y), CGPointMake(middle.x + dx / 2, middle.y));
        harness.runUntilIdle();
    }
    size_t historyRequests()
    {
        size_t n = 0;
        for (auto& r : harness.simulator().requests())
            n += r.function == SimFunction(31000, 1);
        return n;
    }
    // Waits for the sheet's next reply (a new point set) and lets the day's transition finish.
    bool nextDay(const std::shared_ptr<KAVTCRS>& shown)
    {
        bool ok = harness.runUntil([&] { return sheetChart() && sheetChart()->chartHQRS() != shown; });
        harness.wait(KAVChartSheet::kTransitionSeconds + 0.05);
        return ok;
    }
    std::string titleText() const
    {
        for (auto& label : harness.findViews<KAVActionTitleLabel>())
            return label->text();
        return "";
    }

    AppHarness harness;
    std::shared_ptr<AppDelegate> app;
    std::shared_ptr<KLineHost> host;
};

TEST_F(ChartSheetTest, HistoryDayFromTheKLineChartAndSwipesToItsNeighbours)
{
    auto kline = harness.simulator().lastRequest();
    ASSERT_TRUE(kline);
    EXPECT_EQ(kline->function, SimFunction(31000, 2));
    for (auto [name, value] : { std::pair { "direct", "1" }, { "time", "0" }, { "type", "513" }, { "date", "0" }, { "count", "320" },
             { "techname", "" }, { "code", "600000.2" } })
        EXPECT_EQ(kline->parameters.valueOr(name), value) << name;
    KAVKXView& chart = *host->chart;
    EXPECT_EQ(chart.allPoints(), 320);
    EXPECT_FALSE(chart.stkName().empty()) << "the simulator names the instrument";
    EXPECT_EQ(chart.stKCode(), "600000");

    const int64_t bar = 10;
    const int64_t k = chart.beginPoint() + bar;
    auto day = openSheet(bar);
    ASSERT_TRUE(day);
    EXPECT_TRUE(alertTitles().empty());

    // The request as the chart writes it, in its order, for the bar's day.
    auto sent = harness.simulator().lastRequest();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->function, SimFunction(31000, 1));
    std::vector<std::pair<std::string, std::string>> expected { { "tc_mfuncno", "31000" }, { "tc_sfuncno", "1" }, { "addup", "0" },
        { "close_xxld", "1" }, { "freq", "2" }, { "time", "0" }, { "date", dateOfBar(k) }, { "maxvol", "999999999" }, { "code", "600000.2" } };
    std::vector<std::pair<std::string, std::string>> pairs;
    bool started = false;
    for (auto& [name, value] : sent->parameters.pairs()) {
        started = started || name == "tc_mfuncno";
        if (started && pairs.size() < expected.size())
            pairs.emplace_back(name, value);
    }
    EXPECT_EQ(pairs, expected);

    // The whole past day, without radar; change worked out from the prices.
    EXPECT_TRUE(day->isHistory());
    EXPECT_EQ(day->chartHQRS()->rowsAffected(), 121);
    EXPECT_FALSE(day->needDJ());
    EXPECT_TRUE(day->LDDict().empty());
    EXPECT_EQ(titleText(), "历史分时\n" + chart.stkName() + "-" + dateOfBar(k));
    harness.screenshot("older_history_day_sheet");

    // A swipe to the left shows the next day; to the right the one before.
    size_t before = historyRequests();
    auto shown = day->chartHQRS();
    gesture(*day, -120);
    ASSERT_TRUE(nextDay(shown));
    EXPECT_EQ(historyRequests(), before + 1);
    EXPECT_EQ(harness.simulator().lastRequest()->parameters.valueOr("date"), dateOfBar(k + 1));
    EXPECT_EQ(titleText(), "历史分时\n" + chart.stkName() + "-" + dateOfBar(k + 1));
    shown = day->chartHQRS();
    gesture(*day, 120);
    ASSERT_TRUE(nextDay(shown));
    EXPECT_EQ(historyRequests(), before + 2);
    EXPECT_EQ(harness.simulator().lastRequest()->parameters.valueOr("date"), dateOfBar(k));

    // With the cursor on (a tap in the price area) swipes are ignored.
    gesture(*day, 0);
    EXPECT_TRUE(day->showCursor());
    gesture(*day, -120);
    harness.runUntilIdle();
    EXPECT_EQ(historyRequests(), before + 2);
    gesture(*day, 0);
    EXPECT_FALSE(day->showCursor());

    // Cancelling ends the sheet.
    ASSERT_TRUE(harness.findButton("取消"));
    harness.tap(*harness.findButton("取消"));
    harness.runUntilIdle();
    EXPECT_FALSE(sheetChart());
}

TEST_F(ChartSheetTest, NoSwipePastTheNewestDay)
{
    auto day = openSheet(host->chart->pagePoints() - 1);
    ASSERT_TRUE(day);
    size_t before = historyRequests();
    gesture(*day, -120);
    harness.runUntilIdle();
    EXPECT_EQ(historyRequests(), before) << "the newest bar has no next day";
}

TEST_F(ChartSheetTest, UndecodableReplyAndTransportFailureEndTheSheet)
{
    auto day = openSheet(3);
    ASSERT_TRUE(day);
    // A body that promises five columns and ends: not one set can be read from it.
    const Bytes broken { 5, 0, 0, 0, 1 };
    ASSERT_TRUE(KAVTCRS::buildMuTableTCRSWithData(broken).empty());
    harness.simulator().setHandler(31000, 1, [broken](const SimRequest&) {
        SimReply reply;
        reply.rawBody = broken;
        return reply;
    });
    gesture(*day, -120);
    ASSERT_TRUE(harness.runUntil([&] { return !alertTitles().empty(); }));
    EXPECT_EQ(alertTitles(), std::vector<std::string> { "数据解析错误！" });
    harness.dismissAlerts();
    harness.runUntilIdle();
    EXPECT_FALSE(sheetChart()) << "the sheet is taken away";

    harness.simulator().restoreStandardHandlers();
    day = openSheet(3);
    ASSERT_TRUE(day);
    harness.simulator().addFault(SimFault(SimFault::Kind::DropConnection, 20, SimFunction(31000, 1)));
    size_t before = historyRequests();
    gesture(*day, 120);

    // Each failure is in before the clock moves on to the retry it schedules.
    ASSERT_TRUE(harness.runWithClockUntil([&] { return !alertTitles().empty(); }));
    EXPECT_FALSE(alertTitles().front().empty());
    EXPECT_GT(historyRequests(), before + 1) << "the channel tried again before giving up";
    harness.dismissAlerts();
    harness.runUntilIdle();
    EXPECT_FALSE(sheetChart()) << "the sheet is dismissed";
}

TEST_F(ChartSheetTest, DismissalDropsThePendingRequest)
{
    auto day = openSheet(3);
    ASSERT_TRUE(day);
    harness.simulator().addFault(SimFault::delayed(1.0, 1, SimFunction(31000, 1)));
    auto shown = day->chartHQRS();
    gesture(*day, 120);
    EXPECT_TRUE(KAVNetwork::shareNetwork().isNetWorking());
    harness.tap(*harness.findButton("取消"));
    harness.runUntilIdle();
    EXPECT_FALSE(KAVNetwork::shareNetwork().isNetWorking());
    EXPECT_FALSE(sheetChart());
    // The late answer (once every transfer is over) reaches no one.
    ASSERT_TRUE(harness.waitForReplies());
    EXPECT_EQ(day->chartHQRS(), shown);
    EXPECT_TRUE(alertTitles().empty());
}

} // namespace
