// Where a successful trade login leads (service mode x continuation flag x pending stock), the risk notice
// in its two modes and on the way to a login, the trade time-out over the login and over other screens, and
// the trade a buy entry hands over forgotten when its login is left, so later logins go where their own
// entries lead.
#include "network/KAVStock.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/DrawerController.h"
#include "platform/ui/UITextView.h"
#include "shell/RMQTMainMenuViewController.h"
#include "sim/SimMarketUniverse.h"
#include "stock/detail/RMQTKLineViewController.h"
#include "tests/trade/TradeLoginFixture.h"
#include "trade/Funds/RMQTCurrencyFundViewController.h"
#include "trade/Funds/RMQTFoundDetailViewController.h"
#include "trade/HKTrade/HKTradeViewController.h"
#include "trade/StockTrade/RMQTChooseTradeTypeViewController.h"
#include "trade/StockTrade/RMQTStockTradeViewController.h"
#include "trade/StockTrade/RMQTTradeRiskTipsViewController.h"
#include "uikit/CustomeAlertView.h"

#include <algorithm>

namespace {

class TradeLoginContinuationTest : public TradeLoginFixture {
protected:
    enum class Entry { Stock, HKStock, Fund };
    static constexpr int kCreditRow = 1, kMoneyFundRow = 3;

    void SetUp() override
    {
        TradeLoginFixture::SetUp();
        // The newcomer guide would cover the stock detail.
        KAVUserDefoult::standerDefoult().setInt(0, "EnterZS");
    }

    std::shared_ptr<KAVStock> listed(int market, int classid)
    {
        for (auto& instrument : sim().market().universe().instruments()) {
            if (instrument.market == market && instrument.classid == classid)
                return std::make_shared<KAVStock>(instrument.code, instrument.name, market, classid);
        }
        ADD_FAILURE() << market;
        return nullptr;
    }

    // The entry's screen pushed on the centre stack and its trade button tapped: the stock detail's 买入 of an
    // A share or a Hong Kong share, or the fund detail's 申购. Answers the entry's screen.
    std::shared_ptr<UIViewController> tapTradeEntry(Entry entry)
    {
        std::shared_ptr<UIViewController> screen;
        if (entry == Entry::Fund) {
            screen = std::make_shared<RMQTFoundDetailViewController>("澄岚积极配置", "160105");
        } else {
            auto detail = std::dynamic_pointer_cast<RMQTKLineViewController>(ShellScreens::make("RMQTKLineViewController"));
            detail->initWithKAVStock(listed(SimMarketId::Shanghai, SimClassId::AShare));
            screen = detail;
        }
        stack()->pushViewController(screen, true);
        settle();
        if (entry == Entry::HKStock) {
            // A Hong Kong share's detail has no buy bar: its 买入 is the firm-press preview's on the lists,
            // which hands the share over as this does.
            std::dynamic_pointer_cast<RMQTKLineViewController>(screen)->tradeWithStock(listed(SimMarketId::HongKong, SimClassId::HongKongShare), 0, 0);
            settle();
            return screen;
        }
        tapTradeButton();
        return screen;
    }
    // The trade button of the entry's screen on top tapped again.
    void tapTradeButton()
    {
        auto* top = stack()->topViewController().get();
        std::shared_ptr<UIView> button;
        if (auto* fund = dynamic_cast<RMQTFoundDetailViewController*>(top))
            button = fund->tradeButton();
        else if (auto* detail = dynamic_cast<RMQTKLineViewController*>(top))
            button = detail->bottomView->viewWithTag(RMQTKLineViewController::kBuyTag);
        ASSERT_TRUE(button) << topClass();
        ASSERT_TRUE(harness.tap(*button));
        settle();
    }

    // From the trade home's menu: 融资融券 or 货币基金, its login filled and sent by touch.
    void logInAtMenuRow(int row)
    {
        auto* trade = home();
        ASSERT_TRUE(trade && trade->previousController());
        ASSERT_EQ(harness.topScreen(), trade);
        choose(*trade->previousController(), kList, row);
        auto login = std::dynamic_pointer_cast<RMQTTradeLoginViewController>(stack()->topViewController());
        ASSERT_TRUE(login) << topClass();
        EXPECT_EQ(login->m_flag_forRzRqValue(), 1);
        const bool credit = row == kCreditRow;
        logIn(*login, credit ? accounts().creditAccount : accounts().normalAccount, credit ? accounts().creditPassword : accounts().normalPassword);
    }

    // The login of the menu row has led where the row leads: the margin menu with its note, or 货币基金.
    void expectRowsOwnScreen(int row)
    {
        EXPECT_EQ(alertTitles(), std::vector<std::string> {});
        EXPECT_FALSE(app->currentTradeStock);
        if (row == kCreditRow) {
            auto* menu = dynamic_cast<RMQTChooseTradeTypeViewController*>(harness.topScreen());
            ASSERT_TRUE(menu) << topClass();
            EXPECT_EQ(menu->m_flagForRzRqValue(), 1);
            EXPECT_EQ(menu->title(), "融资融券");
            EXPECT_TRUE(harness.findLabel("融资融券登录成功"));
            EXPECT_TRUE(app->hasLoginRZRQTrade());
        } else {
            EXPECT_EQ(topClass(), "RMQTCurrencyFundViewController");
            EXPECT_TRUE(app->hasLoginStockTrade());
        }
        // The login screen is in the stack no more.
        for (auto& screen : stack()->viewControllers())
            EXPECT_FALSE(dynamic_cast<RMQTTradeLoginViewController*>(screen.get()));
    }

    // Orders the server received (stock and credit, Hong Kong connect, fund subscription, purchase and
    // redemption) and bank transfers: none unless the customer sent one.
    size_t ordersSent()
    {
        size_t count = 0;
        for (auto& request : tradeRequests()) {
            const int sub = request.function.subFunction;
            count += sub == 6 || sub == 220 || sub == 34 || sub == 35 || sub == 36 || sub == 21;
        }
        return count;
    }

    void logOutOfEverything()
    {
        harness.wait(1.5);
        app->endTradeLogins();
        showTradeHome();
        harness.runUntil([] { return !UIApplication::sharedApplication().isNetworkActivityIndicatorVisible(); }, 10);
        harness.dismissAlerts();
    }
};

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
        { "1, fund: not the item's, the home jumps", 0, 1, 5, 0, 1, 1, { home, "KAVTradeQueryViewController" }, {} },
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
        if (c.continuation == 1 && c.stockFund == 1) {
            EXPECT_FALSE(app->currentTradeStock);
        }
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

// A buy entry's login left with back, and then the trade home's 融资融券 or 货币基金 logged in: each goes where
// its row leads, whatever the entry was (an A share, a Hong Kong share, a fund).
TEST_F(TradeLoginContinuationTest, ALoginLeftAtABuyEntryLeavesLaterLoginsToTheirOwnRows)
{
    struct Case {
        const char* name;
        Entry entry;
        int row;
    };
    const Case cases[] = {
        { "stock, then 融资融券", Entry::Stock, kCreditRow },
        { "stock, then 货币基金", Entry::Stock, kMoneyFundRow },
        { "HK stock, then 融资融券", Entry::HKStock, kCreditRow },
        { "HK stock, then 货币基金", Entry::HKStock, kMoneyFundRow },
        { "fund, then 融资融券", Entry::Fund, kCreditRow },
        { "fund, then 货币基金", Entry::Fund, kMoneyFundRow },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        logOutOfEverything();
        auto entry = tapTradeEntry(c.entry);
        auto login = dynamic_cast<RMQTTradeLoginViewController*>(harness.topScreen());
        ASSERT_TRUE(login) << topClass();
        ASSERT_TRUE(app->currentTradeStock);
        EXPECT_EQ(login->m_flag_for_JumpValue(), c.entry == Entry::HKStock ? 8 : 0);
        tapBack();
        settle();
        EXPECT_EQ(harness.topScreen(), entry.get());
        EXPECT_FALSE(app->currentTradeStock);
        tapBack();
        settle();
        sim().clearRequests();
        logInAtMenuRow(c.row);
        expectRowsOwnScreen(c.row);
        EXPECT_EQ(ordersSent(), 0u);
        if (c.row == kMoneyFundRow) {
            // Back at the trade home (once the "登录成功" note has gone), its log-out item tells that the
            // account is in.
            harness.wait(1.5);
            tapBack();
            settle();
            ASSERT_EQ(harness.topScreen(), home()) << topClass();
            EXPECT_TRUE(home()->navigationItem().rightBarButtonItem());
        }
    }
}

// However the login (or the risk notice on its way) opened for a buy is left, the trade goes with it: the
// next 融资融券 login shows the margin menu, and nothing was sent for the trade.
TEST_F(TradeLoginContinuationTest, APendingTradeIsForgottenWhenItsLoginIsLeft)
{
    auto& settings = KAVUserDefoult::standerDefoult();
    auto drawerTo = [&](int tag) {
        app->drawerController()->openDrawerSide(DrawerSide::Left, false);
        harness.runUntilIdle();
        ASSERT_TRUE(harness.tap(*app->mainMenu()->rowWithTag(tag)));
        harness.wait(1);
    };
    // Back from the login to the entry, and its trade button again before the risk notice was ever accepted.
    auto toTheNotice = [&] {
        tapBack();
        settle();
        settings.setBool(false, "hide_risk_tips");
        tapTradeButton();
        settings.setBool(true, "hide_risk_tips");
        ASSERT_TRUE(app->currentTradeStock);
        ASSERT_EQ(topClass(), "RMQTTradeRiskTipsViewController");
    };
    struct Case {
        const char* name;
        Entry entry;
        std::function<void()> leave;
    };
    const Case cases[] = {
        { "back at once", Entry::Stock,
            [&] {
                // Back on the detail, its buy tapped again and again without waiting for the login to slide
                // in, nor for its back to slide it out.
                tapBack();
                settle();
                auto detail = std::dynamic_pointer_cast<RMQTKLineViewController>(stack()->topViewController());
                ASSERT_TRUE(detail);
                for (int round = 0; round < 2; ++round) {
                    ASSERT_TRUE(harness.tap(*detail->bottomView->viewWithTag(RMQTKLineViewController::kBuyTag)));
                    harness.runUntilIdle();
                    ASSERT_TRUE(dynamic_cast<RMQTTradeLoginViewController*>(stack()->topViewController().get()));
                    tapBack();
                    harness.runUntilIdle();
                    EXPECT_EQ(stack()->topViewController(), detail);
                }
            } },
        { "back twice", Entry::HKStock, [&] { tapBack(); settle(); tapBack(); } },
        { "拒绝", Entry::Fund, [&] { toTheNotice(); ASSERT_TRUE(harness.tap(*harness.findButton("拒绝"))); } },
        { "back from the notice", Entry::Stock, [&] { toTheNotice(); tapBack(); } },
        { "the drawer", Entry::Fund, [&] { drawerTo(4); } },
        { "the time-out", Entry::Stock,
            [&] {
                // The credit account in, the stock's own login for the normal account left open.
                tapBack();
                settle();
                tapBack();
                settle();
                logInAtMenuRow(kCreditRow);
                ASSERT_TRUE(app->hasLoginRZRQTrade());
                harness.wait(1.5);
                // The detail's automatic login with the credit password is refused: the login it opens waits.
                const std::string password = accounts().normalPassword;
                accounts().normalPassword = "135791";
                tapTradeEntry(Entry::Stock);
                dismissAlerts();
                ASSERT_TRUE(dynamic_cast<RMQTTradeLoginViewController*>(harness.topScreen())) << topClass();
                ASSERT_TRUE(app->currentTradeStock);
                sim().clearRequests();
                harness.wait(KAVNetwork::kTradeTimeoutSeconds);
                accounts().normalPassword = password;
                ASSERT_TRUE(harness.findLabel("您已经30分钟未操作，请重新登录!"));
                ASSERT_TRUE(harness.tap(*harness.findButton("确定")));
            } },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        logOutOfEverything();
        tapTradeEntry(c.entry);
        ASSERT_TRUE(app->currentTradeStock);
        sim().clearRequests();
        c.leave();
        settle();
        EXPECT_FALSE(app->currentTradeStock);
        EXPECT_EQ(ordersSent(), 0u);
        EXPECT_FALSE(dynamic_cast<RMQTTradeLoginViewController*>(harness.topScreen())) << topClass();

        // Back at the trade home (its "成功退出交易" gone after the time-out) the next login is the margin menu's.
        harness.wait(1.5);
        harness.dismissAlerts();
        if (harness.topScreen() != home())
            drawerTo(4);
        logInAtMenuRow(kCreditRow);
        expectRowsOwnScreen(kCreditRow);
    }
}

// A login made on a screen above the trade home (a stock's 买入) shows at the home as its log-out item.
TEST_F(TradeLoginContinuationTest, TheTradeHomeShowsItsLogOutItemAfterALoginAbove)
{
    EXPECT_FALSE(home()->navigationItem().rightBarButtonItem());
    tapTradeEntry(Entry::Stock);
    auto login = std::dynamic_pointer_cast<RMQTTradeLoginViewController>(stack()->topViewController());
    ASSERT_TRUE(login) << topClass();
    logIn(*login, accounts().normalAccount, accounts().normalPassword);
    EXPECT_EQ(topClass(), "RMQTStockTradeViewController");
    stack()->popToRootViewControllerAnimated(true);
    settle();
    ASSERT_EQ(harness.topScreen(), home());
    EXPECT_TRUE(home()->navigationItem().rightBarButtonItem());
}

}
