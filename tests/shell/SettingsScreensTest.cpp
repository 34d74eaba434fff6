// The settings screens: the network and display page, the refresh interval screen and the settings screen
// with its boxes, notes, server list and the normal-account login against the simulator.
#include "network/KAVNetwork.h"
#include "network/KAVParamter.h"
#include "network/KAVTCRS.h"
#include "network/KAVUserDefoult.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/services/DrawerController.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISegmentedControl.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UISwitch.h"
#include "platform/ui/UIWindow.h"
#include "shell/AppDelegate.h"
#include "shell/KAVPlaceholderViewController.h"
#include "shell/KAVSettingViewController.h"
#include "shell/RMQTNavigationController.h"
#include "shell/RMQTSettingViewController.h"
#include "shell/SetRefreshViewController.h"
#include "shell/ShellScreens.h"
#include "sim/BrokerSimulator.h"
#include "tests/support/AppHarness.h"
#include "tests/support/SettingsArchiveOnDisk.h"
#include "trade/StockTrade/RMQTTradeLoginViewController.h"
#include "uikit/CustomeAlertView.h"

#include <gtest/gtest.h>

namespace {

// Drives the settings screens inside a launched app and compares three things: what the screen
// shows, what the shared settings and parameter stores hold, and what reached the simulated
// server. Screens are built by class name and either pushed or made the centre screen, after which
// taps or control events act on them. The stores are singletons, so a test sets the values it
// depends on before it opens a screen, which reads them as it loads or appears. Time moves through
// the harness, so animations and short-lived notes are checked at chosen moments.
class SettingsScreensTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = harness.launchToFirstScreen();
        ASSERT_TRUE(app);
    }

    // The screen comes from the app's own registry instead of a direct construction, so the cast
    // gives null when the name is not registered to the expected class.
    template<typename Screen>
    std::shared_ptr<Screen> push()
    {
        auto screen = std::dynamic_pointer_cast<Screen>(ShellScreens::make(screenName<Screen>()));
        app->navigationController()->pushViewController(screen, false);
        harness.runUntilIdle();
        return screen;
    }

    // The settings screen as the drawer opens it: the root of a new centre stack.
    std::shared_ptr<RMQTSettingViewController> openSettings()
    {
        auto screen = std::dynamic_pointer_cast<RMQTSettingViewController>(ShellScreens::make("RMQTSettingViewController"));
        app->showCentreScreen(screen, false);
        // Gives the change of centre screen time to finish, so that later taps land on rows at
        // rest.
        harness.wait(1);
        return screen;
    }

    // Only two types have a name here: everything except the network page falls to the refresh
    // screen. Pushing a third type needs its own branch, or the cast in push gives null.
    template<typename Screen>
    static std::string screenName()
    {
        if constexpr (std::is_same_v<Screen, KAVSettingViewController>)
            return "KAVSettingViewController";
        else
            return "SetRefreshViewController";
    }

    std::string topClassName() const
    {
        return AppHarness::className(harness.topScreen());
    }

    // A null view counts as not shown, so a list that has not been created yet can be asked about
    // too.
    static bool shows(const std::shared_ptr<UIView>& view) { return view && AppHarness::isOnScreen(*view); }

    AppHarness harness;
    std::shared_ptr<AppDelegate> app;
};

// The index is set before the event is sent, because the handlers read the control's current
// selection.
void choose(UISegmentedControl& control, int index)
{
    control.setSelectedSegmentIndex(index);
    control.sendActionsForControlEvents(UIControlEventValueChanged);
}

void slide(UISlider& slider, float value)
{
    slider.setValue(value);
    slider.sendActionsForControlEvents(UIControlEventValueChanged);
}

// Turns a set written by the simulator into the client's own form by way of its bytes, so the
// client's parser is exercised as well. Only the first set is returned, and null when the bytes
// hold none.
std::shared_ptr<KAVTCRS> decoded(const RecordSetWriter& writer)
{
    auto sets = KAVTCRS::buildMuTableTCRSWithData(writer.bytes());
    return sets.empty() ? nullptr : sets[0];
}

}

TEST_F(SettingsScreensTest, NetworkPageSelectsTheStoredServerAndWritesEveryControlAtOnce)
{
    auto& settings = KAVUserDefoult::standerDefoult();
    // An empty optional stands for a setting with no stored value, which is a different case from
    // a name nobody knows.
    struct Case {
        std::optional<std::string> stored;
        int segment;
    };
    // The six known names map to segments 0 to 5 in order. An unknown name and a missing one both
    // fall to the last segment, 5.
    const Case cases[] = {
        { "Ostrel移动服务器一", 0 }, { "Ostrel联通服务器", 1 }, { "Ostrel电信服务器", 2 }, { "Ostrel移动服务器二", 3 },
        { "电信服务器深圳一", 4 }, { "电信服务器深圳二", 5 }, { "别的服务器", 5 }, { std::nullopt, 5 },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.stored.value_or("(none)"));
        settings.setString(c.stored, "the server you are using");
        // A new page for each case, since the selection is taken from the settings when the view
        // loads. Asking for the view is enough to load it, with no push.
        auto page = std::make_shared<KAVSettingViewController>();
        page->view();
        EXPECT_EQ(page->serverName()->selectedSegmentIndex(), c.segment);
    }

    settings.setString("电信服务器深圳一", "the server you are using");
    settings.setInt(0, "auto refresh wait time 2g/3g/4g");
    settings.setInt(1, "net mode");
    auto page = push<KAVSettingViewController>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->netSegment()->selectedSegmentIndex(), 1);
    // A stored 0 puts the slider at its minimum while the label still says 0.
    EXPECT_EQ(page->freshTimeInfo()->slider()->value(), 10);
    EXPECT_EQ(page->freshTimeInfo()->info()->text(), "0");
    EXPECT_TRUE(harness.findLabel("软件设置"));
    EXPECT_TRUE(harness.findLabel("网络设置"));
    EXPECT_TRUE(harness.findLabel("行情刷新间隔"));
    harness.screenshot("shell-network-settings");

    // A tap on the network-mode control writes "net mode" at once.
    auto& net = *page->netSegment();
    CGPoint centre = AppHarness::screenCentre(net);
    // The control has three equal segments, so a third of the width right of the centre is five
    // sixths across, the middle of the last segment.
    harness.tapAt(CGPointMake(centre.x + net.bounds().size.width / 3, centre.y));
    EXPECT_EQ(net.selectedSegmentIndex(), 2);
    EXPECT_EQ(settings.getIntForKey("net mode"), 2);

    // The sliders store whole numbers, the label following.
    slide(*page->freshTimeInfo()->slider(), 37.5f);
    // 37.5 is rounded to 38, and the label shows the stored number, not the raw position.
    EXPECT_EQ(settings.getIntForKey("auto refresh wait time 2g/3g/4g"), 38);
    EXPECT_EQ(page->freshTimeInfo()->info()->text(), "38");
    slide(*page->userFontInfo()->slider(), 25);
    // A value of 25 lies beyond the font size range and ends up stored as 20.
    EXPECT_EQ(settings.getIntForKey("defoult font size"), 20);

    // The switch row changes nothing.
    auto before = settings.allSettings();
    page->autoRefreshSwitch()->setOn(true);
    page->autoRefreshSwitch()->sendActionsForControlEvents(UIControlEventValueChanged);
    EXPECT_EQ(settings.allSettings(), before);

    // A server segment stores its name and moves the channel to its address.
    choose(*page->serverName(), 1);
    EXPECT_EQ(settings.getStringForKey("the server you are using"), "Ostrel联通服务器");
    // The address is looked up in the stored server table under the name just written, so the test
    // holds no address of its own.
    EXPECT_EQ(KAVNetwork::shareNetwork().ETCAddress(), settings.getDictionaryForKey("all server")->get("Ostrel联通服务器").toString());
    // A name the server table lacks leaves the channel on the default server rather than on no server.
    auto servers = *settings.getDictionaryForKey("all server");
    servers.remove("Ostrel电信服务器");
    settings.setDictionary(servers, "all server");
    choose(*page->serverName(), 2);
    EXPECT_EQ(settings.getStringForKey("the server you are using"), "Ostrel电信服务器");
    // The chosen name is stored even though it has no address; only the channel falls back, to the
    // built-in entry for 电信服务器深圳一.
    EXPECT_EQ(KAVNetwork::shareNetwork().ETCAddress(), KAVUserDefoult::builtInServerTable().get("电信服务器深圳一").toString());
}

TEST_F(SettingsScreensTest, RefreshChooserMarksTheStoredRowsAndWritesTheChoiceBackAsItGoes)
{
    auto& settings = KAVUserDefoult::standerDefoult();
    settings.setInt(30, "auto refresh wait time 2g/3g/4g");
    settings.setInt(10, "auto refresh wait time wifi");
    auto screen = push<SetRefreshViewController>();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->title(), "行情刷新频率");
    auto& table = *screen->tableView();
    // Returns the marked rows of a section as a list, so no mark and a double mark both differ
    // from a single expected row. A row without a cell is skipped.
    auto marked = [&](int section) {
        std::vector<int> rows;
        for (int row = 0; row < table.numberOfRowsInSection(section); ++row)
            if (auto cell = table.cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, section));
                cell && cell->accessoryType() == UITableViewCellAccessoryType::Checkmark)
                rows.push_back(row);
        return rows;
    };
    EXPECT_EQ(marked(0), std::vector<int>({ 3 }));
    // 10 seconds is no Wi-Fi choice: no row is marked.
    EXPECT_EQ(marked(1), std::vector<int>());
    harness.screenshot("shell-refresh-interval");

    harness.tap(*harness.findLabel("60秒"));
    EXPECT_EQ(marked(0), std::vector<int>({ 4 }));
    // A second tap on the chosen row must leave its mark in place and not toggle it off.
    harness.tap(*harness.findLabel("60秒"));
    EXPECT_EQ(marked(0), std::vector<int>({ 4 }));
    // Nothing is written while the screen shows.
    EXPECT_EQ(settings.getIntForKey("auto refresh wait time 2g/3g/4g"), 30);

    // Leaving the screen is what writes the choice, so the stored value is read only after the pop
    // has been processed.
    app->navigationController()->popViewControllerAnimated(false);
    harness.runUntilIdle();
    EXPECT_EQ(settings.getIntForKey("auto refresh wait time 2g/3g/4g"), 60);
    // The Wi-Fi section had no marked row and was not touched, so its stored 10 survives instead
    // of being replaced by one of the offered choices.
    EXPECT_EQ(settings.getIntForKey("auto refresh wait time wifi"), 10);

    // "不刷新" stores 0 for Wi-Fi.
    screen = push<SetRefreshViewController>();
    // Found by row 0 of section 1 and not by its text, which ties the tap to the Wi-Fi section.
    auto cell = screen->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 1));
    ASSERT_TRUE(cell);
    harness.tap(*cell);
    app->navigationController()->popViewControllerAnimated(false);
    harness.runUntilIdle();
    EXPECT_EQ(settings.getIntForKey("auto refresh wait time wifi"), 0);
    EXPECT_EQ(settings.getIntForKey("auto refresh wait time 2g/3g/4g"), 60);
}

TEST_F(SettingsScreensTest, TheAboutRowSlidesTheAboutPageInAndBackSlidesItOut)
{
    auto screen = openSettings();
    ASSERT_TRUE(screen);
    // The row has to be on screen before it can be tapped. Scrolling without animation puts it
    // there at once.
    screen->tableView()->scrollToRowAtIndexPath({ 2, 1 }, UITableViewScrollPosition::Bottom, false);
    auto row = harness.findLabel("关于Quillon");
    ASSERT_TRUE(row);
    harness.tap(*row);
    // Runs the pending work without a timed wait, so the half-way wait below is measured from the
    // start of the slide.
    harness.runUntilIdle();
    auto* about = harness.topScreen();
    ASSERT_NE(about, screen.get());
    EXPECT_EQ(about->title(), "关于");
    // Half way through the push both pages show, each half way along its path.
    harness.wait(0.35 / 2);
    // Half of the 0.35 seconds puts the incoming page at 160 on its way from 320 to 0. The page
    // beneath moves more slowly, from 0 to -96, and so stands at -48. One point of tolerance
    // covers rounding.
    EXPECT_NEAR(about->view()->presentationFrame().origin.x, 160, 1);
    EXPECT_NEAR(screen->view()->presentationFrame().origin.x, -48, 1);
    EXPECT_TRUE(AppHarness::isOnScreen(*screen->view()));
    harness.screenshot("shell-settings-to-about-half-way");
    harness.wait(0.35 / 2);
    EXPECT_EQ(about->view()->presentationFrame().origin.x, 0);
    EXPECT_FALSE(AppHarness::isOnScreen(*screen->view()));

    // The back button slides it out again; the settings are the top screen at once.
    // The back arrow at the left of the bar.
    harness.tapAt(CGPointMake(30, 42));
    EXPECT_EQ(harness.topScreen(), screen.get());
    harness.wait(0.35 / 2);
    // The way back mirrors the push: the settings return from -96 to 0 and are again at -48 half
    // way.
    EXPECT_NEAR(screen->view()->presentationFrame().origin.x, -48, 1);
    harness.wait(0.35 / 2);
    EXPECT_EQ(screen->view()->presentationFrame().origin.x, 0);
}

TEST_F(SettingsScreensTest, ATapOnTheStatusBarScrollsTheSettingsToTheTop)
{
    auto screen = openSettings();
    ASSERT_TRUE(screen);
    harness.dragBy(*screen->tableView(), 0, -300, false);
    // Makes sure the drag really moved the table, as otherwise the final check would hold without
    // any scrolling.
    ASSERT_GT(screen->tableView()->contentOffset().y, 0);
    harness.tapAt(CGPointMake(160, 8));
    // Compared with the table's own minimum instead of 0, so the check also holds when an inset
    // puts the top at another offset.
    EXPECT_EQ(screen->tableView()->contentOffset().y, screen->tableView()->minimumContentOffset().y);
}

TEST_F(SettingsScreensTest, SettingsRowsForAGuestAndForALoggedInAccount)
{
    // An account number is stored although nobody is logged in. The row must still show the guest,
    // because the login state decides and not the remembered number.
    KAVUserDefoult::standerDefoult().setString("100200300", "your trade account");
    auto screen = openSettings();
    ASSERT_TRUE(screen);
    auto logout = screen->view()->viewWithTag(RMQTSettingViewController::kLogoutButtonTag);
    ASSERT_TRUE(logout);
    // A guest's table fills the 568 point screen below the 64 points of bars, giving 504. With a
    // login it shrinks to 429, which leaves 75 points for the log-out button.
    EXPECT_EQ(screen->tableView()->frame().size.height, 504);
    EXPECT_TRUE(logout->isHidden());
    EXPECT_TRUE(harness.findLabel("游客"));
    EXPECT_TRUE(harness.findButton("登录"));
    for (const char* text : { "个人设置", "系统设置", "问题反馈", "清除缓存", "行情刷新频率", "服务器", "电信服务器（深圳一）", "优选服务器" })
        EXPECT_TRUE(harness.findLabel(text)) << text;
    // The drawer may be swiped open while the settings show.
    EXPECT_EQ(app->drawerController()->openDrawerGestureModeMask(), 14u);
    EXPECT_EQ(screen->drawerContainer(), app->drawerController().get());
    harness.screenshot("shell-settings-guest");

    // A login before the trade risk notice was ever accepted shows the notice first (past the first use,
    // so that the notice leaves the drawer closed).
    KAVUserDefoult::standerDefoult().setBool(true, "first_use");
    harness.tap(*harness.findButton("登录"));
    harness.wait(1);
    EXPECT_EQ(topClassName(), "RMQTTradeRiskTipsViewController");
    app->navigationController()->popViewControllerAnimated(false);
    harness.runUntilIdle();

    // The login is simulated by setting the flag. The screen rereads it when it is about to
    // appear, so that call is made by hand.
    app->setHasLoginStockTrade(true);
    screen->viewWillAppear(false);
    harness.runUntilIdle();
    EXPECT_EQ(screen->tableView()->frame().size.height, 429);
    EXPECT_FALSE(logout->isHidden());
    EXPECT_TRUE(harness.findLabel("当前账户"));
    EXPECT_EQ(screen->currentAccount()->text(), "100200300");
    EXPECT_FALSE(harness.findButton("登录"));
    harness.screenshot("shell-settings-logged-in");
    // The account row does nothing when tapped.
    harness.tap(*harness.findLabel("当前账户"));
    EXPECT_EQ(harness.topScreen(), screen.get());

    // Log-out: the box, then both accounts out, their secrets gone, the guest row over the button.
    auto& store = KAVParamter::shareParamter();
    // Planted so that the log-out has something to erase; on an empty store the checks for missing
    // values would prove nothing.
    store.setString("secret", "tradepassword");
    store.setString("custid=1&operway=g", "tradeUserInfo");
    app->setHasLoginRZRQTrade(true);
    harness.tap(*harness.findButton("退出当前帐号"));
    // The box records which action it is asking about, so that its confirm button leads to the
    // log-out.
    EXPECT_EQ(screen->iSwhich, RMQTSettingViewController::Logout);
    EXPECT_TRUE(harness.findLabel("确定退出当前登录账号吗？"));
    harness.tap(*harness.findButton("确定"));
    harness.wait(0.5);
    EXPECT_FALSE(app->hasLoginStockTrade());
    EXPECT_FALSE(app->hasLoginRZRQTrade());
    EXPECT_FALSE(store.getStringForKey("tradepassword"));
    EXPECT_FALSE(store.getStringForKey("tradeUserInfo"));
    EXPECT_EQ(screen->tableView()->frame().size.height, 504);
    EXPECT_TRUE(harness.findLabel("游客"));
}

TEST_F(SettingsScreensTest, CacheClearingBoxResetsOnlyOnConfirmAndNotesItForOneAndAHalfSeconds)
{
    auto& settings = KAVUserDefoult::standerDefoult();
    // A mode other than 0, so that both the untouched value after cancelling and the reset after
    // confirming can be told apart.
    settings.setInt(2, "net mode");
    settings.setString("100200300", "your trade account");
    auto screen = openSettings();
    harness.tap(*harness.findLabel("清除缓存"));
    ASSERT_TRUE(screen->showTradeControllerAlertView2);
    EXPECT_EQ(screen->showTradeControllerAlertView2->tag(), 200);
    EXPECT_EQ(screen->showTradeControllerAlertView2->myContentView()->frame().size, CGSizeMake(295, 180));
    EXPECT_TRUE(harness.findLabel("缓存数据清除"));
    EXPECT_TRUE(harness.findLabel("该操作将清除手机上\n的缓存信息,是否清除?"));
    harness.wait(0.5); // the box's bounce settles
    harness.screenshot("shell-settings-clear-box");

    harness.tap(*harness.findButton("取消"));
    harness.wait(0.5);
    // The member holds the box only while it is open: it is null again once the closing animation
    // has run.
    EXPECT_FALSE(screen->showTradeControllerAlertView2);
    EXPECT_EQ(settings.getIntForKey("net mode"), 2);

    settings.setInt(3, "Msg_System_ID");
    harness.tap(*harness.findLabel("清除缓存"));
    harness.tap(*harness.findButton("确定"));
    harness.runUntilIdle();
    EXPECT_EQ(settings.getIntForKey("net mode"), 0);
    EXPECT_EQ(settings.getStringForKey("your trade account"), "");
    // Kept on disk with the emptied message store: a quit right after finds the messages starting over.
    auto onDisk = settingsArchiveOnDisk(settings.archivePath()).value_or(ValueDictionary {});
    EXPECT_EQ(onDisk.get("net mode"), Value(int64_t(0)));
    EXPECT_EQ(onDisk.get("Msg_System_ID"), Value(int64_t(0)));
    EXPECT_TRUE(harness.findLabel("清理完毕"));
    // The two waits bracket the note's life of 1.5 seconds: still there after 1.4, gone after 1.6.
    harness.wait(1.4);
    EXPECT_TRUE(harness.findLabel("清理完毕"));
    harness.wait(0.2);
    EXPECT_FALSE(harness.findLabel("清理完毕"));

    // A reset the disk refuses is told, never reported done.
    ASSERT_TRUE(NSFileManager::defaultManager().removeItemAtPath(settings.archivePath()));
    // A folder now stands where the archive file belongs, so the save cannot replace it and fails.
    ASSERT_TRUE(NSFileManager::defaultManager().createDirectoryAtPath(settings.archivePath(), true));
    harness.tap(*harness.findLabel("清除缓存"));
    harness.tap(*harness.findButton("确定"));
    harness.runUntilIdle();
    EXPECT_FALSE(harness.findLabel("清理完毕"));
    ASSERT_EQ(UIAlertView::visibleAlerts().size(), 1u);
    EXPECT_NE(UIAlertView::visibleAlerts()[0]->message().find(settings.archivePath()), std::string::npos);
    harness.tapAlertButton("确定");
    // Takes the folder away again, so that settings can be saved from here on.
    ASSERT_TRUE(NSFileManager::defaultManager().removeItemAtPath(settings.archivePath()));

    // Back from a trade screen's log-out: the exit note above the status bar, for a second.
    screen->showExitInfo();
    harness.wait(0.2);
    EXPECT_TRUE(harness.findLabel("成功退出交易"));
    // The exit note uses the same member as the boxes, so its window level can be read from there.
    ASSERT_TRUE(screen->showTradeControllerAlertView2);
    EXPECT_EQ(screen->showTradeControllerAlertView2->windowLevel(), UIWindowLevelStatusBar);
    harness.wait(1);
    EXPECT_FALSE(harness.findLabel("成功退出交易"));
}

TEST_F(SettingsScreensTest, ServerListSwitchesTheServerClearsBothLoginsAndSaysSoHalfASecondLater)
{
    auto& settings = KAVUserDefoult::standerDefoult();
    // A name no server has: the screen shows it as the sixth entry, and the list below opens with
    // index 5 highlighted.
    settings.setString("没有这台服务器", "the server you are using");
    auto screen = openSettings();
    EXPECT_TRUE(harness.findLabel("电信服务器（深圳二）"));
    // Both logins and a margin password are put in place first, so that their disappearance can be
    // put down to the server switch.
    app->setHasLoginStockTrade(true);
    app->setHasLoginRZRQTrade(true);
    KAVParamter::shareParamter().setString("secret", "tradeRZRQpassword");

    harness.tap(*harness.findLabel("服务器"));
    ASSERT_TRUE(shows(screen->viewOfList()));
    EXPECT_TRUE(shows(screen->viewOfServer()));
    EXPECT_EQ(screen->lastHighButtonForServer(), 5);
    auto highlighted = std::dynamic_pointer_cast<UIButton>(screen->viewOfList()->viewWithTag(405));
    ASSERT_TRUE(highlighted);
    EXPECT_EQ(highlighted->currentTitleColor(), UIColor::rgb255(0, 160, 233));
    harness.screenshot("shell-settings-server-list");

    // The button's caption is not the stored name: 移动服务器（南宁二） is saved as Ostrel移动服务器二, and that
    // stored name is the key into the address table.
    harness.tap(*harness.findButton("移动服务器（南宁二）"));
    EXPECT_FALSE(shows(screen->viewOfList()));
    EXPECT_FALSE(shows(screen->viewOfServer()));
    EXPECT_EQ(settings.getStringForKey("the server you are using"), "Ostrel移动服务器二");
    EXPECT_EQ(KAVNetwork::shareNetwork().ETCAddress(), settings.getDictionaryForKey("all server")->get("Ostrel移动服务器二").toString());
    EXPECT_EQ(screen->fuwuqi()->text(), "移动服务器（南宁二）");
    EXPECT_FALSE(app->hasLoginStockTrade());
    EXPECT_FALSE(app->hasLoginRZRQTrade());
    EXPECT_FALSE(KAVParamter::shareParamter().getStringForKey("tradeRZRQpassword"));
    // The note is absent at 0.4 seconds and present at 0.5, which pins its delay from both sides.
    harness.wait(0.4);
    EXPECT_FALSE(harness.findLabel("站点切换成功！"));
    harness.wait(0.1);
    EXPECT_TRUE(harness.findLabel("站点切换成功！"));

    // Opened again, the same list moves its highlight; a tap beside it hides it.
    harness.wait(1);
    // Kept to show that opening the list again reuses the same view instead of building another.
    auto list = screen->viewOfList();
    harness.tap(*harness.findLabel("服务器"));
    EXPECT_EQ(screen->viewOfList(), list);
    // This list has its own order: the server is index 2 here but segment 3 on the network page,
    // so an index must not be carried from one to the other.
    EXPECT_EQ(screen->lastHighButtonForServer(), 2);
    // The button held since the first opening has lost its highlight colour, so only the current
    // server stands out.
    EXPECT_EQ(highlighted->currentTitleColor(), UIColor::colorWithWhite(0.2));
    harness.tapAt(CGPointMake(160, 100));
    EXPECT_FALSE(shows(screen->viewOfList()));
}

TEST_F(SettingsScreensTest, NormalAccountLoginWithTheMarginPasswordAgainstTheSimulator)
{
    auto& sim = harness.simulator();
    auto& accounts = sim.tradeAccounts();
    auto& store = KAVParamter::shareParamter();
    // The risk notice is marked as done with, as otherwise the login button would open the notice
    // and send no request.
    KAVUserDefoult::standerDefoult().setBool(true, "hide_risk_tips");
    KAVUserDefoult::standerDefoult().setString("Z", "your trade account type");

    // Being sent and being logged in are separate, since a request may go out and still fail. A
    // null alert means that none may appear.
    struct Case {
        const char* name;
        std::string password;
        SimTradeAccounts::LoginReply reply;
        bool withNormalAccount;
        bool sent;
        bool loggedIn;
        const char* alert;
    };
    // Only a reply with both the session and the accounts logs in. A session alone fails without
    // an alert, and without a normal fund account nothing is sent at all. Each failure ends on the
    // trade login page.
    const Case cases[] = {
        { "two sets", accounts.creditPassword, SimTradeAccounts::LoginReply::SessionAndAccounts, true, true, true, nullptr },
        { "wrong password: error set", "999999", SimTradeAccounts::LoginReply::SessionAndAccounts, true, true, false,
            SimTradeAccounts::kWrongPassword },
        { "one set", accounts.creditPassword, SimTradeAccounts::LoginReply::SessionOnly, true, true, false, nullptr },
        { "no normal fund account", accounts.creditPassword, SimTradeAccounts::LoginReply::SessionAndAccounts, false, false, false,
            nullptr },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        accounts.loginReply = c.reply;
        // The app and the store live on through all rounds, so what the successful first round
        // left behind is removed before the next. The margin login stays on, because its password
        // is the one being tried.
        app->setHasLoginStockTrade(false);
        app->setHasLoginRZRQTrade(true);
        store.removeValueForKey("tradeUserInfo");
        store.removeValueForKey("tradeUserTCRS");
        store.removeValueForKey("tradepassword");
        store.setString(c.password, "tradeRZRQpassword");
        // Decoded anew in each round because the last case removes a record. Record 0 is the
        // normal fund account, so deleting it leaves no account to log in with.
        auto list = decoded(accounts.fundAccountSet());
        if (!c.withNormalAccount)
            list->deleteRecordAtIndex(0);
        store.setObject(list, "actListTCRS");
        sim.clearRequests();
        auto screen = openSettings();

        harness.tap(*harness.findButton("登录"));
        if (c.sent) {
            // The count rises as soon as the request arrives; waiting for the channel to be idle
            // as well means that the exchange has ended before the results are checked.
            ASSERT_TRUE(harness.runUntil([&] { return sim.requestCount() > 0 && !KAVNetwork::shareNetwork().isNetWorking(); }));
            auto request = sim.lastRequest();
            ASSERT_TRUE(request);
            EXPECT_EQ(request->function, SimFunction(500, 1));
            EXPECT_TRUE(request->encrypted);
            // The password and the account travel only inside the envelope.
            EXPECT_FALSE(request->clearParameters.contains("trdpwd"));
            ASSERT_TRUE(request->decryptedData);
            // Searching backwards from position 0 can only match at the start, so this tests a
            // prefix. Further parameters may follow the password.
            EXPECT_EQ(request->decryptedData->rfind("operway=g&inputtype=Z&custorgid=101&inputid=" + accounts.normalAccount
                              + "&trdpwd=" + c.password,
                          0),
                0u);
        } else {
            // A full second is allowed to pass, so that a request sent late would still be
            // counted.
            harness.wait(1);
            EXPECT_EQ(sim.requestCount(), 0u);
        }
        harness.wait(1);
        EXPECT_EQ(app->hasLoginStockTrade(), c.loggedIn);
        auto alerts = UIAlertView::visibleAlerts();
        if (c.alert) {
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0]->title(), c.alert);
            // Closed by hand, or it would still be visible and counted in the next round.
            alerts[0]->dismissWithClickedButtonIndex(0, false);
        } else {
            EXPECT_TRUE(alerts.empty());
        }
        if (c.loggedIn) {
            ASSERT_FALSE(accounts.issuedSessions().empty());
            // The stored string is the newest session with the operation way appended, so an older
            // session would not match.
            EXPECT_EQ(store.getStringForKey("tradeUserInfo"), accounts.issuedSessions().back() + "&operway=g");
            auto shareholders = store.getObjectForKey<KAVTCRS>("tradeUserTCRS");
            ASSERT_TRUE(shareholders);
            EXPECT_EQ(shareholders->rowsAffected(), int(accounts.normalShareholders.size()));
            // The margin password that opened the normal account is kept from now on as that
            // account's own trade password.
            EXPECT_EQ(store.getStringForKey("tradepassword"), c.password);
            EXPECT_EQ(harness.topScreen(), screen.get());
            EXPECT_TRUE(harness.findLabel("当前账户"));
        } else {
            // This covers the reply with only a session too: it did arrive, but nothing of it may
            // be kept.
            EXPECT_FALSE(store.getStringForKey("tradeUserInfo"));
            EXPECT_EQ(topClassName(), "RMQTTradeLoginViewController");
            EXPECT_EQ(harness.topScreen()->title(), "交易登录");
            // It returns here after the login.
            auto* login = dynamic_cast<const RMQTTradeLoginViewController*>(harness.topScreen());
            ASSERT_TRUE(login);
            EXPECT_EQ(login->m_flagForFuWuDingZhiValue(), 2);
            EXPECT_EQ(login->logintype(), 0);
        }
    }
}

namespace {

// A home where the settings archive cannot be written (a folder stands where the file goes, which stops
// even a privileged user): the server choice serves this run, the user is told once, and no note claims
// the switch was kept.
TEST_F(SettingsScreensTest, AServerChoiceThatCannotBeSavedIsNotReportedAsASuccess)
{
    auto& settings = KAVUserDefoult::standerDefoult();
    std::string archive = settings.archivePath();
    ASSERT_TRUE(NSFileManager::defaultManager().removeItemAtPath(archive));
    ASSERT_TRUE(NSFileManager::defaultManager().createDirectoryAtPath(archive, true));
    auto screen = openSettings();
    // Counts the attempts, because the first failed save raises an alert while the second must
    // stay silent.
    int round = 0;
    for (const char* server : { "移动服务器（南宁二）", "联通服务器（南宁）" }) {
        SCOPED_TRACE(server);
        harness.tap(*harness.findLabel("服务器"));
        auto button = harness.findButton(server);
        ASSERT_TRUE(button);
        harness.tap(*button);
        harness.wait(1);
        // The row follows the choice in both rounds, even though nothing could be written to disk.
        EXPECT_EQ(screen->fuwuqi()->text(), server);
        EXPECT_FALSE(harness.findLabel("站点切换成功！"));
        if (round++ == 0) {
            ASSERT_EQ(UIAlertView::visibleAlerts().size(), 1u);
            EXPECT_EQ(UIAlertView::visibleAlerts()[0]->title(), "系统提示");
            EXPECT_NE(UIAlertView::visibleAlerts()[0]->message().find(archive), std::string::npos);
            harness.tapAlertButton("确定");
        } else {
            EXPECT_TRUE(UIAlertView::visibleAlerts().empty()) << "told once per run";
        }
    }
    // The settings in memory hold the last choice, which is what this run goes on using.
    EXPECT_EQ(settings.getStringForKey("the server you are using"), "Ostrel联通服务器");
}

}

namespace {

// Takes the first switch found and gives null when there is none. Callers look it up again after a
// refresh, because the rows may have been rebuilt by then.
std::shared_ptr<UISwitch> preferredServerSwitch(AppHarness& harness)
{
    auto switches = harness.findViews<UISwitch>();
    return switches.empty() ? nullptr : switches.front();
}

// The preferred-server switch shows the setting the start-up probe obeys, whether or not the writable copy
// of the configuration exists yet, and the same before and after the cache is cleared.
TEST_F(SettingsScreensTest, PreferredServerSwitchShowsTheStoredSetting)
{
    std::string copy = KAVUserDefoult::getPath();
    // The order matters: the first round relies on the copy written at launch, and the second
    // removes it.
    for (bool copyExists : { true, false }) {
        SCOPED_TRACE(copyExists ? "with the configuration copy" : "before the copy is written");
        if (!copyExists)
            NSFileManager::defaultManager().removeItemAtPath(copy);
        auto screen = openSettings();
        auto toggle = preferredServerSwitch(harness);
        ASSERT_TRUE(toggle);
        EXPECT_FALSE(toggle->isOn()) << "probing is off in a fresh install";
        EXPECT_FALSE(KAVUserDefoult::serverProbeOn());

        harness.tap(*harness.findLabel("清除缓存"));
        harness.tap(*harness.findButton("确定"));
        // Two seconds outlast the 1.5 second note, so nothing lies over the rows when the screen
        // is refreshed.
        harness.wait(2);
        screen->viewWillAppear(false);
        harness.runUntilIdle();
        toggle = preferredServerSwitch(harness);
        ASSERT_TRUE(toggle);
        EXPECT_FALSE(toggle->isOn()) << "clearing the cache leaves the setting";
    }
    // The switch is turned on through its own event, and the result is read through the function
    // that reports the probe setting, so both sides must use the same stored value.
    auto toggle = preferredServerSwitch(harness);
    toggle->setOn(true);
    toggle->sendActionsForControlEvents(UIControlEventValueChanged);
    EXPECT_TRUE(KAVUserDefoult::serverProbeOn());
}

// The server's name ends where the row's arrow begins.
TEST_F(SettingsScreensTest, ServerNameEndsBeforeTheArrow)
{
    // An unknown stored name shows as the longest of the six.
    KAVUserDefoult::standerDefoult().setString("没有这台服务器", "the server you are using");
    auto screen = openSettings();
    auto name = screen->fuwuqi();
    ASSERT_TRUE(name);
    auto* content = name->superview();
    ASSERT_TRUE(content);
    // The name lies in the row's content view, which ends where the arrow starts, so its right
    // edge may not pass that view's width.
    EXPECT_LE(CGRectGetMaxX(name->frame()), content->bounds().size.width);
    // Measured with 1000 points to spare, the text reports its natural width on one line. A
    // narrower frame would cut the name short.
    EXPECT_GE(name->frame().size.width, name->sizeThatFits(CGSizeMake(1000, 60)).width) << "the longest shown name fits";
    EXPECT_EQ(name->text(), "电信服务器（深圳二）");
    harness.screenshot("shell-settings-server-row");
    harness.tap(*harness.findLabel("服务器"));
    harness.screenshot("shell-settings-server-row-list");
}

}
