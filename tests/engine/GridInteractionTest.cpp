#include "GridTestSupport.h"

#include "engine/CGridCtrl.h"
#include "platform/foundation/TextEncoding.h"

#include <gtest/gtest.h>

#include <map>

namespace {

std::u16string textOf(const CGridCtrl& grid, int row, int col)
{
    char16_t text[32];
    grid.GetCell(row, col)->GetText(text, 32);
    return text;
}

class GridInteractionTest : public ::testing::Test {
protected:
    // 20 rows of 20 points and 8 columns of 40 with a title row and a header column, in 320 x 200.
    void SetUp() override
    {
        grid.Create({});
        grid.SetRowCount(20);
        grid.SetColumnCount(8);
        grid.SetFixedRowCount(1);
        grid.SetFixedColumnCount(1);
        for (int r = 0; r < 20; ++r)
            grid.SetRowHeight(r, 20);
        for (int c = 0; c < 8; ++c)
            grid.SetColumnWidth(c, 40);
        grid.m_bShowVScroll = 1;
        grid.SetRect({ 0, 0, 320, 200 });
    }

    int selectedCount()
    {
        int count = 0;
        for (int r = 0; r < grid.GetRowCount(); ++r)
            for (int c = 0; c < grid.GetColumnCount(); ++c)
                count += (grid.GetItemState(r, c) & 2) != 0;
        return count;
    }

    FakeHost host;
    FakeOwner owner;
    CGridCtrl grid { &host };
};

// Each code moves the position as a line, a page or an end; the owner hears of every command.
TEST(GridScrollCodes, MoveByLinesPagesAndEnds)
{
    struct Case {
        bool horizontal;
        int start, code, expected;
    } cases[] = {
        // 30 rows of 10 in 200 points: range 100, page 201.
        { false, 0, 0, 0 },
        { false, 20, 0, 10 },
        { false, 25, 0, 15 }, // back by the row before the top-left row
        { false, 20, 1, 30 },
        { false, 100, 1, 100 },
        { false, 50, 2, 0 },
        { false, 0, 3, 100 },
        { false, 50, 6, 0 },
        { false, 50, 7, 100 },
        { false, 50, 8, 50 },
        // A header column of 50 and 8 columns of 60 in 300 points: range 240, page 251.
        { true, 0, 1, 60 },
        { true, 60, 0, 0 },
        { true, 30, 0, 30 }, // the top-left column is the first body column: no line back
        { true, 240, 1, 240 },
        { true, 0, 3, 240 },
        { true, 200, 2, 0 },
        { true, 100, 7, 240 },
    };
    for (const Case& c : cases) {
        FakeHost host;
        FakeOwner owner;
        CGridCtrl grid(&host);
        grid.Create({});
        grid.SetCallback(&owner);
        if (c.horizontal) {
            grid.SetRowCount(1);
            grid.SetColumnCount(9);
            grid.SetFixedColumnCount(1);
            grid.SetColumnWidth(0, 50);
            grid.SetRect({ 0, 0, 300, 100 });
        } else {
            grid.SetRowCount(30);
            grid.SetColumnCount(1);
            grid.SetRect({ 0, 0, 100, 200 });
        }
        grid.SetScrollPos(c.horizontal, c.start, true);
        if (c.horizontal)
            grid.OnHScroll(c.code);
        else
            grid.OnVScroll(c.code);
        EXPECT_EQ(grid.GetScrollPos(c.horizontal), c.expected) << c.horizontal << " " << c.start << " " << c.code;
        EXPECT_EQ(c.horizontal ? owner.hScrolled : owner.vScrolled, 1);
        EXPECT_EQ(c.horizontal ? owner.vScrolled : owner.hScrolled, 0);
    }
}

TEST_F(GridInteractionTest, LineForwardAtTheEndAndThumbCodesRepaintOnlyOnChange)
{
    RecordingDCBackend backend;
    CDCPh dc;
    dc.SetContext(&backend);
    int range = grid.GetScrollLimit(false);
    ASSERT_EQ(range, 200); // 19 rows of 20 below a 20-point title in 200 points
    grid.SetScrollPos(false, range, true);
    grid.OnDraw(dc, true);
    grid.OnVScroll(1);
    EXPECT_EQ(grid.m_bRedraw, 0);
    grid.SetScrollPos(false, 0, true);
    grid.OnDraw(dc, true);
    grid.OnVScroll(1);
    EXPECT_EQ(grid.GetScrollPos(false), 20);
    EXPECT_EQ(grid.m_bRedraw, 1);

    // The thumb moved by 10: the top-left row is the same, so no repaint.
    grid.OnDraw(dc, true);
    grid.m_pVScrollBar->m_iPos = 30;
    grid.OnVScroll(5);
    EXPECT_EQ(grid.m_bRedraw, 0);
    grid.m_pVScrollBar->m_iPos = 45;
    grid.OnVScroll(4);
    EXPECT_EQ(grid.m_bRedraw, 1);
    EXPECT_EQ(grid.GetTopleftNonFixedCell(false).row, 3);
}

TEST_F(GridInteractionTest, PressesFocusAndSelectRowsOrCells)
{
    // A body cell: focus there and, in list mode, its whole row selected.
    EXPECT_EQ(grid.OnTouchDown({ 100, 50 }), 1);
    EXPECT_EQ(grid.GetFocusCell(), (CCellID { 2, 2 }));
    EXPECT_EQ(grid.GetItemState(2, 2) & 3, 3u);
    EXPECT_EQ(selectedCount(), 8);
    EXPECT_EQ(grid.m_arSelected.m_iCur, 8);

    // A header column: the focus goes to the first visible body column of that row.
    grid.SetScrollPos(true, 0, true);
    EXPECT_EQ(grid.OnTouchDown({ 10, 70 }), 1);
    EXPECT_EQ(grid.GetFocusCell(), (CCellID { 3, 1 }));
    EXPECT_EQ(grid.GetItemState(2, 2) & 3, 0u);
    EXPECT_EQ(selectedCount(), 8);

    // Out of list mode a press selects the one cell.
    grid.SetListMode(0);
    EXPECT_EQ(grid.OnTouchDown({ 130, 110 }), 1);
    EXPECT_EQ(grid.GetFocusCell(), (CCellID { 5, 3 }));
    EXPECT_EQ(selectedCount(), 1);
    EXPECT_EQ(grid.m_bFixedColumnSelection, 0);

    // A cell that takes no clicks, a point outside every cell, and the bar.
    grid.GetCell(6, 3)->SetClickable(0);
    EXPECT_EQ(grid.OnTouchDown({ 130, 130 }), 0);
    EXPECT_EQ(grid.GetFocusCell(), (CCellID { 5, 3 }));
    EXPECT_EQ(grid.OnTouchDown({ -5, 50 }), 0);
    grid.SetCallback(&owner);
    EXPECT_EQ(grid.OnTouchDown({ 315, 195 }), 0); // the vertical bar's down button
    EXPECT_EQ(owner.vScrolled, 1);
    EXPECT_EQ(grid.GetScrollPos(false), 20);

    // Selection switched off: presses still focus but select nothing.
    grid.ResetSelectedRange();
    grid.m_bEnableSelection = 0;
    EXPECT_EQ(grid.OnTouchDown({ 100, 50 }), 1);
    EXPECT_EQ(selectedCount(), 0);
}

TEST_F(GridInteractionTest, FocusMovesPastFixedCells)
{
    struct Case {
        CCellID asked, focus;
    } cases[] = {
        { { 0, 0 }, { 1, 1 } },
        { { 0, 3 }, { 1, 3 } },
        { { 5, 0 }, { 5, 1 } },
        { { 5, 5 }, { 5, 5 } },
        { { -1, -1 }, { -1, -1 } },
        { { 25, 2 }, { 25, 2 } }, // kept, but no cell carries the mark
    };
    for (const Case& c : cases) {
        CCellID previous = grid.GetFocusCell();
        EXPECT_EQ(grid.SetFocusCell(c.asked), previous);
        EXPECT_EQ(grid.GetFocusCell(), c.focus) << c.asked.row << "," << c.asked.col;
        if (grid.IsValid(previous) && !(previous == c.focus)) {
            EXPECT_EQ(grid.GetItemState(previous.row, previous.col) & 1, 0u);
        }
        if (grid.IsValid(c.focus)) {
            EXPECT_EQ(grid.GetItemState(c.focus.row, c.focus.col) & 1, 1u);
        }
    }
    // Moving the focus to another row and column repaints once per title row and header column.
    grid.SetFocusCell({ 2, 2 });
    int before = host.invalidations;
    grid.SetFocusCell({ 3, 3 });
    EXPECT_EQ(host.invalidations - before, 2 + 1 + 1);
}

TEST_F(GridInteractionTest, SelectionRangesRowsColumnsAndReset)
{
    grid.SelectAllCells();
    EXPECT_EQ(selectedCount(), 19 * 7);
    grid.SetSelectedRange(2, 2, 3, 4, 0, true);
    EXPECT_EQ(selectedCount(), 6);
    grid.SetSelectedRange(2, 2, 2, 2, 0, false); // deselects without clearing the rest
    EXPECT_EQ(selectedCount(), 5);
    grid.SetSelectedRange(3, 3, 30, 3, 0, true); // past the last row: clears only
    EXPECT_EQ(selectedCount(), 0);

    grid.m_bSingleColSelection = 0;
    grid.m_cellSelStart = { 1, 2 };
    grid.SelectColumns({ 4, 4 }, true);
    EXPECT_EQ(selectedCount(), 19 * 3);
    grid.m_bSingleColSelection = 1;
    grid.SelectColumns({ 4, 0 }, true); // a fixed column: nothing
    EXPECT_EQ(selectedCount(), 19 * 3);
    grid.SelectByType({ 4, 4 }, 1);
    EXPECT_EQ(selectedCount(), 19);
    grid.SelectByType({ 4, 4 }, 4);
    EXPECT_EQ(selectedCount(), 19);

    grid.SetListMode(0);
    grid.m_cellSelStart = { 2, 1 };
    grid.SelectRows({ 4, 3 }, true); // rows 2 to 4, every column
    EXPECT_EQ(selectedCount(), 3 * 8);
    grid.OnFixedColumnClick({ 0, 0 }, {});
    EXPECT_EQ(selectedCount(), 24); // the header selection is off outside list mode
    grid.m_bFixedColumnSelection = 1;
    grid.OnFixedColumnClick({ 0, 0 }, {});
    EXPECT_EQ(selectedCount(), 19 * 7);

    grid.SetFocusCell({ 4, 4 });
    grid.ResetSelectedRange();
    EXPECT_EQ(selectedCount(), 0);
    EXPECT_EQ(grid.m_arSelected.m_iCur, 0);
    EXPECT_EQ(grid.GetFocusCell(), (CCellID { -1, -1 }));
}

TEST_F(GridInteractionTest, ModifiedMarksAndTheSortMark)
{
    grid.SetModified(0, -1, -1);
    grid.SetItemText(2, 3, u"1");
    EXPECT_EQ(grid.GetItemState(2, 3) & 0x80, 0x80u);
    EXPECT_EQ(grid.m_bModified, 1);
    grid.SetItemText(4, 4, u"2");
    grid.SetModified(0, 2, 3);
    EXPECT_EQ(grid.GetItemState(2, 3) & 0x80, 0u);
    EXPECT_EQ(grid.GetItemState(4, 4) & 0x80, 0x80u);
    grid.SetModified(0, -1, -1);
    EXPECT_EQ(grid.GetItemState(4, 4) & 0x80, 0u);

    // A change in the sorted column ends the sorted state; elsewhere it stays.
    grid.SetSortColumn(3);
    grid.SetItemText(5, 2, u"x");
    EXPECT_EQ(grid.m_iSortColumn, 3);
    grid.SetItemText(5, 3, u"x");
    EXPECT_EQ(grid.m_iSortColumn, -1);

    grid.SetSortMark(2);
    EXPECT_EQ(grid.GetItemState(0, 2) & 0x400, 0x400u);
    grid.SetSortMark(0);
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(grid.GetItemState(0, c) & 0x400, 0u) << c;
}

// Sorting moves whole body rows (cells and heights) and never the title row; the key decides text or number.
TEST_F(GridInteractionTest, QuicksortByTextOrNumber)
{
    struct Case {
        const char* name;
        std::vector<const char16_t*> texts;
        std::vector<float> values; // empty: no numeric key
        bool ascending;
        std::vector<std::u16string> expected;
    } cases[] = {
        { "text ascending", { u"b", u"a", u"c", u"a", u"B" }, {}, true, { u"B", u"a", u"a", u"b", u"c" } },
        { "text descending", { u"b", u"a", u"c", u"a", u"B" }, {}, false, { u"c", u"b", u"a", u"a", u"B" } },
        { "numbers ascending", { u"3.5", u"-1", u"10", u"2", u"0" }, { 3.5f, -1, 10, 2, 0 }, true,
            { u"-1", u"0", u"2", u"3.5", u"10" } },
        { "numbers descending", { u"3.5", u"-1", u"10", u"2", u"0" }, { 3.5f, -1, 10, 2, 0 }, false,
            { u"10", u"3.5", u"2", u"0", u"-1" } },
        { "Chinese names", { u"平安银行", u"万科A", u"国农科技", u"世纪星源" }, {}, true,
            { u"万科A", u"世纪星源", u"国农科技", u"平安银行" } },
    };
    for (const Case& c : cases) {
        FakeHost host;
        CGridCtrl sorted(&host);
        sorted.Create({});
        sorted.SetRowCount(int(c.texts.size()) + 1);
        sorted.SetColumnCount(2);
        sorted.SetFixedRowCount(1);
        sorted.SetItemText(0, 1, u"title");
        for (size_t i = 0; i < c.texts.size(); ++i) {
            int row = int(i) + 1;
            sorted.SetItemText(row, 1, c.texts[i]);
            sorted.SetItemText(row, 0, utf8ToUtf16(std::to_string(row)).c_str()); // travels with its row
            sorted.SetRowHeight(row, 10 + row);
            if (!c.values.empty())
                sorted.GetCell(row, 1)->m_fSortValue = c.values[i];
        }
        std::map<std::u16string, std::pair<std::u16string, int>> before;
        for (int row = 1; row < sorted.GetRowCount(); ++row)
            before[textOf(sorted, row, 0)] = { textOf(sorted, row, 1), sorted.GetRowHeight(row) };
        EXPECT_EQ(sorted.SortByColumn(1, c.ascending, 0), 1);
        EXPECT_EQ(sorted.m_pfnCompare, c.values.empty() ? compareCellText : compareCellValue) << c.name;
        std::vector<std::u16string> order;
        for (int row = 1; row < sorted.GetRowCount(); ++row) {
            order.push_back(textOf(sorted, row, 1));
            auto [text, height] = before[textOf(sorted, row, 0)];
            EXPECT_EQ(text, order.back()) << c.name;
            EXPECT_EQ(sorted.GetRowHeight(row), height) << c.name;
        }
        EXPECT_EQ(order, c.expected) << c.name;
        EXPECT_EQ(textOf(sorted, 0, 1), u"title");
        EXPECT_EQ(sorted.m_iSortColumn, 1);
        EXPECT_EQ(sorted.SortByColumn(2, 1, 0), 0); // no such column
    }
}

TEST_F(GridInteractionTest, TitlePressesSortOrGoToTheOwner)
{
    grid.m_bSortOnClick = 1;
    const char16_t* names[] = { u"c", u"a", u"d", u"b" };
    for (int r = 1; r < 20; ++r)
        grid.SetItemText(r, 2, names[r % 4]);
    // The title of column 2 is at x 80 .. 119.
    EXPECT_EQ(grid.OnTouchDown({ 100, 10 }), 0);
    EXPECT_EQ(textOf(grid, 1, 2), u"a");
    EXPECT_EQ(grid.m_bSortAscending, 1);
    grid.OnTouchDown({ 100, 10 }); // again: descending
    EXPECT_EQ(textOf(grid, 1, 2), u"d");
    EXPECT_EQ(grid.m_bSortAscending, 0);
    grid.OnTouchDown({ 100, 10 }); // and back
    EXPECT_EQ(textOf(grid, 1, 2), u"a");

    // With an owner the press goes to the owner only.
    grid.SetCallback(&owner);
    grid.SetItemText(1, 2, u"z");
    grid.OnTouchDown({ 100, 10 });
    ASSERT_EQ(owner.titleClicks.size(), 1u);
    EXPECT_EQ(owner.titleClicks[0], (CCellID { 0, 2 }));
    EXPECT_EQ(textOf(grid, 1, 2), u"z");
}

}
