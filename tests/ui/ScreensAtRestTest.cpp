// A screen left alone draws no frame: the main screens, reached by touch against a frozen market, are
// left to rest while the host's frame tick runs as the window's loop would, and a frame is drawn only in a
// moment that brought something new to show: a request of the screen's refresh and its answer (the status
// bar's network wheel and the data), or the status bar's clock turning to the next minute.
#include "platform/host/HeadlessHost.h"
#include "platform/services/DrawerController.h"
#include "shell/RMQTMainMenuViewController.h"
#include "sim/SimMarket.h"
#include "sim/SimMarketUniverse.h"
#include "stock/detail/RMQTFullKlineViewController.h"
#include "stock/detail/RMQTKLineViewController.h"
#include "tests/trade/TradeLoginFixture.h"
#include "trade/StockTrade/KAVTradeController.h"
#include "trade/StockTrade/RMQTStockTradeViewController.h"

#include <cmath>
#include <functional>

namespace {

// 2026-01-05 (a Monday) 13:10 in Beijing: the afternoon session, when every screen's refresh runs.
constexpr double kAfternoon = 1767589800;
constexpr int64_t kRefreshSeconds = 5;

class ScreensAtRestTest : public TradeLoginFixture {
protected:
    void SetUp() override
    {
        // The market of the frozen simulator: every refresh brings the same figures.
        sim().market().reset(SimMarketUniverse::kDefaultSeed, true);
        app = harness.launchToFirstScreen();
        ASSERT_TRUE(app);
        harness.clock().setNow(kAfternoon);
        auto& settings = KAVUserDefoult::standerDefoult();
        settings.setInt(kRefreshSeconds, "auto refresh wait time wifi");
        settings.setInt(kRefreshSeconds, "auto refresh wait time 2g/3g/4g");
        settings.setBool(true, "hide_risk_tips");
        settings.setBool(true, "first_use");
        // The newcomer guide over the stock detail is a first opening's, not the screen at rest.
        settings.setInt(0, "EnterZS");
    }

    // What a stretch of rest cost, step by step.
    struct Rest {
        int frames { 0 };
        // Frames in steps that brought nothing new: no request sent or answered, no new minute.
        int framesForNothing { 0 };
        // Steps in which the screen's refresh asked the simulator (and had its answer).
        int refreshSteps { 0 };
    };

    // Leaves the screen alone for the seconds given: the clock moves in tenths of a second, the answers to
    // what was sent are awaited, and the host's frame tick runs, as the window host's loop turns.
    Rest rest(double seconds)
    {
        // The arrival first runs its course (a push, an animation and the frame after it).
        for (int i = 0; i < 20; ++i)
            step();
        Rest rest;
        for (int i = 0; i < int(std::lround(seconds * 10)); ++i) {
            const size_t asked = sim().requests().size();
            const long minute = long(std::floor(harness.clock().now() / 60));
            const bool drew = step();
            const bool refreshed = sim().requests().size() != asked;
            const bool newMinute = long(std::floor(harness.clock().now() / 60)) != minute;
            rest.frames += drew;
            rest.refreshSteps += refreshed;
            rest.framesForNothing += drew && !refreshed && !newMinute;
        }
        return rest;
    }

    bool step()
    {
        harness.clock().advance(0.1);
        harness.waitForReplies();
        harness.runUntilIdle();
        return HeadlessHost::frameTick();
    }

    void tapButton(const std::string& title)
    {
        auto button = harness.findButton(title);
        ASSERT_TRUE(button) << title;
        ASSERT_TRUE(harness.tap(*button)) << title;
        settle();
    }

    RMQTKLineViewController* detail() const { return dynamic_cast<RMQTKLineViewController*>(harness.topScreen()); }
};

TEST_F(ScreensAtRestTest, AScreenLeftAloneDrawsOnlyWhatANewAnswerBrings)
{
    struct Case {
        const char* screen;
        // Brings the screen up by touch from the one before.
        std::function<void()> open;
        const char* shows; // the class on top then
        bool refreshes;    // whether a timer of the screen asks the server while it rests
    };
    const Case cases[] = {
        { "watch list", [] { }, "RMQTZXViewController", true },
        { "stock detail, trend", [&] {
             auto row = harness.findLabel("上证指数");
             ASSERT_TRUE(row);
             ASSERT_TRUE(harness.tap(*row));
             settle();
         }, "RMQTKLineViewController", true },
        { "stock detail, K-line", [&] { tapButton("K线"); }, "RMQTKLineViewController", true },
        { "full-screen day K-line", [&] {
             ASSERT_TRUE(detail());
             // A double tap on the chart.
             ASSERT_TRUE(harness.tap(*detail()->m_kLineView));
             ASSERT_TRUE(harness.tap(*detail()->m_kLineView));
             settle();
         }, "RMQTFullKlineViewController", true },
        { "trade home", [&] {
             stack()->popToRootViewControllerAnimated(false);
             settle();
             app->drawerController()->openDrawerSide(DrawerSide::Left, false);
             harness.runUntilIdle();
             ASSERT_TRUE(app->mainMenu());
             ASSERT_TRUE(harness.tap(*app->mainMenu()->rowWithTag(4)));
             settle();
         }, "RMQTTradeViewController", false },
        { "buy form", [&] {
             // The round button above its name.
             auto buy = harness.findLabel("买入");
             ASSERT_TRUE(buy);
             ASSERT_TRUE(harness.tapAt(CGPointMake(AppHarness::screenCentre(*buy).x, AppHarness::screenCentre(*buy).y - 45)));
             settle();
             auto login = std::dynamic_pointer_cast<RMQTTradeLoginViewController>(stack()->topViewController());
             ASSERT_TRUE(login) << topClass();
             logIn(*login, accounts().normalAccount, accounts().normalPassword);
             // The note "登录成功" goes, then a stock typed in: the form asks its quotes again and again.
             auto* trade = dynamic_cast<RMQTStockTradeViewController*>(harness.topScreen());
             ASSERT_TRUE(trade);
             auto form = std::dynamic_pointer_cast<KAVTradeController>(trade->page(0));
             ASSERT_TRUE(form);
             ASSERT_TRUE(harness.runWithClockUntil([&] { return !harness.findLabel("登录成功"); }, 10));
             type(*form->codeField(), "600000");
             settle();
             closeKeyboard();
             settle();
         }, "RMQTStockTradeViewController", true },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.screen);
        c.open();
        ASSERT_EQ(topClass(), c.shows);
        const Rest rested = rest(12);
        EXPECT_EQ(rested.framesForNothing, 0) << rested.frames << " frames in 12 s, " << rested.refreshSteps << " steps that refreshed";
        if (c.refreshes)
            EXPECT_GE(rested.refreshSteps, 2) << "the screen's refresh ran meanwhile";
    }
}

}
