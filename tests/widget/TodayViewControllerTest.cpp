// The widget's controller: its layout at several widths, the URL each tag opens, its update and margin
// answers, and how the extension host shows it.
#include "platform/host/NSExtensionMain.h"
#include "platform/services/NSExtensionContext.h"
#include "platform/services/URLOpener.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/AppHarness.h"
#include "widget/TodayViewController.h"

#include <gtest/gtest.h>

namespace {

// Loads the widget's controller on simulated screens and checks its button layout, the URL each
// tag opens, its answers to the host, and the window the host gives it. Tests get a controller
// from makeWidget, which sets the screen size before the view loads, because the expected frames
// follow that width. URLs opened by such a widget land in a list on the fixture, so a test clears
// the list before each action it measures. The host test builds its controllers through a factory
// instead and reads the results from the host, the screen and the application.
class TodayViewControllerTest : public ::testing::Test {
protected:
    // A widget whose view loads on a screen of that width, opening URLs into `opened`.
    std::shared_ptr<TodayViewController> makeWidget(double width = 320)
    {
        UIScreen::mainScreen().setSize({ width, 568 });
        auto widget = std::make_shared<TodayViewController>();
        // The callback captures the fixture, so the widget must not open URLs after the test ends.
        // Returning true reports the URL as opened.
        widget->setExtensionContext(std::make_shared<NSExtensionContext>([this](const std::string& url) {
            opened.push_back(url);
            return true;
        }));
        widget->view();
        return widget;
    }
    static std::shared_ptr<UIButton> button(TodayViewController& widget, int tag)
    {
        // The cast gives null both for a tag no view carries and for a view that is not a button.
        return std::dynamic_pointer_cast<UIButton>(widget.view()->viewWithTag(tag));
    }

    AppHarness harness;
    std::vector<std::string> opened;
};

TEST_F(TodayViewControllerTest, FourButtonsShareTheWidthWithTheirPicturesAboveTheirTitles)
{
    struct Case {
        double width;
        double buttonWidth;
        double x[4];
        // Inset on each side of the picture: half of what the button's width leaves beside 25
        // points.
        double f;
    };
    // Four buttons with five 10-point gaps fill the width. At 320: (320 - 50) / 4 = 67.5 wide, a
    // step of 77.5 from x = 10, and an inset of (67.5 - 25) / 2 = 21.25.
    const Case cases[] = {
        { 320, 67.5, { 10, 87.5, 165, 242.5 }, 21.25 },
        { 375, 81.25, { 10, 101.25, 192.5, 283.75 }, 28.125 },
        { 414, 91, { 10, 111, 212, 313 }, 33 },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.width);
        auto widget = makeWidget(c.width);
        // An assertion that stops the test, because the loop indexes the subviews from 0 to 3.
        ASSERT_EQ(widget->view()->subviews().size(), 4u);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            auto& entry = TodayViewController::kEntries[static_cast<size_t>(i)];
            auto b = button(*widget, 100 + i);
            ASSERT_TRUE(b);
            EXPECT_EQ(widget->view()->subviews()[static_cast<size_t>(i)], b) << "buttons are added in table order";
            EXPECT_EQ(b->frame(), CGRectMake(c.x[i], 25, c.buttonWidth, 60));
            EXPECT_EQ(b->buttonType(), UIButtonType::Custom);
            EXPECT_EQ(b->imageForState(UIControlStateNormal)->name(), entry.image);
            EXPECT_FALSE(b->imageForState(UIControlStateNormal)->isPlaceholder()) << "the catalogue draws it";
            EXPECT_EQ(b->titleForState(UIControlStateNormal), entry.title);
            EXPECT_EQ(b->titleColorForState(UIControlStateNormal), UIColor::whiteColor());
            EXPECT_EQ(b->titleLabel()->font().pointSize(), 15);
            // The bottom inset of 35 leaves 60 - 35 = 25 points of height, so the picture's area
            // is a 25-point square.
            EXPECT_EQ(b->imageEdgeInsets(), (UIEdgeInsets { 0, c.f, 35, c.f }));

            // The title's inset is measured from where the button would put the title without it: the
            // picture and title side by side, centred.
            UIEdgeInsets titleInsets = b->titleEdgeInsets();
            EXPECT_EQ(titleInsets.top, 10);
            EXPECT_EQ(titleInsets.bottom, 0);
            EXPECT_EQ(titleInsets.right, 0);
            // The label's width is read next, so the layout has to be settled first.
            b->layoutIfNeeded();
            double titleWidth = b->titleLabel()->frame().size.width;
            // With a title 30 wide in a 67.5 button, titleX is (67.5 - 25 - 30) / 2 + 25 = 31.25.
            // The left inset is then 3 * 21.25 / 5 - 31.25 = -18.5, a shift to the left.
            double titleX = (c.buttonWidth - 25 - titleWidth) / 2 + 25;
            EXPECT_NEAR(titleInsets.left, 3 * c.f / 5 - titleX, 1e-9);

            // As shown: the 25-point picture in the column at the top centre, the title below it.
            CGRect picture = b->imageView()->frame();
            CGRect title = b->titleLabel()->frame();
            EXPECT_EQ(picture, CGRectMake(c.f, 0, 25, 25));
            EXPECT_GE(title.origin.y, CGRectGetMaxY(picture));
            EXPECT_LE(CGRectGetMaxY(title), 60);
        }
        EXPECT_EQ(widget->preferredContentSize(), CGSizeMake(c.width, 100));
    }
}

TEST_F(TodayViewControllerTest, EachTagOpensExactlyItsURLAndAnyOtherTagNothing)
{
    auto widget = makeWidget();
    const std::pair<int, const char*> cases[] = {
        { 100, "com.widget.tallowin://query?market" },
        { 101, "com.widget.tallowin://query?warning" },
        { 102, "com.widget.tallowin://query?search" },
        { 103, "com.widget.tallowin://query?trade" },
    };
    for (auto& [tag, url] : cases) {
        SCOPED_TRACE(tag);
        opened.clear();
        button(*widget, tag)->sendActionsForControlEvents(UIControlEventTouchUpInside);
        // Comparing the whole list also catches a URL opened twice.
        EXPECT_EQ(opened, std::vector<std::string> { url });
    }
    // 99 and 104 sit just outside the valid range of 100 to 103. No button in the widget has these
    // tags, so the handler is called directly with a stray one.
    for (int tag : { 0, 99, 104, 200, -100 }) {
        SCOPED_TRACE(tag);
        opened.clear();
        UIButton stray;
        stray.setTag(tag);
        widget->launchHostapp(&stray);
        EXPECT_TRUE(opened.empty());
    }

    // A real tap on the screen goes through the system's URL opener, and the completion follows.
    auto system = makeWidget();
    // Replaces the recording context, so this tap shows up in the shared opener and not in the
    // fixture's list.
    system->setExtensionContext(std::make_shared<NSExtensionContext>());
    auto window = std::make_shared<UIWindow>(UIScreen::mainScreen().bounds());
    window->setRootViewController(system);
    window->makeKeyAndVisible();
    ASSERT_TRUE(harness.tap(*button(*system, 101)));
    EXPECT_EQ(URLOpener::shared().openedURLs(), std::vector<std::string> { "com.widget.tallowin://query?warning" });
    window->setHidden(true);
}

TEST_F(TodayViewControllerTest, UpdatesAnswerNewDataAndMarginsAreZero)
{
    auto widget = makeWidget();
    std::vector<NCUpdateResult> answers;
    widget->widgetPerformUpdateWithCompletionHandler([&](NCUpdateResult result) { answers.push_back(result); });
    // Checked straight after the call, so the handler must run exactly once before the update
    // returns.
    EXPECT_EQ(answers, std::vector<NCUpdateResult> { NCUpdateResultNewData });
    EXPECT_EQ(NCUpdateResultNewData, 0);
    EXPECT_EQ(widget->view()->subviews().size(), 4u) << "an update changes nothing";
    for (UIEdgeInsets proposed : { NSExtensionHost::kDefaultMarginInsets, UIEdgeInsets { 5, 6, 7, 8 }, UIEdgeInsets {} })
        EXPECT_EQ(widget->widgetMarginInsetsForProposedMarginInsets(proposed), UIEdgeInsets {});
}

TEST_F(TodayViewControllerTest, TheHostShowsTheWidgetInAWindowOfItsPreferredSize)
{
    NSExtensionInfo info;
    info.principalClass = [] { return std::make_shared<TodayViewController>(); };
    for (double width : { 320.0, 375.0 }) {
        SCOPED_TRACE(width);
        // Set before the host is built, since the widget lays itself out from the screen's width.
        UIScreen::mainScreen().setSize({ width, 667 });
        NSExtensionHost host(info);
        auto* widget = dynamic_cast<TodayViewController*>(host.principal().get());
        ASSERT_TRUE(widget);
        EXPECT_TRUE(widget->extensionContext());
        EXPECT_EQ(host.marginInsets(), UIEdgeInsets {});
        EXPECT_EQ(host.lastUpdateResult(), NCUpdateResultNewData);
        // The height was 667 before; the host cuts the screen down to the widget's preferred 100
        // and keeps the width.
        EXPECT_EQ(UIScreen::mainScreen().bounds(), CGRectMake(0, 0, width, 100));
        EXPECT_EQ(host.window()->frame(), CGRectMake(0, 0, width, 100));
        EXPECT_EQ(widget->view()->frame(), CGRectMake(0, 0, width, 100));
        EXPECT_TRUE(UIApplication::sharedApplication().isStatusBarHidden());
        EXPECT_EQ(UIApplication::sharedApplication().keyWindow(), host.window());
        // At 320 the last button ends at 242.5 + 67.5 = 310, which leaves the same 10-point gap as
        // on the left.
        EXPECT_EQ(CGRectGetMaxX(widget->view()->viewWithTag(103)->frame()), width - 10);
    }

    // A controller that keeps the platform's margins sits inside them.
    info.principalClass = [] { return std::make_shared<UIViewController>(); };
    // The loop last used a width of 375; the sums below count on 320.
    UIScreen::mainScreen().setSize({ 320, 568 });
    NSExtensionHost plain(info);
    UIEdgeInsets m = NSExtensionHost::kDefaultMarginInsets;
    // The margins are added around the 320 by 100 content: a left of 5 and a right of 7 would make
    // the window 332 wide.
    EXPECT_EQ(plain.window()->frame(), CGRectMake(0, 0, 320 + m.left + m.right, 100 + m.top + m.bottom));
    EXPECT_EQ(plain.principal()->view()->frame(), CGRectMake(m.left, m.top, 320, 100));
    // A plain controller gives no update answer. The empty optional keeps that apart from
    // NCUpdateResultNewData, whose value is 0.
    EXPECT_EQ(plain.lastUpdateResult(), std::nullopt);
}

}
