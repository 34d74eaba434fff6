// The drop-down list, the content view's touch reports, the sliding view and its parameter sheet, and
// the view transition helpers.
#include "tests/support/AppHarness.h"
#include "tests/uikit/UIKitTestSupport.h"

#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITableViewCell.h"
#include "platform/ui/UIToolbar.h"
#include "uikit/KAVAnimation.h"
#include "uikit/KAVParamView.h"
#include "uikit/KAVView.h"
#include "uikit/RMQTPullDownView.h"
#include "uikit/RMQTView.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace uikit_test;

namespace {

// Keeps the chosen texts in order. The delegate is given the entry's text and no index, so entries
// with equal texts could not be told apart.
class ChoiceRecorder : public RMQTPullDownViewDelegate {
public:
    void SetSelectedContent(const std::string& content) override { chosen.push_back(content); }
    std::vector<std::string> chosen;
};

}

TEST(RMQTPullDownView, ListShowsItsEntriesAndSheetEndsWithCancel)
{
    AppHarness harness;
    auto window = showScreen();
    auto host = window->rootViewController()->view();
    auto chooser = std::make_shared<ChoiceRecorder>();

    // Built without data, the table must answer with zero rows.
    auto empty = std::make_shared<RMQTPullDownView>(CGRectMake(20, 100, 200, 100));
    empty->initUI();
    EXPECT_EQ(empty->tableView()->numberOfRowsInSection(0), 0);

    auto list = std::make_shared<RMQTPullDownView>(CGRectMake(20, 100, 200, 100));
    list->initUI();
    list->setM_data({ "普通账户", "信用账户" });
    list->setDelegate(chooser);
    // The list has to be in the key window and laid out before a cell can be tapped.
    host->addSubview(list);
    harness.runUntilIdle();
    EXPECT_FALSE(list->imageView()->isHidden());
    EXPECT_TRUE(list->imageView()->image()->isNamed("optionMenuBg"));
    // The 200 by 100 view less 1 point at each side and 5 at top and bottom, which leaves the
    // border of the background picture visible.
    expectRect(list->tableView()->frame(), CGRectMake(1, 5, 198, 90));
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 2);
    EXPECT_DOUBLE_EQ(list->tableView()->rectForRowAtIndexPath({ 0, 1 }).size.height, 30);
    auto cell = list->tableView()->cellForRowAtIndexPath({ 0, 1 });
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->textLabel()->text(), "信用账户");
    EXPECT_EQ(cell->textLabel()->textColor(), UIColor::whiteColor());
    harness.tap(*cell);
    EXPECT_EQ(chooser->chosen, (std::vector<std::string> { "信用账户" }));
    // The row is deselected after the choice, so no highlight stays behind.
    EXPECT_FALSE(list->tableView()->indexPathForSelectedRow());
    // Taken away so that the sheet is the one chooser on the host.
    list->removeFromSuperview();

    auto sheet = std::make_shared<RMQTPullDownView>(CGRectMake(0, 0, 320, 568));
    // Switches the view to its sheet form. It comes before initUI, which then sets up the hidden
    // background and the bottom table checked below.
    sheet->resetTag();
    sheet->initUI();
    sheet->setM_data({ "沪A", "深A", "沪B" });
    sheet->setDelegate(chooser);
    host->addSubview(sheet);
    harness.runUntilIdle();
    EXPECT_TRUE(sheet->imageView()->isHidden());
    // 4 points free at each side, and 228 + 340 = 568 puts the table on the bottom edge.
    expectRect(sheet->tableView()->frame(), CGRectMake(4, 228, 312, 340));
    // In sheet form each entry is a section with one row, so three entries and the added cancel
    // row make four sections. The cancel row is at section 3, row 0.
    ASSERT_EQ(sheet->tableView()->numberOfSections(), 4);
    EXPECT_DOUBLE_EQ(sheet->tableView()->rectForRowAtIndexPath({ 3, 0 }).size.height, 50);
    auto last = sheet->tableView()->cellForRowAtIndexPath({ 3, 0 });
    ASSERT_TRUE(last);
    EXPECT_EQ(last->textLabel()->text(), "取消");
    EXPECT_EQ(sheet->tableView()->cellForRowAtIndexPath({ 1, 0 })->textLabel()->textColor(), UIColor::rgb255(19, 147, 234));
    harness.tap(*last);
    // Cancel arrives through the same call as a real choice, so an owner must compare the text to
    // tell them apart.
    EXPECT_EQ(chooser->chosen.back(), "取消");
}

namespace {

class TouchRecorder : public RMQTViewDelegate {
public:
    void TouchBegin() override { events.push_back("begin"); }
    void TouchEnd() override { events.push_back("end"); }
    std::vector<std::string> events;
};

// Counts the touches that reach it through the responder chain.
class TouchCountingView : public UIView {
public:
    using UIView::UIView;
    // Neither override calls the base class, so a touch that gets here is counted and goes no
    // further. One tap passed on would add 2, for its beginning and its end.
    void touchesBegan(const UITouchSet&, UIEvent*) override { ++touches; }
    void touchesEnded(const UITouchSet&, UIEvent*) override { ++touches; }
    int touches { 0 };
};

}

TEST(RMQTView, TouchesReachTheDelegateAndGoNowhereElse)
{
    AppHarness harness;
    auto window = showScreen();
    auto parent = std::make_shared<TouchCountingView>(CGRectMake(0, 64, 320, 504));
    window->rootViewController()->view()->addSubview(parent);
    auto content = std::make_shared<RMQTView>(CGRectMake(0, 0, 320, 460));
    parent->addSubview(content);
    harness.runUntilIdle();
    EXPECT_EQ(content->contentSize(), CGSizeMake(0, 0));

    // Tapped before a delegate is set: the content view keeps the touch to itself even when there
    // is nobody to report it to.
    harness.tap(*content);
    EXPECT_EQ(parent->touches, 0);
    auto recorder = std::make_shared<TouchRecorder>();
    content->setTouchDelegate(recorder);
    harness.tap(*content);
    EXPECT_EQ(recorder->events, (std::vector<std::string> { "begin", "end" }));
    EXPECT_EQ(parent->touches, 0);
}

namespace {

class SlideRecorder : public KAVParamViewDelegate {
public:
    void myViewWillShown(KAVView&) override { events.push_back("willShow"); }
    void myViewDidShown(KAVView&) override { events.push_back("didShow"); }
    void myViewWillHidden(KAVView&) override { events.push_back("willHide"); }
    // The view's superview is read during the call, so the entry tells whether the view had
    // already left its host when the delegate heard of it.
    void myViewDidHiden(KAVView& view) override { events.push_back(view.superview() ? "didHide in host" : "didHide"); }
    // Works the same way: "ok while sliding out" means that the sheet was still in its host when
    // the button was reported.
    void paramViewOnCommandOK(KAVParamView& view) override { events.push_back(view.superview() ? "ok while sliding out" : "ok"); }
    std::vector<std::string> events;
};

}

TEST(KAVView, SlidesInFromEachEdgeByItsTransformAndOutTheWayItCame)
{
    AppHarness harness;
    auto host = std::make_shared<UIView>(CGRectMake(0, 0, 320, 480));
    struct Case {
        int direction;
        // The frame outside the host before the slide, and below it the translation that brings it
        // in. From the left, -200 + 210 = 10; from the right, 320 - 210 = 110, so the far edge is
        // at 310. Both stop 10 points inside the host, while top and bottom end flush with the
        // edge.
        CGRect start;
        CGPoint move;
    };
    const Case cases[] = {
        { KAVView::FromTop, CGRectMake(60, -100, 200, 100), CGPointMake(0, 100) },
        { KAVView::FromBottom, CGRectMake(60, 480, 200, 100), CGPointMake(0, -100) },
        { KAVView::FromLeft, CGRectMake(-200, 380, 200, 100), CGPointMake(210, 0) },
        { KAVView::FromRight, CGRectMake(320, 380, 200, 100), CGPointMake(-210, 0) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        auto view = std::make_shared<KAVView>(CGRectMake(0, 0, 200, 100));
        view->showInview(*host, c.direction);
        EXPECT_EQ(view->superview(), host.get());
        // The view stays placed at its starting position and the slide is purely the transform, so
        // the centre does not change: from the top it is (160, -50) even when the view is fully
        // in.
        EXPECT_EQ(view->center(), CGPointMake(CGRectGetMidX(c.start), CGRectGetMidY(c.start)));
        // Holds the final value as soon as the call returns, so no waiting is needed.
        EXPECT_EQ(view->transform(), CGAffineTransformMakeTranslation(c.move.x, c.move.y));
        // Without animation the view is removed and its transform cleared before the call returns.
        view->hideWithAnimation(false);
        EXPECT_EQ(view->superview(), nullptr);
        EXPECT_TRUE(CGAffineTransformIsIdentity(view->transform()));
    }

    // The delegate around a whole cycle; a second show in the same host does nothing.
    auto recorder = std::make_shared<SlideRecorder>();
    auto view = std::make_shared<KAVView>(CGRectMake(0, 0, 200, 100));
    view->setDelegate(recorder);
    view->hideWithAnimation(true);
    EXPECT_TRUE(recorder->events.empty()) << "not shown: nothing to hide";
    // The second call finds the view already in this host and returns without telling the
    // delegate, so one "willShow" is recorded.
    view->showFromBottomInView(*host);
    view->showFromBottomInView(*host);
    // 0.44 and then 0.01 more bracket the 0.45-second slide: "didShow" must come at its end and
    // not before.
    harness.wait(0.44);
    EXPECT_EQ(recorder->events, (std::vector<std::string> { "willShow" }));
    harness.wait(0.01);
    EXPECT_EQ(recorder->events, (std::vector<std::string> { "willShow", "didShow" }));

    // Shown in a second host, it leaves the first.
    auto other = std::make_shared<UIView>(CGRectMake(0, 0, 320, 568));
    view->showFromTopInView(*other);
    EXPECT_EQ(view->superview(), other.get());
    EXPECT_TRUE(std::none_of(host->subviews().begin(), host->subviews().end(), [&](auto& v) { return v == view; }));
    // Lets the slide into the second host finish, so that its events are cleared below and those
    // left belong to the hiding.
    harness.wait(0.45);

    recorder->events.clear();
    view->hideWithAnimation(true);
    // Sliding out takes 0.35 seconds; just before that the view is still in its host.
    harness.wait(0.34);
    EXPECT_EQ(view->superview(), other.get());
    harness.wait(0.01);
    // A plain "didHide" shows that the view is removed first and the delegate told afterwards, so
    // the delegate can show it again or drop it from there.
    EXPECT_EQ(recorder->events, (std::vector<std::string> { "willHide", "didHide" }));
    EXPECT_EQ(view->superview(), nullptr);
}

TEST(KAVParamView, SheetHasItsBarsAndEitherButtonSlidesItOut)
{
    AppHarness harness;
    auto window = showScreen();
    auto host = window->rootViewController()->view();
    auto sheet = std::make_shared<KAVParamView>(CGRectMake(0, 0, 320, 548), "委托查询");
    EXPECT_EQ(sheet->titleBar()->barStyle(), UIBarStyle::Black);
    EXPECT_EQ(sheet->titleBar()->topItem()->title(), "委托查询");
    // The title bar takes the top 44 points, leaving 548 - 44 = 504 for the table.
    expectRect(sheet->myTableView()->frame(), CGRectMake(0, 44, 320, 504));
    EXPECT_EQ(sheet->myTableView()->style(), UITableViewStyle::Grouped);

    // Giving the sheet foot items adds a 44-point bar at the bottom, from 504 to 548, and the
    // table shrinks by as much, to 460.
    sheet->setFootBarItems({ std::make_shared<UIBarButtonItem>("重置", UIBarButtonItemStyle::Bordered) });
    expectRect(sheet->footBar()->frame(), CGRectMake(0, 504, 320, 44));
    EXPECT_DOUBLE_EQ(sheet->myTableView()->frame().size.height, 460);

    // A delegate answering neither button still sees the sheet slide out.
    auto silent = std::make_shared<KAVViewDelegate>();
    sheet->setDelegate(silent);
    sheet->showFromBottomInView(*host);
    harness.wait(0.45);
    // Called directly, as the cancel button would. The sheet slides out by itself and does not
    // need the delegate to hide it.
    sheet->onCancel();
    harness.wait(0.35);
    EXPECT_EQ(sheet->superview(), nullptr);

    // The delegate hears of "确定" at once, while the sheet is still sliding out.
    auto recorder = std::make_shared<SlideRecorder>();
    sheet->setDelegate(recorder);
    sheet->showFromBottomInView(*host);
    harness.wait(0.45);
    // Drops the events of the showing, so the list below begins with the button.
    recorder->events.clear();
    // Searched for by title on the screen, which works because the host is the root view of the
    // key window.
    auto ok = harness.findButton("确定");
    ASSERT_TRUE(ok);
    harness.tap(*ok);
    // The slide out begins before the button is reported, so "willHide" comes first. A delegate
    // handling the button still finds the sheet in its host.
    EXPECT_EQ(recorder->events, (std::vector<std::string> { "willHide", "ok while sliding out" }));
    harness.wait(0.35);
    EXPECT_EQ(recorder->events.back(), "didHide");
}

TEST(KAVAnimation, TransformsFollowTheCurrentOneAndSwapsGoBothWays)
{
    AppHarness harness;
    // The direction passed in becomes the subtype; the type is a push.
    CATransition push = KAVAnimation::getAnimationWithDirect(kCATransitionFromRight, 0.5);
    EXPECT_EQ(push.type, kCATransitionPush);
    EXPECT_EQ(push.subtype, kCATransitionFromRight);
    EXPECT_DOUBLE_EQ(push.duration, 0.5);
    EXPECT_EQ(push.timingFunction, kCAMediaTimingFunctionEaseInEaseOut);

    UIView view(CGRectMake(0, 0, 100, 50));
    KAVAnimation::moveView(view, 10, 0, 0.2);
    // Moves add to the transform the view has, so two moves of 10 make 20. The transform holds its
    // final value at once, which is why no wait is needed between the calls.
    KAVAnimation::moveView(view, 10, 0, 0.2);
    EXPECT_EQ(view.transform(), CGAffineTransformMakeTranslation(20, 0));
    KAVAnimation::restoreView(view, 0.2);
    EXPECT_TRUE(CGAffineTransformIsIdentity(view.transform()));
    // A shake ends where it began, so the transform is unchanged afterwards.
    KAVAnimation::shakeView(view, 5, 0, 0.1);
    EXPECT_TRUE(CGAffineTransformIsIdentity(view.transform()));
    KAVAnimation::zoomView(view, 2, 3, 0.2);
    EXPECT_EQ(view.transform(), CGAffineTransformMakeScale(2, 3));
    // Needed before the spin: on top of the 2 by 3 zoom, a and d would not come out as plain -1.
    KAVAnimation::restoreView(view, 0.2);
    KAVAnimation::spinView(view, M_PI, 0.3);
    // For a half turn a and d are both the cosine of pi, -1; the tolerance allows for rounding.
    EXPECT_NEAR(view.transform().a, -1, 1e-12) << "upside down";
    EXPECT_NEAR(view.transform().d, -1, 1e-12);

    auto container = std::make_shared<UIView>(CGRectMake(0, 0, 320, 200));
    auto front = std::make_shared<UIView>(CGRectMake(0, 0, 320, 200));
    auto back = std::make_shared<UIView>(CGRectMake(0, 0, 320, 200));
    // The swap works inside the superview of whichever view is showing. With neither view in one,
    // the call leaves both alone.
    KAVAnimation::flipView(front, back, 0.5);
    EXPECT_FALSE(front->superview() || back->superview()) << "neither on screen: no container";
    container->addSubview(front);
    KAVAnimation::flipView(front, back, 0.5);
    EXPECT_EQ(container->subviews(), std::vector<std::shared_ptr<UIView>> { back });
    // The arguments keep their order although back is now the one showing. The helper takes out
    // the view that is in the container and puts the other in, so the same call swaps in either
    // direction.
    KAVAnimation::curveView(front, back, 0.5, 0);
    EXPECT_EQ(container->subviews(), std::vector<std::shared_ptr<UIView>> { front });
    // Lets the half-second transitions run out before the views and the harness are destroyed.
    harness.wait(0.5);
}
