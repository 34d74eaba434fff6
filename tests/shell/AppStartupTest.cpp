// Start-up and life cycle of the application: services, first-run clean-up and carry-over, the server
// choice, the window with the drawer, push registration, saving once per run, the spinners.
#include "network/DocumentsPath.h"
#include "network/KAVCoder.h"
#include "network/KAVNetwork.h"
#include "network/KAVParamter.h"
#include "network/KAVStock.h"
#include "network/KAVTree.h"
#include "network/KAVUserDefoult.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/PathUtilities.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/PushClient.h"
#include "platform/services/SocialShareClient.h"
#include "platform/ui/UIActivityIndicatorView.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIWindow.h"
#include "shell/AppDelegate.h"
#include "shell/KAVPlaceholderViewController.h"
#include "shell/RMQTNavigationController.h"
#include "sim/BrokerSimulator.h"
#include "sim/RecordSetWriter.h"
#include "sim/SimFault.h"
#include "sim/SimReply.h"
#include "sim/SimStartupConversation.h"
#include "market/RMQTZXViewController.h"
#include "tests/support/AppHarness.h"
#include "tests/support/SettingsArchiveOnDisk.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

std::string dataFile(const std::string& name)
{
    return stringByAppendingPathComponent(applicationDataFolder(), name);
}

// The state an older build leaves: its archive with a watch list, a menu cache and a stock history,
// and a preference the new build must not import.
void leaveOlderBuild(const Value& stocks)
{
    ValueDictionary old;
    old.set("your stocks", stocks);
    auto archive = KAVCoder::encodeObject(Value(old));
    ASSERT_TRUE(archive);
    auto& files = NSFileManager::defaultManager();
    ASSERT_TRUE(files.createFileAtPath(dataFile("kavdb.plist"), *archive));
    ASSERT_TRUE(files.createFileAtPath(dataFile("menudb.plist"), std::string_view("old menu")));
    ASSERT_TRUE(files.createFileAtPath(dataFile("KAVStocksDB.plist"), std::string_view("old history")));
    NSUserDefaults::standardUserDefaults().setObject(Value(std::string("left over")), "some old preference");
    NSUserDefaults::standardUserDefaults().synchronize();
    // The new build's process reads the store from its file.
    NSUserDefaults::resetForTesting();
}

TEST(AppStartup, FreshInstallStartsServicesBuildsTheDrawerAndOpensTheWatchListAfterTheSplash)
{
    AppHarness harness;
    harness.setPassFirstUse(false);
    // The server's answers wait until the launch's own state is seen: on a busy machine one could come in
    // while the launch's posted work runs.
    harness.simulator().addFault(SimFault(SimFault::Kind::Hold, -1));
    auto app = harness.launchApp();

    EXPECT_EQ(NSUserDefaults::standardUserDefaults().stringForKey("veslin-shezhi"), "veslinge");
    EXPECT_FALSE(KAVUserDefoult::standerDefoult().getBoolForKey("first_use_optional"));
    EXPECT_EQ(KAVUserDefoult::standerDefoult().getArrayForKey("your stocks").value_or(ValueArray()).size(), 0u);
    EXPECT_FALSE(KAVTree::menuTree());

    // Services with their keys from the configuration.
    EXPECT_EQ(SocialShareClient::shared().appId().size(), 18u);
    EXPECT_TRUE(AnalyticsClient::shared().started());
    EXPECT_EQ(AnalyticsClient::shared().appKey().size(), 24u);
    EXPECT_EQ(AnalyticsClient::shared().reportPolicy(), 1);
    EXPECT_TRUE(PushClient::shared().started());
    EXPECT_EQ(PushClient::shared().accessKey().size(), 12u);
    EXPECT_EQ(PushClient::shared().channel(), "appstore");
    EXPECT_EQ(app->strTokenID, PushClient::shared().tokenText());
    EXPECT_FALSE(app->strTokenID.empty());

    // The window holds the drawer: 200 points, no shadow, no gestures until a top-level screen shows.
    ASSERT_TRUE(app->drawerController());
    EXPECT_EQ(harness.keyWindow()->rootViewController(), app->drawerController());
    EXPECT_EQ(app->drawerController()->maximumLeftDrawerWidth(), 200);
    EXPECT_FALSE(app->drawerController()->showsShadow());
    EXPECT_EQ(KAVNetwork::shareNetwork().ETCAddress(), harness.simulator().address());

    // The splash ends in the first real screen: the watch list, whose drawer gestures are on.
    harness.simulator().releaseHeld();
    ASSERT_TRUE(harness.waitForFirstScreen());
    auto* top = dynamic_cast<RMQTZXViewController*>(harness.topScreen());
    ASSERT_TRUE(top);
    EXPECT_EQ(top->title(), "自选");
    EXPECT_TRUE(harness.findLabel("默认"));
    EXPECT_EQ(app->drawerController()->openDrawerGestureModeMask(), 14u);
    EXPECT_EQ(app->drawerController()->closeDrawerGestureModeMask(), 126u);
    // It is the start-up watch list until its first quotes arrive; the drawer opening on the first use
    // cancels what it asked, so whether they came first depends on the server's speed.
    EXPECT_TRUE(!app->getm_objectForZixuan() || app->getm_objectForZixuan().get() == harness.topScreen());
    // On the first use the watch list opens the drawer; the user's closing it opens a new watch list.
    EXPECT_TRUE(KAVUserDefoult::standerDefoult().getBoolForKey("first_use"));
    EXPECT_EQ(app->drawerController()->openSide(), DrawerSide::Left);
    auto stack = app->navigationController();
    app->drawerController()->closeDrawerAnimated(false);
    harness.wait(1);
    EXPECT_NE(app->navigationController(), stack);
    EXPECT_TRUE(dynamic_cast<RMQTZXViewController*>(harness.topScreen()));
    // The new watch list fetches the default group: the server keeps none, so the three defaults.
    EXPECT_TRUE(harness.runUntil([] { return KAVUserDefoult::standerDefoult().getArrayForKey("your stocks").value_or(ValueArray()).size() == 3; }));
}

TEST(AppStartup, UpdateCarriesTheWatchListOverAndDropsOldCaches)
{
    AppHarness harness;
    leaveOlderBuild(Value(ValueArray { Value(std::string("600000.2.1")), Value(std::string("399001.1.2")) }));
    // The launch alone: the clean-up is done by then, and the menu the start downloads anew cannot have come.
    harness.startApp();

    auto stocks = KAVUserDefoult::standerDefoult().getArrayForKey("your stocks");
    ASSERT_TRUE(stocks);
    ASSERT_EQ(stocks->size(), 2u);
    EXPECT_EQ((*stocks)[0].toString(), "600000.2.1");
    EXPECT_TRUE(KAVUserDefoult::standerDefoult().getBoolForKey("first_use_optional"));
    EXPECT_FALSE(NSFileManager::defaultManager().fileExistsAtPath(dataFile("menudb.plist")));
    EXPECT_FALSE(NSFileManager::defaultManager().fileExistsAtPath(dataFile("KAVStocksDB.plist")));
    EXPECT_TRUE(NSUserDefaults::standardUserDefaults().objectForKey("some old preference").isNull());
}

TEST(AppStartup, UpdateIgnoresAnEmptyOrMalformedOldWatchList)
{
    for (const Value& stocks : { Value(ValueArray()), Value(std::string("600000.2.1")) }) {
        AppHarness harness;
        leaveOlderBuild(stocks);
        harness.launchApp();
        EXPECT_FALSE(KAVUserDefoult::standerDefoult().getBoolForKey("first_use_optional"));
        EXPECT_FALSE(KAVUserDefoult::standerDefoult().getArrayForKey("your stocks").value_or(ValueArray()).size() == 1);
    }
}

TEST(AppStartup, SecondStartOfTheSameBuildWipesNothing)
{
    AppHarness harness;
    NSUserDefaults::standardUserDefaults().setObject(Value(std::string("veslinge")), "veslin-shezhi");
    NSUserDefaults::standardUserDefaults().setObject(Value(std::string("kept")), "some preference");
    NSUserDefaults::standardUserDefaults().synchronize();
    ASSERT_TRUE(NSFileManager::defaultManager().createFileAtPath(dataFile("KAVStocksDB.plist"), std::string_view("history")));
    harness.launchApp();
    EXPECT_EQ(NSUserDefaults::standardUserDefaults().stringForKey("some preference"), "kept");
    EXPECT_TRUE(NSFileManager::defaultManager().fileExistsAtPath(dataFile("KAVStocksDB.plist")));
}

// A file of the app cut short, as a crash in the middle of writing it in place would leave it.
void cutShort(const std::string& path)
{
    auto bytes = NSFileManager::defaultManager().contentsAtPath(path);
    ASSERT_TRUE(bytes && bytes->size() > 4) << path;
    ASSERT_TRUE(NSFileManager::defaultManager().createFileAtPath(path, Bytes(bytes->begin(), bytes->begin() + bytes->size() / 2)));
}

TEST(AppStartup, AFileCutShortStartsAnewAloneAndIsToldOnce)
{
    struct Case {
        const char* what;
        std::function<std::string()> path;
    };
    const Case cases[] = {
        { "设置文件", [] { return KAVUserDefoult::standerDefoult().archivePath(); } },
        { "偏好设置文件", [] { return NSUserDefaults::standardUserDefaults().filePath(); } },
        { "历史记录文件", [] { return KAVStock::historyPath(); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AppHarness harness;
        // What an earlier run of this build left: a changed setting, a preference and one viewed stock.
        auto& settings = KAVUserDefoult::standerDefoult();
        settings.setInt(20, "defoult font size");
        ASSERT_TRUE(settings.saveToFile());
        auto& preferences = NSUserDefaults::standardUserDefaults();
        ASSERT_TRUE(preferences.setObject(Value(std::string(AppDelegate::kFirstRunMarker)), AppDelegate::kFirstRunMarkerKey));
        ASSERT_TRUE(preferences.setObject(Value(std::string("kept")), "some preference"));
        ASSERT_TRUE(KAVStock::history({ std::make_shared<KAVStock>("600000", "浦发银行", 2, 1) }, "KAVStocksDB.plist"));
        const std::string damaged = c.path();
        cutShort(damaged);
        KAVUserDefoult::resetForTesting();
        NSUserDefaults::resetForTesting();
        KAVStock::resetForTesting();

        harness.launchApp();
        KAVStock::historyStocks();
        harness.runUntilIdle();
        std::vector<std::string> told;
        for (auto& alert : UIAlertView::visibleAlerts())
            told.push_back(alert->title() + ":" + alert->message());
        EXPECT_EQ(told, std::vector<std::string> { std::string("系统提示:读取") + c.what + damaged + "失败，文件已损坏，已恢复为初始状态" });
        // The damaged file begins as on a first start; the others keep what they held.
        const bool archive = c.what == cases[0].what, store = c.what == cases[1].what, history = c.what == cases[2].what;
        EXPECT_EQ(KAVUserDefoult::standerDefoult().getIntForKey("defoult font size"), archive ? 17 : 20);
        EXPECT_EQ(KAVUserDefoult::standerDefoult().getArrayForKey("your stocks1"), std::optional<ValueArray>(ValueArray { "NONE" }));
        EXPECT_EQ(NSUserDefaults::standardUserDefaults().stringForKey("some preference"), store ? std::nullopt : std::optional<std::string>("kept"));
        EXPECT_EQ(KAVStock::historyStocks().size(), history ? 0u : 1u);
        EXPECT_TRUE(NSFileManager::defaultManager().fileExistsAtPath(KAVStock::historyPath())) << "no first-run clean-up";
    }
}

// Launches without the harness's server override, so the stored choice decides.
std::string chosenServer(AppHarness& harness)
{
    AppDelegate::install();
    UIApplication::sharedApplication().launch();
    harness.runUntilIdle();
    return KAVNetwork::shareNetwork().ETCAddress();
}

TEST(AppStartup, ServerAddressComesFromTheOverrideTheStoredChoiceOrTheDefault)
{
    std::string fallback = KAVUserDefoult::builtInServerTable()[KAVUserDefoult::kDefaultServerName].toString();
    {
        SCOPED_TRACE("preference override with a 4-character port");
        AppHarness harness;
        auto& preferences = NSUserDefaults::standardUserDefaults();
        preferences.setObject(Value(std::string("veslinge")), "veslin-shezhi");
        preferences.setObject(Value(std::string("10.0.0.9")), "SEVER_ADDR");
        preferences.setObject(Value(std::string("8002")), "SEVER_PORT");
        EXPECT_EQ(chosenServer(harness), "10.0.0.9:8002");
    }
    {
        SCOPED_TRACE("a 2-character port is ignored");
        AppHarness harness;
        auto& preferences = NSUserDefaults::standardUserDefaults();
        preferences.setObject(Value(std::string("veslinge")), "veslin-shezhi");
        preferences.setObject(Value(std::string("10.0.0.9")), "SEVER_ADDR");
        preferences.setObject(Value(std::string("80")), "SEVER_PORT");
        std::string address = chosenServer(harness);
        EXPECT_NE(address, "10.0.0.9:80");
        auto& settings = KAVUserDefoult::standerDefoult();
        EXPECT_EQ(address, (*settings.getDictionaryForKey("all server"))[*settings.getStringForKey("the server you are using")].toString());
    }
    {
        SCOPED_TRACE("the stored server name");
        AppHarness harness;
        auto& settings = KAVUserDefoult::standerDefoult();
        settings.setDictionary(ValueDictionary { { "近端", Value(std::string("127.0.0.9:8100")) } }, "all server");
        settings.setString(std::string("近端"), "the server you are using");
        settings.saveToFile();
        KAVUserDefoult::resetForTesting();
        std::string address = chosenServer(harness);
        // The store checks its list when it loads: an unknown table is replaced by the built-in one.
        auto servers = KAVUserDefoult::standerDefoult().getDictionaryForKey("all server");
        auto name = KAVUserDefoult::standerDefoult().getStringForKey("the server you are using");
        ASSERT_TRUE(servers && name);
        EXPECT_EQ(address, (*servers)[*name].toString());
    }
    {
        SCOPED_TRACE("a stored name the list does not know falls back to the built-in default");
        AppHarness harness;
        auto app = AppDelegate::install();
        // Made after the settings are loaded, as a later change of the list would leave them.
        KAVUserDefoult::standerDefoult();
        NSUserDefaults::standardUserDefaults().setObject(Value(std::string("veslinge")), "veslin-shezhi");
        auto& settings = KAVUserDefoult::standerDefoult();
        settings.setString(std::string("已撤销的服务器"), "the server you are using");
        UIApplication::sharedApplication().launch();
        EXPECT_EQ(KAVNetwork::shareNetwork().ETCAddress(), fallback);
        EXPECT_FALSE(fallback.empty());
    }
}

TEST(AppStartup, CachedMenuReplyFillsTheMenuTreeAndQuoteSettingsUpToAnErrorSet)
{
    AppHarness harness;
    NSUserDefaults::standardUserDefaults().setObject(Value(std::string("veslinge")), "veslin-shezhi");
    Bytes body = RecordSetWriter::body({ SimStartupConversation::menuSet(), SimStartupConversation::confSet() });
    ASSERT_TRUE(NSFileManager::defaultManager().createFileAtPath(dataFile("menudb.plist"), body));
    harness.launchApp();
    ASSERT_TRUE(KAVTree::menuTree());
    EXPECT_GT(KAVTree::menuTree()->count(), 1);
    auto conf = KAVParamter::shareParamter().getDictionaryForKey("commomdSettingForHQ");
    ASSERT_TRUE(conf);
    EXPECT_GT(conf->size(), 0u);

    // An error set ends the reading: what came before it stays.
    AppHarness second;
    NSUserDefaults::standardUserDefaults().setObject(Value(std::string("veslinge")), "veslin-shezhi");
    Bytes broken = RecordSetWriter::body({ SimStartupConversation::menuSet(), SimReply::errorSet("坏了"), SimStartupConversation::confSet() });
    ASSERT_TRUE(NSFileManager::defaultManager().createFileAtPath(dataFile("menudb.plist"), broken));
    second.launchApp();
    EXPECT_TRUE(KAVTree::menuTree());
    EXPECT_FALSE(KAVParamter::shareParamter().getDictionaryForKey("commomdSettingForHQ"));
}

TEST(AppStartup, SettingsAreSavedOncePerRunOnBackgroundOrTermination)
{
    AppHarness harness;
    auto app = harness.launchToFirstScreen();
    auto& settings = KAVUserDefoult::standerDefoult();
    settings.setString(std::string("first"), "shell test value");
    auto& application = UIApplication::sharedApplication();
    application.enterBackground();
    settings.setString(std::string("second"), "shell test value");
    application.enterForeground();
    application.enterBackground();
    application.terminate();
    KAVUserDefoult::resetForTesting();
    EXPECT_EQ(KAVUserDefoult::standerDefoult().getStringForKey("shell test value"), "first");
    EXPECT_TRUE(app->bForeground);
}

// The launch's steps (first-run defaults, fund filters, launch flags, the drawer's menu) change the settings
// in one turn of the main loop: one synced write of the archive, one of the preferences. What the start-up
// changed is on disk once the first screen shows; a change still waiting for its turn's end goes with the
// app to the background or its end, and is not lost when the app stops right after.
TEST(AppStartup, TheLaunchWritesEachStoreOnceAndLosesNothingWhenTheAppStops)
{
    AppHarness harness;
    const std::string archive = dataFile(KAVUserDefoult::kArchiveFile);
    const std::string preferences = NSUserDefaults::standardUserDefaults().filePath();
    // No answer of the server comes in before the launch's writes are counted.
    harness.simulator().addFault(SimFault(SimFault::Kind::Hold, -1));
    harness.launchApp();
    // The archive's write is the file writer's: counted once it has landed.
    NSFileManager::waitForPendingWrites();
    EXPECT_EQ(NSFileManager::syncedWriteCount(archive), 1u);
    EXPECT_EQ(NSFileManager::syncedWriteCount(preferences), 1u);

    harness.simulator().releaseHeld();
    ASSERT_TRUE(harness.waitForFirstScreen());
    auto& settings = KAVUserDefoult::standerDefoult();
    auto onDisk = [&] { return settingsArchiveOnDisk(archive).value_or(ValueDictionary {}); };
    EXPECT_FALSE(settings.hasPendingSave());
    // A key of each step: the fund filters of the first run, the launch flags, the drawer's menu, the
    // splash's end, the watch list's first use and the server's copy of its default group.
    const ValueDictionary written = onDisk();
    for (const char* key : { "mold", "trade_time_out", "main_menu", "EnterZS", "first_use", "your stocks" }) {
        EXPECT_TRUE(written.contains(key)) << key;
        EXPECT_EQ(written.get(key), settings.getValueForKey(key)) << key;
    }

    settings.setString(std::string("waiting"), "shell test value");
    settings.setNeedsSave();
    UIApplication::sharedApplication().enterBackground();
    EXPECT_EQ(onDisk().get("shell test value"), Value("waiting"));

    // The settings are saved once per run, yet a waiting change still goes with the app's end.
    UIApplication::sharedApplication().enterForeground();
    settings.setString(std::string("at the end"), "shell test value");
    settings.setNeedsSave();
    UIApplication::sharedApplication().terminate();
    EXPECT_EQ(onDisk().get("shell test value"), Value("at the end"));

    settings.setString(std::string("at the stop"), "shell test value");
    settings.setNeedsSave();
    KAVUserDefoult::writePendingSave();
    KAVUserDefoult::resetForTesting();
    EXPECT_EQ(onDisk().get("shell test value"), Value("at the stop"));
    EXPECT_EQ(KAVUserDefoult::standerDefoult().getStringForKey("shell test value"), "at the stop");
}

TEST(AppStartup, SpinnersAppearOnTheWindowAndGoTogether)
{
    AppHarness harness;
    auto app = harness.launchToFirstScreen();
    auto spinners = [&] {
        std::vector<std::shared_ptr<UIActivityIndicatorView>> found;
        for (auto& view : app->window()->subviews())
            if (auto spinner = std::dynamic_pointer_cast<UIActivityIndicatorView>(view))
                found.push_back(spinner);
        return found;
    };
    app->showNetActivityIndicatorView();
    app->showNetActivityIndicatorViewdoRato();
    auto shown = spinners();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->center(), CGPointMake(320 - 60, 42));
    EXPECT_EQ(shown[0]->bounds().size, CGSizeMake(10, 10));
    EXPECT_TRUE(shown[0]->isAnimating());
    EXPECT_EQ(shown[1]->center(), CGPointMake(160, 284));
    EXPECT_EQ(shown[1]->activityIndicatorViewStyle(), UIActivityIndicatorViewStyle::Gray);
    app->hideNetActivityIndicatorView();
    EXPECT_TRUE(spinners().empty());

    // A screen with its own spinner switches the window's off.
    app->bShowLoading = false;
    app->showNetActivityIndicatorView();
    EXPECT_TRUE(spinners().empty());
}

TEST(AppStartup, TradeTimeOutGoesToTheTopScreen)
{
    struct TimeoutScreen : KAVViewControllers {
        void showTradeTimeout() override { ++shown; }
        int shown { 0 };
    };
    AppHarness harness;
    auto app = harness.launchToFirstScreen();
    auto screen = std::make_shared<TimeoutScreen>();
    app->navigationController()->pushViewController(screen, false);
    app->StartShowTradeTimeOut();
    EXPECT_EQ(screen->shown, 1);
}

}

namespace {

// A home where the preference store cannot be written (a folder stands where its file goes): the first-run
// marker would not survive, so the user hears of it once, however many writes fail in the run.
TEST(AppStartup, APreferenceStoreThatCannotBeSavedIsToldOnce)
{
    AppHarness harness;
    std::string store = NSUserDefaults::standardUserDefaults().filePath();
    ASSERT_TRUE(NSFileManager::defaultManager().createDirectoryAtPath(store, true));
    harness.launchApp();
    harness.runUntilIdle();
    std::vector<std::string> told;
    for (auto& alert : UIAlertView::visibleAlerts())
        told.push_back(alert->title() + ":" + alert->message());
    ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(told);
    EXPECT_EQ(told[0].rfind("系统提示:", 0), 0u);
    EXPECT_NE(told[0].find(store), std::string::npos);
}

}
