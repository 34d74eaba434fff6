// The trend view on a screen, end to end: the screen builds its request by asking the view and appending
// the stock code, sends it over loopback to the simulator's 31000/1, hands the reply's record sets to the
// view, and the user sees the day so far: the points the server sent, the ones the view filled in, the
// price and average lines, the volume bars and the cross-hair of a long press.
#include "engine/RMQTTreadView.h"
#include "network/RMQTTCRS.h"
#include "platform/foundation/TextEncoding.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"
#include "shell/AppDelegate.h"
#include "shell/KAVViewControllers.h"
#include "shell/RMQTNavigationController.h"
#include "sim/BrokerSimulator.h"
#include "sim/SimTrend.h"
#include "tests/support/AppHarness.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// 2026-01-05 (a Monday) 13:10 in Beijing.
constexpr double kAfternoon = 1767589800;

struct TreadPopupRecorder : RMQTTreadViewTarget {
    void popupTreadTitleDataView(bool shown, const ValueDictionary& values) override { popups.emplace_back(shown, values); }
    std::vector<std::pair<bool, ValueDictionary>> popups;
};

// Plays the stock detail screen's part: one trend view, its previous close given before each reply.
class TrendScreen : public KAVViewControllers {
public:
    void viewWillDidLoad() override
    {
        view = std::make_shared<RMQTTreadView>(CGRectMake(0, 4, 320, 240), 1);
        view->setBackgroundColor(UIColor::whiteColor());
        contentView->addSubview(view);
    }
    std::optional<std::string> buildRequestString() override
    {
        return view->requestStringWithMFunc(31000, 1) + "&code=" + code + "&index=0";
    }
    void parsResponseWithData(const Bytes& data, int) override
    {
        auto sets = RMQTTCRS::buildMuTableRMQTTCRSWithData(data);
        if (!sets.empty() && sets[0] && !sets[0]->isError() && sets[0]->fetchFirst()) {
            if (auto close = sets[0]->toRMQTFloatWithFieldName("zrsp"))
                view->SetZrsp(close->toFloat());
        }
        view->ParseData(sets);
        view->setNeedsDisplay();
        ++replies;
    }

    std::shared_ptr<RMQTTreadView> view;
    int replies { 0 };
    std::string code { "600000.2" };
};

class TreadScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = harness.launchToFirstScreen();
        harness.clock().setNow(kAfternoon);
        screen = std::make_shared<TrendScreen>();
        app->navigationController()->pushViewController(screen, false);
        harness.runUntilIdle();
    }
    void request()
    {
        int before = screen->replies;
        screen->makeRequest();
        ASSERT_TRUE(harness.runUntil([&] { return screen->replies > before; }));
        harness.runUntilIdle();
    }

    AppHarness harness;
    std::shared_ptr<AppDelegate> app;
    std::shared_ptr<TrendScreen> screen;
};

TEST_F(TreadScreenTest, AfternoonTrendFromTheSimulatorWithCrossHair)
{
    request();
    // The app's own start-up quotes may reach the simulator after the trend's request: take the trend's.
    std::optional<SimRequest> sent;
    for (const SimRequest& r : harness.simulator().requests())
        if (r.function == SimFunction(31000, 1))
            sent = r;
    ASSERT_TRUE(sent);
    for (auto [name, value] : { std::pair { "freq", "2" }, { "addup", "0" }, { "time", "0" }, { "data", "0" },
             { "maxvol", "999999999" }, { "code", "600000.2" } })
        EXPECT_EQ(sent->parameters.valueOr(name), value) << name;
    EXPECT_FALSE(harness.alertTexts());

    // The whole day up to 13:10: 61 morning points and five afternoon ones, of which the server sent all
    // but the first two and the last two; the view filled those in.
    auto& market = harness.simulator().market();
    auto instrument = market.findEntry("600000.2");
    ASSERT_TRUE(instrument);
    SimTrend trend(market);
    SimTrend::Day day = trend.day(*instrument, harness.clock().now());
    ASSERT_EQ(day.points.size(), 66u);
    EXPECT_EQ(day.lastUpdate, 1310);
    const CTreadDraw& draw = screen->view->m_treadDraw;
    ASSERT_EQ(draw.m_vTreadData.m_iCur, 66);
    EXPECT_EQ(utf16ToUtf8(draw.m_vTreadData.m_pData[0].m_szTime), "9:30");
    EXPECT_EQ(draw.m_vTreadData.m_pData[0].m_iVolume, 0) << "a filled point";
    EXPECT_EQ(utf16ToUtf8(draw.m_vTreadData.m_pData[65].m_szTime), "13:10");
    const int sentPoint = 10;
    EXPECT_EQ(utf16ToUtf8(draw.m_vTreadData.m_pData[sentPoint].m_szTime), "9:50");
    double divisor = 100;
    EXPECT_NEAR(draw.m_vTreadData.m_pData[sentPoint].m_fPrice, double(day.points[sentPoint].price) / divisor, 1e-4);
    EXPECT_EQ(draw.m_vTreadData.m_pData[sentPoint].m_iVolume, int32_t(day.points[sentPoint].volume));
    EXPECT_GT(draw.m_fPriceMax, draw.m_fPriceMin);
    EXPECT_NEAR((draw.m_fPriceMax + draw.m_fPriceMin) / 2, draw.m_fZrsp, 0.011) << "symmetric around the close";
    EXPECT_EQ(screen->view->m_stkCode, "600000");
    // Three radar items so far, two of them in the 9:32 slot.
    EXPECT_EQ(screen->view->m_radarInfoId.size(), 2u);
    EXPECT_EQ(screen->view->m_radarInfoId[0], "600000.2-1,600000.2-2");

    // A long press on the 9:50 point in the full-screen variant.
    auto recorder = std::make_shared<TreadPopupRecorder>();
    screen->view->setTarget(recorder);
    screen->view->setTouch();
    // The points' places are those of the last redraw.
    screen->view->m_treadDraw.OnDraw({ 0, 0, 320, 240 }, nullptr);
    CGPoint inView { double(draw.m_ChartGridPrice.GetNodeCenter(sentPoint)), 60 };
    CGPoint inWindow = screen->view->convertPointToView(inView, nullptr);
    auto window = harness.keyWindow();
    window->sendTouch(1, UITouchPhase::Began, inWindow);
    harness.wait(0.3);
    EXPECT_TRUE(screen->view->m_isShowCurTread);
    EXPECT_EQ(draw.m_iCurTrend, sentPoint);
    ASSERT_FALSE(recorder->popups.empty());
    EXPECT_EQ(recorder->popups.back().second.get("time").toString(), "9:50");

    std::string path = harness.screenshot("trend-intraday-price-average-volume-crosshair");
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(std::filesystem::exists(path));

    window->sendTouch(1, UITouchPhase::Ended, inWindow);
    harness.runUntilIdle();
    EXPECT_FALSE(screen->view->m_isShowCurTread) << "lifting the finger hides the cross-hair";
}

TEST_F(TreadScreenTest, UnknownCodeIsAnAlertAndKeepsTheChart)
{
    request();
    screen->code = "999999.1";
    request();
    auto alert = harness.alertTexts();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "股票代码不存在");
    EXPECT_EQ(screen->view->m_treadDraw.m_vTreadData.m_iCur, 66);
}

} // namespace
