// Firm-press previews: a press on a registered view peeks at the screen the delegate gives, presented
// by the registering screen; pressing all the way commits, sliding up offers the preview's actions, and
// lifting otherwise closes it. The pressed row never takes the press as a tap.
#include "tests/support/AppHarness.h"

#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPreviewAction.h"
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

}
