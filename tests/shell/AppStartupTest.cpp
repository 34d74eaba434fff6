// Start-up and life cycle of the application: services, first-run clean-up and carry-over, the server
// choice, the window with the drawer, push registration, saving once per run, the spinners.
#include "network/DocumentsPath.h"
#include "network/KAVCoder.h"
#include "network/KAVNetwork.h"
#include "network/KAVParamter.h"
#include "network/KAVTree.h"
#include "network/KAVUserDefoult.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/PathUtilities.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/PushClient.h"
#include "platform/services/SocialShareClient.h"
#include "platform/ui/UIActivityIndicatorView.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIWindow.h"
#include "shell/AppDelegate.h"
#include "shell/KAVPlaceholderViewController.h"
#include "shell/RMQTNavigationController.h"
#include "sim/BrokerSimulator.h"
#include "sim/RecordSetWriter.h"
#include "tests/support/AppHarness.h"

#include <gtest/gtest.h>

namespace {

std::string dataFile(const std::string& name)
{
    return stringByAppendingPathComponent(applicationDataFolder(), name);
}

const KAVPlaceholderViewController* topPlaceholder(AppHarness& harness)
{
    return dynamic_cast<const KAVPlaceholderViewController*>(harness.topScreen());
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
}

TEST(AppStartup, FreshInstallStartsServicesBuildsTheDrawerAndOpensTheWatchListAfterTheSplash)
{
    AppHarness harness;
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
    harness.wait(1);
    auto* top = topPlaceholder(harness);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->className(), "RMQTZXViewController");
    EXPECT_EQ(top->title(), "自选");
    EXPECT_TRUE(harness.findLabel("即将推出"));
    EXPECT_EQ(app->drawerController()->openDrawerGestureModeMask(), 14u);
    EXPECT_EQ(app->drawerController()->closeDrawerGestureModeMask(), 126u);
    EXPECT_EQ(app->getm_objectForZixuan().get(), harness.topScreen());
}

TEST(AppStartup, UpdateCarriesTheWatchListOverAndDropsOldCaches)
{
    AppHarness harness;
    leaveOlderBuild(Value(ValueArray { Value(std::string("600000.2.1")), Value(std::string("399001.1.2")) }));
    harness.launchApp();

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

}
