// The K-line view on a screen, end to end: the screen builds its request by asking the view and
// appending the stock code, sends it over loopback to the simulator's 31000/2, hands the reply's record
// sets to the view, and the user sees the market's price path: candles, averages, a volume pane, a MACD
// pane and the cross-hair of a long press.
#include "engine/RMQTKLineView.h"
#include "network/KAVUIFactory.h"
#include "network/RMQTTCRS.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"
#include "shell/AppDelegate.h"
#include "shell/KAVViewControllers.h"
#include "shell/RMQTNavigationController.h"
#include "sim/BrokerSimulator.h"
#include "platform/foundation/TextEncoding.h"
#include "sim/SimKLines.h"
#include "tests/support/AppHarness.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Plays the stock detail screen's part: two chart views (volume above, MACD below), one request at a
// time for the view the test picks.
class KLineScreen : public KAVViewControllers {
public:
    void viewWillDidLoad() override
    {
        for (int i = 0; i < 2; ++i) {
            auto view = std::make_shared<RMQTKLineView>(CGRectMake(0, 4 + i * 250, 320, 240), 1);
            view->CreateChart();
            view->setBackgroundColor(UIColor::whiteColor());
            contentView->addSubview(view);
            views.push_back(view);
        }
    }
    std::optional<std::string> buildRequestString() override
    {
        return views[size_t(active)]->requestStringWithMFunc(31000, 2) + "&code=" + code + "&index=0";
    }
    void parsResponseWithData(const Bytes& data, int) override
    {
        views[size_t(active)]->ParseData(RMQTTCRS::buildMuTableRMQTTCRSWithData(data));
        views[size_t(active)]->setNeedsDisplay();
        ++replies;
    }

    std::vector<std::shared_ptr<RMQTKLineView>> views;
    int active { 0 };
    int replies { 0 };
    std::string code { "600000.2" };
};

void setConfig(const char* key, Value value)
{
    auto config = KAVUIFactory::GetCfg();
    ASSERT_TRUE(config);
    config->set(key, std::move(value));
    ASSERT_TRUE(KAVUIFactory::SaveConfig(config));
}

class KLineScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = harness.launchToFirstScreen();
        resetKLineGlobalsForTesting();
        setConfig("KLineCircleType", Value(RMQTKLineView::kDailyPeriod));
        g_iShowDateTag = 1; // the detail screen's daily period carries the month-day tag
        screen = std::make_shared<KLineScreen>();
        app->navigationController()->pushViewController(screen, false);
        harness.runUntilIdle();
    }
    void TearDown() override { resetKLineGlobalsForTesting(); }

    // Sends the view's request with the indicator and waits for its reply.
    void request(int view, const char* indicator)
    {
        setConfig("KLineIndexType", Value(indicator));
        screen->active = view;
        int before = screen->replies;
        screen->makeRequest();
        ASSERT_TRUE(harness.runUntil([&] { return screen->replies > before; }));
        harness.runUntilIdle();
    }

    AppHarness harness;
    std::shared_ptr<AppDelegate> app;
    std::shared_ptr<KLineScreen> screen;
};

TEST_F(KLineScreenTest, DailyChartFromTheSimulatorWithVolumeMacdAndCrossHair)
{
    request(0, "");
    auto sent = harness.simulator().lastRequest();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->function, SimFunction(31000, 2));
    EXPECT_EQ(sent->parameters.valueOr("type"), "513");
    EXPECT_EQ(sent->parameters.valueOr("data"), "0");
    EXPECT_FALSE(sent->parameters.contains("date"));
    EXPECT_EQ(sent->parameters.valueOr("count"), "320");
    EXPECT_EQ(sent->parameters.valueOr("techname", "absent"), "");
    EXPECT_EQ(sent->parameters.valueOr("code"), "600000.2");
    request(1, "MACD");
    EXPECT_EQ(harness.simulator().lastRequest()->parameters.valueOr("techname"), "MACD");

    // What the user sees is the market's path for the code: the newest 39 of 320 days, the last selected.
    const SimMarket& market = harness.simulator().market();
    auto bars = SimKLines::bars(market.universe(), *market.findEntry("600000.2"), 513, 320, harness.clock().now());
    for (auto& view : screen->views) {
        const CKLineDraw& draw = view->m_kLineDraw;
        ASSERT_EQ(draw.m_kLineData.m_iCur, 320);
        EXPECT_EQ(draw.m_iNodeCountPerScreen, 39);
        EXPECT_EQ(draw.m_startPos, 281);
        EXPECT_FLOAT_EQ(draw.m_kLineData.m_pData[319].m_fClose, float(bars.back().close));
        EXPECT_FLOAT_EQ(draw.m_kLineData.m_pData[0].m_fOpen, float(bars[SimKLines::kWarmUp].open));
        EXPECT_GT(draw.m_kLineData.m_pData[319].m_fMA30, 0) << "averages are warmed up";
    }
    EXPECT_EQ(screen->views[1]->m_kLineDraw.m_sIndexType, "MACD");
    EXPECT_NE(screen->views[1]->m_kLineDraw.m_kLineData.m_pData[319].m_fIndex2, 0);

    // A later request of the same view names the parameter "date".
    request(0, "");
    EXPECT_EQ(harness.simulator().lastRequest()->parameters.valueOr("date"), "0");
    EXPECT_FALSE(harness.simulator().lastRequest()->parameters.contains("data"));

    // The owner's zoom-out button three times: 79 candles; a long press on the lower chart's candle.
    for (auto& view : screen->views) {
        for (int i = 0; i < 3; ++i)
            view->zoomOut();
        EXPECT_EQ(view->m_kLineDraw.m_iNodeCountPerScreen, 79);
    }
    auto& macd = screen->views[1];
    macd->setTouch();
    // The candles' places are those of the last redraw.
    macd->m_kLineDraw.OnDraw({ 0, 0, 320, 250 }, nullptr);
    int node = 60;
    CGPoint inView { double(macd->m_kLineDraw.m_ChartGridPrice.GetNodeCenter(node)), 90 };
    CGPoint inWindow = macd->convertPointToView(inView, nullptr);
    auto window = harness.keyWindow();
    window->sendTouch(1, UITouchPhase::Began, inWindow);
    harness.wait(0.3);
    EXPECT_TRUE(macd->m_isShowCurKLine);
    EXPECT_EQ(macd->m_kLineDraw.m_iCurKLine, 320 - 79 + node);
    int date = bars[size_t(SimKLines::kWarmUp + 320 - 79 + node)].date;
    EXPECT_EQ(g_iCurMonth, date / 100 % 100);
    EXPECT_EQ(g_iCurDay, date % 100);

    std::string path = harness.screenshot("kline-daily-320-volume-macd-crosshair");
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(std::filesystem::exists(path));

    window->sendTouch(1, UITouchPhase::Ended, inWindow);
    harness.runUntilIdle();
    EXPECT_FALSE(macd->m_isShowCurKLine) << "lifting the finger hides the cross-hair";
}

TEST_F(KLineScreenTest, EveryPeriodAndIndicatorIsAnswered)
{
    auto& view = screen->views[0];
    const char* const indicators[] = { "", "MACD", "KDJ", "RSI", "WR", "BOLL", "DMA", "AROON", "CCI", "SAR" };
    for (int period = 0; period < RMQTKLineView::kPeriodCount; ++period) {
        view->setM_kLineTypeIndex(period);
        const char* indicator = indicators[period % 10];
        SCOPED_TRACE(std::to_string(period) + " " + indicator);
        request(0, indicator);
        // Quarters, half years and years reach back to the exchanges' first days only.
        if (period < 8)
            EXPECT_EQ(view->m_kLineDraw.m_kLineData.m_iCur, 320);
        else
            EXPECT_LT(view->m_kLineDraw.m_kLineData.m_iCur, 320);
        EXPECT_GT(view->m_kLineDraw.m_kLineData.m_iCur, 30);
        EXPECT_EQ(std::u16string(view->m_kLineDraw.m_szCircleType), utf8ToUtf16(view->m_KXTypes[period].KAVKXType_NAME));
        EXPECT_FALSE(harness.alertTexts());
    }
}

TEST_F(KLineScreenTest, ServerErrorIsShownAndKeepsTheChart)
{
    request(0, "");
    screen->code = "";
    request(0, "");
    // The simulator answers a request without a code with one error set.
    auto alert = harness.alertTexts();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "缺少股票代码");
    EXPECT_EQ(screen->views[0]->m_kLineDraw.m_kLineData.m_iCur, 320);
}

} // namespace
