// Firm-press previews: a press on a registered view peeks at the screen the delegate gives, presented
// by the registering screen; pressing all the way commits, sliding up offers the preview's actions, and
// lifting otherwise closes it. The pressed row never takes the press as a tap, and the preview has the whole
// gesture: a list under the press never moves with it.
#include "tests/support/AppHarness.h"

#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIPreviewAction.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIViewControllerPreviewing.h"
#include "platform/ui/UIWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;
const char* const kStocks[] = { "浦发银行", "平安银行", "腾讯控股" };

class StockPeek : public UIViewController {
public:
    StockPeek(std::string name, Log& log) : name(std::move(name)), m_log(log) { setPreferredContentSize(CGSizeMake(0, 300)); }
    void viewDidLoad() override
    {
        view()->setBackgroundColor(UIColor::whiteColor());
        auto title = std::make_shared<UILabel>(CGRectMake(0, 20, 304, 30));
        title->setText(name + " 分时");
        title->setTextAlignment(NSTextAlignmentCenter);
        view()->addSubview(title);
    }
    void viewWillAppear(bool) override { m_log.push_back("peek.willAppear"); }
    void viewDidAppear(bool) override { m_log.push_back("peek.didAppear"); }
    void viewWillDisappear(bool) override { m_log.push_back("peek.willDisappear"); }
    void viewDidDisappear(bool) override { m_log.push_back("peek.didDisappear"); }
    std::vector<std::shared_ptr<UIPreviewAction>> previewActionItems() override
    {
        auto note = [this](UIPreviewAction& action, UIViewController& previewed) {
            m_log.push_back("action " + action.title() + " on " + static_cast<StockPeek&>(previewed).name);
        };
        return { UIPreviewAction::actionWithTitle("添加自选", UIPreviewActionStyle::Default, note),
            UIPreviewAction::actionWithTitle("买入", UIPreviewActionStyle::Default, note),
            UIPreviewAction::actionWithTitle("取消", UIPreviewActionStyle::Destructive, note) };
    }
    std::string name;

private:
    Log& m_log;
};

class StockList : public UIViewController, public UIViewControllerPreviewingDelegate {
public:
    void viewDidLoad() override
    {
        view()->setBackgroundColor(UIColor::whiteColor());
        list = std::make_shared<UIView>(CGRectMake(0, 64, 320, 3 * 55));
        for (int row = 0; row < 3; ++row) {
            auto button = std::make_shared<UIButton>(CGRectMake(0, row * 55, 320, 54));
            button->setTitle(kStocks[row], UIControlStateNormal);
            button->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
            button->addTarget(UIControl::Action([this, row](UIControl*) { log.push_back(std::string("tap ") + kStocks[row]); }), UIControlEventTouchUpInside);
            list->addSubview(button);
        }
        view()->addSubview(list);
    }
    std::shared_ptr<UIViewController> viewControllerForLocation(UIViewControllerPreviewing& context, CGPoint location) override
    {
        EXPECT_EQ(context.sourceView(), list);
        int row = static_cast<int>(location.y / 55);
        return std::make_shared<StockPeek>(kStocks[row], log);
    }
    void commitViewController(UIViewControllerPreviewing&, const std::shared_ptr<UIViewController>& committed) override
    {
        log.push_back("commit " + static_cast<StockPeek&>(*committed).name + (presentedViewController() ? " while presented" : ""));
    }
    std::shared_ptr<UIView> list;
    Log log;
};

struct PreviewFixture : ::testing::Test {
    PreviewFixture()
    {
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        context = screen->registerForPreviewingWithDelegate(screen, screen->list);
        harness.runUntilIdle();
    }
    UIView& row(int index) { return *screen->list->subviews()[index]; }
    AppHarness harness;
    std::shared_ptr<StockList> screen { std::make_shared<StockList>() };
    std::shared_ptr<UIWindow> window { std::make_shared<UIWindow>() };
    std::shared_ptr<UIViewControllerPreviewing> context;
};

TEST_F(PreviewFixture, PressAllTheWayPeeksThenCommits)
{
    EXPECT_TRUE(harness.forcePress(row(1)));
    EXPECT_EQ(screen->log, (Log { "peek.willAppear", "peek.didAppear", "peek.willDisappear", "peek.didDisappear", "commit 平安银行" }));
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_EQ(harness.keyWindow(), window);
    harness.tap(row(0));
    EXPECT_EQ(screen->log.back(), "tap 浦发银行") << "an ordinary tap still reaches the row";
}

TEST_F(PreviewFixture, SlidingUpOffersThePreviewsActions)
{
    ASSERT_TRUE(harness.peek(row(2)));
    auto peek = std::dynamic_pointer_cast<StockPeek>(screen->presentedViewController());
    ASSERT_TRUE(peek);
    EXPECT_EQ(peek->name, "腾讯控股");
    EXPECT_TRUE(harness.findLabel("腾讯控股 分时"));
    ASSERT_TRUE(harness.findButton("买入"));
    harness.screenshot("preview-actions");

    harness.tap(*harness.findButton("买入"));
    EXPECT_EQ(screen->log, (Log { "peek.willAppear", "peek.didAppear", "peek.willDisappear", "peek.didDisappear", "action 买入 on 腾讯控股" }));
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_FALSE(harness.findButton("买入"));
}

TEST_F(PreviewFixture, LiftingWithoutSlidingClosesThePreview)
{
    EXPECT_TRUE(harness.peek(row(0), false));
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_EQ(screen->log, (Log { "peek.willAppear", "peek.didAppear", "peek.willDisappear", "peek.didDisappear" }));
    EXPECT_EQ(harness.keyWindow(), window);

    // Unregistered, a firm press is an ordinary touch again.
    screen->log.clear();
    screen->unregisterForPreviewingWithContext(context);
    EXPECT_TRUE(harness.forcePress(row(0)));
    EXPECT_EQ(screen->log, (Log { "tap 浦发银行" }));
}

// A list taller than the screen in a scroll view; the preview is of the row under the press.
class ScrollingStockList : public UIViewController, public UIViewControllerPreviewingDelegate {
public:
    static constexpr double kRow = 55;
    void viewDidLoad() override
    {
        view()->setBackgroundColor(UIColor::whiteColor());
        scroll = std::make_shared<UIScrollView>(CGRectMake(0, 64, 320, 504));
        scroll->setContentSize(CGSizeMake(320, 40 * kRow));
        for (int row = 0; row < 40; ++row) {
            auto label = std::make_shared<UILabel>(CGRectMake(0, row * kRow, 320, kRow - 1));
            label->setText(name(row));
            scroll->addSubview(label);
        }
        view()->addSubview(scroll);
    }
    static std::string name(int row) { return "第" + std::to_string(row) + "行"; }
    std::shared_ptr<UIViewController> viewControllerForLocation(UIViewControllerPreviewing&, CGPoint location) override
    {
        // As tall as the platform makes a preview that names no height.
        auto peek = std::make_shared<StockPeek>(name(static_cast<int>(location.y / kRow)), log);
        peek->setPreferredContentSize(CGSizeZero);
        return peek;
    }
    // The screen point of the middle of a row as the list stands now.
    CGPoint rowCentre(int row) const { return scroll->convertPointToView(CGPointMake(160, (row + 0.5) * kRow), nullptr); }
    std::string previewed() const
    {
        auto peek = std::dynamic_pointer_cast<StockPeek>(presentedViewController());
        return peek ? peek->name : "";
    }
    std::shared_ptr<UIScrollView> scroll;
    Log log;
};

struct ScrollingPreviewFixture : ::testing::Test {
    ScrollingPreviewFixture()
    {
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        screen->registerForPreviewingWithDelegate(screen, screen->scroll);
        screen->scroll->setContentOffset(CGPointMake(0, 110));
        harness.runUntilIdle();
    }
    // Closes a preview left with its actions by their 取消.
    void cancelIfShown()
    {
        if (auto cancel = harness.findButton("取消"))
            harness.tap(*cancel);
    }
    // The list stands where it stood and lies still, and a firm press opens the row under the finger.
    void expectStillAndRight()
    {
        EXPECT_EQ(screen->presentedViewController(), nullptr);
        EXPECT_EQ(harness.keyWindow(), window);
        EXPECT_EQ(screen->scroll->contentOffset().y, 110);
        EXPECT_FALSE(screen->scroll->isDragging() || screen->scroll->isDecelerating() || screen->scroll->isTracking());
        for (int row : { 3, 9 }) {
            ASSERT_TRUE(harness.peekAndSlide(screen->rowCentre(row), 0, -60));
            EXPECT_EQ(screen->previewed(), ScrollingStockList::name(row));
            cancelIfShown();
        }
        EXPECT_EQ(screen->scroll->contentOffset().y, 110);
    }
    AppHarness harness;
    std::shared_ptr<ScrollingStockList> screen { std::make_shared<ScrollingStockList>() };
    std::shared_ptr<UIWindow> window { std::make_shared<UIWindow>() };
};

// However the finger goes on after the preview showed, and wherever it lifts, the list beneath never moves.
TEST_F(ScrollingPreviewFixture, TheGestureAfterAPreviewMovesNothingBeneath)
{
    struct Case {
        const char* name;
        double dx, dy;
        int steps;
        bool actions;
    };
    const Case cases[] = {
        { "slide up to the actions", 0, -120, 8, true },
        { "flick up", 0, -300, 1, true },
        { "flick down", 0, 300, 1, false },
        { "slide sideways", 150, 0, 6, false },
        { "lift outside the preview", -150, 400, 6, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(harness.peekAndSlide(screen->rowCentre(6), c.dx, c.dy, c.steps));
        EXPECT_EQ(screen->scroll->contentOffset().y, 110);
        EXPECT_EQ(bool(harness.findButton("取消")), c.actions);
        if (c.actions) {
            EXPECT_EQ(screen->previewed(), ScrollingStockList::name(6));
            // The tall preview makes room for its actions without losing its top: what it shows is named
            // in sight, under the status bar and above the first action.
            auto title = harness.findLabel(ScrollingStockList::name(6) + " 分时");
            ASSERT_TRUE(title);
            const CGRect named = title->convertRectToView(title->bounds(), nullptr);
            const CGRect action = harness.findButton("添加自选")->convertRectToView(harness.findButton("添加自选")->bounds(), nullptr);
            EXPECT_GE(named.origin.y, 20);
            EXPECT_LE(named.origin.y + named.size.height, action.origin.y);
            if (c.steps > 1)
                harness.screenshot("preview-tall-actions");
        }
        cancelIfShown();
        expectStillAndRight();
        EXPECT_EQ(std::count(screen->log.begin(), screen->log.end(), "action 取消 on " + ScrollingStockList::name(6)), c.actions ? 1 : 0);
        screen->log.clear();
    }
}

// A second finger pressing while the first still slides the preview ends it; nothing moves and nothing
// stays shown.
TEST_F(ScrollingPreviewFixture, ASecondPressWhileSlidingClosesThePreview)
{
    auto& app = UIApplication::sharedApplication();
    const double firm = 0.6 * 480.0 / 72.0;
    CGPoint first = screen->rowCentre(5);
    ASSERT_TRUE(app.sendTouch(1, UITouchPhase::Began, first, 1));
    app.sendTouch(1, UITouchPhase::Moved, first, firm);
    ASSERT_EQ(screen->previewed(), ScrollingStockList::name(5));
    for (int step = 1; step <= 3; ++step) {
        harness.clock().advance(0.016);
        app.sendTouch(1, UITouchPhase::Moved, CGPointMake(first.x, first.y - 10 * step), firm);
    }
    CGPoint second = screen->rowCentre(8);
    EXPECT_TRUE(app.sendTouch(2, UITouchPhase::Began, second, 1));
    app.sendTouch(2, UITouchPhase::Moved, second, firm);
    app.sendTouch(2, UITouchPhase::Ended, second, 0);
    harness.runUntilIdle();
    for (int step = 4; step <= 10; ++step) {
        harness.clock().advance(0.016);
        app.sendTouch(1, UITouchPhase::Moved, CGPointMake(first.x, first.y - 10 * step), firm);
    }
    app.sendTouch(1, UITouchPhase::Ended, CGPointMake(first.x, first.y - 100), 0);
    harness.runUntilIdle();
    cancelIfShown();
    EXPECT_EQ(std::count(screen->log.begin(), screen->log.end(), "peek.willAppear"), 1) << "one preview, of the first row";
    expectStillAndRight();
}

// A firm press that catches the list gliding only stops it, as any touch does: the row under the finger is
// not the one the person saw there when pressing.
TEST_F(ScrollingPreviewFixture, AFirmPressOnAGlidingListStopsItWithoutAPreview)
{
    harness.drag(screen->rowCentre(8), screen->rowCentre(4), 4);
    ASSERT_TRUE(screen->scroll->isDecelerating());
    EXPECT_FALSE(harness.peekAndSlide(screen->rowCentre(8), 0, 0));
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_FALSE(screen->scroll->isDecelerating());
    const double stopped = screen->scroll->contentOffset().y;
    ASSERT_TRUE(harness.peekAndSlide(screen->rowCentre(12), 0, 0));
    EXPECT_TRUE(screen->log.size() >= 2 && screen->log[0] == "peek.willAppear");
    EXPECT_EQ(screen->scroll->contentOffset().y, stopped);
    screen->log.clear();
    ASSERT_TRUE(harness.peekAndSlide(screen->rowCentre(12), 0, -60));
    EXPECT_EQ(screen->previewed(), ScrollingStockList::name(12));
    cancelIfShown();
}

}
