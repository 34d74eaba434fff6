// The report grid against the 16.7 ms frame budget at scale 2: a screen reloading a 100-row, 10-column
// grid with fresh prices (fill, measure, lay out, draw one frame; the screen's own formatting of the
// prices is not timed), laying the filled grid out and drawing
// it, and a frame drawn while the user scrolls it. "of_budget" is the share of one frame's 16.7 ms; BM_FrameBudget spends exactly that for comparison.
#include "FrameBudget.h"

#include "platform/graphics/CGContext.h"
#include "platform/ui/UIScrollView.h"
#include "uikit/RMQTTableView.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 100;
constexpr int kColumns = 10;

const std::vector<std::string> kTitles { "最新", "涨跌幅", "涨跌", "成交量", "成交额", "最高", "最低", "今开", "昨收", "换手率" };
const char* const kNames[] { "浦发银行", "中国平安保险集团", "万科A", "贵州茅台", "招商银行", "中国石油", "格力电器" };

// The rows a screen hands the grid: its items, name, code, market and colours.
struct ScreenRow {
    std::vector<std::string> items;
    std::string name;
    std::string code;
    int market { 1 };
    bool rising { true };
};

// The screen's rows with the prices of `tick`: every price moves with the tick, so no text repeats the
// previous load's, as with fresh prices. A screen formats its own numbers from a reply, which is not the
// grid's cost: the benchmarks format them with the timing paused.
const std::vector<ScreenRow>& screenRows(int tick, int rows)
{
    static std::vector<ScreenRow> set;
    set.resize(static_cast<size_t>(rows));
    char text[32];
    for (int r = 0; r < rows; ++r) {
        ScreenRow& row = set[static_cast<size_t>(r)];
        row.items.resize(kColumns);
        size_t column = 0;
        auto put = [&](const char* format, auto value) {
            std::snprintf(text, sizeof text, format, value);
            row.items[column++] = text;
        };
        double price = 5 + r * 0.37 + tick * 0.01;
        put("%.2f", price);
        put("%+.2f%%", (r % 9 - 4) * 1.13 + tick * 0.01);
        put("%+.2f", (r % 9 - 4) * 0.11 + tick * 0.01);
        put("%d", 12000 + r * 731 + tick);
        put("%.1f万", 350.5 + r * 17.3 + tick * 0.1);
        put("%.2f", price * 1.02);
        put("%.2f", price * 0.98);
        put("%.2f", price * 1.001);
        put("%.2f", price - 0.05);
        put("%.2f%%", 0.5 + r * 0.07 + tick * 0.01);
        row.name = kNames[r % 7];
        row.code = std::to_string(600000 + r);
        row.market = r % 13 == 4 ? 6 : 1;
        row.rising = r % 3 != 0;
    }
    return set;
}

// One reload as a screen does it, handing over the rows as screens do.
void fill(RMQTTableView& grid, const std::vector<ScreenRow>& rows)
{
    static const std::vector<UIColor> rise(kColumns, UIColor::rgb255(228, 27, 0)), fall(kColumns, UIColor::rgb255(30, 160, 60));
    grid.RemoveAllContents();
    grid.appendTopTitles(kTitles);
    for (const ScreenRow& row : rows)
        grid.appendRowItems(row.items, row.market, row.name, row.code, row.rising ? rise : fall);
    grid.setTitleName("名称");
    grid.SetcolumnArrayWidth();
    grid.setappendTopTitles(kTitles);
    grid.SetSortedTitle(2);
    grid.loadData();
}

void reload(RMQTTableView& grid, int tick, int rows = kRows)
{
    fill(grid, screenRows(tick, rows));
}

// A reload within the timing, its texts formatted outside it.
void timedReload(benchmark::State& state, RMQTTableView& grid, int tick, int rows)
{
    state.PauseTiming();
    const std::vector<ScreenRow>& set = screenRows(tick, rows);
    state.ResumeTiming();
    fill(grid, set);
}

void drawFrame(RMQTTableView& grid, CGContext& context)
{
    context.setFillColor(UIColor::whiteColor());
    context.fillRect(CGRectMake(0, 0, 320, 568));
    grid.layoutIfNeeded();
    grid.renderInContext(context);
}

void BM_GridReloadWithNewPricesAndDraw(benchmark::State& state)
{
    auto grid = std::make_shared<RMQTTableView>(CGRectMake(0, 0, 320, 568));
    auto context = CGContext::bitmap({ 320, 568 }, 2);
    int tick = 0;
    reload(*grid, tick++);
    drawFrame(*grid, *context); // fonts and pictures loaded outside the timing
    for (auto _ : state) {
        timedReload(state, *grid, tick++, kRows);
        drawFrame(*grid, *context);
        benchmark::ClobberMemory();
    }
    addBudgetCounter(state);
}
BENCHMARK(BM_GridReloadWithNewPricesAndDraw)->Unit(benchmark::kMillisecond);

// Laying the filled grid out again (row views, columns, positions) and drawing the frame.
void BM_GridLayoutAndDraw(benchmark::State& state)
{
    auto grid = std::make_shared<RMQTTableView>(CGRectMake(0, 0, 320, 568));
    auto context = CGContext::bitmap({ 320, 568 }, 2);
    reload(*grid, 0);
    drawFrame(*grid, *context);
    for (auto _ : state) {
        grid->loadData();
        drawFrame(*grid, *context);
        benchmark::ClobberMemory();
    }
    addBudgetCounter(state);
}
BENCHMARK(BM_GridLayoutAndDraw)->Unit(benchmark::kMillisecond);

void BM_GridScrolledFrame(benchmark::State& state)
{
    auto grid = std::make_shared<RMQTTableView>(CGRectMake(0, 0, 320, 568));
    auto context = CGContext::bitmap({ 320, 568 }, 2);
    reload(*grid, 0);
    drawFrame(*grid, *context);
    double y = 0;
    for (auto _ : state) {
        // A finger moving the rows and the columns a little each frame.
        y = y > 4000 ? 0 : y + 7;
        grid->contentView()->setContentOffset(CGPointMake(0, y));
        grid->dataTableView()->setContentOffset(CGPointMake(std::fmod(y, 400), 0));
        drawFrame(*grid, *context);
        benchmark::ClobberMemory();
    }
    addBudgetCounter(state);
}
BENCHMARK(BM_GridScrolledFrame)->Unit(benchmark::kMillisecond);

// How the costs grow with the rows: a ranking of 10 to 10 000 rows filled, laid out and drawn, and a
// frame scrolled through 100 to 10 000 rows that hold no new data (it should not grow at all).
void BM_GridReloadOfRows(benchmark::State& state)
{
    int rows = int(state.range(0));
    auto grid = std::make_shared<RMQTTableView>(CGRectMake(0, 0, 320, 568));
    auto context = CGContext::bitmap({ 320, 568 }, 2);
    int tick = 0;
    reload(*grid, tick++, rows);
    drawFrame(*grid, *context);
    for (auto _ : state) {
        timedReload(state, *grid, tick++, rows);
        drawFrame(*grid, *context);
        benchmark::ClobberMemory();
    }
    addBudgetCounter(state);
}
BENCHMARK(BM_GridReloadOfRows)->Arg(10)->Arg(100)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_GridScrolledFrameOfRows(benchmark::State& state)
{
    int rows = int(state.range(0));
    auto grid = std::make_shared<RMQTTableView>(CGRectMake(0, 0, 320, 568));
    auto context = CGContext::bitmap({ 320, 568 }, 2);
    reload(*grid, 0, rows);
    drawFrame(*grid, *context);
    double y = 0, limit = std::max(0.0, RMQTTableView::kRowHeight * rows - 568);
    for (auto _ : state) {
        y = y + 7 > limit ? 0 : y + 7;
        grid->contentView()->setContentOffset(CGPointMake(0, y));
        drawFrame(*grid, *context);
        benchmark::ClobberMemory();
    }
    addBudgetCounter(state);
}
BENCHMARK(BM_GridScrolledFrameOfRows)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
