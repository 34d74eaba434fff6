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
    void touchesBegan(const UITouchSet&, UIEvent*) override { events.push_back("began"); }
    void touchesMoved(const UITouchSet&, UIEvent*) override { note("moved"); }
    void touchesEnded(const UITouchSet&, UIEvent*) override { events.push_back("ended"); }
    void touchesCancelled(const UITouchSet&, UIEvent*) override { events.push_back("cancelled"); }
    void note(const std::string& e)
    {
        if (events.empty() || events.back() != e)
            events.push_back(e);
    }
    std::vector<std::string> events;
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
