// The harness drives rendered windows as a person would, and the demo screens render as they should.
#include "tests/support/AppHarness.h"

#include "platform/host/HeadlessHost.h"
#include "platform/host/UIDemo.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// Checks that the harness taps, waits and searches a rendered window as expected, and that the
// demo's pictures show their text. OrderScreen is the sample screen: a touch on its button goes
// through hit testing to submit, which counts it and pushes a second screen, so one tap can be
// followed from coordinates to navigation stack. For the demo, shownLeaves collects labels,
// buttons and pictures with their window rectangles, and inkPixels counts the pixels that differ
// from a background. Each test owns one harness, whose destruction removes its home directory.
class OrderScreen : public UIViewController {
public:
    OrderScreen() { setTitle("委托下单"); }
    void viewDidLoad() override
    {
        view()->setBackgroundColor(UIColor::whiteColor());
        auto submit = std::make_shared<UIButton>(CGRectMake(20, 200, 280, 44));
        submit->setTitle("确定买入", UIControlStateNormal);
        submit->setBackgroundColor(UIColor::redColor());
        submit->addTarget(this, &OrderScreen::submit, UIControlEventTouchUpInside);
        view()->addSubview(submit);
        // A decoration above part of the button that takes no touches.
        auto badge = std::make_shared<UIImageView>(CGRectMake(250, 190, 60, 30));
        // Added after the button and therefore above it: it covers x 250 to 310 and y 190 to 220,
        // across the upper right end of a button that reaches x 300 and starts at y 200.
        badge->setBackgroundColor(UIColor::yellowColor());
        view()->addSubview(badge);
    }
    void submit()
    {
        // Counted before the navigation check, so a tap is recorded even when the screen has no
        // navigation controller to push on.
        ++submits;
        if (auto* nav = navigationController()) {
            auto done = std::make_shared<UIViewController>();
            done->setTitle("委托成功");
            nav->pushViewController(done, true);
        }
    }
    int submits { 0 };
};

TEST(AppHarness, TapInARenderedWindowReachesTheTargetThroughHitTesting)
{
    AppHarness harness;
    auto order = std::make_shared<OrderScreen>();
    auto nav = std::make_shared<UINavigationController>(order);
    auto window = std::make_shared<UIWindow>();
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    harness.runUntilIdle();
    ASSERT_FALSE(harness.screenshot("order-before-tap").empty());

    auto submit = harness.findButton("确定买入");
    ASSERT_TRUE(submit);
    EXPECT_TRUE(harness.tapAt(CGPointMake(280, 222))) << "under the badge, which takes no touches";
    EXPECT_EQ(order->submits, 1);
    EXPECT_EQ(harness.topScreen()->title(), "委托成功");
    // The new screen is on top as soon as the tap returns, but the push is animated; the covered
    // button can be expected to be gone only once the transition is over.
    harness.wait(0.35);
    EXPECT_FALSE(nav->isTransitioning());
    EXPECT_EQ(harness.findButton("确定买入"), nullptr) << "the covered screen is off screen";
    EXPECT_FALSE(harness.tapAt(CGPointMake(-5, 10))) << "outside the screen nothing is hit";

    // Back to the order screen through the bar's back button.
    auto back = nav->navigationBar().backButton();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->currentTitle(), "‹ 委托下单");
    harness.tap(*back);
    harness.wait(0.35);
    EXPECT_EQ(harness.topScreen(), order.get());
    harness.tap(*harness.findButton("确定买入"));
    EXPECT_EQ(order->submits, 2);
}

TEST(AppHarness, StartsEachTestInAFreshHomeOnTheManualClock)
{
    // Kept outside the inner block because the path is still needed after the harness, whose
    // destruction removes the directory.
    std::string home;
    {
        AppHarness harness;
        home = harness.homeDirectory();
        EXPECT_EQ(std::string(getenv("TALVEX_HOME")), home);
        double start = Clock::current().now();
        harness.wait(1800);
        EXPECT_DOUBLE_EQ(Clock::current().now(), start + 1800);
    }
    EXPECT_FALSE(std::filesystem::exists(home));
}

// Rectangles in window coordinates of the leaf views that show something.
std::vector<std::pair<std::shared_ptr<UIView>, CGRect>> shownLeaves(AppHarness& harness)
{
    std::vector<std::pair<std::shared_ptr<UIView>, CGRect>> result;
    for (auto& view : harness.allViews()) {
        // Chosen by type alone, not by the lack of subviews, so one entry may lie inside another;
        // the overlap test has to allow for that.
        bool leaf = std::dynamic_pointer_cast<UILabel>(view) || std::dynamic_pointer_cast<UIButton>(view) || std::dynamic_pointer_cast<UIImageView>(view);
        if (!leaf || view->bounds().size.width <= 0)
            continue;
        if (auto label = std::dynamic_pointer_cast<UILabel>(view); label && label->text().empty())
            continue;
        // Converting to a null view gives window coordinates, which makes rectangles from
        // different parents comparable.
        result.emplace_back(view, view->convertRectToView(view->bounds(), nullptr));
    }
    return result;
}

// Whether the picture shows something other than the background's colour inside the rectangle.
int inkPixels(const UIImage& shot, CGRect rect, RGBA8 background)
{
    int count = 0;
    // Rectangles are in points and the picture has two pixels to a point: CGRectMake(100, 20, 120,
    // 44) scans x 200 to 439 and y 40 to 127.
    for (int y = int(rect.origin.y * 2); y < int(CGRectGetMaxY(rect) * 2); ++y) {
        for (int x = int(rect.origin.x * 2); x < int(CGRectGetMaxX(rect) * 2); ++x) {
            RGBA8 p = shot.pixel(x, y);
            // The three colour differences are summed and alpha is ignored. On white, a pixel of
            // 235, 235, 235 differs by exactly 60 and is not counted; slightly darker ones are.
            if (std::abs(p.r - background.r) + std::abs(p.g - background.g) + std::abs(p.b - background.b) > 60)
                ++count;
        }
    }
    return count;
}

TEST(UIDemo, ScreensRenderTheirChineseTextWithoutOverlaps)
{
    AppHarness harness;
    std::string folder = harness.homeDirectory() + "/demo";
    ASSERT_TRUE(UIDemo::writeScreenshots(folder));
    auto home = UIImage::imageWithContentsOfFile(folder + "/1-home.png");
    auto pushed = UIImage::imageWithContentsOfFile(folder + "/2-pushed.png");
    auto popped = UIImage::imageWithContentsOfFile(folder + "/3-popped.png");
    ASSERT_TRUE(home && pushed && popped);
    EXPECT_EQ(home->pixelsWide(), 640);
    EXPECT_EQ(home->pixelsHigh(), 1136);
    EXPECT_EQ(home->pngData(), popped->pngData()) << "popping brings back exactly the first screen";
    EXPECT_NE(home->pngData(), pushed->pngData());

    // The popped state is the one on screen now; check it view by view.
    for (const char* text : { "上证指数", "浦发银行", "中国平安", "贵州茅台" }) {
        auto label = harness.findLabel(text);
        ASSERT_TRUE(label) << text;
        CGRect rect = label->convertRectToView(label->bounds(), nullptr);
        // The index name stands on a dark header and the stock names on white, so each needs its
        // own background or the header itself would count as ink.
        RGBA8 background = text == std::string("上证指数") ? RGBA8 { 34, 38, 48, 255 } : RGBA8 { 255, 255, 255, 255 };
        EXPECT_GT(inkPixels(*home, rect, background), 150) << text << " is drawn";
    }
    EXPECT_GT(inkPixels(*home, CGRectMake(100, 20, 120, 44), RGBA8 { 200, 30, 40, 255 }), 100) << "the bar's title";
    RGBA8 bar = home->colorAt(CGPointMake(20, 50));
    EXPECT_GT(bar.r, 150);
    EXPECT_LT(bar.g, 80);

    auto leaves = shownLeaves(harness);
    // Without a minimum, the pairwise check below would also pass on an almost empty screen.
    ASSERT_GT(leaves.size(), 10u);
    for (size_t i = 0; i < leaves.size(); ++i) {
        for (size_t j = i + 1; j < leaves.size(); ++j) {
            auto& [a, ra] = leaves[i];
            auto& [b, rb] = leaves[j];
            if (a->isDescendantOfView(b.get()) || b->isDescendantOfView(a.get()))
                continue;
            CGRect overlap = CGRectIntersection(ra, rb);
            // Views that only share an edge pass, because their intersection has no width or no
            // height and counts as empty.
            EXPECT_TRUE(CGRectIsEmpty(overlap)) << ra << " and " << rb << " overlap";
        }
    }
    UIDemo::tearDown();
}

}
