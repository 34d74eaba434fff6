// The transient toast: placement over its view, the fade in, and its leaving after the shown time.
#include "platform/foundation/ManualClock.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIToastView.h"

#include <gtest/gtest.h>

// Follows one toast through its whole life on a manual clock: it is centred low over a 320 by 400
// view, is opaque and attached after one second, and is detached after two. The installed clock is
// process-wide state, so the test ends by making a system clock current again.
TEST(ToastViewTest, ShowsOverTheViewFadesInAndLeavesAfterItsTime)
{
    auto clock = ManualClock::install();
    auto view = std::make_shared<UIView>(CGRectMake(0, 0, 320, 400));
    auto toast = UIToastView::showText("第1页，共3页", UIColor::darkGrayColor(), view, 0.7);
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->superview(), view.get());
    EXPECT_EQ(toast->text(), "第1页，共3页");
    CGRect frame = toast->frame();
    EXPECT_NEAR(frame.origin.x + frame.size.width / 2, 160, 0.5);
    // The centre is 0.7 of the way down the view, 0.7 × 400 = 280, while x stays in the middle at
    // 320 / 2 = 160.
    EXPECT_NEAR(frame.origin.y + frame.size.height / 2, 280, 0.5);
    EXPECT_EQ(toast->backgroundColor(), UIColor::darkGrayColor());
    auto labels = toast->subviews();
    ASSERT_EQ(labels.size(), 1u);
    auto label = std::dynamic_pointer_cast<UILabel>(labels[0]);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->font().pointSize(), 14);
    EXPECT_FALSE(toast->isUserInteractionEnabled());

    clock->advance(1.0);
    EXPECT_EQ(toast->alpha(), 1);
    EXPECT_EQ(toast->superview(), view.get());
    clock->advance(1.0);
    EXPECT_EQ(toast->superview(), nullptr);
    EXPECT_TRUE(view->subviews().empty());
    // No view: nothing to show over.
    EXPECT_FALSE(UIToastView::showText("x", UIColor::darkGrayColor(), nullptr, 0.5));
    Clock::setCurrent(std::make_shared<SystemClock>());
}
