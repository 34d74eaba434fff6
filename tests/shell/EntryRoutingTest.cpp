// Entries from outside the menu: widget URLs at launch and while running, home-screen shortcuts, a system
// search result, pushes while starting, in front and tapped from the background, and the badge.
#include "network/KAVUserDefoult.h"
#include "platform/services/CSSearchableIndex.h"
#include "platform/services/SocialShareClient.h"
#include "platform/services/URLOpener.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "shell/AppDelegate.h"
#include "shell/KAVPlaceholderViewController.h"
#include "shell/RMQTMainMenuViewController.h"
#include "shell/RMQTNavigationController.h"
#include "shell/ShellScreens.h"
#include "info/RMQTXiaoXiViewController.h"
#include "network/KAVNetwork.h"
#include "sim/BrokerSimulator.h"
#include "market/RMQTStockFinderViewController.h"
#include "market/RMQTZXViewController.h"
#include "tests/support/AppHarness.h"
#include "trade/StockTrade/RMQTTradeViewController.h"
#include "trade/StockTrade/RMQTTradeRiskTipsViewController.h"

#include <gtest/gtest.h>

namespace {

// Wraps the URL in launch options under the system's key, the form in which a start by URL reaches
// the app.
Value launchWithURL(const std::string& url)
{
    ValueDictionary options;
    options.set(UIApplicationLaunchOptionsURLKey, Value(url));
    return Value(std::move(options));
}

// The tests vary the type; the xg part is the same each time. A push without a type is built by
// the test that needs one.
ValueDictionary payload(int64_t type)
{
    ValueDictionary push;
    push.set("type", Value(type));
    push.set("xg", Value(ValueDictionary { { "msgid", Value(int64_t(7)) } }));
    return push;
}

// The tests assign app themselves, since some need the app still in its splash and others at its
// first screen. The helpers that go through app must not be called before that. They read the
// state afresh at each call, because an entry can replace the whole navigation stack and move the
// highlight.
class EntryRoutingTest : public ::testing::Test {
protected:
    std::string topClass() const { return AppHarness::className(harness.topScreen()); }
    // The bottom of the stack, as opposed to topClass(): a search entry puts the finder over the
    // watch list, so the two differ there. The stack must not be empty.
    std::string rootClass() const { return AppHarness::className(app->navigationController()->viewControllers().front().get()); }
    const KAVPlaceholderViewController* top() const
    {
        return dynamic_cast<const KAVPlaceholderViewController*>(harness.topScreen());
    }
    const KAVPlaceholderViewController* root() const
    {
        return dynamic_cast<const KAVPlaceholderViewController*>(app->navigationController()->viewControllers().front().get());
    }
    // Whether the message centre asked for its system messages since the log was cleared.
    bool systemMessagesAsked()
    {
        // Waits first, so that a request still on its way is in the log before the log is
        // searched. Callers clear the log beforehand, or earlier requests would count too.
        harness.waitForReplies();
        for (auto& request : harness.simulator().requests())
            if (request.function == SimFunction { 505, 1 })
                return true;
        return false;
    }
    std::shared_ptr<RMQTMainMenuItem> highlighted() const { return app->mainMenu()->m_theLastMainmenuItem(); }
    std::shared_ptr<RMQTMainMenuItem> row(int tag) const { return app->mainMenu()->rowWithTag(tag); }

    // Declared before app, so it is destroyed after the test's reference to the app is gone.
    AppHarness harness;
    std::shared_ptr<AppDelegate> app;
};

TEST_F(EntryRoutingTest, WidgetURLAtLaunchOpensItsScreenWhenTheSplashEnds)
{
    struct Case {
        const char* query;
        const char* root;
        const char* top;
        int row;
    };
    // An unknown query such as "other" ends at the watch list, like a plain start. For "search"
    // root and top differ, and the highlight goes to row 3, the row of the root.
    const Case cases[] = {
        { "market", "RMQTHQViewController", "RMQTHQViewController", 1 },
        { "warning", "RMQTYuJingViewController", "RMQTYuJingViewController", 7 },
        { "search", "RMQTZXViewController", "RMQTStockFinderViewController", 3 },
        { "trade", "RMQTTradeRiskTipsViewController", "RMQTTradeRiskTipsViewController", 4 },
        { "other", "RMQTZXViewController", "RMQTZXViewController", 3 },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.query);
        // Each case needs a start of its own, since the launch options are read at launch; hence a
        // local harness, and a local app in place of the fixture's.
        AppHarness local;
        std::string url = std::string("com.widget.tallowin://query?") + c.query;
        auto app = local.launchApp(launchWithURL(url));
        // The system hands the same URL over once more; it goes to the sharing client, not to the routing.
        UIApplication::sharedApplication().deliverURL(url);
        // The whole list is compared, so the URL must have reached the sharing client exactly
        // once, through the delivery above and not through the launch options as well.
        EXPECT_EQ(SocialShareClient::shared().handledURLs(), std::vector<std::string> { url });
        ASSERT_TRUE(local.waitForFirstScreen());
        auto& stack = app->navigationController()->viewControllers();
        EXPECT_EQ(AppHarness::className(stack.front().get()), c.root);
        EXPECT_EQ(AppHarness::className(local.topScreen()), c.top);
        EXPECT_EQ(app->mainMenu()->m_theLastMainmenuItem(), app->mainMenu()->rowWithTag(c.row));
        // The entry moves the highlight without leaving a stored menu choice behind that would
        // steer the next start.
        EXPECT_EQ(KAVUserDefoult::standerDefoult().getIntForKey("main_menu"), 0);
        // The flag is 0 after a splash that ended by itself; the search result test below finds -1
        // when the watch list came up before that.
        EXPECT_EQ(app->flagForToday(), 0);
    }
}

TEST_F(EntryRoutingTest, WidgetTradeLaunchedWithTheRiskNoticeContinuesThroughTheMenu)
{
    app = harness.launchToFirstScreen(launchWithURL("com.widget.tallowin://query?trade"));
    auto* notice = dynamic_cast<RMQTTradeRiskTipsViewController*>(app->navigationController()->viewControllers().front().get());
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->targetControllerType(), 0);
    EXPECT_EQ(notice->m_flagFortradeValue(), 0);
    // The notice has the menu as its delegate just as when row 4 is chosen, so accepting it takes
    // the same way on.
    EXPECT_EQ(notice->delegate(), std::static_pointer_cast<RMQTTradeRiskTipsViewControllerDelegate>(app->mainMenu()));
    // The start highlights row 3 first and the entry then moves on to row 4, which leaves the
    // watch list as the item before the last.
    EXPECT_EQ(app->mainMenu()->m_theLastLastMainmenuItem(), row(3));
    // Stands for accepting the notice: the delegate method is called directly and the menu puts in
    // the trade home as the new root.
    app->mainMenu()->backToMainMenu();
    harness.wait(1);
    EXPECT_EQ(rootClass(), "RMQTTradeViewController");

    // With the notice accepted before, the trade home comes at once.
    AppHarness second;
    // Set after the second harness is made and before it launches the app, and written to the
    // file, so that the start can find it.
    KAVUserDefoult::standerDefoult().setBool(true, "hide_risk_tips");
    KAVUserDefoult::standerDefoult().saveToFile();
    auto again = second.launchToFirstScreen(launchWithURL("com.widget.tallowin://query?trade"));
    auto* home = dynamic_cast<RMQTTradeViewController*>(again->navigationController()->viewControllers().front().get());
    ASSERT_TRUE(home);
    EXPECT_EQ(home->currentTradeType(), 0);
}

TEST_F(EntryRoutingTest, WidgetURLWhileRunningOpensAtOnceAndLeavesTheHighlight)
{
    app = harness.launchToFirstScreen();
    // Kept from before the first URL: unlike at launch, an entry into the running app must leave
    // the highlight on this row, whatever screen it opens.
    auto before = highlighted();
    struct Case {
        const char* query;
        const char* root;
        const char* top;
    };
    // The cases run in one app, so each URL also has to replace the screens that the one before it
    // opened.
    const Case cases[] = {
        { "market", "RMQTHQViewController", "RMQTHQViewController" },
        { "warning", "RMQTYuJingViewController", "RMQTYuJingViewController" },
        { "search", "RMQTZXViewController", "RMQTStockFinderViewController" },
        { "trade", "RMQTTradeRiskTipsViewController", "RMQTTradeRiskTipsViewController" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_TRUE(UIApplication::sharedApplication().deliverURL(std::string("com.widget.tallowin://query?") + c.query));
        harness.wait(1);
        EXPECT_EQ(AppHarness::className(app->navigationController()->viewControllers().front().get()), c.root);
        EXPECT_EQ(AppHarness::className(harness.topScreen()), c.top);
        EXPECT_EQ(highlighted(), before);
    }
    // The search page is the finder titled for the widget, opened over a watch list given the notice.
    app->noticeContent = "今日公告";
    // The notice text is set before the URL is delivered, because the watch list under the finder
    // is made while the URL is handled and has to receive the text then.
    UIApplication::sharedApplication().deliverURL("com.widget.tallowin://query?search");
    harness.wait(1);
    auto* finder = dynamic_cast<RMQTStockFinderViewController*>(harness.topScreen());
    ASSERT_TRUE(finder);
    EXPECT_EQ(finder->title(), "股票查询");
    EXPECT_EQ(finder->fromKLineController(), 0);
    // The widget's search gives 0 here, while the search shortcut gives 1; the two entries share
    // the finder but not its mode.
    EXPECT_EQ(finder->m_flag_for_Zixuan(), 0);
    auto* watchList = dynamic_cast<RMQTZXViewController*>(app->navigationController()->viewControllers().front().get());
    ASSERT_TRUE(watchList);
    EXPECT_EQ(watchList->noticeContent(), "今日公告");

    // Another scheme is ignored; the widget opens the app through the system as well.
    auto stack = app->navigationController();
    // The answer is true for a foreign scheme too, so it says nothing about the routing; the
    // unchanged stack is what shows that the URL was ignored.
    EXPECT_TRUE(UIApplication::sharedApplication().deliverURL("otherapp://query?market"));
    EXPECT_EQ(app->navigationController(), stack);
    // Goes out through the opener and comes back into the app, so the root changes from the watch
    // list to the warnings without a direct delivery.
    URLOpener::shared().openURL("com.widget.tallowin://query?warning");
    harness.wait(1);
    EXPECT_EQ(rootClass(), "RMQTYuJingViewController");
}

TEST_F(EntryRoutingTest, ShortcutsHighlightTheirRowAndOpenWithoutTheRiskNotice)
{
    app = harness.launchToFirstScreen();
    struct Case {
        const char* type;
        int row;
        const char* root;
        const char* top;
    };
    // The trade shortcut goes straight to the trade home although hide_risk_tips was not set. The
    // search case has to stay last: the checks after the loop expect its finder on top and row 3
    // highlighted.
    const Case cases[] = {
        { "3dtouch.zixuan", 3, "RMQTZXViewController", "RMQTZXViewController" },
        { "3dtouch.hangqing", 1, "RMQTHQViewController", "RMQTHQViewController" },
        { "3dtouch.jiaoyi", 4, "RMQTTradeViewController", "RMQTTradeViewController" },
        { "3dtouch.sousuo", 3, "RMQTZXViewController", "RMQTStockFinderViewController" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.type);
        // An optional tells a handler that was never called from one that was called with false.
        std::optional<bool> answered;
        UIApplication::sharedApplication().performShortcutItem({ c.type, "", "", "", {} }, [&](bool ok) { answered = ok; });
        harness.wait(1);
        EXPECT_EQ(answered, true);
        EXPECT_EQ(rootClass(), c.root);
        EXPECT_EQ(topClass(), c.top);
        EXPECT_EQ(highlighted(), row(c.row));
    }
    // Rows highlighted by an entry take the entry pictures.
    EXPECT_EQ(row(3)->m_backgroundView()->image()->name(), "mainmenu_selected");
    // Row 1 was highlighted by the second shortcut and left by the third, so it shows the entry's
    // own unselected picture and not the "bg_tint" that the menu gives to odd rows.
    EXPECT_EQ(row(1)->m_backgroundView()->image()->name(), "mainmenu_unselect");
    // The search shortcut opens the finder in watch-list mode.
    auto* finder = dynamic_cast<RMQTStockFinderViewController*>(harness.topScreen());
    ASSERT_TRUE(finder);
    // Here 1, where the widget's search leaves 0.
    EXPECT_EQ(finder->m_flag_for_Zixuan(), 1);
    EXPECT_EQ(finder->fromKLineController(), 0);

    auto stack = app->navigationController();
    std::optional<bool> answered;
    UIApplication::sharedApplication().performShortcutItem({ "3dtouch.unknown", "", "", "", {} }, [&](bool ok) { answered = ok; });
    // Tests whether the optional holds a value at all: for an unknown type the handler is not
    // called, not even with false.
    EXPECT_FALSE(answered);
    EXPECT_EQ(app->navigationController(), stack);
    UIApplication::sharedApplication().performShortcutItem({ "", "", "", "", {} }, [&](bool ok) { answered = ok; });
    EXPECT_EQ(answered, true);
    EXPECT_EQ(app->navigationController(), stack);
}

TEST_F(EntryRoutingTest, SearchResultDuringLaunchOpensTheWatchListAndTheSplashEndOpensNothingMore)
{
    // Returns while the splash is still up, which launchToFirstScreen would have waited out.
    app = harness.launchApp();
    // The item is put into the index first, so that the activity below refers to an entry the
    // index knows.
    CSSearchableIndex::defaultSearchableIndex().indexSearchableItems({ { "600000", "SearchAPIs-Tallowin", "public.item", "浦发银行", "600000", {} } });
    EXPECT_TRUE(CSSearchableIndex::defaultSearchableIndex().continueActivityForItem("600000"));
    // Checked without any wait: the watch list comes up at once, ahead of the end of the splash.
    EXPECT_EQ(rootClass(), "RMQTZXViewController");
    auto stack = app->navigationController();
    // Gives a late opening the time to happen, so that the same stack afterwards means something.
    harness.wait(1);
    EXPECT_EQ(app->navigationController(), stack);
    EXPECT_EQ(highlighted(), row(3));
    // Should the splash still end, it finds nothing to open.
    EXPECT_EQ(app->flagForToday(), -1);
    // Called by hand in place of the splash's end. With the flag at -1 it has to leave the stack
    // as it is, or the watch list just opened would be replaced.
    app->loadMainPage();
    EXPECT_EQ(app->navigationController(), stack);
    // Another kind of activity is not taken.
    EXPECT_FALSE(UIApplication::sharedApplication().deliverUserActivity("NSUserActivityTypeBrowsingWeb", {}));
}

TEST_F(EntryRoutingTest, PushWhileStartingOrInFrontOnlyMarksUnreadMessages)
{
    // Stops before the first screen, so that the push below arrives during the splash.
    app = harness.launchApp();
    // During the splash.
    UIApplication::sharedApplication().deliverRemoteNotification(Value(payload(10000)));
    ASSERT_TRUE(harness.waitForFirstScreen());
    EXPECT_EQ(rootClass(), "RMQTZXViewController");
    EXPECT_TRUE(row(6)->isUnreadShown());
    EXPECT_TRUE(app->bHasNewXiaoxi);
    // Type 10000 chooses index 1. The push without a type further down gives 2, so the index shows
    // which push was heard last.
    EXPECT_EQ(app->iYuJingIndex, 1);
    // Nothing is kept from the push for opening later, which is why the splash ends at the watch
    // list and not at the message centre.
    EXPECT_TRUE(app->dicEnterInfo.isNull());
    // The top-level screen shows the drawer button with the unread mark.
    auto button = std::dynamic_pointer_cast<UIButton>(harness.topScreen()->navigationItem().leftBarButtonItem()->customView());
    ASSERT_TRUE(button);
    EXPECT_EQ(button->imageForState(UIControlStateNormal)->name(), "top_menu_btn_tips");

    // In front, on a screen that is not top-level: the mark, nothing opened; a payload without a type
    // chooses the personal messages.
    app->navigationController()->pushViewController(std::make_shared<KAVViewControllers>(), false);
    // Lets the pushed screen settle before the stack is noted and the next push arrives.
    harness.runUntilIdle();
    auto stack = app->navigationController();
    // Besides the missing type, xg is a plain number here instead of a dictionary, and the push
    // still has to be taken.
    UIApplication::sharedApplication().deliverRemoteNotification(Value(ValueDictionary { { "xg", Value(int64_t(1)) } }));
    harness.wait(1);
    EXPECT_EQ(app->navigationController(), stack);
    EXPECT_EQ(app->iYuJingIndex, 2);
}

TEST_F(EntryRoutingTest, PushTappedFromTheBackgroundOpensTheMessageCentreAtItsTab)
{
    app = harness.launchToFirstScreen();
    auto& application = UIApplication::sharedApplication();
    application.setApplicationIconBadgeNumber(4);
    application.enterBackground();
    // Tapping the notification: the app comes to the front, hears the push, becomes active.
    app->applicationWillEnterForeground(application);
    // The two delegate calls around this line are made by hand so that the push falls between
    // coming to the front and becoming active. That order marks it as tapped; the same push with
    // the app already in front would open nothing.
    application.deliverRemoteNotification(Value(payload(2)));
    app->applicationDidBecomeActive(application);
    harness.wait(1);
    EXPECT_EQ(rootClass(), "RMQTXiaoXiViewController");
    // The index reads 0 once the centre is open; the launch test below shows it going back to 0
    // even when the centre stands at tab 1.
    EXPECT_EQ(app->iYuJingIndex, 0);
    EXPECT_EQ(application.applicationIconBadgeNumber(), 0);
    EXPECT_EQ(highlighted(), row(6));
    EXPECT_FALSE(row(6)->isUnreadShown());
    EXPECT_FALSE(app->bHasNewXiaoxi);
    // The stored push is used up by the opening, so a later activation does not open the centre
    // again.
    EXPECT_TRUE(app->dicEnterInfo.isNull());
    EXPECT_FALSE(app->bForeground);

    // A push for the shown tab while the message centre is on top refreshes it.
    harness.waitForReplies();
    // Cleared after the replies are in, so that the requests the centre made on opening are not
    // taken for the refresh.
    harness.simulator().clearRequests();
    application.deliverRemoteNotification(Value(payload(1)));
    EXPECT_TRUE(systemMessagesAsked());
    EXPECT_EQ(app->iYuJingIndex, 0);
}

TEST_F(EntryRoutingTest, LaunchByTappingAPushOpensTheMessageCentreWhenTheSplashEnds)
{
    // The push travels in the launch options under the system's key, which sets a start by tapping
    // apart from a push that arrives during the splash.
    ValueDictionary options;
    options.set(UIApplicationLaunchOptionsRemoteNotificationKey, Value(payload(10000)));
    app = harness.launchApp(Value(std::move(options)));
    ASSERT_TRUE(harness.waitForFirstScreen());
    EXPECT_EQ(rootClass(), "RMQTXiaoXiViewController");
    // The centre opened at the notices' tab and took the start tab.
    auto* centre = dynamic_cast<RMQTXiaoXiViewController*>(app->navigationController()->viewControllers().front().get());
    ASSERT_TRUE(centre);
    // Type 10000 leads to tab 1, the same index as in the splash test; the centre has taken it
    // over and the app's own index is back at 0.
    EXPECT_EQ(centre->m_iPageIndex, 1);
    EXPECT_EQ(app->iYuJingIndex, 0);
    EXPECT_EQ(highlighted(), row(6));
    EXPECT_TRUE(app->dicEnterInfo.isNull());
}

TEST_F(EntryRoutingTest, BadgeAtActivationRefreshesTheMessageCentreOrMarksTheDrawer)
{
    app = harness.launchToFirstScreen();
    auto& application = UIApplication::sharedApplication();
    // The launch options were empty, so activation looks at the badge.
    application.setApplicationIconBadgeNumber(2);
    // A full trip to the background and back, with no push in between, so the badge is the only
    // sign of new messages.
    application.enterBackground();
    application.enterForeground();
    EXPECT_TRUE(row(6)->isUnreadShown());
    // With the watch list on top the activation only marks the row; the badge stays until the
    // messages are shown.
    EXPECT_EQ(application.applicationIconBadgeNumber(), 2);

    // Puts the centre in directly instead of choosing row 6, because that choice clears the badge
    // itself and would leave the activation nothing to find.
    app->showCentreScreen(ShellScreens::make("RMQTXiaoXiViewController"));
    harness.wait(1);
    harness.waitForReplies();
    // Drops the centre's opening requests from the log, so that a match below can come only from
    // the activation.
    harness.simulator().clearRequests();
    application.enterBackground();
    application.enterForeground();
    EXPECT_TRUE(systemMessagesAsked());
    EXPECT_EQ(application.applicationIconBadgeNumber(), 0);
}

}
