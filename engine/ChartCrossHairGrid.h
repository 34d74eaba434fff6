#pragma once
// Set-up shared by the chart drawers' small text grids (titles and cross-hair values): the grid is made
// the first time with the drawer as its container, then emptied and sized anew. Main thread only.
#include "engine/CGridCtrl.h"
#include "engine/IDrawContainer.h"

#include <cstdint>
#include <memory>

// Makes the grid when missing (dark cells with cyan text; a cross-hair grid gets its frame and
// background), then clears it to rows x cols without selection; false when it cannot be created or sized.
bool prepareChartGrid(std::unique_ptr<CGridCtrl>& grid, IDrawContainer* container, int32_t rows, int32_t cols,
    bool crossHair);
// Rows and columns of equal size over the grid's client rectangle.
void sizeChartGridEvenly(CGridCtrl& grid);
