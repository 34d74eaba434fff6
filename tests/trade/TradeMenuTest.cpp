// The trade menu: what each choice opens by login state, the automatic login of the other account kind
// against the simulator, the margin menu and its toast, and a row tap while the list is dragged.
#include "network/KAVTCRS.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UILabel.h"
#include "sim/RecordSetWriter.h"
#include "tests/trade/TradeLoginFixture.h"
#include "trade/HKTrade/HKTradeViewController.h"
#include "trade/Margin/RMQTFinancingViewController.h"
#include "trade/NEEQ/UIPageMainViewController.h"
#include "trade/StockTrade/RMQTChooseTradeTypeViewController.h"
#include "trade/StockTrade/RMQTStockTradeViewController.h"
#include "trade/kit/KAVTradeQueryViewController.h"
#include "uikit/CustomeAlertView.h"

#include <algorithm>

namespace {

// Drives the trade menu against a simulated trade server and checks which screen ends on top, what
// the menu recorded and which login requests went out. A test first puts the session in a known
// state with logInState, stores a fund-account list where the choice depends on it, and then
// pushes a menu with openMenu. Where requests are counted, the simulator's record is cleared after
// the menu opens, so loginRequests returns what the choice itself sent. The session is shared
// state: two login flags on the application, and passwords, session texts and the account list in
// the KAVParamter store. Tests that run several cases return with showTradeHome and set the
// session again before the next one.
class TradeMenuTest : public TradeLoginFixture {
protected:
    enum class Login { None, Normal, Credit };

    void SetUp() override
    {
        TradeLoginFixture::SetUp();
        // The same letter is expected as the inputtype of the automatic login requests checked
        // below.
        KAVUserDefoult::standerDefoult().setString("Z", "your trade account type");
    }

    // The customer's fund-account list as the login keeps it; rows of (asset_prop, fund_account).
    void setAccountList(const std::vector<std::pair<std::string, std::string>>& rows)
    {
        RecordSetWriter set;
        set.addColumn(101, "asset_prop", "资产属性");
        set.addColumn(101, "fund_account", "资金账号");
        for (auto& [prop, account] : rows)
            set.addRecord({ Value(prop), Value(account) });
        auto sets = KAVTCRS::buildMuTableTCRSWithData(RecordSetWriter::body({ set }));
        // A failed ASSERT leaves this helper but not the calling test. It keeps sets[0] from being
        // read when nothing was parsed; the test then goes on without the new list.
        ASSERT_EQ(sets.size(), 1u);
        KAVParamter::shareParamter().setObject(sets[0], "actListTCRS");
    }
    // Property 0 marks the normal account and 7 the credit account. The automatic login takes its
    // inputid from the row of the kind it needs, so leaving a row out makes that kind missing.
    void setStandardAccounts() { setAccountList({ { "0", accounts().normalAccount }, { "7", accounts().creditAccount } }); }

    // A state of the session: which account is logged in, and its password held.
    void logInState(Login state)
    {
        // Both flags follow from one value, so at most one account is in afterwards and None
        // clears both. An automatic login in an earlier case may have set the second flag.
        app->setHasLoginStockTrade(state == Login::Normal);
        app->setHasLoginRZRQTrade(state == Login::Credit);
        auto& store = KAVParamter::shareParamter();
        // Cleared before either branch runs, because an earlier case in the same test may have
        // left a password or session of the other kind. A key found filled after a choice was
        // therefore written by that choice or by the branches below.
        store.removeValueForKey("tradepassword");
        store.removeValueForKey("tradeRZRQpassword");
        store.removeValueForKey("tradeUserInfo");
        store.removeValueForKey("tradeRZRQUserInfo");
        if (state == Login::Normal) {
            store.setString(accounts().normalPassword, "tradepassword");
            // Called for its effect: it issues a session, which the next line reads back as the
            // newest one. Swapping the two lines would store an older session or read from an
            // empty list.
            accounts().sessionSet(accounts().normalAccount, false);
            store.setString(accounts().issuedSessions().back() + "&operway=g", "tradeUserInfo");
        }
        if (state == Login::Credit) {
            // The credit account has its own pair of keys. This password is the one an automatic
            // login of the normal account sends, which is why tests override or remove it after
            // calling logInState.
            store.setString(accounts().creditPassword, "tradeRZRQpassword");
            accounts().sessionSet(accounts().creditAccount, true);
            store.setString(accounts().issuedSessions().back() + "&operway=g", "tradeRZRQUserInfo");
        }
    }

    // Pushes a fresh menu and lets it settle for half a second. Without margin it is the normal
    // menu and fromRow has no effect.
    std::shared_ptr<RMQTChooseTradeTypeViewController> openMenu(bool margin = false, bool fromRow = false)
    {
        auto menu = std::dynamic_pointer_cast<RMQTChooseTradeTypeViewController>(ShellScreens::make("RMQTChooseTradeTypeViewController"));
        if (margin) {
            // The flags are set before the push, so the menu already has them when it comes on
            // screen. The last one tells how the margin menu was reached: 1 from the normal menu's
            // row, which shows no toast, and 0 straight after a credit login, which does.
            menu->setM_flagForRzRq(1);
            menu->setChooseTradeType(1);
            menu->setM_flagForRZRQFirst(fromRow ? 1 : 0);
        }
        stack()->pushViewController(menu, false);
        harness.wait(0.5);
        return menu;
    }

    // Picks the 500/1 requests out of the trade requests and returns copies, in the order they
    // were recorded. Call clearRequests before the action under test, or earlier logins are
    // counted too.
    std::vector<SimRequest> loginRequests()
    {
        std::vector<SimRequest> result;
        for (auto& request : tradeRequests()) {
            if (request.function == SimFunction(500, 1))
                result.push_back(request);
        }
        return result;
    }

    // The request's own pairs (before those the request core adds).
    static std::vector<SimParameters::Pair> ownPairs(const SimRequest& request)
    {
        // Pairs are copied in order up to the first softName, so a comparison checks their order
        // as well as their values. A request without decrypted data gives an empty list, and one
        // without softName gives its whole list.
        std::vector<SimParameters::Pair> pairs;
        if (!request.decryptedData)
            return pairs;
        // Kept in a named variable so that it outlives the loop: if pairs() refers into its
        // object, looping over a temporary would read destroyed data.
        const auto parsed = SimParameters::parse(*request.decryptedData);
        for (auto& pair : parsed.pairs()) {
            if (pair.first == "softName")
                break;
            pairs.push_back(pair);
        }
        return pairs;
    }

    // Gives one form of answer for two kinds of screen. The two pagers are real controllers, so
    // their fields are written out as message texts, for example a start page of 0 as
    // "setM_BuyOrSell:0"; a placeholder returns the messages it recorded. With neither on top the
    // list is empty.
    std::vector<std::string> topMessages() const
    {
        // The HK trade pager: the start page it was given.
        if (auto* pager = dynamic_cast<HKTradeViewController*>(stack()->viewControllers().back().get()))
            return { "setM_BuyOrSell:" + std::to_string(pager->m_BuyOrSell) };
        // The NEEQ and income-certificate pager: its start page and page type.
        if (auto* pager = dynamic_cast<UIPageMainViewController*>(stack()->viewControllers().back().get()))
            return { "init:" + std::to_string(pager->m_pageIndex), "setM_PageType:" + std::to_string(pager->m_PageType) };
        auto* placeholder = topPlaceholder();
        return placeholder ? placeholder->receivedMessages() : std::vector<std::string>();
    }

    // The text must match in full and the label must be on screen, so a screen titled 融资融券 does
    // not pass for the toast, nor does a label that is out of sight.
    bool toastShows(const std::string& text) const
    {
        for (auto& label : harness.findViews<UILabel>()) {
            if (label->text() == text && AppHarness::isOnScreen(*label))
                return true;
        }
        return false;
    }
};

// Runs each row of the table as a separate visit to the menu. The order of work matters: back
// home, session, account list, menu, clear the requests, choose.
TEST_F(TradeMenuTest, ChoicesByLoginState)
{
    struct Case {
        Login state;
        int kind;
        int index;
        std::string opens;
        // What the opened placeholder was told (or, for the login, its jump and account kind).
        std::vector<std::string> told;
        // The item number handed to the login (-1: no login opens), and its account kind.
        int64_t jump;
        // Compared only when the login screen opens; in the other rows the value is a filler.
        int64_t loginType;
        // Whether an automatic login (500/1) was sent.
        bool autoLogin;
    };
    const std::string login = "RMQTTradeLoginViewController", trade = "RMQTStockTradeViewController";
    // An empty told list means the messages are not compared, not that the screen received none.
    // Row 1 is the margin entry, so it is the choice that needs the credit account; the other
    // choices here need the normal one.
    std::vector<Case> cases = {
        // Normal account in: the targets open directly.
        { Login::Normal, kGrid, 0, trade, {}, -1, 0, false },
        { Login::Normal, kGrid, 1, trade, {}, -1, 0, false },
        { Login::Normal, kGrid, 4, trade, {}, -1, 0, false },
        { Login::Normal, kGrid, 5, "KAVTradeQueryViewController", {}, -1, 0, false },
        { Login::Normal, kGrid, 6, "RMQTNewStockTitleViewController", {}, -1, 0, false },
        { Login::Normal, kGrid, 7, "RMQTBankTransferViewController", {}, -1, 0, false },
        { Login::Normal, kList, 0, "HKTradeViewController", { "setM_BuyOrSell:0" }, -1, 0, false },
        { Login::Normal, kList, 2, "RMQTFundAccountViewController", {}, -1, 0, false },
        { Login::Normal, kList, 3, "RMQTCurrencyFundViewController", {}, -1, 0, false },
        { Login::Normal, kList, 4, "RMQTOtherBussViewController", {}, -1, 0, false },
        { Login::Normal, kList, 5, "RMQTVBQContentViewController", {}, -1, 0, false },
        { Login::Normal, kList, 6, "RMQTModifyPasswordViewController", {}, -1, 0, false },
        { Login::Normal, kList, 7, "RMQTVoteFirstViewController", {}, -1, 0, false },
        { Login::Normal, kList, 8, "UIPageMainViewController", { "init:0", "setM_PageType:0" }, -1, 0, false },
        { Login::Normal, kList, 9, "UIPageMainViewController", { "init:0", "setM_PageType:1" }, -1, 0, false },
        // 融资融券 with the normal account in: the credit account logs in by itself, then the margin menu.
        { Login::Normal, kList, 1, "RMQTChooseTradeTypeViewController", {}, -1, 0, true },
        // Only the credit account in: the normal account logs in by itself, then the target.
        { Login::Credit, kGrid, 0, trade, {}, -1, 0, true },
        { Login::Credit, kGrid, 3, trade, {}, -1, 0, true },
        { Login::Credit, kList, 2, "RMQTFundAccountViewController", {}, -1, 0, true },
        { Login::Credit, kList, 1, "RMQTChooseTradeTypeViewController", {}, -1, 0, false },
        // Nobody in: the login, told where to go next.
        { Login::None, kGrid, 0, login, {}, 0, 0, false },
        { Login::None, kGrid, 7, login, {}, 7, 0, false },
        { Login::None, kList, 0, login, {}, 8, 0, false },
        { Login::None, kList, 5, login, {}, 13, 0, false },
        { Login::None, kList, 9, login, {}, 17, 0, false },
        { Login::None, kList, 1, login, {}, -1, 1, false },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind == kGrid ? "grid " : "row ") + std::to_string(c.index) + " state "
            + std::to_string(static_cast<int>(c.state)));
        showTradeHome();
        logInState(c.state);
        setStandardAccounts();
        auto menu = openMenu();
        // Opening the menu is over by now, so whatever is recorded from here on comes from the
        // choice.
        sim().clearRequests();
        choose(*menu, c.kind, c.index);
        EXPECT_TRUE(alertTitles().empty());
        EXPECT_EQ(topClass(), c.opens);
        EXPECT_EQ(loginRequests().size(), c.autoLogin ? 1u : 0u);
        // The menu keeps the kind and index of the choice even when a login comes between, since
        // it has to know the target once that login succeeds.
        EXPECT_EQ(menu->chooseViewTypeValue(), c.kind);
        EXPECT_EQ(menu->iChooseIndexValue(), c.index);
        if (c.opens == login) {
            auto* screen = dynamic_cast<RMQTTradeLoginViewController*>(harness.topScreen());
            // A failed ASSERT here ends the whole test, so the remaining rows of the table are not
            // run.
            ASSERT_TRUE(screen);
            // This flag is 1 for both account kinds when the menu opens the login. The kind is
            // told by logintype: 0 for the normal account, 1 for the credit account.
            EXPECT_EQ(screen->m_flag_forRzRqValue(), 1);
            EXPECT_EQ(screen->logintype(), c.loginType);
            if (c.jump >= 0) {
                // Grid items keep their index and list rows count on from 8: grid 7 gives 7, row 0
                // gives 8, row 5 gives 13 and row 9 gives 17.
                EXPECT_EQ(screen->m_flag_for_JumpValue(), c.jump);
            } else {
                // The margin row hands over no item number, so the login is recognised by its
                // title instead.
                EXPECT_EQ(screen->title(), "融资融券");
            }
        } else if (!c.told.empty()) {
            EXPECT_EQ(topMessages(), c.told);
        }
        if (c.opens == trade) {
            auto* container = dynamic_cast<RMQTStockTradeViewController*>(harness.topScreen());
            ASSERT_TRUE(container);
            // The grid index doubles as the page index of the stock trade screen, so reordering
            // either one breaks the match.
            EXPECT_EQ(container->currectPageIndex(), c.index);
        }
        if (c.opens == "KAVTradeQueryViewController") {
            EXPECT_EQ(harness.topScreen()->title(), "股东资料");
            auto requests = tradeRequests();
            ASSERT_FALSE(requests.empty());
            // The query page asks for its data as it opens, and the newest request must be that
            // query. The check above keeps back() off an empty list.
            EXPECT_EQ(requests.back().function, SimFunction(500, 13));
        }
        if (c.opens == "RMQTChooseTradeTypeViewController") {
            auto* margin = dynamic_cast<RMQTChooseTradeTypeViewController*>(harness.topScreen());
            ASSERT_TRUE(margin);
            EXPECT_EQ(margin->m_flagForRzRqValue(), 1);
            // Set because the margin menu was reached from a row, which is what keeps the login
            // toast away.
            EXPECT_EQ(margin->m_flagForRZRQFirstValue(), 1);
            EXPECT_EQ(margin->optionsTable()->tag(), RMQTChooseTradeTypeViewController::kMarginListTag);
            // This is the menu underneath, not the margin menu just opened: its own title has
            // changed as well, from the 交易 it starts with.
            EXPECT_EQ(menu->title(), "融资融券");
        }
        dismissAlerts();
    }
}

// Checks that each choice is counted once and in order, under its own event and label.
TEST_F(TradeMenuTest, BuyAndSellAreCounted)
{
    logInState(Login::Normal);
    auto menu = openMenu();
    choose(*menu, kGrid, 0);
    // The first choice left the trade page on top, so the second one starts from home with a new
    // menu.
    showTradeHome();
    menu = openMenu();
    choose(*menu, kGrid, 1);
    std::vector<std::pair<std::string, std::string>> trades;
    for (auto& event : AnalyticsClient::shared().events()) {
        // True when the id starts with "Trade"; events of other screens are left out, so they
        // cannot disturb the comparison.
        if (event.eventId.rfind("Trade", 0) == 0)
            trades.push_back({ event.eventId, event.label });
    }
    EXPECT_EQ(trades, (std::vector<std::pair<std::string, std::string>> { { "TradeBuy", "买入" }, { "TradeSell", "卖出" } }));
}

// With only the credit account in, a buy first logs in the normal account. The request pairs the
// normal account number with the credit password, the one password the session holds.
TEST_F(TradeMenuTest, AutomaticNormalLoginSendsTheCreditPasswordAndNormalAccount)
{
    logInState(Login::Credit);
    setStandardAccounts();
    auto menu = openMenu();
    sim().clearRequests();
    choose(*menu, kGrid, 0);
    auto requests = loginRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].encrypted);
    EXPECT_FALSE(requests[0].acceptsCompression);
    // The password may travel in the encrypted part only.
    EXPECT_FALSE(requests[0].clearParameters.contains("trdpwd"));
    // Order counts here. There is no creditid pair, which is what sets this request apart from the
    // credit login's.
    EXPECT_EQ(ownPairs(requests[0]), (std::vector<SimParameters::Pair> { { "operway", "g" }, { "inputtype", "Z" }, { "custorgid", "101" },
                                          { "inputid", accounts().normalAccount }, { "trdpwd", accounts().creditPassword } }));
    // Logged in: the session is kept, the password copied, the home's log-out item set, the buy page opened.
    auto& store = KAVParamter::shareParamter();
    ASSERT_TRUE(app->hasLoginStockTrade());
    ASSERT_FALSE(accounts().issuedSessions().empty());
    // logInState removed this key for the credit state, so a value here was written by the
    // automatic login, and it must carry the session issued last.
    EXPECT_EQ(store.getStringForKey("tradeUserInfo"), accounts().issuedSessions().back() + "&operway=g");
    EXPECT_EQ(store.getStringForKey("tradepassword"), accounts().creditPassword);
    ASSERT_TRUE(home());
    EXPECT_TRUE(home()->navigationItem().rightBarButtonItem());
    EXPECT_EQ(topClass(), "RMQTStockTradeViewController");
}

// Goes through three account lists in turn: one with a credit account, one without, and none
// stored. In the last two there is no account to ask for, so the login screen must open without a
// request.
TEST_F(TradeMenuTest, AutomaticCreditLoginAndNoCreditAccount)
{
    // With a credit fund account listed, the request asks for it with the normal password and "creditid=1".
    logInState(Login::Normal);
    setStandardAccounts();
    auto menu = openMenu();
    sim().clearRequests();
    choose(*menu, kList, 1);
    auto requests = loginRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(ownPairs(requests[0]),
        (std::vector<SimParameters::Pair> { { "operway", "g" }, { "inputtype", "Z" }, { "custorgid", "101" },
            { "inputid", accounts().creditAccount }, { "trdpwd", accounts().normalPassword }, { "creditid", "1" } }));
    EXPECT_TRUE(app->hasLoginRZRQTrade());
    EXPECT_EQ(KAVParamter::shareParamter().getStringForKey("tradeRZRQpassword"), accounts().normalPassword);
    // Opened from the row: no login toast.
    harness.wait(0.1);
    // The margin menu test finds the toast after the same short wait, so its absence here is not a
    // matter of looking too early.
    EXPECT_FALSE(toastShows("融资融券登录成功"));

    // None listed: the credit login opens at once and nothing is sent.
    showTradeHome();
    // The first part logged the credit account in. Without this reset the margin menu would open
    // directly and the missing account would never matter.
    logInState(Login::Normal);
    setAccountList({ { "0", accounts().normalAccount } });
    menu = openMenu();
    sim().clearRequests();
    choose(*menu, kList, 1);
    EXPECT_TRUE(loginRequests().empty());
    auto* login = dynamic_cast<RMQTTradeLoginViewController*>(harness.topScreen());
    ASSERT_TRUE(login);
    EXPECT_EQ(login->logintype(), 1);
    EXPECT_EQ(login->title(), "融资融券");

    // No list at all is the same.
    showTradeHome();
    logInState(Login::Normal);
    // The list of the previous part is still stored, so it has to be taken out by hand.
    KAVParamter::shareParamter().removeValueForKey("actListTCRS");
    menu = openMenu();
    sim().clearRequests();
    choose(*menu, kList, 1);
    EXPECT_TRUE(loginRequests().empty());
    EXPECT_EQ(topClass(), "RMQTTradeLoginViewController");
}

// Follows one choice, grid item 2, through the possible replies. A refusal or a reply with one set
// leads to the login screen, the latter without an alert; a reply that cannot be decoded shows an
// alert and stays on the menu.
TEST_F(TradeMenuTest, AutomaticLoginOutcomes)
{
    struct Case {
        const char* name;
        SimTradeAccounts::LoginReply reply;
        // Empty keeps the password stored by logInState; any other text replaces it.
        std::string password;
        std::vector<std::string> alerts;
        std::string opens;
        bool loggedIn;
    };
    const Case cases[] = {
        { "success", SimTradeAccounts::LoginReply::SessionAndAccounts, "", {}, "RMQTStockTradeViewController", true },
        { "refused", SimTradeAccounts::LoginReply::SessionAndAccounts, "000000", { SimTradeAccounts::kWrongPassword },
            "RMQTTradeLoginViewController", false },
        { "one set", SimTradeAccounts::LoginReply::SessionOnly, "", {}, "RMQTTradeLoginViewController", false },
        { "undecodable", SimTradeAccounts::LoginReply::Undecodable, "", { "数据解析错误" }, "RMQTChooseTradeTypeViewController", false },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        showTradeHome();
        logInState(Login::Credit);
        setStandardAccounts();
        if (!c.password.empty())
            KAVParamter::shareParamter().setString(c.password, "tradeRZRQpassword");
        // Must be set before the choice, because the reply is made while the choice is being
        // carried out.
        accounts().loginReply = c.reply;
        auto menu = openMenu();
        choose(*menu, kGrid, 2);
        // Read before the alerts are dismissed, as nothing would be left to compare afterwards.
        EXPECT_EQ(alertTitles(), c.alerts);
        dismissAlerts();
        EXPECT_EQ(topClass(), c.opens);
        EXPECT_EQ(app->hasLoginStockTrade(), c.loggedIn);
        if (c.opens == "RMQTTradeLoginViewController") {
            auto* login = dynamic_cast<RMQTTradeLoginViewController*>(harness.topScreen());
            // The item chosen before the failed login is passed on, so the customer still arrives
            // at grid item 2 after logging in by hand.
            EXPECT_EQ(login->m_flag_for_JumpValue(), 2);
            EXPECT_EQ(login->logintype(), 0);
        }
        // Put back so that the last case's reply does not outlast the loop.
        accounts().loginReply = SimTradeAccounts::LoginReply::SessionAndAccounts;
    }
}

TEST_F(TradeMenuTest, MissingPasswordAndAccountGoAsEmptyTexts)
{
    // No normal fund account listed and no password held: both go empty (never "(null)"), and the
    // server's refusal leads to the login for the chosen item.
    logInState(Login::Credit);
    // Has to follow logInState, which stores the password again.
    KAVParamter::shareParamter().removeValueForKey("tradeRZRQpassword");
    setAccountList({ { "7", accounts().creditAccount } });
    auto menu = openMenu();
    sim().clearRequests();
    choose(*menu, kList, 3);
    auto requests = loginRequests();
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_TRUE(requests[0].decryptedData);
    // The fallback "absent" tells a parameter sent empty from one not sent at all; both are
    // required to be present and empty.
    EXPECT_EQ(requests[0].parameters.valueOr("inputid", "absent"), "");
    EXPECT_EQ(requests[0].parameters.valueOr("trdpwd", "absent"), "");
    EXPECT_EQ(requests[0].decryptedData->find("(null)"), std::string::npos);
    EXPECT_FALSE(alertTitles().empty());
    dismissAlerts();
    auto* login = dynamic_cast<RMQTTradeLoginViewController*>(harness.topScreen());
    ASSERT_TRUE(login);
    // Row 3 counted on from 8.
    EXPECT_EQ(login->m_flag_for_JumpValue(), 11);

    // A held password that would change the request's structure goes empty as well.
    showTradeHome();
    logInState(Login::Credit);
    // Joined into the request as it stands, this text would end trdpwd at "12" and add a creditid
    // pair, turning a normal login into a credit one. The standard accounts are listed here, so
    // the password is the one thing out of order.
    KAVParamter::shareParamter().setString("12&creditid=1", "tradeRZRQpassword");
    setStandardAccounts();
    menu = openMenu();
    sim().clearRequests();
    choose(*menu, kGrid, 0);
    requests = loginRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].parameters.valueOr("trdpwd", "absent"), "");
    EXPECT_FALSE(requests[0].parameters.contains("creditid"));
    dismissAlerts();
}

TEST_F(TradeMenuTest, MarginMenuToastAndRows)
{
    // Opened by the trade login right after a credit login: the toast shows for a second.
    logInState(Login::Credit);
    auto margin = openMenu(true, false);
    // The menu has been up for about 0.6 seconds by the next checks, inside the toast's second;
    // the 1.2 seconds further down take it past the end.
    harness.wait(0.1);
    EXPECT_EQ(margin->title(), "融资融券");
    EXPECT_TRUE(toastShows("融资融券登录成功"));
    harness.screenshot("trade-menu-margin");
    harness.wait(1.2);
    EXPECT_FALSE(toastShows("融资融券登录成功"));
    EXPECT_EQ(margin->optionsTable()->numberOfRowsInSection(0), 16);
    // The exit item is the one shown.
    EXPECT_TRUE(margin->navigationItem().rightBarButtonItem());

    // Every row opens the margin home at its tab.
    for (int row : { 0, 6, 15 }) {
        SCOPED_TRACE(row);
        choose(*margin, kList, row);
        auto* home = dynamic_cast<RMQTFinancingViewController*>(harness.topScreen());
        ASSERT_TRUE(home);
        EXPECT_EQ(home->firstPage(), row);
        EXPECT_EQ(home->currentTradeTypeMarker(), 1);
        // firstPage is the page that was asked for and currentPage the one the hub shows; both
        // must agree with the row.
        EXPECT_EQ(home->hub()->currentPage(), row);
        // Returns to the same margin menu, which is used again for the next row, so this also
        // shows that a menu can be chosen from more than once.
        stack()->popViewControllerAnimated(false);
        harness.wait(0.5);
        // Whatever the home's pages answered stays out of the next tap's way.
        harness.dismissAlerts();
    }

    // Opened from the normal menu's row: no toast.
    showTradeHome();
    openMenu(true, true);
    harness.wait(0.1);
    EXPECT_FALSE(toastShows("融资融券登录成功"));
}

TEST_F(TradeMenuTest, RowTapWhileDraggingIsIgnored)
{
    logInState(Login::Normal);
    auto menu = openMenu();
    auto& table = *menu->optionsTable();
    // A finger drags the list; a tap that arrives meanwhile changes nothing.
    holdDrag(table, 72);
    // Without a drag in progress the tap would be an ordinary one, and the checks below would say
    // nothing about dragging.
    ASSERT_TRUE(table.isDragging());
    // The selection is delivered straight to the menu because the finger is already taken by the
    // drag. Row 2 is used since its index differs from the starting value 0, so an accepted tap
    // would be noticed.
    menu->didSelectRowAtIndexPath(table, NSIndexPath::indexPathForRow(2, 0));
    harness.runUntilIdle();
    EXPECT_EQ(menu->iChooseIndexValue(), 0);
    EXPECT_EQ(topClass(), "RMQTChooseTradeTypeViewController");
    liftFinger();
    // Checked again after the finger is up: the tap is dropped, not kept for later.
    EXPECT_EQ(topClass(), "RMQTChooseTradeTypeViewController");
}

TEST_F(TradeMenuTest, NormalMenuLooksRight)
{
    logInState(Login::Normal);
    auto menu = openMenu();
    EXPECT_EQ(menu->title(), "交易");
    for (auto& [title, picture] : RMQTChooseTradeTypeViewController::gridItems())
        EXPECT_TRUE(harness.findLabel(title)) << title;
    // Ten rows, numbered 0 to 9, which is the range of list indexes in the table of
    // ChoicesByLoginState.
    EXPECT_EQ(menu->optionsTable()->numberOfRowsInSection(0), 10);
    EXPECT_EQ(menu->optionsTable()->frame().origin.y, 180);
    harness.screenshot("trade-menu-normal");
}

}
