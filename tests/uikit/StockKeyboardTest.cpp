// The stock-code keyboards as a person uses them: set as the input view of a search field whose owner
// keeps the text, keys tapped on screen, a finger slid over the letter board.
#include "tests/support/AppHarness.h"
#include "tests/uikit/SearchFieldScreen.h"

#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include "uikit/RMQTFingerboard.h"
#include "uikit/ShowBigKeyView.h"

#include <gtest/gtest.h>

namespace {

// The search screen's side of the keyboard: the field holds the text; every call is recorded.
class SearchFieldOwner : public KeyBoardDelegate {
public:
    // Hands back the field's live text, which the keyboard extends or shortens to make the next
    // one. After "6" and "0" the result is "60" because the second key starts from what this
    // returned.
    std::string getText() override { return field->text(); }
    // Stores the text before recording the call, so a search that follows reads the new text: key
    // "600" on an empty field records "set 600" and then "search 600".
    void setText(const std::string& text) override
    {
        field->setText(text);
        calls.push_back("set " + text);
    }
    void returnFromKeyboard(UIView&) override { calls.push_back("search " + field->text()); }
    void clearInputContent() override
    {
        field->setText("");
        calls.push_back("clear");
    }
    void KeyboardHidded() override { calls.push_back("hide"); }

    // Filled in by KeyboardScreen before the screen opens. Reading, setting, searching and
    // clearing all go through this pointer, so it must be set before any key is tapped.
    std::shared_ptr<UITextField> field;
    std::vector<std::string> calls;
};

// An owner that answers nothing but takes the new text.
class SetTextOnly : public KeyBoardDelegate {
public:
    void setText(const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

// The same id goes with Began, Moved and Ended, which makes the three phases one finger's gesture.
constexpr int kFinger = 4242;

// Member order matters here: the screen's initialiser takes the keyboard, and the field is taken
// from the screen, so moving these lines would use members before they are built.
struct KeyboardScreen {
    AppHarness harness;
    std::shared_ptr<RMQTFingerboard> keyboard = std::make_shared<RMQTFingerboard>(1);
    SearchFieldScreen screen { "输入股票代码/拼音首字母", keyboard };
    std::shared_ptr<UITextField> field = screen.field;
    std::shared_ptr<SearchFieldOwner> owner = std::make_shared<SearchFieldOwner>();

    // The delegate and its field are in place before the screen opens, so the keyboard has a
    // working owner from the moment it is shown.
    KeyboardScreen()
    {
        keyboard->setDelegate(owner);
        owner->field = field;
        screen.open(harness);
    }

    // A failed ASSERT leaves this helper but not the test that called it. The title is streamed so
    // the report says which key was not found.
    void tapKey(const std::string& title)
    {
        auto key = harness.findButton(title);
        ASSERT_TRUE(key) << title;
        harness.tap(*key);
    }
    // For keys without a title to search by. KeyRules uses 200 for delete, 201 for hide and 202
    // for clear.
    void tapTag(int tag)
    {
        auto key = keyboard->viewWithTag(tag);
        ASSERT_TRUE(key);
        harness.tap(*key);
    }
    // The key of the board that is showing drawn with this picture.
    std::shared_ptr<UIButton> keyWithPicture(const std::string& name)
    {
        // Looks at direct subviews only and skips those that are not buttons. A null result means
        // that no key of the current board carries the picture.
        for (auto& view : keyboard->subviews()) {
            auto button = std::dynamic_pointer_cast<UIButton>(view);
            if (button && button->backgroundImageForState(UIControlStateNormal)->isNamed(name))
                return button;
        }
        return nullptr;
    }
    // Gives a point in screen coordinates, as sendTouch and tapAt take it. ADD_FAILURE is used
    // because a fatal assertion cannot stand in a function that returns a value; the zero point
    // merely lets the test carry on to its end.
    CGPoint centreOfLetter(const std::string& letter)
    {
        for (auto& key : keyboard->characterKeys()) {
            if (key->currentTitle() == letter)
                return AppHarness::screenCentre(*key);
        }
        ADD_FAILURE() << letter;
        return CGPointZero;
    }
    void touch(UITouchPhase phase, CGPoint point)
    {
        UIApplication::sharedApplication().sendTouch(kFinger, phase, point);
        harness.runUntilIdle();
    }
    // The letter whose key carries the pop-up and the pop-up's picture, or "" when no key has one.
    std::string poppedLetter()
    {
        // Results of all keys are joined, so two pop-ups at once would give something like "QW"
        // and fail the comparison. The picture is taken from the pop-up's first subview, and a
        // plain middle picture adds no mark.
        std::string found;
        for (auto& key : keyboard->characterKeys()) {
            if (auto popup = std::dynamic_pointer_cast<ShowBigKeyView>(key->viewWithTag(RMQTFingerboard::kPopupTag))) {
                found += popup->lbl_key()->text();
                auto picture = std::dynamic_pointer_cast<UIImageView>(popup->subviews().front());
                found += picture && picture->image()->isNamed("letter_left_iOS") ? "<" : "";
                found += picture && picture->image()->isNamed("letter_right_iOS") ? ">" : "";
            }
        }
        return found;
    }
};

}

TEST(RMQTFingerboard, IsTheFieldsKeyboardAndTypesThroughItsOwner)
{
    KeyboardScreen s;
    EXPECT_TRUE(UIKeyboard::shared().isVisible());
    EXPECT_EQ(UIKeyboard::shared().inputView(), s.keyboard);
    EXPECT_EQ(s.keyboard->frame().size.height, 216);
    // Mode 0 is the digit board and mode 1 the letter board.
    EXPECT_EQ(s.keyboard->inputMode(), 0);
    s.tapKey("6");
    s.tapKey("0");
    EXPECT_EQ(s.field->text(), "60");
}

TEST(RMQTFingerboard, KeyRules)
{
    struct Case {
        const char* name;
        std::string start;
        std::vector<std::string> keys; // titles; "<del>", "<search>", "<hide>", "<clear>" for the function keys
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        { "prefix key adds all three digits and searches", "", { "600" }, { "set 600", "search 600" } },
        { "one digit does not search, the second does", "", { "5", "3" }, { "set 5", "set 53", "search 53" } },
        { "prefix after a digit", "3", { "000" }, { "set 3000", "search 3000" } },
        { "delete to one character gives the text without a search", "60", { "<del>" }, { "set 6" } },
        { "delete to nothing", "6", { "<del>" }, { "set " } },
        { "delete on an empty text still hands the empty text back", "", { "<del>" }, { "set " } },
        { "delete keeps searching from two characters on", "6001", { "<del>" }, { "set 600", "search 600" } },
        { "the search key searches even an empty text", "", { "<search>" }, { "search " } },
        { "clear asks the owner to empty the text", "600", { "<clear>" }, { "clear" } },
        { "hide only tells the owner", "600", { "<hide>" }, { "hide" } },
    };
    // A new screen for each row keeps the recorded calls of one case out of the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KeyboardScreen s;
        // Written straight to the field, past the owner, so the starting text leaves no "set"
        // entry in the calls.
        s.field->setText(c.start);
        for (const auto& key : c.keys) {
            if (key == "<del>")
                s.tapTag(200);
            else if (key == "<hide>")
                s.tapTag(201);
            else if (key == "<clear>")
                s.tapTag(202);
            else if (key == "<search>")
                s.harness.tap(*s.keyWithPicture("keyboard_search"));
            else
                s.tapKey(key);
        }
        // The whole list is compared in order, so an extra search or a search before its "set"
        // fails as well.
        EXPECT_EQ(s.owner->calls, c.calls);
        // The keyboard never moves itself away.
        EXPECT_TRUE(UIKeyboard::shared().isVisible());
    }
}

// This owner does not override getText, so each key starts from an empty text: "7" after "002"
// arrives as "7", not "0027", and delete hands back "". The search that "002" sets off lands in
// the delegate's default.
TEST(RMQTFingerboard, OwnerThatOnlyTakesTheTextStillSeesItChange)
{
    KeyboardScreen s;
    auto minimal = std::make_shared<SetTextOnly>();
    s.keyboard->setDelegate(minimal);
    s.tapKey("002");
    s.tapKey("7");
    s.tapTag(200);
    EXPECT_EQ(minimal->texts, (std::vector<std::string> { "002", "7", "" }));
}

TEST(RMQTFingerboard, LetterBoardPopUpFollowsTheFingerAndTypesOnlyWhereItLifts)
{
    KeyboardScreen s;
    s.harness.tap(*s.keyWithPicture("keyboard_letter"));
    ASSERT_EQ(s.keyboard->inputMode(), 1);
    ASSERT_EQ(s.keyboard->characterKeys().size(), 26u);

    // The keys at the row ends pop up leaning inwards.
    s.touch(UITouchPhase::Began, s.centreOfLetter("Q"));
    EXPECT_EQ(s.poppedLetter(), "Q<");
    s.touch(UITouchPhase::Moved, s.centreOfLetter("L"));
    EXPECT_EQ(s.poppedLetter(), "L>");
    s.touch(UITouchPhase::Moved, s.centreOfLetter("W"));
    EXPECT_EQ(s.poppedLetter(), "W");
    s.touch(UITouchPhase::Moved, s.centreOfLetter("S"));
    EXPECT_EQ(s.poppedLetter(), "S");
    // Taken before the finger lifts, while the pop-up of S is still on the board.
    EXPECT_FALSE(s.harness.screenshot("rmqt-fingerboard-letters-popup").empty());
    s.touch(UITouchPhase::Ended, s.centreOfLetter("S"));
    EXPECT_EQ(s.poppedLetter(), "");
    // The finger also crossed Q, L and W, yet just the key under the lift is typed.
    EXPECT_EQ(s.field->text(), "S");

    // Lifted between two keys: the pop-up goes and nothing is typed.
    CGPoint s1 = s.centreOfLetter("Z"), s2 = s.centreOfLetter("X");
    s.touch(UITouchPhase::Began, s1);
    // Halfway between the centres of two neighbouring keys lies in the gap between them. The lift
    // below uses the same point, so no key is under the finger when it ends.
    s.touch(UITouchPhase::Moved, CGPointMake((s1.x + s2.x) / 2, s1.y));
    EXPECT_EQ(s.poppedLetter(), "");
    s.touch(UITouchPhase::Ended, CGPointMake((s1.x + s2.x) / 2, s1.y));
    EXPECT_EQ(s.field->text(), "S");

    // Tapped letters: from two characters on each one searches.
    s.harness.tapAt(s.centreOfLetter("Z"));
    s.harness.tapAt(s.centreOfLetter("G"));
    EXPECT_EQ(s.field->text(), "SZG");
    // The first letter came from the slide and, being a single character, set off no search.
    EXPECT_EQ(s.owner->calls, (std::vector<std::string> { "set S", "set SZ", "search SZ", "set SZG", "search SZG" }));
}

TEST(RMQTFingerboard, BackOnTheDigitBoardAGapBetweenKeysTypesNothing)
{
    KeyboardScreen s;
    s.harness.tap(*s.keyWithPicture("keyboard_letter"));
    s.harness.tap(*s.keyWithPicture("letter_number"));
    ASSERT_EQ(s.keyboard->inputMode(), 0);
    EXPECT_TRUE(s.keyboard->characterKeys().empty());
    auto one = s.harness.findButton("1");
    ASSERT_TRUE(one);
    CGRect f = one->convertRectToView(one->bounds(), nullptr);
    // Digit columns are 61 apart and the keys 56 wide, which leaves a gap of 5; 2.5 past the right
    // edge of "1" is its middle.
    s.harness.tapAt(CGPointMake(CGRectGetMaxX(f) + 2.5, CGRectGetMidY(f)));
    // Also shows that switching boards twice told the owner nothing.
    EXPECT_TRUE(s.owner->calls.empty());
    EXPECT_EQ(s.field->text(), "");
}

TEST(RMQTFingerboard, DigitBoardKeysSitWhereTheLayoutPutsThem)
{
    KeyboardScreen s;
    // On 320 points the digit keys are (320 - 152) / 3 = 56 wide; the search key spans k + 65.
    auto search = s.keyWithPicture("keyboard_search");
    ASSERT_TRUE(search);
    // 194 + 121 = 315 and 163.25 + 47.75 = 211, so the key stops 5 points short of the right and
    // bottom edges of the 320 by 216 board.
    EXPECT_EQ(search->frame(), CGRectMake(82 + 112, 163.25, 121, 47.75));
    // Prefix keys repeat every 42.2 points, 37.2 of key and 5 of gap. The fifth starts at 173.8
    // and ends at 211, level with the search key.
    EXPECT_EQ(s.harness.findButton("300")->frame(), CGRectMake(5, 5 + 42.2 * 4, 62, 37.2));
    // The third digit column starts at 194, where the search key starts too. This third row ends
    // at 158.25, 5 points above it.
    EXPECT_EQ(s.harness.findButton("9")->frame(), CGRectMake(72 + 61 * 2, 5 + 52.75 * 2, 56, 47.75));
    EXPECT_FALSE(s.harness.screenshot("rmqt-fingerboard-digits").empty());
}
