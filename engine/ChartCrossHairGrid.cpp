/*
 * Prepares a small text grid in two steps: prepareChartGrid creates it once and clears it on each
 * call, then sizeChartGridEvenly shares out its client area. Colours and the crossHair choice take
 * effect at creation, so a later call with another crossHair value does not restyle the grid.
 */
#include "engine/ChartCrossHairGrid.h"

bool prepareChartGrid(std::unique_ptr<CGridCtrl>& grid, IDrawContainer* container, int32_t rows, int32_t cols,
    bool crossHair)
{
    if (!grid) {
        // Built in a local pointer, so a failed Create leaves the caller's grid null and the next
        // call tries again.
        auto made = std::make_unique<CGridCtrl>(container, 0, 0, 0, 0);
        if (!made->Create({}))
            return false;
        for (CGridDefaultCell* def : { &made->m_cellDefault, &made->m_cellFixedColDef, &made->m_cellFixedRowDef,
                 &made->m_cellFixedRowColDef }) {
            def->SetBackClr(0);
            def->SetTextClr(0x00ffff);
            def->SetFormat(6);
        }
        if (crossHair) {
            made->m_uiColorFrame = 0x808080;
            made->m_uiColorBack = 0x303030;
        }
        grid = std::move(made);
    }
    grid->DeleteAllItems();
    grid->ResetSelectedRange();
    grid->m_bEnableSelection = 0;
    grid->ResetSelectedRange();
    return grid->SetColumnCount(cols) && grid->SetRowCount(rows);
}

void sizeChartGridEvenly(CGridCtrl& grid)
{
    int32_t rows = grid.GetRowCount(), cols = grid.GetColumnCount();
    auto height = static_cast<int32_t>(grid.m_rectClient.bottom - grid.m_rectClient.top);
    auto width = static_cast<int32_t>(grid.m_rectClient.right - grid.m_rectClient.left);
    // Integer division leaves a remainder unused: 100 points over 3 rows give 33 each. With no
    // rows the loop, and so the division, never runs.
    for (int32_t r = 0; r < rows; ++r)
        grid.SetRowHeight(r, (height + 1) / rows);
    for (int32_t col = 0; col < cols; ++col)
        grid.SetColumnWidth(col, (width + 1) / cols);
}
