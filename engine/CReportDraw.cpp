/*
 * Fills, sizes and paints a table held in one grid, and turns finger gestures on it into selection
 * changes and notifications. CreateTable has to run first, then SetTopTitles, which fixes the
 * number of columns, then SetBody, whose texts go only into columns that exist. Titles, body and a
 * new paint rectangle all end in AdjustColumns, since the widths depend on the column count, the
 * longest name and the grid's width. The grid holds the live focus, and m_CellFocusLast the copy
 * that is put back after rows are replaced or deleted.
 */
#include "engine/CReportDraw.h"

#include "engine/PhColor.h"
#include "engine/PhText.h"
#include "engine/RMQTReportView.h"

#include <algorithm>

namespace {

constexpr int32_t kFontSize = 14;
constexpr int32_t kFixedFormat = 4;
constexpr int32_t kValueFormat = 6;

} // namespace

void CReportDraw::Invalidate(const T_phRect*) { invalidateReportView(); }

int32_t CReportDraw::GetCharSize(int32_t fontSize) { return m_DCPhMem.GetCharSize(fontSize); }

void CReportDraw::GetTextExtent(int32_t fontSize, const char16_t* text, int32_t length, int32_t& width, int32_t& height)
{
    m_DCPhMem.GetTextExtent(fontSize, text, length, width, height);
}

uint32_t CReportDraw::colourOfCode(int32_t code)
{
    if (code > 0)
        return kRise;
    if (code == 0)
        return 0xffffff;
    return code == -2 ? kHighlight : kFall;
}

int32_t CReportDraw::CreateTable()
{
    if (!m_pGridList)
        m_pGridList = std::make_unique<CGridCtrl>(this, 0, 0, 0, 0);
    CGridCtrl& grid = *m_pGridList;
    if (!grid.m_bCreated) {
        if (!grid.Create({}))
            return 0;
        for (CGridDefaultCell* def : { &grid.m_cellDefault, &grid.m_cellFixedColDef, &grid.m_cellFixedRowDef,
                 &grid.m_cellFixedRowColDef }) {
            def->SetBackClr(0);
            def->SetTextClr(0x00ffff);
            def->SetFormat(6);
        }
    }
    grid.DeleteAllItems();
    grid.SetCallback(this);
    grid.ResetSelectedRange();
    grid.m_bEnableSelection = 1;
    grid.ResetSelectedRange();
    grid.SetListMode(1);
    grid.m_bDrawFocusFrame = 0;
    grid.m_uiColorSelBack = 0x303030;
    grid.m_bFixedErase = true;
    // Row 0 becomes the titles and column 0 the names; the code below counts on body rows starting
    // at 1.
    if (!grid.SetRowCount(1) || !grid.SetFixedRowCount(1) || !grid.SetFixedColumnCount(1))
        return 0;
    if (CXScrollBar* bar = grid.m_pVScrollBar.get()) {
        bar->m_iButtonHeight = 36;
        bar->m_iButtonWidth = 3;
        bar->m_bNoArrows = true;
        bar->m_uiColorFrom = makeColor(80, 80, 80, 0);
        bar->m_uiColorTo = makeColor(16, 16, 16, 0);
        bar->m_uiColorBack = 0x101010;
        bar->m_uiColorFrame = 0x808080;
        bar->m_uiColorArrow = 0x808080;
    }
    m_movement.m_bShowVscrollbar = 1;
    // A plain pointer to the grid that m_pGridList owns: a new grid would have to be handed over
    // here again.
    m_movement.m_pGridctrl = &grid;
    m_movement.m_bSupportPageDown = 1;
    grid.SetScrollPos(true, 0, true);
    grid.SetScrollPos(false, 0, true);
    return 1;
}

int32_t CReportDraw::SetTopTitles(const std::vector<std::u16string>& titles)
{
    if (!m_pGridList || !m_pGridList->SetColumnCount(static_cast<int32_t>(titles.size())))
        return 0;
    CGridCtrl& grid = *m_pGridList;
    for (size_t i = 0; i < titles.size(); ++i) {
        auto col = static_cast<int32_t>(i);
        CGridCellBase* cell = grid.GetCell(0, col);
        if (!cell)
            continue;
        cell->SetText(titles[i].c_str());
        cell->SetTextClr(kTitle);
        // The arrow at the front of a title marks the sorted column; OnFixedRowClick reads the
        // same character back to choose the order it asks for.
        if (!titles[i].empty() && (titles[i][0] == u'↑' || titles[i][0] == u'↓')) {
            cell->SetTextClr(0xffffff);
            grid.SetSortMark(col);
        }
        cell->SetFormat(col < grid.GetFixedColumnCount() ? kFixedFormat : kValueFormat);
    }
    AdjustColumns();
    return 1;
}

int32_t CReportDraw::SetBody(const std::vector<std::vector<std::u16string>>& rows, const std::vector<std::vector<int32_t>>& colours)
{
    if (!m_pGridList)
        return 0;
    CGridCtrl& grid = *m_pGridList;
    grid.DeleteNonFixedRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        int32_t row = grid.InsertRow(u"", -1);
        if (row < 0)
            continue;
        // m_nameWidth only grows here, counted in UTF-16 units: from its start of 5, a name of 8
        // makes it 8, and a later body with shorter names leaves it there.
        if (m_bAutoFitNameFieldWidth && !rows[i].empty())
            m_nameWidth = std::max<uint64_t>(m_nameWidth, rows[i][0].size());
        for (size_t j = 0; j < rows[i].size(); ++j) {
            CGridCellBase* cell = grid.GetCell(row, static_cast<int32_t>(j));
            if (!cell)
                continue;
            // A row of codes shorter than its texts leaves the rest white rather than reading past it.
            int32_t code = i < colours.size() && j < colours[i].size() ? colours[i][j] : 0;
            cell->SetText(rows[i][j].c_str());
            cell->SetTextClr(colourOfCode(code));
            cell->SetFormat(static_cast<int32_t>(j) < grid.GetFixedColumnCount() ? kFixedFormat : kValueFormat);
        }
    }
    AdjustColumns();
    // Puts back the focus remembered from the last tap, row move or deletion; before the first of
    // these it is row 1, column 0.
    grid.SetFocusCell(m_CellFocusLast);
    grid.SelectByType(m_CellFocusLast, 2);
    return 1;
}

int32_t CReportDraw::textWidth(const std::u16string& text)
{
    int32_t w = 0, h = 0;
    GetTextExtent(kFontSize, text.c_str(), static_cast<int32_t>(text.size()), w, h);
    return w;
}

void CReportDraw::AdjustColumns()
{
    if (!m_pGridList)
        return;
    CGridCtrl& grid = *m_pGridList;
    int32_t h = GetCharSize(kFontSize);
    // About a quarter of the text height, at least 1, goes above and below: h = 16 gives 16 + 2 *
    // 4 = 24.
    int32_t rowHeight = h + 2 * std::max(1, (h + 2) / 4);
    for (int32_t r = 0; r < grid.GetRowCount(); ++r)
        grid.SetRowHeight(r, rowHeight);
    int32_t nameW = textWidth(std::u16string(size_t(m_nameWidth), u'商')) + 2;
    int32_t colW = textWidth(u"商品名称称") + 2;
    auto W = static_cast<int32_t>(grid.m_rectCells.right - grid.m_rectCells.left + 1);
    if (W > colW) {
        // n is how many value columns fit beside the names, at most those that exist. They share
        // the room equally and the name column takes what the division leaves over: W = 321, nameW
        // = 82 and colW = 70 give n = 3, colW = 239 / 3 = 79 and nameW = 321 - 237 = 84.
        int32_t n = (W - nameW) / colW;
        if (n >= grid.GetColumnCount())
            n = grid.GetColumnCount() - 1;
        // Too narrow for one value column beside the names: the columns keep their natural widths and
        // the grid scrolls sideways.
        if (n >= 1) {
            colW = (W - nameW) / n;
            nameW = W - colW * n;
        }
    }
    for (int32_t c = 0; c < grid.GetColumnCount(); ++c)
        grid.SetColumnWidth(c, c == 0 ? nameW : colW);
}

void CReportDraw::OnDraw(const T_phRect& rect, IDCBackend* context)
{
    m_DCPhMem.SetContext(context);
    if (!(rect == m_rectPaint)) {
        m_rectPaint = m_rectGrid = rect;
        // The grid needs its new rectangle before AdjustColumns, which takes the width from the
        // grid's m_rectCells.
        if (m_pGridList)
            m_pGridList->SetRect(m_rectGrid);
        AdjustColumns();
        m_DCPhMem.SetBrushColor(0);
        m_DCPhMem.FillRect(m_rectGrid);
    }
    if (m_pGridList && m_rectGrid.right - m_rectGrid.left > 0 && m_rectGrid.bottom - m_rectGrid.top > 0) {
        m_DCPhMem.SetBrushColor(0);
        m_DCPhMem.FillRect(m_rectGrid);
        m_pGridList->OnDraw(m_DCPhMem, true);
    }
    m_DCPhMem.SetContext(nullptr);
}

void CReportDraw::OnFixedRowClick(const CCellID& cell)
{
    // The zeroed buffer makes a missing title count as one without an arrow: that and ↑ send 1,
    // only ↓ sends 0.
    char16_t text[32] {};
    if (m_pGridList) {
        if (const CGridCellBase* title = m_pGridList->GetCell(0, cell.col))
            title->GetText(text, 32);
    }
    notifyReportSortTitle(cell.col, text[0] == u'↓' ? 0 : 1);
}

void CReportDraw::OnTouchBegin(int32_t x, int32_t y)
{
    if (m_pGridList)
        m_movement.OnTouchBegin(x, y);
}

void CReportDraw::OnTouchMove(int32_t x, int32_t y)
{
    if (m_pGridList)
        m_movement.OnTouchMove(x, y);
}

void CReportDraw::OnTouchEnd(int32_t x, int32_t y)
{
    if (!m_pGridList)
        return;
    _Result r = m_movement.OnTouchEnd(x, y);
    // A tap is tested first, so a gesture leads to at most one of the three actions; the smaller
    // pulls, 5 and 7, notify nobody.
    if (r.e_Move == 1)
        OnClick(x, y);
    else if (r.e_Slip == 8)
        notifyReportPageDown();
    else if (r.e_Slip == 6)
        notifyReportPageUp();
}

int32_t CReportDraw::focusRow() const
{
    CCellID focus = m_pGridList->GetFocusCell();
    return focus.row < 0 || focus.col < 0 ? -1 : focus.row;
}

void CReportDraw::OnClick(int32_t x, int32_t y)
{
    if (!m_pGridList)
        return;
    CGridCtrl& grid = *m_pGridList;
    T_phPoint point { x, y };
    const T_phRect& r = m_rectGrid;
    if (float(x) >= r.left && float(x) <= r.right && float(y) >= r.top && float(y) <= r.bottom) {
        grid.PointSubOrigin(point);
        // Read before OnTouchDown, which can move the focus. With the focus on row 3, a tap on row
        // 5 only reports the click; a second tap on 5 finds it already focused and also asks for
        // its content.
        int32_t old = focusRow();
        if (grid.OnTouchDown(point) == 1) {
            int32_t now = focusRow();
            notifyReportClickedRow(now);
            if (now == old && now >= 1 && old < grid.GetRowCount())
                notifyReportShowContent(now);
        }
    }
    m_CellFocusLast = grid.GetFocusCell();
}

void CReportDraw::ExchangeRows(int32_t a, int32_t b)
{
    // Formats are not swapped: they depend on the column alone, which both cells share.
    CGridCtrl& grid = *m_pGridList;
    for (int32_t c = 0; c < grid.GetColumnCount(); ++c) {
        CGridCellBase* first = grid.GetCell(a, c);
        CGridCellBase* second = grid.GetCell(b, c);
        if (!first || !second)
            continue;
        char16_t textA[32] {}, textB[32] {};
        first->GetText(textA, 32);
        second->GetText(textB, 32);
        uint32_t colourA = first->GetTextClr(), colourB = second->GetTextClr();
        first->SetText(textB);
        first->SetTextClr(colourB);
        second->SetText(textA);
        second->SetTextClr(colourA);
    }
}

int32_t CReportDraw::MoveUserSelMerch(int32_t delta)
{
    if (delta == 0 || !m_pGridList)
        return 0;
    CGridCtrl& grid = *m_pGridList;
    CCellID focus = grid.GetFocusCell();
    if (focus.row < 1 || focus.col < 0 || focus.row >= grid.GetRowCount())
        return 0;
    // The title row is never a target: with 10 rows, row 8 moved by 5 stops at 9, and row 1 moved
    // by -1 stays put and returns 0. Only two rows trade places: row 2 moved by 3 swaps with 5,
    // leaving 3 and 4 alone.
    int32_t target = std::clamp(focus.row + delta, 1, grid.GetRowCount() - 1);
    if (target == focus.row)
        return 0;
    ExchangeRows(focus.row, target);
    // The view scrolls, by one row height, only when the move leaves the window: with top = 4,
    // rows 4 to 15 count as shown, so going from 15 to 16 scrolls down.
    int32_t top = grid.GetTopleftNonFixedCell(false).row;
    bool oldShown = focus.row >= top && focus.row <= top + kVisibleRows - 1;
    bool targetShown = target >= top && target <= top + kVisibleRows - 1;
    if (oldShown && !targetShown) {
        int32_t step = grid.GetRowHeight(focus.row);
        grid.SetScrollPos(false, grid.GetScrollPos(false) + (target < top ? -step : step), true);
    }
    if (target >= 0 && focus.col >= 0) {
        grid.SelectByType({ target, focus.col }, 2);
        grid.SetFocusCell({ target, focus.col });
        m_CellFocusLast = { target, focus.col };
    }
    grid.Redraw();
    // The title row is taken off, so the owner gets indices from 0: rows 3 and 4 are sent as 2 and
    // 3.
    notifyReportExchangeUserSelected(focus.row - 1, target - 1);
    return 1;
}

int32_t CReportDraw::DeleteRow(int32_t row)
{
    if (!m_pGridList)
        return 0;
    CGridCtrl& grid = *m_pGridList;
    // When the last row goes, none moves up into its place, so the remembered focus steps up: with
    // rows 0 to 5, deleting 5 turns a focus on 5 into 4. A focused row further up keeps its
    // number, which then names the row that followed.
    if (row >= grid.GetRowCount() - 1) {
        if (m_CellFocusLast.row <= 0)
            return 0;
        --m_CellFocusLast.row;
    }
    if (!grid.DeleteRow(row))
        return 0;
    grid.SetFocusCell(m_CellFocusLast);
    grid.SelectByType(m_CellFocusLast, 2);
    notifyReportClickedRow(focusRow());
    return 1;
}

// The titles and m_CellFocusLast stay, so a following SetBody can restore the focus.
void CReportDraw::RemoveContents()
{
    if (m_pGridList)
        m_pGridList->DeleteNonFixedRows();
}

int32_t CReportDraw::GetCurrentSelectedRow() const { return m_pGridList ? focusRow() : -1; }
