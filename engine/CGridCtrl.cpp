/*
 * Keeps a table of owned cells with a height per row and a width per column, works out which part
 * is in view and paints it. Changes to the row or column count keep the cell rows, the size arrays
 * and the fixed counts in step, then reset the scroll ranges and ask for a paint. Layout starts
 * from the scroll positions, which are turned into the first body cell and cached in
 * m_cellTopLeft; visible ranges, cell rectangles and paint offsets build on that cell. Create
 * makes the scroll bars, so it has to run before SetRect can place them.
 */
#include "engine/CGridCtrl.h"

#include "engine/CGridCell.h"
#include "engine/IDrawContainer.h"
#include "engine/PhText.h"

#include <algorithm>
#include <cmath>

CGridCtrl::CGridCtrl(IDrawContainer* container, int32_t rows, int32_t cols, int32_t fixedRows, int32_t fixedCols)
    : m_uiColorText(getSysColor(8))
    , m_uiColorCellBack(getSysColor(5))
    , m_uiColorFixedBack(getSysColor(15))
    , m_cellDefault(this)
    , m_cellFixedColDef(this)
    , m_cellFixedRowDef(this)
    , m_cellFixedRowColDef(this)
    , m_pDrawContainer(container)
{
    // The default cells come first because the count setters read their sizes, and CreateCell
    // copies their format. Rows are made while there are still no columns, so they start empty and
    // SetColumnCount fills them. CreateCell runs as this class's own version here, since an
    // override is not reachable during construction.
    InitDefaultCells();
    SetRowCount(rows);
    SetColumnCount(cols);
    SetFixedRowCount(fixedRows);
    SetFixedColumnCount(fixedCols);
    m_arSelected.SetSize(0);
}

CGridCtrl::~CGridCtrl()
{
    // The host and the owner may be going away with this grid: tell them nothing more.
    m_pDrawContainer = nullptr;
    m_pCallback = nullptr;
    DeleteAllItems();
}

void CGridCtrl::InitDefaultCells()
{
    for (CGridDefaultCell* cell : { &m_cellDefault, &m_cellFixedColDef, &m_cellFixedRowDef, &m_cellFixedRowColDef }) {
        cell->SetGrid(this);
        cell->SetTextClr(m_uiColorText);
        cell->SetBackClr(cell == &m_cellDefault ? m_uiColorCellBack : m_uiColorFixedBack);
    }
}

void CGridCtrl::Invalidate()
{
    // The destructor clears the container before it deletes the items, so the Redraw at the end of
    // that deletion stops here.
    if (m_pDrawContainer)
        m_pDrawContainer->Invalidate(nullptr);
}

void CGridCtrl::Redraw()
{
    m_bRedraw = 1;
    Invalidate();
}

CGridDefaultCell* CGridCtrl::GetDefaultCell(bool fixedRow, bool fixedCol)
{
    // The corner case is tested first, since either single test would also match it.
    if (fixedRow && fixedCol)
        return &m_cellFixedRowColDef;
    if (fixedRow)
        return &m_cellFixedRowDef;
    if (fixedCol)
        return &m_cellFixedColDef;
    return &m_cellDefault;
}

// Checks the arrays as well as the counts, because the two differ in the middle of a change:
// SetColumnCount shortens the rows before it lowers m_iCols. The grid keeps ownership of the
// answered cell.
CGridCellBase* CGridCtrl::GetCell(int32_t row, int32_t col) const
{
    if (!IsValid(row, col) || row >= m_arRows.m_iCur)
        return nullptr;
    const CellRow* cells = m_arRows.m_pData[row].get();
    if (!cells || col >= cells->m_iCur)
        return nullptr;
    return cells->m_pData[col].get();
}

// --- coordinates ---

T_phRect CGridCtrl::RectAddOrigin(const T_phRect& r) const
{
    float x = static_cast<float>(m_ptOrigin.x), y = static_cast<float>(m_ptOrigin.y);
    return { r.left + x, r.top + y, r.right + x, r.bottom + y };
}

T_phRect CGridCtrl::RectSubOrigin(const T_phRect& r) const
{
    float x = static_cast<float>(m_ptOrigin.x), y = static_cast<float>(m_ptOrigin.y);
    return { r.left - x, r.top - y, r.right - x, r.bottom - y };
}

void CGridCtrl::PointAddOrigin(T_phPoint& point) const
{
    point.x += m_ptOrigin.x;
    point.y += m_ptOrigin.y;
}

void CGridCtrl::PointSubOrigin(T_phPoint& point) const
{
    point.x -= m_ptOrigin.x;
    point.y -= m_ptOrigin.y;
}

// --- structure ---

int32_t CGridCtrl::Create(const T_phRect& rect)
{
    // Sizes set before this call are lost, as every row and column goes back to the size of
    // m_cellDefault. The rectangle given here holds only until SetRect works out the cell area
    // again.
    m_rectCells = rect;
    m_arRowHeights.SetSize(m_iRows);
    for (int32_t i = 0; i < m_iRows; ++i)
        m_arRowHeights.m_pData[i] = m_cellDefault.GetHeight();
    m_arColWidths.SetSize(m_iCols);
    for (int32_t i = 0; i < m_iCols; ++i)
        m_arColWidths.m_pData[i] = m_cellDefault.GetWidth();
    m_pHScrollBar = std::make_unique<CXScrollBar>(this, m_pDrawContainer, this, true);
    m_pVScrollBar = std::make_unique<CXScrollBar>(this, m_pDrawContainer, this, false);
    m_bCreated = 1;
    return 1;
}

std::unique_ptr<CGridCellBase> CGridCtrl::CreateCell(int32_t row, int32_t col)
{
    auto cell = std::make_unique<CGridCell>(this);
    cell->SetGrid(this);
    cell->SetCoords(row, col);
    // The fixed bits follow from the position and the current fixed counts. They are in place
    // before the default cell is asked for, so a choice made by those bits sees them. A cell in
    // the corner gets both axis bits.
    uint32_t state = cell->GetState();
    if (col < m_iFixedCols)
        state |= kCellFixed | kCellFixedCol;
    if (row < m_iFixedRows)
        state |= kCellFixed | kCellFixedRow;
    cell->SetState(state);
    if (const CGridDefaultCell* fallback = cell->GetDefaultCell()) {
        cell->SetFormat(fallback->GetFormat());
        cell->SetImageAlign(fallback->GetImageAlign());
    }
    return cell;
}

// Callers lower the row and column counts only after this, because GetCell finds nothing outside
// the counts and the state has to be cleared while the cell can still be reached. The slot stays
// in its row, empty.
void CGridCtrl::DestroyCell(int32_t row, int32_t col)
{
    SetItemState(row, col, 0);
    if (row >= 0 && row < m_arRows.m_iCur && m_arRows.m_pData[row]) {
        CellRow& cells = *m_arRows.m_pData[row];
        if (col >= 0 && col < cells.m_iCur)
            cells.m_pData[col].reset();
    }
}

int32_t CGridCtrl::SetRowCount(int32_t count)
{
    int32_t n = std::max(count, 0);
    if (n == m_iRows)
        return 1;
    // One negative half is enough to make GetTopleftNonFixedCell compute the cached cell again.
    m_cellTopLeft.col = -1;
    m_iFixedRows = std::min(m_iFixedRows, n);
    if (m_cellFocus.row >= n)
        SetFocusCell({ -1, -1 });

    int32_t old = m_iRows;
    if (n < old) {
        // m_iRows still has its old value in this loop, so the cells being destroyed are valid
        // positions. With 5 rows cut to 3, rows 3 and 4 go, and only then does the count become 3.
        for (int32_t row = n; row < old; ++row) {
            for (int32_t col = 0; col < m_iCols; ++col)
                DestroyCell(row, col);
            if (row < m_arRows.m_iCur)
                m_arRows.m_pData[row].reset();
        }
        m_iRows = n;
    }
    m_arRowHeights.SetSize(n);
    m_arRows.SetSize(n);
    // Each row is stored and filled before m_iRows counts it, so a counted row has all its cells.
    for (int32_t row = old; row < n; ++row) {
        m_arRowHeights.m_pData[row] = m_cellDefault.GetHeight();
        auto cells = std::make_unique<CellRow>();
        cells->SetSize(m_iCols);
        m_arRows.m_pData[row] = std::move(cells);
        for (int32_t col = 0; col < m_iCols; ++col)
            m_arRows.m_pData[row]->m_pData[col] = CreateCell(row, col);
        ++m_iRows;
    }

    SetModified(1, -1, -1);
    ResetScrollBars();
    Redraw();
    return 1;
}

int32_t CGridCtrl::SetColumnCount(int32_t count)
{
    int32_t n = std::max(count, 0);
    if (n == m_iCols)
        return 1;
    m_cellTopLeft.col = -1;
    m_iFixedCols = std::min(m_iFixedCols, n);
    if (m_cellFocus.col >= n)
        SetFocusCell({ -1, -1 });

    int32_t old = m_iCols;
    if (n < old) {
        // The cells go while their rows are still long enough to hold them; SetSize shortens the
        // rows afterwards.
        for (int32_t row = 0; row < m_iRows; ++row)
            for (int32_t col = n; col < old; ++col)
                DestroyCell(row, col);
    }
    m_arColWidths.SetSize(n);
    for (int32_t row = 0; row < m_iRows && row < m_arRows.m_iCur; ++row)
        if (m_arRows.m_pData[row])
            m_arRows.m_pData[row]->SetSize(n);
    // New columns take the width of the fixed-column default, even in the body, whereas Create
    // uses m_cellDefault for all of them.
    for (int32_t col = old; col < n; ++col)
        m_arColWidths.m_pData[col] = m_cellFixedColDef.GetWidth();
    if (n > old) {
        for (int32_t row = 0; row < m_iRows && row < m_arRows.m_iCur; ++row) {
            CellRow* cells = m_arRows.m_pData[row].get();
            if (!cells)
                continue;
            for (int32_t col = old; col < n; ++col)
                cells->m_pData[col] = CreateCell(row, col);
        }
    }
    // The count changes last: the destroying loop needs the old columns to be valid, and new
    // columns become valid only once every row holds cells for them.
    m_iCols = n;

    SetModified(1, -1, -1);
    ResetScrollBars();
    Redraw();
    return 1;
}

// A cell entering or leaving the fixed rows (axisBit = fixed row) or columns (fixed column). Leaving,
// a cell still fixed on the other axis keeps its fixed bit and its colours; every other change
// resets the cell's colours so the fixed or body defaults show.
void CGridCtrl::refixCell(CGridCellBase* cell, bool fixing, uint32_t axisBit, bool fixedOnOtherAxis)
{
    if (!cell)
        return;
    if (fixing) {
        cell->SetState(cell->GetState() | kCellFixed | axisBit);
    } else if (fixedOnOtherAxis) {
        cell->SetState(cell->GetState() & ~axisBit);
        return;
    } else {
        cell->SetState(cell->GetState() & ~(kCellFixed | axisBit));
    }
    // Unset colours let the cell fall back to its default cell, so a colour set on the cell itself
    // is dropped when it changes sides.
    cell->SetBackClr(kColorUnset);
    cell->SetTextClr(kColorUnset);
}

int32_t CGridCtrl::SetFixedRowCount(int32_t count)
{
    int32_t n = std::max(count, 0);
    if (n == m_iFixedRows)
        return 1;
    ResetSelectedRange();
    m_cellTopLeft.col = -1;
    // Asking for more fixed rows than there are rows grows the table. The new cells are still made
    // with the old fixed count, and the loop below gives them their fixed bits.
    if (m_iRows < n)
        SetRowCount(n);
    // The focus may not stay in a title row, so it is cleared when its row is about to become
    // fixed.
    if (m_cellFocus.row < n)
        SetFocusCell({ -1, -1 });

    int32_t old = m_iFixedRows;
    // Only the rows between the old and the new count change sides. Going from 1 to 3 fixes rows 1
    // and 2; going from 3 to 1 releases the same two. m_iFixedRows is updated after the loop
    // because n is compared with the old value.
    for (int32_t row = std::min(old, n); row < std::max(old, n); ++row)
        for (int32_t col = 0; col < m_iCols; ++col)
            refixCell(GetCell(row, col), n > old, kCellFixedRow, col < m_iFixedCols);
    m_iFixedRows = n;
    Redraw();
    return 1;
}

int32_t CGridCtrl::SetFixedColumnCount(int32_t count)
{
    int32_t n = std::max(count, 0);
    if (n == m_iFixedCols)
        return 1;
    if (m_iCols < n)
        SetColumnCount(n);
    if (m_cellFocus.col < n)
        SetFocusCell({ -1, -1 });
    ResetSelectedRange();
    m_cellTopLeft.col = -1;

    int32_t old = m_iFixedCols;
    // The same walk as for fixed rows, over the columns between the two counts. The row test tells
    // refixCell whether a released cell stays fixed through its title row.
    for (int32_t row = 0; row < m_iRows; ++row)
        for (int32_t col = std::min(old, n); col < std::max(old, n); ++col)
            refixCell(GetCell(row, col), n > old, kCellFixedCol, row < m_iFixedRows);
    m_iFixedCols = n;
    Redraw();
    return 1;
}

int32_t CGridCtrl::DeleteAllItems()
{
    ResetSelectedRange();
    m_arRowHeights.SetCapacity(0);
    m_arColWidths.SetCapacity(0);
    // The counts are zeroed only after this loop, since they bound it and make the cells reachable
    // for DestroyCell.
    for (int32_t row = 0; row < m_iRows; ++row) {
        for (int32_t col = 0; col < m_iCols; ++col)
            DestroyCell(row, col);
        if (row < m_arRows.m_iCur)
            m_arRows.m_pData[row].reset();
    }
    m_arRows.SetCapacity(0);
    m_cellFocus = { -1, -1 };
    m_iRows = m_iCols = m_iFixedRows = m_iFixedCols = 0;
    ResetScrollBars();
    SetModified(1, -1, -1);
    Redraw();
    return 1;
}

int32_t CGridCtrl::InsertRow(const char16_t* text, int32_t before)
{
    // Any negative index appends. An index equal to the row count is refused, so appending has to
    // be asked for with a negative one.
    if (before >= 0 && (before < m_iFixedRows || before >= m_iRows))
        return -1;
    m_cellTopLeft.col = -1;
    // The focus stays on its data row: the selection reset clears it, and it comes back below.
    CCellID focus = m_cellFocus;
    ResetSelectedRange();
    if (m_iCols == 0)
        SetColumnCount(1);

    int32_t row = before < 0 ? m_iRows : before;
    auto cells = std::make_unique<CellRow>();
    cells->SetSize(m_iCols);
    if (before < 0) {
        m_arRowHeights.SetSize(m_iRows + 1);
        m_arRows.SetSize(m_iRows + 1);
        m_arRows.m_pData[row] = std::move(cells);
    } else {
        // The height is only a placeholder; the real one is set below, once the text is in the
        // cell and can be measured.
        m_arRowHeights.InsertAt(row, 0);
        m_arRows.InsertAt(row, std::move(cells));
    }
    // The row has to be counted before its text is set, because GetCell answers nullptr for a row
    // outside the count.
    ++m_iRows;
    for (int32_t col = 0; col < m_iCols; ++col)
        m_arRows.m_pData[row]->m_pData[col] = CreateCell(row, col);

    SetItemText(row, 0, text);
    bool hasText = text && text[0];
    // Only the text of column 0 sets the height; an empty or null text gives the height of the
    // fixed-row default.
    m_arRowHeights.m_pData[row] = hasText ? GetTextExtent(row, 0, text).cy : m_cellFixedRowDef.GetHeight();

    if (focus.row >= 0 && focus.row > row)
        ++focus.row;
    SetFocusCell(focus);

    ResetScrollBars();
    SetModified(1, -1, -1);
    Redraw();
    return row;
}

int32_t CGridCtrl::DeleteRow(int32_t row)
{
    if (row < 0 || row >= m_iRows)
        return 0;
    CCellID focus = m_cellFocus;
    ResetSelectedRange();
    for (int32_t col = 0; col < m_iCols; ++col)
        DestroyCell(row, col);
    if (row < m_arRows.m_iCur) {
        m_arRows.m_pData[row].reset();
        m_arRows.RemoveAt(row, 1);
    }
    m_arRowHeights.RemoveAt(row, 1);
    --m_iRows;
    // Removing a title row leaves one fewer fixed row, so the first body row does not slide into
    // the title area.
    if (row < m_iFixedRows)
        --m_iFixedRows;
    // With the focus on row 5, deleting row 3 moves it to 4, and deleting row 5 clears it.
    if (focus.row == row)
        focus = { -1, -1 };
    else if (focus.row > row)
        --focus.row;
    SetFocusCell(focus);
    ResetScrollBars();
    SetModified(1, -1, -1);
    Redraw();
    return 1;
}

int32_t CGridCtrl::DeleteNonFixedRows()
{
    // Goes from the last row upwards, so a deletion never shifts a row that is still to be
    // visited.
    for (int32_t row = m_iRows - 1; row >= m_iFixedRows; --row)
        DeleteRow(row);
    return 1;
}

// A height of 0 is accepted and hides the row, as painting skips sizes below 1. The scroll ranges
// are worked out again because they are sums of these heights.
int32_t CGridCtrl::SetRowHeight(int32_t row, int32_t height)
{
    if (row < 0 || row >= m_iRows || row >= m_arRowHeights.m_iCur || height < 0)
        return 0;
    m_arRowHeights.m_pData[row] = height;
    ResetScrollBars();
    return 1;
}

int32_t CGridCtrl::SetColumnWidth(int32_t col, int32_t width)
{
    if (col < 0 || col >= m_iCols || col >= m_arColWidths.m_iCur || width < 0)
        return 0;
    m_arColWidths.m_pData[col] = width;
    ResetScrollBars();
    return 1;
}

// Answers -1 for a row outside the table, so a caller that adds up heights has to stay within the
// count.
int32_t CGridCtrl::GetRowHeight(int32_t row) const
{
    if (row < 0 || row >= m_iRows || row >= m_arRowHeights.m_iCur)
        return -1;
    return m_arRowHeights.m_pData[row];
}

int32_t CGridCtrl::GetColumnWidth(int32_t col) const
{
    if (col < 0 || col >= m_iCols || col >= m_arColWidths.m_iCur)
        return -1;
    return m_arColWidths.m_pData[col];
}

int32_t CGridCtrl::fixedWidth() const
{
    int32_t sum = 0;
    for (int32_t col = 0; col < m_iFixedCols; ++col)
        sum += GetColumnWidth(col);
    return sum;
}

int32_t CGridCtrl::fixedHeight() const
{
    int32_t sum = 0;
    for (int32_t row = 0; row < m_iFixedRows; ++row)
        sum += GetRowHeight(row);
    return sum;
}

// --- cell contents ---

int32_t CGridCtrl::SetItemText(int32_t row, int32_t col, const char16_t* text)
{
    CGridCellBase* cell = GetCell(row, col);
    if (!cell)
        return 0;
    cell->SetText(text);
    SetModified(1, row, col);
    Redraw();
    return 1;
}

// The text argument is not used: the cell measures what it holds. InsertRow therefore stores the
// text before it asks for the height.
T_phSize CGridCtrl::GetTextExtent(int32_t row, int32_t col, const char16_t*)
{
    CGridCellBase* cell = GetCell(row, col);
    if (!cell)
        return {};
    // Asked with a text the cell answers its measured size, as it does when given a context.
    const CDCPh measure;
    return cell->GetCellExtent(&measure);
}

// Stores the colour without asking for a paint, unlike SetItemText. With alternating row colours
// on, paintBlock replaces the colour of body and header-column cells.
int32_t CGridCtrl::SetItemBkColor(int32_t row, int32_t col, uint32_t color)
{
    CGridCellBase* cell = GetCell(row, col);
    if (!cell)
        return 0;
    cell->SetBackClr(color);
    return 1;
}

int32_t CGridCtrl::SetItemTextColor(int32_t row, int32_t col, uint32_t color)
{
    CGridCellBase* cell = GetCell(row, col);
    if (!cell)
        return 0;
    cell->SetTextClr(color);
    return 1;
}

// --- layout and scroll positions ---

void CGridCtrl::SetRect(const T_phRect& r)
{
    // The corners may come in either order; the smaller coordinates become the origin, and the
    // rectangles below all start from 0,0.
    m_ptOrigin = { static_cast<int32_t>(std::min(r.left, r.right)), static_cast<int32_t>(std::min(r.top, r.bottom)) };
    float width = r.left > r.right ? std::trunc(r.left) - r.right : r.right - r.left;
    float height = r.top > r.bottom ? std::trunc(r.top) - r.bottom : r.bottom - r.top;
    m_rectClient = { 0, 0, width, height };
    m_rectCells = m_rectHScroll = m_rectVScroll = m_rectClient;

    bool showH = m_bShowHScroll && m_pHScrollBar;
    bool showV = m_bShowVScroll && m_pVScrollBar;
    if (showH) {
        // Edges are inclusive, hence the -1. With a bottom of 200 and a button height of 16 the
        // bar takes 185 to 200, and the cell area ends at 184.
        m_rectHScroll.top = m_rectHScroll.bottom - (m_pHScrollBar->m_iButtonHeight - 1);
        if (showV)
            m_rectHScroll.right -= m_pVScrollBar->m_iButtonWidth - 1;
        m_pHScrollBar->SetRect(m_rectHScroll, true);
        m_rectCells.bottom = m_rectHScroll.top - 1;
    }
    if (showV) {
        // The cell area is not narrowed for this bar, which lies over the right end of the cells.
        // OnDraw paints the bars after the cells so that they end up on top.
        m_rectVScroll.left = m_rectVScroll.right - (m_pVScrollBar->m_iButtonWidth - 1);
        if (showH)
            m_rectVScroll.bottom -= m_pHScrollBar->m_iButtonHeight - 1;
        m_pVScrollBar->SetRect(m_rectVScroll, true);
    }
    ResetScrollBars();
}

void CGridCtrl::ResetScrollBars()
{
    // Done before the early returns, so the cached first cell is dropped even when the ranges stay
    // as they are.
    m_cellTopLeft.row = -1;
    const T_phRect& cells = m_rectCells;
    if (cells.left == cells.right || cells.top == cells.bottom)
        return;
    int32_t fixedW = fixedWidth(), fixedH = fixedHeight();
    // With no room left for body cells beside the fixed ones, the previous ranges are kept.
    if (cells.left + fixedW >= cells.right || cells.top + fixedH >= cells.bottom)
        return;

    int32_t visibleH = static_cast<int32_t>(cells.bottom) - fixedH + 1;
    int32_t totalH = 0;
    for (int32_t row = 0; row < m_iRows; ++row)
        totalH += GetRowHeight(row);
    int32_t contentH = totalH - fixedH + 1;
    int32_t vRange = 0;
    // A table only a little taller than its area (2 %) does not scroll.
    if (contentH > visibleH + static_cast<int32_t>(2.0 * contentH / 100)) {
        int32_t running = 0;
        // The range is the height of the body rows that do not fit. With a bottom of 99, a 20 high
        // title and ten body rows of 20, 80 are visible; the running sum passes 80 at the fifth
        // body row, so six rows count and the range is 120. Scrolled that far, the last four rows
        // fill the area.
        for (int32_t row = m_iFixedRows; row < m_iRows; ++row) {
            running += GetRowHeight(row);
            if (running > visibleH)
                vRange += GetRowHeight(row);
        }
    }

    int32_t visibleW = static_cast<int32_t>(cells.right) - fixedW + 1;
    int32_t totalW = 0;
    for (int32_t col = 0; col < m_iCols; ++col)
        totalW += GetColumnWidth(col);
    int32_t contentW = totalW - fixedW + 1;
    int32_t hRange = 0;
    // Columns have no 2 % tolerance: any excess width gives a range.
    if (contentW > visibleW) {
        int32_t running = 0;
        for (int32_t col = m_iFixedCols; col < m_iCols; ++col) {
            running += GetColumnWidth(col);
            if (running > visibleW)
                hRange += GetColumnWidth(col);
        }
    }

    m_iVScrollRange = vRange;
    m_iHScrollRange = hRange;
    if (m_pHScrollBar)
        m_pHScrollBar->SetRange(0, hRange, true);
    if (m_pVScrollBar)
        m_pVScrollBar->SetRange(0, vRange, true);
}

int32_t CGridCtrl::GetScrollLimit(bool horizontal)
{
    const CXScrollBar* bar = horizontal ? m_pHScrollBar.get() : m_pVScrollBar.get();
    return bar ? bar->GetRange() : 0;
}

int32_t CGridCtrl::GetScrollPos(bool horizontal) const
{
    const CXScrollBar* bar = horizontal ? m_pHScrollBar.get() : m_pVScrollBar.get();
    return bar ? bar->GetScrollPos() : 0;
}

int32_t CGridCtrl::SetScrollPos(bool horizontal, int32_t pos, bool repaint)
{
    // The cached first cell depends on the position, so it is dropped on every call.
    m_cellTopLeft.row = -1;
    CXScrollBar* bar = horizontal ? m_pHScrollBar.get() : m_pVScrollBar.get();
    if (!bar)
        return 0;
    // An axis that may overscroll keeps a position below 0 or past the range. The upper bound is
    // kept at 0 or more because std::clamp needs it to be no less than the lower one.
    if (!(horizontal ? m_bHOverscroll : m_bVOverscroll))
        pos = std::clamp(pos, 0, std::max(bar->GetRange(), 0));
    bar->SetScrollPos(pos, repaint);
    return 1;
}

CCellID CGridCtrl::GetTopleftNonFixedCell(bool force)
{
    if (m_cellTopLeft.row >= 0 && m_cellTopLeft.col >= 0 && !force)
        return m_cellTopLeft;
    // The first cell whose extent reaches past the scroll position; one that ends exactly on it is passed.
    auto first = [](int32_t position, int32_t start, int32_t count, auto size) {
        // With rows of 20, position 50 adds up 20, 40 and 60, passes 50 in the third row and
        // answers that one. Position 40 stops exactly at 40 and also answers the third row. Past
        // the end it answers count, which is not a valid index.
        int32_t index = start, sum = 0;
        while (sum < position && index < count)
            sum += size(index++);
        return sum > position ? index - 1 : index;
    };
    // An overscroll before the start counts as 0 here; computeOffsets turns the negative part into
    // a shift of the body.
    int32_t h = std::max(GetScrollPos(true), 0), v = std::max(GetScrollPos(false), 0);
    m_cellTopLeft.col = first(h, m_iFixedCols, m_iCols, [this](int32_t i) { return GetColumnWidth(i); });
    m_cellTopLeft.row = first(v, m_iFixedRows, m_iRows, [this](int32_t i) { return GetRowHeight(i); });
    return m_cellTopLeft;
}

int32_t CGridCtrl::walkUntil(bool columns, int32_t first, int32_t end, float limit, int32_t& sum) const
{
    int32_t i = first;
    for (; i < end; ++i) {
        // The caller passes in the fixed size as the starting sum, so the limit is an edge of the
        // cell area and not a length.
        sum += columns ? GetColumnWidth(i) : GetRowHeight(i);
        if (sum >= limit) {
            sum = static_cast<int32_t>(limit);
            break;
        }
    }
    return i;
}

CCellRange CGridCtrl::GetVisibleNonFixedCellRange(T_phRect* rect, bool force)
{
    CCellID tl = GetTopleftNonFixedCell(force);
    int32_t y = fixedHeight(), x = fixedWidth();
    int32_t row = walkUntil(false, tl.row, m_iRows, m_rectCells.bottom, y);
    int32_t col = walkUntil(true, tl.col, m_iCols, m_rectCells.right, x);
    if (rect)
        *rect = { 0, 0, float(x), float(y) };
    // One row and column more than the unscrolled walk found, because scrolling partway into the
    // first row uncovers more at the end. With a 20 high title, rows of 20 and a bottom of 99, the
    // walk from row 1 stops at row 4; shifted up by 10, row 5 starts at 90 and shows. An empty
    // table gives a last index of -1, so nothing is painted.
    return { tl, { std::min(row + 1, m_iRows - 1), std::min(col + 1, m_iCols - 1) } };
}

bool CGridCtrl::GetCellOrigin(int32_t row, int32_t col, T_phPoint& origin)
{
    if (!IsValid(row, col))
        return false;
    CCellID tl = GetTopleftNonFixedCell(false);
    // Only body cells can be scrolled out; fixed rows and columns always have a place.
    if ((row >= m_iFixedRows && row < tl.row) || (col >= m_iFixedCols && col < tl.col))
        return false;
    int32_t x = 0, y = 0;
    if (col < m_iFixedCols) {
        for (int32_t c = 0; c < col; ++c)
            x += GetColumnWidth(c);
    } else {
        x = fixedWidth();
        for (int32_t c = tl.col; c < col; ++c)
            x += GetColumnWidth(c);
    }
    if (row < m_iFixedRows) {
        for (int32_t r = 0; r < row; ++r)
            y += GetRowHeight(r);
    } else {
        y = fixedHeight();
        for (int32_t r = tl.row; r < row; ++r)
            y += GetRowHeight(r);
    }
    origin = { x, y };
    return true;
}

bool CGridCtrl::GetCellRect(int32_t row, int32_t col, T_phRect& rect)
{
    CGridCellBase* cell = GetCell(row, col);
    if (!cell || cell->IsCovered())
        return false;
    auto rectOf = [this](int32_t r, int32_t c, T_phRect& out) {
        T_phPoint origin;
        if (!GetCellOrigin(r, c, origin))
            return false;
        // Right and bottom are the last pixels inside the cell: a width of 50 from x 30 gives 30
        // to 79.
        out = { float(origin.x), float(origin.y), float(origin.x + GetColumnWidth(c) - 1), float(origin.y + GetRowHeight(r) - 1) };
        return true;
    };
    if (!rectOf(row, col, rect))
        return false;
    CCellCombin span = cell->GetCombin();
    if (span.rows == 0 && span.cols == 0)
        return true;
    // A span counts the cells beyond the first, so rows = 1 covers two rows. The result is the
    // union of all parts, and one part without a place makes the whole call fail.
    for (int32_t r = row; r <= row + span.rows; ++r) {
        for (int32_t c = col; c <= col + span.cols; ++c) {
            T_phRect part;
            if (!rectOf(r, c, part))
                return false;
            rect = { std::min(rect.left, part.left), std::min(rect.top, part.top), std::max(rect.right, part.right),
                std::max(rect.bottom, part.bottom) };
        }
    }
    return true;
}

bool CGridCtrl::IsCellVisible(int32_t row, int32_t col)
{
    if (!IsValid(row, col))
        return false;
    CCellID tl = GetTopleftNonFixedCell(false);
    if ((col >= m_iFixedCols && col < tl.col) || (row >= m_iFixedRows && row < tl.row))
        return false;
    // A cell counts as visible when its near edge lies before the far edge of the area, so a
    // partly cut cell qualifies. Its own size is not added, as only the cells before it decide
    // where it starts.
    int32_t x = col < m_iFixedCols ? 0 : fixedWidth();
    for (int32_t c = col < m_iFixedCols ? 0 : tl.col; c <= col; ++c) {
        if (m_rectCells.right <= x)
            return false;
        if (c < col)
            x += GetColumnWidth(c);
    }
    int32_t y = row < m_iFixedRows ? 0 : fixedHeight();
    for (int32_t r = row < m_iFixedRows ? 0 : tl.row; r <= row; ++r) {
        if (m_rectCells.bottom <= y)
            return false;
        if (r < row)
            y += GetRowHeight(r);
    }
    return true;
}

int32_t CGridCtrl::RedrawCell(int32_t row, int32_t col)
{
    // A paint is already pending otherwise; it will show the cell anyway.
    if (!m_bRedraw || !IsValid(row, col) || !IsCellVisible(row, col))
        return 0;
    T_phRect rect;
    if (!GetCellRect(row, col, rect))
        return 0;
    Redraw();
    return 1;
}

void CGridCtrl::ExpandColumnsToFit(bool includeFixed)
{
    expandToFit(true, includeFixed);
}

void CGridCtrl::ExpandRowsToFit(bool includeFixed)
{
    expandToFit(false, includeFixed);
}

void CGridCtrl::expandToFit(bool columns, bool includeFixed)
{
    int32_t count = columns ? m_iCols : m_iRows;
    phvector<int32_t>& sizes = columns ? m_arColWidths : m_arRowHeights;
    count = std::min(count, sizes.m_iCur);
    int32_t start = includeFixed ? 0 : columns ? m_iFixedCols : m_iFixedRows;
    if (start >= count)
        return;
    int32_t k = 0;
    int32_t total = 0;
    // The total includes fixed sizes even when they are not to change, so that only the space they
    // leave is shared. Sizes of 0 are not counted in k and stay hidden.
    for (int32_t i = 0; i < count; ++i) {
        total += sizes.m_pData[i];
        if (i >= start && sizes.m_pData[i] > 0)
            ++k;
    }
    if (k == 0)
        return;
    float area = columns ? m_rectCells.right - m_rectCells.left + 1 : m_rectCells.bottom - m_rectCells.top + 1;
    int32_t extra = static_cast<int32_t>(area - total);
    // Integer division leaves a remainder that goes one pixel at a time to the leading entries.
    // With 10 to spare over 3 columns each gets 3 and the first one more; with 10 too many each
    // loses 3 and the first one more.
    int32_t share = extra / k;
    for (int32_t i = start; i < count; ++i)
        if (sizes.m_pData[i] > 0)
            sizes.m_pData[i] += share;
    int32_t rest = extra < 1 ? (-extra) % k : extra - k * share;
    for (int32_t i = start; i < start + rest && i < count; ++i)
        if (sizes.m_pData[i] > 0)
            sizes.m_pData[i] += extra < 1 ? -1 : 1;
    Redraw();
    ResetScrollBars();
}

// --- painting ---

void CGridCtrl::computeOffsets()
{
    CCellID tl = GetTopleftNonFixedCell(false);
    auto offset = [](const CXScrollBar* bar, int32_t size) {
        if (!bar)
            return 0;
        // A negative position, from overscrolling at the start, is used as it is: -30 moves the
        // body down or right by 30.
        int32_t p = bar->GetScrollPos();
        if (p < 0)
            return p;
        // How far the first visible cell is scrolled past its start: at position 50 with rows of
        // 20, it is 10. The zero test avoids a division by zero for a hidden row or column.
        return size == 0 ? 0 : p % size;
    };
    m_iVOffset = offset(m_pVScrollBar.get(), GetRowHeight(tl.row));
    m_iHOffset = offset(m_pHScrollBar.get(), GetColumnWidth(tl.col));
}

void CGridCtrl::paintBlock(CDCPh& dc, const Block& block, RowColour parity, uint32_t evenColour)
{
    // Holds the last line already used, so each row starts one below it. A block that starts at 0
    // is therefore passed -1.
    int32_t bottom = block.y;
    for (int32_t row = block.firstRow; row <= block.lastRow; ++row) {
        int32_t height = GetRowHeight(row);
        if (height < 1)
            continue;
        int32_t top = bottom + 1;
        bottom = top + height - 1;
        // Rows only move downwards, so the first one below the area ends the block, while one
        // above it is merely skipped.
        if (block.clip && top > m_rectCells.bottom)
            break;
        if (block.clip && bottom < m_rectCells.top)
            continue;
        int32_t right = block.x;
        for (int32_t col = block.firstCol; col <= block.lastCol; ++col) {
            int32_t width = GetColumnWidth(col);
            if (width < 1)
                continue;
            int32_t left = right + 1;
            right = left + width - 1;
            if (block.clip && left > m_rectCells.right)
                break;
            if (block.clip && right < m_rectCells.left)
                continue;
            CGridCellBase* cell = GetCell(row, col);
            // A covered cell is painted as part of the cell that spans it.
            if (!cell || cell->IsCovered())
                continue;
            T_phRect rect { float(left), float(top), float(right), float(bottom) };
            CCellCombin span = cell->GetCombin();
            if ((span.rows || span.cols) && !GetCellRect(row, col, rect))
                continue;
            // Parity follows the absolute row index, so a row keeps its colour while scrolling.
            uint32_t rowColour = row % 2 ? m_uiColorAltRow : evenColour;
            if (parity == RowColour::BeforePaint)
                cell->SetBackClr(rowColour);
            // Inserting or deleting rows shifts the cells without telling them, so each gets its
            // current position just before it is drawn.
            cell->SetCoords(row, col);
            cell->Draw(dc, row, col, RectAddOrigin(rect), block.erase);
            // Set after drawing, the colour shows from the next paint on, whereas BeforePaint
            // shows it at once.
            if (parity == RowColour::AfterPaint)
                cell->SetBackClr(rowColour);
        }
    }
}

void CGridCtrl::OnDraw(CDCPh& dc, bool force)
{
    // Without force, nothing is painted until Redraw has set the flag again.
    if (!force && !m_bRedraw)
        return;
    uint32_t back = GetBkColor();
    if (back != kColorUnset) {
        dc.SetBrushColor(back);
        dc.FillRect(RectAddOrigin(m_rectCells));
    }

    computeOffsets();
    int32_t fixedW = fixedWidth(), fixedH = fixedHeight();
    CCellID tl = GetTopleftNonFixedCell(false);
    T_phRect visible;
    CCellRange range = GetVisibleNonFixedCellRange(&visible, false);
    int32_t lastRow = range.bottomRight.row, lastCol = range.bottomRight.col;
    RowColour parity = m_bAltRowColor ? RowColour::AfterPaint : RowColour::None;
    RowColour headerParity = m_bAltRowColor ? RowColour::BeforePaint : RowColour::None;

    int32_t bodyY = fixedH - 1 - m_iVOffset, bodyX = fixedW - 1 - m_iHOffset;
    // The order matters: the body goes first, then the header columns, the title rows and the
    // corner, so that each fixed block covers what has scrolled underneath it.
    paintBlock(dc, { tl.row, lastRow, bodyY, tl.col, lastCol, bodyX, false, true }, parity, back);
    paintBlock(dc, { tl.row, lastRow, bodyY, 0, m_iFixedCols - 1, -1, true, true }, headerParity, back);
    paintBlock(dc, { 0, m_iFixedRows - 1, -1, tl.col, lastCol, bodyX, m_bFixedErase, true }, RowColour::None, back);
    paintBlock(dc, { 0, m_iFixedRows - 1, -1, 0, m_iFixedCols - 1, -1, m_bFixedErase, false }, RowColour::None, back);

    dc.SetPenColor(GetGridLineColor());
    if (m_iGridLines == 2 || m_iGridLines == 3) {
        int32_t x = fixedW;
        for (int32_t col = tl.col; col <= lastCol; ++col) {
            int32_t width = GetColumnWidth(col);
            if (width < 1)
                continue;
            // The line falls on the last pixel of the column: after 30 of fixed width, a column of
            // 50 has its line at 79. It ends where the visible rows end, not at the bottom of the
            // area.
            x += width;
            dc.DrawLine(m_ptOrigin.x + x - 1, m_ptOrigin.y + fixedH, m_ptOrigin.x + x - 1, m_ptOrigin.y + int32_t(visible.bottom));
        }
    }
    if (m_iGridLines == 1 || m_iGridLines == 3) {
        int32_t y = fixedH;
        for (int32_t row = tl.row; row <= lastRow; ++row) {
            y += GetRowHeight(row);
            dc.DrawLine(m_ptOrigin.x + fixedW, m_ptOrigin.y + y - 1, m_ptOrigin.x + int32_t(visible.right), m_ptOrigin.y + y - 1);
        }
    }

    if (m_uiColorFrame != kColorUnset) {
        T_phRect r = RectAddOrigin(m_rectCells);
        int32_t l = int32_t(r.left), t = int32_t(r.top), rt = int32_t(r.right), b = int32_t(r.bottom);
        dc.SetPenColor(m_uiColorFrame);
        dc.MoveTo(rt + 1, t);
        dc.LineTo(l, t);
        dc.LineTo(l, b);
        dc.LineTo(rt, b);
        dc.LineTo(rt, t);
    }

    if (m_bShowHScroll && m_pHScrollBar)
        m_pHScrollBar->Draw(dc);
    if (m_pVScrollBar) {
        if (m_bShowVScroll)
            m_pVScrollBar->Draw(dc);
        // The thumb of the vertical bar is as long as the track less the range, down to one button.
        CXScrollBar& bar = *m_pVScrollBar;
        int32_t track = int32_t(bar.m_rectBar.bottom - bar.m_rectBar.top) - (bar.m_bNoArrows ? 0 : 2 * bar.m_iButtonHeight);
        // With a track of 68 and a button of 16, a range of 30 gives a thumb of 38, while a range
        // of 52 or more gives the minimum of 16.
        bar.m_iThumbLength = bar.GetRange() < track - bar.m_iButtonHeight ? track - bar.GetRange() : bar.m_iButtonHeight;
        if (m_bShowVScroll)
            bar.Draw(dc);
    }
    m_bRedraw = 0;
}
