// Animations on the run loop's clock: values apply at once, completions run after delay + duration in
// order, chained stages follow each other, view transitions swap views at once, and layer transitions
// stop after their duration (or unfinished when replaced under their key). What is drawn in between
// (the presentation values) follows the clock.
#include "platform/foundation/ManualClock.h"
#include "platform/graphics/CGContext.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Puts animations on a clock that moves when the test moves it, so timings are exact and no test
// sleeps. The log records completions in the order they ran.
class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The run loop is cleared first, so work left by an earlier test can't run on the new
        // clock.
        NSRunLoop::resetForTesting();
        UIApplication::resetForTesting();
        UIScreen::resetForTesting();
        clock = ManualClock::install();
    }
    void TearDown() override
    {
        NSRunLoop::resetForTesting();
        // The current clock is shared by the process, so real time is restored for the tests that
        // follow.
        Clock::setCurrent(std::make_shared<SystemClock>());
    }
    // Moves time and then runs what has become due. Moving the clock by itself changes the shown
    // values but runs no completions, which is why tests that only look at shown values call
    // setNow instead.
    void advance(double seconds)
    {
        clock->advance(seconds);
        NSRunLoop::main().runUntilIdle();
    }
    std::shared_ptr<ManualClock> clock;
    std::vector<std::string> log;
};

TEST_F(AnimationTest, ChainedStagesRunInOrderOnTheClock)
{
    auto view = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
    // Ends at 0.4 s, the 0.1 s delay plus 0.3 s of duration. Its completion starts the second
    // stage, which runs 0.2 s more and ends at 0.6 s.
    UIView::animateWithDuration(0.3, 0.1, UIViewAnimationOptionCurveEaseIn, [&] { view->setAlpha(0.5); }, [&](bool finished) {
        log.push_back(finished ? "first" : "first unfinished");
        UIView::animateWithDuration(0.2, 0, 0.6, 0.5, 0, [&] { view->setCenter({ 10, 10 }); }, [&](bool) { log.push_back("second"); });
    });
    // Also ends at 0.4 s, but was started later, so its completion comes second.
    UIView::animateWithDuration(0.4, [] { }, [&](bool) { log.push_back("same time"); });
    EXPECT_EQ(view->alpha(), 0.5) << "applies at once";
    // Just short of the 0.4 s end, so no completion may have run.
    advance(0.39);
    EXPECT_TRUE(log.empty());
    advance(0.01);
    EXPECT_EQ(log, (std::vector<std::string> { "first", "same time" })) << "completions due together run in the order started";
    // The second stage was started inside the first completion, and its block set the centre at
    // once, long before that stage ends.
    EXPECT_EQ(view->center().x, 10);
    advance(0.2);
    EXPECT_EQ(log.back(), "second");
}

TEST_F(AnimationTest, PresentationValuesFollowTheClockThroughDelayAndCurve)
{
    // 1 s animations after a 0.5 s delay, from alpha 1 and frame (0, 0, 100, 100).
    struct Case {
        const char* name;
        unsigned options;
        double at; // seconds after the block ran
        double alpha;
        double x;
    };
    // Progress p is (at - 0.5) / 1, and the curves are quadratic. At 0.75 s p is 0.25: linear
    // gives alpha 0.75 and x 50, while ease in and out gives 2 * p * p = 0.125, so alpha 0.875 and
    // x 25. At 1.0 s p is 0.5: ease in gives 0.25 and ease out 0.75.
    const Case cases[] = {
        { "delay shows the old value", UIViewAnimationOptionCurveLinear, 0.4, 1, 0 },
        { "linear half way", UIViewAnimationOptionCurveLinear, 1.0, 0.5, 100 },
        { "linear quarter", UIViewAnimationOptionCurveLinear, 0.75, 0.75, 50 },
        { "ease in and out half way", UIViewAnimationOptionNone, 1.0, 0.5, 100 },
        { "ease in and out slow at first", UIViewAnimationOptionNone, 0.75, 0.875, 25 },
        { "ease in slow at first", UIViewAnimationOptionCurveEaseIn, 1.0, 0.75, 50 },
        { "ease out fast at first", UIViewAnimationOptionCurveEaseOut, 1.0, 0.25, 150 },
        { "ended", UIViewAnimationOptionCurveLinear, 1.5, 0, 200 },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new view for each case, so no earlier animation affects the starting values.
        auto view = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
        UIView::animateWithDuration(1, 0.5, c.options, [&] {
            view->setAlpha(0);
            view->setFrame(CGRectMake(200, 0, 50, 100));
        });
        EXPECT_EQ(view->alpha(), 0) << "the model changes at once";
        EXPECT_EQ(view->frame(), CGRectMake(200, 0, 50, 100));
        // Time moves without running the loop, so these values are worked out from the clock when
        // asked for.
        clock->setNow(clock->now() + c.at);
        EXPECT_NEAR(view->presentationAlpha(), c.alpha, 1e-9);
        EXPECT_NEAR(view->presentationFrame().origin.x, c.x, 1e-9);
        // The width follows the same progress as x, recovered here as x / 200: x 50 is a quarter
        // of the way, so the width is 100 - 50 * 0.25 = 87.5.
        EXPECT_NEAR(view->presentationFrame().size.width, 100 - (100 - 50) * (c.x / 200), 1e-9);
        // The delay counts as in flight, and the end at 1.5 s does not.
        EXPECT_EQ(UIView::animationsInFlight(), c.at < 1.5);
    }
}

TEST_F(AnimationTest, ANewAnimationStartsFromTheShownValueAndAPlainSetStopsIt)
{
    auto view = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
    UIView::animateWithDuration(1, 0, UIViewAnimationOptionCurveLinear, [&] { view->setAlpha(0); });
    clock->setNow(clock->now() + 0.5);
    // The model alpha is already 0 here, but the shown value is 0.5. The new fade runs from 0.5 to
    // 1, so half a second later it shows 0.75.
    UIView::animateWithDuration(1, 0, UIViewAnimationOptionCurveLinear, [&] { view->setAlpha(1); });
    EXPECT_NEAR(view->presentationAlpha(), 0.5, 1e-9) << "from where the fade had got to";
    clock->setNow(clock->now() + 0.5);
    EXPECT_NEAR(view->presentationAlpha(), 0.75, 1e-9);

    // The block-less form, its duration and curve set after it begins; a transform and a colour.
    UIView::beginAnimations();
    UIView::setAnimationDuration(2);
    // In UIKit's curve numbering 3 is linear, so half of the 2 s gives half of the change: the
    // scale goes from 1 to 3 and shows 2.
    UIView::setAnimationCurve(3);
    view->setTransform(CGAffineTransformMakeScale(3, 3));
    view->setBackgroundColor(UIColor::whiteColor());
    UIView::commitAnimations();
    clock->setNow(clock->now() + 1);
    EXPECT_NEAR(view->presentationTransform().a, 2, 1e-9);
    ASSERT_TRUE(view->presentationBackgroundColor());
    EXPECT_NEAR(view->presentationBackgroundColor()->alpha(), 0.5, 1e-9) << "from no colour: the new one made clear";
    EXPECT_NEAR(view->presentationBackgroundColor()->red(), 1, 1e-9);

    view->setAlpha(0.2);
    // The model already holds this scale, so setting it is no change and must not cut the
    // animation short.
    view->setTransform(CGAffineTransformMakeScale(3, 3));
    EXPECT_EQ(view->presentationAlpha(), 0.2) << "a plain set to a new value stops the fade";
    EXPECT_NEAR(view->presentationTransform().a, 2, 1e-9) << "the same value again leaves the animation running";
    view->setCenter(CGPointMake(7, 7));
    EXPECT_EQ(view->presentationCenter(), CGPointMake(7, 7));
    // Completes the 2 s of the block-less animation, so nothing is in flight and the shown
    // transform equals the model.
    clock->setNow(clock->now() + 1);
    EXPECT_FALSE(UIView::animationsInFlight());
    EXPECT_EQ(view->presentationTransform(), CGAffineTransformMakeScale(3, 3));
}

TEST_F(AnimationTest, ShownValuesAreDrawnAndTouchesUseTheModel)
{
    auto root = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
    auto box = std::make_shared<UIView>(CGRectMake(0, 0, 50, 50));
    box->setBackgroundColor(UIColor::redColor());
    root->addSubview(box);
    UIView::animateWithDuration(1, 0, UIViewAnimationOptionCurveLinear, [&] { box->setFrame(CGRectMake(50, 50, 50, 50)); });
    // Half way, the box is drawn from (25, 25) to (75, 75). The point (30, 30) lies inside it,
    // while (10, 10) was covered at the start and (90, 90) will be at the end.
    clock->setNow(clock->now() + 0.5);
    auto context = CGContext::bitmap(CGSizeMake(100, 100), 1);
    root->renderInContext(*context);
    // Thresholds rather than exact values allow for small differences in how the colour is drawn.
    auto red = [&](int x, int y) { return context->pixel(x, y).r > 230 && context->pixel(x, y).a > 230; };
    EXPECT_TRUE(red(30, 30)) << "drawn half way";
    EXPECT_FALSE(red(10, 10));
    EXPECT_FALSE(red(90, 90));
    // The hit test uses the final frame, (50, 50) to (100, 100), although nothing is drawn at this
    // point yet.
    EXPECT_EQ(root->hitTest(CGPointMake(90, 90), nullptr), box) << "touches find the view where it is going";
}

TEST_F(AnimationTest, TransitionFromViewSwapsAtOnceAndCompletesAfterTheDuration)
{
    auto parent = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
    auto a = std::make_shared<UIView>(), b = std::make_shared<UIView>(), c = std::make_shared<UIView>();
    parent->addSubview(a);
    // A second child after the first one shows that the new view takes index 0 instead of being
    // appended.
    parent->addSubview(c);
    bool done = false;
    UIView::transitionFromView(a, b, 0.5, UIViewAnimationOptionTransitionFlipFromLeft, [&](bool) { done = true; });
    ASSERT_EQ(parent->subviews().size(), 2u);
    EXPECT_EQ(parent->subviews()[0], b) << "in the place of the old view";
    EXPECT_EQ(a->superview(), nullptr);
    advance(0.5);
    EXPECT_TRUE(done);

    bool curled = false;
    // The block runs during the call, so the view is hidden at once; the completion waits for the
    // 0.3 s.
    UIView::transitionWithView(parent, 0.3, UIViewAnimationOptionTransitionCurlUp, [&] { c->setHidden(true); }, [&](bool) { curled = true; });
    EXPECT_TRUE(c->isHidden());
    advance(0.3);
    EXPECT_TRUE(curled);
}

TEST_F(AnimationTest, LayerPushTransitionsStopAfterTheirDurationOrWhenReplaced)
{
    auto view = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
    CATransition push;
    push.type = kCATransitionPush;
    push.subtype = kCATransitionFromRight;
    push.duration = 0.3;
    push.animationDidStop = [&](bool finished) { log.push_back(finished ? "right done" : "right replaced"); };
    view->layer().addAnimation(push, "page");
    // The copy also takes the callback, so it is replaced below to keep the two log entries apart.
    CATransition other = push;
    other.subtype = kCATransitionFromBottom;
    other.animationDidStop = [&](bool finished) { log.push_back(finished ? "bottom done" : "bottom replaced"); };
    // Different keys let both transitions run side by side, and they finish in the order added.
    view->layer().addAnimation(other, "sheet");
    EXPECT_EQ(view->layer().animations().at("page").subtype, kCATransitionFromRight);
    advance(0.3);
    EXPECT_EQ(log, (std::vector<std::string> { "right done", "bottom done" }));
    EXPECT_TRUE(view->layer().animations().empty());

    log.clear();
    view->layer().addAnimation(push, "page");
    CATransition left = push;
    left.subtype = kCATransitionFromLeft;
    left.animationDidStop = [&](bool finished) { log.push_back(finished ? "left done" : "left replaced"); };
    // Using the same key replaces the running transition, whose callback gets false. The new one
    // runs its full 0.3 s and reports true.
    view->layer().addAnimation(left, "page");
    advance(0.3);
    EXPECT_EQ(log, (std::vector<std::string> { "right replaced", "left done" }));

    log.clear();
    view->layer().addAnimation(push, "page");
    // Releases the last reference to the view while its transition is pending; the loop must then
    // skip the callback and not touch the destroyed view.
    view.reset();
    advance(1);
    EXPECT_TRUE(log.empty()) << "a view gone before the end stops nothing";
}

TEST_F(AnimationTest, LayerPropertyAnimationsRunForTheirRepeatsAndKeepTheModelValue)
{
    auto view = std::make_shared<UIView>(CGRectMake(0, 0, 20, 20));
    CABasicAnimation rotate;
    rotate.keyPath = "transform.rotation.z";
    rotate.fromValue = -1.5707963;
    rotate.toValue = 0;
    rotate.duration = 0.3;
    // Two passes of 0.3 s last 0.6 s: still present at 0.5 s and gone at 0.6 s.
    rotate.repeatCount = 2;
    view->layer().addAnimation(rotate, "Rotate");
    EXPECT_EQ(view->layer().basicAnimations().at("Rotate").keyPath, "transform.rotation.z");
    // The layer animation affects what is shown, so the view's own transform stays the identity.
    EXPECT_TRUE(view->transform() == CGAffineTransformIdentity);
    advance(0.5);
    EXPECT_EQ(view->layer().basicAnimations().count("Rotate"), 1u) << "two passes of 0.3 s";
    advance(0.1);
    EXPECT_TRUE(view->layer().basicAnimations().empty());

    // A newer animation under the key runs its own full time.
    view->layer().addAnimation(rotate, "Rotate");
    advance(0.4);
    // A repeat count of 0 means a single pass, so the replacement lasts 0.3 s.
    rotate.repeatCount = 0;
    view->layer().addAnimation(rotate, "Rotate");
    // The replaced animation would have ended 0.2 s after the swap. At 0.25 s the key is still
    // there, so the old ending did not remove the newer animation.
    advance(0.25);
    EXPECT_EQ(view->layer().basicAnimations().count("Rotate"), 1u);
    advance(0.05);
    EXPECT_TRUE(view->layer().basicAnimations().empty());
    view->layer().addAnimation(rotate, "Rotate");
    view->layer().removeAllAnimations();
    EXPECT_TRUE(view->layer().basicAnimations().empty());
}

}
