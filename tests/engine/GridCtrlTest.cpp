#include "GridTestSupport.h"

#include "engine/CGridCtrl.h"
#include "platform/foundation/TextEncoding.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using Kind = DCRecord::Kind;

// A created grid of the given row heights and column widths laid out in an area of width x height.
std::unique_ptr<CGridCtrl> makeGrid(FakeHost& host, const std::vector<int>& heights, const std::vector<int>& widths,
    int fixedRows, int fixedCols, float width, float height)
{
    auto grid = std::make_unique<CGridCtrl>(&host);
    grid->Create({});
    grid->SetRowCount(int(heights.size()));
    grid->SetColumnCount(int(widths.size()));
    grid->SetFixedRowCount(fixedRows);
    grid->SetFixedColumnCount(fixedCols);
    for (size_t i = 0; i < heights.size(); ++i)
        grid->SetRowHeight(int(i), heights[i]);
    for (size_t i = 0; i < widths.size(); ++i)
        grid->SetColumnWidth(int(i), widths[i]);
    grid->SetRect({ 0, 0, width, height });
    return grid;
}

std::vector<int> repeat(int count, int size, std::vector<int> before = {}, std::vector<int> after = {})
{
    before.insert(before.end(), size_t(count), size);
    before.insert(before.end(), after.begin(), after.end());
    return before;
}

class GridCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CDCPh::SetTextMeasure(RecordingDCBackend::fixedTextExtent);
        dc.SetContext(&backend);
    }
    void TearDown() override { CDCPh::SetTextMeasure(nullptr); }

    FakeHost host;
    TextKeepingDC dc;
    RecordingDCBackend backend;
};

TEST_F(GridCtrlTest, ConstructionCountsAndDefaults)
{
    CGridCtrl grid(&host, 4, 3, 1, 1);
    EXPECT_EQ(grid.GetRowCount(), 4);
    EXPECT_EQ(grid.GetColumnCount(), 3);
    EXPECT_EQ(grid.GetRowHeight(2), 10);
    EXPECT_EQ(grid.GetColumnWidth(2), 60);
    EXPECT_EQ(grid.GetRowHeight(4), -1);
    EXPECT_EQ(grid.GetColumnWidth(-1), -1);
    EXPECT_EQ(grid.GetScrollLimit(false), 0); // no bars before Create
    EXPECT_EQ(grid.SetScrollPos(false, 5, true), 0);
    EXPECT_EQ(grid.GetItemState(0, 0) & 0x70, 0x70u);
    EXPECT_EQ(grid.GetItemState(1, 1) & 0x70, 0u);
    EXPECT_EQ(grid.SetRowHeight(1, -1), 0);
    EXPECT_EQ(grid.SetColumnWidth(3, 10), 0);

    // The same count again changes nothing and asks for nothing.
    grid.m_bRedraw = 0;
    int before = host.invalidations;
    EXPECT_EQ(grid.SetRowCount(4), 1);
    EXPECT_EQ(host.invalidations, before);
    EXPECT_EQ(grid.m_bRedraw, 0);

    // Fixed rows: growing marks and resets colours, shrinking unmarks.
    grid.SetItemBkColor(1, 2, 0x123456);
    grid.SetFixedRowCount(2);
    EXPECT_EQ(grid.GetItemState(1, 2) & 0x30, 0x30u);
    EXPECT_EQ(grid.GetCell(1, 2)->GetBackClr(), kColorUnset);
    grid.SetFixedRowCount(1);
    EXPECT_EQ(grid.GetItemState(1, 2) & 0x70, 0u);
    EXPECT_EQ(grid.GetItemState(1, 0) & 0x70, 0x50u);
    // Fewer rows than fixed rows lowers the fixed count.
    grid.SetRowCount(0);
    EXPECT_EQ(grid.GetFixedRowCount(), 0);
    EXPECT_EQ(grid.DeleteAllItems(), 1);
    EXPECT_EQ(grid.GetColumnCount(), 0);
}

// The scroll range counts the rows (columns) beyond the visible area; rows get 2 % slack, columns none.
TEST_F(GridCtrlTest, ScrollRangesCountWhatDoesNotFitWithTheirSlack)
{
    struct Case {
        const char* name;
        std::vector<int> heights, widths;
        int fixedRows, fixedCols;
        float width, height;
        int vRange, hRange;
    } cases[] = {
        { "30 rows of 10 in 200", repeat(30, 10), { 60 }, 0, 0, 100, 200, 100, 0 },
        { "203 points are within the slack", repeat(20, 10, {}, { 3 }), { 60 }, 0, 0, 100, 200, 0, 0 },
        { "305 points across and down", repeat(5, 61), repeat(5, 61), 0, 0, 300, 300, 0, 61 },
        { "a fixed title row", repeat(29, 10, { 20 }), { 60 }, 1, 0, 100, 200, 110, 0 },
        { "a fixed header column", { 10 }, repeat(8, 60, { 50 }), 0, 1, 300, 100, 0, 240 },
    };
    for (const Case& c : cases) {
        auto grid = makeGrid(host, c.heights, c.widths, c.fixedRows, c.fixedCols, c.width, c.height);
        EXPECT_EQ(grid->GetScrollLimit(false), c.vRange) << c.name;
        EXPECT_EQ(grid->GetScrollLimit(true), c.hRange) << c.name;
        EXPECT_EQ(grid->m_iVScrollRange, c.vRange) << c.name;
    }

    // An area that is a line, or fixed rows that fill it, keep the old ranges.
    auto grid = makeGrid(host, repeat(30, 10), { 60 }, 0, 0, 100, 200);
    grid->SetRect({ 0, 0, 100, 0 });
    EXPECT_EQ(grid->GetScrollLimit(false), 100);
    grid->SetRect({ 0, 0, 100, 200 });
    grid->SetFixedRowCount(20);
    grid->SetRowHeight(0, 15);
    EXPECT_EQ(grid->GetScrollLimit(false), 100);
}

TEST_F(GridCtrlTest, LayoutPlacesBarsAndTheOrigin)
{
    auto grid = makeGrid(host, repeat(30, 10), repeat(8, 60), 0, 0, 100, 100);
    grid->m_bShowHScroll = 1;
    grid->m_bShowVScroll = 1;
    grid->SetRect({ 330, 250, 10, 20 }); // corners in either order
    EXPECT_EQ(grid->m_ptOrigin, (T_phPoint { 10, 20 }));
    EXPECT_EQ(grid->m_rectClient, (T_phRect { 0, 0, 320, 230 }));
    EXPECT_EQ(grid->m_rectHScroll, (T_phRect { 0, 221, 311, 230 }));
    EXPECT_EQ(grid->m_rectVScroll, (T_phRect { 311, 0, 320, 221 }));
    EXPECT_EQ(grid->m_rectCells, (T_phRect { 0, 0, 320, 220 }));
    EXPECT_EQ(grid->m_pHScrollBar->m_rectBar, grid->m_rectHScroll);
    EXPECT_EQ(grid->RectAddOrigin({ 1, 2, 3, 4 }), (T_phRect { 11, 22, 13, 24 }));
    T_phPoint p { 15, 25 };
    grid->PointSubOrigin(p);
    EXPECT_EQ(p, (T_phPoint { 5, 5 }));
}

// Only the vertical axis overscrolls; the offset into the top-left row moves the body rows.
TEST_F(GridCtrlTest, OverscrollAndPartialRowsMoveTheBody)
{
    struct Case {
        int set, pos, offset, topRow, top;
    } cases[] = {
        { -30, -30, -30, 0, 30 },
        { 0, 0, 0, 0, 0 },
        { 25, 25, 5, 2, -5 },
        { 20, 20, 0, 2, 0 }, // a row ending exactly at the position is passed
        { 130, 130, 0, 13, 0 },
    };
    auto grid = makeGrid(host, repeat(30, 10), { 60 }, 0, 0, 100, 200);
    for (const Case& c : cases) {
        grid->SetScrollPos(false, c.set, true);
        EXPECT_EQ(grid->GetScrollPos(false), c.pos);
        grid->OnDraw(dc, true);
        EXPECT_EQ(grid->m_iVOffset, c.offset) << c.set;
        CCellID tl = grid->GetTopleftNonFixedCell(false);
        EXPECT_EQ(tl.row, c.topRow) << c.set;
        EXPECT_EQ(grid->GetCell(tl.row, 0)->m_rect.top, c.top) << c.set;
    }
    grid->SetScrollPos(true, -30, true);
    EXPECT_EQ(grid->GetScrollPos(true), 0);
    grid->SetScrollPos(true, 30, true);
    EXPECT_EQ(grid->GetScrollPos(true), 0); // no horizontal range
}

TEST_F(GridCtrlTest, ExpandingSpreadsTheSpareSizeOverPositiveSizes)
{
    struct Case {
        std::vector<int> widths;
        int fixedCols;
        bool includeFixed;
        float right;
        std::vector<int> expected;
    } cases[] = {
        { { 60, 60, 60 }, 0, true, 186, { 63, 62, 62 } },
        { { 60, 0, 60, 60 }, 0, true, 186, { 63, 0, 62, 62 } },
        { { 60, 60, 60 }, 0, true, 172, { 57, 58, 58 } },
        { { 50, 60, 60 }, 1, false, 186, { 50, 69, 68 } },
        { { 50, 60, 60 }, 1, true, 186, { 56, 66, 65 } },
        // The remainder walks every column from the start but changes only positive ones.
        { { 0, 60, 60 }, 0, true, 112, { 0, 57, 57 } },
        { { 0, 0 }, 0, true, 100, { 0, 0 } },
    };
    for (const Case& c : cases) {
        auto grid = makeGrid(host, { 10 }, c.widths, 0, c.fixedCols, c.right, 100);
        grid->ExpandColumnsToFit(c.includeFixed);
        std::vector<int> widths;
        for (int i = 0; i < grid->GetColumnCount(); ++i)
            widths.push_back(grid->GetColumnWidth(i));
        EXPECT_EQ(widths, c.expected) << c.right;
    }
    auto grid = makeGrid(host, { 10, 10, 10 }, { 60 }, 1, 0, 100, 39);
    grid->ExpandRowsToFit(false);
    EXPECT_EQ(grid->GetRowHeight(0), 10);
    EXPECT_EQ(grid->GetRowHeight(1), 15);
    EXPECT_EQ(grid->GetRowHeight(2), 15);
}

TEST_F(GridCtrlTest, InsertingAndDeletingRowsKeepsTheFocusOnItsDataRow)
{
    auto grid = makeGrid(host, repeat(5, 10), { 60, 60 }, 1, 0, 200, 200);
    grid->SetItemText(3, 0, u"焦点");
    grid->SetFocusCell({ 3, 1 });

    EXPECT_EQ(grid->InsertRow(u"新", 0), -1); // a fixed row
    EXPECT_EQ(grid->InsertRow(u"新", 5), -1); // past the last row
    EXPECT_EQ(grid->InsertRow(u"新", 2), 2);
    EXPECT_EQ(grid->GetRowCount(), 6);
    EXPECT_EQ(grid->GetFocusCell(), (CCellID { 4, 1 }));
    EXPECT_EQ(grid->GetItemState(4, 1) & 1, 1u);
    char16_t text[32];
    grid->GetCell(2, 0)->GetText(text, 32);
    EXPECT_EQ(std::u16string(text), u"新");
    grid->GetCell(4, 0)->GetText(text, 32);
    EXPECT_EQ(std::u16string(text), u"焦点");
    EXPECT_EQ(grid->GetRowHeight(2), 20); // the measured text height
    EXPECT_EQ(grid->GetItemState(2, 1) & 0x70, 0u);

    EXPECT_EQ(grid->InsertRow(u"", 4), 4); // exactly at the focus row: the focus stays at 4
    EXPECT_EQ(grid->GetFocusCell(), (CCellID { 4, 1 }));
    EXPECT_EQ(grid->GetRowHeight(4), 10);
    EXPECT_EQ(grid->InsertRow(u"尾"), 7);

    EXPECT_EQ(grid->DeleteRow(8), 0);
    EXPECT_EQ(grid->DeleteRow(2), 1);
    EXPECT_EQ(grid->GetFocusCell(), (CCellID { 3, 1 })); // still the row inserted at 4
    grid->GetCell(4, 0)->GetText(text, 32);
    EXPECT_EQ(std::u16string(text), u"焦点");
    EXPECT_EQ(grid->DeleteRow(3), 1);
    EXPECT_EQ(grid->GetFocusCell(), (CCellID { -1, -1 }));
    EXPECT_EQ(grid->DeleteRow(0), 1); // a fixed row
    EXPECT_EQ(grid->GetFixedRowCount(), 0);
    grid->SetFixedRowCount(1);
    grid->DeleteNonFixedRows();
    EXPECT_EQ(grid->GetRowCount(), 1);

    // A grid without columns gets one for the row's text.
    CGridCtrl bare(&host);
    EXPECT_EQ(bare.InsertRow(u"x"), 0);
    EXPECT_EQ(bare.GetColumnCount(), 1);
}

// An empty grid, or one with only fixed rows, paints its background and answers every question safely.
TEST_F(GridCtrlTest, EmptyGridsPaintAndAnswerWithoutReadingPastTheirCells)
{
    for (int fixedRowsOnly : { 0, 1 }) {
        CGridCtrl unplaced(&host);
        unplaced.OnDraw(dc, true); // before Create: no bars
        auto grid = makeGrid(host, repeat(fixedRowsOnly, 10), repeat(fixedRowsOnly, 60), fixedRowsOnly, 0, 100, 100);
        grid->m_uiColorBack = 0x202020;
        grid->m_iGridLines = 3;
        grid->m_bShowHScroll = grid->m_bShowVScroll = 1;
        grid->SetRect({ 0, 0, 100, 100 });
        backend.clear();
        grid->OnDraw(dc, true);
        EXPECT_FALSE(backend.drawn().empty());
        CCellRange range = grid->GetVisibleNonFixedCellRange(nullptr, true);
        EXPECT_EQ(range.bottomRight.row, fixedRowsOnly - 1);
        for (int code = 0; code <= 8; ++code) {
            grid->OnHScroll(code);
            grid->OnVScroll(code);
        }
        EXPECT_EQ(grid->OnTouchDown({ 20, 20 }), 0);
        EXPECT_EQ(grid->OnTouchDown({ 95, 50 }), 0);
        EXPECT_EQ(grid->GetCellFromPt({ 5, 15 }, true), (CCellID { -1, -1 }));
        EXPECT_EQ(grid->SortByColumn(0, 1, 0), fixedRowsOnly);
        grid->SelectAllCells();
        grid->SetFocusCell({ 0, 0 });
        grid->ExpandColumnsToFit(true);
        grid->ExpandRowsToFit(false);
        EXPECT_EQ(grid->DeleteRow(3), 0);
        EXPECT_FALSE(grid->IsCellVisible(2, 2));
        grid->OnDraw(dc, true);
    }
}

// The painter's order and geometry: body, header columns, title rows, corner; then lines, frame and bars.
TEST_F(GridCtrlTest, PaintsCellsLinesAndFrameInHostCoordinates)
{
    auto grid = makeGrid(host, { 20, 20, 20 }, { 40, 40, 40 }, 1, 1, 200, 100);
    grid->SetRect({ 10, 20, 210, 120 });
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            grid->SetItemText(r, c, utf8ToUtf16(std::to_string(r) + "," + std::to_string(c)).c_str());
    grid->m_uiColorBack = 0x202020;
    grid->m_iGridLines = 3;
    grid->m_uiColorFrame = 0x808080;
    grid->OnDraw(dc, false);

    std::vector<std::u16string> order;
    for (const TextCall& t : dc.texts)
        order.push_back(t.text);
    EXPECT_EQ(order, (std::vector<std::u16string> { u"1,1", u"1,2", u"2,1", u"2,2", u"1,0", u"2,0", u"0,1", u"0,2", u"0,0" }));
    EXPECT_EQ(grid->GetCell(1, 1)->m_rect, (T_phRect { 50, 40, 89, 59 }));
    EXPECT_EQ(grid->GetCell(0, 0)->m_rect, (T_phRect { 10, 20, 49, 39 }));
    EXPECT_EQ(grid->GetCell(2, 2)->m_rect, (T_phRect { 90, 60, 129, 79 }));

    std::vector<DCRecord> drawn = backend.drawn();
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn[0].kind, Kind::Fill);
    EXPECT_EQ(drawn[0].fill, dcColor(0x202020));
    EXPECT_EQ(drawn[0].points[0], (CGPoint { 10, 20 }));
    EXPECT_EQ(drawn[0].points[2], (CGPoint { 210, 120 }));
    // Header and title cells are filled in their default backgrounds; body cells are not erased.
    int fixedFills = 0, bodyFills = 0;
    for (const DCRecord& r : drawn)
        if (r.kind == Kind::Fill) {
            fixedFills += r.fill == dcColor(0xd8e9ec);
            bodyFills += r.fill == dcColor(0xffffff);
        }
    EXPECT_EQ(fixedFills, 2); // the header column; titles and corner paint without erase by default
    EXPECT_EQ(bodyFills, 0);

    // Grid lines at each body column's right edge and each body row's bottom, in the grid-line colour.
    std::vector<std::vector<CGPoint>> lines;
    for (const DCRecord& r : drawn)
        if (r.kind == Kind::Stroke && r.color == dcColor(0x0000b0))
            lines.push_back(r.points);
    EXPECT_EQ(lines, (std::vector<std::vector<CGPoint>> {
                         { { 89, 40 }, { 89, 80 } },
                         { { 129, 40 }, { 129, 80 } },
                         { { 50, 59 }, { 130, 59 } },
                         { { 50, 79 }, { 130, 79 } },
                     }));
    const DCRecord& frame = drawn.back();
    EXPECT_EQ(frame.color, dcColor(0x808080));
    EXPECT_EQ(frame.points, (std::vector<CGPoint> { { 210, 120 }, { 210, 20 } }));

    // Painted once, nothing is pending: no repaint without force, and RedrawCell asks for nothing.
    EXPECT_EQ(grid->m_bRedraw, 0);
    backend.clear();
    grid->OnDraw(dc, false);
    EXPECT_TRUE(backend.drawn().empty());
    int before = host.invalidations;
    EXPECT_EQ(grid->RedrawCell(1, 1), 0);
    EXPECT_EQ(host.invalidations, before);
    grid->Redraw();
    EXPECT_EQ(grid->RedrawCell(1, 1), 1);
    EXPECT_EQ(grid->RedrawCell(5, 1), 0);
}

TEST_F(GridCtrlTest, AlternateRowColoursAndMergedCells)
{
    auto grid = makeGrid(host, repeat(4, 20), repeat(3, 40), 1, 1, 200, 200);
    grid->m_bAltRowColor = 1;
    grid->m_uiColorAltRow = 0xeeeeee;
    grid->m_uiColorBack = 0x111111;
    grid->OnDraw(dc, true);
    EXPECT_EQ(grid->GetCell(1, 1)->GetBackClr(), 0xeeeeeeu);
    EXPECT_EQ(grid->GetCell(2, 1)->GetBackClr(), 0x111111u);
    EXPECT_EQ(grid->GetCell(1, 0)->GetBackClr(), 0xeeeeeeu);

    // A 2 x 2 merge at (1, 1): one rectangle over the four, the covered cells resolve to it.
    grid->GetCell(1, 1)->SetCombin({ 1, 1 });
    for (auto [r, c] : { std::pair { 1, 2 }, { 2, 1 }, { 2, 2 } })
        grid->GetCell(r, c)->SetState(grid->GetItemState(r, c) | 0x200);
    T_phRect rect;
    ASSERT_TRUE(grid->GetCellRect(1, 1, rect));
    EXPECT_EQ(rect, (T_phRect { 40, 20, 119, 59 }));
    EXPECT_FALSE(grid->GetCellRect(2, 2, rect));
    EXPECT_EQ(grid->GetCellFromPt({ 100, 50 }, false), (CCellID { 1, 1 }));
    EXPECT_EQ(grid->GetCellFromPt({ 100, 70 }, false), (CCellID { 3, 2 }));
    EXPECT_EQ(grid->GetCellFromPt({ 130, 50 }, false), (CCellID { -1, -1 })); // past the last column
    grid->GetCell(2, 2)->m_rect = {};
    grid->OnDraw(dc, true);
    EXPECT_EQ(grid->GetCell(1, 1)->m_rect, (T_phRect { 40, 20, 119, 59 }));
    EXPECT_EQ(grid->GetCell(2, 2)->m_rect, (T_phRect {})); // covered: not painted

    // Scrolled one column: the first body column is out of view.
    auto wide = makeGrid(host, repeat(3, 20), repeat(8, 40), 1, 1, 200, 200);
    wide->SetScrollPos(true, 40, true);
    T_phPoint origin;
    EXPECT_FALSE(wide->GetCellOrigin(1, 1, origin));
    EXPECT_FALSE(wide->IsCellVisible(1, 1));
    ASSERT_TRUE(wide->GetCellOrigin(1, 2, origin));
    EXPECT_EQ(origin, (T_phPoint { 40, 20 }));
    EXPECT_TRUE(wide->IsCellVisible(1, 5));
    EXPECT_FALSE(wide->IsCellVisible(1, 7)); // starts at 40 + 5 x 40 = 240, past the area
    EXPECT_TRUE(wide->IsCellVisible(0, 0));
}

}
