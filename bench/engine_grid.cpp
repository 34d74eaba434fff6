// The engine's grid against the 16.7 ms frame budget at scale 2 on a 320 x 568 screen: a frame drawn
// while the user scrolls a quote grid of 100 and of 10 000 rows (the painter walks only the visible
// rows, so both should cost the same), and re-sorting the rows by a numeric column.
#include "FrameBudget.h"

#include "engine/CDCPhCairo.h"
#include "engine/CGridCtrl.h"
#include "engine/IDrawContainer.h"
#include "platform/foundation/TextEncoding.h"
#include "platform/graphics/CGContext.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kColumns = 12;

struct NoHost : IDrawContainer {
    void Invalidate(const T_phRect*) override { }
    int32_t GetCharSize(int32_t fontSize) override { return fontSize + 2; }
    void GetTextExtent(int32_t, const char16_t*, int32_t, int32_t& width, int32_t& height) override { width = height = 0; }
};

std::unique_ptr<CGridCtrl> quoteGrid(NoHost& host, int rows)
{
    auto grid = std::make_unique<CGridCtrl>(&host);
    grid->Create({});
    grid->SetRowCount(rows + 1);
    grid->SetColumnCount(kColumns);
    grid->SetFixedRowCount(1);
    grid->SetFixedColumnCount(1);
    for (int r = 0; r <= rows; ++r)
        grid->SetRowHeight(r, 24);
    for (int c = 0; c < kColumns; ++c)
        grid->SetColumnWidth(c, c ? 52 : 64);
    grid->m_uiColorBack = 0xffffff;
    grid->m_iGridLines = 1;
    grid->m_bShowVScroll = grid->m_bShowHScroll = 1;
    char text[32];
    for (int r = 1; r <= rows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            double value = 5 + (r * 37 % 1000) * 0.01 + c;
            if (c)
                std::snprintf(text, sizeof text, "%.2f", value);
            else
                std::snprintf(text, sizeof text, "%06d", 600000 + r);
            grid->SetItemText(r, c, utf8ToUtf16(text).c_str());
            grid->GetCell(r, c)->m_fSortValue = float(value);
            grid->SetItemTextColor(r, c, r % 3 ? 0x0000e0 : 0x00a000);
        }
    }
    grid->SetRect({ 0, 0, 320, 568 });
    return grid;
}

void BM_EngineGridScrolledFrame(benchmark::State& state)
{
    NoHost host;
    auto grid = quoteGrid(host, int(state.range(0)));
    auto context = CGContext::bitmap({ 320, 568 }, 2);
    CDCPh dc;
    int limit = grid->GetScrollLimit(false), pos = 0;
    for (auto _ : state) {
        // A finger moving the rows a little each frame.
        pos = pos + 7 > limit ? 0 : pos + 7;
        grid->SetScrollPos(false, pos, true);
        CDCPhRedraw redraw(dc, *context);
        grid->OnDraw(dc, true);
        benchmark::ClobberMemory();
    }
    addBudgetCounter(state);
}
BENCHMARK(BM_EngineGridScrolledFrame)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_EngineGridSortByNumber(benchmark::State& state)
{
    NoHost host;
    auto grid = quoteGrid(host, int(state.range(0)));
    int ascending = 1;
    for (auto _ : state) {
        grid->SortByColumn(3, ascending, 0);
        ascending = !ascending;
        benchmark::ClobberMemory();
    }
    addBudgetCounter(state);
}
BENCHMARK(BM_EngineGridSortByNumber)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
