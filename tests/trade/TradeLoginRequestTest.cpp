// The trade login's requests over real HTTP: 500/1 field by field for both account kinds and a Shanghai A
// account, what is refused before anything is sent, and the account list that follows the first login.
#include "network/KAVNetwork.h"
#include "network/KAVTCRS.h"
#include "network/KAVUserDefoult.h"
#include "network/LinkParameters.h"
#include "platform/ui/UIApplication.h"
#include "tests/trade/TradeLoginFixture.h"
#include "trade/StockTrade/RMQTStockTradeViewController.h"

#include <regex>

namespace {

using TradeLoginRequestTest = TradeLoginFixture;

// The cases run one after another in the same app, and a pass ends back on the trade home, so the
// next login is pushed from the same place. Fields are compared by position, so their order is
// checked as well as their values.
TEST_F(TradeLoginRequestTest, LoginRequestFieldByFieldForEachAccountKind)
{
    app->strTokenID = "5a7f1035cee38459";
    KAVUserDefoult::standerDefoult().setString("13800138000", "your phone number");
    // The account as it is keyed in, the inputid expected in the request, and the inputtype
    // expected for the chosen account kind.
    struct Case {
        const char* name;
        int64_t loginType;
        const char* typeName;
        std::string typed;
        std::string sent;
        std::string password;
        const char* inputType;
    };
    const Case cases[] = {
        { "normal fund account", 0, "资金账号", accounts().normalAccount, accounts().normalAccount, accounts().normalPassword, "Z" },
        { "credit fund account", 1, "资金账号", accounts().creditAccount, accounts().creditAccount, accounts().creditPassword, "Z" },
        // The field keeps the "A"; the request carries the digits alone.
        { "Shanghai A account", 0, "沪A股东", "123456789", "123456789", accounts().normalPassword, "1" },
        { "Shenzhen A account", 0, "深A股东", "0012345678", "0012345678", accounts().normalPassword, "0" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        app->setHasLoginStockTrade(true); // one request per login here
        auto login = openLogin([&](RMQTTradeLoginViewController& l) {
            l.setLogintype(c.loginType);
            l.setM_flagForFuWuDingZhi(2);
        });
        // The fund account cases choose nothing and rely on the kind a new login starts with. The
        // others open the list first and then pick the kind by its name.
        if (std::string(c.typeName) != "资金账号") {
            login->showAccountTypeList(nullptr);
            login->SetSelectedContent(c.typeName);
        }
        // Cleared only now, so that what opening the screen and choosing the kind may have sent
        // does not count below.
        sim().clearRequests();
        type(*login->nameTextField(), c.typed);
        // type() presses delete once for every byte already in the field before it types, so this
        // also shows that the "A" is there after those deletes.
        if (std::string(c.typeName) == "沪A股东") {
            EXPECT_EQ(login->nameTextField()->text(), "A" + c.typed);
        }
        type(*login->passwordTextField(), c.password);
        tapLogin();

        auto requests = tradeRequests();
        // Stops the test here on a wrong count, since the next line indexes the vector. The vector
        // is a copy of the simulator's log, so the reference stays good while the loop body runs.
        ASSERT_EQ(requests.size(), 1u);
        auto& request = requests[0];
        EXPECT_EQ(request.function, SimFunction(500, 1));
        EXPECT_TRUE(request.encrypted);
        EXPECT_FALSE(request.acceptsCompression);
        // The password and the account may travel only in the encrypted part, so neither key may
        // appear among the clear parameters.
        EXPECT_FALSE(request.clearParameters.contains("trdpwd"));
        EXPECT_FALSE(request.clearParameters.contains("inputid"));
        ASSERT_TRUE(request.decryptedData);
        auto pairs = SimParameters::parse(*request.decryptedData).pairs();
        std::vector<std::pair<std::string, std::string>> expected = {
            { "operway", "g" }, { "apptype", "1" }, { "xgaccount", "5a7f1035cee38459" }, { "inputtype", c.inputType },
            { "mobile", "13800138000" }, { "custorgid", "101" }, { "inputid", c.sent }, { "trdpwd", c.password },
        };
        // The creditid sits between trdpwd and LV, so it has to be added before the three pushes
        // below. A normal login then expects 11 fixed pairs and a credit login 12.
        if (c.loginType == 1)
            expected.push_back({ "creditid", "1" });
        expected.push_back({ "LV", KAVUserDefoult::getConstantVersion() });
        expected.push_back({ "MB", "13800138000" });
        expected.push_back({ "OS", "IOS" });
        // Two more pairs follow the fixed ones, IP and IMIS, whose values cannot be written down
        // beforehand. For a normal login they are pairs 11 and 12, so at least 13 are needed
        // before indexing them.
        ASSERT_GE(pairs.size(), expected.size() + 2);
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(pairs[i], expected[i]) << i;
        EXPECT_EQ(pairs[expected.size()].first, "IP");
        EXPECT_FALSE(pairs[expected.size()].second.empty());
        EXPECT_EQ(pairs[expected.size() + 1].first, "IMIS");
        // IMIS differs from login to login, so only its form is checked: an upper-case UUID of
        // version 4, with the 4 opening the third group and 8, 9, A or B opening the fourth.
        EXPECT_TRUE(std::regex_match(pairs[expected.size() + 1].second,
            std::regex("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}")));
        EXPECT_TRUE(alertTitles().empty());
        // The login was accepted and returned to the trade home.
        EXPECT_EQ(topClass(), "RMQTTradeViewController");
    }
}

TEST_F(TradeLoginRequestTest, NoPushTokenOrMobileNumberSendsEmptyTexts)
{
    app->strTokenID.clear();
    KAVUserDefoult::standerDefoult().removeValueForKey("your phone number");
    auto login = openLogin([](RMQTTradeLoginViewController& l) { l.setM_flagForFuWuDingZhi(2); });
    sim().clearRequests();
    logIn(*login, accounts().normalAccount, accounts().normalPassword);
    // The app is not marked as logged in here, so the account list request may follow the login.
    // The log is oldest first, which makes the login entry 0 whatever comes after it.
    auto requests = tradeRequests();
    ASSERT_FALSE(requests.empty());
    ASSERT_TRUE(requests[0].decryptedData);
    // The separators around the names are part of the search, so it finds the keys present with
    // nothing after the equals sign; a request that left the keys out would not match.
    EXPECT_NE(requests[0].decryptedData->find("&xgaccount=&inputtype=Z&mobile=&custorgid=101&"), std::string::npos);
    EXPECT_NE(requests[0].decryptedData->find("&MB=&OS=IOS&"), std::string::npos);
    // Two logins never share a device text.
    auto first = requests[0].parameters.valueOr("IMIS");
    app->setHasLoginStockTrade(true);
    login = openLogin([](RMQTTradeLoginViewController& l) { l.setM_flagForFuWuDingZhi(2); });
    sim().clearRequests();
    logIn(*login, accounts().normalAccount, accounts().normalPassword);
    ASSERT_FALSE(tradeRequests().empty());
    EXPECT_NE(tradeRequests()[0].parameters.valueOr("IMIS"), first);
}

TEST_F(TradeLoginRequestTest, RefusedInputSendsNothing)
{
    struct Case {
        const char* name;
        std::string account;
        std::string password;
        const char* alert;
    };
    // The request is text of the form key=value joined by &. Put in as it stands, the second
    // account would end its own field after 1002 and begin another named x.
    const Case cases[] = {
        { "empty account", "", "246810", "输入账号错误" },
        { "account with &", "1002&x=1", "246810", kIllegalParameterMessage },
        { "password with =", "100200300", "24=6810", kIllegalParameterMessage },
    };
    auto login = openLogin();
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim().clearRequests();
        // The texts are set directly, not keyed in, which also replaces what the previous case
        // left in the same two fields.
        login->nameTextField()->setText(c.account);
        login->passwordTextField()->setText(c.password);
        tapLogin();
        EXPECT_TRUE(tradeRequests().empty());
        EXPECT_EQ(alertTitles(), std::vector<std::string> { c.alert });
        // The next case compares the whole list of visible alerts, so one left open here would be
        // counted there too.
        dismissAlerts();
        EXPECT_EQ(harness.topScreen(), login.get());
    }
    // Only "A" under Shanghai A is an empty account too.
    login->showAccountTypeList(nullptr);
    // The last case left 100200300 in the account field. The alert expected below is the one for
    // an empty account, so that number must no longer count once the kind has changed.
    login->SetSelectedContent("沪A股东");
    sim().clearRequests();
    tapLogin();
    EXPECT_TRUE(tradeRequests().empty());
    EXPECT_EQ(alertTitles(), std::vector<std::string> { "输入账号错误" });
}

TEST_F(TradeLoginRequestTest, ASecondTapWhileTheLoginIsUnderWaySendsNothingMore)
{
    // With the stock login already marked, no account list request follows, so a count of one at
    // the end can only mean that the second tap sent nothing.
    app->setHasLoginStockTrade(true);
    // Holds the login's answer back for half a second, which leaves time for the second tap while
    // the request is still open.
    sim().addFault(SimFault::delayed(0.5, 1, SimFunction { 500, 1 }));
    auto login = openLogin();
    type(*login->nameTextField(), accounts().normalAccount);
    type(*login->passwordTextField(), accounts().normalPassword);
    closeKeyboard();
    sim().clearRequests();
    // Tapped directly because tapLogin() ends in settle(), which would wait for the answer before
    // the second tap could be made.
    harness.tap(*harness.findButton("登录"));
    harness.runUntilIdle();
    // Proves that the first request is still open; without this the second tap might come after
    // the answer and test something else.
    ASSERT_TRUE(UIApplication::sharedApplication().isNetworkActivityIndicatorVisible());
    harness.tap(*harness.findButton("登录"));
    settle();
    EXPECT_EQ(tradeRequests().size(), 1u);
    EXPECT_TRUE(alertTitles().empty());
}

TEST_F(TradeLoginRequestTest, FirstLoginAsksForTheAccountListAndLeavesOnlyAfterIt)
{
    // The list's answer is held back, so the screen can be seen waiting for it.
    sim().addFault(SimFault::delayed(0.6, 1, SimFunction { 500, 115 }));
    auto login = openLogin([](RMQTTradeLoginViewController& l) {
        l.setM_flag_forRzRq(1);
        l.setM_flag_for_Jump(3);
    });
    sim().clearRequests();
    type(*login->nameTextField(), accounts().normalAccount);
    type(*login->passwordTextField(), accounts().normalPassword);
    closeKeyboard();
    harness.tap(*harness.findButton("登录"));
    // Both halves are needed: the flag shows that the login was answered and the list asked for,
    // and the count of one that the simulator's log still holds the login alone.
    ASSERT_TRUE(harness.runUntil([&] { return tradeRequests().size() == 1 && login->m_bReqAccoutList(); }));
    // Logged in, the list asked for: still on the login screen.
    EXPECT_TRUE(app->hasLoginStockTrade());
    EXPECT_EQ(harness.topScreen(), login.get());
    settle();
    // The login's own two; the page the home opens afterwards asks for its list too.
    auto requests = tradeRequests();
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[0].function, SimFunction(500, 1));
    EXPECT_EQ(requests[1].function, SimFunction(500, 115));
    EXPECT_TRUE(requests[1].encrypted);
    // The list carries the session string the login answer issued.
    auto session = KAVParamter::shareParamter().getStringForKey("tradeUserInfo");
    ASSERT_TRUE(session);
    ASSERT_TRUE(requests[1].decryptedData);
    // rfind with position 0 can match only at the very start, so this checks that the decrypted
    // text begins with the session string.
    EXPECT_EQ(requests[1].decryptedData->rfind(*session, 0), 0u);
    auto list = KAVParamter::shareParamter().getObjectForKey<KAVTCRS>("actListTCRS");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->rowsAffected(), 2);
    EXPECT_FALSE(login->m_bReqAccoutList());
    // The home sets its log-out item and opens item 3: the query page of the stock trade container.
    ASSERT_TRUE(home());
    EXPECT_TRUE(home()->navigationItem().rightBarButtonItem());
    auto* trade = dynamic_cast<RMQTStockTradeViewController*>(harness.topScreen());
    ASSERT_TRUE(trade);
    EXPECT_EQ(trade->currectPageIndex(), 3);

    // A second login in the same session: one request.
    auto again = openLogin([](RMQTTradeLoginViewController& l) { l.setLogintype(1); l.setM_flagForFuWuDingZhi(2); });
    sim().clearRequests();
    logIn(*again, accounts().creditAccount, accounts().creditPassword);
    requests = tradeRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].function, SimFunction(500, 1));
    // The credit login has a flag of its own, apart from the stock login flag that the first login
    // set.
    EXPECT_TRUE(app->hasLoginRZRQTrade());
    // Back on the page the first login opened.
    EXPECT_EQ(topClass(), "RMQTStockTradeViewController");
}

TEST_F(TradeLoginRequestTest, AccountListRefusedKeepsTheUserOnTheScreenUntilItIsAskedAgain)
{
    auto login = openLogin([](RMQTTradeLoginViewController& l) { l.setM_flagForFuWuDingZhi(2); });
    sim().addFault(SimFault(SimFault::Kind::Http500, 4, SimFunction { 500, 115 }));
    logIn(*login, accounts().normalAccount, accounts().normalPassword);
    // The refused list ends its transfer without an answer to read; the user stays where they are.
    ASSERT_TRUE(harness.runWithClockUntil([&] {
        auto asked = tradeRequests();
        return !asked.empty() && asked.back().function == SimFunction(500, 115) && !KAVNetwork::shareNetwork().isNetWorking();
    }, 60));
    EXPECT_TRUE(app->hasLoginStockTrade());
    // The flag stays up after the failed list. The next tap, further down, then sends 500/115
    // alone and does not repeat the login.
    EXPECT_TRUE(login->m_bReqAccoutList());
    EXPECT_EQ(harness.topScreen(), login.get());
    dismissAlerts();

    // The next tap asks for the list again, and its answer continues.
    sim().clearFaults();
    sim().clearRequests();
    tapLogin();
    auto requests = tradeRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].function, SimFunction(500, 115));
    EXPECT_EQ(topClass(), "RMQTTradeViewController");
}

// Sends one fixed text, encrypted, and keeps the answer's record sets.
class FixedRequest : public KAVNetDispatcher, public std::enable_shared_from_this<FixedRequest> {
public:
    explicit FixedRequest(std::string text) : m_text(std::move(text)) { }
    bool isEncryData() override { return true; }
    bool isCompressData() override { return false; }
    // shared_from_this needs the object to be owned by a shared_ptr already, so a FixedRequest has
    // to be made with make_shared and not on the stack.
    void makeRequest() override { KAVNetwork::shareNetwork().doAsynchronousRequestWithObject(shared_from_this()); }
    std::optional<std::string> buildRequestString() override { return m_text; }
    void parsResponseWithData(const Bytes& data, int) override { sets = KAVTCRS::buildMuTableTCRSWithData(data); }
    // A failed transfer is not recorded: sets stays empty, and the caller's wait for it fails.
    void requestErrorWithError(const NSError&) override { }
    std::vector<std::shared_ptr<KAVTCRS>> sets;

private:
    std::string m_text;
};

TEST_F(TradeLoginRequestTest, LaterTradeRequestsNeedASessionTheSimulatorIssued)
{
    auto login = openLogin([](RMQTTradeLoginViewController& l) { l.setM_flagForFuWuDingZhi(2); });
    logIn(*login, accounts().normalAccount, accounts().normalPassword);
    auto session = KAVParamter::shareParamter().getStringForKey("tradeUserInfo");
    ASSERT_TRUE(session);
    struct Case {
        const char* name;
        std::string text;
        bool answered;
    };
    // The three texts ask for the same function, 500/115, and differ only in the session part, so
    // a different result can come only from that.
    const Case cases[] = {
        { "issued session", "tc_mfuncno=500&tc_sfuncno=115&" + *session, true },
        { "forged session", "tc_mfuncno=500&tc_sfuncno=115&client_id=880001&authid=N999&operway=g", false },
        { "no session", "tc_mfuncno=500&tc_sfuncno=115", false },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case starts with empty sets; a reused one would still hold the
        // last answer and end the wait below at once.
        auto request = std::make_shared<FixedRequest>(c.text);
        request->makeRequest();
        // A refusal comes back as a record set too, one marked as an error, so this wait ends for
        // the refused cases as well as for the answered one.
        ASSERT_TRUE(harness.runUntil([&] { return !request->sets.empty(); }));
        EXPECT_EQ(request->sets[0]->isError(), !c.answered);
        if (!c.answered) {
            EXPECT_EQ(request->sets[0]->getError(), SimTradeAccounts::kNoSession);
        }
    }
}

}
