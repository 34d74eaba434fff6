// The grid's interactive side: scroll commands, hit-testing, presses, focus, selection, the modified
// and sort marks, and row sorting.
#include "engine/CGridCtrl.h"

#include "engine/PhColor.h"
#include "engine/PhText.h"

#include <algorithm>

// Orders two cells by the text they show, as far as it fits the 32-character buffers. The last
// parameter is unused and is there to match the comparison signature that quickSort calls.
int32_t compareCellText(const CGridCellBase* a, const CGridCellBase* b, intptr_t)
{
    // A missing cell counts as equal to any other, so quickSort's scans stop at it and no swap is
    // made for it.
    if (!a || !b)
        return 0;
    char16_t textA[32], textB[32];
    a->GetText(textA, 32);
    b->GetText(textB, 32);
    return wideStrCmp(textA, textB);
}

// Orders two cells by their numeric sort value. SortByColumn picks this one when the probed cell
// of the column carries such a value.
int32_t compareCellValue(const CGridCellBase* a, const CGridCellBase* b, intptr_t)
{
    if (!a || !b)
        return 0;
    if (a->m_fSortValue < b->m_fSortValue)
        return -1;
    return a->m_fSortValue != b->m_fSortValue ? 1 : 0;
}

// --- scrolling ---

void CGridCtrl::OnHScroll(int32_t code)
{
    // The owner is told after the scroll, and also when scroll() returned early because nothing
    // could move.
    scroll(true, code);
    if (m_pCallback)
        m_pCallback->OnHScrolled();
}

void CGridCtrl::OnVScroll(int32_t code)
{
    scroll(false, code);
    if (m_pCallback)
        m_pCallback->OnVScrolled();
}

// Carries out one command on either axis. Codes 0 and 1 step by one column or row, 2 and 3 by a
// page, 4 and 5 follow the bar's own position, 6 and 7 go to the start and the end. Positions are
// in pixels, while first, count and i are column or row indexes.
void CGridCtrl::scroll(bool horizontal, int32_t code)
{
    CXScrollBar* bar = horizontal ? m_pHScrollBar.get() : m_pVScrollBar.get();
    int32_t p = bar ? bar->GetScrollPos() : 0;
    int32_t range = horizontal ? m_iHScrollRange : m_iVScrollRange;
    CCellID tl = GetTopleftNonFixedCell(false);
    int32_t first = horizontal ? tl.col : tl.row;
    int32_t fixedCount = horizontal ? m_iFixedCols : m_iFixedRows;
    int32_t count = horizontal ? m_iCols : m_iRows;
    auto size = [&](int32_t i) { return horizontal ? GetColumnWidth(i) : GetRowHeight(i); };
    // A page is the space left beside the fixed cells, counting the edge pixel itself: right 319
    // with 60 of fixed width gives 260.
    int32_t page = horizontal ? static_cast<int32_t>(m_rectCells.right - fixedWidth() + 1)
                              : static_cast<int32_t>(m_rectCells.bottom - fixedHeight() + 1);

    int32_t pos = p;
    switch (code) {
    case 0: {
        if (p < 1 || first <= fixedCount)
            return;
        // Cells of size 0 are stepped over, or the command would move nothing. At position 130
        // with first 5, a size of 0 for cell 4 and 50 for cell 3, the new position is 80.
        int32_t i = first - 1;
        while (i >= 0 && size(i) == 0)
            --i;
        pos = std::max(0, p - size(i));
        break;
    }
    case 1: {
        if (p >= range)
            return;
        // Going forward, the distance is the size of the first visible cell that has one, since
        // that is the cell to push out of view.
        int32_t i = std::max(first, 0);
        while (i < count && size(i) <= 0)
            ++i;
        pos = p + (i < count ? size(i) : 0);
        SetScrollPos(horizontal, pos, false);
        // The position is read back, so a step that left it unchanged causes no repaint.
        if (GetScrollPos(horizontal) != p)
            Redraw();
        return;
    }
    case 2:
        if (p < 1)
            return;
        pos = std::max(0, p - page);
        break;
    case 3:
        if (p >= range)
            return;
        pos = std::min(range, p + page);
        break;
    case 4:
    case 5: {
        if (!bar)
            return;
        // The bar has already moved itself here; its position is only taken over into the grid.
        SetScrollPos(horizontal, bar->GetScrollPos(), true);
        // The stored top-left cell is reset and worked out again, then compared with the one from
        // before the command. A drag that keeps the same first cell therefore repaints nothing.
        m_cellTopLeft = { -1, -1 };
        if (!(GetTopleftNonFixedCell(true) == tl))
            Redraw();
        return;
    }
    case 6:
        if (p < 1)
            return;
        pos = 0;
        break;
    case 7:
        if (p >= range)
            return;
        pos = range;
        break;
    default:
        return;
    }
    // Codes 0, 2, 3, 6 and 7 end here, each with a position already limited to its end of the
    // range.
    SetScrollPos(horizontal, pos, true);
    Redraw();
}

// --- hit-testing and presses ---

CCellID CGridCtrl::GetCellFromPt(const T_phPoint& point, bool allowFixed)
{
    CCellID tl = GetTopleftNonFixedCell(true);
    // Finds the column or row that holds coordinate v by adding up sizes until the sum passes it.
    // With 60 of fixed size, first 3 and body sizes of 40, v = 105 passes over cell 3 (ends at
    // 100) and returns 4 (ends at 140). The result is -1 when no cell reaches v.
    auto find = [](int32_t v, int32_t fixedSize, int32_t fixedCount, int32_t first, int32_t count, bool allowFixed, auto size) {
        if (v < 0 || (!allowFixed && v < fixedSize))
            return -1;
        int32_t sum = 0;
        if (v < fixedSize) {
            for (int32_t i = 0; i < fixedCount; ++i) {
                sum += size(i);
                if (sum > v)
                    return i;
            }
            return -1;
        }
        // Body cells are counted from the first one scrolled into view, which sits directly after
        // the fixed ones.
        sum = fixedSize;
        for (int32_t i = std::max(first, 0); i < count; ++i) {
            sum += size(i);
            if (sum > v)
                return i;
        }
        return -1;
    };
    int32_t col = find(point.x, fixedWidth(), m_iFixedCols, tl.col, m_iCols, allowFixed, [this](int32_t i) { return GetColumnWidth(i); });
    int32_t row = find(point.y, fixedHeight(), m_iFixedRows, tl.row, m_iRows, allowFixed, [this](int32_t i) { return GetRowHeight(i); });
    if (row < 0 || col < 0)
        return { -1, -1 };
    CGridCellBase* cell = GetCell(row, col);
    if (!cell || !cell->IsCovered())
        return { row, col };
    // A covered cell answers the merged cell that spans it.
    for (int32_t r = row; r >= 0; --r) {
        // The search goes left and up from the hit cell. A span counts the cells beyond its own,
        // so a candidate at row 2, column 1 with rows 1 and cols 2 answers for row 3, column 3.
        for (int32_t c = col; c >= 0; --c) {
            CGridCellBase* candidate = GetCell(r, c);
            if (!candidate)
                return { -1, -1 };
            CCellCombin span = candidate->GetCombin();
            if (!candidate->IsCovered() && r + span.rows >= row && c + span.cols >= col)
                return { r, c };
        }
    }
    return { -1, -1 };
}

// Converts a point from grid to cell coordinates by subtracting the cell's origin. A cell without
// an origin gives a default point.
T_phPoint CGridCtrl::PointInCell(int32_t row, int32_t col, const T_phPoint& point)
{
    T_phPoint origin;
    if (!GetCellOrigin(row, col, origin))
        return {};
    return { point.x - origin.x, point.y - origin.y };
}

// Returns 1 only when the press went on to set focus and selection. Presses on a scroll bar,
// outside the cells, on a cell that is not clickable or in a title row return 0.
int32_t CGridCtrl::OnTouchDown(const T_phPoint& point)
{
    // The bars are tested before the cells, so a press on a bar does not also select what lies
    // under it.
    if (m_bShowHScroll && m_pHScrollBar && phPtInRect(m_rectHScroll, point)) {
        m_pHScrollBar->OnTouchDown(point);
        return 0;
    }
    if (m_bShowVScroll && m_pVScrollBar && phPtInRect(m_rectVScroll, point)) {
        m_pVScrollBar->OnTouchDown(point);
        return 0;
    }
    m_cellPressed = GetCellFromPt(point, true);
    if (!IsValid(m_cellPressed))
        return 0;
    // This is the anchor from which SelectRows and SelectColumns extend. Setting it before
    // SelectByType makes a plain press in list mode select just the pressed row.
    m_cellSelStart = m_cellPressed;
    if (CGridCellBase* cell = GetCell(m_cellPressed.row, m_cellPressed.col)) {
        // The press ends here for such a cell, without callback, focus or selection, though
        // m_cellPressed and the anchor have already changed.
        if (!cell->IsClickable())
            return 0;
        if (cell->OnClick(PointInCell(m_cellPressed.row, m_cellPressed.col, point)))
            Redraw();
    }
    if (m_cellPressed.row < m_iFixedRows) {
        // An owner takes over title presses completely: the grid's own handler, which may sort,
        // runs only when there is no callback.
        if (m_pCallback)
            m_pCallback->OnFixedRowClick(m_cellPressed);
        else
            OnFixedRowClick(m_cellPressed, point);
        return 0;
    }
    CCellID target = m_cellPressed;
    // A press on a row header acts on the first visible body column of that row, since the focus
    // belongs to the body.
    if (m_cellPressed.col < m_iFixedCols)
        target = { m_cellPressed.row, GetVisibleNonFixedCellRange(nullptr, false).topLeft.col };
    SetFocusCell(target);
    SelectByType(target, m_bListMode ? 2 : 3);
    return 1;
}

void CGridCtrl::OnFixedRowClick(const CCellID& cell, const T_phPoint& point)
{
    if (CGridCellBase* pressed = GetCell(cell.row, cell.col))
        pressed->OnFixedClick(PointInCell(cell.row, cell.col, point), 0);
    if (m_bSortOnClick) {
        // A second click on the title of an ascending sort reverses it.
        bool ascending = !(cell.col == m_iSortColumn && m_bSortAscending);
        SortByColumn(cell.col, ascending, 0);
    }
    Redraw();
}

void CGridCtrl::OnFixedColumnClick(const CCellID& cell, const T_phPoint& point)
{
    if (CGridCellBase* pressed = GetCell(cell.row, cell.col))
        pressed->OnFixedClick(PointInCell(cell.row, cell.col, point), 0);
    if (!m_bFixedColumnSelection || !m_bEnableSelection)
        return;
    // The corner above the row headers selects the whole body; a header selects from the anchor
    // row to its own.
    if (cell.row < m_iFixedRows)
        SelectAllCells();
    else
        SelectRows(cell, true);
}

// --- focus and selection ---

CCellID CGridCtrl::SetFocusCell(CCellID cell)
{
    CCellID previous = m_cellFocus;
    // The comparison uses the cell as passed in, before it is moved out of the titles below.
    if (cell == m_cellFocus)
        return previous;
    // Cells in the titles or headers move to the first body row or column: with 1 fixed row and 2
    // fixed columns, {0, 0} becomes {1, 2}. Negative indexes pass unchanged, which is how {-1, -1}
    // clears the focus.
    if (cell.row >= 0 && cell.row < m_iFixedRows)
        cell.row = m_iFixedRows;
    if (cell.col >= 0 && cell.col < m_iFixedCols)
        cell.col = m_iFixedCols;

    if (CGridCellBase* old = IsValid(previous) ? GetCell(previous.row, previous.col) : nullptr) {
        // Only the focus bit changes, so selection and modified marks on the cell survive.
        old->SetState(old->GetState() & ~uint32_t(kCellFocused));
        Redraw();
    }
    m_cellFocus = cell;
    if (CGridCellBase* focus = IsValid(cell) ? GetCell(cell.row, cell.col) : nullptr) {
        focus->SetState(focus->GetState() | kCellFocused);
        Redraw();
    }
    if (m_bTrackFocusHeaders) {
        // The titles and headers that mark the focus row and column repaint with it.
        if (cell.col != previous.col)
            for (int32_t row = 0; row < m_iFixedRows; ++row)
                Invalidate();
        if (cell.row != previous.row)
            for (int32_t col = 0; col < m_iFixedCols; ++col)
                Invalidate();
    }
    return previous;
}

// Sets a cell's whole state and keeps m_arSelected in step with its selected bit. Callers must
// pass the old state with bits added or removed, because whatever is left out is lost.
int32_t CGridCtrl::SetItemState(int32_t row, int32_t col, uint32_t state)
{
    CGridCellBase* cell = GetCell(row, col);
    if (!cell)
        return 0;
    uint32_t old = cell->GetState();
    if (m_bEnableSelection && (old & kCellSelected) && !(state & kCellSelected)) {
        // Walking backwards keeps the remaining indexes valid after a removal, and going through
        // the whole list removes repeated entries of the cell too.
        for (int32_t i = m_arSelected.m_iCur - 1; i >= 0; --i)
            if (m_arSelected.m_pData[i] == CCellID { row, col })
                m_arSelected.RemoveAt(i, 1);
    }
    if ((state & kCellSelected) && (!(old & kCellSelected) || !m_bEnableSelection))
        m_arSelected.Add({ row, col });
    cell->SetState(state);
    return 1;
}

uint32_t CGridCtrl::GetItemState(int32_t row, int32_t col) const
{
    // A missing cell reads as state 0, just like one with no bits set.
    const CGridCellBase* cell = GetCell(row, col);
    return cell ? cell->GetState() : 0;
}

// Gives the row headers that stand beside the visible body rows: from the first visible row and
// column 0 up to where the walks end, limited to the last row and column.
CCellRange CGridCtrl::GetVisibleFixedColumnRange(T_phRect* rect, bool force)
{
    CCellID tl = GetTopleftNonFixedCell(force);
    int32_t y = fixedHeight(), x = 0;
    int32_t row = walkUntil(false, tl.row, m_iRows, m_rectCells.bottom, y);
    int32_t col = walkUntil(true, 0, m_iFixedCols, m_rectCells.right, x);
    if (rect)
        *rect = { 0, 0, float(x), float(y) };
    return { { tl.row, 0 }, { std::min(row, m_iRows - 1), std::min(col, m_iCols - 1) } };
}

bool CGridCtrl::isOnScreen(int32_t row, int32_t col, const CCellRange& body, const CCellRange& headers) const
{
    auto inside = [row, col](const CCellRange& r) {
        return row >= r.topLeft.row && row <= r.bottomRight.row && col >= r.topLeft.col && col <= r.bottomRight.col;
    };
    return inside(body) || inside(headers);
}

// Selecting replaces the former selection with the given range, both ends included; deselecting
// only clears the cells inside it.
void CGridCtrl::SetSelectedRange(int32_t r1, int32_t c1, int32_t r2, int32_t c2, int32_t, bool select)
{
    if (!m_bEnableSelection)
        return;
    CCellRange body = GetVisibleNonFixedCellRange(nullptr, false);
    CCellRange headers = GetVisibleFixedColumnRange(nullptr, false);
    auto inRange = [&](int32_t row, int32_t col) { return row >= r1 && row <= r2 && col >= c1 && col <= c2; };

    if (select) {
        for (int32_t i = m_arSelected.m_iCur - 1; i >= 0; --i) {
            // Clearing one entry drops its duplicates too, which may shorten the list below i.
            if (i >= m_arSelected.m_iCur)
                continue;
            CCellID id = m_arSelected.m_pData[i];
            if (!IsValid(id)) {
                m_arSelected.RemoveAt(i, 1);
                continue;
            }
            // SetItemState also takes the entry out of m_arSelected, so the list empties as this
            // loop runs.
            SetItemState(id.row, id.col, GetItemState(id.row, id.col) & ~uint32_t(kCellSelected));
            // Cells inside the new range are not repainted here, because the second loop marks and
            // repaints them.
            if (!inRange(id.row, id.col) && isOnScreen(id.row, id.col, body, headers))
                RedrawCell(id.row, id.col);
        }
    }
    // This check comes after the clearing on purpose: a call with -1 bounds, as in
    // ResetSelectedRange, just drops the selection.
    if (r1 < 0 || c1 < 0 || r2 < 0 || c2 < 0 || r2 >= m_iRows || c2 >= m_iCols || r1 > r2 || c1 > c2)
        return;
    for (int32_t row = r1; row <= r2; ++row) {
        for (int32_t col = c1; col <= c2; ++col) {
            CGridCellBase* cell = GetCell(row, col);
            // Cells already in the wanted state are skipped, which avoids a needless repaint and a
            // second list entry.
            if (!cell || bool(cell->GetState() & kCellSelected) == select)
                continue;
            uint32_t state = cell->GetState();
            SetItemState(row, col, select ? state | kCellSelected : state & ~uint32_t(kCellSelected));
            if (isOnScreen(row, col, body, headers))
                RedrawCell(row, col);
        }
    }
}

void CGridCtrl::ResetSelectedRange()
{
    SetSelectedRange(-1, -1, -1, -1, 0, true);
    SetFocusCell({ -1, -1 });
}

void CGridCtrl::SelectAllCells()
{
    if (m_bEnableSelection)
        SetSelectedRange(m_iFixedRows, m_iFixedCols, m_iRows - 1, m_iCols - 1, 0, true);
}

// Selects whole columns of the body, from the anchor to this cell in either direction: anchor 4
// and cell 2 give columns 2 to 4. With single-column selection only the cell's own column is
// taken.
void CGridCtrl::SelectColumns(const CCellID& cell, bool select)
{
    if (!m_bEnableSelection || cell.col < m_iFixedCols || cell.col >= m_iCols || cell.row < 0 || cell.row >= m_iRows)
        return;
    if (m_bSingleColSelection)
        SetSelectedRange(m_iFixedRows, cell.col, m_iRows - 1, cell.col, 0, select);
    else
        SetSelectedRange(m_iFixedRows, std::min(m_cellSelStart.col, cell.col), m_iRows - 1,
            std::max(m_cellSelStart.col, cell.col), 0, select);
}

// Rows are selected from column 0, so their headers are included. The anchor is ignored only when
// list mode and single-row selection are both on.
void CGridCtrl::SelectRows(const CCellID& cell, bool select)
{
    if (!m_bEnableSelection || cell.row < m_iFixedRows || cell.row >= m_iRows)
        return;
    if (m_bListMode && m_bSingleRowSelection)
        SetSelectedRange(cell.row, 0, cell.row, m_iCols - 1, 0, select);
    else
        SetSelectedRange(std::min(m_cellSelStart.row, cell.row), 0, std::max(m_cellSelStart.row, cell.row),
            m_iCols - 1, 0, select);
}

void CGridCtrl::SelectCells(const CCellID& cell, bool select)
{
    if (!m_bEnableSelection || !IsValid(cell) || cell.row < m_iFixedRows || cell.col < m_iFixedCols)
        return;
    // A single cell becomes the new anchor for later row or column ranges.
    m_cellSelStart = cell;
    SetSelectedRange(cell.row, cell.col, cell.row, cell.col, 0, select);
}

void CGridCtrl::SelectByType(const CCellID& cell, int32_t type)
{
    if (!m_bEnableSelection)
        return;
    switch (type) {
    case 0:
        SelectAllCells();
        break;
    case 1:
        SelectColumns(cell, true);
        break;
    case 2:
        SelectRows(cell, true);
        break;
    case 3:
        SelectCells(cell, true);
        break;
    default:
        break;
    }
}

void CGridCtrl::SetListMode(int32_t flag)
{
    // Selection and focus are dropped before the mode changes, since they were made under the old
    // rules.
    ResetSelectedRange();
    // The old sort title is repainted before its index is forgotten. The rows keep their present
    // order.
    if (m_iSortColumn >= 0)
        RedrawCell(0, m_iSortColumn);
    m_iSortColumn = -1;
    m_bListMode = flag;
    m_bFixedColumnSelection = 0;
    Redraw();
}

// --- marks and sorting ---

void CGridCtrl::SetModified(int32_t flag, int32_t row, int32_t col)
{
    // A change in the sorted column, or everywhere, ends the sorted state.
    if (col < 0 || col == m_iSortColumn) {
        if (m_iSortColumn >= 0)
            RedrawCell(0, m_iSortColumn);
        m_iSortColumn = -1;
    }
    // A negative row or column addresses the whole grid and sets only the grid's flag here;
    // clearing then goes on to the loop below.
    if (row < 0 || col < 0) {
        m_bModified = flag;
    } else if (CGridCellBase* cell = GetCell(row, col)) {
        if (flag) {
            cell->SetState(cell->GetState() | kCellModified);
            m_bModified = 1;
            // Marking one cell ends here; the rest of the method is for clearing.
            return;
        }
        cell->SetState(cell->GetState() & ~uint32_t(kCellModified));
    }
    // Clearing the whole grid has just reset m_bModified and so unmarks each cell. Clearing one
    // cell leaves the others marked as long as the grid still counts as modified.
    if (!flag && !m_bModified) {
        for (int32_t r = 0; r < m_iRows; ++r)
            for (int32_t c = 0; c < m_iCols; ++c)
                if (CGridCellBase* cell = GetCell(r, c))
                    cell->SetState(cell->GetState() & ~uint32_t(kCellModified));
    }
}

void CGridCtrl::SetSortColumn(int32_t col)
{
    // Both the old and the new title are repainted, so the sort sign leaves one and appears on the
    // other.
    if (m_iSortColumn >= 0)
        RedrawCell(0, m_iSortColumn);
    m_iSortColumn = col;
    if (col >= 0)
        RedrawCell(0, col);
}

// Moves the mark along row 0. Column 0 cannot carry it, so passing 0 just removes the mark.
void CGridCtrl::SetSortMark(int32_t col)
{
    for (int32_t c = 0; c < m_iCols; ++c)
        if (CGridCellBase* cell = GetCell(0, c))
            cell->SetState(cell->GetState() & ~uint32_t(kCellSortMark));
    if (col != 0)
        if (CGridCellBase* cell = GetCell(0, col))
            cell->SetState(cell->GetState() | kCellSortMark);
}

int32_t CGridCtrl::SortByColumn(int32_t col, int32_t ascending, intptr_t user)
{
    SetSortColumn(col);
    m_bSortAscending = ascending;
    ResetSelectedRange();
    SetFocusCell({ -1, -1 });
    // Row 1 stands for the column: if its cell has a sort value, the whole column is compared by
    // number, otherwise by text. Grids with fewer than 2 rows use text.
    const CGridCellBase* probe = col >= 0 && col < m_iCols && m_iRows >= 2 ? GetCell(1, col) : nullptr;
    m_pfnCompare = probe && probe->m_fSortValue != kNoSortValue ? compareCellValue : compareCellText;
    return SortItems(m_pfnCompare, col, ascending, user);
}

// Can be called directly with its own comparison, so it repeats the resets of SortByColumn. It
// returns 0 without moving rows when the comparison is null or the column is out of range, but the
// resets have been done by then.
int32_t CGridCtrl::SortItems(PFNCELLCOMPARE compare, int32_t col, int32_t ascending, intptr_t user)
{
    SetSortColumn(col);
    m_bSortAscending = ascending;
    // The selection list and the focus hold positions, which would point at other cells once rows
    // have moved.
    ResetSelectedRange();
    SetFocusCell({ -1, -1 });
    if (!compare || col < 0 || col >= m_iCols)
        return 0;
    // Starting at m_iFixedRows keeps the title rows in place.
    quickSort(compare, col, m_iFixedRows, m_iRows - 1, ascending, user);
    return 1;
}

// Exchanges two rows by their pointers, so no cell is copied, then tells each cell its new
// coordinates. Row heights move along when both are stored.
void CGridCtrl::swapRows(int32_t a, int32_t b)
{
    std::swap(m_arRows.m_pData[a], m_arRows.m_pData[b]);
    for (int32_t row : { a, b })
        if (CellRow* cells = m_arRows.m_pData[row].get())
            for (int32_t col = 0; col < cells->m_iCur; ++col)
                if (cells->m_pData[col])
                    cells->m_pData[col]->SetCoords(row, col);
    if (a < m_arRowHeights.m_iCur && b < m_arRowHeights.m_iCur)
        std::swap(m_arRowHeights.m_pData[a], m_arRowHeights.m_pData[b]);
}

// Sorts rows low to high, both included, by partitioning around the middle row. Rows with equal
// keys may change their order.
void CGridCtrl::quickSort(PFNCELLCOMPARE compare, int32_t col, int32_t low, int32_t high, bool ascending, intptr_t user)
{
    if (high - low < 1 || high >= m_arRows.m_iCur)
        return;
    // The pivot is the cell object itself: it keeps its key while rows move around it.
    const CGridCellBase* pivot = GetCell((low + high) / 2, col);
    int32_t lo = low, hi = high;
    auto cmp = [&](int32_t row) { return compare(GetCell(row, col), pivot, user); };
    while (lo <= hi) {
        // The scans stop at keys equal to the pivot, and the limits on lo and hi keep them inside
        // the range whatever the comparison returns.
        if (ascending) {
            while (lo < high && cmp(lo) < 0)
                ++lo;
            while (hi > low && cmp(hi) > 0)
                --hi;
        } else {
            while (lo < high && cmp(lo) > 0)
                ++lo;
            while (hi > low && cmp(hi) < 0)
                --hi;
        }
        if (lo <= hi) {
            // Rows with equal keys stay where they are, which also covers lo and hi having met on
            // one row.
            if (compare(GetCell(lo, col), GetCell(hi, col), user) != 0)
                swapRows(lo, hi);
            // Both indexes move even without a swap; otherwise two equal keys would hold the loop
            // forever.
            ++lo;
            --hi;
        }
    }
    // Keys 3, 1, 2 in rows 1 to 3: the pivot 1 swaps rows 1 and 2, leaving lo 2 and hi 1. The left
    // part is done, and the right part, rows 2 and 3, sorts 3, 2 into 2, 3.
    if (low < hi)
        quickSort(compare, col, low, hi, ascending, user);
    if (lo < high)
        quickSort(compare, col, lo, high, ascending, user);
}
