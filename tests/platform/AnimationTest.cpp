// Animations on the run loop's clock: values apply at once, completions run after delay + duration in
// order, chained stages follow each other, view transitions swap views at once, and layer transitions
// stop after their duration (or unfinished when replaced under their key).
#include "platform/foundation/ManualClock.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        NSRunLoop::resetForTesting();
        UIApplication::resetForTesting();
        UIScreen::resetForTesting();
        clock = ManualClock::install();
    }
    void TearDown() override
    {
        NSRunLoop::resetForTesting();
        Clock::setCurrent(std::make_shared<SystemClock>());
    }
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
    UIView::animateWithDuration(0.3, 0.1, UIViewAnimationOptionCurveEaseIn, [&] { view->setAlpha(0.5); }, [&](bool finished) {
        log.push_back(finished ? "first" : "first unfinished");
        UIView::animateWithDuration(0.2, 0, 0.6, 0.5, 0, [&] { view->setCenter({ 10, 10 }); }, [&](bool) { log.push_back("second"); });
    });
    UIView::animateWithDuration(0.4, [] { }, [&](bool) { log.push_back("same time"); });
    EXPECT_EQ(view->alpha(), 0.5) << "applies at once";
    advance(0.39);
    EXPECT_TRUE(log.empty());
    advance(0.01);
    EXPECT_EQ(log, (std::vector<std::string> { "first", "same time" })) << "completions due together run in the order started";
    EXPECT_EQ(view->center().x, 10);
    advance(0.2);
    EXPECT_EQ(log.back(), "second");
}

TEST_F(AnimationTest, TransitionFromViewSwapsAtOnceAndCompletesAfterTheDuration)
{
    auto parent = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
    auto a = std::make_shared<UIView>(), b = std::make_shared<UIView>(), c = std::make_shared<UIView>();
    parent->addSubview(a);
    parent->addSubview(c);
    bool done = false;
    UIView::transitionFromView(a, b, 0.5, UIViewAnimationOptionTransitionFlipFromLeft, [&](bool) { done = true; });
    ASSERT_EQ(parent->subviews().size(), 2u);
    EXPECT_EQ(parent->subviews()[0], b) << "in the place of the old view";
    EXPECT_EQ(a->superview(), nullptr);
    advance(0.5);
    EXPECT_TRUE(done);

    bool curled = false;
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
    CATransition other = push;
    other.subtype = kCATransitionFromBottom;
    other.animationDidStop = [&](bool finished) { log.push_back(finished ? "bottom done" : "bottom replaced"); };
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
    view->layer().addAnimation(left, "page");
    advance(0.3);
    EXPECT_EQ(log, (std::vector<std::string> { "right replaced", "left done" }));

    log.clear();
    view->layer().addAnimation(push, "page");
    view.reset();
    advance(1);
    EXPECT_TRUE(log.empty()) << "a view gone before the end stops nothing";
}

}
