/*
 * Exercises the sheet that edits the customer's own list of fund codes, which is kept in the user
 * defaults. The sheet reads the stored codes when it opens, so store() has to run before
 * openSheet(). Moves, deletions and additions then change only the sheet's own entries and set
 * needUpdate(). Confirming writes the entries back if something changed, and cancelling drops
 * them. Additions go through the dialog and a 504/24 lookup at the simulator, while selecting,
 * moving and deleting call the sheet directly.
 */
#include "tests/funds/FundMarketFixture.h"

#include "platform/ui/UITableView.h"
#include "platform/ui/UITableViewCell.h"
#include "trade/Funds/KAVJJZXView.h"
#include "uikit/KAVAlertTextField.h"

namespace {

class FundWatchListEditorTest : public FundMarketFixture {
protected:
    std::shared_ptr<KAVJJZXView> openSheet()
    {
        auto host = stack()->topViewController()->view();
        auto sheet = std::make_shared<KAVJJZXView>(host->bounds(), "自选基金");
        sheet->showFromBottomInView(*host);
        // Lets the sheet finish sliding in before its buttons are tapped.
        harness.wait(0.5);
        return sheet;
    }
    static std::vector<std::string> codes(const KAVJJZXView& sheet)
    {
        std::vector<std::string> list;
        for (auto& entry : sheet.entries())
            list.push_back(entry.code);
        return list;
    }
    // Reads the user defaults and not the sheet. No stored array gives an empty list, and an entry
    // that is not text becomes "?", so it shows up in a comparison instead of being skipped.
    static std::vector<std::string> stored()
    {
        std::vector<std::string> list;
        if (auto array = KAVUserDefoult::standerDefoult().getArrayForKey(KAVJJZXView::kStoreKey))
            for (auto& code : *array)
                list.push_back(code.text() ? *code.text() : std::string("?"));
        return list;
    }
    void store(const std::vector<std::string>& list)
    {
        ValueArray array;
        for (auto& code : list)
            array.push_back(Value(code));
        KAVUserDefoult::standerDefoult().setArray(array, KAVJJZXView::kStoreKey);
    }
    void select(KAVJJZXView& sheet, int row)
    {
        sheet.didSelectRowAtIndexPath(*sheet.myTableView(), NSIndexPath::indexPathForRow(row, 0));
    }
    // The add dialog as a person uses it: the code typed on the number pad, then a button.
    void add(KAVJJZXView& sheet, const std::string& code, const std::string& button = "确定")
    {
        // A failed ASSERT leaves only this helper, not the test that called it, so the test's own
        // checks still run afterwards.
        ASSERT_TRUE(harness.tap(*harness.findButton("添加")));
        harness.runUntilIdle();
        auto alert = harness.alertTexts();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title, "输入要添加的基金代码");
        EXPECT_EQ(alert->buttons, (std::vector<std::string> { "确定", "取消" }));
        // No field is named here, so the dialog's field must already have the focus when the text
        // is typed.
        harness.typeText(code);
        ASSERT_TRUE(harness.tapAlertButton(button));
        settle();
    }
};

}

TEST_F(FundWatchListEditorTest, StartsFromTheStoredCodesAndMovesRoundTheEnds)
{
    store({ "160105", "519066", "006001" });
    auto sheet = openSheet();
    EXPECT_EQ(codes(*sheet), (std::vector<std::string> { "160105", "519066", "006001" }));
    EXPECT_TRUE(sheet->myTableView()->isEditing());
    EXPECT_FALSE(sheet->titleBar()->topItem()->leftBarButtonItem());
    EXPECT_FALSE(sheet->titleBar()->topItem()->rightBarButtonItem());

    // Nothing chosen yet: a move does nothing.
    sheet->moveUp();
    sheet->moveDown();
    EXPECT_EQ(codes(*sheet), (std::vector<std::string> { "160105", "519066", "006001" }));
    // A move without a selection must not count as a change either, or confirming would write the
    // list for nothing.
    EXPECT_FALSE(sheet->needUpdate());

    // A move swaps two entries and wraps at the ends. Moving row 0 up swaps it with row 2: 160105,
    // 519066, 006001 becomes 006001, 519066, 160105, and the middle entry stays where it is.
    struct Step {
        int select; // -1: keep the selection
        bool up;
        std::vector<std::string> after;
        int64_t selected;
    } steps[] = {
        { 0, true, { "006001", "519066", "160105" }, 2 },
        { -1, false, { "160105", "519066", "006001" }, 0 },
        { 1, true, { "519066", "160105", "006001" }, 0 },
        { 2, false, { "006001", "160105", "519066" }, 0 },
        { -1, false, { "160105", "006001", "519066" }, 1 },
    };
    for (auto& step : steps) {
        if (step.select >= 0)
            select(*sheet, step.select);
        step.up ? sheet->moveUp() : sheet->moveDown();
        EXPECT_EQ(codes(*sheet), step.after);
        // The selection follows the moved fund, so pressing again without selecting carries the
        // same fund further.
        EXPECT_EQ(sheet->selectedIndex(), step.selected);
    }
    EXPECT_TRUE(sheet->needUpdate());
    // Only the confirm stores the list.
    EXPECT_EQ(stored(), (std::vector<std::string> { "160105", "519066", "006001" }));
    sheet->onCommandOK();
    EXPECT_EQ(stored(), (std::vector<std::string> { "160105", "006001", "519066" }));
}

TEST_F(FundWatchListEditorTest, AddLooksTheCodeUpAndAppendsItTwiceIfAsked)
{
    auto sheet = openSheet();
    add(*sheet, "160105");
    expectLast(504, 24, "tc_mfuncno=504&tc_sfuncno=24&ofcode=160105");
    ASSERT_EQ(sheet->entries().size(), 1u);
    EXPECT_EQ(sheet->entries()[0].code, "160105");
    // The name comes from the lookup's answer. The test asks only that there is one and then
    // expects the same name in the cell.
    const std::string name = sheet->entries()[0].name;
    EXPECT_FALSE(name.empty());
    auto cell = sheet->cellForRowAtIndexPath(*sheet->myTableView(), NSIndexPath::indexPathForRow(0, 0));
    EXPECT_EQ(cell->textLabel()->text(), name + "(160105)");
    add(*sheet, "160105");
    EXPECT_EQ(codes(*sheet), (std::vector<std::string> { "160105", "160105" }));
    EXPECT_FALSE(harness.screenshot("fund-watch-list-sheet").empty());
    sheet->onCommandOK();
    EXPECT_EQ(stored(), (std::vector<std::string> { "160105", "160105" }));
}

TEST_F(FundWatchListEditorTest, BadCodesAndUnknownFundsAddNothing)
{
    store({ "519066" });
    auto sheet = openSheet();
    // Five digits are refused by the sheet itself, and no lookup is sent.
    add(*sheet, "16010");
    EXPECT_EQ(alertMessage(), "代码错误！");
    harness.dismissAlerts();
    EXPECT_TRUE(sent(504, 24).empty());

    // Six digits pass the sheet's own check, so this code costs one lookup before it turns out to
    // be unknown.
    add(*sheet, "999999");
    EXPECT_EQ(alertMessage(), "无此代码的基金");
    harness.dismissAlerts();
    EXPECT_EQ(sent(504, 24).size(), 1u);

    sim().addFault(SimFault::errorSet("基金服务忙", 1, SimFunction(504, 24)));
    add(*sheet, "160105");
    EXPECT_EQ(alertMessage(), "基金服务忙");
    harness.dismissAlerts();

    add(*sheet, "160105", "取消");
    // Two lookups in all, for 999999 and for the failed 160105. The cancelled dialog sent none.
    EXPECT_EQ(sent(504, 24).size(), 2u);
    EXPECT_EQ(codes(*sheet), std::vector<std::string> { "519066" });
    EXPECT_FALSE(sheet->needUpdate());
    // Confirming without a change leaves the stored codes as they were.
    KAVUserDefoult::standerDefoult().setArray({ Value("519066"), Value("000000") }, KAVJJZXView::kStoreKey);
    // The store was changed behind the sheet's back. A needless write would replace it with the
    // sheet's single entry and lose "000000".
    sheet->onCommandOK();
    EXPECT_EQ(stored(), (std::vector<std::string> { "519066", "000000" }));
}

TEST_F(FundWatchListEditorTest, DeleteAndCancel)
{
    store({ "160105", "519066" });
    auto sheet = openSheet();
    sheet->commitEditingStyle(*sheet->myTableView(), UITableViewCellEditingStyle::Delete, NSIndexPath::indexPathForRow(0, 0));
    EXPECT_EQ(codes(*sheet), std::vector<std::string> { "519066" });
    EXPECT_TRUE(sheet->needUpdate());
    // Cancelling clears the change mark along with leaving the store alone, although an entry had
    // already been deleted from the sheet.
    sheet->onCommandCancel();
    EXPECT_FALSE(sheet->needUpdate());
    EXPECT_EQ(stored(), (std::vector<std::string> { "160105", "519066" }));
}
