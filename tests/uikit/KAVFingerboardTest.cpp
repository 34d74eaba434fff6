// The older stock-code keyboard as the input view of a search field: its key rules, the board switch,
// the system-keyboard and close keys, and the search on the text the owner already shows.
#include "tests/support/AppHarness.h"
#include "tests/uikit/SearchFieldScreen.h"

#include "platform/ui/UIButton.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include "uikit/KAVFingerboard.h"

#include <gtest/gtest.h>

namespace {

// The search screen: owns the field's text as the target and hears of searches as the delegate.
class SearchScreenSide : public KAVFingerboardTarget, public KAVViewDelegate {
public:
    // The keyboard asks its target for the current text, so whatever the owner already shows is
    // what the next key extends.
    std::string getText() override { return field->text(); }
    void setText(const std::string& text) override
    {
        field->setText(text);
        calls.push_back("set " + text);
    }
    // The field is read at the moment of the call, so the log also proves that the new text was in
    // place before the search was started.
    void returnFromKeyboard(UIView&) override { calls.push_back("search " + field->text()); }
    void keyboard(UIView&, const std::string& text) override { calls.push_back("told " + text); }
    void KeyboardHidded() override { calls.push_back("hidden"); }
    void ShowSystemKeyboard() override { calls.push_back("system"); }
    void ShowRecentBrowseStock() override { calls.push_back("recent"); }

    std::shared_ptr<UITextField> field;
    std::vector<std::string> calls;
};

// The order of the members matters: the search screen is built with the keyboard, and the field is
// then taken from that screen.
struct Screen {
    AppHarness harness;
    std::shared_ptr<KAVFingerboard> keyboard = KAVFingerboard::defaultKeyBoard();
    SearchFieldScreen screen { "代码/简拼", keyboard };
    std::shared_ptr<UITextField> field = screen.field;
    std::shared_ptr<SearchScreenSide> side = std::make_shared<SearchScreenSide>();

    Screen()
    {
        side->field = field;
        // One object plays both roles, so text changes and notifications land in a single log and
        // their order can be compared.
        keyboard->setTarget(side);
        keyboard->setDelegate(side);
        screen.open(harness);
    }
    // The default keyboard is shared by the whole program; without the reset its board, flags and
    // target would carry over into the next test.
    ~Screen() { KAVFingerboard::resetForTesting(); }

    void tap(const std::string& title)
    {
        auto key = harness.findButton(title);
        // A failed ASSERT leaves this helper only, not the test that called it.
        ASSERT_TRUE(key) << title;
        harness.tap(*key);
    }
    // The delete key is found by place: key tags are indexes into the current board's list, and
    // delete is the last entry, hence size - 1. The list has to match the board on display, which
    // is why inputMode is asked first.
    void tapDelete()
    {
        const auto& keys = keyboard->inputMode() == 1 ? keyboard->dataOfChar() : keyboard->dataOfNum();
        harness.tap(*keyboard->viewWithTag(int(keys.size()) - 1));
    }
};

}

TEST(KAVFingerboard, SharedKeyboardTypesIntoTheFieldAndSearchesWhatIsShown)
{
    Screen s;
    EXPECT_EQ(KAVFingerboard::defaultKeyBoard(), s.keyboard);
    EXPECT_EQ(s.keyboard->frame().size.height, 160);
    EXPECT_EQ(UIKeyboard::shared().inputView(), s.keyboard);
    // A key may stand for several digits, and they go in as one step: one set, one notice and one
    // search for the whole of 600.
    s.tap("600");
    s.tap("5");
    s.tap("03");
    EXPECT_EQ(s.field->text(), "600503");
    EXPECT_EQ(s.side->calls, (std::vector<std::string> { "set 600", "told 600", "search 600", "set 6005", "told 6005", "search 6005",
                                 "set 600503", "told 600503", "search 600503" }));
    EXPECT_FALSE(s.harness.screenshot("kav-fingerboard-digits").empty());
}

TEST(KAVFingerboard, DeleteBelowTwoCharactersOffersTheRecentStocks)
{
    Screen s;
    s.field->setText("60");
    s.tapDelete();
    s.tapDelete();
    s.tapDelete();
    // The recent stocks are offered before the shortened text is set, as soon as fewer than two
    // characters will remain: 60 becomes 6, then empty. Deleting in an empty field repeats the
    // same three calls, and no search is started in any of them.
    EXPECT_EQ(s.side->calls, (std::vector<std::string> { "recent", "set 6", "told 6", "recent", "set ", "told ", "recent", "set ", "told " }));
}

TEST(KAVFingerboard, LetterBoardTypesLowerCaseAndTheFunctionKeysStopThere)
{
    Screen s;
    s.tap("字母");
    ASSERT_EQ(s.keyboard->inputMode(), 1);
    // The digit keys have to be gone, not just covered, or a search by title would still find
    // them.
    EXPECT_FALSE(s.harness.findButton("600"));
    s.tap("z");
    s.tap("g");
    EXPECT_EQ(s.field->text(), "zg");
    EXPECT_EQ(s.side->calls.back(), "search zg");
    EXPECT_FALSE(s.harness.screenshot("kav-fingerboard-letters").empty());

    s.side->calls.clear();
    s.tap("系统键");
    EXPECT_TRUE(s.keyboard->m_bShowSystemKeyboard());
    s.tap("123");
    EXPECT_EQ(s.keyboard->inputMode(), 0);
    // Neither the system key nor the switch back to digits types anything, so the log since the
    // clear holds this single entry.
    EXPECT_EQ(s.side->calls, std::vector<std::string> { "system" });

    // Close slides the keyboard down once and tells the owner each time.
    CGRect before = s.keyboard->frame();
    s.tap("关闭");
    EXPECT_TRUE(s.keyboard->m_bClose());
    EXPECT_EQ(s.keyboard->frame().origin.y, before.origin.y + 160);
    EXPECT_EQ(s.side->calls.back(), "hidden");
    s.keyboard->HideKeyboard();
    // A second slide would have put the keyboard at 320 below its start.
    EXPECT_EQ(s.keyboard->frame().origin.y, before.origin.y + 160);
    EXPECT_EQ(s.field->text(), "zg");
}

TEST(KAVFingerboard, WorkingTextAppendsAndReplacesItsEnd)
{
    AppHarness harness;
    KAVFingerboard keyboard(0);
    // The calls return the whole working text, which the keyboard holds itself; no target is
    // attached here.
    EXPECT_EQ(keyboard.appendText("60"), "60");
    EXPECT_EQ(keyboard.appendText("0"), "600");
    // The new text overwrites as many characters at the end as it is long: 600 loses its last two
    // and becomes 6 + 12. Four characters are more than the three in 612, so the next call
    // replaces everything.
    EXPECT_EQ(keyboard.replaceLastText("12"), "612");
    EXPECT_EQ(keyboard.replaceLastText("4567"), "4567");
    // A missing working text has to behave like an empty one.
    keyboard.set_tempString(std::nullopt);
    EXPECT_EQ(keyboard.replaceLastText("9"), "9");
    KAVFingerboard::resetForTesting();
}
