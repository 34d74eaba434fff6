// Screens on a navigation stack: when views load, the order of the appear/disappear calls, animated
// changes finishing on the run loop's clock, modal presentation, and the boxes a screen shows going
// with it.
#include "platform/foundation/ManualClock.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/ui/UIActionSheet.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDialogWindow.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Writes every life-cycle call as "<name>.<call>" into a shared log.
class LoggingScreen : public UIViewController {
public:
    // All screens of a test write into the same log, so the order of calls between two screens
    // shows as well as the order within one. The log is held by reference and must outlive the
    // screen.
    LoggingScreen(std::string name, std::vector<std::string>& log)
        : m_name(std::move(name))
        , m_log(log)
    {
        setTitle(m_name);
    }
    void loadView() override
    {
        // Logged before the base class does the loading, so the entry stands ahead of viewDidLoad.
        m_log.push_back(m_name + ".loadView");
        UIViewController::loadView();
    }
    // The animated flag is left out of the entries from here on, so an animated and a plain change
    // can be compared by order alone.
    void viewDidLoad() override { m_log.push_back(m_name + ".viewDidLoad"); }
    void viewWillAppear(bool) override { m_log.push_back(m_name + ".viewWillAppear"); }
    void viewDidAppear(bool) override { m_log.push_back(m_name + ".viewDidAppear"); }
    void viewWillDisappear(bool) override { m_log.push_back(m_name + ".viewWillDisappear"); }
    void viewDidDisappear(bool) override { m_log.push_back(m_name + ".viewDidDisappear"); }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

// Gives each test a fresh run loop, application and screen, and a clock that moves by hand. A test
// usually changes the stack, calls settle, perhaps advances the clock, and compares takeLog with
// the expected calls.
class UINavigationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        NSRunLoop::resetForTesting();
        UIApplication::resetForTesting();
        UIScreen::resetForTesting();
        // From here on time stands still until a test calls advance, so a transition can be
        // stopped and looked at half way.
        clock = ManualClock::install();
    }
    void TearDown() override
    {
        UIAlertView::resetForTesting();
        // The log is declared after the window and so is destroyed before it. Letting the window
        // go here means that its screens, which refer to the log, are released while the log still
        // exists.
        window.reset();
        NSRunLoop::resetForTesting();
        // The current clock is shared by the whole process; without this, later tests would run on
        // a clock nobody advances.
        Clock::setCurrent(std::make_shared<SystemClock>());
    }
    // Runs the loop and pending layout until both rest.
    void settle()
    {
        // Loop work can ask for layout and layout can post loop work, so the two alternate for a
        // fixed number of rounds. No time passes here: after settle an animated change has begun
        // but not ended.
        for (int i = 0; i < 20; ++i) {
            NSRunLoop::main().runUntilIdle();
            UIApplication::sharedApplication().layoutWindows();
        }
    }
    std::shared_ptr<LoggingScreen> screen(const std::string& name) { return std::make_shared<LoggingScreen>(name, log); }
    // The fixture's window keeps the stack on screen for the rest of the test. The root's loading
    // and appearance calls are already in the log on return, so a test that doesn't want them
    // calls takeLog first.
    std::shared_ptr<UINavigationController> showStack(std::shared_ptr<UIViewController> root)
    {
        auto nav = std::make_shared<UINavigationController>(root);
        window = std::make_shared<UIWindow>();
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        settle();
        return nav;
    }
    // Empties the log as it returns it, so each comparison sees only the calls made since the last
    // one.
    std::vector<std::string> takeLog() { return std::exchange(log, {}); }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<UIWindow> window;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(UINavigationTest, PushAndPopCallAppearanceInThePlatformOrder)
{
    auto a = screen("A");
    auto nav = showStack(a);
    EXPECT_EQ(takeLog(), (Log { "A.loadView", "A.viewDidLoad", "A.viewWillAppear", "A.viewDidAppear" }));

    auto b = screen("B");
    nav->pushViewController(b, false);
    EXPECT_TRUE(takeLog().empty()) << "nothing happens inside the push itself";
    settle();
    // The incoming view loads before the covered screen hears anything; then come both "will"
    // calls and both "did" calls, the outgoing screen first in each pair.
    EXPECT_EQ(takeLog(), (Log { "B.loadView", "B.viewDidLoad", "A.viewWillDisappear", "B.viewWillAppear", "A.viewDidDisappear", "B.viewDidAppear" }));
    EXPECT_EQ(nav->topViewController(), b);
    EXPECT_EQ(b->navigationController(), nav.get());
    EXPECT_EQ(b->view()->superview(), nav->view().get());
    EXPECT_EQ(a->view()->superview(), nullptr) << "the covered screen's view leaves the window";

    // The pop's returned pointer dies with its statement and b is reset next, so after the loop
    // has run only a reference left behind by the stack could keep the screen alive.
    std::weak_ptr<UIViewController> gone = b;
    EXPECT_EQ(nav->popViewControllerAnimated(false), b);
    b.reset();
    settle();
    EXPECT_EQ(takeLog(), (Log { "B.viewWillDisappear", "A.viewWillAppear", "B.viewDidDisappear", "A.viewDidAppear" }));
    EXPECT_TRUE(gone.expired()) << "a popped screen is released once off screen";
    EXPECT_EQ(a->view()->window(), window.get());
}

TEST_F(UINavigationTest, AnimatedChangesFinishAfterTheDurationOnTheClock)
{
    auto a = screen("A");
    auto nav = showStack(a);
    takeLog();
    auto b = screen("B");
    nav->pushViewController(b, true);
    settle();
    // The "will" calls come when the slide starts, the "did" calls wait for its end.
    EXPECT_EQ(takeLog(), (Log { "B.loadView", "B.viewDidLoad", "A.viewWillDisappear", "B.viewWillAppear" }));
    EXPECT_TRUE(nav->isTransitioning());
    // The slide lasts 0.35 seconds: at 0.3 nothing has ended yet, at 0.4 it has. Advancing the
    // clock delivers the calls by itself, with no settle in between.
    clock->advance(0.3);
    EXPECT_TRUE(takeLog().empty());
    clock->advance(0.1);
    EXPECT_EQ(takeLog(), (Log { "A.viewDidDisappear", "B.viewDidAppear" }));

    nav->popViewControllerAnimated(true);
    settle();
    EXPECT_EQ(takeLog(), (Log { "B.viewWillDisappear", "A.viewWillAppear" }));
    // A push during the pop's animation first completes the pop.
    auto c = screen("C");
    nav->pushViewController(c, false);
    settle();
    // The clock has not moved since the pop began, so the first two entries come from the push
    // ending that pop and not from its time running out. Only then is C loaded.
    EXPECT_EQ(takeLog(), (Log { "B.viewDidDisappear", "A.viewDidAppear", "C.loadView", "C.viewDidLoad", "A.viewWillDisappear",
                             "C.viewWillAppear", "A.viewDidDisappear", "C.viewDidAppear" }));
}

TEST_F(UINavigationTest, AnimatedPushAndPopSlideTheViewsWhileTheStackChangesAtOnce)
{
    auto a = screen("A");
    auto nav = showStack(a);
    auto b = screen("B");
    nav->pushViewController(b, true);
    settle();
    EXPECT_EQ(nav->topViewController(), b);
    double width = nav->view()->bounds().size.width;
    CGRect place = b->view()->frame();
    // frame() is where the view belongs, presentationFrame() where it is drawn at this moment of
    // the animation; the checks below follow the second.
    EXPECT_EQ(place.origin.x, 0) << "the model frame is the final one at once";
    EXPECT_DOUBLE_EQ(b->view()->presentationFrame().origin.x, width) << "drawn coming in from the right";
    EXPECT_DOUBLE_EQ(a->view()->presentationFrame().origin.x, 0);
    // Half way the ease in and out has covered half the distance; a quarter of the way, less than a quarter.
    clock->advance(0.35 / 4);
    // At an even speed the view would be at exactly 3/4 of the width; the slow start leaves it
    // further to the right.
    EXPECT_GT(b->view()->presentationFrame().origin.x, width * 3 / 4);
    clock->advance(0.35 / 4);
    EXPECT_NEAR(b->view()->presentationFrame().origin.x, width / 2, 0.5);
    // The covered view moves only 30 percent of the width to the left: for 320 points that is 96,
    // so 48 at half time.
    EXPECT_NEAR(a->view()->presentationFrame().origin.x, -std::round(width * 0.3) / 2, 0.5);
    EXPECT_EQ(b->view()->superview(), a->view()->superview()) << "both shown while they slide";
    auto& siblings = nav->view()->subviews();
    // A later subview is drawn over an earlier one, so the larger index is on top. siblings refers
    // to the live list, which lets the same check serve the pop further down.
    auto index = [&](const UIView* v) { return std::find_if(siblings.begin(), siblings.end(), [v](auto& s) { return s.get() == v; }) - siblings.begin(); };
    EXPECT_GT(index(b->view().get()), index(a->view().get())) << "the incoming screen over the covered one";
    // With the two quarters before, this makes up the full 0.35 seconds.
    clock->advance(0.35 / 2);
    EXPECT_DOUBLE_EQ(b->view()->presentationFrame().origin.x, 0);
    EXPECT_EQ(a->view()->superview(), nullptr);
    // The shift to the left belonged to the drawing only and leaves no trace in the frame.
    EXPECT_EQ(a->view()->frame(), place) << "off screen the covered view keeps its place";

    // A pop takes the top screen out to the right over the one it uncovers.
    nav->popViewControllerAnimated(true);
    settle();
    EXPECT_EQ(nav->topViewController(), a);
    clock->advance(0.35 / 2);
    settle();
    // The push in reverse: B is half way out to the right while A comes back from 48 points left,
    // with B still on top.
    EXPECT_NEAR(b->view()->presentationFrame().origin.x, width / 2, 0.5);
    EXPECT_NEAR(a->view()->presentationFrame().origin.x, -std::round(width * 0.3) / 2, 0.5);
    EXPECT_GT(index(b->view().get()), index(a->view().get()));
    clock->advance(0.35 / 2);
    EXPECT_DOUBLE_EQ(a->view()->presentationFrame().origin.x, 0);
    EXPECT_EQ(b->view()->superview(), nullptr);

    // A change ended early ends its slide too.
    nav->pushViewController(b, true);
    settle();
    // Only 0.1 of the 0.35 seconds have passed, so finishTransition itself must put the views in
    // their final places, without settle or the clock.
    clock->advance(0.1);
    nav->finishTransition();
    EXPECT_DOUBLE_EQ(b->view()->presentationFrame().origin.x, 0);
    EXPECT_EQ(a->view()->superview(), nullptr);
}

TEST_F(UINavigationTest, PushedViewLoadsOnlyWhenShown)
{
    auto nav = showStack(screen("A"));
    takeLog();
    auto b = screen("B");
    nav->pushViewController(b, true);
    // Checked before settle: the stack already holds B, but a view is loaded only when the loop
    // gets round to showing it.
    EXPECT_FALSE(b->isViewLoaded());
    EXPECT_EQ(nav->topViewController(), b) << "the stack itself changes at once";
    EXPECT_EQ(nav->viewControllers().size(), 2u);

    // Two pushes in one turn: only the last is shown, the one in between never loads.
    auto c = screen("C");
    auto d = screen("D");
    nav->pushViewController(c, false);
    nav->pushViewController(d, false);
    settle();
    EXPECT_FALSE(b->isViewLoaded());
    EXPECT_FALSE(c->isViewLoaded());
    EXPECT_TRUE(d->isViewLoaded());
    // B and C leave no entries at all: the change goes straight from A, the screen last shown, to
    // D.
    EXPECT_EQ(takeLog(), (Log { "D.loadView", "D.viewDidLoad", "A.viewWillDisappear", "D.viewWillAppear", "A.viewDidDisappear", "D.viewDidAppear" }));

    // Popping to the root drops the screens above; the ones never shown get no calls.
    auto popped = nav->popToRootViewControllerAnimated(false);
    // B, C and D come back in stack order, the lowest first.
    ASSERT_EQ(popped.size(), 3u);
    EXPECT_EQ(popped.front(), b);
    settle();
    EXPECT_EQ(takeLog(), (Log { "D.viewWillDisappear", "A.viewWillAppear", "D.viewDidDisappear", "A.viewDidAppear" }));
    // A popped screen loses its parent even if it was never shown.
    EXPECT_EQ(b->parentViewController(), nullptr);
}

TEST_F(UINavigationTest, SetViewControllersAndPopToAScreen)
{
    auto a = screen("A");
    auto nav = showStack(a);
    auto b = screen("B");
    auto c = screen("C");
    nav->setViewControllers({ a, b, c }, false);
    settle();
    takeLog();
    EXPECT_EQ(nav->viewControllers(), (UINavigationController::Stack { a, b, c }));
    // The temporary screen lives until the end of this statement, so the raw pointer is valid
    // during the call; it just matches nothing in the stack.
    EXPECT_TRUE(nav->popToViewController(screen("X").get(), false).empty()) << "a screen not in the stack pops nothing";
    auto popped = nav->popToViewController(b.get(), false);
    EXPECT_EQ(popped, (UINavigationController::Stack { c }));
    settle();
    // B loads only now, although it has been in the stack since setViewControllers: that call
    // showed just the top screen, C.
    EXPECT_EQ(takeLog(), (Log { "B.loadView", "B.viewDidLoad", "C.viewWillDisappear", "B.viewWillAppear", "C.viewDidDisappear", "B.viewDidAppear" }));
    // The root alone cannot be popped.
    nav->popViewControllerAnimated(false);
    // The pop above left A alone, and the stack changes at once, so this second one finds only the
    // root and returns null even without a settle.
    EXPECT_EQ(nav->popViewControllerAnimated(false), nullptr);
}

// A stack subclass that refuses nothing but records the pops, as the app's centre stack does.
class RecordingStack : public UINavigationController {
public:
    using UINavigationController::UINavigationController;
    // The count rises only if the back button goes through this virtual method; a bar that changed
    // the stack directly would leave it at 0.
    std::shared_ptr<UIViewController> popViewControllerAnimated(bool animated) override
    {
        ++pops;
        return UINavigationController::popViewControllerAnimated(animated);
    }
    int pops { 0 };
};

TEST_F(UINavigationTest, BarShowsTitlesAndTheBackButtonPopsThroughTheSubclass)
{
    auto a = screen("行情");
    // Built by hand because showStack makes a plain navigation controller, not this subclass.
    auto nav = std::make_shared<RecordingStack>(a);
    window = std::make_shared<UIWindow>();
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    auto b = screen("自选股");
    nav->pushViewController(b, false);
    settle();
    auto& bar = nav->navigationBar();
    EXPECT_EQ(bar.frame(), CGRectMake(0, 20, 320, 44)) << "below the status bar";
    ASSERT_TRUE(bar.titleLabel());
    EXPECT_EQ(bar.titleLabel()->text(), "自选股");
    ASSERT_TRUE(bar.backButton());
    // The translucent default bar lets the content run under it; an opaque picture does not.
    EXPECT_EQ(b->view()->frame(), CGRectMake(0, 0, 320, 568));
    bar.setBackgroundImage(UIImage::imageNamed("navgatorbarFor7.0.png"));
    settle();
    // The bar ends at 20 + 44 = 64, so under an opaque bar the content starts there and keeps 568
    // - 64 = 504 points. Hiding the bar gives it the full height again, picture or not.
    EXPECT_EQ(b->view()->frame(), CGRectMake(0, 64, 320, 504));
    nav->setNavigationBarHidden(true);
    settle();
    EXPECT_EQ(b->view()->frame(), CGRectMake(0, 0, 320, 568));
    nav->setNavigationBarHidden(false);
    settle();

    auto back = bar.backButton();
    // Converting to no view gives window coordinates, which is what the touch below is sent in.
    CGPoint centre = back->convertPointToView(CGPointMake(back->bounds().size.width / 2, back->bounds().size.height / 2), nullptr);
    // The same touch number at the same point, down and then up, makes one tap.
    UIApplication::sharedApplication().sendTouch(1, UITouchPhase::Began, centre);
    UIApplication::sharedApplication().sendTouch(1, UITouchPhase::Ended, centre);
    settle();
    // Longer than a slide, so the pop is over whether or not the button animates it.
    clock->advance(1);
    EXPECT_EQ(nav->pops, 1);
    EXPECT_EQ(nav->topViewController(), a);
}

TEST_F(UINavigationTest, AScreenThatMovesItsOwnViewKeepsItUntilItsPlaceChanges)
{
    auto nav = showStack(screen("A"));
    auto b = screen("B");
    nav->pushViewController(b, false);
    settle();
    const CGRect placed = b->view()->frame();

    // Out of the keyboard's way: up and taller, animated. The size change lays the container out again.
    UIView::animateWithDuration(0.3, [&] {
        // The top goes up by 200 and the height grows by 200, so the bottom edge stays where it
        // was.
        b->view()->setFrame(CGRectMake(placed.origin.x, placed.origin.y - 200, placed.size.width, placed.size.height + 200));
    });
    // Read straight after the block: the frame already has its final value, though the drawing
    // takes 0.3 seconds to get there.
    const CGRect lifted = b->view()->frame();
    settle();
    clock->advance(1);
    settle();
    EXPECT_EQ(b->view()->frame(), lifted);
    UIView::animateWithDuration(0.3, [&] { b->view()->setFrame(placed); });
    clock->advance(0.5);
    settle();
    EXPECT_EQ(b->view()->frame(), placed);

    // A change of the screen's place (the bar, a push and pop) puts it back where the stack wants it.
    b->view()->setFrame(lifted);
    // Under the translucent default bar the content has the same frame with the bar or without it.
    // The view must therefore go back because the bar changed, not because a different frame came
    // out. Each change gets its own settle so that both are laid out.
    nav->setNavigationBarHidden(true);
    settle();
    nav->setNavigationBarHidden(false);
    settle();
    EXPECT_EQ(b->view()->frame(), placed);
    b->view()->setFrame(lifted);
    // Being covered and uncovered is the other way back: the stack frames a view anew when it
    // shows it again.
    nav->pushViewController(screen("C"), false);
    settle();
    nav->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(b->view()->frame(), placed);
}

TEST_F(UINavigationTest, ModalPresentationCoversAndUncoversTheStack)
{
    auto a = screen("A");
    auto nav = showStack(a);
    takeLog();
    auto m = screen("M");
    bool presented = false;
    // Without animation everything, the completion included, happens inside this call, so no
    // settle is needed.
    a->presentViewController(m, false, [&] { presented = true; });
    EXPECT_TRUE(presented);
    // Unlike a push, where the incoming view loads first, the covered screen hears
    // viewWillDisappear before M is loaded.
    EXPECT_EQ(takeLog(), (Log { "A.viewWillDisappear", "M.loadView", "M.viewDidLoad", "M.viewWillAppear", "A.viewDidDisappear", "M.viewDidAppear" }));
    EXPECT_EQ(nav->presentedViewController(), m) << "the stack presents on behalf of its screens";
    EXPECT_EQ(m->presentingViewController(), nav.get());
    EXPECT_EQ(m->view()->window(), window.get());
    EXPECT_EQ(nav->view()->window(), nullptr);

    bool dismissed = false;
    m->dismissViewControllerAnimated(true, [&] { dismissed = true; });
    // The "will" calls come at once; the "did" calls and the completion wait until the slide is
    // over.
    EXPECT_EQ(takeLog(), (Log { "M.viewWillDisappear", "A.viewWillAppear" }));
    EXPECT_FALSE(dismissed);
    clock->advance(0.35);
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(takeLog(), (Log { "M.viewDidDisappear", "A.viewDidAppear" }));
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    EXPECT_EQ(nav->view()->window(), window.get());
    EXPECT_EQ(m->view()->window(), nullptr);
}

TEST_F(UINavigationTest, TheScreenThatAskedForAPresentationSeesItAndDismissesIt)
{
    auto a = screen("A");
    auto nav = showStack(a);
    auto m = screen("M");
    a->presentViewController(m, false);
    EXPECT_EQ(a->presentedViewController(), m) << "presented by the stack on the screen's behalf";
    EXPECT_EQ(nav->visibleViewController(), m);
    // Having been presented does not count as presenting: M has nothing above it and so reports
    // null.
    EXPECT_EQ(m->presentedViewController(), nullptr);
    takeLog();
    // Asked of the covered screen, not of M: the call finds its way to the stack that did the
    // presenting.
    a->dismissViewControllerAnimated(false);
    EXPECT_EQ(takeLog(), (Log { "M.viewWillDisappear", "A.viewWillAppear", "M.viewDidDisappear", "A.viewDidAppear" }));
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    EXPECT_EQ(nav->view()->window(), window.get());

    // A screen inside a presented stack dismisses what its own stack presents, then the stack itself.
    auto inner = screen("I");
    auto presentedStack = std::make_shared<UINavigationController>(inner);
    a->presentViewController(presentedStack, false);
    settle();
    auto second = screen("S");
    inner->presentViewController(second, false);
    EXPECT_EQ(inner->presentedViewController(), second);
    // The nearest enclosing stack does the presenting, here the presented one and not the outer
    // one.
    EXPECT_EQ(second->presentingViewController(), presentedStack.get());
    // The same call is made twice with different effect. First the inner stack presents S, so S
    // goes; the second time it presents nothing, so the stack itself is dismissed by the outer
    // one.
    inner->dismissViewControllerAnimated(false);
    EXPECT_EQ(presentedStack->presentedViewController(), nullptr);
    EXPECT_EQ(nav->presentedViewController(), presentedStack);
    inner->dismissViewControllerAnimated(false);
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    EXPECT_EQ(a->presentedViewController(), nullptr);
}

// Logs each appearance call with the moving flags it sees: "+" moving to the parent, "-" moving from it.
class MovingScreen : public UIViewController {
public:
    // Sets no title and logs no loading, so the expected logs hold appearance calls only.
    MovingScreen(std::string name, std::vector<std::string>& log)
        : m_name(std::move(name))
        , m_log(log)
    {
    }
    void viewWillAppear(bool) override { note("viewWillAppear"); }
    void viewDidAppear(bool) override { note("viewDidAppear"); }
    void viewWillDisappear(bool) override { note("viewWillDisappear"); }
    void viewDidDisappear(bool) override { note("viewDidDisappear"); }

private:
    void note(const std::string& call)
    {
        // The flags are read during the call itself, since they hold only while the move lasts. A
        // pushed screen gives "B.viewWillAppear+", a popped one "B.viewWillDisappear-", and one
        // that is merely covered or uncovered gets no sign.
        m_log.push_back(m_name + "." + call + (isMovingToParentViewController() ? "+" : "") + (isMovingFromParentViewController() ? "-" : ""));
    }
    std::string m_name;
    std::vector<std::string>& m_log;
};

TEST_F(UINavigationTest, PushedAndPoppedScreensSeeThemselvesMovingInTheirAppearanceCalls)
{
    auto a = std::make_shared<MovingScreen>("A", log);
    auto nav = showStack(a);
    takeLog();
    auto b = std::make_shared<MovingScreen>("B", log);
    nav->pushViewController(b, true);
    settle();
    clock->advance(0.35);
    EXPECT_EQ(takeLog(), (Log { "A.viewWillDisappear", "B.viewWillAppear+", "A.viewDidDisappear", "B.viewDidAppear+" }));
    // The flag is dropped once the last appearance call is over; otherwise a later cover or
    // uncover would look like a push.
    EXPECT_FALSE(b->isMovingToParentViewController());
    nav->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(takeLog(), (Log { "B.viewWillDisappear-", "A.viewWillAppear", "B.viewDidDisappear-", "A.viewDidAppear" }));
    EXPECT_FALSE(b->isMovingFromParentViewController());
}

TEST_F(UINavigationTest, AChildWhoseViewEntersOrLeavesAVisibleWindowAppearsAndDisappears)
{
    auto container = screen("C");
    showStack(container);
    takeLog();
    auto child = std::make_shared<MovingScreen>("K", log);
    container->addChildViewController(child);
    // The view entering a visible window sets off the calls, while the parent set one line earlier
    // makes them carry the "+".
    container->view()->addSubview(child->view());
    child->didMoveToParentViewController(container.get());
    EXPECT_EQ(takeLog(), (Log { "K.viewWillAppear+", "K.viewDidAppear+" }));
    EXPECT_TRUE(child->isVisible());

    // It goes and comes with its container.
    window->setHidden(true);
    window->setHidden(false);
    // The container goes before its child in each step, and all "will" calls come before the "did"
    // calls. There are no signs, because the child stays with its parent throughout.
    EXPECT_EQ(takeLog(), (Log { "C.viewWillDisappear", "K.viewWillDisappear", "C.viewDidDisappear", "K.viewDidDisappear",
        "C.viewWillAppear", "K.viewWillAppear", "C.viewDidAppear", "K.viewDidAppear" }));

    // The coming removal is announced before the view leaves, so the calls caused by
    // removeFromSuperview can carry the "-"; the last step completes the move, after which the
    // flag is down again.
    child->willMoveToParentViewController(nullptr);
    child->view()->removeFromSuperview();
    child->removeFromParentViewController();
    EXPECT_EQ(takeLog(), (Log { "K.viewWillDisappear-", "K.viewDidDisappear-" }));
    EXPECT_FALSE(child->isMovingFromParentViewController());

    // A controller whose view is only put in as a plain subview hears nothing, nor does a child off screen.
    auto loose = std::make_shared<MovingScreen>("L", log);
    // This controller has no parent, so its view is just a view and no one passes calls on to it.
    container->view()->addSubview(loose->view());
    loose->view()->removeFromSuperview();
    // The opposite case: a proper child, but its parent's view lies in no window.
    auto hidden = std::make_shared<MovingScreen>("H", log);
    auto offScreen = std::make_shared<UIViewController>();
    offScreen->addChildViewController(hidden);
    offScreen->view()->addSubview(hidden->view());
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(UINavigationTest, HidingTheWindowMakesItsScreensDisappear)
{
    auto a = screen("A");
    showStack(a);
    takeLog();
    window->setHidden(true);
    // Hiding a window tells its screens at once, without a turn of the loop.
    EXPECT_EQ(takeLog(), (Log { "A.viewWillDisappear", "A.viewDidDisappear" }));
    window->setHidden(false);
    EXPECT_EQ(takeLog(), (Log { "A.viewWillAppear", "A.viewDidAppear" }));
}

// A container whose first child, on disappearing, lets go of the second (as a drawer swapping its centre
// does): the second is skipped, never called after it is freed.
TEST_F(UINavigationTest, AChildReleasedByItsSiblingsAppearanceCallIsSkipped)
{
    auto container = screen("C");
    showStack(container);
    std::weak_ptr<UIViewController> second;
    class Releasing : public UIViewController {
    public:
        // Set after both children exist, because the action needs the second one.
        std::function<void()> onDisappear;
        void viewDidDisappear(bool) override { if (onDisappear) onDisappear(); }
    };
    auto first = std::make_shared<Releasing>();
    // The list owns its pointers only until the loop ends. After that the second child is held by
    // the container alone, so removing it there really frees it.
    for (auto& child : { std::static_pointer_cast<UIViewController>(first), std::make_shared<UIViewController>() }) {
        container->addChildViewController(child);
        container->view()->addSubview(child->view());
        child->didMoveToParentViewController(container.get());
    }
    second = container->childViewControllers().back();
    // The pointer locked here is the last one left once the child is removed, so the child is
    // destroyed as this call returns, in the middle of the container's round of calls to its
    // children.
    first->onDisappear = [&] {
        if (auto other = second.lock()) {
            other->view()->removeFromSuperview();
            other->removeFromParentViewController();
        }
    };
    takeLog();
    window->setHidden(true);
    EXPECT_TRUE(second.expired());
    // The children write no entries, so the container's two calls are all there is; the real check
    // is that the round gets past the freed child.
    EXPECT_EQ(takeLog(), (Log { "C.viewWillDisappear", "C.viewDidDisappear" }));
}

}

TEST_F(UINavigationTest, AScreenThatMovesItsOwnViewKeepsItUntilTheStackLaysOutAnew)
{
    auto a = screen("a");
    auto nav = showStack(a);
    const CGRect place = a->view()->frame();
    // As a form does to keep a field above the keyboard: higher and taller.
    a->view()->setFrame(CGRectMake(place.origin.x, place.origin.y - 100, place.size.width, place.size.height + 100));
    // A plain layout pass must leave the moved view alone, here for the root screen and without an
    // animation.
    settle();
    EXPECT_EQ(a->view()->frame().origin.y, place.origin.y - 100);
    a->view()->setFrame(place);
    settle();
    EXPECT_EQ(a->view()->frame(), place);
    // A change of the stack's own layout frames the shown view again.
    a->view()->setFrame(CGRectOffset(place, 0, -100));
    // The moved view has not been laid out since, so moving it and hiding the bar fall into the
    // same pass, and the stack's own change must win.
    nav->setNavigationBarHidden(true);
    settle();
    EXPECT_EQ(a->view()->frame(), CGRectMake(0, 0, 320, 568));
    // So does coming back on top.
    a->view()->setFrame(CGRectMake(0, -100, 320, 668));
    nav->pushViewController(screen("b"), false);
    settle();
    nav->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(a->view()->frame(), CGRectMake(0, 0, 320, 568));
}

namespace {

// A screen that answers its alerts and sheets, writing down every call.
class BoxScreen : public UIViewController, public UIAlertViewDelegate, public UIActionSheetDelegate {
public:
    // Each answer is written down whatever the button, so a single entry is enough to show that a
    // box told its delegate about going.
    void alertViewClickedButtonAtIndex(UIAlertView*, int) override { heard.push_back("clicked"); }
    void alertViewWillDismissWithButtonIndex(UIAlertView*, int) override { heard.push_back("will dismiss"); }
    void alertViewDidDismissWithButtonIndex(UIAlertView*, int) override { heard.push_back("did dismiss"); }
    void actionSheetClickedButtonAtIndex(UIActionSheet*, int) override { heard.push_back("sheet clicked"); }
    void actionSheetDidDismissWithButtonIndex(UIActionSheet*, int) override { heard.push_back("sheet did dismiss"); }
    std::vector<std::string> heard;
};

}

// An alert whose delegate is a screen, a sheet shown in a screen's view and a window shown for a screen go,
// telling no one, as soon as that screen (or the screen its view lies in) is popped, and when it is
// destroyed; boxes of screens still on the stack, and alerts of no screen, stay.
TEST_F(UINavigationTest, WhatAScreenShowsGoesWhenItLeavesTheStackOrIsDestroyed)
{
    auto root = std::make_shared<BoxScreen>();
    auto first = std::make_shared<BoxScreen>();
    auto second = std::make_shared<BoxScreen>();
    auto nav = showStack(root);
    nav->pushViewController(first, false);
    nav->pushViewController(second, false);
    settle();
    // A page whose view lies in the second screen's without being its child, and a screen on no stack.
    auto page = std::make_shared<BoxScreen>();
    // Only the views are nested. What the page shows must therefore be matched to the second
    // screen by where its view lies, not by parent and child.
    second->view()->addSubview(page->view());
    auto loose = std::make_shared<BoxScreen>();

    // The delegate is passed weakly, so an alert doesn't keep its screen alive. The window is
    // returned as an owning pointer so that isHidden can still be asked after the alert has gone.
    auto alertOf = [](std::weak_ptr<UIAlertViewDelegate> delegate) {
        auto alert = std::make_shared<UIAlertView>("提示", "", std::move(delegate), "确定");
        alert->show();
        return std::shared_ptr<UIWindow>(alert->window());
    };
    auto sheetIn = [](UIView& view, std::weak_ptr<UIActionSheetDelegate> delegate) {
        auto sheet = std::make_shared<UIActionSheet>("确认", std::move(delegate), "取消", "确定");
        sheet->showInView(&view);
        return std::shared_ptr<UIWindow>(sheet->window());
    };
    auto windowFor = [](const UIResponder& responder) {
        auto box = std::make_shared<UIWindow>();
        // Takes any responder, not just a screen: further down a mere label in the second screen's
        // view stands for that screen.
        box->setOpeningScreen(&responder);
        box->makeKeyAndVisible();
        return box;
    };
    auto label = std::make_shared<UILabel>();
    second->view()->addSubview(label);
    // The order matters: expectShown compares these values, so they must follow the order in which
    // the test makes the screens go.
    enum Goes { Stays, WithTheSecond, WithTheFirst, WithTheLooseScreen };
    const struct {
        const char* name;
        std::shared_ptr<UIWindow> box;
        Goes goes;
    } boxes[] = {
        { "alert of the root", alertOf(root), Stays },
        { "alert of no screen", alertOf({}), Stays },
        { "window for the root", windowFor(*root), Stays },
        { "alert of the first", alertOf(first), WithTheFirst },
        { "sheet in the page's view", sheetIn(*page->view(), page), WithTheSecond },
        { "alert of the page", alertOf(page), WithTheSecond },
        { "window for a view of the second", windowFor(*label), WithTheSecond },
        { "sheet in the loose screen's view", sheetIn(*loose->view(), loose), WithTheLooseScreen },
    };
    auto expectShown = [&](Goes gone) {
        for (auto& b : boxes) {
            ASSERT_TRUE(b.box) << b.name;
            // Each step includes the ones before it. At WithTheFirst, boxes marked WithTheSecond
            // or WithTheFirst must be hidden, while the loose screen's sheet and those marked
            // Stays must still show.
            EXPECT_EQ(b.box->isHidden(), b.goes != Stays && b.goes <= gone) << b.name;
        }
    };
    expectShown(Stays);

    // At once, not when the slide is over.
    nav->popViewControllerAnimated(true);
    // Checked before settle: the boxes go inside the pop call, while the second screen is still
    // waiting to slide out.
    expectShown(WithTheSecond);
    settle();
    clock->advance(1);
    settle();
    nav->popToRootViewControllerAnimated(false);
    settle();
    expectShown(WithTheFirst);
    // This screen was never on a stack, so only its destruction can take the sheet away. The sheet
    // had it as a weak delegate, which leaves this pointer to decide its life.
    loose.reset();
    expectShown(WithTheLooseScreen);

    // The loose screen is gone and cannot be asked; the others must have heard nothing, neither a
    // click nor a dismissal.
    for (auto& screen : { root, first, second, page })
        EXPECT_TRUE(screen->heard.empty()) << ::testing::PrintToString(screen->heard);
    // The two left are the root's alert and the one with no delegate; the alerts of the first
    // screen and the page must be off this list, not only hidden.
    EXPECT_EQ(UIAlertView::visibleAlerts().size(), 2u);
}
