// The collateral-transfer login panel: its checks, their messages and what reaches the delegate.
#include "uikit/KXAlertPrompt2.h"

#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/AppHarness.h"

#include <gtest/gtest.h>

namespace {

class PromptRecorder : public KXAlertPrompt2Delegate {
public:
    void fromKXAlertPrompt2(KXAlertPrompt2&, int index) override { clicked.push_back(index); }
    std::vector<int> clicked;
};

std::string shownWarning()
{
    auto alerts = UIAlertView::visibleAlerts();
    if (alerts.empty())
        return {};
    EXPECT_EQ(alerts.back()->title(), "警告");
    std::string message = alerts.back()->message();
    alerts.back()->dismissWithClickedButtonIndex(0, false);
    return message;
}

}

TEST(KXAlertPrompt2, OkIsCheckedBeforeItReachesTheDelegateAndCancelAlwaysDoes)
{
    AppHarness harness;
    auto window = std::make_shared<UIWindow>();
    auto prompt = std::make_shared<KXAlertPrompt2>(CGRectMake(15, 150, 290, 170));
    auto recorder = std::make_shared<PromptRecorder>();
    prompt->setDelegate(recorder);
    window->setBackgroundColor(UIColor::whiteColor());
    window->addSubview(prompt);
    window->makeKeyAndVisible();
    harness.runUntilIdle();
    EXPECT_FALSE(prompt->plainTextField()->isUserInteractionEnabled());
    EXPECT_TRUE(prompt->secretTextField()->isSecureTextEntry());

    const std::string fifty(50, '8'), fiftyOne(51, '8');
    struct Case {
        std::string account, password;
        int button;
        std::string warning;  // empty: the delegate hears the button
    } cases[] = {
        { "", "", 0, "请输入帐号" },
        { "", "123456", 0, "请输入帐号" },
        { "300100001", "", 0, "请输入密码" },
        { fifty, fifty, 0, "" },
        { fiftyOne, "123456", 0, "帐号或密码非法输入" },
        { "300100001", fiftyOne, 0, "帐号或密码非法输入" },
        { "", "", 1, "" },
        { fiftyOne, fiftyOne, 1, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account.size());
        SCOPED_TRACE(c.password.size());
        prompt->plainTextField()->setText(c.account);
        prompt->secretTextField()->setText(c.password);
        recorder->clicked.clear();
        harness.tap(*harness.findButton(c.button == 0 ? "确定" : "取消"));
        harness.runUntilIdle();
        EXPECT_EQ(shownWarning(), c.warning);
        EXPECT_EQ(recorder->clicked, c.warning.empty() ? std::vector<int> { c.button } : std::vector<int> {});
        harness.runUntilIdle();
    }
}

TEST(KXAlertPrompt2, TapOnThePanelEndsEditingButButtonsStillWork)
{
    AppHarness harness;
    auto window = std::make_shared<UIWindow>();
    auto prompt = std::make_shared<KXAlertPrompt2>(CGRectMake(15, 150, 290, 170));
    auto recorder = std::make_shared<PromptRecorder>();
    prompt->setDelegate(recorder);
    prompt->plainTextField()->setText("300100001");
    window->addSubview(prompt);
    window->makeKeyAndVisible();
    harness.runUntilIdle();

    harness.tap(*prompt->secretTextField());
    EXPECT_TRUE(prompt->secretTextField()->isFirstResponder());
    harness.typeText("135790");
    harness.tapAt(CGPointMake(35, 170));  // on the panel, away from fields and buttons
    EXPECT_FALSE(prompt->secretTextField()->isFirstResponder());
    EXPECT_EQ(prompt->secretTextField()->text(), "135790");
    EXPECT_FALSE(harness.screenshot("account-prompt").empty());

    harness.tap(*harness.findButton("确定"));
    EXPECT_EQ(recorder->clicked, std::vector<int> { 0 });
    prompt->cleanupHideKeyboardHandler();
    EXPECT_TRUE(prompt->gestureRecognizers().empty());
}
