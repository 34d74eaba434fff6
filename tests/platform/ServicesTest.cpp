/*
 * Checks the services around the app: the keychain file, clients that record what the app sent,
 * the search index, URL opening and the banner drawn over the screen. The services are shared
 * objects, so tests that use the fixture get them reset on both sides. Addresses handed back to
 * the app travel through the main run loop, so a test turns the loop before it looks at what the
 * handler received. The keychain test works in a temporary home and uses no fixture.
 */
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/ManualClock.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/host/ScreenRenderer.h"
#include "platform/ui/UIScreen.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/CSSearchableIndex.h"
#include "platform/services/Keychain.h"
#include "platform/services/PushClient.h"
#include "platform/services/SocialShareClient.h"
#include "platform/services/URLOpener.h"
#include "TempHome.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

TEST(Keychain, ItemsSurviveDocumentsDeletionAndArePrivate)
{
    TempHome home;
    auto& keychain = Keychain::shared();
    EXPECT_EQ(keychain.stringForKey("com.talvex.app", "UUID"), std::nullopt);
    ASSERT_TRUE(keychain.setString("6F9619FF-8B86-D011-B42D-00C04FC964FF", "com.talvex.app", "UUID"));
    // Same key under another service: the two together name an item, so neither writing nor
    // removing one touches the other.
    ASSERT_TRUE(keychain.setString("other", "another.service", "UUID"));

    ASSERT_TRUE(NSFileManager::defaultManager().createFileAtPath(AppHome::documents() + "/kavdb2.plist", "x"));
    // Takes the whole folder with the file in it; the items must be found afterwards because they
    // are stored outside it.
    ASSERT_TRUE(NSFileManager::defaultManager().removeItemAtPath(AppHome::documents()));
    EXPECT_EQ(keychain.stringForKey("com.talvex.app", "UUID"), "6F9619FF-8B86-D011-B42D-00C04FC964FF");
    EXPECT_EQ(keychain.stringForKey("another.service", "UUID"), "other");

    struct stat st {};
    ASSERT_EQ(::stat(keychain.filePath().c_str(), &st), 0);
    // The mask leaves the permission bits: read and write for the owner, nothing for anyone else.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(keychain.filePath().find("/Documents"), std::string::npos);

    EXPECT_TRUE(keychain.removeItem("com.talvex.app", "UUID"));
    EXPECT_FALSE(keychain.removeItem("com.talvex.app", "UUID"));
    EXPECT_EQ(keychain.stringForKey("com.talvex.app", "UUID"), std::nullopt);
    EXPECT_EQ(keychain.stringForKey("another.service", "UUID"), "other");
}

// Clears the shared services named below before and after a test, so what one test sent,
// registered or indexed is not counted in the next. The clock and the screen are not among them.
class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override { resetAll(); }
    void TearDown() override { resetAll(); }
    static void resetAll()
    {
        NSRunLoop::resetForTesting();
        NSNotificationCenter::resetForTesting();
        PushClient::resetForTesting();
        AnalyticsClient::resetForTesting();
        SocialShareClient::resetForTesting();
        CSSearchableIndex::resetForTesting();
        URLOpener::resetForTesting();
    }
};

TEST_F(ServicesTest, RecordingClientsKeepWhatTheAppSent)
{
    auto& push = PushClient::shared();
    // The id is above 2147483647, so it does not fit a signed 32-bit integer.
    push.startApp(2200000001, "CONFIGKEY123");
    // Two lowercase hex digits per byte, with the leading zero of 0x01 kept.
    EXPECT_EQ(push.registerDevice(Bytes { 0xAB, 0x01 }, "appstore"), "ab01");
    EXPECT_EQ(push.channel(), "appstore");
    EXPECT_EQ(push.accessId(), 2200000001);
    EXPECT_TRUE(push.isRegistered());

    auto& analytics = AnalyticsClient::shared();
    auto owner = std::make_shared<int>(0);
    int configured = 0;
    NSNotificationCenter::defaultCenter().addObserver(owner, AnalyticsClient::kOnlineConfigDidFinishNotification,
        [&](const NSNotification&) { ++configured; });
    analytics.startWithAppkey("configured-key", 1);
    analytics.updateOnlineConfig();
    analytics.beginLogPageView("行情");
    analytics.endLogPageView("行情");
    analytics.event("MainMenu", "主界面菜单按钮");
    NSRunLoop::main().runUntilIdle();
    EXPECT_EQ(configured, 1);
    EXPECT_EQ(analytics.reportPolicy(), 1);
    ASSERT_EQ(analytics.pageViews().size(), 2u);
    // Begin and end are separate entries, told apart by this flag.
    EXPECT_FALSE(analytics.pageViews()[1].begin);
    EXPECT_EQ(analytics.events()[0].label, "主界面菜单按钮");

    auto& share = SocialShareClient::shared();
    // A refused send leaves no trace: only the later one is counted in sentMessages.
    EXPECT_FALSE(share.sendWebPage({ "t", "d", {}, "https://example.com", 0 }));  // not registered yet
    share.registerApp("wx0123456789abcdef");
    EXPECT_TRUE(share.handleOpenURL("wx0123456789abcdef://platformId=wechat"));
    EXPECT_FALSE(share.handleOpenURL("other://x"));
    EXPECT_TRUE(share.sendWebPage({ "Quillon(理财版)", "text", Bytes { 1 }, "https://example.com/app", 1 }));
    ASSERT_EQ(share.sentMessages().size(), 1u);
    EXPECT_EQ(share.sentMessages()[0].scene, SocialShareClient::SceneTimeline);
}

TEST_F(ServicesTest, SearchResultsContinueIntoTheApp)
{
    auto& index = CSSearchableIndex::defaultSearchableIndex();
    index.indexSearchableItems({ { "600000.PFYH", "SearchAPIs-Tallowin", "public.item", "浦发银行", "600000", { "浦发银行", "600000", "PFYH" } },
        { "000001.PAYH", "SearchAPIs-Tallowin", "public.item", "平安银行", "000001", {} } });
    // An identifier already in the index replaces its item in place, so the count stays at two and
    // the first title changes.
    index.indexSearchableItems({ { "600000.PFYH", "SearchAPIs-Tallowin", "public.item", "浦发", "600000", {} } });
    ASSERT_EQ(index.items().size(), 2u);
    EXPECT_EQ(index.items()[0].title, "浦发");

    EXPECT_FALSE(index.continueActivityForItem("600000.PFYH"));  // nobody to hand it to
    std::string received;
    // The handler's answer tells whether the activity was taken. It checks the type before it
    // unwraps the identifier, which an activity of another kind might not carry.
    index.setContinueHandler([&](const NSUserActivity& activity) {
        if (activity.activityType != CSSearchableIndex::kSearchableItemActionType)
            return false;
        received = *activity.userInfo.stringForKey(CSSearchableIndex::kSearchableItemActivityIdentifier);
        return true;
    });
    EXPECT_TRUE(index.continueActivityForItem("600000.PFYH"));
    EXPECT_EQ(received, "600000.PFYH");
    // A handler is set now, so the refusal comes from the identifier not being in the index.
    EXPECT_FALSE(index.continueActivityForItem("unknown"));

    // Both items share this domain, so one call empties the index.
    index.deleteSearchableItemsWithDomainIdentifiers({ "SearchAPIs-Tallowin" });
    EXPECT_TRUE(index.items().empty());
}

TEST_F(ServicesTest, OwnSchemeURLsComeBackToTheApp)
{
    auto& opener = URLOpener::shared();
    std::vector<std::string> handed;
    opener.registerScheme("com.widget.tallowin", [&](const std::string& url) { handed.push_back(url); });
    EXPECT_TRUE(opener.openURL("com.widget.tallowin://query?market"));
    EXPECT_TRUE(opener.openURL("tel:95500"));
    // Schemes are matched without regard to case, but the address is handed on as it was spelled.
    EXPECT_TRUE(opener.openURL("COM.Widget.Tallowin://query?trade"));
    EXPECT_FALSE(opener.openURL("no scheme here"));
    EXPECT_TRUE(handed.empty());  // handed over on the loop's next turn, not inside openURL
    NSRunLoop::main().runUntilIdle();
    EXPECT_EQ(handed, (std::vector<std::string> { "com.widget.tallowin://query?market", "COM.Widget.Tallowin://query?trade" }));
    // The three that were opened; the text without a scheme is not recorded.
    EXPECT_EQ(opener.openedURLs().size(), 3u);
    EXPECT_EQ(URLOpener::schemeOf("tel:95500"), "tel");
    EXPECT_EQ(URLOpener::schemeOf("://x"), "");
}

namespace {

// What no app's scheme takes goes to the system: its handler hears the address (the window host's banner),
// and with none the address is logged.
TEST_F(ServicesTest, TheSystemShowsOrLogsTheAddressesItOpens)
{
    auto& opener = URLOpener::shared();
    opener.registerScheme("com.widget.tallowin", [](const std::string&) { });
    // The capture has to start before openURL, and GetCapturedStderr ends it.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(opener.openURL("itms-apps://itunes.apple.com/app/id1"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("itms-apps://itunes.apple.com/app/id1"), std::string::npos);

    std::vector<std::string> shown;
    opener.setSystemHandler([&](const std::string& url) { shown.push_back(url); });
    EXPECT_TRUE(opener.openURL("tel:95500"));
    EXPECT_TRUE(opener.openURL("com.widget.tallowin://query?market"));
    EXPECT_EQ(shown, std::vector<std::string> { "tel:95500" }) << "the app's own scheme is not the system's";
}

TEST_F(ServicesTest, TheBannerShowsAboveTheScreenForItsSeconds)
{
    auto clock = ManualClock::install();
    UIScreen::resetForTesting();
    auto before = ScreenRenderer::render(1);
    ScreenRenderer::showBanner("系统打开", "tel:95500");
    EXPECT_TRUE(ScreenRenderer::bannerShowing());
    auto shown = ScreenRenderer::render(1);
    // The banner's dark grey box over the top edge, below the status bar's row of text.
    auto p = shown->colorAt(CGPointMake(12, 50));
    EXPECT_NEAR(p.r, 31, 3);
    EXPECT_NEAR(p.g, 31, 3);
    clock->advance(3);
    EXPECT_FALSE(ScreenRenderer::bannerShowing());
    auto after = ScreenRenderer::render(1);
    EXPECT_EQ(after->colorAt(CGPointMake(12, 50)).r, before->colorAt(CGPointMake(12, 50)).r);
    // The fixture does not reset the clock, so the manual one is replaced here for the tests that
    // follow.
    Clock::setCurrent(std::make_shared<SystemClock>());
}

}
