// The collateral-transfer login panel (its checks, their messages, what reaches the delegate) and the
// alerts with a text field or text view.
#include "uikit/KAVAlertTextField.h"
#include "uikit/KAVAlertTextView.h"
#include "uikit/KXAlertPrompt2.h"

#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/AppHarness.h"

#include <gtest/gtest.h>

namespace {

// Keeps the button indexes the panel lets through: 0 for 确定 and 1 for 取消. An empty list means the
// panel held the press back.
class PromptRecorder : public KXAlertPrompt2Delegate {
public:
    void fromKXAlertPrompt2(KXAlertPrompt2&, int index) override { clicked.push_back(index); }
    std::vector<int> clicked;
};

// The collateral login panel, an account already filled in, shown in a key window.
struct ShownCollateralPrompt {
    std::shared_ptr<UIWindow> window { std::make_shared<UIWindow>() };
    std::shared_ptr<KXAlertPrompt2> prompt { std::make_shared<KXAlertPrompt2>(CGRectMake(15, 150, 290, 170)) };
    std::shared_ptr<PromptRecorder> recorder { std::make_shared<PromptRecorder>() };

    // The members above are initialised in their declared order before this body runs. Both tests
    // create their AppHarness before this object, and it therefore also outlives the window.
    ShownCollateralPrompt()
    {
        prompt->setDelegate(recorder);
        // The account is filled in from code because its field does not accept the user's touches.
        prompt->plainTextField()->setText("300100001");
        window->addSubview(prompt);
        window->makeKeyAndVisible();
    }
};

// Returns the text of the topmost alert, or an empty string when none is up, which lets the caller
// compare it directly with a case that expects no warning. It also closes the alert, so calling it
// twice gives two different answers.
std::string shownWarning()
{
    auto alerts = UIAlertView::visibleAlerts();
    if (alerts.empty())
        return {};
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile in
    // a function that returns a string.
    EXPECT_EQ(alerts.back()->title(), "警告");
    std::string message = alerts.back()->message();
    // Closed without animation, and only after the message has been copied.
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

    // Fifty characters is the longest entry accepted and fifty-one the shortest refused for its
    // length, so these two strings sit on either side of the limit.
    const std::string fifty(50, '8'), fiftyOne(51, '8');
    // The rows also fix the order of the checks: with both fields empty it is the account that is
    // asked for. The two rows for button 1 show that cancelling skips the checks altogether, even
    // with entries that 确定 would refuse.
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
        // Characters that would change the login request's structure.
        { "300100001", "12&34", 0, "帐号或密码非法输入" },
        { "3001=0001", "123456", 0, "帐号或密码非法输入" },
        { "300100001", "12\t34", 0, "帐号或密码非法输入" },
        { "", "", 1, "" },
        { fiftyOne, fiftyOne, 1, "" },
    };
    for (const Case& c : cases) {
        // The traces give lengths and not contents, which is enough to tell the fifty character
        // rows from the fifty-one character ones.
        SCOPED_TRACE(c.account.size());
        SCOPED_TRACE(c.password.size());
        prompt->plainTextField()->setText(c.account);
        prompt->secretTextField()->setText(c.password);
        recorder->clicked.clear();
        harness.tap(*harness.findButton(c.button == 0 ? "确定" : "取消"));
        harness.runUntilIdle();
        EXPECT_EQ(shownWarning(), c.warning);
        // A press ends in exactly one of two ways: a warning with nothing for the delegate, or no
        // warning and one index for the delegate.
        EXPECT_EQ(recorder->clicked, c.warning.empty() ? std::vector<int> { c.button } : std::vector<int> {});
        // Gives the dismissed alert time to go before the next row taps a button on the panel.
        harness.runUntilIdle();
    }
}

TEST(KXAlertPrompt2, TapOnThePanelEndsEditingButButtonsStillWork)
{
    AppHarness harness;
    ShownCollateralPrompt shown;
    auto& prompt = shown.prompt;
    auto& recorder = shown.recorder;
    harness.runUntilIdle();

    harness.tap(*prompt->secretTextField());
    EXPECT_TRUE(prompt->secretTextField()->isFirstResponder());
    harness.typeText("135790");
    // The panel starts at (15, 150), so this point is 20 in from its left and top edges.
    harness.tapAt(CGPointMake(35, 170));  // on the panel, away from fields and buttons
    EXPECT_FALSE(prompt->secretTextField()->isFirstResponder());
    // Ending the edit must not clear or change what was typed.
    EXPECT_EQ(prompt->secretTextField()->text(), "135790");
    EXPECT_FALSE(harness.screenshot("account-prompt").empty());

    // The return key closes the keyboard too, keeping the password and confirming nothing; twice over.
    for (int round = 0; round < 2; ++round) {
        // The second round shows that closing the keyboard by return leaves the field usable and
        // able to take the focus again.
        harness.tap(*prompt->secretTextField());
        ASSERT_TRUE(prompt->secretTextField()->isFirstResponder());
        harness.typeText("\n");
        EXPECT_FALSE(prompt->secretTextField()->isFirstResponder()) << round;
        EXPECT_FALSE(UIKeyboard::shared().isVisible()) << round;
        EXPECT_EQ(prompt->secretTextField()->text(), "135790");
        // Return must not act as 确定, or a half entered password could be submitted.
        EXPECT_TRUE(recorder->clicked.empty());
    }

    // The tap recognizer that ends editing covers the whole panel, so this checks that it does not
    // swallow a press on a button. Both fields hold acceptable text, and index 0 comes through.
    harness.tap(*harness.findButton("确定"));
    EXPECT_EQ(recorder->clicked, std::vector<int> { 0 });
    // Afterwards the panel has no gesture recognizers left, so a tap on its background no longer
    // ends editing.
    prompt->cleanupHideKeyboardHandler();
    EXPECT_TRUE(prompt->gestureRecognizers().empty());
}

// Not run with the suite: the collateral login panel in a real window until it is closed:
//   DISPLAY=:1 ./tests_uikit --gtest_also_run_disabled_tests --gtest_filter='KXAlertPrompt2.DISABLED_UseInAWindow'
TEST(KXAlertPrompt2, DISABLED_UseInAWindow)
{
    AppHarness harness;
    ShownCollateralPrompt shown;
    if (!harness.showInWindow("talvex 担保品划转登录"))
        GTEST_SKIP() << "no display";
}

namespace {
// Marks the one alert that really is a KAVAlertTextField, for the cast in AlertReader.
constexpr int kFieldAlertTag = 61;

class AlertReader : public UIAlertViewDelegate {
public:
    void alertViewClickedButtonAtIndex(UIAlertView* alert, int index) override
    {
        clicked.push_back(index);
        // static_cast does no check at run time, so the tag is what keeps a plain alert or one
        // with a text view from being treated as a text field alert. The text is read during the
        // callback, before the alert has closed.
        if (alert->tag() == kFieldAlertTag)
            typed = static_cast<KAVAlertTextField*>(alert)->textField()->text();
    }
    std::vector<int> clicked;
    std::string typed;
};
}

TEST(KAVAlertTextField, TheAllowedLengthEndsEditingOnceAndTheAlertStays)
{
    AppHarness harness;
    auto window = std::make_shared<UIWindow>();
    window->makeKeyAndVisible();
    auto reader = std::make_shared<AlertReader>();
    // The 6 is the number of characters after which editing ends.
    auto alert = std::make_shared<KAVAlertTextField>("输入要添加的基金代码", UIKeyboardType::NumberPad, 6, reader, "取消", "确定");
    alert->setTag(kFieldAlertTag);
    alert->show();
    harness.runUntilIdle();
    auto field = alert->textField();
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_EQ(field->keyboardType(), UIKeyboardType::NumberPad);

    // Five characters are one short of the limit, so the field must still have the focus; the
    // sixth, typed below, takes it away.
    harness.typeText("16000");
    EXPECT_TRUE(field->isFirstResponder());
    harness.typeText("1");
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(field->text(), "160001");
    // Reaching the length only closes the keyboard. The user still has to confirm, so nothing has
    // been sent to the delegate yet.
    EXPECT_TRUE(alert->isVisible());
    EXPECT_FALSE(harness.screenshot("alert-text-field").empty());

    harness.tap(*harness.findButton("确定"));
    harness.runUntilIdle();
    // The cancel button comes first here, so 确定 is 1, the reverse of the numbering in
    // KXAlertPrompt2.
    EXPECT_EQ(reader->clicked, std::vector<int> { 1 });
    EXPECT_EQ(reader->typed, "160001");
    EXPECT_FALSE(alert->isVisible());
}

TEST(KAVAlertTextView, TextViewSitsUnderTheTitleAndTakesSeveralLines)
{
    AppHarness harness;
    auto window = std::make_shared<UIWindow>();
    window->makeKeyAndVisible();
    auto reader = std::make_shared<AlertReader>();
    auto alert = std::make_shared<KAVAlertTextView>("意见反馈", reader, "取消", "提交");
    alert->show();
    harness.runUntilIdle();
    EXPECT_TRUE(alert->textView()->isFirstResponder());
    // Chinese through an input method, which reaches the view as desktop keys do.
    harness.typeWithDesktopKeys("行情刷新太慢\n希望改进");
    // The line break becomes part of the text, whereas in the login panel's password field it ends
    // editing.
    EXPECT_EQ(alert->textView()->text(), "行情刷新太慢\n希望改进");
    EXPECT_EQ(alert->textView()->frame().size.height, KAVAlertTextView::kTextViewHeight);
    EXPECT_TRUE(AppHarness::isOnScreen(*alert->textView()));
    EXPECT_FALSE(harness.screenshot("alert-text-view").empty());
    harness.tap(*harness.findButton("取消"));
    harness.runUntilIdle();
    EXPECT_EQ(reader->clicked, std::vector<int> { 0 });
    // Closing the alert has to give up the focus too, or the keyboard would remain without a
    // visible text view.
    EXPECT_FALSE(alert->textView()->isFirstResponder());
}
