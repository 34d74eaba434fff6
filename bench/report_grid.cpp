// The report grid against the 16.7 ms frame budget at scale 2: a screen reloading a 100-row, 10-column
// grid with fresh prices (fill, measure, lay out, draw one frame), laying the filled grid out and drawing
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

// One reload as a screen does it; `tick` moves every price so no text repeats the previous load's.
void reload(RMQTTableView& grid, int tick, int rows = kRows)
{
    grid.RemoveAllContents();
    grid.appendTopTitles(kTitles);
    std::vector<UIColor> rise(kColumns, UIColor::rgb255(228, 27, 0)), fall(kColumns, UIColor::rgb255(30, 160, 60));
    char text[kColumns][32];
    for (int r = 0; r < rows; ++r) {
        double price = 5 + r * 0.37 + tick * 0.01;
        std::snprintf(text[0], 32, "%.2f", price);
        std::snprintf(text[1], 32, "%+.2f%%", (r % 9 - 4) * 1.13 + tick * 0.01);
        std::snprintf(text[2], 32, "%+.2f", (r % 9 - 4) * 0.11 + tick * 0.01);
        std::snprintf(text[3], 32, "%d", 12000 + r * 731 + tick);
        std::snprintf(text[4], 32, "%.1f万", 350.5 + r * 17.3 + tick * 0.1);
        std::snprintf(text[5], 32, "%.2f", price * 1.02);
        std::snprintf(text[6], 32, "%.2f", price * 0.98);
        std::snprintf(text[7], 32, "%.2f", price * 1.001);
        std::snprintf(text[8], 32, "%.2f", price - 0.05);
        std::snprintf(text[9], 32, "%.2f%%", 0.5 + r * 0.07 + tick * 0.01);
        std::vector<std::string> items(text, text + kColumns);
        grid.appendRowItems(items, r % 13 == 4 ? 6 : 1, kNames[r % 7], std::to_string(600000 + r), r % 3 ? rise : fall);
    }
    grid.setTitleName("名称");
    grid.SetcolumnArrayWidth();
    grid.setappendTopTitles(kTitles);
    grid.SetSortedTitle(2);
    grid.loadData();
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
        reload(*grid, tick++);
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

// How the costs grow with the rows: a ranking of 10 to 5 000 rows filled, laid out and drawn, and a
// frame scrolled through 100 or 10 000 rows that hold no new data (it should not grow at all).
void BM_GridReloadOfRows(benchmark::State& state)
{
    int rows = int(state.range(0));
    auto grid = std::make_shared<RMQTTableView>(CGRectMake(0, 0, 320, 568));
    auto context = CGContext::bitmap({ 320, 568 }, 2);
    int tick = 0;
    reload(*grid, tick++, rows);
    drawFrame(*grid, *context);
    for (auto _ : state) {
        reload(*grid, tick++, rows);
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
