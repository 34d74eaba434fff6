// The concrete gesture recognisers driven by window touches: taps and their count, pans with
// translation and velocity, long presses on the run loop's clock, swipes by direction, pinches, and
// the delegate's say over which touches a recogniser sees.
#include "platform/foundation/ManualClock.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UILongPressGestureRecognizer.h"
#include "platform/ui/UIPanGestureRecognizer.h"
#include "platform/ui/UIPinchGestureRecognizer.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UISwipeGestureRecognizer.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UIWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using S = UIGestureRecognizerState;

// Gives each test a shown window on a manual clock, with one view whose origin is at (0, 100).
// Touches are sent in window coordinates, so a subview at y 10 in the view is touched from y 110
// on.
class GestureRecognizerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        NSRunLoop::resetForTesting();
        UIApplication::resetForTesting();
        UIScreen::resetForTesting();
        // Installed before the window and recognisers exist, so that whatever they time runs on
        // the clock the tests advance by hand.
        clock = ManualClock::install();
        window = std::make_shared<UIWindow>();
        view = std::make_shared<UIView>(CGRectMake(0, 100, 320, 300));
        window->addSubview(view);
        window->makeKeyAndVisible();
    }
    // The window goes first, taking its view tree with it, before the run loop is reset. The
    // system clock is put back because the current clock is global and would otherwise stay manual
    // for later tests.
    void TearDown() override
    {
        window.reset();
        NSRunLoop::resetForTesting();
        Clock::setCurrent(std::make_shared<SystemClock>());
    }
    // Adds the recogniser to the view and records every state its action reports.
    template<typename T>
    std::shared_ptr<T> add(std::shared_ptr<T> recognizer)
    {
        // The state is read inside the action, as a recogniser returns to Possible once the
        // touches are over and a later look would miss what it reported.
        recognizer->addTarget(TargetAction<UIGestureRecognizer>(std::function<void(UIGestureRecognizer*)>(
            [this](UIGestureRecognizer* r) { states.push_back(r->state()); })));
        view->addGestureRecognizer(recognizer);
        return recognizer;
    }
    // The finger goes down and up at the same instant of the manual clock, so a test that needs
    // time between taps must advance it itself.
    void tap(CGPoint p, int finger = 1)
    {
        window->sendTouch(finger, UITouchPhase::Began, p);
        window->sendTouch(finger, UITouchPhase::Ended, p);
    }
    // Moves in equal steps of time and distance: 40 points in 0.2 s over 5 steps is 8 points every
    // 0.04 s. The finger lifts at the last point with no further time passing, so it is still at
    // speed when it leaves.
    void stroke(CGPoint from, CGPoint to, double seconds, int steps = 5)
    {
        window->sendTouch(1, UITouchPhase::Began, from);
        for (int i = 1; i <= steps; ++i) {
            clock->advance(seconds / steps);
            window->sendTouch(1, UITouchPhase::Moved, { from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps });
        }
        window->sendTouch(1, UITouchPhase::Ended, to);
    }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIView> view;
    std::vector<S> states;
};

TEST_F(GestureRecognizerTest, TapsCountAndFailWhenTheFingerWanders)
{
    auto single = add(std::make_shared<UITapGestureRecognizer>());
    tap({ 50, 150 });
    EXPECT_EQ(states, (std::vector<S> { S::Ended }));
    EXPECT_EQ(single->state(), S::Possible) << "reset after the touches";

    states.clear();
    single->setNumberOfTapsRequired(2);
    // A second's pause, so that the tap made above can't count as the first of the two now
    // required.
    clock->advance(1);
    tap({ 50, 150 });
    EXPECT_TRUE(states.empty()) << "one tap of two";
    // Two points away from the first tap still counts as the same place.
    tap({ 52, 151 });
    EXPECT_EQ(states, (std::vector<S> { S::Ended }));

    states.clear();
    clock->advance(1);
    single->setNumberOfTapsRequired(1);
    stroke({ 50, 150 }, { 90, 150 }, 0.2);
    EXPECT_TRUE(states.empty()) << "a drag is no tap";
}

TEST_F(GestureRecognizerTest, AButtonOrTextKeepsItsTapFromAnAncestorsSingleTap)
{
    // The recogniser sits on the parent view, so it is a candidate for touches on the button,
    // field and text view added beneath it. Each part checks both sides: the control reacted, and
    // the recogniser reported nothing.
    auto single = add(std::make_shared<UITapGestureRecognizer>());
    auto button = std::make_shared<UIButton>(CGRectMake(10, 10, 100, 40), UIButtonType::Custom);
    int pressed = 0;
    button->addTarget(UIControl::Action(std::function<void(UIControl*)>([&](UIControl*) { ++pressed; })), UIControlEventTouchUpInside);
    view->addSubview(button);
    tap(CGPointMake(50, 130));
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(states.empty());
    // A text field's tap starts editing.
    auto field = std::make_shared<UITextField>(CGRectMake(10, 60, 200, 34));
    view->addSubview(field);
    // The field covers window y 160 to 194, the view's 100 plus its own 60 to 94, and 177 is its
    // middle.
    tap(CGPointMake(50, 177));
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(states.empty());
    field->resignFirstResponder();
    // So does an editable text view's, whether or not it is being edited; a read-only one leaves the tap
    // to the recogniser.
    auto text = std::make_shared<UITextView>(CGRectMake(10, 200, 200, 60));
    view->addSubview(text);
    // The first round taps the text view while it isn't being edited, the second while it already
    // is. The second between them keeps these two single taps.
    for (int i = 0; i < 2; ++i) {
        clock->advance(1);
        tap(CGPointMake(50, 330));
        EXPECT_TRUE(text->isFirstResponder());
        EXPECT_TRUE(states.empty());
    }
    text->resignFirstResponder();
    text->setEditable(false);
    clock->advance(1);
    tap(CGPointMake(50, 330));
    EXPECT_EQ(states, std::vector<S> { S::Ended });
    states.clear();
    text->removeFromSuperview();
    // Beside the button the recogniser takes the tap; a double tap is not the button's to keep.
    tap(CGPointMake(200, 300));
    EXPECT_EQ(states, std::vector<S> { S::Ended });
    states.clear();
    single->setNumberOfTapsRequired(2);
    tap(CGPointMake(50, 130));
    tap(CGPointMake(50, 130));
    EXPECT_EQ(states, std::vector<S> { S::Ended });
}

TEST_F(GestureRecognizerTest, PanReportsTranslationVelocityAndResetTranslation)
{
    auto pan = add(std::make_shared<UIPanGestureRecognizer>());
    std::vector<CGPoint> translations;
    pan->addTarget(TargetAction<UIGestureRecognizer>(std::function<void(UIGestureRecognizer*)>(
        [&](UIGestureRecognizer*) { translations.push_back(pan->translationInView(view.get())); })));
    // No target is called for the move of 5 points, so translations stays empty until the pan
    // begins; reading its back before then would be undefined.
    window->sendTouch(1, UITouchPhase::Began, { 100, 200 });
    clock->advance(0.1);
    window->sendTouch(1, UITouchPhase::Moved, { 105, 200 });
    EXPECT_EQ(pan->state(), S::Possible) << "under the 10-point threshold";
    clock->advance(0.1);
    window->sendTouch(1, UITouchPhase::Moved, { 120, 210 });
    EXPECT_EQ(pan->state(), S::Began);
    // Measured from where the finger went down, 120 - 100, so the distance covered before the
    // threshold was passed is included.
    EXPECT_EQ(translations.back().x, 20);
    EXPECT_EQ(translations.back().y, 10);
    // The speed is that of the latest move, 15 points in 0.1 s; averaged since the touch began it
    // would be 100.
    EXPECT_NEAR(pan->velocityInView(view.get()).x, 150, 0.01);
    // Zeroes the translation at x 120 without ending the pan, so the next move to 130 reads 10 and
    // not 30.
    pan->setTranslation(CGPointZero, view.get());
    clock->advance(0.1);
    window->sendTouch(1, UITouchPhase::Moved, { 130, 210 });
    EXPECT_EQ(translations.back().x, 10) << "measured from the reset";
    window->sendTouch(1, UITouchPhase::Ended, { 130, 210 });
    EXPECT_EQ(states, (std::vector<S> { S::Began, S::Changed, S::Ended }));
    EXPECT_EQ(translations.back().x, 10) << "still answers at the end";
}

TEST_F(GestureRecognizerTest, LongPressBeginsAfterTheDurationOnTheClock)
{
    auto press = add(std::make_shared<UILongPressGestureRecognizer>());
    window->sendTouch(1, UITouchPhase::Began, { 100, 200 });
    clock->advance(0.4);
    EXPECT_TRUE(states.empty());
    // Reaches 0.5 s in all. The test doesn't turn the run loop itself, so advancing the clock is
    // what fires the timer that is due.
    clock->advance(0.1);
    EXPECT_EQ(states, (std::vector<S> { S::Began }));
    // Once the press has begun, moving 50 points away changes it and doesn't make it fail.
    window->sendTouch(1, UITouchPhase::Moved, { 150, 200 });
    window->sendTouch(1, UITouchPhase::Ended, { 150, 200 });
    EXPECT_EQ(states, (std::vector<S> { S::Began, S::Changed, S::Ended }));

    states.clear();
    window->sendTouch(1, UITouchPhase::Began, { 100, 200 });
    clock->advance(0.2);
    window->sendTouch(1, UITouchPhase::Ended, { 100, 200 });
    // Goes well past the duration after the finger has lifted, to show that the early lift left no
    // timer to begin the press.
    clock->advance(1);
    EXPECT_TRUE(states.empty()) << "lifted early";
    EXPECT_EQ(press->state(), S::Possible);
}

TEST_F(GestureRecognizerTest, SwipesHonourTheirDirection)
{
    // Directions are bits, so a row may allow several. The strokes start at (100, 200): 100 points
    // in 0.1 s is a swipe, while the same path in 2 s is too slow, and 100 across with 90 down
    // follows no direction closely enough.
    struct Case {
        unsigned direction;
        CGPoint to;
        double seconds;
        bool recognised;
    } cases[] = {
        { UISwipeGestureRecognizerDirectionRight, { 200, 200 }, 0.1, true },
        { UISwipeGestureRecognizerDirectionRight, { 40, 200 }, 0.1, false },
        { UISwipeGestureRecognizerDirectionLeft | UISwipeGestureRecognizerDirectionRight, { 40, 200 }, 0.1, true },
        { UISwipeGestureRecognizerDirectionUp, { 100, 120 }, 0.1, true },
        { UISwipeGestureRecognizerDirectionRight, { 200, 290 }, 0.1, false }, // diagonal
        { UISwipeGestureRecognizerDirectionRight, { 200, 200 }, 2, false },   // a slow drag
    };
    for (auto& c : cases) {
        auto swipe = add(std::make_shared<UISwipeGestureRecognizer>());
        swipe->setDirection(c.direction);
        states.clear();
        stroke({ 100, 200 }, c.to, c.seconds);
        EXPECT_EQ(!states.empty(), c.recognised) << c.direction << " to " << c.to.x << "," << c.to.y;
        // Every recogniser made here records into the same states, so one left on the view would
        // answer for the next row too.
        view->removeGestureRecognizer(swipe.get());
        clock->advance(1);
    }
}

TEST_F(GestureRecognizerTest, PinchScalesWithTheDistanceOfTwoFingers)
{
    // A view takes a single touch at a time by default, and without this the second finger would
    // never reach the pinch.
    view->setMultipleTouchEnabled(true);
    auto pinch = add(std::make_shared<UIPinchGestureRecognizer>());
    window->sendTouch(1, UITouchPhase::Began, { 100, 200 });
    window->sendTouch(2, UITouchPhase::Began, { 200, 200 });
    EXPECT_EQ(pinch->numberOfTouches(), 2u);
    clock->advance(0.1);
    window->sendTouch(2, UITouchPhase::Moved, { 300, 200 });
    EXPECT_EQ(pinch->state(), S::Began);
    // The fingers were 100 points apart when both were down and are now 200 apart, hence 2.
    EXPECT_DOUBLE_EQ(pinch->scale(), 2);
    EXPECT_EQ(pinch->locationOfTouch(1, view.get()).x, 300);
    EXPECT_EQ(pinch->locationInView(view.get()).y, 100) << "the centroid, in the view";
    window->sendTouch(2, UITouchPhase::Ended, { 300, 200 });
    window->sendTouch(1, UITouchPhase::Ended, { 100, 200 });
    // Two fingers lift, but the pinch ends just once.
    EXPECT_EQ(states, (std::vector<S> { S::Began, S::Ended }));
}

// Splits the 320-point width of the view at its middle in window coordinates; a touch exactly at
// 160 is let through.
class RefuseLeftHalf : public UIGestureRecognizerDelegate {
public:
    bool gestureRecognizerShouldReceiveTouch(UIGestureRecognizer*, UITouch* touch) override { return touch->windowLocation().x >= 160; }
};

TEST_F(GestureRecognizerTest, DelegateChoosesTouchesAndMayStopTheStart)
{
    auto single = add(std::make_shared<UITapGestureRecognizer>());
    auto gate = std::make_shared<RefuseLeftHalf>();
    single->setDelegate(gate);
    tap({ 50, 150 });
    EXPECT_TRUE(states.empty());
    clock->advance(1);
    tap({ 250, 150 });
    EXPECT_EQ(states.size(), 1u);

    // Lets touches in but refuses the start, so the tap at (250, 150), accepted a moment ago, now
    // reports nothing. The override may be private because it is called through the base class.
    class NeverBegin : public UIGestureRecognizerDelegate {
        bool gestureRecognizerShouldBegin(UIGestureRecognizer*) override { return false; }
    };
    // The local pointer keeps the delegate alive to the end of the test, however the recogniser
    // holds it.
    auto never = std::make_shared<NeverBegin>();
    single->setDelegate(never);
    states.clear();
    clock->advance(1);
    tap({ 250, 150 });
    EXPECT_TRUE(states.empty());
}

}
