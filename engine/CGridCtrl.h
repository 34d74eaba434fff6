#pragma once
// The engine's table: cells (CGridCell) in rows of their own heights and columns of their own widths,
// leading fixed title rows and header columns that never scroll, two painted scroll bars, a focus cell
// and a selection, painted into a CDCPh. Everything it stores is in grid coordinates (0,0 = its own
// top-left corner) and is moved by the origin only when painted. It reaches its host only through
// IDrawContainer and its owner only through CGridCtrlCB; it owns its cells, rows and bars.
// Main thread only.
#include "engine/CDCPh.h"
#include "engine/CGridCtrlCB.h"
#include "engine/CGridDefaultCell.h"
#include "engine/CXScrollBar.h"
#include "engine/ICoorTrans.h"
#include "engine/IScrollBarCallback.h"
#include "engine/PhTypes.h"
#include "engine/phvector.h"

#include <cstdint>
#include <memory>

class IDrawContainer;

// A block of cells by its top-left and bottom-right cells.
struct CCellRange {
    CCellID topLeft;
    CCellID bottomRight;
};

// Orders two cells for a sort; the user value is handed through.
using PFNCELLCOMPARE = int32_t (*)(const CGridCellBase* a, const CGridCellBase* b, intptr_t user);

// Compares the cells' texts; 0 when either is missing.
int32_t compareCellText(const CGridCellBase* a, const CGridCellBase* b, intptr_t user);
// Compares the cells' numeric sort keys; 0 when either is missing.
int32_t compareCellValue(const CGridCellBase* a, const CGridCellBase* b, intptr_t user);

class CGridCtrl : public IScrollBarCallback, public ICoorTrans {
public:
    using CellRow = phvector<std::unique_ptr<CGridCellBase>>;

    CGridCtrl(IDrawContainer* container, int32_t rows = 0, int32_t cols = 0, int32_t fixedRows = 0, int32_t fixedCols = 0);
    ~CGridCtrl() override;
    CGridCtrl(const CGridCtrl&) = delete;
    CGridCtrl& operator=(const CGridCtrl&) = delete;

    // Scroll commands by scroll code; the owner hears of each one.
    void OnHScroll(int32_t code) override;
    void OnVScroll(int32_t code) override;
    // The range of the horizontal (true) or vertical bar; 0 before Create.
    virtual int32_t GetScrollLimit(bool horizontal);
    T_phRect RectAddOrigin(const T_phRect& rect) const override;
    T_phRect RectSubOrigin(const T_phRect& rect) const override;
    void PointAddOrigin(T_phPoint& point) const override;
    void PointSubOrigin(T_phPoint& point) const override;
    virtual uint32_t GetBkColor() const { return m_uiColorBack; }
    virtual uint32_t GetFlashColor() const { return m_uiColorFlash; }
    virtual uint32_t GetSelBkColor() const { return m_uiColorSelBack; }
    virtual uint32_t GetGridLineColor() const { return m_uiColorGridLine; }
    // Spreads the spare width of the cell area over the columns of positive width.
    virtual void ExpandColumnsToFit(bool includeFixed);
    virtual void ExpandRowsToFit(bool includeFixed);
    // A press in a title row when no owner callback is set: sorts by the column when sorting on click.
    virtual void OnFixedRowClick(const CCellID& cell, const T_phPoint& point);
    virtual void OnFixedColumnClick(const CCellID& cell, const T_phPoint& point);
    virtual std::unique_ptr<CGridCellBase> CreateCell(int32_t row, int32_t col);
    virtual void DestroyCell(int32_t row, int32_t col);
    // Paints the visible cells, grid lines, frame and bars when forced or when something changed.
    virtual void OnDraw(CDCPh& dc, bool force);

    int32_t Create(const T_phRect& rect);
    void SetRect(const T_phRect& rect);
    void SetCallback(CGridCtrlCB* callback) { m_pCallback = callback; }

    int32_t GetRowCount() const { return m_iRows; }
    int32_t GetColumnCount() const { return m_iCols; }
    int32_t GetFixedRowCount() const { return m_iFixedRows; }
    int32_t GetFixedColumnCount() const { return m_iFixedCols; }
    int32_t SetRowCount(int32_t count);
    int32_t SetColumnCount(int32_t count);
    int32_t SetFixedRowCount(int32_t count);
    int32_t SetFixedColumnCount(int32_t count);
    int32_t DeleteAllItems();
    // Answers the new row's index, or -1 when `before` lies in the fixed rows or past the last row.
    int32_t InsertRow(const char16_t* text, int32_t before = -1);
    int32_t DeleteRow(int32_t row);
    int32_t DeleteNonFixedRows();
    int32_t SetRowHeight(int32_t row, int32_t height);
    int32_t SetColumnWidth(int32_t col, int32_t width);
    int32_t GetRowHeight(int32_t row) const;
    int32_t GetColumnWidth(int32_t col) const;

    // The cell at (row, col), or nullptr outside the counts.
    CGridCellBase* GetCell(int32_t row, int32_t col) const;
    // The default cell for cells with those fixed bits.
    CGridDefaultCell* GetDefaultCell(bool fixedRow, bool fixedCol);
    bool IsValid(int32_t row, int32_t col) const { return row >= 0 && row < m_iRows && col >= 0 && col < m_iCols; }
    bool IsValid(const CCellID& cell) const { return IsValid(cell.row, cell.col); }

    int32_t SetItemText(int32_t row, int32_t col, const char16_t* text);
    T_phSize GetTextExtent(int32_t row, int32_t col, const char16_t* text);
    int32_t SetItemBkColor(int32_t row, int32_t col, uint32_t color);
    int32_t SetItemTextColor(int32_t row, int32_t col, uint32_t color);
    int32_t SetItemState(int32_t row, int32_t col, uint32_t state);
    uint32_t GetItemState(int32_t row, int32_t col) const;

    int32_t GetScrollPos(bool horizontal) const;
    // Clamps to 0 .. range unless the axis may overscroll.
    int32_t SetScrollPos(bool horizontal, int32_t pos, bool repaint);
    CCellID GetTopleftNonFixedCell(bool force);
    CCellRange GetVisibleNonFixedCellRange(T_phRect* rect, bool force);
    CCellRange GetVisibleFixedColumnRange(T_phRect* rect, bool force);
    // Where the cell starts in grid coordinates, without the scroll offsets; false when it is scrolled out.
    bool GetCellOrigin(int32_t row, int32_t col, T_phPoint& origin);
    bool GetCellRect(int32_t row, int32_t col, T_phRect& rect);
    bool IsCellVisible(int32_t row, int32_t col);
    int32_t RedrawCell(int32_t row, int32_t col);
    void Redraw();
    void ResetScrollBars();

    CCellID GetCellFromPt(const T_phPoint& point, bool allowFixed);
    T_phPoint PointInCell(int32_t row, int32_t col, const T_phPoint& point);
    // A press in grid coordinates; 1 after a press on a body row.
    int32_t OnTouchDown(const T_phPoint& point);
    // Answers the previous focus; a focus in the fixed area moves to the first body row or column.
    CCellID SetFocusCell(CCellID cell);
    CCellID GetFocusCell() const { return m_cellFocus; }
    void SetSelectedRange(int32_t firstRow, int32_t firstCol, int32_t lastRow, int32_t lastCol, int32_t unused, bool select);
    void ResetSelectedRange();
    void SelectAllCells();
    void SelectColumns(const CCellID& cell, bool select);
    void SelectRows(const CCellID& cell, bool select);
    void SelectCells(const CCellID& cell, bool select);
    // 0 all cells, 1 columns, 2 rows, 3 one cell.
    void SelectByType(const CCellID& cell, int32_t type);
    void SetListMode(int32_t flag);
    void SetModified(int32_t flag, int32_t row, int32_t col);
    void SetSortColumn(int32_t col);
    void SetSortMark(int32_t col);
    int32_t SortByColumn(int32_t col, int32_t ascending, intptr_t user);
    int32_t SortItems(PFNCELLCOMPARE compare, int32_t col, int32_t ascending, intptr_t user);

    T_phPoint m_ptOrigin;
    T_phRect m_rectCells;
    T_phRect m_rectClient;
    T_phRect m_rectHScroll;
    T_phRect m_rectVScroll;
    int32_t m_bCreated { 0 };
    uint32_t m_uiColorSelBack { kColorUnset };
    uint32_t m_uiColorBack { kColorUnset };
    uint32_t m_uiColorGridLine { 0x0000b0 };
    uint32_t m_uiColorFlash { 0xff0000 };
    uint32_t m_uiColorText;
    uint32_t m_uiColorCellBack;
    uint32_t m_uiColorFixedBack;
    int32_t m_iGridLines { 0 }; // 1 horizontal, 2 vertical, 3 both
    int32_t m_bModified { 0 };
    int32_t m_bListMode { 1 };
    int32_t m_bSingleRowSelection { 1 };
    int32_t m_bSingleColSelection { 1 };
    int32_t m_bRedraw { 1 };
    int32_t m_bEnableSelection { 1 };
    int32_t m_bFixedColumnSelection { 1 };
    int32_t m_bSortOnClick { 0 };
    int32_t m_bTrackFocusHeaders { 1 };
    int32_t m_bDrawFocusFrame { 1 };
    int32_t m_bFocusBox3D { 0 };
    int32_t m_bInvertFocusText { 0 };
    uint32_t m_uiColorFrame { kColorUnset };
    int32_t m_iRows { 0 };
    int32_t m_iFixedRows { 0 };
    int32_t m_iCols { 0 };
    int32_t m_iFixedCols { 0 };
    phvector<int32_t> m_arRowHeights;
    phvector<int32_t> m_arColWidths;
    int32_t m_iVScrollRange { 0 };
    int32_t m_iHScrollRange { 0 };
    CGridDefaultCell m_cellDefault;
    CGridDefaultCell m_cellFixedColDef;
    CGridDefaultCell m_cellFixedRowDef;
    CGridDefaultCell m_cellFixedRowColDef;
    phvector<std::unique_ptr<CellRow>> m_arRows;
    CCellID m_cellPressed;
    CCellID m_cellSelStart;
    CCellID m_cellFocus;
    CCellID m_cellTopLeft; // cache; (-1,-1) = to be recomputed
    phvector<CCellID> m_arSelected;
    int32_t m_iVOffset { 0 };
    int32_t m_iHOffset { 0 };
    int32_t m_bHOverscroll { 0 };
    int32_t m_bVOverscroll { 1 };
    int32_t m_bAltRowColor { 0 };
    uint32_t m_uiColorAltRow { kColorUnset };
    bool m_bFixedErase { false };
    int32_t m_bSortAscending { 1 };
    int32_t m_iSortColumn { -1 };
    PFNCELLCOMPARE m_pfnCompare { nullptr };
    std::unique_ptr<CXScrollBar> m_pHScrollBar;
    int32_t m_bShowHScroll { 0 };
    std::unique_ptr<CXScrollBar> m_pVScrollBar;
    int32_t m_bShowVScroll { 0 };
    CGridCtrlCB* m_pCallback { nullptr };
    IDrawContainer* m_pDrawContainer { nullptr };

private:
    void InitDefaultCells();
    void Invalidate();
    int32_t fixedWidth() const;
    int32_t fixedHeight() const;
    void computeOffsets();
    void refixCell(CGridCellBase* cell, bool fixing, uint32_t axisBit, bool fixedOnOtherAxis);
    // Adds the sizes of rows (or columns) first .. end - 1 to sum until it reaches limit, where it is
    // cut; answers the index the walk stopped at (end when it never reached the limit).
    int32_t walkUntil(bool columns, int32_t first, int32_t end, float limit, int32_t& sum) const;
    void scroll(bool horizontal, int32_t code);
    bool isOnScreen(int32_t row, int32_t col, const CCellRange& body, const CCellRange& headers) const;
    void swapRows(int32_t a, int32_t b);
    void quickSort(PFNCELLCOMPARE compare, int32_t col, int32_t low, int32_t high, bool ascending, intptr_t user);
    void expandToFit(bool columns, bool includeFixed);
    // Paints one block of cells whose first row starts below y and first column right of x.
    struct Block {
        int32_t firstRow, lastRow, y;
        int32_t firstCol, lastCol, x;
        bool erase;
        bool clip;
    };
    enum class RowColour { None, AfterPaint, BeforePaint };
    void paintBlock(CDCPh& dc, const Block& block, RowColour parity, uint32_t evenColour);
};
