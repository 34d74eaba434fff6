// The form field with unit label: the maximum-length notice that refuses nothing, the 完成 key that
// takes room while editing (and gives it back however editing ends), the unit text and the space trimming.
#include "tests/support/AppHarness.h"

#include "platform/ui/UIButton.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include "uikit/KAVTextField.h"

#include <gtest/gtest.h>

namespace {

// Drives a form field by taps, typing and direct calls, and compares the callbacks it makes with
// expected lists. The delegate appends each callback to one list as a short string, so a single
// comparison checks which callbacks came, in which order, and that no other came between. Tests
// clear that list once the field is in the state they start from. FormScreen builds a new 200 by
// 32 field in a window, and the widths expected later are worked out from that size.
class RecordingFieldDelegate : public KAVTextFieldDelegate {
public:
    bool myTextFieldWillShowKeyboard(KAVTextField&) override
    {
        events.push_back("willShow");
        return allowEditing;
    }
    void myTextFieldDidShowKeyboard(KAVTextField&) override { events.push_back("didShow"); }
    bool myTextFieldWillHideKeyboard(KAVTextField&) override
    {
        events.push_back("willHide");
        return true;
    }
    void myTextFieldDidHideKeyboard(KAVTextField&) override { events.push_back("didHide"); }
    void myTextField(KAVTextField&, size_t reachMax) override { events.push_back("reachMax " + std::to_string(reachMax)); }
    void myTextField(KAVTextField&, const std::string& text) override { events.push_back("change " + text); }
    void myTextFieldShouldClear(KAVTextField&) override { events.push_back("clear"); }
    void myTextFieldReturn(KAVTextField&) override { events.push_back("return"); }

    // The answer to willShow; the question is recorded whichever way it is answered.
    bool allowEditing { true };
    std::vector<std::string> events;
};

struct FormScreen {
    // Declared first, so it is built before the window and the views and destroyed after them.
    AppHarness harness;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<KAVTextField> field;
    std::shared_ptr<RecordingFieldDelegate> delegate = std::make_shared<RecordingFieldDelegate>();

    explicit FormScreen(size_t maxLength = 6)
    {
        auto screen = std::make_shared<UIViewController>();
        window = std::make_shared<UIWindow>();
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        screen->view()->setBackgroundColor(UIColor::rgb255(240, 240, 240));
        field = KAVTextField::TextFieldWithFrame(CGRectMake(80, 100, 200, 32), maxLength, "请输入委托数量", UIKeyboardType::NumberPad);
        field->setFieldDelegate(delegate);
        screen->view()->addSubview(field);
        harness.runUntilIdle();
    }
};

}

TEST(KAVTextField, ReachingTheMaximumLengthEndsEditingOnceAndRefusesNothing)
{
    FormScreen s(6);
    s.harness.tap(*s.field->field());
    ASSERT_TRUE(s.field->isFirstResponder());
    s.delegate->events.clear();
    s.harness.typeText("123456");
    EXPECT_EQ(s.field->getText(), "123456");
    EXPECT_FALSE(s.field->isFirstResponder());
    // The sixth character gives no "change 123456": landing on the maximum is reported as reachMax
    // instead, and only after editing has ended.
    EXPECT_EQ(s.delegate->events, (std::vector<std::string> { "change 1", "change 12", "change 123", "change 1234", "change 12345",
                                      "willHide", "didHide", "reachMax 6" }));

    // Not a hard limit: editing again, the text grows past it, and only landing on 6 notifies again.
    s.field->becomeFirstResponder();
    s.delegate->events.clear();
    s.harness.typeText("7");
    // Going from seven characters down to six lands on the maximum from above, which ends editing
    // just as typing up to it does.
    s.field->field()->deleteBackward();
    s.harness.runUntilIdle();
    EXPECT_EQ(s.delegate->events, (std::vector<std::string> { "change 1234567", "willHide", "didHide", "reachMax 6" }));
    EXPECT_EQ(s.field->getText(), "123456");

    // A pasted text longer than the maximum is reported as a change and kept.
    s.field->setText("");
    s.field->becomeFirstResponder();
    s.delegate->events.clear();
    // Inserted in one piece, the length goes from 0 to 7 without ever being 6, so there is no
    // reachMax and editing goes on.
    s.field->field()->insertText("1234567");
    EXPECT_EQ(s.delegate->events, std::vector<std::string> { "change 1234567" });
    EXPECT_EQ(s.field->getText(), "1234567");
    EXPECT_TRUE(s.field->isFirstResponder());
}

TEST(KAVTextField, DoneKeyTakesRoomWhileEditingAndEndsIt)
{
    FormScreen s;
    // Holding the key here lets the test read its frame and superview while it is outside the
    // field.
    auto key = s.field->returnKey();
    EXPECT_EQ(key->frame().size, CGSizeMake(48, 32));
    EXPECT_EQ(key->superview(), nullptr);
    EXPECT_EQ(s.field->field()->frame().size.width, 200);

    s.harness.tap(*s.field->field());
    EXPECT_EQ(key->superview(), s.field.get());
    EXPECT_FALSE(key->isHidden());
    // The 48-point key and a 2-point gap come off the width: 200 - 48 - 2 = 150. The key then
    // starts at 152 and ends at 200, the field's right edge.
    EXPECT_EQ(s.field->field()->frame().size.width, 150);
    EXPECT_EQ(key->frame().origin, CGPointMake(152, 0));
    s.harness.typeText("12");
    EXPECT_FALSE(s.harness.screenshot("kav-textfield-editing").empty());

    s.harness.tap(*key);
    EXPECT_FALSE(s.field->isFirstResponder());
    EXPECT_EQ(key->superview(), nullptr);
    EXPECT_EQ(s.field->field()->frame().size.width, 200);
    // The list was not cleared after the field was built, so it covers the whole session from the
    // first tap. The key reports "return" before editing starts to end.
    EXPECT_EQ(s.delegate->events, (std::vector<std::string> { "willShow", "didShow", "change 1", "change 12", "return", "willHide",
                                      "didHide" }));

    // A forced end (the page the field is on left) asks nobody, yet the key goes and the room comes back.
    s.harness.tap(*s.field->field());
    ASSERT_EQ(key->superview(), s.field.get());
    s.delegate->events.clear();
    ASSERT_TRUE(s.window->endEditing(true));
    EXPECT_FALSE(s.field->isFirstResponder());
    EXPECT_EQ(key->superview(), nullptr);
    EXPECT_TRUE(key->isHidden());
    EXPECT_EQ(s.field->field()->frame().size.width, 200);
    EXPECT_EQ(s.delegate->events, std::vector<std::string> { "didHide" });
}

TEST(KAVTextField, DelegateRefusingToShowKeepsEditingOffButTheKeyIsAlreadyPlaced)
{
    FormScreen s;
    s.delegate->allowEditing = false;
    EXPECT_FALSE(s.field->becomeFirstResponder());
    EXPECT_FALSE(s.field->isFirstResponder());
    EXPECT_FALSE(UIKeyboard::shared().isVisible());
    EXPECT_FALSE(s.field->returnKey()->isHidden());
    // The room is taken before the delegate is asked, so a refusal leaves the narrow width and the
    // visible key behind although no keyboard came up.
    EXPECT_EQ(s.field->field()->frame().size.width, 150);
    // Asked again, the field keeps its width; once allowed, editing ends with the full width back.
    EXPECT_FALSE(s.field->becomeFirstResponder());
    // Taking another 50 points off the current width would give 100 here; the width must stay the
    // same however often editing is asked for.
    EXPECT_EQ(s.field->field()->frame().size.width, 150);
    s.delegate->allowEditing = true;
    EXPECT_TRUE(s.field->becomeFirstResponder());
    EXPECT_EQ(s.field->field()->frame().size.width, 150);
    s.field->resignFirstResponder();
    EXPECT_EQ(s.field->field()->frame().size.width, 200);
}

TEST(KAVTextField, UnitLeavesRoomAtTheRightEndOnlyWhenNotEditing)
{
    FormScreen s;
    s.harness.tap(*s.field->field());
    s.field->setUnit("股");
    EXPECT_TRUE(s.field->unitLabel()->isHidden());
    // While editing, the right end belongs to the key, so setting a unit neither shows its label
    // nor changes the width.
    EXPECT_EQ(s.field->field()->frame().size.width, 150);
    s.field->resignFirstResponder();

    s.field->setUnit("股");
    // Measured with the field's own font, so the expected width follows the font. A unit 16 points
    // wide, for example, would leave 200 - 16 - 2 = 182.
    double unitWidth = TextLayout::sizeOfText("股", s.field->getFont()).width;
    EXPECT_FALSE(s.field->unitLabel()->isHidden());
    EXPECT_EQ(s.field->unitLabel()->text(), "股");
    EXPECT_EQ(s.field->field()->frame(), CGRectMake(0, 0, 200 - unitWidth - 2, 32));

    // A new frame lays the unit out again.
    s.field->setFrame(CGRectMake(80, 100, 240, 40));
    EXPECT_EQ(s.field->field()->frame(), CGRectMake(0, 0, 240 - unitWidth - 2, 40));
    // The unit label spans the whole field, not just the width of its text; it is the inner text
    // field that stops short to keep the unit clear.
    EXPECT_EQ(s.field->unitLabel()->frame(), CGRectMake(0, 0, 240, 40));
    s.field->setText("1000");
    EXPECT_FALSE(s.harness.screenshot("kav-textfield-unit").empty());
}

TEST(KAVTextField, GetTextTrimsSpacesOnlyAndLeavesTheTrimmedTextInTheField)
{
    struct Case {
        std::string text, trimmed;
    };
    // Spaces inside the text stay, and a tab is not a space: "\t7 " loses its last character but
    // keeps its first. Each case gets its own screen, so no text carries over.
    for (const auto& c : std::vector<Case> { { "  12.50 ", "12.50" }, { "   ", "" }, { "a b", "a b" }, { "\t7 ", "\t7" } }) {
        FormScreen s;
        s.field->setText(c.text);
        EXPECT_EQ(s.field->getText(), c.trimmed) << c.text;
        // Reading the text is what rewrites the field, so this check has to come after getText().
        EXPECT_EQ(s.field->field()->text(), c.trimmed);
    }
}

TEST(KAVTextField, ClearButtonAndReturnKeyReachTheDelegate)
{
    FormScreen s;
    s.field->setText("88");
    s.harness.tap(*s.field->field());
    s.delegate->events.clear();
    s.field->field()->clearButtonTapped();
    EXPECT_EQ(s.field->getText(), "");
    // The number pad has no return key: the desktop's return key reaches the delegate.
    s.harness.typeWithDesktopKeys("\n");
    EXPECT_FALSE(s.field->isFirstResponder());
    // Clearing is reported as "clear" alone, without a "change" for the emptied text. The return
    // key then gives the same three callbacks as the 完成 key.
    EXPECT_EQ(s.delegate->events, (std::vector<std::string> { "clear", "return", "willHide", "didHide" }));
}
