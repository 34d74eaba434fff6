// A scroll view that delays content touches holds a finger from its content for a moment: a quick
// scroll never reaches the content, a tap or a resting finger does, and a later scroll cancels it.
#include "tests/support/AppHarness.h"

#include "platform/ui/UIApplication.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TouchLog : public UIView {
public:
    using UIView::UIView;
    void touchesBegan(const UITouchSet& touches, UIEvent*) override
    {
        events.push_back("began");
        places.push_back(anyTouch(touches)->locationInView(nullptr));
    }
    void touchesMoved(const UITouchSet& touches, UIEvent*) override
    {
        note("moved");
        places.push_back(anyTouch(touches)->locationInView(nullptr));
    }
    void touchesEnded(const UITouchSet&, UIEvent*) override { events.push_back("ended"); }
    void touchesCancelled(const UITouchSet&, UIEvent*) override { events.push_back("cancelled"); }
    void note(const std::string& e)
    {
        if (events.empty() || events.back() != e)
            events.push_back(e);
    }
    std::vector<std::string> events;
    // Where the finger was at each began and move the view heard, in window coordinates.
    std::vector<CGPoint> places;
};

struct Scene {
    Scene()
    {
        scroll = std::make_shared<UIScrollView>(CGRectMake(0, 20, 320, 400));
        scroll->setContentSize(CGSizeMake(320, 3000));
        content = std::make_shared<TouchLog>(CGRectMake(20, 100, 280, 60));
        scroll->addSubview(content);
        auto controller = std::make_shared<UIViewController>();
        controller->view()->addSubview(scroll);
        window->setRootViewController(controller);
        window->makeKeyAndVisible();
    }
    std::shared_ptr<UIScrollView> scroll;
    std::shared_ptr<TouchLog> content;
    std::shared_ptr<UIWindow> window { std::make_shared<UIWindow>() };
};

constexpr int kFinger = 7;
const CGPoint kStart = CGPointMake(160, 150);

void send(UITouchPhase phase, double dy = 0)
{
    UIApplication::sharedApplication().sendTouch(kFinger, phase, CGPointMake(kStart.x, kStart.y + dy));
}

// Moves the finger up in steps far enough to scroll.
void scrollUp()
{
    for (int i = 1; i <= 6; ++i)
        send(UITouchPhase::Moved, -10.0 * i);
}

}

TEST(ContentTouchDelay, TheContentSeesATouchOnlyWhenItIsNotAQuickScroll)
{
    struct Case {
        const char* name;
        bool delays;
        double restFirst; // seconds the finger rests before anything else
        bool scrolls;
        std::vector<std::string> beforeLift; // what the content has seen just before the finger lifts
        std::vector<std::string> atEnd;
    };
    const std::vector<Case> cases {
        { "quick tap: held began delivered with the lift", true, 0, false, {}, { "began", "ended" } },
        { "resting finger: began after the hold", true, 0.2, false, { "began" }, { "began", "ended" } },
        { "quick scroll: content never hears of it", true, 0, true, {}, {} },
        { "scroll after the hold: content touch cancelled", true, 0.2, true, { "began", "moved", "cancelled" }, { "began", "moved", "cancelled" } },
        { "no delay: began at once, scroll cancels", false, 0, true, { "began", "moved", "cancelled" }, { "began", "moved", "cancelled" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppHarness harness;
        Scene scene;
        scene.scroll->setDelaysContentTouches(c.delays);
        send(UITouchPhase::Began);
        harness.runUntilIdle();
        if (c.delays) {
            EXPECT_TRUE(scene.content->events.empty()) << "held at first";
        }
        if (c.restFirst > 0) {
            harness.wait(0.1);
            EXPECT_TRUE(scene.content->events.empty()) << "still held before the delay runs out";
            harness.wait(c.restFirst - 0.1);
        }
        if (c.scrolls)
            scrollUp();
        EXPECT_EQ(scene.content->events, c.beforeLift);
        send(UITouchPhase::Ended, c.scrolls ? -60 : 0);
        harness.wait(1);
        EXPECT_EQ(scene.content->events, c.atEnd);
        if (c.scrolls) {
            EXPECT_GT(scene.scroll->contentOffset().y, 20);
        } else {
            EXPECT_EQ(scene.scroll->contentOffset().y, 0);
        }
    }
}

TEST(ContentTouchDelay, AHeldTouchCalledOffNeverReachesTheContentAndItsTimerStaysQuiet)
{
    AppHarness harness;
    Scene scene;
    send(UITouchPhase::Began);
    scene.window->cancelAllTouches();
    harness.wait(0.5);
    EXPECT_TRUE(scene.content->events.empty());
    // The next tap is delivered whole.
    send(UITouchPhase::Began);
    send(UITouchPhase::Ended);
    std::vector<std::string> expected { "began", "ended" };
    EXPECT_EQ(scene.content->events, expected);
}

// A finger that moves during the hold without starting a scroll (too little, or sideways in a list that
// scrolls up and down) reaches the content as it went: begun where it landed, then each move, whether
// the hold ran out first or the finger lifted first; the place it lifts at is the end's.
TEST(ContentTouchDelay, AHeldFingerThatMovedReachesTheContentAsItWent)
{
    for (double rest : { 0.0, 0.2 }) {
        SCOPED_TRACE(rest > 0 ? "hold ran out" : "lifted within the hold");
        AppHarness harness;
        Scene scene;
        send(UITouchPhase::Began);
        UIApplication::sharedApplication().sendTouch(kFinger, UITouchPhase::Moved, CGPointMake(kStart.x - 30, kStart.y + 4));
        UIApplication::sharedApplication().sendTouch(kFinger, UITouchPhase::Moved, CGPointMake(kStart.x - 50, kStart.y + 6));
        harness.wait(rest);
        EXPECT_EQ(scene.content->events.empty(), rest == 0) << "held until the delay runs out";
        UIApplication::sharedApplication().sendTouch(kFinger, UITouchPhase::Ended, CGPointMake(kStart.x - 50, kStart.y + 6));
        harness.runUntilIdle();
        EXPECT_EQ(scene.content->events, (std::vector<std::string> { "began", "moved", "ended" }));
        const std::vector<CGPoint> went { kStart, CGPointMake(kStart.x - 30, kStart.y + 4), CGPointMake(kStart.x - 50, kStart.y + 6) };
        EXPECT_EQ(scene.content->places, went);
        EXPECT_EQ(scene.scroll->contentOffset().y, 0);
    }
}

// A finger that lands while the content glides only stops it, also in a scroll view that lets its
// content keep the touches a drag starts on (the report grid's data columns): the content hears nothing.
TEST(ContentTouchDelay, AFingerOnGlidingContentOnlyStopsItWhateverTheContentTouchRules)
{
    for (bool keepsContentTouches : { false, true }) {
        SCOPED_TRACE(keepsContentTouches ? "no delay, no cancelling" : "platform defaults");
        AppHarness harness;
        Scene scene;
        scene.scroll->setDelaysContentTouches(!keepsContentTouches);
        scene.scroll->setCanCancelContentTouches(!keepsContentTouches);
        scene.content->setFrame(CGRectMake(0, 0, 320, 3000));
        harness.flick(CGPointMake(160, 400), 0, -180);
        harness.wait(0.05);
        ASSERT_TRUE(scene.scroll->isDecelerating());
        scene.content->events.clear();

        ASSERT_TRUE(harness.tapAt(CGPointMake(160, 300)));
        EXPECT_FALSE(scene.scroll->isDecelerating());
        EXPECT_TRUE(scene.content->events.empty());
        // The next tap reaches the content.
        ASSERT_TRUE(harness.tapAt(CGPointMake(160, 300)));
        EXPECT_EQ(scene.content->events, (std::vector<std::string> { "began", "ended" }));
    }
}
