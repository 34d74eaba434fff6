// Where a successful trade login leads (service mode x continuation flag x pending stock), the risk notice
// in its two modes and on the way to a login, and the trade time-out over the login and over other screens.
#include "network/KAVStock.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/DrawerController.h"
#include "platform/ui/UITextView.h"
#include "shell/RMQTMainMenuViewController.h"
#include "tests/trade/TradeLoginFixture.h"
#include "trade/HKTrade/HKTradeViewController.h"
#include "trade/StockTrade/RMQTChooseTradeTypeViewController.h"
#include "trade/StockTrade/RMQTStockTradeViewController.h"
#include "trade/StockTrade/RMQTTradeRiskTipsViewController.h"
#include "uikit/CustomeAlertView.h"

#include <algorithm>

namespace {

using TradeLoginContinuationTest = TradeLoginFixture;

class Receiver : public RMQTTradeLoginSuccessDelegate {
public:
    void loginTradeSuccess(int64_t loginType) override { heard.push_back(loginType); }
    std::vector<int64_t> heard;
};

TEST_F(TradeLoginContinuationTest, ContinuationMatrix)
{
    struct Case {
        const char* name;
        int64_t service;
        int64_t continuation;
        int64_t jump;
        int64_t loginType;
        // The pending trade: none when market is 0.
        int64_t market;
        int64_t stockFund;
        std::vector<std::string> stack;
        std::vector<std::string> topMessages;
    };
    const std::string home = "RMQTTradeViewController", login = "RMQTTradeLoginViewController";
    const Case cases[] = {
        { "settings: back to the opener", 2, 2, 0, 0, 1, 0, { home }, {} },
        { "service subscription", 1, 1, 0, 0, 0, 0, { home, "RMQTServiceOrderViewController" }, {} },
        { "other service value: nothing", 3, 2, 0, 0, 1, 0, { home, login }, {} },
        { "2, no stock: stays", 0, 2, 0, 0, 0, 0, { home, login }, {} },
        { "2, A share: replaces the login", 0, 2, 0, 0, 1, 0, { home, "RMQTStockTradeViewController" }, { "setCurrectPageIndex:1" } },
        { "2, Hong Kong stock", 0, 2, 8, 0, 3, 0, { home, "HKTradeViewController" }, { "setM_BuyOrSell:1" } },
        { "2, connect stock", 0, 2, 8, 0, 6, 0, { home, "HKTradeViewController" }, { "setM_BuyOrSell:1" } },
        { "2, fund", 0, 2, 0, 0, 1, 1, { home, "RMQTFundAccountViewController" }, {} },
        { "1, A share: above the login", 0, 1, 0, 0, 1, 0, { home, login, "RMQTStockTradeViewController" }, { "setCurrectPageIndex:1" } },
        { "1, jump 8: HK pager on buy", 0, 1, 8, 0, 6, 0, { home, "HKTradeViewController" }, { "setM_BuyOrSell:0" } },
        { "1, fund: nothing", 0, 1, 0, 0, 1, 1, { home, login }, {} },
        { "1, no stock, normal: the home jumps", 0, 1, 5, 0, 0, 0, { home, "KAVTradeQueryViewController" }, {} },
        { "1, no stock, credit: the margin menu", 0, 1, 0, 1, 0, 0, { home, "RMQTChooseTradeTypeViewController" },
            { "setM_flagForRzRq:1", "setChooseTradeType:1" } },
        { "0: the delegate hears", 0, 0, 0, 1, 0, 0, { home, login }, {} },
    };
    auto receiver = std::make_shared<Receiver>();
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The "登录成功" toast of a case before has closed, and the requests its screens sent meanwhile (the
        // fund page looks up the carried fund two seconds after it loads) are answered: the login takes no
        // tap while the network is busy, as a person would see.
        harness.wait(1.5);
        showTradeHome();
        harness.runUntil([] { return !UIApplication::sharedApplication().isNetworkActivityIndicatorVisible(); }, 10);
        app->setHasLoginStockTrade(true);
        app->setHasLoginRZRQTrade(true);
        // A carried fund is one the fund desk knows, so that look-up shows no alert in the case after it.
        app->currentTradeStock = !c.market ? nullptr
            : c.stockFund                  ? std::make_shared<KAVStock>("160105", "澄岚积极配置", c.market, 1)
                                           : std::make_shared<KAVStock>("600000", "浦发银行", c.market, 1);
        app->stockFundType = c.stockFund;
        app->tradeBuySellType = 1;
        receiver->heard.clear();
        auto screen = openLogin([&](RMQTTradeLoginViewController& l) {
            l.setM_flagForFuWuDingZhi(c.service);
            l.setM_flag_forRzRq(c.continuation);
            l.setM_flag_for_Jump(c.jump);
            l.setLogintype(c.loginType);
            l.setLoginSuccessDelegate(receiver);
        });
        logIn(*screen, c.loginType ? accounts().creditAccount : accounts().normalAccount,
            c.loginType ? accounts().creditPassword : accounts().normalPassword);
        EXPECT_EQ(alertTitles(), std::vector<std::string> {});
        std::vector<std::string> names;
        for (auto& s : stack()->viewControllers())
            names.push_back(AppHarness::className(s.get()));
        EXPECT_EQ(names, c.stack);
        auto* last = dynamic_cast<KAVPlaceholderViewController*>(stack()->viewControllers().back().get());
        if (last) {
            EXPECT_EQ(last->receivedMessages(), c.topMessages);
        }
        if (auto* pager = dynamic_cast<HKTradeViewController*>(stack()->viewControllers().back().get())) {
            EXPECT_EQ(std::vector<std::string> { "setM_BuyOrSell:" + std::to_string(pager->m_BuyOrSell) }, c.topMessages);
            EXPECT_EQ(pager->shownPageIndex(), pager->m_BuyOrSell);
        }
        if (auto* trade = dynamic_cast<RMQTStockTradeViewController*>(stack()->viewControllers().back().get())) {
            EXPECT_EQ(std::vector<std::string> { "setCurrectPageIndex:" + std::to_string(trade->currectPageIndex()) }, c.topMessages);
        }
        if (auto* menu = dynamic_cast<RMQTChooseTradeTypeViewController*>(stack()->viewControllers().back().get())) {
            EXPECT_EQ(menu->m_flagForRzRqValue(), 1);
            EXPECT_EQ(menu->chooseTradeTypeValue(), 1);
            // Its login toast goes after a second.
            harness.wait(1.1);
        }
        EXPECT_EQ(receiver->heard, c.continuation == 0 && c.service == 0 ? std::vector<int64_t> { c.loginType } : std::vector<int64_t> {});
        if (c.loginType == 1 && c.continuation == 1 && !c.market) {
            EXPECT_EQ(screen->title(), "融资融券");
        }
    }
}

TEST_F(TradeLoginContinuationTest, AnswerBeforeTheNoticeWasAcceptedPushesTheNoticeAndSetsNoFlag)
{
    auto& settings = KAVUserDefoult::standerDefoult();
    for (int64_t loginType : { 0, 1 }) {
        SCOPED_TRACE(loginType);
        showTradeHome();
        settings.setBool(false, "hide_risk_tips");
        auto screen = openLogin([&](RMQTTradeLoginViewController& l) {
            l.setLogintype(loginType);
            l.setM_flag_forRzRq(2);
        });
        sim().clearRequests();
        logIn(*screen, loginType ? accounts().creditAccount : accounts().normalAccount, accounts().normalPassword);
        EXPECT_EQ(tradeRequests().size(), 1u);
        EXPECT_FALSE(app->hasLoginStockTrade());
        EXPECT_FALSE(app->hasLoginRZRQTrade());
        auto* notice = dynamic_cast<RMQTTradeRiskTipsViewController*>(harness.topScreen());
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->targetControllerType(), loginType);
        EXPECT_EQ(notice->m_flagFortradeValue(), 0);
        // Accepting it: a credit target opens the margin home above it.
        harness.tap(*harness.findButton("接受"));
        harness.wait(0.5);
        EXPECT_TRUE(settings.getBoolForKey("hide_risk_tips"));
        EXPECT_EQ(topClass(), loginType ? "RMQTFinancingViewController" : "RMQTTradeRiskTipsViewController");
    }
}

TEST_F(TradeLoginContinuationTest, NoticePushedOnTheWayToALogin)
{
    auto& settings = KAVUserDefoult::standerDefoult();
    settings.setBool(false, "hide_risk_tips");
    struct Case {
        int64_t settingAndDingzhi;
    };
    for (int64_t flag : { 0, 1, 2 }) {
        SCOPED_TRACE(flag);
        showTradeHome();
        settings.setBool(false, "hide_risk_tips");
        auto notice = std::dynamic_pointer_cast<RMQTTradeRiskTipsViewController>(ShellScreens::make("RMQTTradeRiskTipsViewController"));
        notice->initWithTargetControllerType(0);
        notice->setM_flagFortrade(1);
        notice->setM_flagForsettingAndDingzhi(flag);
        stack()->pushViewController(notice, true);
        harness.wait(1);
        EXPECT_TRUE(harness.findLabel("风险提示") || notice->title() == "风险提示");
        if (flag == 0) {
            // Refusing only goes back; the flag stays off.
            harness.tap(*harness.findButton("拒绝"));
            harness.wait(0.5);
            EXPECT_EQ(topClass(), "RMQTTradeViewController");
            EXPECT_FALSE(settings.getBoolForKey("hide_risk_tips"));
            stack()->pushViewController(notice, false);
            harness.wait(0.5);
        }
        harness.tap(*harness.findButton("接受"));
        harness.wait(0.5);
        EXPECT_TRUE(settings.getBoolForKey("hide_risk_tips"));
        auto* login = dynamic_cast<RMQTTradeLoginViewController*>(harness.topScreen());
        ASSERT_TRUE(login);
        EXPECT_EQ(stack()->viewControllers().size(), 2u);
        EXPECT_EQ(login->m_flag_forRzRqValue(), 2);
        EXPECT_EQ(login->m_flagForFuWuDingZhiValue(), flag);
    }
}

TEST_F(TradeLoginContinuationTest, NoticeAsTheTradeTabRoot)
{
    auto& settings = KAVUserDefoult::standerDefoult();
    settings.setBool(false, "hide_risk_tips");
    settings.setBool(false, "first_use");
    auto menu = app->mainMenu();
    ASSERT_TRUE(menu);
    auto open = [&] {
        app->drawerController()->openDrawerSide(DrawerSide::Left, false);
        harness.runUntilIdle();
        ASSERT_TRUE(harness.tap(*menu->rowWithTag(4)));
        harness.wait(1);
    };
    // As the root the widget's trade link opens (drawer shut), the notice opens the drawer on its first use.
    auto first = std::dynamic_pointer_cast<RMQTTradeRiskTipsViewController>(ShellScreens::make("RMQTTradeRiskTipsViewController"));
    first->initWithTargetControllerType(0);
    first->setDelegate(menu);
    auto toggles = [] {
        auto& events = AnalyticsClient::shared().events();
        return std::count_if(events.begin(), events.end(), [](auto& e) { return e.eventId == "MainMenu"; });
    };
    auto before = toggles();
    app->showCentreScreen(first, false);
    harness.wait(1);
    EXPECT_EQ(toggles(), before + 1);
    EXPECT_TRUE(settings.getBoolForKey("first_use"));
    app->drawerController()->closeDrawerAnimated(false);
    harness.wait(0.5);
    EXPECT_NE(first->textView()->text().find("（二）使用本软件可能存在且不限于以下风险：\n\t1、"), std::string::npos);
    EXPECT_EQ(first->textView()->text().rfind("\"Quillon\"手机证券是Ostrel证券", 0), 0u);
    harness.screenshot("trade-risk-notice");

    // From the watch list through the drawer: the notice as the new root.
    app->drawerController()->openDrawerSide(DrawerSide::Left, false);
    harness.runUntilIdle();
    harness.tap(*menu->rowWithTag(3));
    harness.wait(1);
    open();
    auto* notice = dynamic_cast<RMQTTradeRiskTipsViewController*>(harness.topScreen());
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->title(), "风险提示");
    EXPECT_EQ(notice->m_flagFortradeValue(), 0);

    // Refusing goes back to the entry chosen before.
    harness.tap(*harness.findButton("拒绝"));
    harness.wait(1);
    EXPECT_EQ(topClass(), "RMQTZXViewController");
    EXPECT_FALSE(settings.getBoolForKey("hide_risk_tips"));

    // Accepting makes the trade home the root; later entries skip the notice, and the drawer stays shut.
    before = toggles();
    open();
    EXPECT_EQ(toggles(), before);
    harness.tap(*harness.findButton("接受"));
    harness.wait(1);
    EXPECT_TRUE(settings.getBoolForKey("hide_risk_tips"));
    EXPECT_EQ(AppHarness::className(stack()->viewControllers().front().get()), "RMQTTradeViewController");
    open();
    EXPECT_EQ(topClass(), "RMQTTradeViewController");
}

TEST_F(TradeLoginContinuationTest, TimeOutOverTheLoginAndOverAnotherScreen)
{
    auto& store = KAVParamter::shareParamter();
    auto& settings = KAVUserDefoult::standerDefoult();
    // Logged in, then another login screen on top: the box at once.
    auto login = openLogin([](RMQTTradeLoginViewController& l) { l.setM_flagForFuWuDingZhi(2); });
    logIn(*login, accounts().normalAccount, accounts().normalPassword);
    ASSERT_TRUE(app->hasLoginStockTrade());
    auto second = openLogin();
    harness.wait(KAVNetwork::kTradeTimeoutSeconds);
    EXPECT_FALSE(app->hasLoginStockTrade());
    EXPECT_FALSE(store.getStringForKey("tradeUserInfo"));
    EXPECT_FALSE(store.getStringForKey("tradepassword"));
    EXPECT_TRUE(harness.findLabel("您已经30分钟未操作，请重新登录!"));
    harness.wait(0.5);
    harness.screenshot("trade-login-timeout");
    harness.tap(*harness.findButton("确定"));
    harness.wait(1);
    EXPECT_EQ(topClass(), "RMQTTradeViewController");

    // Logged in again, a quote screen on top: the session ends all the same, the notice waits for later.
    login = openLogin([](RMQTTradeLoginViewController& l) { l.setM_flagForFuWuDingZhi(2); });
    logIn(*login, accounts().normalAccount, accounts().normalPassword);
    ASSERT_TRUE(app->hasLoginStockTrade());
    stack()->pushViewController(ShellScreens::make("RMQTKLineViewController"), false);
    harness.wait(KAVNetwork::kTradeTimeoutSeconds);
    EXPECT_FALSE(app->hasLoginStockTrade());
    EXPECT_FALSE(store.getStringForKey("tradeUserInfo"));
    EXPECT_TRUE(settings.getBoolForKey("trade_time_out"));
    EXPECT_TRUE(harness.findViews<CustomeAlertView>().empty());
    EXPECT_EQ(topClass(), "RMQTKLineViewController");
}

}
