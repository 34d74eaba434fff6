// The self-watching pull-to-refresh strip of the list screens, pulled by a finger under the manual
// clock: its states, texts, arrow and spinner, the inset it holds open and the action it calls.
#include "tests/support/AppHarness.h"

#include "platform/ui/UIActivityIndicatorView.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include "uikit/RMQTMyRefreshControl.h"

#include <gtest/gtest.h>

namespace {

// The list screen: its refresh method counts the calls.
class ListScreenController : public UIViewController {
public:
    void refresh(RMQTMyRefreshControl* control)
    {
        ++refreshes;
        EXPECT_TRUE(control && control->isRefreshing());
    }
    int refreshes { 0 };
};

// Told after the control, so it sees the state each offset gives.
class TextWhileDragging : public UIScrollViewObserver {
public:
    void scrollViewContentOffsetChanged(UIScrollView& s, CGPoint) override
    {
        if (s.isDragging())
            seen.push_back({ control->refreshState(), control->textLab()->text() });
    }
    std::shared_ptr<RMQTMyRefreshControl> control;
    std::vector<std::pair<unsigned, std::string>> seen;
};

struct RefreshScreen {
    AppHarness harness;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ListScreenController> screen = std::make_shared<ListScreenController>();
    std::shared_ptr<UIScrollView> scroll;
    std::shared_ptr<RMQTMyRefreshControl> control = std::make_shared<RMQTMyRefreshControl>();
    std::shared_ptr<TextWhileDragging> watcher = std::make_shared<TextWhileDragging>();

    explicit RefreshScreen(unsigned direction, double contentHeight = 1000)
    {
        window = std::make_shared<UIWindow>();
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        scroll = std::make_shared<UIScrollView>(CGRectMake(0, 64, 320, 400));
        scroll->setBackgroundColor(UIColor::whiteColor());
        scroll->setContentSize(CGSizeMake(320, contentHeight));
        scroll->setAlwaysBounceVertical(true);
        screen->view()->addSubview(scroll);
        control->addTarget(screen.get(), &ListScreenController::refresh);
        control->setRefreshDirction(direction);
        scroll->addSubview(control);
        watcher->control = control;
        scroll->addObserver(watcher);
        harness.runUntilIdle();
    }

    // Ends a drag exactly `distance` points beyond the top (positive) or bottom (negative) edge: past an
    // edge the content follows the finger by half, and the first step only starts the drag. Then lets
    // the list settle.
    void pullBeyondEdge(double distance)
    {
        if (distance < 0)
            scroll->setContentOffset(scroll->maximumContentOffset());
        CGPoint from = CGPointMake(160, distance > 0 ? 80 : 450);
        harness.drag(from, CGPointMake(160, from.y + 4 * distance), 2);
        settle();
    }
    // A short drag and release, as when the list is first touched.
    void touchList(double direction)
    {
        if (direction < 0)
            scroll->setContentOffset(scroll->maximumContentOffset());
        harness.dragBy(*scroll, 0, 40 * direction, false, 10);
    }
    void settle()
    {
        for (int i = 0; i < 600 && harness.anyScrollViewMoving(); ++i)
            harness.wait(1.0 / 60);
    }
    bool arrowTurned() const { return !(control->imageView()->transform() == CGAffineTransformIdentity); }
};

}

TEST(RMQTMyRefreshControl, PullDownPastTheReleasePointRefreshesOnceAndEnds)
{
    RefreshScreen s(0);
    EXPECT_EQ(s.control->frame(), CGRectMake(0, -60, 320, 60));
    EXPECT_EQ(s.control->refreshState(), RMQTRefreshControl::kEnding);

    s.pullBeyondEdge(75);
    ASSERT_FALSE(s.watcher->seen.empty());
    EXPECT_EQ(s.watcher->seen.back(), std::make_pair(unsigned(RMQTRefreshControl::kPulled), "释放刷新" + RMQTMyRefreshControl::upDatatime()));

    // Released: refreshing, with the strip held in view.
    EXPECT_EQ(s.screen->refreshes, 1);
    EXPECT_TRUE(s.control->isRefreshing());
    EXPECT_EQ(s.control->textLab()->text(), "更新中…");
    EXPECT_FALSE(s.control->activeView()->isHidden());
    EXPECT_TRUE(s.control->activeView()->isAnimating());
    EXPECT_TRUE(s.control->imageView()->isHidden());
    EXPECT_EQ(s.scroll->contentInset(), UIEdgeInsetsMake(60, 0, 0, 0));
    EXPECT_EQ(s.scroll->contentOffset().y, -60);
    EXPECT_FALSE(s.harness.screenshot("rmqt-refresh-control-refreshing").empty());

    s.control->endRefresh();
    EXPECT_EQ(s.control->textLab()->text(), "数据加载成功");
    EXPECT_TRUE(s.control->activeView()->isHidden());
    EXPECT_EQ(s.scroll->contentInset().top, 60);
    s.harness.wait(0.1);
    EXPECT_EQ(s.scroll->contentInset(), UIEdgeInsetsZero);
    EXPECT_EQ(s.scroll->contentOffset().y, 0);
    EXPECT_EQ(s.control->refreshState(), RMQTRefreshControl::kIdle);
    EXPECT_EQ(s.control->textLab()->text(), "下拉刷新" + RMQTMyRefreshControl::upDatatime());
    EXPECT_FALSE(s.control->imageView()->isHidden());
    EXPECT_EQ(s.screen->refreshes, 1);
}

TEST(RMQTMyRefreshControl, ArrowFlipsAtTheReleasePointAndAShortPullDoesNotRefresh)
{
    RefreshScreen s(0);
    // Settle into the idle state first, as a list does once it is touched.
    s.touchList(1);
    ASSERT_EQ(s.control->refreshState(), RMQTRefreshControl::kIdle);
    EXPECT_FALSE(s.arrowTurned());

    // Pulled to 65: between 60 and 70 while still idle, so the release does nothing.
    s.pullBeyondEdge(65);
    EXPECT_EQ(s.watcher->seen.back().first, unsigned(RMQTRefreshControl::kIdle));
    EXPECT_EQ(s.screen->refreshes, 0);
    EXPECT_EQ(s.scroll->contentOffset().y, 0);

    // Beyond 70 the arrow turns; back below 6 it turns back without a refresh.
    UIApplication& app = UIApplication::sharedApplication();
    CGPoint from = AppHarness::screenCentre(*s.scroll);
    app.sendTouch(1, UITouchPhase::Began, from);
    for (double travel : { 12.0, 172.0, 20.0 }) {
        s.harness.clock().advance(0.016);
        app.sendTouch(1, UITouchPhase::Moved, CGPointMake(from.x, from.y + travel));
        s.harness.runUntilIdle();
        if (travel == 172) {
            EXPECT_EQ(s.control->refreshState(), RMQTRefreshControl::kPulled);
            EXPECT_TRUE(s.arrowTurned());
            // Once the arrow has finished turning.
            s.harness.wait(0.3);
            EXPECT_FALSE(s.harness.screenshot("rmqt-refresh-control-pulled").empty());
        }
    }
    EXPECT_EQ(s.control->refreshState(), RMQTRefreshControl::kIdle);
    EXPECT_FALSE(s.arrowTurned());
    app.sendTouch(1, UITouchPhase::Ended, CGPointMake(from.x, from.y + 20));
    s.harness.wait(1);
    EXPECT_EQ(s.screen->refreshes, 0);
}

TEST(RMQTMyRefreshControl, PullUpUnderTheContentOpensTheBottomInset)
{
    RefreshScreen s(1);
    EXPECT_EQ(s.control->frame(), CGRectMake(0, 1000, 320, 60));
    // The arrow of a pull-up strip starts turned.
    s.touchList(-1);
    EXPECT_EQ(s.control->textLab()->text(), "上拉可继续加载");
    EXPECT_TRUE(s.arrowTurned());

    // Content 1000 in a 400-point view: pulled to 671 (71 beyond) and released.
    s.pullBeyondEdge(-71);
    EXPECT_EQ(s.screen->refreshes, 1);
    EXPECT_EQ(s.scroll->contentInset(), UIEdgeInsetsMake(0, 0, 60, 0));
    EXPECT_EQ(s.scroll->contentOffset().y, 660);

    // New rows: the strip moves under the grown content.
    s.scroll->setContentSize(CGSizeMake(320, 1400));
    EXPECT_EQ(s.control->frame(), CGRectMake(0, 1400, 320, 60));
}

TEST(RMQTMyRefreshControl, NoFurtherPageStopsFollowingThePulls)
{
    RefreshScreen s(1);
    s.control->setBCanRefresh(false);
    EXPECT_EQ(s.control->textLab()->text(), "已经是最后一页了");
    EXPECT_TRUE(s.control->imageView()->isHidden());
    EXPECT_TRUE(s.control->activeView()->isHidden());
    s.pullBeyondEdge(-90);
    EXPECT_EQ(s.screen->refreshes, 0);
    EXPECT_EQ(s.control->textLab()->text(), "已经是最后一页了");
    EXPECT_EQ(s.scroll->contentInset(), UIEdgeInsetsZero);

    s.control->setBCanRefresh(true);
    s.pullBeyondEdge(-90);
    EXPECT_EQ(s.screen->refreshes, 1);

    RefreshScreen top(0);
    top.control->setBCanRefresh(false);
    EXPECT_EQ(top.control->textLab()->text(), "已经是第一页了");
}

TEST(RMQTRefreshControl, OutsideAScrollViewItNeverChangesState)
{
    AppHarness harness;
    auto plain = std::make_shared<UIView>(CGRectMake(0, 0, 320, 400));
    auto control = std::make_shared<RMQTRefreshControl>();
    plain->addSubview(control);
    EXPECT_EQ(control->viewHeight(), 100);
    EXPECT_EQ(control->refreshState(), RMQTRefreshControl::kEnding);
    control->endRefresh();
    harness.wait(0.2);
    EXPECT_EQ(control->refreshState(), RMQTRefreshControl::kEnding);
}

TEST(RMQTMyRefreshControl, AnInsetOfTheScreensOwnComesBackWhenTheRefreshEnds)
{
    // A screen keeps room under a floating bar: the refresh opens the top and leaves that room alone.
    RefreshScreen s(0);
    const UIEdgeInsets own = UIEdgeInsetsMake(0, 0, 80, 0);
    s.scroll->setContentInset(own);
    s.pullBeyondEdge(75);
    ASSERT_TRUE(s.control->isRefreshing());
    EXPECT_EQ(s.scroll->contentInset(), UIEdgeInsetsMake(60, 0, 80, 0));
    s.control->endRefresh();
    s.harness.wait(0.1);
    EXPECT_EQ(s.scroll->contentInset(), own);
    // A second refresh starts from that inset again.
    s.pullBeyondEdge(75);
    ASSERT_TRUE(s.control->isRefreshing());
    s.control->endRefresh();
    s.harness.wait(0.1);
    EXPECT_EQ(s.scroll->contentInset(), own);
}
