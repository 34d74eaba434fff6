// The announcement pop-up over the top-most screen, and the two-second fading message.
#include "tests/support/AppHarness.h"
#include "tests/uikit/UIKitTestSupport.h"

#include "uikit/CustomMessage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextView.h"
#include "uikit/RMQTNoticeView.h"

#include <gtest/gtest.h>

using namespace uikit_test;

// Follows two overlays from appearing to leaving the view tree, moving the manual clock by the
// lengths of their animations. The notice test keeps only a weak pointer at first, so it also
// shows who owns the pop-up while it is on screen and that it is freed afterwards. The message
// test shows a second box half a second after the first, so each removal can be timed on its own.
TEST(RMQTNoticeView, CoversThePresentedScreenBouncesInAndShrinksAwayAfterTheDimming)
{
    AppHarness harness;
    auto root = std::make_shared<PlainScreen>();
    auto window = showScreen(root);
    auto presented = std::make_shared<PlainScreen>(UIColor::rgb255(230, 240, 250));
    root->presentViewController(presented, false);
    harness.runUntilIdle();

    std::string longText;
    // Forty repeats make the text taller than the text view, which the scrolling check further
    // down relies on.
    for (int i = 0; i < 40; ++i)
        longText += "系统将于本周六凌晨进行升级维护，期间暂停交易服务。";
    std::weak_ptr<RMQTNoticeView> weak;
    {
        auto notice = std::make_shared<RMQTNoticeView>(longText);
        weak = notice;
        notice->show();
    }
    auto notice = weak.lock();
    ASSERT_TRUE(notice) << "the screen's view holds the shown notice";
    ASSERT_EQ(notice->superview(), presented->view().get()) << "the presented screen, not the root one";

    // 320 wide screen: a 290 x 320 pop-up centred over the screen's view, the dimming just below it.
    auto host = presented->view();
    CGSize hs = host->bounds().size;
    EXPECT_EQ(notice->bounds().size, CGSizeMake(290, 320));
    EXPECT_EQ(notice->center(), CGPointMake(hs.width / 2, hs.height / 2));
    auto& siblings = host->subviews();
    ASSERT_GE(siblings.size(), 2u);
    EXPECT_EQ(siblings.back(), notice);
    EXPECT_EQ(siblings[siblings.size() - 2], notice->dimmingView());
    EXPECT_DOUBLE_EQ(notice->dimmingView()->alpha(), 0.6);
    expectRect(notice->dimmingView()->frame(), host->bounds());

    // The bounce: grows past its size, shrinks below it, settles at its own size after 0.5 seconds.
    EXPECT_NEAR(notice->transform().a, 1.1, 1e-9);
    harness.wait(0.2);
    EXPECT_NEAR(notice->transform().a, 0.9, 1e-9) << "past the overshoot, on the way down";
    harness.wait(0.3);
    EXPECT_TRUE(CGAffineTransformIsIdentity(notice->transform()));
    EXPECT_EQ(harness.findLabel("公 告")->superview(), notice.get());

    // A long notice scrolls inside its text view; the pop-up keeps its size.
    EXPECT_GT(notice->textView()->contentSize().height, notice->textView()->bounds().size.height);
    EXPECT_FALSE(notice->textView()->isEditable());
    expectRect(notice->frame(), CGRectMake((hs.width - 290) / 2, (hs.height - 320) / 2, 290, 320));
    harness.screenshot("notice");

    // This reference keeps the dimming readable after it has left the host.
    auto dimming = notice->dimmingView();
    auto ok = harness.findButton("确 定");
    ASSERT_TRUE(ok);
    harness.tap(*ok);
    EXPECT_EQ(dimming->superview(), nullptr) << "the dimming goes at once";
    EXPECT_EQ(notice->superview(), host.get()) << "the pop-up is still shrinking";
    // The transform already reads its end value right after the tap, while the view stays in place
    // until the 0.2 seconds are over.
    EXPECT_NEAR(notice->transform().a, 0.01, 1e-9);
    harness.wait(0.2);
    EXPECT_EQ(notice->superview(), nullptr);
    // The local reference must go first, or the weak pointer could not expire.
    notice.reset();
    EXPECT_TRUE(weak.expired()) << "nothing keeps a notice once it has gone";
}

TEST(CustomMessage, BoxSitsBelowTheWindowMiddleWrapsAtTwoHundredPointsAndFadesInTwoSeconds)
{
    AppHarness harness;
    auto window = showScreen();
    harness.runUntilIdle();

    auto shortBox = CustomMessage::showMessage("新增自选股成功！");
    ASSERT_TRUE(shortBox);
    // alpha() gives the value the fade is heading for, already 0; presentationAlpha() gives what
    // is on screen at the moment.
    EXPECT_EQ(shortBox->alpha(), 0) << "fading";
    // Half a second into the two-second fade (eased in and out): still nearly opaque.
    harness.wait(0.5);
    // A quarter of the way through, the easing has covered 2 x 0.25 x 0.25 = 0.125 of the fade,
    // which leaves 0.875.
    EXPECT_NEAR(shortBox->presentationAlpha(), 0.875, 1e-9);
    harness.screenshot("toast");

    auto longBox = CustomMessage::showMessage("此股票已存在于当前分组之中，请不要重复添加，或者换一个分组后再试一次。");
    ASSERT_TRUE(shortBox && longBox);
    for (auto& box : { shortBox, longBox }) {
        EXPECT_EQ(box->superview(), window.get());
        CGRect f = box->frame();
        EXPECT_DOUBLE_EQ(f.origin.y, 284) << "top edge at the middle of the 568-point window";
        EXPECT_NEAR(f.origin.x + f.size.width / 2, 160, 1e-9) << "centred across";
        auto label = std::dynamic_pointer_cast<UILabel>(box->subviews().at(0));
        ASSERT_TRUE(label);
        expectRect(label->frame(), CGRectMake(10, 10, f.size.width - 20, f.size.height - 20));
        EXPECT_EQ(label->textColor(), UIColor::whiteColor());
    }
    // Text wrapped at 200 points plus a 10-point margin on either side.
    EXPECT_LE(longBox->frame().size.width, 220);
    EXPECT_GT(longBox->frame().size.height, shortBox->frame().size.height * 2) << "the long text wraps";
    EXPECT_LT(shortBox->frame().size.width, 200) << "a short text keeps its own width";
    // The short box is now 0.5 + 1.4 = 1.9 seconds old and still there; the next 0.1 completes its
    // two seconds. The long box is then 1.5 seconds old and needs the last 0.5.
    harness.wait(1.4);
    EXPECT_EQ(shortBox->superview(), window.get());
    harness.wait(0.1);
    EXPECT_EQ(shortBox->superview(), nullptr);
    EXPECT_EQ(longBox->superview(), window.get());
    harness.wait(0.5);
    EXPECT_EQ(longBox->superview(), nullptr);
}
