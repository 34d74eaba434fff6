// The feedback form against the simulator: what 501/23 carries, the checks before sending, the text
// limit, the placeholder, and the notices on the clock up to the screen closing itself.
#include "info/RMQTFeedbackViewController.h"
#include "network/KAVCoder.h"
#include "network/KAVUserDefoult.h"
#include "platform/foundation/TextEncoding.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UIPickerView.h"
#include "tests/info/InfoScreenFixture.h"

namespace {

class FeedbackTest : public InfoScreenFixture {
protected:
    std::shared_ptr<RMQTFeedbackViewController> openFeedback()
    {
        auto screen = std::dynamic_pointer_cast<RMQTFeedbackViewController>(ShellScreens::make("RMQTFeedbackViewController"));
        EXPECT_TRUE(screen);
        push(screen);
        sim().clearRequests();
        return screen;
    }

    // A tap on the field or the text view (the form's own tap recogniser leaves it to them), then the keys:
    // the feedback is Chinese, which comes through an input method as desktop keys do.
    void typeInto(UIView& field, const std::string& text)
    {
        ASSERT_TRUE(harness.tap(field));
        harness.wait(0.3);
        ASSERT_TRUE(field.isFirstResponder());
        harness.typeWithDesktopKeys(text);
    }

    // As a user does: a tap on a blank part of the form puts the keyboard away, then 提交记录.
    void tapSubmit(RMQTFeedbackViewController& screen)
    {
        tapBlank(screen);
        harness.tap(*harness.findButton("提交记录"));
    }

    // A tap under the text view, where the form has no control.
    void tapBlank(RMQTFeedbackViewController& screen)
    {
        auto& text = *screen.contentTextView();
        const CGPoint below = CGPointMake(text.frame().origin.x + 10, CGRectGetMaxY(text.frame()) + 20);
        ASSERT_TRUE(harness.tapAt(screen.scrollView()->convertPointToView(below, nullptr)));
        harness.wait(0.6);
        EXPECT_FALSE(screen.phoneField()->isFirstResponder() || text.isFirstResponder());
    }

    bool noticeShows(const std::string& text) const
    {
        auto label = harness.findLabel(text);
        return label && AppHarness::isOnScreen(*label);
    }
};

TEST_F(FeedbackTest, SendsTypeAndTextEncodedAndClosesAfterThanks)
{
    auto screen = openFeedback();
    harness.screenshot("info-feedback-form");
    EXPECT_EQ(screen->typeLabel()->text(), "软件运行出错或自动关闭");
    EXPECT_EQ(screen->contentTextView()->text(), RMQTFeedbackViewController::kPlaceholderText);

    // The picker's fourth row becomes the type.
    screen->selectTypeForTitle(nullptr);
    harness.runUntilIdle();
    screen->listPicker(1)->selectRow(3, 0, false);
    harness.tap(*harness.findButton("确 定"));
    harness.wait(0.5);
    EXPECT_EQ(screen->typeLabel()->text(), "其它问题");

    // The first keyboard empties the placeholder, whichever field raised it; letters never reach the phone.
    typeInto(*screen->phoneField(), "1380a013&8000");
    EXPECT_EQ(screen->phoneField()->text(), "13800138000");
    EXPECT_TRUE(screen->isInput());
    EXPECT_EQ(screen->contentTextView()->text(), "");
    const std::string text = "希望>>更快";
    ASSERT_NE(base64EncodedStringGBK(text)->find('+'), std::string::npos);
    typeInto(*screen->contentTextView(), text);

    tapSubmit(*screen);
    EXPECT_TRUE(noticeShows("正在发送"));
    settle();
    auto sent = requestsOf(501, 23);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sends(sent[0], "tc_mfuncno=501&tc_sfuncno=23&Usr_id=13800138000&Feedback_type="));
    EXPECT_TRUE(sends(sent[0], "&Model=13800138000&Client_type=iOS-9.3-iPhone&Version=" + KAVUserDefoult::getConstantVersion()));
    EXPECT_EQ(sent[0].rawBody.find('+'), std::string::npos);
    EXPECT_NE(sent[0].parameters.valueOr("Feedback_content").find('|'), std::string::npos);
    auto received = sim().customerDesk().feedback();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].type, "其它问题");
    EXPECT_EQ(received[0].content, text);
    EXPECT_EQ(screen->contentTextView()->text(), "");

    // 0.4 s: the sending notice closes; 0.8 s: the thanks; 1.3 s: the form is gone.
    EXPECT_TRUE(noticeShows("正在发送"));
    harness.wait(0.45);
    EXPECT_FALSE(noticeShows("正在发送"));
    harness.wait(0.4);
    EXPECT_TRUE(noticeShows("反馈成功"));
    EXPECT_EQ(AppHarness::className(harness.topScreen()), "RMQTFeedbackViewController");
    harness.wait(1.0);
    EXPECT_NE(AppHarness::className(harness.topScreen()), "RMQTFeedbackViewController");
    EXPECT_FALSE(noticeShows("反馈成功"));
}

TEST_F(FeedbackTest, ReachedFromTheSettingsTheTextViewTakesATapAndKeysEachVisit)
{
    openRoot<UIViewController>("RMQTSettingViewController");
    for (const std::string text : { "第一次", "第二次" }) {
        ASSERT_TRUE(harness.tap(*harness.findLabel("问题反馈")));
        harness.wait(0.5);
        auto screen = std::dynamic_pointer_cast<RMQTFeedbackViewController>(harness.topScreen()->shared_from_this());
        ASSERT_TRUE(screen);
        typeInto(*screen->contentTextView(), text);
        EXPECT_TRUE(screen->isInput());
        EXPECT_EQ(screen->contentTextView()->text(), text);
        EXPECT_EQ(screen->contentTextView()->textColor(), UIColor::blackColor());
        // Raised: the scroll view ends at the keyboard and shows the text view from its top.
        EXPECT_EQ(screen->scrollView()->contentOffset().y, screen->contentTextView()->frame().origin.y - 3);
        EXPECT_TRUE(UIKeyboard::shared().isVisible());
        if (text == "第一次") {
            harness.wait(0.6); // the scroll's 0.5-second slide
            harness.screenshot("info-feedback-typing");
        }
        // The back arrow: the keyboard goes with the form.
        harness.tapAt(CGPointMake(30, 42));
        harness.wait(0.5);
        EXPECT_EQ(AppHarness::className(harness.topScreen()), "RMQTSettingViewController");
        EXPECT_FALSE(UIKeyboard::shared().isVisible());
    }
}

TEST_F(FeedbackTest, RefusesMissingPhoneOrBlankTextWithShortNotices)
{
    struct Case {
        std::string phone, text, notice;
    } cases[] = {
        { "", "有内容", "请输入手机号码" },
        { "13800138000", "", "多说两句吧" },          // placeholder still shown
        { "13800138000", "   \n  ", "多说两句吧" },
    };
    for (auto& c : cases) {
        auto screen = openFeedback();
        screen->phoneField()->setText(c.phone);
        if (!c.text.empty())
            screen->contentTextView()->setText(c.text);
        harness.tap(*harness.findButton("提交记录"));
        EXPECT_TRUE(noticeShows(c.notice)) << c.notice;
        harness.wait(0.6);
        EXPECT_FALSE(noticeShows(c.notice)) << c.notice;
        EXPECT_TRUE(requestsOf(501, 23).empty());
        app->navigationController()->popViewControllerAnimated(false);
        harness.runUntilIdle();
    }
}

TEST_F(FeedbackTest, PasteKeepsFirstFiveHundredAndPlaceholderReturnsWhenLeftBlank)
{
    auto screen = openFeedback();
    typeInto(*screen->contentTextView(), "");
    std::string start(450, 'a'), paste;
    for (int i = 0; i < 150; ++i)
        paste += "字";
    screen->contentTextView()->setText(start);
    screen->contentTextView()->insertText(paste);
    const std::string& now = screen->contentTextView()->text();
    EXPECT_EQ(utf16Length(now), 500u);
    EXPECT_EQ(now, start + utf16Substring(paste, 0, 50));

    screen->contentTextView()->setText("  ");
    tapBlank(*screen);
    EXPECT_FALSE(screen->isInput());
    EXPECT_EQ(screen->contentTextView()->text(), RMQTFeedbackViewController::kPlaceholderText);
}

TEST_F(FeedbackTest, RefusedFeedbackLeavesTheFormWithAnAlertAndEmptyText)
{
    sim().customerDesk().setRefuseFeedback(true);
    auto screen = openFeedback();
    screen->phoneField()->setText("13800138000");
    typeInto(*screen->contentTextView(), "建议增加夜间模式");
    tapSubmit(*screen);
    settle();
    auto alert = harness.alertTexts();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message, "反馈信息发送失败，请稍后再试");
    EXPECT_FALSE(noticeShows("正在发送"));
    EXPECT_EQ(screen->contentTextView()->text(), "");
    harness.dismissAlerts();
    harness.wait(2);
    EXPECT_EQ(AppHarness::className(harness.topScreen()), "RMQTFeedbackViewController");
}

} // namespace
