// Text input as a person uses it: the text field's delegate is asked and told in the platform's order,
// the keyboard comes and goes with its notifications and window, endEditing closes it.
#include "tests/support/AppHarness.h"

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UIActionSheet.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIPageViewController.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Records the delegate's calls, the control events and the keyboard's notifications in one list.
class InputLog : public UITextFieldDelegate, public UITextViewDelegate {
public:
    std::vector<std::string> events;
    bool allowEnd { true };
    size_t maxLength { 6 };

    bool textFieldShouldBeginEditing(UITextField&) override { events.push_back("shouldBegin"); return true; }
    void textFieldDidBeginEditing(UITextField&) override { events.push_back("didBegin"); }
    bool textFieldShouldEndEditing(UITextField&) override { events.push_back("shouldEnd"); return allowEnd; }
    void textFieldDidEndEditing(UITextField&) override { events.push_back("didEnd"); }
    bool shouldChangeCharactersInRange(UITextField& field, NSRange range, const std::string& s) override
    {
        events.push_back("shouldChange " + std::to_string(range.location) + "," + std::to_string(range.length) + " " + s);
        // A six-digit code, as a screen would limit it (lengths in UTF-16 units).
        return field.text().size() - range.length + s.size() <= maxLength;
    }
    bool textFieldShouldReturn(UITextField&) override { events.push_back("shouldReturn"); return true; }
    bool textFieldShouldClear(UITextField&) override { events.push_back("shouldClear"); return true; }

    void textViewDidChange(UITextView& view) override { events.push_back("textViewDidChange " + view.text()); }
};

struct InputScene {
    InputScene()
    {
        field = std::make_shared<UITextField>(CGRectMake(20, 100, 280, 40));
        field->setBorderStyle(UITextBorderStyle::RoundedRect);
        field->setPlaceholder("验证码");
        field->setDelegate(log);
        other = std::make_shared<UITextField>(CGRectMake(20, 160, 280, 40));
        other->setPlaceholder("密码");
        other->setSecureTextEntry(true);
        note = std::make_shared<UITextView>(CGRectMake(20, 220, 280, 60));
        note->setDelegate(log);
        controller->view()->setBackgroundColor(UIColor::whiteColor());
        controller->view()->addSubview(field);
        controller->view()->addSubview(other);
        controller->view()->addSubview(note);
        window->setRootViewController(controller);
        window->makeKeyAndVisible();
        auto& centre = NSNotificationCenter::defaultCenter();
        for (const char* name : { UIKeyboardWillShowNotification, UIKeyboardDidShowNotification, UIKeyboardWillHideNotification, UIKeyboardDidHideNotification }) {
            centre.addObserver(log, name, [this](const NSNotification& n) {
                log->events.push_back(n.name.substr(2));
                frames.push_back(UIKeyboard::rectFromUserInfo(n.userInfo, UIKeyboardFrameEndUserInfoKey));
            });
        }
        field->addTarget(UIControl::Action(std::weak_ptr<const void>(log), [this](UIControl*) { log->events.push_back("EditingChanged"); }), UIControlEventEditingChanged);
        field->addTarget(UIControl::Action(std::weak_ptr<const void>(log), [this](UIControl*) { log->events.push_back("EditingDidEndOnExit"); }), UIControlEventEditingDidEndOnExit);
    }
    std::shared_ptr<InputLog> log { std::make_shared<InputLog>() };
    std::shared_ptr<UITextField> field;
    std::shared_ptr<UITextField> other;
    std::shared_ptr<UITextView> note;
    std::vector<CGRect> frames;
    std::shared_ptr<UIViewController> controller { std::make_shared<UIViewController>() };
    std::shared_ptr<UIWindow> window { std::make_shared<UIWindow>() };
};

TEST(UITextField, TapTypeAndReturnRunTheDelegateEventsAndKeyboardInOrder)
{
    AppHarness harness;
    InputScene scene;
    harness.runUntilIdle();
    ASSERT_TRUE(harness.tap(*scene.field));
    EXPECT_TRUE(scene.field->isFirstResponder());
    EXPECT_TRUE(scene.field->isEditing());
    harness.wait(0.3);
    harness.typeText("12");
    std::vector<std::string> expected { "shouldBegin", "didBegin", "KeyboardWillShowNotification", "KeyboardDidShowNotification",
        "shouldChange 0,0 1", "EditingChanged", "shouldChange 1,0 2", "EditingChanged" };
    EXPECT_EQ(scene.log->events, expected);
    ASSERT_EQ(scene.frames.size(), 2u);
    EXPECT_EQ(scene.frames[0], CGRectMake(0, 568 - 216, 320, 216));

    // The keyboard's window is the frontmost while it shows, and a key added to it takes taps.
    auto keyboardWindow = UIKeyboard::shared().keyboardWindow();
    ASSERT_TRUE(keyboardWindow);
    EXPECT_EQ(UIApplication::sharedApplication().windows().back(), keyboardWindow);
    EXPECT_TRUE(scene.window->isKeyWindow());
    int done = 0;
    auto doneKey = std::make_shared<UIButton>(CGRectMake(0, 568 - 53, 106, 53));
    doneKey->setTitle("完成", UIControlStateNormal);
    doneKey->addTarget(UIControl::Action([&done](UIControl*) { ++done; }), UIControlEventTouchUpInside);
    keyboardWindow->addSubview(doneKey);
    ASSERT_TRUE(harness.tap(*harness.findButton("完成")));
    EXPECT_EQ(done, 1);
    doneKey->removeFromSuperview();
    // Taps above the keyboard still reach the app.
    harness.tap(*scene.other);
    EXPECT_TRUE(scene.other->isFirstResponder());
    EXPECT_TRUE(UIKeyboard::shared().isVisible()) << "moving between inputs keeps the keyboard up";

    // Taking over the shown keyboard is announced as a keyboard about to show, as the system does.
    scene.log->events.clear();
    scene.field->becomeFirstResponder();
    harness.typeText("34\n");
    expected = { "shouldBegin", "didBegin", "KeyboardWillShowNotification", "shouldChange 2,0 3", "EditingChanged", "shouldChange 3,0 4", "EditingChanged", "shouldReturn",
        "EditingDidEndOnExit", "shouldEnd", "didEnd", "KeyboardWillHideNotification" };
    EXPECT_EQ(scene.log->events, expected);
    EXPECT_EQ(scene.field->text(), "1234");
    EXPECT_FALSE(UIKeyboard::shared().keyboardWindow());
    harness.wait(0.3);
    EXPECT_EQ(scene.log->events.back(), "KeyboardDidHideNotification");
}

TEST(UITextField, NumberPadFieldsShowTheDigitKeys)
{
    AppHarness harness;
    InputScene scene;
    scene.field->setKeyboardType(UIKeyboardType::NumberPad);
    harness.runUntilIdle();
    harness.tap(*scene.field);
    harness.wait(0.3);
    EXPECT_TRUE(UIKeyboard::shared().showsNumberPad());
    harness.screenshot("ui-number-pad");
    // Moving to a field with the standard keyboard brings the letters back, and again the digits; each
    // change of keys is announced as a keyboard about to show, in place.
    scene.log->events.clear();
    scene.frames.clear();
    harness.tap(*scene.other);
    EXPECT_TRUE(UIKeyboard::shared().isVisible());
    EXPECT_FALSE(UIKeyboard::shared().showsNumberPad());
    harness.tap(*scene.field);
    EXPECT_TRUE(UIKeyboard::shared().showsNumberPad());
    EXPECT_FALSE(UIKeyboard::shared().showsDecimalPoint());
    EXPECT_EQ(std::count(scene.log->events.begin(), scene.log->events.end(), "KeyboardWillShowNotification"), 2);
    ASSERT_EQ(scene.frames.size(), 2u);
    EXPECT_EQ(scene.frames[1], CGRectMake(0, 568 - 216, 320, 216));
    scene.field->resignFirstResponder();
    EXPECT_FALSE(UIKeyboard::shared().showsNumberPad());
    // The decimal pad is the number pad with the point in its bottom-left key.
    scene.field->setKeyboardType(UIKeyboardType::DecimalPad);
    harness.tap(*scene.field);
    EXPECT_TRUE(UIKeyboard::shared().showsNumberPad());
    EXPECT_TRUE(UIKeyboard::shared().showsDecimalPoint());
    harness.screenshot("ui-decimal-pad");
    harness.tap(*scene.other);
    EXPECT_FALSE(UIKeyboard::shared().showsDecimalPoint());
}

TEST(UITextField, TheDelegateCanRefuseChangesAndTheEndOfEditingButNotAForcedEnd)
{
    AppHarness harness;
    InputScene scene;
    scene.field->setKeyboardType(UIKeyboardType::NumberPad);
    scene.field->setClearButtonMode(UITextFieldViewMode::WhileEditing);
    scene.field->becomeFirstResponder();
    harness.typeText("12");
    harness.typeWithDesktopKeys("a");
    harness.typeText("345678");
    EXPECT_EQ(scene.field->text(), "123456") << "letters never reach a number pad; the seventh digit is refused";
    scene.log->events.clear();
    harness.tapKey(UIKeyboardDeleteKeyLabel);
    EXPECT_EQ(scene.log->events, (std::vector<std::string> { "shouldChange 5,1 ", "EditingChanged" }));

    scene.log->allowEnd = false;
    EXPECT_FALSE(scene.controller->view()->endEditing(false));
    EXPECT_TRUE(scene.field->isFirstResponder());
    EXPECT_TRUE(scene.controller->view()->endEditing(true));
    EXPECT_FALSE(scene.field->isFirstResponder());
    EXPECT_FALSE(UIKeyboard::shared().isVisible());

    // The clear button (shown while editing) asks the delegate, then empties the field.
    scene.log->allowEnd = true;
    scene.field->becomeFirstResponder();
    harness.runUntilIdle();
    scene.log->events.clear();
    CGPoint clear = scene.field->convertPointToView(CGPointMake(280 - 6 - 9, 20), nullptr);
    harness.tapAt(clear);
    EXPECT_EQ(scene.log->events, (std::vector<std::string> { "shouldClear", "EditingChanged" }));
    EXPECT_EQ(scene.field->text(), "");

    // A disabled field does not start editing.
    scene.field->resignFirstResponder();
    scene.field->setEnabled(false);
    EXPECT_FALSE(scene.field->becomeFirstResponder());
}

// A panel whose tap ends editing leaves the clear button its own tap: the field empties and keeps the
// keyboard, every time; a tap elsewhere on the panel still ends editing.
TEST(UITextField, TheClearButtonEmptiesTheFieldInsideAViewWhoseTapEndsEditing)
{
    AppHarness harness;
    InputScene scene;
    UIView* panel = scene.controller->view().get();
    panel->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(
        TargetAction<UIGestureRecognizer>(std::weak_ptr<const void>(scene.log), [panel](UIGestureRecognizer*) { panel->endEditing(true); })));
    scene.field->setClearButtonMode(UITextFieldViewMode::WhileEditing);
    const CGPoint clear = scene.field->convertPointToView(CGPointMake(280 - 6 - 9, 20), nullptr);
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(harness.tap(*scene.field));
        harness.typeText("123");
        ASSERT_EQ(scene.field->text(), "123");
        harness.tapAt(clear);
        EXPECT_EQ(scene.field->text(), "") << round;
        EXPECT_TRUE(scene.field->isFirstResponder()) << round;
        EXPECT_TRUE(UIKeyboard::shared().isVisible()) << round;
        harness.tapAt(CGPointMake(160, 320));
        EXPECT_FALSE(scene.field->isFirstResponder()) << round;
    }
}

TEST(UITextField, ASecureFieldFocusedAgainReplacesItsTextWithTheFirstKey)
{
    AppHarness harness;
    InputScene scene;
    scene.field->setSecureTextEntry(true);
    harness.tap(*scene.field);
    harness.typeText("1234");
    harness.typeText("5");
    EXPECT_EQ(scene.field->text(), "12345") << "keys typed in one go append";
    harness.tap(*scene.other);
    harness.tap(*scene.field);
    scene.log->events.clear();
    harness.typeText("98");
    EXPECT_EQ(scene.field->text(), "98");
    EXPECT_EQ(scene.log->events, (std::vector<std::string> { "shouldChange 0,5 9", "EditingChanged", "shouldChange 1,0 8", "EditingChanged" }));

    // A delete as the first key empties it; a plain field keeps appending.
    harness.tap(*scene.other);
    harness.tap(*scene.field);
    harness.tapKey(UIKeyboardDeleteKeyLabel);
    EXPECT_EQ(scene.field->text(), "");
    scene.field->setSecureTextEntry(false);
    harness.typeText("12");
    harness.tap(*scene.other);
    harness.tap(*scene.field);
    harness.typeText("3");
    EXPECT_EQ(scene.field->text(), "123");
}

TEST(UITextView, EditsScrollAndTellsItsDelegate)
{
    AppHarness harness;
    InputScene scene;
    ASSERT_TRUE(harness.tap(*scene.note));
    EXPECT_TRUE(scene.note->isFirstResponder());
    // Chinese comes through an input method, which reaches the view as a desktop key does.
    harness.typeWithDesktopKeys("好");
    EXPECT_EQ(scene.log->events.back(), "textViewDidChange 好");
    // The return key of the letters types a line end into a text view.
    harness.typeText("\n");
    EXPECT_EQ(scene.note->text(), "好\n");
    harness.tapKey(UIKeyboardDeleteKeyLabel);
    for (int i = 0; i < 6; ++i)
        scene.note->insertText("\n第" + std::to_string(i) + "行");
    EXPECT_GT(scene.note->contentSize().height, 60);
    EXPECT_EQ(scene.note->contentOffset().y, scene.note->contentSize().height - 60) << "the end stays in view";
    ASSERT_FALSE(harness.screenshot("text-inputs-keyboard").empty());
    scene.note->setEditable(false);
    EXPECT_FALSE(scene.note->isFirstResponder());
    EXPECT_FALSE(UIKeyboard::shared().isVisible());
    ASSERT_FALSE(harness.screenshot("text-inputs").empty());
}

// Every layout of the standard keyboard types by taps on its keys, deletes, and ends editing with its
// return or done key; a key reaches the field on the same path as the desktop key.
TEST(UIKeyboard, KeysTypeDeleteAndFinishOnEveryLayout)
{
    struct Case {
        UIKeyboardType type;
        UIReturnKeyType returnKey;
        const char* typed;
        const char* afterDelete;
        const char* notTypeable;
    };
    const Case cases[] = {
        { UIKeyboardType::Default, UIReturnKeyType::Done, "Ab-1.?", "Ab-1.", "好" },
        { UIKeyboardType::NumbersAndPunctuation, UIReturnKeyType::Default, "12.5", "12.", "好" },
        { UIKeyboardType::NumberPad, UIReturnKeyType::Default, "0123", "012", "." },
        { UIKeyboardType::DecimalPad, UIReturnKeyType::Default, "12.5", "12.", "a" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        AppHarness harness;
        InputScene scene;
        scene.field->setKeyboardType(c.type);
        scene.field->setReturnKeyType(c.returnKey);
        harness.runUntilIdle();
        ASSERT_TRUE(harness.tap(*scene.field));
        scene.log->events.clear();
        harness.typeText(c.typed);
        EXPECT_EQ(scene.field->text(), c.typed);
        // The delegate's part (the other field sends no control events to the log).
        std::vector<std::string> byTouch;
        std::copy_if(scene.log->events.begin(), scene.log->events.end(), std::back_inserter(byTouch), [](const std::string& e) { return e != "EditingChanged"; });
        harness.tapKey(UIKeyboardDeleteKeyLabel);
        EXPECT_EQ(scene.field->text(), c.afterDelete);

        // The same text by desktop keys into the other field asks and tells the delegate the same.
        scene.other->setKeyboardType(c.type);
        scene.other->setDelegate(scene.log);
        ASSERT_TRUE(harness.tap(*scene.other));
        scene.log->events.clear();
        harness.typeWithDesktopKeys(c.typed);
        EXPECT_EQ(scene.log->events, byTouch);
        ASSERT_TRUE(harness.tap(*scene.field));

        // A character the layout has no key for fails the typing, naming it.
        EXPECT_NONFATAL_FAILURE(harness.typeText(c.notTypeable), "no key \"" + std::string(c.notTypeable) + "\"");
        harness.screenshot(std::string("keyboard-") + std::to_string(static_cast<int>(c.type)));

        scene.log->events.clear();
        harness.typeText("\n");
        EXPECT_FALSE(scene.field->isFirstResponder()) << "the return or done key ends editing";
        EXPECT_FALSE(UIKeyboard::shared().isVisible());
        if (c.type == UIKeyboardType::Default || c.type == UIKeyboardType::NumbersAndPunctuation)
            EXPECT_EQ(scene.log->events.front(), "shouldReturn") << "the letters' return key asks the delegate first";
        else
            EXPECT_EQ(scene.log->events.front(), "shouldEnd") << "the pads' done key ends editing";
    }
}

// An alert or an action sheet shown while an input edits (the number pad, or an input view of the app's own)
// comes in front of everything and takes the touches: the keyboard goes down without ending the editing,
// and comes back with the same keys once the dialog has gone, unless the dialog's button ended the editing.
TEST(UIKeyboard, GoesDownUnderAnAlertOrSheetAndComesBackAfterIt)
{
    struct Recorder : UIAlertViewDelegate, UIActionSheetDelegate {
        std::vector<int> clicked;
        std::function<void()> onClick;
        void alertViewClickedButtonAtIndex(UIAlertView*, int index) override { tapped(index); }
        void actionSheetClickedButtonAtIndex(UIActionSheet*, int index) override { tapped(index); }
        void tapped(int index)
        {
            clicked.push_back(index);
            if (onClick)
                onClick();
        }
    };
    struct Case {
        const char* name;
        bool ownKeys;
        bool sheet;
        bool buttonEndsEditing;
    };
    const Case cases[] = {
        { "number pad, sheet", false, true, false },
        { "number pad, alert", false, false, false },
        { "own keys, sheet", true, true, false },
        { "own keys, alert ending the editing", true, false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppHarness harness;
        InputScene scene;
        // The app's own keys: one key that types "7", as tall as the standard keyboard and a little more.
        auto ownKeys = std::make_shared<UIView>(CGRectMake(0, 0, 320, 260));
        ownKeys->setBackgroundColor(UIColor::darkGrayColor());
        auto seven = std::make_shared<UIButton>(CGRectMake(0, 0, 320, 260));
        seven->setTitle("7", UIControlStateNormal);
        seven->setAccessibilityLabel("7");
        seven->addTarget(UIControl::Action([](UIControl*) { UIResponder::currentFirstResponder()->insertText("7"); }), UIControlEventTouchUpInside);
        ownKeys->addSubview(seven);
        if (c.ownKeys)
            scene.field->setInputView(ownKeys);
        else
            scene.field->setKeyboardType(UIKeyboardType::NumberPad);
        harness.runUntilIdle();
        ASSERT_TRUE(harness.tap(*scene.field));
        harness.typeText("7");
        harness.wait(0.3);

        auto recorder = std::make_shared<Recorder>();
        if (c.buttonEndsEditing)
            recorder->onClick = [&] { scene.controller->view()->endEditing(true); };
        std::shared_ptr<UIAlertView> alert;
        std::shared_ptr<UIActionSheet> sheet;
        scene.log->events.clear();
        if (c.sheet) {
            sheet = std::make_shared<UIActionSheet>("您确定要卖出吗？", recorder, "取消", "确定");
            sheet->showInView(scene.controller->view().get());
        } else {
            alert = std::make_shared<UIAlertView>("提示", "委托数量有误", recorder, "", std::vector<std::string> { "确定" });
            alert->show();
        }
        harness.runUntilIdle();
        // In front, and the keyboard down; the input still edits.
        EXPECT_FALSE(UIKeyboard::shared().isVisible());
        EXPECT_FALSE(UIKeyboard::shared().keyboardWindow());
        EXPECT_TRUE(scene.field->isFirstResponder());
        EXPECT_EQ(scene.log->events, std::vector<std::string> { "KeyboardWillHideNotification" });
        scene.log->events.clear();
        auto front = UIApplication::sharedApplication().keyWindow();
        ASSERT_TRUE(front);
        EXPECT_EQ(front->windowLevel(), UIWindowLevelAlert);
        harness.screenshot(std::string("ui-dialog-over-input-") + (c.ownKeys ? "own-" : "pad-") + (c.sheet ? "sheet" : "alert"));

        // The tap lands on the dialog's button, where the keys were for a sheet.
        auto button = harness.findButton("确定");
        ASSERT_TRUE(button);
        if (c.sheet)
            EXPECT_GT(AppHarness::screenCentre(*button).y, 568 - UIKeyboardHeight);
        ASSERT_TRUE(harness.tap(*button));
        harness.wait(0.3);
        EXPECT_EQ(recorder->clicked, std::vector<int> { 0 });
        EXPECT_FALSE(harness.alertTexts());
        EXPECT_EQ(scene.window->isKeyWindow(), true);
        if (c.buttonEndsEditing) {
            EXPECT_FALSE(scene.field->isFirstResponder());
            EXPECT_FALSE(UIKeyboard::shared().isVisible());
            continue;
        }
        // Back up with the same keys, and they type on.
        EXPECT_TRUE(scene.field->isFirstResponder());
        ASSERT_TRUE(UIKeyboard::shared().isVisible());
        EXPECT_EQ(UIKeyboard::shared().showsNumberPad(), !c.ownKeys);
        EXPECT_EQ(UIKeyboard::shared().inputView() == ownKeys, c.ownKeys);
        EXPECT_EQ(std::count(scene.log->events.begin(), scene.log->events.end(), "KeyboardWillShowNotification"), 1);
        harness.typeText("7");
        EXPECT_EQ(scene.field->text(), "77");
    }
}

// A screen with one number-pad field, and a pager over two of them (as the trade pagers turn theirs).
class PadScreen : public UIViewController {
public:
    void viewDidLoad() override
    {
        view()->setBackgroundColor(UIColor::whiteColor());
        field->setBorderStyle(UITextBorderStyle::RoundedRect);
        field->setKeyboardType(UIKeyboardType::NumberPad);
        view()->addSubview(field);
    }
    std::shared_ptr<UITextField> field { std::make_shared<UITextField>(CGRectMake(20, 100, 280, 40)) };
};

class TwoPages : public UIPageViewControllerDataSource {
public:
    std::shared_ptr<UIViewController> viewControllerBeforeViewController(UIPageViewController&, UIViewController& page) override
    {
        return &page == second.get() ? first : nullptr;
    }
    std::shared_ptr<UIViewController> viewControllerAfterViewController(UIPageViewController&, UIViewController& page) override
    {
        return &page == first.get() ? second : nullptr;
    }
    std::shared_ptr<PadScreen> first { std::make_shared<PadScreen>() };
    std::shared_ptr<PadScreen> second { std::make_shared<PadScreen>() };
};

// The number pad leaves with the screen it types for as soon as that screen starts to go: a page the pager
// turns away from (by its tab, in code, or by a swipe), a screen pushed over it, the screen popped, or one
// presented over it; the field edits no more and the pad stays down. An alert only covers the screen for
// a while: the pad goes down under it and comes back after it, the field still editing.
TEST(UIKeyboard, LeavesWithTheScreenItTypesForAndOnlyStepsAsideForAnAlert)
{
    enum class Leave { PagerTab, PagerSwipe, Push, Pop, Present, Alert };
    struct Case {
        const char* name;
        Leave leave;
    };
    const Case cases[] = {
        { "the pager's next tab", Leave::PagerTab },
        { "a swipe to the next page", Leave::PagerSwipe },
        { "a pushed screen", Leave::Push },
        { "popped", Leave::Pop },
        { "a presented screen", Leave::Present },
        { "an answer's alert", Leave::Alert },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppHarness harness;
        auto window = std::make_shared<UIWindow>();
        auto pages = std::make_shared<TwoPages>();
        auto pager = std::make_shared<UIPageViewController>();
        auto typing = pages->first;
        auto next = pages->second;
        std::shared_ptr<UINavigationController> stack;
        if (c.leave == Leave::PagerTab || c.leave == Leave::PagerSwipe) {
            pager->setDataSource(pages);
            pager->setViewControllers({ typing }, UIPageViewControllerNavigationDirection::Forward, false);
            stack = std::make_shared<UINavigationController>(pager);
        } else if (c.leave == Leave::Pop) {
            stack = std::make_shared<UINavigationController>(next);
            stack->pushViewController(typing, false);
        } else {
            stack = std::make_shared<UINavigationController>(typing);
        }
        window->setRootViewController(stack);
        window->makeKeyAndVisible();
        harness.runUntilIdle();
        ASSERT_TRUE(harness.tap(*typing->field));
        harness.typeText("100");
        harness.wait(0.3);
        ASSERT_TRUE(UIKeyboard::shared().showsNumberPad());

        std::shared_ptr<UIAlertView> alert;
        switch (c.leave) {
        case Leave::PagerTab: pager->setViewControllers({ next }, UIPageViewControllerNavigationDirection::Forward, true); break;
        case Leave::PagerSwipe: harness.dragBy(*pager->scrollView(), -200, 0, false); break;
        case Leave::Push: stack->pushViewController(next, true); break;
        case Leave::Pop: stack->popViewControllerAnimated(true); break;
        case Leave::Present: typing->presentViewController(next, true); break;
        case Leave::Alert:
            alert = std::make_shared<UIAlertView>("提示", "委托已提交", std::weak_ptr<UIAlertViewDelegate>(), "", std::vector<std::string> { "确定" });
            alert->show();
            break;
        }
        harness.runUntilIdle();
        // At once, not when the slide is over.
        EXPECT_FALSE(UIKeyboard::shared().isVisible());
        EXPECT_EQ(typing->field->isFirstResponder(), c.leave == Leave::Alert);
        harness.wait(0.5);
        if (c.leave == Leave::PagerTab || c.leave == Leave::PagerSwipe)
            EXPECT_EQ(pager->viewControllers().front(), next);
        harness.screenshot(std::string("ui-pad-leaves-") + std::to_string(static_cast<int>(c.leave)));
        if (alert) {
            harness.dismissAlerts();
            harness.wait(0.5);
            EXPECT_TRUE(typing->field->isFirstResponder());
            EXPECT_TRUE(UIKeyboard::shared().showsNumberPad()) << "back once the alert has gone";
            continue;
        }
        EXPECT_FALSE(UIKeyboard::shared().isVisible());
        EXPECT_FALSE(UIKeyboard::shared().keyboardWindow());
        EXPECT_EQ(typing->field->text(), "100") << "what was typed stays";
    }
}

// A page dragged aside only a little springs back: it was never left, so its field still edits under the pad.
TEST(UIKeyboard, StaysWithAPageASwipeDidNotTurn)
{
    AppHarness harness;
    auto window = std::make_shared<UIWindow>();
    auto pages = std::make_shared<TwoPages>();
    auto pager = std::make_shared<UIPageViewController>();
    pager->setDataSource(pages);
    pager->setViewControllers({ pages->first }, UIPageViewControllerNavigationDirection::Forward, false);
    window->setRootViewController(std::make_shared<UINavigationController>(pager));
    window->makeKeyAndVisible();
    harness.runUntilIdle();
    ASSERT_TRUE(harness.tap(*pages->first->field));
    harness.typeText("100");
    harness.wait(0.3);

    harness.dragBy(*pager->scrollView(), -30, 0, false);
    harness.wait(0.5);
    EXPECT_EQ(pager->viewControllers().front(), pages->first);
    EXPECT_TRUE(pages->first->field->isFirstResponder());
    EXPECT_TRUE(UIKeyboard::shared().showsNumberPad());
    harness.typeText("5");
    EXPECT_EQ(pages->first->field->text(), "1005");
}


// Forms lay a "完成" key of their own over the number pad's bottom-left key, a few points off its cell: the
// pad's key then shows only its face, so the title is drawn once, and shows its own again once the form's
// key has gone or stands elsewhere.
TEST(UIKeyboard, NumberPadDoneKeyGivesItsTitleToAKeyLaidOverIt)
{
    AppHarness harness;
    InputScene scene;
    scene.field->setKeyboardType(UIKeyboardType::NumberPad);
    harness.runUntilIdle();
    ASSERT_TRUE(harness.tap(*scene.field));
    harness.wait(0.3);
    ASSERT_TRUE(UIKeyboard::shared().showsNumberPad());
    const int padTitle = harness.doneKeyInk();
    ASSERT_GT(padTitle, 100);

    auto own = UIButton::buttonWithType(UIButtonType::Custom);
    own->setBackgroundColor(UIColor::clearColor());
    own->setTitle("完成", UIControlStateNormal);
    own->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
    own->titleLabel()->setFont(UIFont::boldSystemFontOfSize(20));
    int ownTaps = 0;
    own->addTarget(UIControl::Action(std::weak_ptr<const void>(scene.log), [&](UIControl*) { ++ownTaps; }), UIControlEventTouchUpInside);
    own->setFrame(CGRectMake(0, 504 + 12, 320 / 3.0, 50));
    auto keyboardWindow = UIKeyboard::shared().keyboardWindow();
    ASSERT_TRUE(keyboardWindow);
    keyboardWindow->addSubview(own);
    harness.runUntilIdle();
    // One title: as much black as the pad's own title alone (two titles a few points apart make more).
    EXPECT_TRUE(harness.showsOneDoneTitle(*own));
    harness.screenshot("ui-number-pad-form-done-key");
    // The finger on it reaches the form's key.
    ASSERT_TRUE(harness.tap(*own));
    EXPECT_EQ(ownTaps, 1);
    EXPECT_TRUE(scene.field->isFirstResponder());

    // Moved off the pad (below the screen), then taken away: the pad's title is back each time.
    own->setFrame(CGRectMake(0, 600, 320 / 3.0, 50));
    harness.runUntilIdle();
    EXPECT_EQ(harness.doneKeyInk(), padTitle);
    own->setFrame(CGRectMake(0, 504 + 12, 320 / 3.0, 50));
    own->removeFromSuperview();
    harness.runUntilIdle();
    EXPECT_EQ(harness.doneKeyInk(), padTitle);
}

}
