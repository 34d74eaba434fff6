// The business hall against the simulator over loopback HTTP: the subscription button's decision, the
// margin re-login's answers, the hotline box, the rows and the exit notice.
#include "info/RMQTYYTViewController.h"
#include "network/KAVParamter.h"
#include "network/KAVTCRS.h"
#include "network/KAVUIFactory.h"
#include "platform/services/URLOpener.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "tests/info/ServiceOrderFixture.h"
#include "trade/StockTrade/RMQTTradeLoginViewController.h"
#include "trade/StockTrade/RMQTTradeRiskTipsViewController.h"

// Presses the business hall's buttons and rows and checks the screen, request, alert or opened
// link that follows. Each test starts with the hall as the root screen; the subscription tests put
// a login state in place, press the button, wait for any re-login and then look at the top screen.
// Logins, passwords and the accepted risk notice live in stores shared across the app, so the
// table-driven tests reset them and return to the root before each case.
class BusinessHallTest : public ServiceOrderFixture {
protected:
    void SetUp() override
    {
        ServiceOrderFixture::SetUp();
        hall = openRoot<RMQTYYTViewController>("RMQTYYTViewController");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use hall
        // without checking it.
        ASSERT_TRUE(hall);
    }

    std::string topClass() { return AppHarness::className(app->navigationController()->topViewController().get()); }

    // A margin account logged in as its login leaves it: the fund accounts, the password in memory.
    void marginLoggedIn(const std::string& password = "246810")
    {
        auto& store = KAVParamter::shareParamter();
        auto sets = KAVTCRS::buildMuTableTCRSWithData(RecordSetWriter::body({ sim().tradeAccounts().fundAccountSet() }));
        store.setObject(sets.at(0), "actListTCRS");
        store.setString(password, "tradeRZRQpassword");
        KAVUserDefoult::standerDefoult().setString(std::string("Z"), "your trade account type");
        KAVUserDefoult::standerDefoult().setBool(true, "hide_risk_tips");
        app->setHasLoginRZRQTrade(true);
    }

    void pressSubscription()
    {
        hall->clickAction2(hall->subscriptionButton().get());
        harness.runUntilIdle();
        settle();
        // The extra half second lets a screen pushed after the re-login's reply come to rest
        // before the top screen is read.
        harness.wait(0.5);
    }

    std::shared_ptr<RMQTYYTViewController> hall;
};

TEST_F(BusinessHallTest, SubscriptionButtonDecidesByLoginsAndTheRiskNotice)
{
    // The rows show the order of the decision. A normal login goes straight to the subscription,
    // even with the notice not accepted. Without one the risk notice comes first, then a margin
    // login is renewed on the way to the subscription, and with neither the login screen opens.
    struct Case {
        const char* name;
        bool normal, riskAccepted, margin;
        std::string screen;
        bool relogin;
    } cases[] = {
        { "normal account, notice not accepted", true, false, true, "RMQTServiceOrderViewController", false },
        { "notice not accepted", false, false, true, "RMQTTradeRiskTipsViewController", false },
        { "margin account", false, true, true, "RMQTServiceOrderViewController", true },
        { "no account", false, true, false, "RMQTTradeLoginViewController", false },
    };
    for (auto& c : cases) {
        // Drops the session an earlier case left behind, so that a case can reach the subscription
        // only by its own logins.
        KAVParamter::shareParamter().setString(std::nullopt, "tradeUserInfo");
        app->navigationController()->popToRootViewControllerAnimated(false);
        harness.runUntilIdle();
        sim().clearRequests();
        marginLoggedIn();
        if (c.normal)
            logInNormalAccount();
        // These three settings come after marginLoggedIn(), which turned the margin flag and the
        // accepted notice on; set earlier, they would be overwritten.
        app->setHasLoginStockTrade(c.normal);
        app->setHasLoginRZRQTrade(c.margin);
        KAVUserDefoult::standerDefoult().setBool(c.riskAccepted, "hide_risk_tips");
        pressSubscription();
        EXPECT_EQ(topClass(), c.screen) << c.name;
        // Only the margin row may send a login; the other rows must decide without asking the
        // server.
        EXPECT_EQ(requestsOf(500, 1).size(), c.relogin ? 1u : 0u) << c.name;
        auto* top = app->navigationController()->topViewController().get();
        // The risk notice and the login screen, when opened by this button, must each carry the
        // value 1 in their own flag.
        if (auto* tips = dynamic_cast<RMQTTradeRiskTipsViewController*>(top)) {
            EXPECT_EQ(tips->m_flagForsettingAndDingzhiValue(), 1) << c.name;
        }
        if (auto* login = dynamic_cast<RMQTTradeLoginViewController*>(top)) {
            EXPECT_EQ(login->m_flagForFuWuDingZhiValue(), 1) << c.name;
        }
        harness.dismissAlerts();
    }
}

TEST_F(BusinessHallTest, MarginReloginRepliesAndWhatIsStored)
{
    using Reply = SimTradeAccounts::LoginReply;
    // Success takes two record sets and a session: the session set alone and two sets without a
    // session both end at the login screen without an alert. A refusal by the server adds its text
    // as an alert, while an undecodable reply leaves the user on the hall. In the "error" row it
    // is the password "111111" that makes the login fail, not the reply chosen.
    struct Case {
        const char* name;
        std::optional<Reply> reply; // nothing: a fault or a refusal below
        std::string password;
        bool emptyReply;
        std::string screen;
        std::vector<std::string> alerts;
        bool loggedIn;
    } cases[] = {
        { "session and accounts", Reply::SessionAndAccounts, "246810", false, "RMQTServiceOrderViewController", {}, true },
        { "two session sets", Reply::TwoSessionSets, "246810", false, "RMQTServiceOrderViewController", {}, true },
        { "one set", Reply::SessionOnly, "246810", false, "RMQTTradeLoginViewController", {}, false },
        { "two sets without a session", Reply::AccountsWithoutSession, "246810", false, "RMQTTradeLoginViewController", {}, false },
        { "no record set", std::nullopt, "246810", true, "RMQTTradeLoginViewController", {}, false },
        { "error", Reply::SessionAndAccounts, "111111", false, "RMQTTradeLoginViewController", { SimTradeAccounts::kWrongPassword }, false },
        { "undecodable", Reply::Undecodable, "246810", false, "RMQTYYTViewController", { "数据解析错误" }, false },
    };
    for (auto& c : cases) {
        app->navigationController()->popToRootViewControllerAnimated(false);
        harness.runUntilIdle();
        // The session, the password and the normal login are cleared so that whatever is found
        // afterwards was stored by this case's login. The failing cases rely on this when they
        // expect no session.
        KAVParamter::shareParamter().setString(std::nullopt, "tradeUserInfo");
        KAVParamter::shareParamter().setString(std::nullopt, "tradepassword");
        app->setHasLoginStockTrade(false);
        sim().clearRequests();
        // The row without a reply still needs some value here; the empty-reply fault added next
        // takes its place.
        sim().tradeAccounts().loginReply = c.reply.value_or(Reply::SessionAndAccounts);
        if (c.emptyReply)
            sim().addFault(SimFault(SimFault::Kind::EmptyReply, 1, SimFunction { 500, 1 }));
        marginLoggedIn(c.password);
        pressSubscription();

        auto logins = requestsOf(500, 1);
        ASSERT_EQ(logins.size(), 1u) << c.name;
        ASSERT_TRUE(logins[0].encrypted) << c.name;
        // Not even the field's name may be readable in the body as sent; the password is looked
        // for only in the decrypted data.
        EXPECT_EQ(logins[0].rawBody.find("trdpwd"), std::string::npos);
        // The "&" after the password makes the comparison exact, so "246810" would not match a
        // longer password that starts the same way.
        EXPECT_NE(logins[0].decryptedData.value_or("").find(
                      "operway=g&inputtype=Z&custorgid=101&inputid=100200300&trdpwd=" + c.password + "&"),
            std::string::npos)
            << c.name;
        EXPECT_EQ(topClass(), c.screen) << c.name;
        EXPECT_EQ(alertTitles(), c.alerts) << c.name;
        // A renewed margin login must also set the normal login's flag, which was cleared before
        // the press.
        EXPECT_EQ(app->hasLoginStockTrade(), c.loggedIn) << c.name;
        auto session = KAVParamter::shareParamter().getStringForKey("tradeUserInfo");
        EXPECT_EQ(session.has_value(), c.loggedIn) << c.name;
        if (c.loggedIn) {
            // The stored session is the text the server issued last with "&operway=g" added at the
            // end, the same operway the login request carried.
            EXPECT_EQ(*session, sim().tradeAccounts().issuedSessions().back() + "&operway=g") << c.name;
            // The margin password is copied to the key that was cleared above, and only after a
            // good reply.
            EXPECT_EQ(KAVParamter::shareParamter().getStringForKey("tradepassword"), c.password) << c.name;
            // The subscription's list is asked for with the new session and answered.
            ASSERT_EQ(requestsOf(802, 17).size(), 1u) << c.name;
        }
        harness.dismissAlerts();
    }
}

TEST_F(BusinessHallTest, RowsHotlineAndTheOlderGridsGate)
{
    auto& table = *hall->myTabel();
    auto title = [&](int row) {
        auto cell = hall->cellForRowAtIndexPath(table, NSIndexPath::indexPathForRow(row, 0));
        // The row's text is in a label found by its tag 101 in the cell's content view, not in the
        // cell's own text label.
        return std::dynamic_pointer_cast<UILabel>(cell->contentView()->viewWithTag(101))->text();
    };
    EXPECT_EQ(title(0), "我要开户");
    EXPECT_EQ(title(2), "客服热线  " + RMQTYYTViewController::hotline());
    harness.screenshot("business_hall");

    hall->didSelectRowAtIndexPath(table, NSIndexPath::indexPathForRow(0, 0));
    EXPECT_EQ(URLOpener::shared().openedURLs().back(), KAVUIFactory::GetCfgText("AccountOpeningAppURL"));

    // Counted before the box opens, so that cancelling can be shown to open nothing.
    const size_t opened = URLOpener::shared().openedURLs().size();
    hall->didSelectRowAtIndexPath(table, NSIndexPath::indexPathForRow(2, 0));
    harness.wait(0.5);
    ASSERT_TRUE(hall->hotlineBox());
    EXPECT_TRUE(harness.findLabel("您确定要拨打Ostrel证劵客服热线" + RMQTYYTViewController::hotline() + "吗？"));
    harness.screenshot("business_hall_hotline");
    ASSERT_TRUE(harness.tap(*harness.findButton("取消")));
    harness.wait(0.5);
    EXPECT_FALSE(hall->hotlineBox());
    EXPECT_EQ(URLOpener::shared().openedURLs().size(), opened);
    // Opens the same box without going through the row, this time to confirm it, which must dial
    // the hotline.
    hall->Reminder();
    harness.wait(0.5);
    ASSERT_TRUE(harness.tap(*harness.findButton("确定")));
    harness.wait(0.5);
    EXPECT_EQ(URLOpener::shared().openedURLs().back(), "tel:" + RMQTYYTViewController::hotline());

    hall->didSelectRowAtIndexPath(table, NSIndexPath::indexPathForRow(1, 0));
    harness.wait(0.5);
    settle();
    EXPECT_EQ(topClass(), "RMQTDepartmentsViewController");
    EXPECT_EQ(app->navigationController()->topViewController()->title(), "营业网点");

    // The grid's subscription entry asks for a login like the button does.
    app->navigationController()->popToRootViewControllerAnimated(false);
    // With no login in this test, the notice has to be accepted first; otherwise the risk notice
    // would open in place of the login screen.
    KAVUserDefoult::standerDefoult().setBool(true, "hide_risk_tips");
    hall->showUserDefinedService(nullptr);
    harness.wait(0.5);
    EXPECT_EQ(topClass(), "RMQTTradeLoginViewController");

    // The grid's other entries reach their screens by class name.
    struct Entry {
        // The actions are held as member pointers and called with a null button, so these entries
        // must not depend on their sender.
        void (RMQTYYTViewController::*action)(UIButton*);
        std::string screen, title;
    } entries[] = {
        { &RMQTYYTViewController::showOpenAccount, "KAVGetNewAccountViewController", "预约开户" },
        { &RMQTYYTViewController::showOnlineCustomerService, "RMQTOnlineServiceViewController", "在线客服" },
        { &RMQTYYTViewController::showAssingProtocol, "RMQTStockHoldViewController", "模拟持仓" },
        { &RMQTYYTViewController::showSalesNetwork, "RMQTDepartmentsViewController", "Ostrel证券营业网点" },
    };
    for (auto& e : entries) {
        // Back to the root each time, so that the screen on top can only be the one this entry
        // opened.
        app->navigationController()->popToRootViewControllerAnimated(false);
        ((*hall).*e.action)(nullptr);
        harness.wait(0.5);
        settle();
        EXPECT_EQ(topClass(), e.screen);
        // The class alone does not tell the entries apart from the rows: the branch finder opened
        // here has a longer title than the one row 1 gave it.
        EXPECT_EQ(app->navigationController()->topViewController()->title(), e.title) << e.screen;
    }
    hall->showDialService(nullptr);
    EXPECT_EQ(URLOpener::shared().openedURLs().back(), "tel:" + RMQTYYTViewController::hotline());
}

TEST_F(BusinessHallTest, ExitNoticeShowsAfterAFifthOfASecondForOneSecond)
{
    // The notice is due from 0.2 to 1.2 seconds after this call. The waits add up to looks at 0.1
    // (not yet), 0.25 (shown), 1.15 (still shown) and 1.35 (gone), so each edge is bracketed by a
    // margin of at least 0.05 seconds.
    hall->showExitInfo();
    harness.wait(0.1);
    EXPECT_FALSE(hall->showTradeControllerAlertView2());
    harness.wait(0.15);
    ASSERT_TRUE(hall->showTradeControllerAlertView2());
    EXPECT_TRUE(harness.findLabel("成功退出交易"));
    harness.wait(0.9);
    EXPECT_TRUE(hall->showTradeControllerAlertView2());
    harness.wait(0.2);
    EXPECT_FALSE(hall->showTradeControllerAlertView2());
}
