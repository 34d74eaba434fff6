// The text view's selection: where setting a text or typing leaves the caret, the range set in code, and
// the delegate hearing each change (and nothing when the range stays); the font of attributed text.
#include "platform/foundation/ManualClock.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UIWindow.h"

#include <gtest/gtest.h>

namespace {

class SelectionLog : public UITextViewDelegate {
public:
    void textViewDidChangeSelection(UITextView& view) override
    {
        ranges.push_back(view.selectedRange());
        events.push_back("selection");
    }
    void textViewDidChange(UITextView&) override { events.push_back("change"); }
    std::vector<NSRange> ranges;
    std::vector<std::string> events;
};

TEST(UITextViewSelection, SettingTextTypingAndRangesMoveTheSelectionAndTellTheDelegate)
{
    NSRunLoop::resetForTesting();
    UIApplication::resetForTesting();
    UIScreen::resetForTesting();
    auto clock = ManualClock::install();
    auto window = std::make_shared<UIWindow>();
    auto view = std::make_shared<UITextView>(CGRectMake(0, 0, 200, 100));
    auto log = std::make_shared<SelectionLog>();
    view->setDelegate(log);
    window->addSubview(view);
    window->makeKeyAndVisible();

    // A text puts the caret after its last character, counted in UTF-16 units.
    view->setText("行情😀");
    ASSERT_EQ(log->ranges.size(), 1u);
    EXPECT_EQ(view->selectedRange(), NSMakeRange(4, 0));
    // The same length again leaves the caret where it is: nothing to tell.
    view->setText("资讯😀");
    EXPECT_EQ(log->ranges.size(), 1u);
    view->setAttributedText(NSAttributedString("新闻"));
    EXPECT_EQ(log->ranges.back(), NSMakeRange(2, 0));

    // A range in code is kept inside the text.
    view->setSelectedRange(NSMakeRange(1, 5));
    EXPECT_EQ(log->ranges.back(), NSMakeRange(1, 1));
    view->setSelectedRange(NSMakeRange(9, 0));
    EXPECT_EQ(log->ranges.back(), NSMakeRange(2, 0));
    size_t told = log->ranges.size();
    view->setSelectedRange(NSMakeRange(2, 0));
    EXPECT_EQ(log->ranges.size(), told);

    // Typing moves the caret before the change is reported.
    ASSERT_TRUE(view->becomeFirstResponder());
    log->events.clear();
    view->insertText("a");
    EXPECT_EQ(view->selectedRange(), NSMakeRange(3, 0));
    EXPECT_EQ(log->events, (std::vector<std::string> { "selection", "change" }));

    // The keyboard goes with the editing, and the shared state with the test.
    view->resignFirstResponder();
    window.reset();
    UIKeyboard::resetForTesting();
    UIApplication::resetForTesting();
    NSRunLoop::resetForTesting();
    Clock::setCurrent(std::make_shared<SystemClock>());
}

TEST(UITextViewSelection, TheFontAppliesToTheWholeAttributedText)
{
    UITextView view(CGRectMake(0, 0, 200, 100));
    TextAttributes spaced;
    spaced.lineSpacing = 10;
    spaced.font = UIFont::systemFontOfSize(19);
    view.setAttributedText(NSAttributedString("正文两行", spaced));
    double before = view.contentSize().height;
    view.setFont(UIFont::systemFontOfSize(24));
    auto attributes = view.attributedText()->attributesAtIndex(3);
    EXPECT_EQ(attributes.font->pointSize(), 24);
    EXPECT_EQ(attributes.lineSpacing, 10);
    EXPECT_GT(view.contentSize().height, before);
}

}
