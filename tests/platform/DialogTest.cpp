// System alerts and action sheets: button indexes, taps reaching their buttons in the dialog's own
// window, the delegate's callback order, dismissal in code, and the key window coming back.
#include "platform/foundation/ManualClock.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/ui/UIActionSheet.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDialogWindow.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Both delegate protocols write into one log, so a test can compare the order of events across
// them. Alert entries start with "clicked", "will" or "did" and sheet entries with "sheet", which
// keeps the two kinds apart.
class Recorder : public UIAlertViewDelegate, public UIActionSheetDelegate {
public:
    void alertViewClickedButtonAtIndex(UIAlertView* a, int i) override { log.push_back("clicked " + std::to_string(a->tag()) + ":" + std::to_string(i)); }
    void alertViewWillDismissWithButtonIndex(UIAlertView*, int i) override { log.push_back("will " + std::to_string(i)); }
    void alertViewDidDismissWithButtonIndex(UIAlertView*, int i) override { log.push_back("did " + std::to_string(i)); }
    // Logs the title instead of the index, so a sheet tap also checks that buttonTitleAtIndex
    // agrees with the button that was hit.
    void actionSheetClickedButtonAtIndex(UIActionSheet* s, int i) override { log.push_back("sheet " + std::to_string(s->tag()) + ":" + s->buttonTitleAtIndex(i)); }
    void actionSheetDidDismissWithButtonIndex(UIActionSheet*, int i) override { log.push_back("sheet did " + std::to_string(i)); }
    Log log;
};

class DialogTest : public ::testing::Test {
protected:
    // The resets come before the app window is made, so it becomes key in a fresh application. The
    // fixture holds the recorder for the whole test, so the delegate lives on however the dialogs
    // hold it.
    void SetUp() override
    {
        NSRunLoop::resetForTesting();
        UIApplication::resetForTesting();
        UIScreen::resetForTesting();
        clock = ManualClock::install();
        app = std::make_shared<UIWindow>();
        app->makeKeyAndVisible();
        recorder = std::make_shared<Recorder>();
    }
    // Alerts and the keyboard are cleared while the app window still exists. The system clock is
    // put back last, so no later test runs on this one's manual clock.
    void TearDown() override
    {
        UIAlertView::resetForTesting();
        UIKeyboard::resetForTesting();
        app.reset();
        NSRunLoop::resetForTesting();
        Clock::setCurrent(std::make_shared<SystemClock>());
    }
    // A tap on the button of the key window with this title, through hit testing.
    void tapButton(const std::string& title)
    {
        // The tap goes to whichever window is key, so a dialog that failed to take the key fails
        // the cast below. ASSERT_TRUE leaves only this helper; the calling test runs on.
        auto window = UIApplication::sharedApplication().keyWindow();
        auto dialog = std::dynamic_pointer_cast<UIDialogWindow>(window);
        ASSERT_TRUE(dialog);
        for (auto& button : dialog->buttons()) {
            if (button->currentTitle() == title) {
                // The middle of the button, converted with a null view to the coordinates that
                // sendTouch takes. The touch is then hit-tested from the window down, so a covered
                // or misplaced button would not get it.
                CGPoint p = button->convertPointToView({ button->bounds().size.width / 2, button->bounds().size.height / 2 }, nullptr);
                window->sendTouch(1, UITouchPhase::Began, p);
                window->sendTouch(1, UITouchPhase::Ended, p);
                return;
            }
        }
        FAIL() << "no button " << title;
    }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<UIWindow> app;
    std::shared_ptr<Recorder> recorder;
};

TEST_F(DialogTest, AlertReportsTheTappedIndexThenDismisses)
{
    // Indexes count up from the cancel button: cancel 0, the one other title 1, and the button
    // added afterwards 2.
    auto alert = std::make_shared<UIAlertView>("提示", "确定退出吗？", recorder, "取消", std::vector<std::string> { "确定" });
    alert->setTag(7);
    EXPECT_EQ(alert->cancelButtonIndex(), 0);
    EXPECT_EQ(alert->firstOtherButtonIndex(), 1);
    EXPECT_EQ(alert->addButtonWithTitle("再想想"), 2);
    // The test gives up its own reference after show(), so the weak pointer tells whether
    // something else keeps the alert alive.
    std::weak_ptr<UIAlertView> weak = alert;
    alert->show();
    alert.reset();
    ASSERT_FALSE(weak.expired()) << "a shown alert keeps itself";
    // Holding the window and not the alert lets the test look at the window after the tap, while
    // the alert can still be freed.
    auto window = weak.lock()->window();
    EXPECT_GT(window->windowLevel(), app->windowLevel());
    EXPECT_TRUE(window->isKeyWindow());

    tapButton("确定");
    // The click and the "will" call arrive within the touch itself. "did" needs the run loop,
    // which has not run yet, though the window is already hidden.
    EXPECT_EQ(recorder->log, (Log { "clicked 7:1", "will 1" }));
    EXPECT_TRUE(window->isHidden());
    EXPECT_TRUE(app->isKeyWindow()) << "the key goes back to the app";
    NSRunLoop::main().runUntilIdle();
    EXPECT_EQ(recorder->log.back(), "did 1");
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(UIAlertView::visibleAlerts().empty());
}

TEST_F(DialogTest, AlertDismissedInCodeSkipsTheClick)
{
    // One title only, so there is no first other button and its index is -1.
    auto alert = std::make_shared<UIAlertView>("", "网络不可用", recorder, "确定");
    EXPECT_EQ(alert->firstOtherButtonIndex(), -1);
    alert->show();
    EXPECT_TRUE(alert->isVisible());
    alert->dismissWithClickedButtonIndex(0, true);
    // A second dismissal while the first still waits for its "did" call must add nothing: the log
    // holds one "will" and one "did".
    alert->dismissWithClickedButtonIndex(0, true);
    NSRunLoop::main().runUntilIdle();
    EXPECT_EQ(recorder->log, (Log { "will 0", "did 0" }));
    EXPECT_FALSE(alert->isVisible());
}

TEST_F(DialogTest, AlertWithSecureInputKeepsWhatWasTyped)
{
    auto alert = std::make_shared<UIAlertView>("请输入交易密码", "", recorder, "取消", std::vector<std::string> { "确定" });
    alert->setAlertViewStyle(UIAlertViewStyle::SecureTextInput);
    ASSERT_TRUE(alert->textFieldAtIndex(0));
    EXPECT_TRUE(alert->textFieldAtIndex(0)->isSecureTextEntry());
    EXPECT_FALSE(alert->textFieldAtIndex(1));
    alert->show();
    // Showing the alert gives the field the focus without a tap, and the field sits in the alert's
    // own window, not in the app's.
    EXPECT_TRUE(alert->textFieldAtIndex(0)->isFirstResponder());
    EXPECT_EQ(alert->textFieldAtIndex(0)->window(), alert->window().get());
    alert->textFieldAtIndex(0)->setText("123456");
    tapButton("确定");
    // The test still owns the alert, so the typed text can be read after the dialog has gone. Only
    // the focus and the key window are given up.
    EXPECT_EQ(alert->textFieldAtIndex(0)->text(), "123456");
    EXPECT_FALSE(alert->textFieldAtIndex(0)->isFirstResponder());
    EXPECT_TRUE(app->isKeyWindow());

    // The style can change on an alert already dismissed: this one has two fields, the first in
    // plain text and the second secure.
    alert->setAlertViewStyle(UIAlertViewStyle::LoginAndPasswordInput);
    EXPECT_FALSE(alert->textFieldAtIndex(0)->isSecureTextEntry());
    EXPECT_TRUE(alert->textFieldAtIndex(1)->isSecureTextEntry());
}

TEST_F(DialogTest, ActionSheetNumbersDestructiveFirstAndCancelAfterTheOthersAndAppendsAddedButtons)
{
    // The indexes come out as 删除 0, 微信 1, 微博 2, 取消 3, and the later 邮件 takes 4 without moving the
    // others.
    auto sheet = std::make_shared<UIActionSheet>("分享到", recorder, "取消", "删除", std::vector<std::string> { "微信", "微博" });
    sheet->setTag(3);
    EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
    EXPECT_EQ(sheet->cancelButtonIndex(), 3);
    EXPECT_EQ(sheet->addButtonWithTitle("邮件"), 4);
    EXPECT_EQ(sheet->cancelButtonIndex(), 3) << "the cancel button keeps its index";
    EXPECT_EQ(sheet->buttonTitleAtIndex(4), "邮件");
    EXPECT_EQ(sheet->firstOtherButtonIndex(), 1);
    sheet->showInView(app.get());
    auto panel = sheet->window()->panel();
    EXPECT_EQ(panel->frame().origin.y + panel->frame().size.height, app->bounds().size.height) << "rises from the bottom";
    // The list is in index order, not in drawing order. Since y grows downwards, cancel at 3 lies
    // below the added button at 4.
    auto& buttons = sheet->window()->buttons();
    EXPECT_GT(buttons[3]->frame().origin.y, buttons[4]->frame().origin.y) << "the cancel button is drawn at the bottom";
    tapButton("微博");
    NSRunLoop::main().runUntilIdle();
    // 微博 has index 2, after the destructive button and 微信, so the dismissal reports 2 for the
    // title that was tapped.
    EXPECT_EQ(recorder->log, (Log { "sheet 3:微博", "sheet did 2" }));
    EXPECT_FALSE(sheet->isVisible());
}

// A sheet hears when it enters its window and when it leaves it; taken off the screen in code (the
// view's removeFromSuperview) it tells no delegate.
class WindowWatchingSheet : public UIActionSheet {
public:
    using UIActionSheet::UIActionSheet;
    Log moves;

protected:
    // A null window means that the sheet is leaving; any other value means that it is entering.
    void willMoveToWindow(UIDialogWindow* window) override { moves.push_back(window ? "enter" : "leave"); }
};

TEST_F(DialogTest, ActionSheetHearsItsWindowAndCanBeTakenOffWithoutTheDelegate)
{
    auto sheet = std::make_shared<WindowWatchingSheet>("历史", recorder, "取消", "");
    sheet->showInView(app.get());
    EXPECT_EQ(sheet->moves, Log { "enter" });
    EXPECT_TRUE(sheet->isVisible());
    sheet->removeFromSuperview();
    NSRunLoop::main().runUntilIdle();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sheet->moves, (Log { "enter", "leave" }));
    EXPECT_TRUE(recorder->log.empty()) << "no delegate call";

    // The same sheet can be shown again. Dismissing it by index, unlike removing it, does reach
    // the delegate, but with "did" alone and no click before it.
    sheet->showInView(app.get());
    sheet->dismissWithClickedButtonIndex(0, false);
    NSRunLoop::main().runUntilIdle();
    EXPECT_EQ(sheet->moves, (Log { "enter", "leave", "enter", "leave" }));
    EXPECT_EQ(recorder->log, Log { "sheet did 0" });
}

}
