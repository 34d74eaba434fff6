// The table-style trade login: its request, what it keeps, and where it goes after a login.
#include "network/KAVMenu.h"
#include "network/KAVMessage.h"
#include "network/KAVTCRS.h"
#include "network/LinkParameters.h"
#include "tests/trade/TradeLoginFixture.h"
#include "trade/StockTrade/KAVTradeLoginViewController.h"
#include "uikit/KAVTextField.h"

namespace {

using TableTradeLoginTest = TradeLoginFixture;

// Builds the login by its registered name, as the shell would. The cast gives null if another
// class is registered there. A null menu stands for a login reached without a menu item.
std::shared_ptr<KAVTradeLoginViewController> makeTableLogin(std::shared_ptr<KAVMenu> menu)
{
    return std::dynamic_pointer_cast<KAVTradeLoginViewController>(ShellScreens::make("KAVTradeLoginViewController", menu));
}

TEST_F(TableTradeLoginTest, RequestKeysAndWhereItGoes)
{
    auto& store = KAVParamter::shareParamter();
    auto& settings = KAVUserDefoult::standerDefoult();
    // The stored type decides the button title and accountCode checked in each case, and a
    // successful login writes the same "0" back.
    settings.setString("0", "your trade account type");
    // The stock detail's newcomer guide would cover the later cases.
    settings.setInt(0, "EnterZS");
    struct Case {
        const char* name;
        const char* link;
        bool withMessage;
        std::string top;
    };
    const Case cases[] = {
        { "no menu item: back", nullptr, false, "RMQTTradeViewController" },
        { "menu item: its screen in place of the login", "fschart?code=600000&market=2", true, "RMQTKLineViewController" },
        { "menu item without a screen: stays", "nosuchpage?x=1", false, "KAVTradeLoginViewController" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with the trade home on the stack, so going back from the login has a
        // known page to land on.
        showTradeHome();
        // The store is shared by the whole process. Without this, values left by the previous case
        // would meet the expectations below even if this login stored nothing.
        for (const char* key : { "tradeUserInfo", "tradeUserTCRS", "tradepassword" })
            store.removeValueForKey(key);
        std::shared_ptr<KAVMenu> menu;
        if (c.link) {
            menu = std::make_shared<KAVMenu>();
            menu->setLink(c.link);
        }
        auto login = makeTableLogin(menu);
        ASSERT_TRUE(login);
        // Made in each case but handed over only when withMessage is set. The pointer is kept to
        // check that the very same object reaches the next screen.
        auto message = KAVMessage::messageWithSender(nullptr, std::string("from the menu"), 3);
        if (c.withMessage)
            login->setViewMessage(message);
        stack()->pushViewController(login, false);
        harness.wait(0.5);
        // The stored type is chosen, shown with three spaces before its name.
        EXPECT_EQ(login->accountType()->currentTitle(), "   深A股东");
        EXPECT_EQ(login->accountCode(), "0");
        if (std::string(c.name).starts_with("no menu"))
            harness.screenshot("trade-table-login");
        login->account()->setText("0012345678");
        login->password()->setText(accounts().normalPassword);
        sim().clearRequests();
        harness.tap(*harness.findButton("确定"));
        settle();

        auto requests = tradeRequests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].function, SimFunction(500, 1));
        EXPECT_TRUE(requests[0].encrypted);
        ASSERT_TRUE(requests[0].decryptedData);
        // rfind with position 0 tests for a prefix: it gives 0 only if the data starts with this
        // text, so what follows "&softName=" is left open. The account keeps its leading zeros.
        EXPECT_EQ(requests[0].decryptedData->rfind("operway=g&inputtype=0&custorgid=101&inputid=0012345678&trdpwd=" + accounts().normalPassword
                          + "&softName=",
                      0),
            0u);
        // The kept session is the newest one the simulator issued, with the operway pair appended.
        EXPECT_EQ(store.getStringForKey("tradeUserInfo"), accounts().issuedSessions().back() + "&operway=g");
        EXPECT_TRUE(store.getObjectForKey<KAVTCRS>("tradeUserTCRS"));
        EXPECT_EQ(store.getStringForKey("tradepassword"), accounts().normalPassword);
        EXPECT_EQ(settings.getStringForKey("your trade account"), "0012345678");
        EXPECT_EQ(settings.getStringForKey("your trade account type"), "0");
        // No login flag, no account list.
        EXPECT_FALSE(app->hasLoginStockTrade());
        EXPECT_FALSE(store.getObjectForKey<KAVTCRS>("actListTCRS"));
        EXPECT_EQ(topClass(), c.top);
        if (c.withMessage) {
            auto* screen = dynamic_cast<KAVViewControllers*>(harness.topScreen());
            ASSERT_TRUE(screen);
            EXPECT_EQ(screen->viewMessage(), message);
            // Home plus the menu's screen. A login that was covered instead of replaced would make
            // three.
            EXPECT_EQ(stack()->viewControllers().size(), 2u);
        }
    }
}

TEST_F(TableTradeLoginTest, ControlsAndRefusals)
{
    auto& settings = KAVUserDefoult::standerDefoult();
    // An unknown code leaves the title empty, yet accountCode still answers the stored "9".
    settings.setString("9", "your trade account type"); // no such type
    // Starts the box unticked, so the single tap further down has to turn both the box and the
    // setting on.
    settings.setBool(false, "save your trade account");
    auto login = makeTableLogin(nullptr);
    stack()->pushViewController(login, false);
    harness.wait(0.5);
    EXPECT_EQ(login->accountType()->currentTitle(), "");
    EXPECT_EQ(login->accountCode(), "9");
    EXPECT_FALSE(login->saveAccount()->isSelected());

    // The type list under the type button.
    harness.tap(*login->accountType());
    ASSERT_TRUE(login->pullDownView());
    EXPECT_EQ(login->pullDownView()->frame(), CGRectMake(105, 55, 200, 160));
    EXPECT_TRUE(AppHarness::isOnScreen(*login->pullDownView()));
    // Choosing a row changes the title and the code together and closes the list.
    harness.tap(*harness.findLabel("资金帐号"));
    EXPECT_EQ(login->accountType()->currentTitle(), "   资金帐号");
    EXPECT_EQ(login->accountCode(), "Z");
    EXPECT_FALSE(AppHarness::isOnScreen(*login->pullDownView()));

    // The box stores its state without writing the archive.
    harness.tap(*login->saveAccount());
    EXPECT_TRUE(login->saveAccount()->isSelected());
    EXPECT_TRUE(settings.getBoolForKey("save your trade account"));

    // Empty account and unsafe texts send nothing.
    struct Case {
        std::string account;
        std::string password;
        const char* alert;
    };
    // Three spaces count as no account. "10&02" is refused because & separates the pairs of the
    // request: sent as it stands, it would end inputid at "10" and begin a new pair.
    const Case cases[] = {
        { "   ", "1", "输入账号错误" },
        { "10&02", "1", kIllegalParameterMessage },
    };
    for (auto& c : cases) {
        login->account()->setText(c.account);
        login->password()->setText(c.password);
        sim().clearRequests();
        harness.tap(*harness.findButton("确定"));
        settle();
        EXPECT_TRUE(tradeRequests().empty());
        // Comparing the whole list also proves that only one alert came up. It is dismissed before
        // the next case so the titles do not add up.
        EXPECT_EQ(alertTitles(), std::vector<std::string> { c.alert });
        dismissAlerts();
    }

    // 预约开户 opens the appointment form with its title; 退出 goes back.
    harness.tap(*harness.findButton("预约开户"));
    harness.wait(0.5);
    EXPECT_EQ(topClass(), "KAVGetNewAccountViewController");
    EXPECT_EQ(harness.topScreen()->title(), "预约开户");
    // The login must be on top again, since the next step taps its own button.
    stack()->popViewControllerAnimated(false);
    harness.wait(0.5);
    harness.tap(*harness.findButton("退出"));
    harness.wait(0.5);
    EXPECT_EQ(topClass(), "RMQTTradeViewController");
}

}
