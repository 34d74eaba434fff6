// The notice banner under the manual clock: scroll speed, passes, closing, and its lifetime.
#include "uikit/KAVMarquee.h"

#include "platform/ui/CATransition.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/AppHarness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct BannerScene {
    AppHarness harness;
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    std::shared_ptr<UIView> parent = std::make_shared<UIView>(CGRectMake(0, 0, 320, 568));

    BannerScene()
    {
        parent->setBackgroundColor(UIColor::whiteColor());
        window->addSubview(parent);
        window->makeKeyAndVisible();
        harness.runUntilIdle();
    }
};

std::shared_ptr<KAVMarqueeItem> item(const std::string& title, int64_t times, int64_t speed = 20)
{
    auto i = std::make_shared<KAVMarqueeItem>();
    i->setMarqueeTitle(title);
    i->setScrollTimes(times);
    i->setScrollSpeed(speed);
    return i;
}

}

TEST(KAVMarquee, TextPassesAtTheSetSpeedAndTheBannerClosesAfterItsPasses)
{
    BannerScene scene;
    auto banner = std::make_shared<KAVMarquee>(item("沪深两市今日休市，港股通交易正常进行，请留意交易时间。", 1));
    banner->showInView(scene.parent, kCATransitionFromRight);
    scene.harness.runUntilIdle();

    auto label = banner->offContext();
    CGRect area = banner->contentView()->frame();
    EXPECT_EQ(area, CGRectMake(3, 1, 277, 36));
    EXPECT_EQ(label->frame().origin.x, CGRectGetMaxX(area) - 1);
    EXPECT_EQ(label->frame().origin.y, std::round((36 - label->frame().size.height) / 2));
    // Half way through the half-second push in from the right, then in place.
    scene.harness.wait(0.25);
    EXPECT_FALSE(scene.harness.screenshot("marquee-banner-arriving").empty());
    // One point per twentieth of a second.
    scene.harness.wait(0.75);
    EXPECT_NEAR(label->frame().origin.x, CGRectGetMaxX(area) - 1 - 20, 1);
    EXPECT_FALSE(scene.harness.screenshot("marquee-banner").empty());

    // The text moves until its right edge reaches the area's left edge, then one more tick starts the
    // next pass, which here is the last: the banner closes.
    double moves = std::ceil(CGRectGetMaxX(area) - 1 + label->frame().size.width - CGRectGetMinX(area));
    scene.harness.wait((moves + 1) / 20 - 1.0 - 0.01);
    EXPECT_TRUE(banner->isScrolling());
    EXPECT_FALSE(banner->isHidden());
    EXPECT_LE(CGRectGetMaxX(label->frame()), CGRectGetMinX(area));
    scene.harness.wait(0.02);
    EXPECT_FALSE(banner->isScrolling());
    EXPECT_TRUE(banner->isHidden());
    EXPECT_EQ(banner->superview(), scene.parent.get());
    scene.harness.wait(0.35);
    EXPECT_EQ(banner->superview(), nullptr);
}

TEST(KAVMarquee, EndlessBannerKeepsScrollingUntilClosedAndLeavesByItsHalf)
{
    BannerScene scene;
    auto banner = std::make_shared<KAVMarquee>(item("滚动公告", 0));
    banner->showInView(scene.parent, kCATransitionFromTop);
    // From the top, the banner sits at the bottom of its parent.
    EXPECT_EQ(banner->frame().origin.y, 568 - 38);
    EXPECT_EQ(scene.parent->subviews().back(), banner);
    EXPECT_EQ(banner->counter(), -1);
    scene.harness.wait(120);
    EXPECT_TRUE(banner->isScrolling());
    EXPECT_FALSE(banner->isHidden());

    ASSERT_TRUE(scene.harness.tap(*banner->closeButton()));
    EXPECT_FALSE(banner->isScrolling());
    auto& animations = banner->layer().animations();
    ASSERT_TRUE(animations.count("transitionViewAnimation"));
    EXPECT_EQ(animations.at("transitionViewAnimation").subtype, kCATransitionFromBottom);
    EXPECT_EQ(animations.at("transitionViewAnimation").duration, 0.3);
    scene.harness.wait(0.4);
    EXPECT_EQ(banner->superview(), nullptr);
}

TEST(KAVMarquee, NoItemShowsNothingAndAForgottenBannerIsFreed)
{
    BannerScene scene;
    auto empty = std::make_shared<KAVMarquee>(nullptr);
    empty->showInView(scene.parent, kCATransitionFromRight);
    EXPECT_FALSE(empty->isScrolling());
    EXPECT_EQ(empty->superview(), nullptr);

    // A detail request adds the detail button and narrows the text area.
    auto withDetail = item("新股申购提示", 0);
    withDetail->setDetailRequest("tc_mfuncno=505&tc_sfuncno=3");
    auto detailed = std::make_shared<KAVMarquee>(withDetail);
    EXPECT_TRUE(detailed->detailButton());
    EXPECT_EQ(detailed->contentView()->frame().size.width, 257);

    // The parent goes away without closing the endless banner: its timer does not keep it alive.
    auto banner = std::make_shared<KAVMarquee>(item("滚动公告", 0));
    auto holder = std::make_shared<UIView>(CGRectMake(0, 0, 320, 200));
    scene.parent->addSubview(holder);
    banner->showInView(holder, kCATransitionFromRight);
    std::weak_ptr<KAVMarquee> weak = banner;
    banner.reset();
    scene.harness.wait(1);
    ASSERT_FALSE(weak.expired());
    holder->removeFromSuperview();
    holder.reset();
    EXPECT_TRUE(weak.expired());
    scene.harness.wait(1);
}
