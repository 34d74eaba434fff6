// The newcomer guide pages, the first-use guide overlay and the about page.
#include "network/KAVUserDefoult.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIPageControl.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIWindow.h"
#include "shell/AppDelegate.h"
#include "shell/KAVPlaceholderViewController.h"
#include "shell/RMQTAboutMeViewController.h"
#include "shell/RMQTNavigationController.h"
#include "shell/RMQTNewGuideView.h"
#include "shell/RMQTNewcomerGuidViewController.h"
#include "tests/support/AppHarness.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Checks the newcomer guide, the about page and the guide overlay by geometry, by text and by what
// remains on the navigation stack. The fixture launches the app in a harness for each of its
// tests; screens are then pushed without animation and driven either by taps or by calling their
// scroll callbacks directly. The overlay is instead built from a bare frame and shown over the
// running app. The picture-name check needs no app and stands outside the fixture.
class GuideAndAboutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = harness.launchToFirstScreen();
        ASSERT_TRUE(app);
    }
    // Pending work is run before returning, so callers can read frames at once. The returned
    // pointer is an owner of its own: the screen stays valid for checks even after it has left the
    // navigation stack.
    template<typename Screen>
    std::shared_ptr<Screen> push()
    {
        auto screen = std::make_shared<Screen>();
        app->navigationController()->pushViewController(screen, false);
        harness.runUntilIdle();
        return screen;
    }
    std::string topClass() const
    {
        return AppHarness::className(harness.topScreen());
    }

    AppHarness harness;
    std::shared_ptr<AppDelegate> app;
};

TEST(GuidePictures, ShortScreensUpTo470PointsBelowTheStatusBarGetTheShortPictures)
{
    // The boundary is tried from both sides: 490 less the 20 points of status bar is exactly 470
    // and still takes the short picture, 491 leaves 471 and takes the tall one.
    const std::pair<double, const char*> cases[] = { { 480, "help02" }, { 490, "help02" }, { 491, "help52" }, { 568, "help52" } };
    for (auto& [height, name] : cases)
        EXPECT_EQ(RMQTNewcomerGuidViewController::pictureName(2, height), name) << height;
}

TEST_F(GuideAndAboutTest, GuideFromTheSettingsOnlyGoesBackAndDraggingPastTheLastPageAlwaysLeaves)
{
    KAVUserDefoult::standerDefoult().setBool(true, "first_use");
    // Remembered before the push, so the end of the test can tell that leaving the guide uncovers
    // this very screen and not a new one.
    auto root = harness.topScreen();
    auto guide = push<RMQTNewcomerGuidViewController>();
    EXPECT_TRUE(app->navigationController()->isNavigationBarHidden());
    auto& strip = *guide->m_scollView();
    EXPECT_EQ(strip.contentSize().width, 5 * 320);
    EXPECT_EQ(guide->m_pageConlrol()->frame().origin.y, 110);
    // The button lies on the fifth page, which starts at 1280: 20 points in gives x 1300, a width
    // of 280 leaves 20 on the right, and 448 plus 120 reaches the bottom edge at 568.
    EXPECT_EQ(guide->useButton()->frame(), CGRectMake(4 * 320 + 20, 568 - 120, 280, 120));
    harness.screenshot("guide-page");

    // Swiping on updates the page control.
    strip.setContentOffset(CGPointMake(2 * 320, 0));
    // No finger moves the strip here, so the end of the scroll is reported by hand; the offset 640
    // over a page width of 320 gives page 2.
    guide->scrollViewDidEndDecelerating(strip);
    EXPECT_EQ(guide->m_pageConlrol()->currentPage(), 2);

    // With m_bFirst the button does nothing; dragging past the last page still leaves.
    guide->setM_bFirst(true);
    guide->GoToMainView();
    harness.wait(1);
    EXPECT_EQ(harness.topScreen(), guide.get());
    // The last page rests at 1280, so 1310 is a pull of 30 points beyond it.
    strip.setContentOffset(CGPointMake(4 * 320 + 30, 0));
    guide->scrollViewDidEndDragging(strip, false);
    harness.wait(1);
    EXPECT_EQ(harness.topScreen(), root);
    EXPECT_FALSE(app->navigationController()->isNavigationBarHidden());
}

TEST_F(GuideAndAboutTest, AboutPageShowsTheVersionAndOpensTheDisclaimer)
{
    auto about = push<RMQTAboutMeViewController>();
    EXPECT_EQ(about->title(), "关于");
    ASSERT_TRUE(harness.findLabel("Quillon，您的财富顾问"));
    // The expected text is built from the same version source as the app, so a new version number
    // needs no change here.
    ASSERT_TRUE(harness.findLabel("版本" + KAVUserDefoult::getConstantVersion()));
    auto disclaimer = harness.findLabel("免责声明");
    ASSERT_TRUE(disclaimer);
    // The row sits 144 points above the bottom of the page, whatever the screen.
    double height = about->view()->bounds().size.height;
    // A label's frame is relative to its parent, so the row's place on the page is read from the
    // superview.
    EXPECT_EQ(disclaimer->superview()->frame().origin.y, height - 144);
    EXPECT_TRUE(harness.findLabel("Ostrel证券 版权所有"));
    harness.screenshot("about-page");
    ASSERT_TRUE(harness.tap(*disclaimer));
    harness.wait(1);
    EXPECT_EQ(topClass(), "RMQTStatementViewController");
    // Its footer names the same operator.
    EXPECT_TRUE(harness.findLabel("本页内容由Ostrel证券提供，仅供参考"));
}

TEST_F(GuideAndAboutTest, EveryAboutPageLabelIsClearAndCentred)
{
    auto about = push<RMQTAboutMeViewController>();
    std::vector<std::shared_ptr<UILabel>> labels;
    // The lambda calls itself to go down the view tree, which is why it is a named std::function
    // and captured by reference.
    std::function<void(const UIView&)> collect = [&](const UIView& view) {
        for (auto& child : view.subviews()) {
            // A button's own title label is the button's business.
            if (auto label = std::dynamic_pointer_cast<UILabel>(child))
                labels.push_back(label);
            else if (!std::dynamic_pointer_cast<UIButton>(child))
                collect(*child);
        }
    };
    collect(*about->view());
    // Without a fixed count the loop below would pass on a page with no labels.
    ASSERT_EQ(labels.size(), 4u);
    for (auto& label : labels) {
        EXPECT_EQ(label->backgroundColor(), UIColor::clearColor()) << label->text();
        EXPECT_EQ(label->textAlignment(), NSTextAlignmentCenter) << label->text();
    }
}

TEST_F(GuideAndAboutTest, OverlayBandsAPictureAndRunsItsCallbacksInOrder)
{
    CGRect screen = CGRectMake(0, 0, 320, 568);
    auto overlay = std::make_shared<RMQTNewGuideView>(screen, "03", 1);
    // Top band, picture, filler, bottom picture (the corner button comes last).
    auto& views = overlay->subviews();
    ASSERT_EQ(views.size(), 5u);
    // Pictures are scaled to the full width of 320 with their proportions kept, so each height is
    // 320 times the picture's height over its width.
    double g = 320 * UIImage::imageNamed("newhere_button")->size().height / UIImage::imageNamed("newhere_button")->size().width;
    double p = 320 * UIImage::imageNamed("03")->size().height / UIImage::imageNamed("03")->size().width;
    EXPECT_EQ(views[0]->frame(), CGRectMake(0, 0, 320, 64));
    EXPECT_EQ(views[1]->frame(), CGRectMake(0, 64, 320, p));
    // The filler takes what the other bands leave: 64, p, this height and g add up to 568.
    EXPECT_EQ(views[2]->frame(), CGRectMake(0, 64 + p, 320, 568 - 64 - p - g));
    EXPECT_EQ(views[3]->frame(), CGRectMake(0, 568 - g, 320, g));
    EXPECT_EQ(views[4], overlay->dismissButton());
    EXPECT_EQ(overlay->dismissButton()->frame(), CGRectMake(200, 508, 120, 60));
    EXPECT_EQ(std::make_shared<RMQTNewGuideView>(screen, "06", 2)->subviews().size(), 2u);

    std::vector<std::string> events;
    // Both blocks record whether the overlay is still in a view when they run, which is what
    // reveals the order of callback and removal. They capture by reference, so they add no owner
    // to the overlay that holds them.
    overlay->setClickNextBlock([&] { events.push_back(overlay->superview() ? "next on screen" : "next after removal"); });
    overlay->setClickDismissBlock([&] { events.push_back(overlay->superview() ? "dismiss on screen" : "dismiss after removal"); });
    overlay->show();
    harness.runUntilIdle();
    harness.screenshot("guide-overlay");
    // This point lies outside the corner button, which covers x 200 to 320 and y 508 to 568, so it
    // counts as a tap for the next step.
    ASSERT_TRUE(harness.tapAt(CGPointMake(160, 300)));
    EXPECT_FALSE(overlay->superview());
    overlay->show();
    ASSERT_TRUE(harness.tap(*overlay->dismissButton()));
    EXPECT_FALSE(overlay->superview());
    EXPECT_EQ(events, (std::vector<std::string> { "next after removal", "dismiss on screen" }));
}

}
