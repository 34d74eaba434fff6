// The application's life cycle and entries as the delegate sees them, and URLs through the opener.
#include "platform/foundation/ManualClock.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/services/URLOpener.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIDevice.h"

#include "TempHome.h"

#include <gtest/gtest.h>

namespace {

// Writes each callback into calls as a short word, in order of arrival, so a test can compare the
// whole life cycle as one list. It does not override openURL, so a delivered URL gets here through
// the base class.
class RecordingDelegate : public UIApplicationDelegate {
public:
    bool didFinishLaunchingWithOptions(UIApplication&, const Value& options) override
    {
        calls.push_back("launch");
        launchOptions = options;
        return true;
    }
    void applicationWillResignActive(UIApplication&) override { calls.push_back("resign"); }
    void applicationDidEnterBackground(UIApplication&) override { calls.push_back("background"); }
    void applicationWillEnterForeground(UIApplication&) override { calls.push_back("foreground"); }
    void applicationDidBecomeActive(UIApplication&) override { calls.push_back("active"); }
    void applicationWillTerminate(UIApplication&) override { calls.push_back("terminate"); }
    bool handleOpenURL(UIApplication&, const std::string& url) override
    {
        calls.push_back("url " + url);
        return true;
    }
    void didRegisterForRemoteNotificationsWithDeviceToken(UIApplication&, const Bytes& token) override
    {
        // Only the length goes into the list, so the tests do not depend on the token's bytes.
        calls.push_back("token " + std::to_string(token.size()));
    }
    std::vector<std::string> calls;
    Value launchOptions;
};

class UIApplicationTest : public ::testing::Test {
protected:
    // The application, run loop, notification centre and URL opener are shared by the whole
    // process, so each test starts by resetting them. The home member is built before SetUp and
    // destroyed after TearDown, so the folder is in place throughout.
    void SetUp() override
    {
        NSRunLoop::resetForTesting();
        NSNotificationCenter::resetForTesting();
        URLOpener::resetForTesting();
        UIApplication::resetForTesting();
        delegate = std::make_shared<RecordingDelegate>();
        app().setDelegate(delegate);
    }
    void TearDown() override { UIApplication::resetForTesting(); }
    UIApplication& app() { return UIApplication::sharedApplication(); }
    // The push registration keeps this device's token in the home folder.
    TempHome home;
    std::shared_ptr<RecordingDelegate> delegate;
};

using Calls = std::vector<std::string>;

TEST_F(UIApplicationTest, LifeCycleReachesTheDelegateAndTheNotificationCentre)
{
    int backgroundNotes = 0;
    auto owner = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(owner, UIApplicationDidEnterBackgroundNotification,
        [&](const NSNotification&) { ++backgroundNotes; });
    ValueDictionary options;
    options.set(UIApplicationLaunchOptionsURLKey, "com.widget.tallowin://query?market");
    EXPECT_TRUE(app().launch(Value(options)));
    EXPECT_FALSE(app().launch()) << "launched once";
    EXPECT_EQ(app().applicationState(), UIApplicationState::Active);
    EXPECT_EQ(delegate->launchOptions[UIApplicationLaunchOptionsURLKey].toString(), "com.widget.tallowin://query?market");
    app().enterBackground();
    app().enterBackground();
    app().enterForeground();
    app().terminate();
    // The first enterBackground gives resign and background, the repeated one gives nothing, and
    // enterForeground gives foreground and active. The refused second launch adds no entry either.
    EXPECT_EQ(delegate->calls, (Calls { "launch", "active", "resign", "background", "foreground", "active", "terminate" }));
    EXPECT_EQ(backgroundNotes, 1);
}

TEST_F(UIApplicationTest, UrlsBothWaysAndPushRegistration)
{
    EXPECT_TRUE(app().deliverURL("com.widget.tallowin://query?trade"));
    EXPECT_EQ(delegate->calls.back(), "url com.widget.tallowin://query?trade") << "the default openURL hands over to handleOpenURL";
    EXPECT_TRUE(app().openURL("tel:95521"));
    EXPECT_FALSE(app().openURL("no scheme here"));
    // The refused string came after the tel URL, so finding tel last shows that a refused URL is
    // not recorded.
    EXPECT_EQ(URLOpener::shared().openedURLs().back(), "tel:95521");

    app().registerForRemoteNotifications();
    EXPECT_NE(delegate->calls.back(), "token 32") << "the token comes on a later turn";
    // Registration does not call the delegate itself; the token arrives only once the run loop is
    // turned here.
    NSRunLoop::main().runUntilIdle();
    EXPECT_EQ(delegate->calls.back(), "token 32");

    app().setApplicationIconBadgeNumber(-3);
    // A negative badge number is held at zero.
    EXPECT_EQ(app().applicationIconBadgeNumber(), 0);
    app().setNetworkActivityIndicatorVisible(true);
    EXPECT_TRUE(app().isNetworkActivityIndicatorVisible());
    EXPECT_EQ(app().statusBarFrame().size.height, 20);
    // Both sides are the double nearest 9.3, so the exact comparison holds; stod would throw if
    // the version did not start with a number.
    EXPECT_EQ(std::stod(UIDevice::currentDevice().systemVersion()), 9.3);
}

}
