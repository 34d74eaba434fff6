// The K-line drawer against the 16.7 ms frame budget at scale 2: one full frame (background, title
// strip, price pane with candles and three averages, lower pane, dates, cross-hair) of 1 000 candles
// in the landscape chart (568 x 320 points), with the volume pane and with the MACD pane. The records
// come from the simulator's market.
#include "FrameBudget.h"

#include "engine/CDCPhCairo.h"
#include "engine/CKLineDraw.h"
#include "platform/graphics/CGContext.h"
#include "sim/SimKLines.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kCandles = 1000;

phvector<CKLine> records()
{
    SimMarketUniverse universe;
    auto bars = SimKLines::bars(universe, *universe.find("600000", SimMarketId::Shanghai), 513, kCandles, 1781236800);
    phvector<CKLine> result;
    double ma[3] = { 0, 0, 0 }, ema12 = bars[0].close, ema26 = bars[0].close, dea = 0;
    const int periods[3] = { 5, 10, 30 };
    for (size_t i = 0; i < bars.size(); ++i) {
        const SimKLines::Bar& b = bars[i];
        for (int k = 0; k < 3; ++k) {
            ma[k] = 0;
            size_t n = std::min(i + 1, size_t(periods[k]));
            for (size_t j = i + 1 - n; j <= i; ++j)
                ma[k] += bars[j].close / double(n);
        }
        ema12 += (b.close - ema12) * 2 / 13;
        ema26 += (b.close - ema26) * 2 / 27;
        dea += (ema12 - ema26 - dea) * 2 / 10;
        if (i < size_t(SimKLines::kWarmUp))
            continue;
        CKLine r;
        r.m_fOpen = float(b.open);
        r.m_fClose = float(b.close);
        r.m_fHigh = float(b.high);
        r.m_fLow = float(b.low);
        r.m_fPrevClose = float(b.prevClose);
        r.m_cDecimals = 2;
        r.m_fMA5 = float(ma[0]);
        r.m_fMA10 = float(ma[1]);
        r.m_fMA30 = float(ma[2]);
        r.m_fIndex1 = float(2 * (ema12 - ema26 - dea));
        r.m_fIndex2 = float(ema12 - ema26);
        r.m_fIndex3 = float(dea);
        r.m_iVolume = int32_t(b.volume);
        r.m_tTime = int64_t(i) * 86400;
        result.Add(r);
    }
    return result;
}

void BM_KLineFullFrame(benchmark::State& state)
{
    resetKLineGlobalsForTesting();
    g_iShowDateTag = 1;
    CKLineDraw draw;
    draw.SetViewWidth(567);
    draw.CreateChart();
    draw.SetKLineData(records(), state.range(0) ? "MACD" : "", u"日线");
    // The whole history in one window; the zoom gestures stop at 240, the drawer does not.
    draw.m_iNodeCountPerScreen = kCandles;
    draw.m_startPos = 0;
    draw.m_bShowCurKLine = 1;
    draw.m_iCurKLine = 500;
    draw.UpdateCrossHairValues();
    auto context = CGContext::bitmap({ 568, 320 }, 2);
    CDCPhCairo backend(*context);
    for (auto _ : state) {
        draw.OnDraw({ 0, 0, 568, 330 }, &backend);
        benchmark::ClobberMemory();
    }
    addBudgetCounter(state);
}
BENCHMARK(BM_KLineFullFrame)->ArgName("macd")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
