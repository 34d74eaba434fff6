// Scroll views driven by a finger: the delegate hears the platform's order, content decelerates and
// bounces back on the clock, pages snap, and a drag over a button takes the touch from it.
#include "tests/support/AppHarness.h"

#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/NSTimer.h"
#include "platform/foundation/PerformRequest.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class Recorder : public UIScrollViewDelegate {
public:
    void note(const std::string& e)
    {
        // Runs of did-scroll count as one step of the order.
        if (e == "scroll" && !events.empty() && events.back() == "scroll")
            return;
        events.push_back(e);
    }
    void scrollViewDidScroll(UIScrollView& s) override { note("scroll"); offsets.push_back(s.contentOffset()); }
    void scrollViewWillBeginDragging(UIScrollView& s) override { note("willBeginDragging"); EXPECT_FALSE(s.isDecelerating()); }
    void scrollViewWillEndDragging(UIScrollView& s, CGPoint v, CGPoint* target) override
    {
        note("willEndDragging");
        EXPECT_TRUE(s.isDragging());
        velocity = v;
        this->target = *target;
    }
    void scrollViewDidEndDragging(UIScrollView&, bool decelerate) override { note(decelerate ? "didEndDragging+decelerate" : "didEndDragging"); }
    void scrollViewWillBeginDecelerating(UIScrollView&) override { note("willBeginDecelerating"); }
    void scrollViewDidEndDecelerating(UIScrollView& s) override { note("didEndDecelerating"); EXPECT_FALSE(s.isDecelerating()); }
    void scrollViewDidEndScrollingAnimation(UIScrollView&) override { note("didEndScrollingAnimation"); }

    std::vector<std::string> events;
    std::vector<CGPoint> offsets;
    CGPoint velocity;
    CGPoint target;
};

struct ScrollScene {
    explicit ScrollScene(CGSize content, bool paging = false)
    {
        scroll = std::make_shared<UIScrollView>(CGRectMake(0, 20, 320, 400));
        scroll->setContentSize(content);
        scroll->setPagingEnabled(paging);
        scroll->setDelegate(recorder);
        auto controller = std::make_shared<UIViewController>();
        controller->view()->addSubview(scroll);
        window->setRootViewController(controller);
        window->makeKeyAndVisible();
    }
    std::shared_ptr<Recorder> recorder { std::make_shared<Recorder>() };
    std::shared_ptr<UIScrollView> scroll;
    std::shared_ptr<UIWindow> window { std::make_shared<UIWindow>() };
};

TEST(UIScrollView, AFlingReportsDraggingThenDecelerationInOrderAndComesToRestAtTheTarget)
{
    AppHarness harness;
    ScrollScene scene(CGSizeMake(320, 3000));
    harness.dragBy(*scene.scroll, 0, -150);
    auto& r = *scene.recorder;
    std::vector<std::string> expected { "willBeginDragging", "scroll", "willEndDragging", "scroll", "didEndDragging+decelerate",
        "willBeginDecelerating", "scroll", "didEndDecelerating" };
    // Did-scroll may not fall between will-end and did-end; drop that optional step before comparing.
    std::vector<std::string> got;
    for (size_t i = 0; i < r.events.size(); ++i) {
        if (r.events[i] == "scroll" && i > 0 && r.events[i - 1] == "willEndDragging")
            continue;
        got.push_back(r.events[i]);
    }
    expected.erase(expected.begin() + 3);
    EXPECT_EQ(got, expected);
    EXPECT_GT(r.velocity.y, 0.5) << "points per millisecond, positive when the content moves up";
    EXPECT_GT(r.target.y, 300);
    EXPECT_DOUBLE_EQ(scene.scroll->contentOffset().y, r.target.y);
    EXPECT_FALSE(scene.scroll->isDragging());
    EXPECT_FALSE(scene.scroll->isDecelerating());
}

TEST(UIScrollView, AFingerThatRestsBeforeLiftingStopsTheContentWhereItIs)
{
    AppHarness harness;
    ScrollScene scene(CGSizeMake(320, 3000));
    harness.dragBy(*scene.scroll, 0, -150, false);
    std::vector<std::string> expected { "willBeginDragging", "scroll", "willEndDragging", "didEndDragging" };
    EXPECT_EQ(scene.recorder->events, expected);
    EXPECT_EQ(scene.recorder->velocity.y, 0);
    EXPECT_GT(scene.scroll->contentOffset().y, 120);
    EXPECT_LE(scene.scroll->contentOffset().y, 150);
}

// A list inside a turned view (a landscape screen turned to fill the portrait one) follows the finger in its
// own turned frame: a move along the list scrolls it, whichever way the view is turned; a move across it
// scrolls nothing.
TEST(UIScrollView, InsideATurnedViewTheContentFollowsTheFingerAlongItsOwnAxis)
{
    AppHarness harness;
    for (double angle : { M_PI / 2, -M_PI / 2, M_PI }) {
        auto turned = std::make_shared<UIView>(CGRectMake(0, 0, 400, 300));
        auto scroll = std::make_shared<UIScrollView>(CGRectMake(100, 0, 200, 300));
        scroll->setContentSize(CGSizeMake(200, 3000));
        turned->addSubview(scroll);
        auto controller = std::make_shared<UIViewController>();
        auto window = std::make_shared<UIWindow>();
        controller->view()->addSubview(turned);
        turned->setCenter(CGPointMake(160, 284));
        turned->setTransform(CGAffineTransformMakeRotation(angle));
        window->setRootViewController(controller);
        window->makeKeyAndVisible();
        const CGPoint middle = AppHarness::screenCentre(*scroll);

        // Up the list by 150 points in its own frame, as the screen sees that direction.
        const CGPoint along = CGPointApplyAffineTransform(CGPointMake(0, -150), turned->transform());
        harness.dragFrom(middle, along.x, along.y, false);
        EXPECT_GT(scroll->contentOffset().y, 120) << angle;
        EXPECT_LE(scroll->contentOffset().y, 150) << angle;
        EXPECT_EQ(scroll->contentOffset().x, 0) << angle;

        const double before = scroll->contentOffset().y;
        const CGPoint across = CGPointApplyAffineTransform(CGPointMake(-150, 0), turned->transform());
        harness.dragFrom(middle, across.x, across.y, false);
        EXPECT_EQ(scroll->contentOffset(), CGPointMake(0, before)) << angle;
        window->setHidden(true);
    }
}

TEST(UIScrollView, PullingPastTheTopRubberBandsAndBouncesBack)
{
    AppHarness harness;
    ScrollScene scene(CGSizeMake(320, 3000));
    harness.dragBy(*scene.scroll, 0, 120, false);
    double lowest = 0;
    for (auto& p : scene.recorder->offsets)
        lowest = std::min(lowest, p.y);
    EXPECT_LT(lowest, -40);
    EXPECT_GT(lowest, -120) << "the content follows the finger at half speed past the edge";
    EXPECT_EQ(scene.recorder->events.back(), "didEndDecelerating");
    EXPECT_EQ(scene.scroll->contentOffset().y, 0);

    // Without bouncing the content stops at the edge and nothing moves by itself afterwards.
    scene.recorder->events.clear();
    scene.scroll->setBounces(false);
    harness.dragBy(*scene.scroll, 0, 120, false);
    EXPECT_EQ(scene.scroll->contentOffset().y, 0);
}

TEST(UIScrollView, PagingSnapsToTheNearestPageOrTheNextOneWhenFlung)
{
    AppHarness harness;
    ScrollScene scene(CGSizeMake(960, 400), true);
    struct Case {
        double dx;
        bool fling;
        double page;
    } cases[] = { { -100, false, 0 }, { -200, false, 320 }, { -100, true, 640 }, { 100, true, 320 } };
    for (auto& c : cases) {
        harness.dragBy(*scene.scroll, c.dx, 0, c.fling);
        EXPECT_EQ(scene.scroll->contentOffset().x, c.page) << c.dx << (c.fling ? " flung" : " rested");
        EXPECT_EQ(scene.scroll->contentOffset().y, 0);
    }
}

TEST(UIScrollView, OffsetsSetInCodeReportDidScrollAndAnimatedOnesEndLater)
{
    AppHarness harness;
    ScrollScene scene(CGSizeMake(320, 3000));
    scene.scroll->setContentOffset(CGPointMake(0, 100));
    scene.scroll->setContentOffset(CGPointMake(0, 100));
    EXPECT_EQ(scene.recorder->events, std::vector<std::string> { "scroll" });
    scene.scroll->setContentOffset(CGPointMake(0, 500), true);
    EXPECT_EQ(scene.scroll->contentOffset().y, 500);
    harness.wait(0.2);
    EXPECT_EQ(scene.recorder->events.size(), 1u);
    harness.wait(0.2);
    EXPECT_EQ(scene.recorder->events.back(), "didEndScrollingAnimation");

    scene.scroll->setContentInset(UIEdgeInsetsMake(64, 0, 50, 0));
    EXPECT_EQ(scene.scroll->minimumContentOffset().y, -64);
    EXPECT_EQ(scene.scroll->maximumContentOffset().y, 3000 + 50 - 400);
}

TEST(UIScrollView, ADragThatStartsOnAButtonScrollsAndCancelsTheButtonsTouch)
{
    AppHarness harness;
    ScrollScene scene(CGSizeMake(320, 3000));
    auto button = std::make_shared<UIButton>(CGRectMake(20, 100, 280, 60));
    button->setTitle("买入", UIControlStateNormal);
    int pressed = 0;
    button->addTarget(UIControl::Action([&pressed](UIControl*) { ++pressed; }), UIControlEventTouchUpInside);
    scene.scroll->addSubview(button);
    harness.dragBy(*button, 0, -60, false);
    EXPECT_EQ(pressed, 0);
    EXPECT_GT(scene.scroll->contentOffset().y, 30);
    EXPECT_FALSE(button->isHighlighted());
    // A plain tap still reaches it.
    ASSERT_TRUE(harness.tap(*button));
    EXPECT_EQ(pressed, 1);
}

}

namespace {

class InsetOnRelease : public UIScrollViewDelegate {
public:
    void scrollViewDidEndDragging(UIScrollView& s, bool) override { s.setContentInset(UIEdgeInsetsMake(top, 0, 0, 0)); }
    double top { 60 };
};

class OffsetObserver : public UIScrollViewObserver {
public:
    void scrollViewContentOffsetChanged(UIScrollView& s, CGPoint old) override { changes.push_back({ old.y, s.contentOffset().y }); }
    void scrollViewContentSizeChanged(UIScrollView& s, CGSize old) override { sizes.push_back({ old.height, s.contentSize().height }); }
    std::vector<std::pair<double, double>> changes;
    std::vector<std::pair<double, double>> sizes;
};

}

TEST(UIScrollView, InsetsSetOnReleaseOrAtRestDecideWhereTheContentRestsAndObserversHearEveryChange)
{
    AppHarness harness;
    ScrollScene scene(CGSizeMake(320, 1000));
    auto onRelease = std::make_shared<InsetOnRelease>();
    auto observer = std::make_shared<OffsetObserver>();
    scene.scroll->setDelegate(onRelease);
    scene.scroll->addObserver(observer);

    // Pulled 80 beyond the top; the inset given on release holds the content 60 down.
    harness.dragBy(*scene.scroll, 0, 320, false, 2);
    EXPECT_EQ(scene.scroll->contentOffset().y, -60);
    ASSERT_FALSE(observer->changes.empty());
    EXPECT_EQ(observer->changes.front(), std::make_pair(0.0, -80.0));

    // At rest, an inset taken away moves the content back within the allowed offsets.
    scene.scroll->setContentInset(UIEdgeInsetsZero);
    EXPECT_EQ(scene.scroll->contentOffset().y, 0);
    EXPECT_EQ(observer->changes.back(), std::make_pair(-60.0, 0.0));

    scene.scroll->setContentSize(CGSizeMake(320, 1200));
    scene.scroll->setContentSize(CGSizeMake(320, 1200));
    EXPECT_EQ(observer->sizes, (std::vector<std::pair<double, double>> { { 1000, 1200 } }));
    scene.scroll->removeObserver(observer.get());
    scene.scroll->setContentOffset(CGPointMake(0, 10));
    EXPECT_EQ(observer->changes.back(), std::make_pair(-60.0, 0.0));
}

// Content that shrinks under the offset takes it back at once at rest (also when an inset holds a strip in
// view) and at the end of a glide; under a finger it stays until the finger lifts, then springs back.
TEST(UIScrollView, ContentThatShrinksUnderTheOffsetTakesItBackUnlessAFingerHoldsIt)
{
    AppHarness harness;
    ScrollScene scene(CGSizeMake(320, 3000));
    auto& scroll = *scene.scroll;
    struct Case {
        double inset;
        double content;
        double offset;
    };
    for (auto c : { Case { 0, 1000, 600 }, Case { 0, 200, 0 }, Case { 65, 1000, 665 }, Case { 65, 200, 0 } }) {
        SCOPED_TRACE(c.content);
        scroll.setContentSize(CGSizeMake(320, 3000));
        scroll.setContentInset(UIEdgeInsetsMake(0, 0, c.inset, 0));
        scroll.setContentOffset(CGPointMake(0, 2000));
        scene.recorder->offsets.clear();
        scroll.setContentSize(CGSizeMake(320, c.content));
        EXPECT_EQ(scroll.contentOffset().y, c.offset);
        ASSERT_FALSE(scene.recorder->offsets.empty()) << "the delegate hears the move";
        EXPECT_EQ(scene.recorder->offsets.back().y, c.offset);
    }
    scroll.setContentInset(UIEdgeInsetsZero);

    // Under a finger the content stays where the finger holds it; let go, it springs back to the end.
    auto& app = UIApplication::sharedApplication();
    scroll.setContentSize(CGSizeMake(320, 3000));
    scroll.setContentOffset(CGPointMake(0, 2000));
    ASSERT_TRUE(app.sendTouch(5, UITouchPhase::Began, CGPointMake(160, 400)));
    for (int i = 1; i <= 5; ++i) {
        harness.clock().advance(0.016);
        app.sendTouch(5, UITouchPhase::Moved, CGPointMake(160, 400 - 20.0 * i));
        harness.runUntilIdle();
    }
    ASSERT_TRUE(scroll.isDragging());
    const double held = scroll.contentOffset().y;
    scroll.setContentSize(CGSizeMake(320, 1000));
    EXPECT_EQ(scroll.contentOffset().y, held);
    harness.wait(0.2);
    app.sendTouch(5, UITouchPhase::Ended, CGPointMake(160, 300));
    harness.wait(3);
    EXPECT_EQ(scroll.contentOffset().y, 600);

    // A glide towards the far end comes to rest within content that shrank on its way.
    scroll.setContentSize(CGSizeMake(320, 3000));
    scroll.setContentOffset(CGPointZero);
    ASSERT_TRUE(app.sendTouch(6, UITouchPhase::Began, CGPointMake(160, 400)));
    for (int i = 1; i <= 6; ++i) {
        harness.clock().advance(0.016);
        app.sendTouch(6, UITouchPhase::Moved, CGPointMake(160, 400 - 40.0 * i));
        harness.runUntilIdle();
    }
    app.sendTouch(6, UITouchPhase::Ended, CGPointMake(160, 160));
    harness.wait(0.05);
    ASSERT_TRUE(scroll.isDecelerating());
    ASSERT_GT(scroll.contentOffset().y, 100);
    scroll.setContentSize(CGSizeMake(320, 500));
    harness.wait(3);
    EXPECT_FALSE(scroll.isDecelerating());
    EXPECT_EQ(scroll.contentOffset().y, 100);
}

// A screen may rest its content outside what the content allows (a page holder on its second page): a touch
// that does not drag leaves it there, and so does a change of size or insets; content that shrinks under a
// finger held still is brought back within when the finger lifts.
TEST(UIScrollView, AnOffsetTheScreenPutOutsideTheContentStaysThroughTouchesThatDoNotDrag)
{
    AppHarness harness;
    ScrollScene scene(CGSizeMake(320, 0));
    auto& scroll = *scene.scroll;
    auto& app = UIApplication::sharedApplication();
    scroll.setContentOffset(CGPointMake(320, 0));
    int id = 10;
    for (double held : { 0.0, 0.2, 1.0 }) {
        SCOPED_TRACE(held);
        ASSERT_TRUE(app.sendTouch(++id, UITouchPhase::Began, CGPointMake(100, 200)));
        harness.wait(held);
        app.sendTouch(id, UITouchPhase::Moved, CGPointMake(160, 260));
        app.sendTouch(id, UITouchPhase::Ended, CGPointMake(160, 260));
        harness.wait(1);
        EXPECT_EQ(scroll.contentOffset().x, 320);
    }
    scroll.setContentSize(CGSizeMake(200, 0));
    scroll.setContentInset(UIEdgeInsetsMake(0, 0, 10, 0));
    EXPECT_EQ(scroll.contentOffset().x, 320) << "an axis resting outside is not taken in by a change of size or insets";
    scroll.setContentInset(UIEdgeInsetsZero);

    // Held still while the content shrinks under it, then lifted: back within.
    scroll.setContentSize(CGSizeMake(320, 3000));
    scroll.setContentOffset(CGPointMake(0, 2000));
    ASSERT_TRUE(app.sendTouch(++id, UITouchPhase::Began, CGPointMake(160, 200)));
    scroll.setContentSize(CGSizeMake(320, 1000));
    EXPECT_EQ(scroll.contentOffset().y, 2000);
    app.sendTouch(id, UITouchPhase::Ended, CGPointMake(160, 200));
    harness.wait(3);
    EXPECT_EQ(scroll.contentOffset().y, 600);
}

namespace {

TEST(UIScrollView, IndicatorShowsWhereTheContentIsOnlyWhileItMoves)
{
    AppHarness harness;
    ScrollScene scene(CGSizeMake(320, 3000));
    auto& scroll = *scene.scroll;
    scroll.setBackgroundColor(UIColor::whiteColor());
    EXPECT_TRUE(CGRectIsEmpty(scroll.verticalIndicatorRect()));
    auto& app = UIApplication::sharedApplication();
    app.sendTouch(7, UITouchPhase::Began, CGPointMake(160, 300));
    for (int step = 1; step <= 8; ++step) {
        harness.clock().advance(0.016);
        app.sendTouch(7, UITouchPhase::Moved, CGPointMake(160, 300 - 40 * step));
    }
    harness.runUntilIdle();
    ASSERT_TRUE(scroll.isDragging());
    CGRect bar = scroll.verticalIndicatorRect();
    double offset = scroll.contentOffset().y;
    EXPECT_NEAR(bar.origin.x, 320 - 3 - 2.5, 0.01);
    EXPECT_NEAR(bar.size.height, 394 * 400.0 / 3000, 0.01);
    EXPECT_NEAR(bar.origin.y - offset, 3 + offset / (3000 - 400) * (394 - bar.size.height), 0.01);
    EXPECT_TRUE(CGRectIsEmpty(scroll.horizontalIndicatorRect())) << "the content is no wider than the view";
    harness.screenshot("scroll-indicator");

    harness.clock().advance(0.3);
    app.sendTouch(7, UITouchPhase::Ended, CGPointMake(160, 0));
    harness.wait(3);
    EXPECT_FALSE(scroll.isDecelerating());
    EXPECT_TRUE(CGRectIsEmpty(scroll.verticalIndicatorRect()));
}

TEST(UIScrollView, DefaultModeTimersWaitWhileContentIsDraggedOrCoastsAndCommonModeTimersKeepFiring)
{
    AppHarness harness;
    ScrollScene scene(CGSizeMake(320, 3000));
    int plainFires = 0, commonFires = 0;
    bool delayedCallRan = false;
    auto owner = std::make_shared<int>(0);
    auto plain = NSTimer::scheduledTimerWithTimeInterval(0.1, [&](NSTimer&) { ++plainFires; }, true);
    auto common = NSTimer::timerWithTimeInterval(0.1, [&](NSTimer&) { ++commonFires; }, true);
    NSRunLoop::main().addTimer(common, NSRunLoopCommonModes);
    PerformRequest::performAfterDelay(owner, 0.25, [&] { delayedCallRan = true; });

    // A finger drags the content and then rests on it for a second.
    auto& app = UIApplication::sharedApplication();
    CGPoint from = AppHarness::screenCentre(*scene.scroll);
    ASSERT_TRUE(app.sendTouch(1, UITouchPhase::Began, from));
    for (int i = 1; i <= 4; ++i)
        app.sendTouch(1, UITouchPhase::Moved, CGPointMake(from.x, from.y - 10 * i));
    ASSERT_TRUE(scene.scroll->isDragging());
    EXPECT_EQ(NSRunLoop::main().currentMode(), UITrackingRunLoopMode);
    harness.wait(1.0);
    EXPECT_EQ(plainFires, 0) << "a default-mode timer does not move content under the finger";
    EXPECT_FALSE(delayedCallRan);
    EXPECT_EQ(commonFires, 10);
    // Lifted without a throw: what waited fires at once, a repeating timer once for the periods missed.
    app.sendTouch(1, UITouchPhase::Stationary, CGPointMake(from.x, from.y - 40));
    app.sendTouch(1, UITouchPhase::Ended, CGPointMake(from.x, from.y - 40));
    EXPECT_FALSE(scene.scroll->isDecelerating());
    EXPECT_EQ(NSRunLoop::main().currentMode(), NSDefaultRunLoopMode);
    harness.runUntilIdle();
    EXPECT_EQ(plainFires, 1);
    EXPECT_TRUE(delayedCallRan);
    harness.wait(0.1);
    EXPECT_EQ(plainFires, 2);

    // Thrown content coasts in the tracking mode too.
    harness.drag(from, CGPointMake(from.x, from.y - 200), 5);
    ASSERT_TRUE(scene.scroll->isDecelerating());
    int before = plainFires, commonBefore = commonFires;
    harness.wait(0.3);
    EXPECT_EQ(plainFires, before);
    EXPECT_GE(commonFires, commonBefore + 3);
    for (int i = 0; i < 600 && scene.scroll->isDecelerating(); ++i)
        harness.wait(1.0 / 60);
    EXPECT_FALSE(scene.scroll->isDecelerating());
    EXPECT_GT(plainFires, before);
    plain->invalidate();
    common->invalidate();
}

// A rate without friction (1, as list screens set it) must not make a fling coast for ever: each throw comes to
// rest within the content, leaves the tracking mode and lets the next drag and a tap on the content through.
TEST(UIScrollView, AFlingAtTheRateWithoutFrictionComesToRestAndTheNextDragAndTapWork)
{
    AppHarness harness;
    ScrollScene scene(CGSizeMake(320, 6000));
    scene.scroll->setDecelerationRate(1.0);
    int taps = 0;
    auto button = std::make_shared<UIButton>(CGRectMake(0, 0, 320, 6000), UIButtonType::Custom);
    button->addTarget(UIControl::Action([&](UIControl*) { ++taps; }), UIControlEventTouchUpInside);
    scene.scroll->addSubview(button);
    double last = scene.scroll->contentOffset().y;
    const double low = scene.scroll->minimumContentOffset().y, high = scene.scroll->maximumContentOffset().y;
    for (int fling = 0; fling < 3; ++fling) {
        SCOPED_TRACE(fling);
        harness.dragBy(*scene.scroll, 0, -60);
        EXPECT_FALSE(scene.scroll->isDecelerating());
        EXPECT_FALSE(scene.scroll->isDragging());
        EXPECT_EQ(NSRunLoop::main().currentMode(), NSDefaultRunLoopMode);
        CGPoint offset = scene.scroll->contentOffset();
        EXPECT_EQ(offset.x, 0);
        EXPECT_GT(offset.y, last);
        EXPECT_GE(offset.y, low);
        EXPECT_LE(offset.y, high);
        last = offset.y;
        EXPECT_TRUE(harness.tap(*scene.scroll));
        harness.wait(0.5);
        EXPECT_EQ(taps, fling + 1);
    }
    // Thrown the other way, it coasts back as far.
    harness.dragBy(*scene.scroll, 0, 60);
    EXPECT_FALSE(scene.scroll->isDecelerating());
    EXPECT_LT(scene.scroll->contentOffset().y, last);
}

// The window host's wheel notch is a short drag whose moves come a fraction of a millisecond apart: it moves the
// content by its own length and throws nothing, however short the time between the moves.
TEST(UIScrollView, MovesInQuickSuccessionMoveTheContentWithoutThrowingIt)
{
    AppHarness harness;
    ScrollScene scene(CGSizeMake(320, 6000));
    auto& app = UIApplication::sharedApplication();
    const CGPoint from = AppHarness::screenCentre(*scene.scroll);
    for (int notch = 1; notch <= 2; ++notch) {
        SCOPED_TRACE(notch);
        ASSERT_TRUE(app.sendTouch(2, UITouchPhase::Began, from));
        for (int i = 1; i <= 4; ++i) {
            harness.clock().advance(0.0001);
            app.sendTouch(2, UITouchPhase::Moved, CGPointMake(from.x, from.y - 20 * i));
        }
        harness.clock().advance(0.0001);
        app.sendTouch(2, UITouchPhase::Ended, CGPointMake(from.x, from.y - 80));
        harness.runUntilIdle();
        EXPECT_FALSE(scene.scroll->isDecelerating());
        EXPECT_EQ(NSRunLoop::main().currentMode(), NSDefaultRunLoopMode);
        // The drag takes over after its first move, which only passes the threshold.
        EXPECT_EQ(scene.scroll->contentOffset().y, 60 * notch);
        harness.wait(1);
        EXPECT_EQ(scene.scroll->contentOffset().y, 60 * notch);
    }
}

TEST(UIScrollView, ATapOnTheStatusBarScrollsTheOneScrollViewThatAllowsItToTheTop)
{
    AppHarness harness;
    ScrollScene scene(CGSizeMake(320, 3000));
    scene.scroll->setContentInset(UIEdgeInsetsMake(10, 0, 0, 0));
    scene.scroll->setContentOffset(CGPointMake(0, 900));
    // A button under the status bar does not get the tap.
    auto under = UIButton::buttonWithType(UIButtonType::Custom);
    under->setFrame(CGRectMake(0, 0, 320, 20));
    int pressed = 0;
    under->addTarget(UIControl::Action(std::weak_ptr<const void>(under), [&](UIControl*) { ++pressed; }), UIControlEventTouchUpInside);
    scene.window->rootViewController()->view()->addSubview(under);
    harness.runUntilIdle();

    EXPECT_TRUE(harness.tapAt(CGPointMake(160, 10)));
    EXPECT_EQ(scene.scroll->contentOffset().y, -10);
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(scene.recorder->events.back(), "scroll");

    // Two candidates on screen: the front-most one scrolls; one that opts out, or is hidden, is passed over.
    auto second = std::make_shared<UIScrollView>(CGRectMake(0, 430, 320, 100));
    second->setContentSize(CGSizeMake(320, 500));
    second->setContentOffset(CGPointMake(0, 200));
    scene.window->rootViewController()->view()->addSubview(second);
    scene.scroll->setContentOffset(CGPointMake(0, 900));
    harness.tapAt(CGPointMake(160, 10));
    EXPECT_EQ(second->contentOffset().y, 0);
    EXPECT_EQ(scene.scroll->contentOffset().y, 900);
    second->setContentOffset(CGPointMake(0, 200));
    second->setScrollsToTop(false);
    harness.tapAt(CGPointMake(160, 10));
    EXPECT_EQ(second->contentOffset().y, 200);
    EXPECT_EQ(scene.scroll->contentOffset().y, -10);
    scene.scroll->setContentOffset(CGPointMake(0, 900));
    scene.scroll->setHidden(true);
    EXPECT_FALSE(UIApplication::sharedApplication().statusBarTapped());
    EXPECT_EQ(scene.scroll->contentOffset().y, 900);
}

}

// A text view's content ends where its text does, whatever size was set on it by hand: a drag past the
// last line rubber-bands and springs back to it, every time, and a text shorter than the view stays put.
TEST(UITextView, TheContentEndsWithTheTextAndADragPastItSpringsBackToTheLastLine)
{
    AppHarness harness;
    auto window = std::make_shared<UIWindow>();
    auto controller = std::make_shared<UIViewController>();
    std::string lines;
    for (int i = 0; i < 20; ++i)
        lines += "第" + std::to_string(i) + "行 的说明文字\n";
    auto text = std::make_shared<UITextView>(CGRectMake(10, 20, 300, 200));
    text->setText(lines);
    text->setFont(UIFont::systemFontOfSize(16));
    text->setEditable(false);
    auto shortText = std::make_shared<UITextView>(CGRectMake(10, 240, 300, 200));
    shortText->setText("一行");
    shortText->setEditable(false);
    const double needed = text->sizeThatFits(CGSizeMake(300, 0)).height;
    ASSERT_GT(needed, 400);
    // Sizes set by hand, far past the text, as a screen may do before the view is shown.
    text->setContentSize(CGSizeMake(300, needed + 600));
    shortText->setContentSize(CGSizeMake(300, 800));
    controller->view()->addSubview(text);
    controller->view()->addSubview(shortText);
    window->setRootViewController(controller);
    window->makeKeyAndVisible();
    harness.runUntilIdle();
    EXPECT_EQ(text->contentSize().height, needed);
    EXPECT_LT(shortText->contentSize().height, 200);

    const double end = needed - 200;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Slow drags up the view until well past the end, then a fling past it: all rest on the last line.
        for (double dragged = 0; dragged < needed + 300; dragged += 180)
            harness.dragFrom(CGPointMake(160, 210), 0, -180, false);
        harness.runUntilIdle();
        EXPECT_FALSE(text->isDragging() || text->isDecelerating());
        EXPECT_EQ(text->contentOffset().y, end);
        harness.dragFrom(CGPointMake(160, 210), 0, -180, true);
        harness.runUntilIdle();
        EXPECT_EQ(text->contentOffset().y, end);
        harness.dragFrom(CGPointMake(160, 430), 0, -180, true);
        harness.runUntilIdle();
        EXPECT_EQ(shortText->contentOffset().y, 0);
        for (double dragged = 0; dragged < needed + 300; dragged += 180)
            harness.dragFrom(CGPointMake(160, 30), 0, 180, true);
        harness.runUntilIdle();
        EXPECT_EQ(text->contentOffset().y, 0);
    }

    // Content at rest past a size set by hand comes back to the last line with the next layout pass.
    text->setContentSize(CGSizeMake(300, needed + 600));
    text->setContentOffset(CGPointMake(0, needed + 300));
    harness.runUntilIdle();
    EXPECT_EQ(text->contentSize().height, needed);
    EXPECT_EQ(text->contentOffset().y, end);
}
