// The password change over loopback HTTP: the checks, password_type by tab and by segment, the credit
// variant, the session rewrite, the success that ends both logins, a refused old password, and the new
// password still the one after the simulator restarts on its state file.
#include "network/KAVScreenRegistry.h"
#include "network/LinkParameters.h"
#include "platform/ui/UISegmentedControl.h"
#include "tests/trade/TransferFixture.h"
#include "trade/StockTrade/KAVResignPasswordController.h"
#include "trade/StockTrade/RMQTModifyPasswordViewController.h"

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

class PasswordChangeTest : public TransferFixture {
protected:
    std::shared_ptr<RMQTModifyPasswordViewController> openHub()
    {
        auto hub = std::dynamic_pointer_cast<RMQTModifyPasswordViewController>(KAVScreenRegistry::makeScreen("RMQTModifyPasswordViewController"));
        EXPECT_TRUE(hub);
        if (hub) {
            stack()->pushViewController(hub, false);
            settle();
        }
        return hub;
    }
    void fill(KAVResignPasswordController& form, const std::string& oldText, const std::string& newText, const std::string& sign)
    {
        form.oldPwd()->setText(oldText);
        form.newPwd()->setText(newText);
        form.signPwd()->setText(sign);
        harness.tap(*form.okButton());
        settle();
    }
};

}

TEST_F(PasswordChangeTest, ChecksComeBeforeAnyRequest)
{
    auto hub = openHub();
    auto form = hub->page(0);
    ASSERT_TRUE(form);
    harness.screenshot("password-change-trade");
    struct Case {
        const char* oldText;
        const char* newText;
        const char* sign;
        const char* alert;
    } cases[] = {
        { "", "135791", "135791", KAVResignPasswordController::kOldTooShort },
        { "24681", "135791", "135791", KAVResignPasswordController::kOldTooShort },
        { "246810", "13579", "13579", KAVResignPasswordController::kNewTooShort },
        { "246810", "135791", "135792", KAVResignPasswordController::kMismatch },
        { "246&10", "135791", "135791", kIllegalParameterMessage },
        { "246810", "13=791", "13=791", kIllegalParameterMessage },
    };
    for (auto& c : cases) {
        fill(*form, c.oldText, c.newText, c.sign);
        EXPECT_EQ(alertTitles(), std::vector<std::string> { c.alert }) << c.oldText << " " << c.newText;
        dismissAlerts();
        // The fields keep their text.
        EXPECT_EQ(form->newPwd()->getText(), c.newText);
    }
    EXPECT_TRUE(requestsOf(12).empty());
}

TEST_F(PasswordChangeTest, SuccessKeepsNothingAndEndsBothLogins)
{
    app->setHasLoginStockTrade(true);
    app->setHasLoginRZRQTrade(true);
    auto hub = openHub();
    auto form = hub->page(0);
    ASSERT_TRUE(form);
    // Typed as a person types; the eighth character closes the keyboard.
    type(*form->oldPwd()->field(), "246810");
    type(*form->newPwd()->field(), "13579135");
    EXPECT_FALSE(form->newPwd()->isFirstResponder());
    // Editing the confirmation lifts the page by 80 points; its eighth character ends the editing and
    // puts the page back.
    const double top = form->view()->frame().origin.y;
    ASSERT_TRUE(harness.tap(*form->signPwd()->field()));
    harness.wait(0.5);
    EXPECT_EQ(form->view()->frame().origin.y, top - 80);
    harness.typeText("13579135");
    harness.wait(0.5);
    EXPECT_EQ(form->view()->frame().origin.y, top);
    closeKeyboard();
    harness.tap(*form->okButton());
    settle();
    auto sent = requestsOf(12);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(startsWith(sentText(sent[0]), normalSession + "&oldpwd=246810&newpwd=13579135&password_type=2&")) << sentText(sent[0]);
    // The new password is the one checked from now on; the setting stays the one the book started from.
    EXPECT_TRUE(accounts().passwordMatches(false, SimTradeAccounts::PasswordKind::Trade, "13579135"));
    EXPECT_FALSE(accounts().passwordMatches(false, SimTradeAccounts::PasswordKind::Trade, "246810"));
    EXPECT_EQ(accounts().normalPassword, "246810");
    // Both logins end and the trade home reports the change.
    EXPECT_FALSE(app->hasLoginStockTrade());
    EXPECT_FALSE(app->hasLoginRZRQTrade());
    EXPECT_EQ(stack()->viewControllers().size(), 1u);
    ASSERT_TRUE(home());
    EXPECT_EQ(home()->m_exit_for_loginValue(), 0);
    EXPECT_FALSE(KAVParamter::shareParamter().getStringForKey("tradepassword"));
    // The old session's authid is no longer accepted.
    EXPECT_TRUE(accounts().checkSession(sent[0]).has_value());
}

TEST_F(PasswordChangeTest, TabsSendTheirKindAndARefusedOldPasswordEmptiesTheFields)
{
    auto hub = openHub();
    EXPECT_TRUE(hub->hub()->pageArea()->viewWithTag(RMQTModifyPasswordViewController::kFirstPageTag + 1));
    auto trade = hub->page(0);
    auto fund = hub->page(1);
    trade->oldPwd()->setText("111111");
    // A swipe to "资金密码" moves the highlight; each tab keeps its own texts.
    harness.dragBy(*hub->hub()->pageArea(), -200, 0);
    settle();
    EXPECT_EQ(hub->hub()->currentPage(), 1);
    EXPECT_EQ(hub->hub()->tabBar()->currentTab()->tag(), RMQTSubMenuView::kFirstTabTag + 1);
    EXPECT_TRUE(requestsOf(12).empty());
    harness.screenshot("password-change-fund");
    fill(*fund, "000000", "135791", "135791");
    auto sent = requestsOf(12);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sentText(sent[0]).find("&oldpwd=000000&newpwd=135791&password_type=1&"), std::string::npos) << sentText(sent[0]);
    EXPECT_EQ(alertTitles(), std::vector<std::string> { SimTradeAccounts::kWrongOldPassword });
    dismissAlerts();
    EXPECT_EQ(fund->oldPwd()->getText(), "");
    EXPECT_EQ(fund->newPwd()->getText(), "");
    EXPECT_EQ(fund->signPwd()->getText(), "");
    EXPECT_EQ(trade->oldPwd()->getText(), "111111");
    EXPECT_TRUE(accounts().passwordMatches(false, SimTradeAccounts::PasswordKind::Fund, "246810"));
}

TEST_F(PasswordChangeTest, CreditPageChoosesItsKindBySegment)
{
    auto form = open<KAVResignPasswordController>("xgmm?tc_mfuncno=500&tc_sfuncno=12", [](KAVResignPasswordController& page) {
        page.setType(1);
        page.setShowPasswordSegment(true);
        page.viewWillDidLoad();
    });
    ASSERT_EQ(form->mytableview()->numberOfRowsInSection(0), 4);
    form->passwordType()->setSelectedSegmentIndex(1);
    fill(*form, "246810", "135791", "135791");
    auto sent = requestsOf(12);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(startsWith(sentText(sent[0]), creditSession + "&oldpwd=246810&newpwd=135791&password_type=1&creditid=1&")) << sentText(sent[0]);
    EXPECT_TRUE(accounts().passwordMatches(true, SimTradeAccounts::PasswordKind::Fund, "135791"));
}

TEST(PasswordSession, OnlyTheKeysTheSessionHoldsAreRewritten)
{
    struct Case {
        const char* session;
        const char* expected;
    } cases[] = {
        { "client_id=1&authid=N1&trdpwd=246810&operway=g", "client_id=1&authid=N9&trdpwd=135791&operway=g" },
        { "client_id=1&authid=N1&operway=g", "client_id=1&authid=N9&operway=g" },
        { "client_id=1&operway=g", "client_id=1&operway=g" },
    };
    for (auto& c : cases)
        EXPECT_EQ(KAVResignPasswordController::rewrittenSession(c.session, "N9", "135791"), c.expected) << c.session;
    // A reply's authid cannot add pairs.
    EXPECT_EQ(KAVResignPasswordController::rewrittenSession("authid=N1", "N9&x=1", "1"), "authid=N9x1");
}

// The change made on the screen holds after talvex-sim starts again on its state file: the login takes the
// new password and refuses the old one.
TEST_F(PasswordChangeTest, TheNewPasswordOutlivesARestartOfTheSimulator)
{
    const auto folder = std::filesystem::temp_directory_path() / ("talvex-password-restart-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "books.sqlite").string();
    ASSERT_EQ(sim().keepStateIn(path), std::nullopt);
    app->setHasLoginStockTrade(true);
    auto hub = openHub();
    auto form = hub->page(0);
    ASSERT_TRUE(form);
    fill(*form, "246810", "13572468", "13572468");
    ASSERT_EQ(requestsOf(12).size(), 1u);
    EXPECT_FALSE(app->hasLoginStockTrade());

    ASSERT_EQ(harness.restartSimulator(path), std::nullopt);
    auto login = openLogin();
    logIn(*login, accounts().normalAccount, "246810");
    EXPECT_EQ(alertTitles(), std::vector<std::string> { SimTradeAccounts::kWrongPassword });
    dismissAlerts();
    EXPECT_FALSE(app->hasLoginStockTrade());
    logIn(*login, accounts().normalAccount, "13572468");
    EXPECT_TRUE(alertTitles().empty());
    EXPECT_TRUE(app->hasLoginStockTrade());
    std::filesystem::remove_all(folder);
}
