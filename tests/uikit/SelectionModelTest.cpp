// The picker choice, the select box and the pop-up menu list.
#include "uikit/KAVChoice.h"
#include "uikit/KAVSelectBox.h"
#include "uikit/MenuSelectView.h"
#include "uikit/MenukCell.h"

#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/AppHarness.h"

#include <gtest/gtest.h>

// Two positions are kept apart: moveToIndex sets the current one and selectIndex the selected one.
// Selecting leaves the current index alone, and currentSelected is true when the two are equal.
TEST(KAVChoice, CurrentAndSelectedIndicesFollowTheirOwnRules)
{
    KAVChoice choice;
    // NSNotFound stands for a choice that has had no items yet; once three are added, the first
    // step finds both indices at 0 without a move.
    EXPECT_EQ(choice.currentIndex(), KAVChoice::NSNotFound);
    EXPECT_EQ(choice.selectedTitle(), "");  // an empty choice answers empty texts, not garbage
    choice.setItemWithTitle("担保品买入", "1", Value());
    choice.setItemWithTitle("融资买入", "2", Value(int64_t(42)));
    choice.setItemWithTitle("卖券还款", "3", Value());

    // The steps share one choice and build on each other, so their order matters: "move to 2"
    // makes the indices equal because "select 2" came earlier and the refused 9 changed nothing.
    struct Step {
        const char* what;
        std::function<void()> act;
        uint64_t current, selected;
        bool currentSelected;
        const char* currentTitle;
        const char* selectedValue;
    } steps[] = {
        { "three items", [] {}, 0, 0, true, "担保品买入", "1" },
        { "move to 3 refused", [&] { EXPECT_FALSE(choice.moveToIndex(3)); }, 0, 0, true, "担保品买入", "1" },
        { "select 2", [&] { choice.selectIndex(2); }, 0, 2, false, "担保品买入", "3" },
        { "select 9 ignored", [&] { choice.selectIndex(9); }, 0, 2, false, "担保品买入", "3" },
        { "move to 2", [&] { EXPECT_TRUE(choice.moveToIndex(2)); }, 2, 2, true, "卖券还款", "3" },
        // Clearing keeps both indices; until the list is long enough again the getters answer "".
        { "clear and two new items", [&] { choice.clear(); choice.setItemWithTitle("A", "a", Value()); choice.setItemWithTitle("B", "b", Value()); },
            2, 2, true, "", "" },
        { "move to 1", [&] { choice.moveToIndex(1); }, 1, 2, false, "B", "" },
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(choice.currentIndex(), s.current);
        EXPECT_EQ(choice.selectedIndex(), s.selected);
        EXPECT_EQ(choice.currentSelected(), s.currentSelected);
        EXPECT_EQ(choice.currentTitle(), s.currentTitle);
        EXPECT_EQ(choice.selectedValue(), s.selectedValue);
    }
    // The selected index is still 2 while the list holds two items, so there is no user info to
    // give. Selecting 0 is in range again and makes the title readable.
    EXPECT_TRUE(choice.selectedUserInfo().isNull());
    choice.selectIndex(0);
    EXPECT_EQ(choice.selectedTitle(), "A");
}

// The stepping calls both move the selection and return the object found there. At an end they
// return null and stay put: with three objects, nextObject keeps index 2, and preferObject, which
// steps back, keeps index 0.
TEST(KAVSelectBox, SteppingStopsAtTheEndsAndRemovalKeepsTheSelectionInside)
{
    KAVSelectBox box;
    EXPECT_TRUE(box.currentObject().isNull());
    EXPECT_TRUE(box.nextObject().isNull());
    EXPECT_TRUE(box.lastObject().isNull());
    for (const char* s : { "a", "b", "c" })
        box.addObject(Value(s));

    // The box carries its state from row to row. Removing index 2 while it is selected pulls the
    // selection back to 1, the new last object. setSelectedIndex does not clamp: 7 is kept, and
    // currentObject answers null until firstObject returns to 0.
    struct Step {
        const char* what;
        std::function<Value()> act;
        const char* answer;  // nullptr: none
        uint64_t selected;
    } steps[] = {
        { "last", [&] { return box.lastObject(); }, "c", 2 },
        { "next at the end", [&] { return box.nextObject(); }, nullptr, 2 },
        { "prefer", [&] { return box.preferObject(); }, "b", 1 },
        { "prefer again", [&] { return box.preferObject(); }, "a", 0 },
        { "prefer at the start", [&] { return box.preferObject(); }, nullptr, 0 },
        { "next", [&] { return box.nextObject(); }, "b", 1 },
        { "set out of range is ignored", [&] { box.setObject(Value("x"), 3); return box.currentObject(); }, "b", 1 },
        { "set in range", [&] { box.setObject(Value("B"), 1); return box.getObjectAtIndex(1); }, "B", 1 },
        { "last then remove it", [&] { box.lastObject(); box.removeObjectAtIndex(2); return box.currentObject(); }, "B", 1 },
        { "selection parked past the end", [&] { box.setSelectedIndex(7); return box.currentObject(); }, nullptr, 7 },
        { "first", [&] { return box.firstObject(); }, "a", 0 },
        { "remove all", [&] { box.lastObject(); box.removeAll(); return box.currentObject(); }, nullptr, 0 },
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        Value answer = s.act();
        // A null pointer in the row asks for a null Value, not for an empty text.
        if (s.answer)
            EXPECT_EQ(answer.toString(), s.answer);
        else
            EXPECT_TRUE(answer.isNull());
        EXPECT_EQ(box.selectedIndex(), s.selected);
    }
}

namespace {
// Keeps the reported indices in tap order, so a missed, repeated or swapped report shows in the
// comparison.
class MenuRecorder : public MenuSelectViewDelegate {
public:
    void youSelectedIndex(int index) override { chosen.push_back(index); }
    std::vector<int> chosen;
};
}

TEST(MenuSelectView, RowsOfFortyPointsReportTheTappedIndex)
{
    AppHarness harness;
    auto window = std::make_shared<UIWindow>();
    auto menu = std::make_shared<MenuSelectView>(CGRectMake(20, 100, 280, 240),
        std::vector<std::string> { "自选股", "持仓股", "新建分组", "删除分组", "管理分组" });
    auto recorder = std::make_shared<MenuRecorder>();
    menu->setDelegate(recorder);
    window->addSubview(menu);
    window->makeKeyAndVisible();
    harness.runUntilIdle();

    // Five titles of 40 points give 5 * 40 = 200 of content. The rows start 10 points down, so the
    // last one spans 170 to 210.
    EXPECT_EQ(menu->contentScrollView()->contentSize().height, 200);
    auto cells = harness.findViews<MenukCell>();
    ASSERT_EQ(cells.size(), 5u);
    EXPECT_EQ(cells.front()->frame(), CGRectMake(0, 10, 280, 40));
    EXPECT_EQ(CGRectGetMaxY(cells.back()->frame()), 210);
    EXPECT_EQ(cells[2]->m_lblTitle()->text(), "新建分组");

    harness.tap(*cells[1]);
    harness.tap(*cells[3]);
    EXPECT_EQ(recorder->chosen, (std::vector<int> { 1, 3 }));
    // Without a delegate a tap goes nowhere.
    menu->setDelegate({});
    harness.tap(*cells[0]);
    EXPECT_EQ(recorder->chosen.size(), 2u);
}
