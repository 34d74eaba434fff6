// Alerts and the drawer as a person sees them: drawn above the screen, and taps reaching them.
#include "tests/support/AppHarness.h"

#include "platform/services/DrawerController.h"
#include "platform/ui/UIActionSheet.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"

#include <gtest/gtest.h>

namespace {

// Checks through the harness that dialogs and the side drawer are drawn and answer taps. Each test
// puts one-label screens in a window, lets pending work settle, opens a dialog or the drawer, then
// looks up its contents by text and sends taps. Alerts report tapped buttons to a recording
// delegate, so a test can compare what it pressed with what was heard.
class TitledScreen : public UIViewController {
public:
    TitledScreen(std::string title, std::string text) : m_text(std::move(text)) { setTitle(std::move(title)); }
    void viewDidLoad() override
    {
        view()->setBackgroundColor(UIColor::whiteColor());
        auto label = std::make_shared<UILabel>(CGRectMake(20, 100, 180, 30));
        label->setText(m_text);
        view()->addSubview(label);
    }

private:
    std::string m_text;
};

// Keeps each index in arrival order rather than just the last, so a tap reported twice would leave
// an extra entry and fail the comparison.
class RecordingAlertDelegate : public UIAlertViewDelegate {
public:
    void alertViewClickedButtonAtIndex(UIAlertView*, int index) override { clicked.push_back(index); }
    std::vector<int> clicked;
};

// The root goes in before the window is made visible, so its first showing already has a screen.
// Tests hold the returned window in a local until they end.
std::shared_ptr<UIWindow> showInWindow(std::shared_ptr<UIViewController> root)
{
    auto window = std::make_shared<UIWindow>();
    window->setRootViewController(std::move(root));
    window->makeKeyAndVisible();
    return window;
}

}

TEST(DialogRendering, AlertIsDrawnAboveTheScreenAndReportsTheTappedButton)
{
    AppHarness harness;
    auto window = showInWindow(std::make_shared<UINavigationController>(std::make_shared<TitledScreen>("行情", "上证指数")));
    harness.runUntilIdle();

    auto delegate = std::make_shared<RecordingAlertDelegate>();
    // The cancel title takes index 0 and the other titles follow, so a tap on 确定 is expected to
    // report 1.
    auto alert = std::make_shared<UIAlertView>("提示", "确定要退出交易吗?", delegate, "取消", std::vector<std::string> { "确定" });
    alert->show();
    harness.runUntilIdle();
    EXPECT_FALSE(harness.screenshot("alert-two-buttons").empty());

    auto ok = harness.findButton("确定");
    ASSERT_TRUE(ok);
    EXPECT_TRUE(AppHarness::isOnScreen(*ok));
    harness.tap(*ok);
    harness.runUntilIdle();
    EXPECT_EQ(delegate->clicked, std::vector<int> { 1 });
    EXPECT_FALSE(alert->isVisible());
}

TEST(DialogRendering, TheHarnessReadsAndTapsTheFrontmostDialogByTitle)
{
    AppHarness harness;
    auto window = showInWindow(std::make_shared<TitledScreen>("交易", "委托"));
    harness.runUntilIdle();
    // With no dialog up, reading gives an empty result and tapping by title returns false.
    EXPECT_FALSE(harness.alertTexts());
    EXPECT_FALSE(harness.tapAlertButton("确定"));

    auto sheet = std::make_shared<UIActionSheet>("选择市场", std::weak_ptr<UIActionSheetDelegate>(), "取消", "清空", std::vector<std::string> { "沪A", "深A" });
    // Added after construction, so it lands behind the cancel button: 清空 0, 沪A 1, 深A 2, 取消 3, 港股
    // 4.
    sheet->addButtonWithTitle("港股");
    sheet->showInView(window.get());
    harness.runUntilIdle();
    EXPECT_FALSE(harness.screenshot("action-sheet-added-button").empty());
    auto delegate = std::make_shared<RecordingAlertDelegate>();
    auto alert = std::make_shared<UIAlertView>("提示", "委托已提交", delegate, "", std::vector<std::string> { "查看", "确定" });
    alert->show();
    harness.runUntilIdle();

    auto texts = harness.alertTexts();
    ASSERT_TRUE(texts);
    EXPECT_EQ(texts->title, "提示");
    EXPECT_EQ(texts->message, "委托已提交");
    EXPECT_EQ(texts->buttons, (std::vector<std::string> { "查看", "确定" }));
    EXPECT_FALSE(harness.tapAlertButton("沪A")) << "only the frontmost dialog is read";
    EXPECT_TRUE(harness.tapAlertButton("确定"));
    EXPECT_EQ(delegate->clicked, std::vector<int> { 1 });

    // Read afresh because the earlier result describes the alert; its button closed it, leaving
    // the sheet beneath as the frontmost dialog.
    texts = harness.alertTexts();
    ASSERT_TRUE(texts);
    EXPECT_EQ(texts->title, "选择市场");
    EXPECT_EQ(texts->buttons, (std::vector<std::string> { "清空", "沪A", "深A", "取消", "港股" })) << "in index order";
}

TEST(DrawerRendering, OpenDrawerShowsTheMenuBesideTheCentreAndATapOnTheCentreClosesIt)
{
    AppHarness harness;
    auto centre = std::make_shared<UINavigationController>(std::make_shared<TitledScreen>("自选股", "自选股列表"));
    auto drawer = std::make_shared<DrawerController>(centre, std::make_shared<TitledScreen>("", "主菜单"));
    drawer->setCloseDrawerGestureModeMask(16);
    auto window = showInWindow(drawer);
    harness.runUntilIdle();

    drawer->openDrawerSide(DrawerSide::Left, true);
    // The drawer opens animated, so time has to pass before the menu's place on screen is checked.
    harness.wait(0.35);
    EXPECT_FALSE(harness.screenshot("drawer-open").empty());
    auto menu = harness.findLabel("主菜单");
    ASSERT_TRUE(menu);
    EXPECT_TRUE(AppHarness::isOnScreen(*menu));

    // The menu's label ends at x 200 in its own view; x 280 is meant to hit the strip of the
    // centre screen left showing.
    harness.tapAt(CGPointMake(280, 300));
    harness.wait(0.35);
    EXPECT_EQ(drawer->openSide(), DrawerSide::None);
}
