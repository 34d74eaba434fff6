// The trading services of the base screen: the 30-minute time-out (on a trade screen and elsewhere), the
// log-out boxes with the exit states they leave at the trade home, the trade entry for a stock or fund,
// and the trade drop-down menu.
#include "network/KAVNetwork.h"
#include "network/KAVParamter.h"
#include "network/KAVStock.h"
#include "network/KAVUserDefoult.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "shell/AppDelegate.h"
#include "shell/KAVPlaceholderViewController.h"
#include "shell/RMQTNavigationController.h"
#include "trade/Funds/RMQTFundAccountViewController.h"
#include "trade/HKTrade/HKTradeViewController.h"
#include "trade/StockTrade/RMQTTradeViewController.h"
#include "shell/ShellScreens.h"
#include "stock/detail/RMQTKLineViewController.h"
#include "tests/support/AppHarness.h"
#include "trade/StockTrade/RMQTTradeLoginViewController.h"
#include "trade/StockTrade/RMQTTradeRiskTipsViewController.h"
#include "trade/StockTrade/RMQTStockTradeViewController.h"
#include "sim/BrokerSimulator.h"
#include "uikit/CustomeAlertView.h"

#include <gtest/gtest.h>

namespace {

// A trade screen: the time-out box shows on it at once.
class TradeScreen : public KAVViewControllers {
public:
    // Set before the screen is pushed. The two time-out tests differ by it: with this screen on
    // top the box appears, with the plain first screen on top it does not.
    TradeScreen() { m_flagForTradeTimeOut = 1; }
};

// The stock detail screen, counting the shell's call that a trade log-out brought the user back to it.
class StockDetail : public RMQTKLineViewController {
public:
    // Only counts; the base version does not run, so the check on the count says nothing about
    // what the real detail would show.
    void showExitInfo() override { ++exits; }
    int exits { 0 };
};

// Each test gets its own harness and an app already at the first screen. Tests stack screens with
// push(), set the login state by hand and then read the result from the harness or the app object.
class TradeDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = harness.launchToFirstScreen();
        // A fatal failure here makes gtest skip the test body, which is why the tests use app
        // without checking it again.
        ASSERT_TRUE(app);
    }
    // Screen is deduced from the argument and the same pointer comes back, so a test can build,
    // push and keep a screen of its own type in one statement. The run loop is drained first, so
    // the push has been handled before the caller goes on.
    template<typename Screen = KAVViewControllers>
    std::shared_ptr<Screen> push(std::shared_ptr<Screen> screen)
    {
        app->navigationController()->pushViewController(screen, false);
        harness.runUntilIdle();
        return screen;
    }
    std::shared_ptr<KAVPlaceholderViewController> pushNamed(const std::string& className)
    {
        return push(std::dynamic_pointer_cast<KAVPlaceholderViewController>(ShellScreens::make(className)));
    }
    // Puts both accounts in the logged-in state directly, with no request to the simulator. The
    // four keys must stay the same as those in secretsGone(), or a string that a log-out leaves
    // behind would go unnoticed.
    void logIn()
    {
        app->setHasLoginStockTrade(true);
        app->setHasLoginRZRQTrade(true);
        auto& store = KAVParamter::shareParamter();
        store.setString("135790", "tradepassword");
        store.setString("246800", "tradeRZRQpassword");
        store.setString("fund_account=1001&session=ab12", "tradeUserInfo");
        store.setString("fund_account=2002&session=cd34", "tradeRZRQUserInfo");
    }
    // One stored string left over is enough to fail, whichever account it belongs to.
    bool secretsGone() const
    {
        auto& store = KAVParamter::shareParamter();
        for (const char* key : { "tradepassword", "tradeRZRQpassword", "tradeUserInfo", "tradeRZRQUserInfo" }) {
            if (store.getStringForKey(key))
                return false;
        }
        return true;
    }
    // Wants both accounts ended and their strings cleared, even where the test asked to leave just
    // one of them: leaving the normal account must end the margin one too, and the reverse.
    bool loggedOut() const { return !app->hasLoginStockTrade() && !app->hasLoginRZRQTrade() && secretsGone(); }
    // Null when the top screen is not a placeholder, so assert it before use.
    KAVPlaceholderViewController* top() const { return dynamic_cast<KAVPlaceholderViewController*>(harness.topScreen()); }
    std::string topClass() const { return AppHarness::className(harness.topScreen()); }
    bool anyBoxShown() const { return !harness.findViews<CustomeAlertView>().empty(); }

    // Declared before app, so it is destroyed after it: the fixture's hold on the app is released
    // while the harness still exists.
    AppHarness harness;
    std::shared_ptr<AppDelegate> app;
};

TEST_F(TradeDialogsTest, TimeOutOnATradeScreenShowsTheBoxAndConfirmingReturnsToTheStockDetail)
{
    // The detail has to lie below the trade screen, because the log-out looks for a screen to go
    // back to in the stack.
    auto detail = push(std::make_shared<StockDetail>());
    auto trade = push(std::make_shared<TradeScreen>());
    logIn();
    // The count starts here. 30 minutes are 1800 seconds: after 1799 nothing may show, and the
    // further 1.5 make 1800.5, just past the limit.
    KAVNetwork::shareNetwork().startFreshTimer();
    harness.wait(1799);
    EXPECT_FALSE(anyBoxShown());
    harness.wait(1.5);
    ASSERT_TRUE(harness.findLabel("交易提示"));
    ASSERT_TRUE(harness.findLabel("您已经30分钟未操作，请重新登录!"));
    // One button only: the box can just be confirmed.
    EXPECT_FALSE(harness.findButton("取消"));
    harness.screenshot("trade-timeout-box");

    ASSERT_TRUE(harness.tap(*harness.findButton("确定")));
    harness.wait(1);
    EXPECT_TRUE(loggedOut());
    EXPECT_FALSE(anyBoxShown());
    // Compares the object, not the class: the user must come back to the same detail, not to a new
    // one.
    EXPECT_EQ(harness.topScreen(), detail.get());
    EXPECT_EQ(detail->exits, 1);
}

TEST_F(TradeDialogsTest, TimeOutElsewhereIsRecordedForTheNextTradeScreen)
{
    logIn();
    KAVNetwork::shareNetwork().startFreshTimer();
    // One second past the 1800, with the first screen on top and no trade screen open.
    harness.wait(1801);
    EXPECT_EQ(topClass(), "RMQTZXViewController");
    EXPECT_FALSE(anyBoxShown());
    // This stored flag is what remains of the time-out, since no box was shown and the screen did
    // not change.
    EXPECT_TRUE(KAVUserDefoult::standerDefoult().getBoolForKey("trade_time_out"));
    // The session ends at once all the same: nothing more can be sent on it meanwhile.
    EXPECT_TRUE(loggedOut());
}

TEST_F(TradeDialogsTest, LogOutBoxesLeaveTheirExitStateAtTheTradeHome)
{
    struct Case {
        const char* name;
        const char* message;
        // Selects which confirmation the home is expected to show: 1 for the normal log-out, 3 for
        // margin, 2 for a changed password. The password case has no message because it leaves
        // without asking.
        int64_t exitState;
    };
    const Case cases[] = {
        { "normal", "确定退出当前登录账号吗？", 1 },
        { "margin", "确定退出融资融券吗？", 3 },
        { "password", nullptr, 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new home for every round, so no exit state or confirmation from the round before can
        // satisfy the checks.
        auto home = std::dynamic_pointer_cast<RMQTTradeViewController>(ShellScreens::make("RMQTTradeViewController"));
        app->showCentreScreen(home, false);
        harness.wait(1);
        auto trade = push(std::make_shared<TradeScreen>());
        // Needed in each round, as the one before ended with both accounts logged out.
        logIn();
        std::string kind = c.name;
        if (kind == "password") {
            trade->exitPasswordMima();
        } else {
            kind == "normal" ? trade->exitLoginForTrade() : trade->exitLoginForRZRQTrade();
            ASSERT_TRUE(harness.findLabel("退出登录"));
            ASSERT_TRUE(harness.findLabel(c.message));
            if (kind == "normal") {
                harness.wait(0.5); // the box's bounce settles
                harness.screenshot("trade-logout-box");
                // Cancelling only closes the box.
                ASSERT_TRUE(harness.tap(*harness.findButton("取消")));
                harness.wait(1);
                EXPECT_FALSE(anyBoxShown());
                EXPECT_TRUE(app->hasLoginStockTrade());
                // Cancelling closed the box, so it is opened again for the confirming tap below,
                // which the normal and margin rounds share.
                trade->exitLoginForTrade();
            }
            ASSERT_TRUE(harness.tap(*harness.findButton("确定")));
        }
        // The home is rebuilt and shows its confirmation a moment later.
        harness.wait(0.3);
        const char* confirmation = c.exitState == 1 ? RMQTTradeViewController::kLoggedOut
            : c.exitState == 3                       ? RMQTTradeViewController::kMarginLoggedOut
                                                     : RMQTTradeViewController::kPasswordChanged;
        EXPECT_TRUE(harness.findLabel(confirmation));
        // The confirmation is brief: found after 0.3 seconds, it must be gone after this further
        // second.
        harness.wait(1);
        EXPECT_TRUE(loggedOut());
        EXPECT_EQ(harness.topScreen(), home.get());
        EXPECT_EQ(home->currentTradeType(), 0);
        // Back to 0 once the confirmation has been shown; the state is used up and does not stay
        // on the home.
        EXPECT_EQ(home->m_exit_for_loginValue(), 0);
        EXPECT_FALSE(harness.findLabel(confirmation));
        // The trade screen has left the stack, but the test's own pointer keeps it alive to be
        // read.
        EXPECT_EQ(trade->m_Flag_ForRZRQ, 0);
    }
}

// Neither screen above the root is a stock detail or a trade home, so the log-out finds nothing to
// stop at and unwinds the whole stack.
TEST_F(TradeDialogsTest, LogOutWithNoScreenToReturnToGoesBackToTheRoot)
{
    pushNamed("RMQTStockTradeViewController");
    auto trade = push(std::make_shared<TradeScreen>());
    logIn();
    trade->exitLoginForTrade();
    ASSERT_TRUE(harness.tap(*harness.findButton("确定")));
    harness.wait(1);
    EXPECT_TRUE(loggedOut());
    EXPECT_EQ(topClass(), "RMQTZXViewController");
    // A size of 1 shows that the screens above were removed, not covered by another first screen.
    EXPECT_EQ(app->navigationController()->viewControllers().size(), 1u);
}

TEST_F(TradeDialogsTest, TradeEntryOpensTheScreenForTheStockAndTheAccounts)
{
    // With the normal account logged in, the market and the stock-or-fund kind decide the screen:
    // market 3 opens the HK screen, market 1 the share screen, and market 1 with kind 1 the fund
    // screen. Without it, the risk notice comes before the login screen.
    struct Case {
        const char* name;
        bool normal;
        bool margin;
        bool riskAccepted;
        int64_t market;
        int64_t stockFund;
        int64_t action;
        const char* pushed;
        // Compared when the HK pager or a placeholder is shown; screens with a class of their own
        // are asked for their values instead.
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        { "hk stock", true, false, true, 3, 0, 1, "HKTradeViewController", { "setM_BuyOrSell:1" } },
        { "a share", true, false, true, 1, 0, 1, "RMQTStockTradeViewController", { "setCurrectPageIndex:1" } },
        { "fund", true, false, true, 1, 1, 2, "RMQTFundAccountViewController", {} },
        { "login first", false, false, true, 6, 0, 0, "RMQTTradeLoginViewController", { "setM_flag_forRzRq:2", "setM_flag_for_Jump:8" } },
        { "risk notice", false, false, false, 1, 0, 0, "RMQTTradeRiskTipsViewController", { "initWithTargetControllerType:0", "setM_flagFortrade:1" } },
        { "margin only", false, true, true, 1, 0, 0, "RMQTKLineViewController", { "setLinkStatus" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces what the last round pushed, so every case starts from the first screen with one
        // detail on it.
        app->showCentreScreen(ShellScreens::make("RMQTZXViewController"), false);
        harness.wait(1);
        auto detail = push(std::make_shared<StockDetail>());
        // Both flags are written in every round, false included, because the app object is shared
        // by all the cases.
        app->setHasLoginStockTrade(c.normal);
        app->setHasLoginRZRQTrade(c.margin);
        if (c.normal) {
            // A session the server issued, as a login leaves it: the trade screen's requests are answered.
            auto& accounts = harness.simulator().tradeAccounts();
            // The simulator issues the session, and the newest one is last in its list; the next
            // line stores that one.
            accounts.sessionSet(accounts.normalAccount, false);
            KAVParamter::shareParamter().setString(accounts.issuedSessions().back() + "&operway=g", "tradeUserInfo");
        }
        KAVUserDefoult::standerDefoult().setBool(c.riskAccepted, "hide_risk_tips");
        auto stock = std::make_shared<KAVStock>("600000", "浦发银行", c.market, 1);
        // The action goes before the stock-or-fund kind here, the reverse of the table's order.
        // Both are integers, so a swap would compile.
        detail->tradeWithStock(stock, c.action, c.stockFund);
        harness.wait(1);
        // The HK trade pager shows one of its pages as the top screen.
        auto* pager = dynamic_cast<HKTradeViewController*>(app->navigationController()->viewControllers().back().get());
        // The margin-only case pushes nothing. Its expected name is taken from the detail object,
        // since that is the test's subclass and not the base class named in the table.
        EXPECT_EQ(pager ? std::string("HKTradeViewController") : AppHarness::className(harness.topScreen()),
            c.pushed == std::string("RMQTKLineViewController") ? AppHarness::className(detail.get()) : std::string(c.pushed));
        if (c.pushed == std::string("RMQTKLineViewController")) {
            // The detail itself logs the normal account in: its next request is that login.
            EXPECT_EQ(harness.topScreen(), detail.get());
            EXPECT_EQ(detail->m_linkStatus, RMQTKLineViewController::kLinkTradeLogin);
        } else if (auto* login = dynamic_cast<RMQTTradeLoginViewController*>(harness.topScreen())) {
            EXPECT_EQ(login->m_flag_forRzRqValue(), 2);
            EXPECT_EQ(login->m_flag_for_JumpValue(), 8);
        } else if (auto* notice = dynamic_cast<RMQTTradeRiskTipsViewController*>(harness.topScreen())) {
            EXPECT_EQ(notice->targetControllerType(), 0);
            EXPECT_EQ(notice->m_flagFortradeValue(), 1);
        } else if (auto* trade = dynamic_cast<RMQTStockTradeViewController*>(harness.topScreen())) {
            EXPECT_EQ(trade->currectPageIndex(), c.action);
        } else if (auto* funds = dynamic_cast<RMQTFundAccountViewController*>(harness.topScreen())) {
            // The carried fund's action opens its tab: purchase.
            ASSERT_TRUE(funds->hub()->tabBar()->currentTab());
            // Tags count up from kFirstTabTag, so the difference is the tab's position from zero;
            // 2 matches the action of the fund case.
            EXPECT_EQ(funds->hub()->tabBar()->currentTab()->tag() - RMQTSubMenuView::kFirstTabTag, 2);
        } else if (pager) {
            // Rebuilds the message text from the pager's field: a value of 1 gives
            // "setM_BuyOrSell:1", as in the table.
            EXPECT_EQ(std::vector<std::string> { "setM_BuyOrSell:" + std::to_string(pager->m_BuyOrSell) }, c.messages);
            EXPECT_EQ(pager->shownPageIndex(), c.action);
        } else {
            ASSERT_TRUE(top());
            EXPECT_EQ(top()->receivedMessages(), c.messages);
        }
        // The stock trade screen's order page of the side takes the stock as it loads; elsewhere it stays.
        EXPECT_EQ(app->currentTradeStock, c.pushed == std::string("RMQTStockTradeViewController") ? nullptr : stock);
        // The action and the kind stay on the app object in every case, also when a login or a
        // notice comes first.
        EXPECT_EQ(app->tradeBuySellType, c.action);
        EXPECT_EQ(app->stockFundType, c.stockFund);
    }
}

// One trade screen stays open while the list is opened three times: to pick the screen already
// shown, to tap beside the list, and to go to another screen.
TEST_F(TradeDialogsTest, DropDownMenuOpensAnotherTradeScreenOrOnlyCloses)
{
    // The trade screen's pages ask for the account's data as it opens: a session they can use.
    auto& accounts = harness.simulator().tradeAccounts();
    accounts.sessionSet(accounts.normalAccount, false);
    KAVParamter::shareParamter().setString(accounts.issuedSessions().back() + "&operway=g", "tradeUserInfo");
    auto trade = push(std::dynamic_pointer_cast<KAVViewControllers>(ShellScreens::make("RMQTStockTradeViewController")));
    ASSERT_TRUE(trade);
    harness.waitForReplies();
    harness.wait(0.5);
    harness.waitForReplies();
    // A box raised by the opening requests would spoil the later checks that closing the list
    // leaves none.
    ASSERT_FALSE(anyBoxShown());
    trade->createDropdownButtonOnTitle("股票交易");
    auto titleView = trade->navigationItem().titleView();
    ASSERT_TRUE(titleView);
    EXPECT_EQ(titleView->frame().size.width, 160);
    // Calls the handler directly, with no sender, instead of tapping the title. Every way of
    // closing is followed by a new open().
    auto open = [&] {
        trade->showDropdownList(nullptr);
        harness.runUntilIdle();
    };
    open();
    for (const auto& [title, screen] : KAVViewControllers::tradeMenuEntries())
        ASSERT_TRUE(harness.findButton(title)) << title;
    // The entry of the screen now shown is marked in blue, the others stay white; one of each is
    // checked.
    EXPECT_EQ(harness.findButton("股票交易")->titleColorForState(UIControlStateNormal), UIColor::colorWithRed(0, 160 / 255.0, 233 / 255.0));
    EXPECT_EQ(harness.findButton("银证转账")->titleColorForState(UIControlStateNormal), UIColor::whiteColor());
    harness.wait(0.5); // the list's bounce settles
    harness.screenshot("trade-dropdown");

    // The screen already on top: the box only closes.
    ASSERT_TRUE(harness.tap(*harness.findButton("股票交易")));
    harness.wait(1);
    EXPECT_FALSE(anyBoxShown());
    EXPECT_EQ(harness.topScreen(), trade.get());

    // A tap beside the list closes it too.
    open();
    ASSERT_TRUE(harness.tapAt(CGPointMake(160, 40)));
    harness.wait(1);
    EXPECT_FALSE(anyBoxShown());

    open();
    ASSERT_TRUE(harness.tap(*harness.findButton("银证转账")));
    harness.wait(1);
    EXPECT_FALSE(anyBoxShown());
    // Unlike the first pick, this entry names a screen that is not on top, so the list closes and
    // the screen changes.
    EXPECT_EQ(topClass(), "RMQTBankTransferViewController");
}

}
