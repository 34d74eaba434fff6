// The drawer's main menu: its rows, the highlight, where each row leads, and what the drawer opening and
// closing does to the screen underneath.
#include "network/KAVNetwork.h"
#include "network/KAVUIFactory.h"
#include "network/KAVUserDefoult.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/URLOpener.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIWindow.h"
#include "shell/AppDelegate.h"
#include "shell/KAVPlaceholderViewController.h"
#include "shell/RMQTMainMenuViewController.h"
#include "shell/RMQTNavigationController.h"
#include "shell/RMQTSettingViewController.h"
#include "sim/BrokerSimulator.h"
#include "sim/SimContentServer.h"
#include "info/RMQTOpeningAccountViewController.h"
#include "info/RMQTXiaoXiViewController.h"
#include "tests/support/AppHarness.h"
#include "trade/StockTrade/RMQTTradeRiskTipsViewController.h"
#include "trade/StockTrade/RMQTTradeViewController.h"

#include <gtest/gtest.h>

namespace {

// Something that asks the server and notes whether it heard back.
class PendingRequest : public KAVNetDispatcher {
public:
    // The string is a constant, so the request depends on no state of the test.
    std::optional<std::string> buildRequestString() override { return "tc_mfuncno=800&tc_sfuncno=1&xgacc=token"; }
    // Notes that a reply came, whatever it held and with whatever code, so a flag still false
    // means that nothing was handed to this object.
    void parsResponseWithData(const Bytes&, int) override { answered = true; }
    bool answered { false };
};

// A new fixture object is made for each test, with app and menu null until launch() fills them.
// Badge numbers and stored defaults that the start should find go in before that call. After it,
// choose() drives the menu through the real rows, and the tests read the result from the drawer
// controller, the navigation stack and the row pictures.
class DrawerMenuTest : public ::testing::Test {
protected:
    // Called by the tests themselves rather than from SetUp, so that a test can prepare the badge
    // or the stored defaults first. The fatal check needs a void function, which is why the
    // results go into members instead of being returned.
    void launch()
    {
        app = harness.launchToFirstScreen();
        menu = app->mainMenu();
        ASSERT_TRUE(menu);
    }
    // Opens through the controller and without animation, so the rows can be tapped straight
    // after. This way logs no analytics event, which the counting in
    // EachRowOpensItsScreenAsANewRoot needs: there the row's own event must be the single new one,
    // and the wealth mall must add none.
    void openDrawer()
    {
        app->drawerController()->openDrawerSide(DrawerSide::Left, false);
        harness.runUntilIdle();
    }
    // Opens the drawer and taps the row.
    void choose(int tag)
    {
        openDrawer();
        ASSERT_TRUE(harness.tap(*menu->rowWithTag(tag)));
        harness.wait(1);
    }
    const KAVPlaceholderViewController* top() const
    {
        return dynamic_cast<const KAVPlaceholderViewController*>(harness.topScreen());
    }
    std::string topClass() const { return AppHarness::className(harness.topScreen()); }
    // Gives an empty name for a row without a picture, so a comparison with an expected name fails
    // cleanly instead of reading through null.
    std::string background(int tag) const
    {
        auto image = menu->rowWithTag(tag)->m_backgroundView()->image();
        return image ? image->name() : "";
    }

    // Declared before app and menu and therefore destroyed after them: the test lets go of its
    // references while the harness still exists.
    AppHarness harness;
    std::shared_ptr<AppDelegate> app;
    std::shared_ptr<RMQTMainMenuViewController> menu;
};

TEST_F(DrawerMenuTest, TenRowsUnderTheBlackStripWithTheWatchListHighlighted)
{
    // Set before the launch, because the unread mark and bHasNewXiaoxi checked below have to come
    // from the start itself; nothing later in this test would refresh them.
    UIApplication::sharedApplication().setApplicationIconBadgeNumber(2);
    launch();
    const char* titles[] = { "   资讯", "   行情", "   理财商城", "   自选", "   交易", "   掌上营业厅", "   消息中心", "   我的预警",
        "   设置", "   自助开户" };
    // The rows share what the 20 point strip leaves of the 568 point screen: 548 / 10 = 54.8 each.
    // Row 3 thus starts at 20 + 3 * 54.8 = 184.4, and row 9 ends at the bottom edge. The origins
    // are compared with a tolerance because of float rounding.
    float h = float(568 - 20) / 10;
    for (int i = 0; i < 10; ++i) {
        auto row = menu->rowWithTag(i);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->m_title()->text(), titles[i]);
        EXPECT_NEAR(row->frame().origin.y, 20 + i * h, 0.01);
        EXPECT_NEAR(row->frame().size.height, 54.8, 0.001);
        EXPECT_EQ(row->frame().size.width, 200);
        // The unhighlighted rows alternate by tag, odd ones tinted and even ones deep. Row 3 would
        // be tinted too, but carries the highlight and is checked after the loop.
        if (i != 3) {
            EXPECT_EQ(background(i), i % 2 ? "bg_tint" : "bg_deep");
        }
    }
    EXPECT_EQ(background(3), "focus");
    EXPECT_EQ(menu->m_theLastMainmenuItem(), menu->rowWithTag(3));
    // The strip is found by tag 20, which lies outside the row tags 0 to 9 and so cannot hit a
    // row.
    EXPECT_EQ(menu->view()->viewWithTag(20)->frame(), CGRectMake(0, 0, 200, 20));
    // A badge means unread messages.
    EXPECT_TRUE(menu->rowWithTag(6)->isUnreadShown());
    EXPECT_TRUE(app->bHasNewXiaoxi);

    // The checks above read the rows with the drawer still closed; it is opened here for the
    // picture.
    openDrawer();
    harness.wait(1);
    EXPECT_FALSE(harness.screenshot("shell-drawer-open").empty());
}

TEST_F(DrawerMenuTest, StoredMenuChoiceHighlightsItsRowOnce)
{
    // The stored 400 has to come out as row 4, in place of the usual highlight on row 3.
    KAVUserDefoult::standerDefoult().setInt(400, "main_menu");
    KAVUserDefoult::standerDefoult().setBool(true, "hide_risk_tips");
    // Written to the file before the launch, so that the starting app can find the choice there
    // and not just in memory.
    KAVUserDefoult::standerDefoult().saveToFile();
    launch();
    EXPECT_EQ(background(4), "focus");
    // Row 3 is back to the plain picture of an odd row and is remembered as the item before the
    // last one, so the start moves the highlight from 3 to 4 and does not merely begin at 4.
    EXPECT_EQ(background(3), "bg_tint");
    EXPECT_EQ(menu->m_theLastMainmenuItem(), menu->rowWithTag(4));
    EXPECT_EQ(menu->m_theLastLastMainmenuItem(), menu->rowWithTag(3));
    // The choice is used up by the start: with the value back at 0, a later launch does not
    // highlight row 4 again.
    EXPECT_EQ(KAVUserDefoult::standerDefoult().getIntForKey("main_menu"), 0);
}

TEST_F(DrawerMenuTest, EachRowOpensItsScreenAsANewRoot)
{
    struct Case {
        int tag;
        const char* className;
        const char* title;
        const char* event;
        const char* label;
    };
    // Rows 0 to 8. Row 9 opens no screen in the app and is covered by RowsWithSideEffects. A null
    // event stands for a row that logs nothing. The screen title and the event label can differ,
    // as for row 4, where the risk notice comes first.
    const Case cases[] = {
        { 0, "RMQTNewsViewController", "资讯", "MainMenuNews", "资讯" },
        { 1, "RMQTHQViewController", "行情", "MainMenuHQ", "行情" },
        { 2, "RMQTOpeningAccountViewController", "理财商城", nullptr, nullptr },
        { 3, "RMQTZXViewController", "自选", "MainMenuZX", "自选" },
        { 4, "RMQTTradeRiskTipsViewController", "风险提示", "MainMenuJY", "交易" },
        { 5, "RMQTYYTViewController", "掌上营业厅", "MainMenuYYT", "掌上营业厅" },
        { 6, "RMQTXiaoXiViewController", "消息中心", "MainMenuXXZX", "消息中心" },
        { 7, "RMQTYuJingViewController", "我的预警", "MainMenuWDYJ", "我的预警" },
        { 8, "RMQTSettingViewController", "设置", "MainMenuSetting", "设置" },
    };
    // One launch serves all the cases, so each choice starts from the screen that the one before
    // it left. hide_risk_tips stays unset, which is why row 4 leads to the notice.
    launch();
    for (auto& c : cases) {
        SCOPED_TRACE(c.className);
        auto oldStack = app->navigationController();
        // Counted before the choice, as the log keeps growing over the cases and only the
        // difference says what this row added.
        size_t events = AnalyticsClient::shared().events().size();
        choose(c.tag);
        // Built screens are their own class; the others are still placeholders named after theirs.
        EXPECT_EQ(AppHarness::className(harness.topScreen()), c.className);
        EXPECT_EQ(harness.topScreen()->title(), c.title);
        EXPECT_NE(app->navigationController(), oldStack);
        EXPECT_EQ(app->navigationController()->viewControllers().size(), 1u);
        EXPECT_EQ(app->drawerController()->centerViewController(), app->navigationController());
        EXPECT_EQ(app->drawerController()->openSide(), DrawerSide::None);
        // The gesture masks have to hold for the new root as well. In bits, 14 is 2 + 4 + 8 and
        // 126 is 2 + 4 + 8 + 16 + 32 + 64, so the closing mask contains all the opening bits.
        EXPECT_EQ(app->drawerController()->openDrawerGestureModeMask(), 14u);
        EXPECT_EQ(app->drawerController()->closeDrawerGestureModeMask(), 126u);
        EXPECT_EQ(background(c.tag), "focus");
        EXPECT_EQ(menu->m_theLastMainmenuItem(), menu->rowWithTag(c.tag));
        auto& logged = AnalyticsClient::shared().events();
        if (c.event) {
            // The fatal size check comes first: it makes sure that the last entry read below is
            // the one this choice added.
            ASSERT_EQ(logged.size(), events + 1);
            EXPECT_EQ(logged.back().eventId, c.event);
            EXPECT_EQ(logged.back().label, c.label);
        } else {
            EXPECT_EQ(logged.size(), events);
        }
    }
    // Choosing the highlighted row again builds a new stack all the same.
    auto stack = app->navigationController();
    // Row 8 was the last case of the loop and therefore still has the highlight.
    choose(8);
    EXPECT_NE(app->navigationController(), stack);
}

TEST_F(DrawerMenuTest, RowsWithSideEffects)
{
    UIApplication::sharedApplication().setApplicationIconBadgeNumber(3);
    launch();

    // The wealth mall gets its web address on the content server and shows the mall's page; the watch list
    // marks its first use.
    choose(2);
    auto* mall = dynamic_cast<RMQTOpeningAccountViewController*>(harness.topScreen());
    ASSERT_TRUE(mall);
    EXPECT_EQ(mall->m_wapUrl(), app->contentServerBase() + "/m/#!/account/mainPage.html");
    // The page loads in its own time, so the test runs until the web view is done, up to the limit
    // of 15, before it reads the text.
    ASSERT_TRUE(harness.runUntil([&] { return !mall->webView()->isLoading(); }, 15));
    EXPECT_EQ(mall->webView()->pageText(), UIWebView::textOfHTML(SimContentServer::mallPage()));
    EXPECT_FALSE(mall->failureNotice());
    choose(3);
    EXPECT_TRUE(KAVUserDefoult::standerDefoult().getBoolForKey("first_use"));

    // The message centre clears the badge and the unread mark.
    ASSERT_TRUE(menu->rowWithTag(6)->isUnreadShown());
    choose(6);
    // The unread mark was asserted just before the choice, so finding badge, mark and flag cleared
    // here shows that the row did it.
    EXPECT_EQ(UIApplication::sharedApplication().applicationIconBadgeNumber(), 0);
    EXPECT_FALSE(menu->rowWithTag(6)->isUnreadShown());
    EXPECT_FALSE(app->bHasNewXiaoxi);

    // Trading: the risk notice answers to the menu until it was accepted once; accepting opens the trade home.
    choose(4);
    auto* notice = dynamic_cast<RMQTTradeRiskTipsViewController*>(harness.topScreen());
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->targetControllerType(), 0);
    // The menu is cast to the delegate interface so that both sides have the same pointer type.
    // With the menu as delegate, the call below continues the way the notice would.
    EXPECT_EQ(notice->delegate(), std::static_pointer_cast<RMQTTradeRiskTipsViewControllerDelegate>(menu));
    // Calls the delegate method directly instead of tapping through the notice; the menu then
    // replaces the notice with the trade home.
    menu->backToMainMenu();
    harness.wait(1);
    auto* tradeHome = dynamic_cast<RMQTTradeViewController*>(harness.topScreen());
    ASSERT_TRUE(tradeHome);
    EXPECT_EQ(tradeHome->currentTradeType(), 0);
    // Set in memory without saving, which is enough because the same running app reads it at the
    // next choice.
    KAVUserDefoult::standerDefoult().setBool(true, "hide_risk_tips");
    choose(4);
    EXPECT_EQ(AppHarness::className(harness.topScreen()), "RMQTTradeViewController");

    // Account opening leaves the highlight and the centre as they are, opens the store page and closes the
    // drawer over the centre.
    auto stack = app->navigationController();
    choose(9);
    // Row 9 takes no highlight: row 4 keeps it from the choice before, and 9 shows the tinted
    // picture of an odd row.
    EXPECT_EQ(app->navigationController(), stack);
    EXPECT_EQ(app->drawerController()->openSide(), DrawerSide::None);
    EXPECT_EQ(app->drawerController()->centerViewController(), stack);
    EXPECT_EQ(background(4), "focus");
    EXPECT_EQ(background(9), "bg_tint");
    ASSERT_FALSE(URLOpener::shared().openedURLs().empty());
    EXPECT_EQ(URLOpener::shared().openedURLs().back(), KAVUIFactory::GetCfgText("AccountOpeningAppURL"));
}

TEST_F(DrawerMenuTest, OpeningTheDrawerDropsThePendingRequestAndClosingSendsNothing)
{
    launch();
    auto screen = app->topScreen();
    // A quote refresh of the screen underneath, held up by the server.
    harness.simulator().addFault(SimFault::delayed(1));
    auto dispatcher = std::make_shared<PendingRequest>();
    KAVNetwork::shareNetwork().doAsynchronousRequestWithObject(dispatcher);
    // Shows that the request is really under way; without this, the later check for no networking
    // could pass on a request that never started.
    EXPECT_TRUE(KAVNetwork::shareNetwork().isNetWorking());

    // The drawer button of a top-level screen opens the drawer.
    auto button = std::dynamic_pointer_cast<UIButton>(screen->navigationItem().leftBarButtonItem()->customView());
    ASSERT_TRUE(button);
    ASSERT_TRUE(harness.tap(*button));
    harness.wait(1);
    EXPECT_EQ(app->drawerController()->openSide(), DrawerSide::Left);
    EXPECT_EQ(AnalyticsClient::shared().events().back().eventId, "MainMenu");
    EXPECT_FALSE(KAVNetwork::shareNetwork().isNetWorking());
    EXPECT_TRUE(app->bShowLeftController);

    // Taken while the drawer is still open, so anything sent because of the closing would raise
    // the count.
    size_t requests = harness.simulator().requestCount();
    app->drawerController()->closeDrawerAnimated(false);
    harness.wait(1);
    EXPECT_FALSE(app->bShowLeftController);
    EXPECT_FALSE(KAVNetwork::shareNetwork().isNetWorking());
    EXPECT_EQ(harness.simulator().requestCount(), requests);
    // The held-up reply gets its time to arrive before the flag is read. Checked any earlier, an
    // unanswered dispatcher would prove only that the server was slow.
    ASSERT_TRUE(harness.waitForReplies());
    EXPECT_FALSE(dispatcher->answered);
}

TEST_F(DrawerMenuTest, FirstCloseAfterTheWatchListAskedForItOpensANewWatchList)
{
    launch();
    // Raised by hand after the launch, in place of the watch list's own request. The first close
    // has to use it up, as the check below shows.
    app->bFirstLogin = true;
    openDrawer();
    auto stack = app->navigationController();
    app->drawerController()->closeDrawerAnimated(false);
    harness.wait(1);
    EXPECT_FALSE(app->bFirstLogin);
    EXPECT_NE(app->navigationController(), stack);
    EXPECT_EQ(topClass(), "RMQTZXViewController");

    // Once a row was chosen, closing leaves the centre alone.
    app->bFirstLogin = true;
    choose(1);
    // Read again after the choice, since choosing row 1 has itself put in a new stack; the open
    // and close that follow must keep this one.
    stack = app->navigationController();
    openDrawer();
    app->drawerController()->closeDrawerAnimated(false);
    harness.wait(1);
    EXPECT_EQ(app->navigationController(), stack);
}

}

namespace {

// As a new user does it: open by the button, choose a row, then swipe the drawer open again and again
// (from the edge and along the bar, long and short); each time the menu rests in place, its rows answer,
// and the drawer button closes it.
TEST_F(DrawerMenuTest, SwipeOpensAfterAChoiceLeaveTheMenuInPlaceAndTheButtonCloses)
{
    launch();
    // Looks the button up at each use, because choosing a row replaces the top screen and a kept
    // button would belong to the old one.
    auto drawerButton = [&] {
        return std::dynamic_pointer_cast<UIButton>(app->topScreen()->navigationItem().leftBarButtonItem()->customView());
    };
    auto drawer = app->drawerController();
    ASSERT_TRUE(harness.tap(*drawerButton()));
    harness.wait(1);
    ASSERT_TRUE(harness.tap(*menu->rowWithTag(1)));
    harness.wait(1);
    ASSERT_EQ(drawer->openSide(), DrawerSide::None);

    // The three swipes travel 245, 160 and 210 points to the right, in 10, 4 and 30 steps, so they
    // differ in start, length and pace. All of them end beyond the menu's width of 200.
    struct Swipe {
        CGPoint from, to;
        int steps;
    } swipes[] = { { { 5, 300 }, { 250, 300 }, 10 }, { { 100, 40 }, { 260, 40 }, 4 }, { { 5, 400 }, { 215, 400 }, 30 } };
    // The second round repeats the swipes on a drawer that has already been opened and closed
    // several times, where a leftover offset would add up.
    for (int round = 0; round < 2; ++round) {
        for (auto& s : swipes) {
            harness.drag(s.from, s.to, s.steps);
            harness.wait(1);
            // Fatal, because the tap that follows counts on an open drawer: on a closed one, the
            // same button would open it.
            ASSERT_EQ(drawer->openSide(), DrawerSide::Left);
            // Compares where the menu is shown, not just the frame set for it, so a menu left
            // shifted after the swipe is noticed.
            EXPECT_EQ(menu->view()->presentationFrame(), CGRectMake(0, 0, 200, 568));
            EXPECT_TRUE(harness.tap(*drawerButton()));
            harness.wait(1);
            EXPECT_EQ(drawer->openSide(), DrawerSide::None) << "the drawer button closes it";
        }
    }
    harness.drag({ 5, 300 }, { 250, 300 });
    harness.wait(1);
    harness.screenshot("shell-drawer-after-repeated-swipes");
    ASSERT_TRUE(harness.tap(*menu->rowWithTag(8)));
    harness.wait(1);
    EXPECT_EQ(drawer->openSide(), DrawerSide::None);
    EXPECT_TRUE(dynamic_cast<RMQTSettingViewController*>(harness.topScreen())) << "the rows answer";
}

}
