// The drawer container: opening and closing in code and by gestures the masks allow, the left
// controller's appearance events, replacing the centre, and the visual-state callback.
#include "platform/foundation/ManualClock.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/services/DrawerController.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes each appearance event as "name.event" into a log that several screens share, so one
// comparison covers the order between controllers as well as within one.
class LoggingScreen : public UIViewController {
public:
    LoggingScreen(std::string name, std::vector<std::string>& log)
        : m_name(std::move(name))
        , m_log(log)
    {
    }
    void viewWillAppear(bool) override { m_log.push_back(m_name + ".viewWillAppear"); }
    void viewDidAppear(bool) override { m_log.push_back(m_name + ".viewDidAppear"); }
    void viewWillDisappear(bool) override { m_log.push_back(m_name + ".viewWillDisappear"); }
    void viewDidDisappear(bool) override { m_log.push_back(m_name + ".viewDidDisappear"); }

private:
    std::string m_name;
    // A reference, so the log must outlive the screen. The fixture declares its log ahead of the
    // screens, and members are destroyed in reverse order.
    std::vector<std::string>& m_log;
};

using Log = std::vector<std::string>;

class DrawerControllerTest : public ::testing::Test {
protected:
    // Home sits in a navigation controller as the centre and the menu is the left drawer. The log
    // is cleared after the first showing has settled, so a test sees only the events it causes
    // itself.
    void SetUp() override
    {
        NSRunLoop::resetForTesting();
        UIApplication::resetForTesting();
        UIScreen::resetForTesting();
        clock = ManualClock::install();
        menu = std::make_shared<LoggingScreen>("Menu", log);
        home = std::make_shared<LoggingScreen>("Home", log);
        drawer = std::make_shared<DrawerController>(std::make_shared<UINavigationController>(home), menu);
        window = std::make_shared<UIWindow>();
        window->setRootViewController(drawer);
        window->makeKeyAndVisible();
        settle();
        log.clear();
    }
    // The window goes before the drawer it shows, and both before the run loop is reset. The menu
    // and home stay with the fixture until it is destroyed.
    void TearDown() override
    {
        window.reset();
        drawer.reset();
        NSRunLoop::resetForTesting();
        Clock::setCurrent(std::make_shared<SystemClock>());
    }
    // Run-loop work can ask for layout and layout can post more work, so the two alternate for ten
    // rounds. The clock does not move here: a caller that wants an animation to end must advance
    // it first.
    void settle()
    {
        for (int i = 0; i < 10; ++i) {
            NSRunLoop::main().runUntilIdle();
            UIApplication::sharedApplication().layoutWindows();
        }
    }
    // A finger pulled from one point to another in 10 steps of 16 ms, then lifted; the animation then ends.
    void pan(CGPoint from, CGPoint to)
    {
        window->sendTouch(1, UITouchPhase::Began, from);
        for (int i = 1; i <= 10; ++i) {
            clock->advance(0.016);
            // Evenly spaced points: from x 100 to 260 each step is 16 points in 16 ms, or 1000
            // points a second, which makes this a fast pan.
            window->sendTouch(1, UITouchPhase::Moved, { from.x + (to.x - from.x) * i / 10, from.y + (to.y - from.y) * i / 10 });
        }
        window->sendTouch(1, UITouchPhase::Ended, to);
        // One second outlasts the drawer's animation, so the callers look at its final state.
        clock->advance(1);
        settle();
    }
    // No time and no movement between touch and lift, so this can only be a tap. The second that
    // follows lets whatever it started finish.
    void tapAt(CGPoint p)
    {
        window->sendTouch(1, UITouchPhase::Began, p);
        window->sendTouch(1, UITouchPhase::Ended, p);
        clock->advance(1);
        settle();
    }
    bool isOpen() const { return drawer->openSide() == DrawerSide::Left; }
    // Hands over the events and leaves the log empty, so each check covers only what happened
    // since the one before.
    std::vector<std::string> takeLog() { return std::exchange(log, {}); }

    std::shared_ptr<ManualClock> clock;
    std::vector<std::string> log;
    std::shared_ptr<LoggingScreen> menu, home;
    std::shared_ptr<DrawerController> drawer;
    std::shared_ptr<UIWindow> window;
};

TEST_F(DrawerControllerTest, ToggleMovesTheCentreAndTellsTheMenuAfterTheAnimation)
{
    std::vector<double> states;
    // Collects the fraction passed to the visual-state block; the last value must be 1 once the
    // drawer is open and 0 once it is closed.
    drawer->setDrawerVisualStateBlock([&](DrawerController&, DrawerSide, double p) { states.push_back(p); });
    bool done = false;
    drawer->toggleDrawerSide(DrawerSide::Left, true, [&](bool finished) { done = finished; });
    // Only the "will" event comes with the call. The "did" event and the completion both wait for
    // the clock to pass the animation's duration.
    EXPECT_EQ(takeLog(), (Log { "Menu.viewWillAppear" }));
    EXPECT_EQ(drawer->centerViewController()->view()->superview()->frame().origin.x, 200) << "new values apply at once";
    EXPECT_EQ(menu->view()->frame().size.width, 200);
    EXPECT_FALSE(done);
    clock->advance(DrawerController::kAnimationDuration);
    settle();
    EXPECT_TRUE(done);
    EXPECT_TRUE(isOpen());
    EXPECT_EQ(takeLog(), (Log { "Menu.viewDidAppear" }));
    EXPECT_EQ(states.back(), 1);

    // Without animation everything happens inside the call: both events, the last visual state and
    // the removal of the menu's view are checked with no settle().
    drawer->toggleDrawerSide(DrawerSide::Left, false);
    EXPECT_EQ(takeLog(), (Log { "Menu.viewWillDisappear", "Menu.viewDidDisappear" }));
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(states.back(), 0);
    EXPECT_EQ(menu->view()->superview(), nullptr) << "the closed drawer's view leaves the window";
    EXPECT_TRUE(home->isVisible()) << "the centre does not disappear behind the drawer";
}

TEST_F(DrawerControllerTest, ReplacingTheCentreClosesTheDrawerAndReleasesTheOldStack)
{
    // The menu's own opening events are thrown away here, so the next log starts with the
    // replacement.
    drawer->openDrawerSide(DrawerSide::Left, false);
    takeLog();
    auto next = std::make_shared<LoggingScreen>("Next", log);
    std::weak_ptr<UIViewController> oldStack = drawer->centerViewController();
    std::weak_ptr<UIViewController> oldHome = home;
    // The fixture's reference to home must go too, or the old screen could not expire at the end
    // whatever the drawer did.
    home.reset();
    bool closed = false;
    drawer->setCenterViewController(std::make_shared<UINavigationController>(next), true, [&](bool) { closed = true; });
    // The centres change places at once although the call is animated: Home and Next have all four
    // of their events before the menu starts to leave. Only the drawer's closing takes time, so
    // the menu's "did" event and the completion are still to come.
    EXPECT_EQ(takeLog(), (Log { "Home.viewWillDisappear", "Next.viewWillAppear", "Home.viewDidDisappear", "Next.viewDidAppear", "Menu.viewWillDisappear" }));
    EXPECT_FALSE(closed);
    clock->advance(DrawerController::kAnimationDuration);
    settle();
    EXPECT_TRUE(closed);
    EXPECT_EQ(takeLog(), (Log { "Menu.viewDidDisappear" }));
    EXPECT_TRUE(oldStack.expired());
    EXPECT_TRUE(oldHome.expired());
    EXPECT_EQ(next->view()->window(), window.get());
}

// A closed drawer stays as the new centre leaves it: a centre that opens the drawer as it appears keeps it open.
TEST_F(DrawerControllerTest, ReplacingTheCentreOfAClosedDrawerLeavesWhatTheNewCentreDid)
{
    // Opens the drawer from inside viewDidAppear, that is, while setCenterViewController is still
    // at work on the replacement.
    class OpensOnAppearing : public UIViewController {
    public:
        explicit OpensOnAppearing(DrawerController& drawer) : m_drawer(drawer) { }
        void viewDidAppear(bool) override { m_drawer.openDrawerSide(DrawerSide::Left, true); }

    private:
        DrawerController& m_drawer;
    };
    bool done = false;
    drawer->setCenterViewController(std::make_shared<UINavigationController>(std::make_shared<OpensOnAppearing>(*drawer)), true,
        [&](bool finished) { done = finished; });
    // The drawer was closed, so the replacement has nothing to animate and completes with no time
    // passed. The opening that the new centre began must carry on past it, and the menu's events
    // follow Home's.
    EXPECT_TRUE(done);
    clock->advance(DrawerController::kAnimationDuration);
    settle();
    EXPECT_EQ(drawer->openSide(), DrawerSide::Left);
    EXPECT_EQ(takeLog(), (Log { "Home.viewWillDisappear", "Home.viewDidDisappear", "Menu.viewWillAppear", "Menu.viewDidAppear" }));
}

// Where a gesture starts and which mask bits it matches (centre closed; bar below the 20-point status bar).
TEST_F(DrawerControllerTest, GestureRegionsFollowTheMaskBits)
{
    // The bits are compared as a whole, so a region that reports one bit too many fails as well.
    // The point (10, 40) is near the left edge and on the bar, and a pan there counts as the bar
    // alone.
    struct Case {
        CGPoint point;
        bool pan;
        unsigned bits;
    } cases[] = {
        { { 160, 40 }, true, DrawerGesturePanNavigationBar },
        { { 10, 40 }, true, DrawerGesturePanNavigationBar },
        { { 10, 300 }, true, DrawerGesturePanStrip | DrawerGesturePanStripNearEdge },
        { { 160, 300 }, true, DrawerGesturePanElsewhere },
        { { 160, 300 }, false, DrawerGestureTapCentre },
        { { 10, 300 }, false, DrawerGestureTapCentre | DrawerGestureTapStrip },
        { { 160, 40 }, false, 0 },
    };
    for (auto& c : cases)
        EXPECT_EQ(drawer->gestureRegionAt(c.point, c.pan), c.bits) << c.point.x << "," << c.point.y << (c.pan ? " pan" : " tap");
    // The open centre starts at x 200, so x 210 is 10 points into it: still the strip, as x 10 was
    // when closed, but no longer near the screen's edge. A tap on the drawer itself, at x 100,
    // matches no bit.
    drawer->openDrawerSide(DrawerSide::Left, false);
    EXPECT_EQ(drawer->gestureRegionAt({ 210, 300 }, true), unsigned(DrawerGesturePanStrip)) << "the strip moves with the centre, away from the edge";
    EXPECT_EQ(drawer->gestureRegionAt({ 100, 300 }, true), unsigned(DrawerGesturePanElsewhere)) << "a pan on the drawer itself";
    EXPECT_EQ(drawer->gestureRegionAt({ 100, 300 }, false), 0u);
}

TEST_F(DrawerControllerTest, PanOnTheBarOpensOnlyWhenTheMasksAllow)
{
    pan({ 100, 40 }, { 260, 40 });
    EXPECT_FALSE(isOpen()) << "masks 0: no swiping";
    EXPECT_TRUE(takeLog().empty());

    // As the steps below show, 14 lets pans on the bar and in the strip open the drawer but not
    // pans elsewhere. 126 lets a tap on the centre or a pan on the drawer itself close it.
    drawer->setOpenDrawerGestureModeMask(14);
    drawer->setCloseDrawerGestureModeMask(126);
    // Comes after the masks are set, so this pan fails because of where it starts and not because
    // swiping is off altogether.
    pan({ 160, 300 }, { 300, 300 });
    EXPECT_FALSE(isOpen()) << "a pan in the middle of the screen is not in the open mask 14";

    pan({ 100, 40 }, { 260, 40 });
    EXPECT_TRUE(isOpen());
    EXPECT_EQ(takeLog(), (Log { "Menu.viewWillAppear", "Menu.viewDidAppear" }));

    // With the drawer open the centre covers x 200 and beyond, so 260 is on the centre.
    tapAt({ 260, 300 });
    EXPECT_FALSE(isOpen()) << "a tap on the centre closes with mask 126";
    EXPECT_EQ(takeLog(), (Log { "Menu.viewWillDisappear", "Menu.viewDidDisappear" }));

    pan({ 5, 300 }, { 180, 300 });
    EXPECT_TRUE(isOpen()) << "a pan in the strip";
    // Starts at x 150, left of the centre's edge at 200, so the finger is on the menu itself.
    pan({ 150, 300 }, { 20, 300 });
    EXPECT_FALSE(isOpen()) << "any pan closes with mask 126";

    drawer->setCloseDrawerGestureModeMask(0);
    // Opening in code does not ask the masks. The tap and the pan that follow start on the centre,
    // where a tap closed the drawer before, and neither may close it now.
    drawer->openDrawerSide(DrawerSide::Left, false);
    tapAt({ 260, 300 });
    pan({ 260, 300 }, { 20, 300 });
    EXPECT_TRUE(isOpen()) << "close mask 0 keeps the drawer open";
}

TEST_F(DrawerControllerTest, AShortSlowPanSettlesBackAndTellsTheMenuItDisappeared)
{
    drawer->setOpenDrawerGestureModeMask(14);
    window->sendTouch(1, UITouchPhase::Began, { 100, 40 });
    // Four moves of 15 points, 0.2 s apart: 75 points a second over 60 points in all. That is too
    // slow for a flick and short of half the drawer's 200 points.
    for (int i = 1; i <= 4; ++i) {
        clock->advance(0.2);
        window->sendTouch(1, UITouchPhase::Moved, { 100.0 + 15 * i, 40 });
    }
    EXPECT_EQ(drawer->centerViewController()->view()->superview()->frame().origin.x, 60) << "the centre follows the finger";
    window->sendTouch(1, UITouchPhase::Ended, { 160, 40 });
    clock->advance(1);
    settle();
    EXPECT_FALSE(isOpen());
    // The menu was told that it would appear when the drag began, so it must be told that it
    // leaves again. It never came fully in, so there is no viewDidAppear.
    EXPECT_EQ(takeLog(), (Log { "Menu.viewWillAppear", "Menu.viewWillDisappear", "Menu.viewDidDisappear" }));
}

TEST_F(DrawerControllerTest, ButtonsInTheBarStillWorkWhenNotPanned)
{
    // Pans on the bar are switched on first; otherwise the test would not show that the pan
    // gesture leaves taps to the button.
    drawer->setOpenDrawerGestureModeMask(14);
    int presses = 0;
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(CGRectMake(0, 0, 44, 44));
    button->addTarget(UIControl::Action(std::function<void(UIControl*)>([&](UIControl*) { ++presses; })), UIControlEventTouchUpInside);
    auto nav = std::dynamic_pointer_cast<UINavigationController>(drawer->centerViewController());
    nav->navigationBar().addSubview(button);
    // (22, 22) is the middle of the 44-point button.
    tapAt(button->convertPointToView({ 22, 22 }, nullptr));
    EXPECT_EQ(presses, 1) << "a tap in the bar is no pan";
}

}

namespace {

// The app's set-up: the drawer slides in from under the centre, opened by pans on the bar or the strip and
// closed by any pan or a tap; the centre's bar holds the drawer button. Layout runs between the finger's
// steps, as it does between frames in the window.
class SlidingDrawerTest : public DrawerControllerTest {
protected:
    // The base set-up must run first, since it makes the drawer that is configured here. The
    // button sits in the bar of the centre's navigation controller, so it moves sideways with the
    // centre.
    void SetUp() override
    {
        DrawerControllerTest::SetUp();
        drawer->setDrawerVisualStateBlock(DrawerController::slideVisualStateBlock());
        drawer->setOpenDrawerGestureModeMask(14);
        drawer->setCloseDrawerGestureModeMask(126);
        button = UIButton::buttonWithType(UIButtonType::Custom);
        button->setFrame(CGRectMake(0, 0, 44, 44));
        button->addTarget(UIControl::Action(std::function<void(UIControl*)>([this](UIControl*) {
            drawer->toggleDrawerSide(DrawerSide::Left, true);
        })),
            UIControlEventTouchUpInside);
        auto nav = std::dynamic_pointer_cast<UINavigationController>(drawer->centerViewController());
        nav->navigationBar().addSubview(button);
    }
    // The caller picks the speed as distance over steps times step time: 60 points in 4 steps of
    // 0.3 s is 50 points a second, 245 in 10 steps of 16 ms about 1500. Layout runs with the
    // finger down and again after the lift, before the clock moves, so a layout pass that upset
    // the drag or the starting animation would show.
    void slowPan(CGPoint from, double dx, int steps, double stepSeconds)
    {
        window->sendTouch(1, UITouchPhase::Began, from);
        settle();
        for (int i = 1; i <= steps; ++i) {
            clock->advance(stepSeconds);
            window->sendTouch(1, UITouchPhase::Moved, { from.x + dx * i / steps, from.y });
            settle();
        }
        window->sendTouch(1, UITouchPhase::Ended, { from.x + dx, from.y });
        settle();
        clock->advance(1);
        settle();
    }
    // The position is worked out at each press, because the button stands 200 points further right
    // while the drawer is open.
    void pressDrawerButton() { tapAt(button->convertPointToView({ 22, 22 }, nullptr)); }
    // Fully open or fully closed, the menu resting at the left edge when open (drawn there too, once the
    // animations are over), and the centre beside it.
    void expectSettled(const std::string& step)
    {
        SCOPED_TRACE(step);
        EXPECT_FALSE(drawer->isAnimating());
        // The centre's view stays put within its container; the container is what slides, so its x
        // is the one to read.
        double centreX = drawer->centerViewController()->view()->superview()->frame().origin.x;
        if (isOpen()) {
            EXPECT_EQ(centreX, 200);
            EXPECT_EQ(menu->view()->frame(), CGRectMake(0, 0, 200, 568));
            // The frame holds the value that was set and the presentation frame what is drawn. The
            // slide effect moves the menu, so a leftover offset could show in one and not in the
            // other.
            EXPECT_EQ(menu->view()->presentationFrame(), CGRectMake(0, 0, 200, 568));
        } else {
            EXPECT_EQ(centreX, 0);
            // A closed drawer has no menu view in the window, so there is no menu frame to
            // compare.
            EXPECT_EQ(menu->view()->superview(), nullptr);
        }
    }
    std::shared_ptr<UIButton> button;
};

TEST_F(SlidingDrawerTest, EveryOpeningLeavesTheMenuInPlaceAndTheButtonToggles)
{
    // Either distance or speed can open the drawer. The last row moves 40 of 200 points, but in 32
    // ms, or 1250 points a second, and opens; the third moves further, 60 points, at 50 a second
    // and falls back.
    struct Swipe {
        CGPoint from;
        double dx;
        int steps;
        double stepSeconds;
        bool opens;
    } opens[] = {
        { { 5, 300 }, 245, 10, 0.016, true }, // a long fast swipe from the edge
        { { 100, 40 }, 160, 10, 0.016, true }, // along the bar
        { { 5, 300 }, 60, 4, 0.3, false }, // short and slow: falls back
        { { 5, 300 }, 150, 15, 0.2, true }, // slow past half way
        { { 5, 300 }, 200, 20, 0.2, true }, // slow to exactly the full width: nothing left to animate
        { { 100, 40 }, 40, 2, 0.016, true }, // a short flick
    };
    // Each round repeats all the swipes on the same drawer and closes in its own way, so anything
    // one step leaves behind reaches the next. Round 0 closes with a fast swipe, round 1 with a
    // slow one of 120 points that takes the centre from 200 to 80, under half way, and round 2
    // with a tap.
    for (int round = 0; round < 3; ++round) {
        for (auto& s : opens) {
            std::string what = "swipe of " + std::to_string(int(s.dx)) + " in " + std::to_string(s.steps) + " steps";
            slowPan(s.from, s.dx, s.steps, s.stepSeconds);
            EXPECT_EQ(isOpen(), s.opens) << what;
            expectSettled(what);
            // A swipe that fell back has left the drawer closed, which is where the next one has
            // to start.
            if (!isOpen())
                continue;
            pressDrawerButton();
            EXPECT_FALSE(isOpen()) << "the drawer button closes what " << what << " opened";
            expectSettled("closed by the button");
            pressDrawerButton();
            EXPECT_TRUE(isOpen());
            expectSettled("opened by the button");
            // Closing by swipes of several lengths and speeds, or a tap on the centre.
            if (round == 0)
                slowPan({ 250, 300 }, -200, 10, 0.016);
            else if (round == 1)
                slowPan({ 150, 40 }, -120, 12, 0.2);
            else
                tapAt({ 260, 300 });
            EXPECT_FALSE(isOpen()) << "closed after " << what;
            expectSettled("closed");
        }
    }
}

TEST_F(SlidingDrawerTest, APressWhileTheDrawerMovesSendsItBackTheWayItCame)
{
    // Runs the interruption in both directions, the second time from a drawer opened without
    // animation.
    for (bool startOpen : { false, true }) {
        SCOPED_TRACE(startOpen ? "pressed while closing" : "pressed while opening");
        if (startOpen) {
            drawer->openDrawerSide(DrawerSide::Left, false);
            settle();
        }
        // Drops the events of getting to the starting side, so the log below holds only what the
        // two presses caused.
        takeLog();
        // Presses with no time after them: the second lands part of the way.
        auto pressAtOnce = [&] {
            // Read again for each press, since the first one has already moved the centre that
            // carries the button.
            CGPoint p = button->convertPointToView({ 22, 22 }, nullptr);
            window->sendTouch(1, UITouchPhase::Began, p);
            window->sendTouch(1, UITouchPhase::Ended, p);
            settle();
        };
        pressAtOnce();
        // Part of the animation only; the check on isAnimating proves that the second press really
        // interrupts a movement.
        clock->advance(0.1);
        settle();
        EXPECT_TRUE(drawer->isAnimating());
        pressAtOnce();
        clock->advance(1);
        settle();
        EXPECT_EQ(isOpen(), startOpen) << "back where it started";
        expectSettled("after the second press");
        // The menu heard it leave as often as come, and ends as the drawer does.
        Log expected = startOpen ? Log { "Menu.viewWillDisappear", "Menu.viewWillAppear", "Menu.viewDidAppear" }
                                 : Log { "Menu.viewWillAppear", "Menu.viewWillDisappear", "Menu.viewDidDisappear" };
        // The interrupted move has its "will" event but no "did", because it never finished; only
        // the way back brings one.
        EXPECT_EQ(takeLog(), expected);
        // The next press works from the settled side.
        pressDrawerButton();
        clock->advance(1);
        settle();
        EXPECT_EQ(isOpen(), !startOpen);
        expectSettled("after the third press");
        // The first pass ends open after its third press, and the second pass sets up its own
        // start, so each leaves the drawer closed.
        if (isOpen()) {
            drawer->closeDrawerAnimated(false);
            settle();
        }
    }
}

TEST_F(SlidingDrawerTest, APanThatTakesOverARunningAnimationStillSettles)
{
    pressDrawerButton();
    clock->advance(0.1); // half way through opening
    // The finger goes back 30 points in 0.9 s while the drawer is still opening. The side it lands
    // on is not checked, only that it rests fully on one with no animation left.
    slowPan({ 100, 40 }, -30, 3, 0.3);
    expectSettled("a slow short pan back during the opening");
    pressDrawerButton();
    clock->advance(0.1);
    // 100 points in 80 ms is 1250 points a second to the right, so the flick must win over the
    // closing that the button had started.
    slowPan({ 100, 40 }, 100, 5, 0.016);
    EXPECT_TRUE(isOpen());
    expectSettled("a fast pan during the closing");
}

}
