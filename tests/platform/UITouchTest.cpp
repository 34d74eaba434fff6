// Touches from the window to views and controls: hit testing, the responder chain, control events and
// their weakly held targets, tap counts, single-touch views, gesture recognisers first.
#include "platform/foundation/ManualClock.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"

#include <gtest/gtest.h>

namespace {

// A view that writes the touches it gets.
class TouchLog : public UIView {
public:
    using UIView::UIView;
    void touchesBegan(const UITouchSet& t, UIEvent*) override { record("began", t); }
    void touchesMoved(const UITouchSet& t, UIEvent*) override { record("moved", t); }
    void touchesEnded(const UITouchSet& t, UIEvent*) override { record("ended", t); }
    void touchesCancelled(const UITouchSet& t, UIEvent*) override { record("cancelled", t); }
    // Only one touch of the set is read, and its position is taken in this view's own coordinates.
    // The event names pile up, while the position, tap count and force hold just the latest call's
    // values.
    void record(const std::string& what, const UITouchSet& touches)
    {
        auto touch = anyTouch(touches);
        events.push_back(what);
        last = touch->locationInView(this);
        tapCount = touch->tapCount();
        force = touch->force();
    }
    std::vector<std::string> events;
    CGPoint last;
    int tapCount { 0 };
    double force { 0 };
};

// A screen-like target of button actions.
class Target : public UIResponder {
public:
    void pressed() { ++presses; }
    // The tag of the sender shows which control called. A null sender gives -1, which keeps it
    // apart from 0, the value before any call.
    void pressedBy(UIButton* sender) { lastTag = sender ? sender->tag() : -1; }
    void touchedDown() { ++downs; }
    void upOutside() { ++outside; }
    int presses { 0 };
    int downs { 0 };
    int outside { 0 };
    int lastTag { 0 };
};

class UITouchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The shared state is reset before the window is made, so that making it key and visible
        // registers it with a fresh application instead of one an earlier test used.
        NSRunLoop::resetForTesting();
        UIApplication::resetForTesting();
        UIScreen::resetForTesting();
        clock = ManualClock::install();
        window = std::make_shared<UIWindow>();
        // The root fills the window from its origin, so the frames of its subviews can be compared
        // directly with the points the tests touch. Being a log, it also shows which touches no
        // subview kept.
        root = std::make_shared<TouchLog>(window->bounds());
        window->addSubview(root);
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        // The window goes first, while the manual clock is still installed. The system clock is
        // put back last, or later tests would run on a time that stands still.
        window.reset();
        NSRunLoop::resetForTesting();
        Clock::setCurrent(std::make_shared<SystemClock>());
    }
    // Touches enter through the application, so window order, hit testing and recognisers all take
    // part. The finger number ties the phases together: a move or lift must use the number its
    // touch began with.
    void touch(UITouchPhase phase, double x, double y, int finger = 1, double force = 1)
    {
        UIApplication::sharedApplication().sendTouch(finger, phase, CGPointMake(x, y), force);
    }
    // The clock does not advance between the two phases, so time passes between taps only where a
    // test advances it.
    void tap(double x, double y)
    {
        touch(UITouchPhase::Began, x, y);
        touch(UITouchPhase::Ended, x, y);
    }
    std::shared_ptr<UIButton> button(CGRect frame, int tag = 0)
    {
        auto b = std::make_shared<UIButton>(frame);
        b->setTag(tag);
        root->addSubview(b);
        return b;
    }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<TouchLog> root;
};

TEST_F(UITouchTest, ButtonActionsReachTheirTargetsThroughHitTesting)
{
    auto target = std::make_shared<Target>();
    auto ok = button(CGRectMake(20, 100, 100, 40), 5);
    ok->addTarget(target, &Target::pressed, UIControlEventTouchUpInside);
    // A second action for the same target and event adds to the first: one lift runs both, and
    // this one gets the button itself, whose tag of 5 is checked below.
    ok->addTarget(target.get(), &Target::pressedBy, UIControlEventTouchUpInside);
    ok->addTarget(target, &Target::touchedDown, UIControlEventTouchDown);
    // A label over the button takes no touches, so they fall through to the button.
    auto label = std::make_shared<UILabel>(CGRectMake(20, 100, 100, 40));
    root->addSubview(label);

    touch(UITouchPhase::Began, 70, 120);
    EXPECT_TRUE(ok->isHighlighted());
    EXPECT_EQ(target->downs, 1);
    EXPECT_EQ(target->presses, 0);
    touch(UITouchPhase::Ended, 70, 120);
    EXPECT_FALSE(ok->isHighlighted());
    EXPECT_EQ(target->presses, 1);
    EXPECT_EQ(target->lastTag, 5);
    EXPECT_TRUE(root->events.empty()) << "the button handled the touches";

    // This point lies below the button, which ends at y = 140, so the root itself is hit and logs
    // the tap.
    tap(200, 300);
    EXPECT_EQ(target->presses, 1);
    EXPECT_EQ(root->events, (std::vector<std::string> { "began", "ended" }));
}

TEST_F(UITouchTest, LiftingFarOutsideIsTouchUpOutside)
{
    auto target = std::make_shared<Target>();
    auto b = button(CGRectMake(20, 100, 100, 40));
    b->addTarget(target, &Target::pressed, UIControlEventTouchUpInside);
    b->addTarget(target, &Target::upOutside, UIControlEventTouchUpOutside);
    // Within 70 points of the bounds still counts as inside.
    touch(UITouchPhase::Began, 70, 120);
    // The button ends at y = 140, so 200 is 60 points below it and still within the margin. The
    // later move to 300 is 160 points below, which drops the highlight and turns the lift into an
    // outside one.
    touch(UITouchPhase::Moved, 70, 200);
    EXPECT_TRUE(b->isHighlighted());
    touch(UITouchPhase::Ended, 70, 200);
    EXPECT_EQ(target->presses, 1);
    touch(UITouchPhase::Began, 70, 120);
    touch(UITouchPhase::Moved, 70, 300);
    EXPECT_FALSE(b->isHighlighted());
    touch(UITouchPhase::Ended, 70, 300);
    EXPECT_EQ(target->presses, 1);
    EXPECT_EQ(target->outside, 1);
}

TEST_F(UITouchTest, GoneTargetsAreSkippedAndDisabledControlsPassTouchesOn)
{
    auto target = std::make_shared<Target>();
    auto b = button(CGRectMake(20, 100, 100, 40));
    b->addTarget(target, &Target::pressed, UIControlEventTouchUpInside);
    std::weak_ptr<Target> weak = target;
    // This drops the only owning pointer while the action is still registered. The tap that
    // follows must get past the dead target, and the control then reports no action for the event.
    target.reset();
    EXPECT_TRUE(weak.expired()) << "a control does not keep its target alive";
    tap(70, 120);
    EXPECT_FALSE(b->hasActionsForControlEvents(UIControlEventTouchUpInside));

    auto other = std::make_shared<Target>();
    b->addTarget(other, &Target::pressed, UIControlEventTouchUpInside);
    b->setEnabled(false);
    // The first tap was handled by the button while it was enabled, so the root's log holds only
    // the two events of this one.
    tap(70, 120);
    EXPECT_EQ(other->presses, 0);
    EXPECT_EQ(root->events, (std::vector<std::string> { "began", "ended" })) << "up the responder chain";
    b->setEnabled(true);
    b->removeTarget(other.get(), UIControlEventTouchUpInside);
    tap(70, 120);
    EXPECT_EQ(other->presses, 0);
}

TEST_F(UITouchTest, TouchesKeepTheirViewAndReportLocationsTapCountAndForce)
{
    auto pad = std::make_shared<TouchLog>(CGRectMake(100, 100, 50, 50));
    root->addSubview(pad);
    touch(UITouchPhase::Began, 110, 120);
    // The touch began inside the pad, so it stays with it although this point is far outside. With
    // the pad at (100, 100), the point (300, 400) becomes (200, 300) there.
    touch(UITouchPhase::Moved, 300, 400);
    touch(UITouchPhase::Ended, 300, 400);
    EXPECT_EQ(pad->events, (std::vector<std::string> { "began", "moved", "ended" }));
    EXPECT_EQ(pad->last, CGPointMake(200, 300)) << "locations are in the view's coordinates, outside it too";

    // A full second separates this tap from the touch before, so counting starts again at one. The
    // next tap comes 0.2 seconds later and two points away and counts as the second; a gap of 0.5
    // seconds starts over.
    clock->advance(1);
    tap(120, 120);
    EXPECT_EQ(pad->tapCount, 1);
    clock->advance(0.2);
    tap(122, 121);
    EXPECT_EQ(pad->tapCount, 2);
    clock->advance(0.5);
    tap(120, 120);
    EXPECT_EQ(pad->tapCount, 1) << "too late for a double tap";

    touch(UITouchPhase::Began, 120, 120, 1, 1);
    // The position stays the same and only the force changes, yet the move still has to reach the
    // view with its value unaltered.
    touch(UITouchPhase::Moved, 120, 120, 1, 480.0 / 72.0);
    EXPECT_DOUBLE_EQ(pad->force, 480.0 / 72.0);
    touch(UITouchPhase::Ended, 120, 120, 1, 0);

    // A second finger on a single-touch view is ignored until it allows several.
    pad->events.clear();
    touch(UITouchPhase::Began, 110, 110, 1);
    touch(UITouchPhase::Began, 130, 130, 2);
    EXPECT_EQ(pad->events.size(), 1u);
    // Both fingers are lifted before several touches are allowed, so the next two begin afresh
    // under the new setting. Those two then stay down, which gives the hidden window something to
    // cancel.
    touch(UITouchPhase::Ended, 110, 110, 1);
    touch(UITouchPhase::Ended, 130, 130, 2);
    pad->setMultipleTouchEnabled(true);
    pad->events.clear();
    touch(UITouchPhase::Began, 110, 110, 1);
    touch(UITouchPhase::Began, 130, 130, 2);
    EXPECT_EQ(pad->events.size(), 2u);
    window->setHidden(true);
    EXPECT_EQ(pad->events.back(), "cancelled") << "hiding the window cancels touches in progress";
}

// Recognises on the first move, as a pan does.
class MoveRecognizer : public UIGestureRecognizer {
public:
    void touchesMoved(const UITouchSet&, UIEvent*) override { setState(UIGestureRecognizerState::Began); }
    void touchesEnded(const UITouchSet&, UIEvent*) override
    {
        // Without a move the state is still possible, so the lift means failure and the view keeps
        // its touches. After a move the recogniser has begun, and the lift ends it.
        if (state() == UIGestureRecognizerState::Possible)
            setState(UIGestureRecognizerState::Failed);
        else
            setState(UIGestureRecognizerState::Ended);
    }
};

TEST_F(UITouchTest, GestureRecognisersSeeTouchesFirstAndCancelTheView)
{
    auto pad = std::make_shared<TouchLog>(CGRectMake(100, 100, 50, 50));
    root->addSubview(pad);
    auto recognizer = std::make_shared<MoveRecognizer>();
    root->addGestureRecognizer(recognizer); // on an ancestor of the touched view
    EXPECT_EQ(recognizer->view(), root.get());

    tap(120, 120);
    EXPECT_EQ(pad->events, (std::vector<std::string> { "began", "ended" }));
    EXPECT_EQ(recognizer->state(), UIGestureRecognizerState::Possible) << "reset once the touches are over";

    pad->events.clear();
    // The view gets the start because nothing is recognised yet. The first move makes the
    // recogniser begin, so the view hears a cancel in place of that move, and neither the second
    // move nor the lift.
    touch(UITouchPhase::Began, 120, 120);
    touch(UITouchPhase::Moved, 140, 140);
    touch(UITouchPhase::Moved, 150, 150);
    touch(UITouchPhase::Ended, 150, 150);
    EXPECT_EQ(pad->events, (std::vector<std::string> { "began", "cancelled" }));
}

TEST_F(UITouchTest, FrontWindowTakesTouchesAndKeyPassesBack)
{
    auto target = std::make_shared<Target>();
    // The button covers the whole screen, so a tap can miss it only because another window takes
    // the touch first.
    auto b = button(CGRectMake(0, 0, 320, 568));
    b->addTarget(target, &Target::pressed, UIControlEventTouchUpInside);
    auto alert = std::make_shared<UIWindow>();
    alert->setWindowLevel(UIWindowLevelAlert);
    alert->makeKeyAndVisible();
    auto& app = UIApplication::sharedApplication();
    EXPECT_EQ(app.keyWindow(), alert);
    EXPECT_EQ(app.windows().back(), alert);
    tap(100, 100);
    EXPECT_EQ(target->presses, 0) << "the alert window covers the screen";
    alert->setHidden(true);
    alert->resignKeyWindow();
    EXPECT_EQ(app.keyWindow(), window);
    tap(100, 100);
    EXPECT_EQ(target->presses, 1);
    // The application's list does not keep a window alive: once the test lets go of its pointer,
    // only the fixture's window is left.
    alert.reset();
    EXPECT_EQ(app.windows().size(), 1u);
}

}
