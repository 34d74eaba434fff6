// The older intraday chart with a whole day of points (121, and the index's overlay line): one cursor move
// (the display pass: grid and cursor layers redrawn, then the three layers composed and shown at screen
// scale 2) beside a full chart redraw (drawGraphics: the lines, volume area, detail box and axes into the
// chart layer), both against the 16.7 ms frame budget, and the cursor move's share of a redraw taken in
// alternating blocks of the two. The day comes from the simulator's older intraday form.
#include "FrameBudget.h"
#include "InterleavedRatio.h"

#include "network/KAVTCRS.h"
#include "platform/foundation/ManualClock.h"
#include "platform/graphics/CGContext.h"
#include "sim/SimMarket.h"
#include "sim/SimTrend.h"
#include "stock/chartviews/KAVFSView.h"

#include <benchmark/benchmark.h>

namespace {

constexpr double kSaturday = 1768017600; // a weekend: the whole Friday is shown

struct Day {
    Day()
    {
        SimMarket market;
        SimTrend trend(market);
        SimRequest request;
        request.function = { 31000, 1 };
        request.receivedAt = kSaturday;
        chart = std::make_shared<KAVFSView>(CGRectMake(0, 0, 320, 480));
        request.parameters = SimParameters::parse(*chart->requestStringWithMFunc(31000, 1) + "&code=600000.2");
        chart->parseHQData(KAVTCRS::buildMuTableTCRSWithData(trend.answer(request).body()));
        chart->setShowCursor(true);
        screen = CGContext::bitmap(CGSizeMake(320, 480), 2);
    }
    // The finger moves one point along: the cursor goes to the next point and the view is shown again.
    void moveCursor()
    {
        chart->setCursorIndex((chart->cursorIndex() + 1) % chart->maxPoints());
        chart->drawRect(*screen);
    }

    std::shared_ptr<ManualClock> clock { ManualClock::install(kSaturday) };
    std::shared_ptr<KAVFSView> chart;
    std::unique_ptr<CGContext> screen;
};

void BM_OlderIntradayCursorMove(benchmark::State& state)
{
    Day day;
    for (auto _ : state) {
        day.moveCursor();
        benchmark::ClobberMemory();
    }
    state.counters["points"] = double(day.chart->chartHQRS()->rowsAffected());
    addBudgetCounter(state);
}
BENCHMARK(BM_OlderIntradayCursorMove)->Unit(benchmark::kMillisecond);

void BM_OlderIntradayFullRedraw(benchmark::State& state)
{
    Day day;
    for (auto _ : state) {
        day.chart->drawGraphics();
        benchmark::ClobberMemory();
    }
    addBudgetCounter(state);
}
BENCHMARK(BM_OlderIntradayFullRedraw)->Unit(benchmark::kMillisecond);

// "cursor_per_redraw": a cursor move's time over a full redraw's, measured in the same run.
void BM_OlderIntradayCursorOverRedraw(benchmark::State& state)
{
    Day day;
    for (auto _ : state)
        state.counters["cursor_per_redraw"] = interleavedRatio([&] { day.moveCursor(); }, [&] { day.chart->drawGraphics(); }, 5, 21);
}
BENCHMARK(BM_OlderIntradayCursorOverRedraw)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
