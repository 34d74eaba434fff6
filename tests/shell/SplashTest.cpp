// The splash screen against the in-process simulator: the start-up requests in order, the menu cache,
// the advert countdown, the alerts of each failure, the retry path to the network settings and the version
// prompt.
#include "network/DocumentsPath.h"
#include "network/KAVNetwork.h"
#include "network/KAVParamter.h"
#include "network/KAVTree.h"
#include "network/KAVUIFactory.h"
#include "network/KAVUserDefoult.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/Hex.h"
#include "platform/foundation/PathUtilities.h"
#include "platform/services/URLOpener.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UINavigationController.h"
#include "shell/AppDelegate.h"
#include "shell/KAVPlaceholderViewController.h"
#include "shell/KAVSettingViewController.h"
#include "shell/RMQTLoginViewController.h"
#include "shell/RMQTNavigationController.h"
#include "shell/RMQTNewcomerGuidViewController.h"
#include "sim/BrokerSimulator.h"
#include "tests/support/AppHarness.h"

#include <gtest/gtest.h>

namespace {

std::string menuCachePath()
{
    return stringByAppendingPathComponent(applicationDataFolder(), "menudb.plist");
}

Bytes simulatorMenuBody()
{
    return RecordSetWriter::body({ SimStartupConversation::menuSet(), SimStartupConversation::confSet() });
}

// The start-up functions sent; the watch list behind the splash fetches its own group and quotes.
std::vector<std::string> functionsSent(BrokerSimulator& sim)
{
    std::vector<std::string> sent;
    for (auto& request : sim.requests())
        if (request.function.mainFunction != 501 && request.function.mainFunction != 31000)
            sent.push_back(std::to_string(request.function.mainFunction) + "/" + std::to_string(request.function.subFunction));
    return sent;
}

std::vector<std::string> alertTitles()
{
    std::vector<std::string> titles;
    for (auto& alert : UIAlertView::visibleAlerts())
        titles.push_back(alert->title());
    return titles;
}

RMQTLoginViewController* splashOnTop(AppHarness& harness)
{
    return dynamic_cast<RMQTLoginViewController*>(harness.topScreen());
}

std::string topClassName(AppHarness& harness)
{
    return AppHarness::className(harness.topScreen());
}

// A second start of the same build that finds the menu cache of an earlier one.
void leaveMenuCache()
{
    NSUserDefaults::standardUserDefaults().setObject(Value(std::string("veslinge")), "veslin-shezhi");
    NSUserDefaults::standardUserDefaults().synchronize();
    ASSERT_TRUE(NSFileManager::defaultManager().createFileAtPath(menuCachePath(), simulatorMenuBody()));
}

TEST(Splash, FreshStartSendsTheThreeRequestsCachesTheMenuAndShowsTheGuideAfterTheCountdown)
{
    AppHarness harness;
    auto& sim = harness.simulator();
    sim.startup().noticeContent = "今日系统维护通知";
    const std::string token = hexEncode(UIApplication::deviceToken());
    sim.market().setPriceAlerts(token, { { "2", "600000", "12.50", "9.80", "5" } });
    // The phone hands the device token over when it has it, maybe after the login reply; the push account
    // is then registered without one. Here the login reply waits until the token has come.
    sim.addFault(SimFault::held(1, BrokerSimulator::sessionLogin));
    auto app = harness.launchApp();
    ASSERT_TRUE(harness.runUntil([&] { return app->strTokenID == token; }));
    sim.releaseHeld();

    auto* splash = splashOnTop(harness);
    ASSERT_TRUE(splash);
    ASSERT_TRUE(harness.runUntil([&] { return splash->frameStatus == RMQTLoginViewController::MenuHandled; }));
    EXPECT_EQ(functionsSent(sim), (std::vector<std::string> { "100/1", "800/1", "100/2" }));
    for (auto& request : sim.requests())
        if (request.function.mainFunction == 800 && request.function.subFunction == 1)
            EXPECT_EQ(request.parameters.valueOr("xgacc"), token);
    // The decoded body is kept byte for byte for the next start.
    EXPECT_EQ(NSFileManager::defaultManager().contentsAtPath(menuCachePath()), simulatorMenuBody());
    ASSERT_TRUE(KAVTree::menuTree());
    EXPECT_EQ(KAVParamter::shareParamter().getDictionaryForKey("commomdSettingForHQ").value_or(ValueDictionary())["market"].toString(),
        "1|2^沪深#1^深市#2^沪市#3^港股");
    ASSERT_EQ(app->arrayYuJing.size(), 1u);
    EXPECT_EQ(app->arrayYuJing[0]["code"].toString(), "600000");
    EXPECT_EQ(app->arrayYuJing[0]["high"].toString(), "12.50");
    EXPECT_EQ(app->arrayYuJing[0]["name"].toString(), "");

    // Menu rows 0-4 fill the configuration's blocks 3, 2, 0, 1, 4.
    auto blocks = KAVUIFactory::GetCfgValue("BlockMenuItems");
    ASSERT_EQ(blocks.size(), 5u);
    EXPECT_EQ(blocks[3]["title"].toString(), "全球");
    EXPECT_EQ(blocks[2]["title"].toString(), "排行");
    EXPECT_EQ(blocks[0]["title"].toString(), "自选");
    EXPECT_EQ(blocks[4]["title"].toString(), "港股");
    EXPECT_EQ(blocks[4]["id"].toInt(), 5);
    EXPECT_EQ(blocks[4]["pid"].toInt(), -1);
    EXPECT_TRUE(blocks[4]["showOrNot"].toBool());

    // The advert is on but its picture was never downloaded: two ticks with the skip button.
    EXPECT_TRUE(app->bAdsLoginOpen);
    EXPECT_EQ(splash->delaySeconds(), 2);
    ASSERT_TRUE(splash->skipButton());
    EXPECT_TRUE(AppHarness::isOnScreen(*splash->skipButton()));
    harness.screenshot("splash-countdown");
    harness.wait(1);
    EXPECT_TRUE(splashOnTop(harness));
    harness.wait(1);

    // After the first menu download the guide comes first; leaving it opens the watch list with the notice.
    auto* guide = dynamic_cast<RMQTNewcomerGuidViewController*>(harness.topScreen());
    ASSERT_TRUE(guide);
    EXPECT_EQ(KAVUserDefoult::standerDefoult().getIntForKey("EnterZX"), 1);
    EXPECT_EQ(KAVUserDefoult::standerDefoult().getIntForKey("EnterZS"), 1);
    EXPECT_EQ(app->noticeContent, "今日系统维护通知");
    harness.screenshot("guide-first-page");
    guide->GoToMainView();
    harness.wait(1);
    EXPECT_EQ(topClassName(harness), "RMQTZXViewController");
    EXPECT_EQ(functionsSent(sim).size(), 3u);
}

TEST(Splash, SecondStartReadsTheCachedMenuAndSendsNoMenuRequest)
{
    AppHarness harness;
    auto& sim = harness.simulator();
    sim.content().startupAdvertOpen = false;
    // The watch list's first quote reply clears the app's mark on it; held back, the mark is seen as the start left it.
    sim.addFault(SimFault::delayed(60, 1000, SimFunction { 31000, 4 }));
    leaveMenuCache();
    auto app = harness.launchApp();
    EXPECT_TRUE(KAVTree::menuTree());
    ASSERT_TRUE(harness.runUntil([&] { return topClassName(harness) == "RMQTZXViewController"; }));
    EXPECT_EQ(functionsSent(sim), (std::vector<std::string> { "100/1", "800/1" }));
    EXPECT_NE(KAVUserDefoult::standerDefoult().getIntForKey("EnterZX"), 1);
    EXPECT_EQ(app->getm_objectForZixuan().get(), harness.topScreen());
}

TEST(Splash, ServerErrorsAndEmptyRepliesShowTheirAlertsAndKeepTheSplash)
{
    struct Case {
        SimFunction function;
        bool empty;
        std::string alert;
        int64_t stepAfter;
    };
    const Case cases[] = {
        { { 100, 1 }, false, "会话登录失败", RMQTLoginViewController::LoginHandled },
        { { 100, 2 }, false, "菜单读取失败", RMQTLoginViewController::MenuSent },
        { { 100, 1 }, true, "数据处理错误", RMQTLoginViewController::LoginSent },
        { { 800, 1 }, true, "数据处理错误", RMQTLoginViewController::PushAccountSent },
        { { 100, 2 }, true, "数据处理错误", RMQTLoginViewController::MenuSent },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.function.mainFunction) + "/" + std::to_string(c.function.subFunction) + (c.empty ? " empty" : " error"));
        AppHarness harness;
        auto& sim = harness.simulator();
        sim.content().startupAdvertOpen = false;
        std::string text = c.alert;
        sim.setHandler(c.function.mainFunction, c.function.subFunction, [c, text](const SimRequest&) {
            SimReply reply = c.empty ? SimReply() : SimReply::error(text);
            // A body that holds no record set.
            if (c.empty)
                reply.rawBody = Bytes { 'x' };
            return reply;
        });
        harness.launchApp();
        auto* splash = splashOnTop(harness);
        ASSERT_TRUE(splash);
        ASSERT_TRUE(harness.runUntil([] { return !UIAlertView::visibleAlerts().empty(); }));
        harness.wait(0.5);
        EXPECT_EQ(alertTitles(), std::vector<std::string> { c.alert });
        if (c.empty) {
            EXPECT_EQ(UIAlertView::visibleAlerts()[0]->message(), "请退出程序重试，如有问题请致电Ostrel咨询");
        }
        EXPECT_EQ(splash->frameStatus, c.stepAfter);
        EXPECT_EQ(splashOnTop(harness), splash);
        EXPECT_FALSE(NSFileManager::defaultManager().fileExistsAtPath(menuCachePath()));
    }
}

TEST(Splash, APushAccountErrorLeavesTheAlertListAndTheChainGoesOn)
{
    AppHarness harness;
    auto& sim = harness.simulator();
    sim.content().startupAdvertOpen = false;
    sim.setHandler(800, 1, [](const SimRequest&) { return SimReply::error("推送账号注册失败"); });
    leaveMenuCache();
    auto app = harness.launchApp();
    app->arrayYuJing = { Value(std::string("kept")) };
    ASSERT_TRUE(harness.runUntil([&] { return topClassName(harness) == "RMQTZXViewController"; }));
    EXPECT_TRUE(UIAlertView::visibleAlerts().empty());
    EXPECT_EQ(app->arrayYuJing.size(), 1u);
}

TEST(Splash, ALoginThatCannotBeSentOpensTheNetworkSettingsAndReturningStartsAgain)
{
    AppHarness harness;
    auto& sim = harness.simulator();
    leaveMenuCache();
    sim.addFault(SimFault(SimFault::Kind::DropConnection, 1, BrokerSimulator::sessionLogin));
    auto app = harness.launchApp();
    auto* splash = splashOnTop(harness);
    ASSERT_TRUE(splash);
    EXPECT_EQ(splash->tryTimes(), 1);
    // The transfer fails; the request core's retry builds the login again: the server is out of reach.
    ASSERT_TRUE(harness.runWithClockUntil([&] { return !UIAlertView::visibleAlerts().empty(); }));
    harness.wait(0.5);
    EXPECT_EQ(alertTitles(), std::vector<std::string> { "登录失败！" });
    EXPECT_EQ(UIAlertView::visibleAlerts()[0]->message(), "您的网络连接不成功！请尝试手动选择接入点或者退出！");
    EXPECT_TRUE(dynamic_cast<KAVSettingViewController*>(harness.topScreen()));
    EXPECT_FALSE(app->navigationController()->isNavigationBarHidden());
    EXPECT_EQ(splash->tryTimes(), 0);
    // The countdown was cut short by the settings screen: it counts as over.
    EXPECT_TRUE(splash->timerDone());
    EXPECT_FALSE(splash->skipButton());

    UIAlertView::resetForTesting();
    app->navigationController()->popViewControllerAnimated(false);
    harness.runUntilIdle();
    ASSERT_TRUE(harness.runUntil([&] { return topClassName(harness) == "RMQTZXViewController"; }));
    // The dropped login, then the chain again.
    EXPECT_EQ(functionsSent(sim), (std::vector<std::string> { "100/1", "100/1", "800/1" }));
}

TEST(Splash, TryLoginAgainSendsOnlyAfterAReset)
{
    AppHarness harness;
    auto& sim = harness.simulator();
    // The login stays in flight for the whole test.
    sim.addFault(SimFault::held(1, BrokerSimulator::sessionLogin));
    leaveMenuCache();
    harness.launchApp();
    auto* splash = splashOnTop(harness);
    ASSERT_TRUE(splash);
    // In flight: the counter is 1, so the retry only resets it.
    splash->TryLoginAgain();
    EXPECT_EQ(splash->tryTimes(), 0);
    splash->TryLoginAgain();
    EXPECT_EQ(splash->tryTimes(), 1);
}

TEST(Splash, AdvertPictureLastsThreeTicksAndATapOnItEndsTheCountdown)
{
    AppHarness harness;
    auto& sim = harness.simulator();
    leaveMenuCache();
    // The watch list downloads the advert pictures; here it has done so in an earlier run.
    std::string base = "http://" + sim.address();
    auto name = KAVUIFactory::pictureFileNameForCloudUrl(base + "/" + SimContentServer::kStartupPicture);
    ASSERT_TRUE(name);
    ASSERT_TRUE(KAVUIFactory::saveImageFromURL(base + "/" + SimContentServer::kStartupPicture, *name));

    auto app = harness.launchApp();
    auto* splash = splashOnTop(harness);
    ASSERT_TRUE(splash);
    EXPECT_EQ(app->strAdsLoginPic, *name);
    EXPECT_EQ(app->strAdsLoginNet, base + "/ads/startup.html");
    EXPECT_TRUE(app->bAdsStockOpen);
    EXPECT_EQ(splash->delaySeconds(), 3);
    ASSERT_TRUE(harness.runUntil([&] { return splash->netDone(); }));
    harness.screenshot("splash-advert");
    harness.wait(2);
    EXPECT_TRUE(splashOnTop(harness));
    EXPECT_EQ(splash->delaySeconds(), 1);

    // A tap on the picture ends the countdown at once and marks the advert as used.
    ASSERT_TRUE(harness.tapAt(CGPointMake(160, 300)));
    EXPECT_TRUE(app->bAdsLoginClick);
    EXPECT_EQ(topClassName(harness), "RMQTZXViewController");
}

TEST(Splash, SkipButtonEndsTheCountdown)
{
    AppHarness harness;
    leaveMenuCache();
    auto app = harness.launchApp();
    auto* splash = splashOnTop(harness);
    ASSERT_TRUE(splash && splash->skipButton());
    ASSERT_TRUE(harness.runUntil([&] { return splash->netDone(); }));
    ASSERT_TRUE(harness.tap(*splash->skipButton()));
    EXPECT_EQ(topClassName(harness), "RMQTZXViewController");
    EXPECT_FALSE(app->bAdsLoginClick);
}

TEST(Splash, AdvertListFailuresSwitchBothAdvertsOff)
{
    for (int failure = 0; failure < 3; ++failure) {
        SCOPED_TRACE(failure);
        AppHarness harness;
        auto& content = harness.simulator().content();
        content.available = failure != 0;
        content.malformed = failure == 1;
        content.isSuccess = failure != 2;
        // The login's answer waits while the splash is looked at: without a countdown it hands over at once.
        harness.simulator().addFault(SimFault::held(1, BrokerSimulator::sessionLogin));
        leaveMenuCache();
        auto app = harness.startApp();
        EXPECT_FALSE(app->bAdsLoginOpen);
        EXPECT_FALSE(app->bAdsStockOpen);
        auto* splash = splashOnTop(harness);
        ASSERT_TRUE(splash);
        EXPECT_FALSE(splash->skipButton());
        EXPECT_EQ(harness.simulator().content().advertListRequests(), 1u);
        // No countdown: the first screen opens as soon as the requests are done.
        harness.simulator().releaseHeld();
        ASSERT_TRUE(harness.runUntil([&] { return topClassName(harness) == "RMQTZXViewController"; }));
    }
}

TEST(Splash, NewerVersionOffersTheUpdate)
{
    AppHarness harness;
    auto& sim = harness.simulator();
    sim.content().startupAdvertOpen = false;
    sim.startup().newestVersion = "9.9.9";
    sim.startup().updateNotice = "新版本修复了若干问题";
    leaveMenuCache();
    harness.launchApp();
    ASSERT_TRUE(harness.runUntil([] { return !UIAlertView::visibleAlerts().empty(); }));
    auto alert = UIAlertView::visibleAlerts()[0];
    EXPECT_EQ(alert->title(), "提示版本更新！");
    EXPECT_EQ(alert->message(), "新版本修复了若干问题");
    EXPECT_EQ(alert->tag(), RMQTLoginViewController::kVersionAlertTag);
    ASSERT_EQ(alert->numberOfButtons(), 2);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "取消");
    EXPECT_EQ(alert->buttonTitleAtIndex(1), "立即更新");
    ASSERT_TRUE(harness.tap(*harness.findButton("立即更新")));
    EXPECT_EQ(URLOpener::shared().openedURLs(), std::vector<std::string> { KAVUIFactory::GetCfgText("AppStoreURL") });
}

TEST(Splash, AShortMenuOrAShortBlockListFillsWhatBothHave)
{
    AppHarness harness;
    auto& sim = harness.simulator();
    sim.content().startupAdvertOpen = false;
    sim.setHandler(100, 2, [](const SimRequest&) {
        RecordSetWriter menu("sys.menu");
        menu.addColumn(4, "cm_menu_id").addColumn(4, "cm_menu_pid").addColumn(101, "cm_menu_name").addColumn(9, "cm_menu_link")
            .addColumn(9, "cm_menu_image").addColumn(4, "cm_menu_ishide");
        menu.addRecord({ Value(int64_t(1)), Value(int64_t(-1)), Value("全球"), Value("global"), Value(""), Value(int64_t(1)) });
        menu.addRecord({ Value(int64_t(2)), Value(int64_t(-1)), Value("排行"), Value("hqlist"), Value(""), Value(int64_t(0)) });
        menu.addRecord({ Value(int64_t(3)), Value(int64_t(-1)), Value("自选"), Value("zixuan"), Value(""), Value(int64_t(0)) });
        return SimReply({ menu });
    });
    // Two blocks only in the configuration.
    auto config = KAVUIFactory::GetCfg();
    ASSERT_TRUE(config);
    config->set("BlockMenuItems", Value(ValueArray { Value(ValueDictionary()), Value(ValueDictionary()) }));
    ASSERT_TRUE(KAVUIFactory::SaveConfig(config));

    // Without the advert the splash leaves as soon as the menu is in: the answers wait until the splash is seen.
    sim.addFault(SimFault(SimFault::Kind::Hold, -1));
    harness.launchApp();
    auto* splash = splashOnTop(harness);
    ASSERT_TRUE(splash) << topClassName(harness);
    sim.releaseHeld();
    ASSERT_TRUE(harness.runUntil([&] { return splash->frameStatus == RMQTLoginViewController::MenuHandled; }));
    auto blocks = KAVUIFactory::GetCfgValue("BlockMenuItems");
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0]["title"].toString(), "自选");
    EXPECT_TRUE(blocks[1].isDictionary());
    EXPECT_EQ(blocks[1].size(), 0u);
    EXPECT_TRUE(NSFileManager::defaultManager().fileExistsAtPath(menuCachePath()));
}

}

namespace {

// How the server fails during start-up; each ends in one login failure with one network settings screen,
// and a later attempt logs in once the server answers again.
enum class Outage { StoppedAfterLogin, WrongAddress, NeverAnswers };

class SplashOutageTest : public ::testing::TestWithParam<Outage> {
protected:
    void TearDown() override { KAVNetwork::resetForTesting(); }
    size_t settingsScreens(AppDelegate& app) const
    {
        size_t n = 0;
        for (auto& screen : app.navigationController()->viewControllers())
            n += dynamic_cast<KAVSettingViewController*>(screen.get()) ? 1 : 0;
        return n;
    }
};

TEST_P(SplashOutageTest, OneFailureOneSettingsScreenAndALaterAttemptLogsIn)
{
    AppHarness harness;
    auto& sim = harness.simulator();
    sim.content().startupAdvertOpen = false;
    leaveMenuCache();
    int port = sim.port();
    switch (GetParam()) {
    case Outage::StoppedAfterLogin:
        sim.addFault(SimFault(SimFault::Kind::DropConnection, -1, SimFunction { 800, 1 }));
        break;
    case Outage::WrongAddress:
        sim.stop(); // the app is pointed at port 0
        break;
    case Outage::NeverAnswers:
        KAVNetwork::setRequestTimeoutForTesting(0.2);
        sim.addFault(SimFault::delayed(2, -1));
        break;
    }
    auto app = harness.launchApp();
    auto* splash = splashOnTop(harness);
    ASSERT_TRUE(splash);
    ASSERT_TRUE(harness.runWithClockUntil([&] { return !UIAlertView::visibleAlerts().empty(); }));
    // Past the retry that becoming active schedules, with every reply that follows it in.
    harness.runWithClockUntil([] { return false; }, 4);
    EXPECT_EQ(alertTitles(), std::vector<std::string> { "登录失败！" });
    EXPECT_TRUE(dynamic_cast<KAVSettingViewController*>(harness.topScreen()));
    EXPECT_EQ(settingsScreens(*app), 1u);
    harness.screenshot("shell-splash-after-failure-" + std::to_string(int(GetParam())));

    // The server is back; the user leaves the network settings.
    KAVNetwork::setRequestTimeoutForTesting(KAVNetwork::kRequestTimeoutSeconds);
    if (GetParam() == Outage::WrongAddress) {
        // The user picks the right server on the network settings screen.
        ASSERT_TRUE(sim.start(port));
        KAVNetwork::shareNetwork().setETCAddress(sim.address());
    }
    sim.clearFaults();
    ASSERT_TRUE(harness.tapAlertButton("确定"));
    app->navigationController()->popViewControllerAnimated(false);
    harness.runUntilIdle();
    EXPECT_TRUE(harness.runWithClockUntil([&] { return topClassName(harness) == "RMQTZXViewController"; })) << ::testing::PrintToString(alertTitles()) << ::testing::PrintToString(functionsSent(sim));
    EXPECT_TRUE(UIAlertView::visibleAlerts().empty());
}

INSTANTIATE_TEST_SUITE_P(Splash, SplashOutageTest, ::testing::Values(Outage::StoppedAfterLogin, Outage::WrongAddress, Outage::NeverAnswers));

}

namespace {

// The splash's light ground takes the dark status-bar text; the screens after it have the red bar under it.
TEST(Splash, StatusBarTextIsDarkOnTheSplashAndLightAfterIt)
{
    AppHarness harness;
    harness.simulator().content().startupAdvertOpen = false;
    // Without a countdown the splash hands over as soon as the login is answered: held while it is looked at.
    harness.simulator().addFault(SimFault::held(1, BrokerSimulator::sessionLogin));
    leaveMenuCache();
    harness.startApp();
    ASSERT_TRUE(splashOnTop(harness));
    EXPECT_EQ(UIApplication::sharedApplication().statusBarStyle(), UIStatusBarStyle::Default);
    harness.screenshot("shell-splash-status-bar");
    harness.simulator().releaseHeld();
    ASSERT_TRUE(harness.waitForFirstScreen());
    EXPECT_EQ(UIApplication::sharedApplication().statusBarStyle(), UIStatusBarStyle::LightContent);
}

}
