// The trend drawer against the 16.7 ms frame budget at scale 2: one full frame (background, price pane
// with the area, price and average lines, volume pane, time labels, cross-hair) of a whole trading day
// in the landscape chart (568 x 320 points), for a mainland stock (121 points) and a Hong Kong one (166).
// The points come from the simulator's intraday day.
#include "FrameBudget.h"

#include "engine/CDCPhCairo.h"
#include "engine/CTreadDraw.h"
#include "platform/graphics/CGContext.h"
#include "sim/SimMarket.h"
#include "sim/SimTrend.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr double kSaturday = 1768017600; // a weekend: the whole Friday is shown

phvector<TreadData> points(bool hongKong, float& low, float& high, float& close)
{
    SimMarket market;
    size_t n = 0;
    const auto& all = market.universe().instruments();
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].classid != SimClassId::Index && (all[i].market == SimMarketId::HongKong) == hongKong) {
            n = i;
            break;
        }
    }
    SimTrend trend(market);
    SimTrend::Day day = trend.day(n, kSaturday);
    double divisor = std::pow(10.0, all[n].decimals);
    close = float(double(market.universe().quote(n, kSaturday).previousClose) / divisor);
    low = high = close;
    phvector<TreadData> result;
    for (const auto& p : day.points) {
        TreadData d;
        d.m_fPrice = float(double(p.price) / divisor);
        d.m_fAvgPrice = float(double(p.average) / divisor);
        d.m_iVolume = int32_t(p.volume);
        d.m_fPrevClose = close;
        d.m_cDecimals = int8_t(all[n].decimals);
        low = std::min(low, d.m_fPrice);
        high = std::max(high, d.m_fPrice);
        result.Add(d);
    }
    return result;
}

void BM_TrendFullFrame(benchmark::State& state)
{
    bool hongKong = state.range(0) != 0;
    CTreadDraw draw;
    draw.CreateChart();
    draw.SetStockClass(3, hongKong ? 3 : 1);
    float low = 0, high = 0, close = 0;
    auto data = points(hongKong, low, high, close);
    draw.SetPrevClose(close);
    draw.SetTrendData(data);
    float d = std::max(high - close, close - low) + close / 500;
    draw.SetPriceRange(close + d, close - d);
    auto context = CGContext::bitmap({ 568, 320 }, 2);
    CDCPhCairo backend(*context);
    draw.OnDraw({ 0, 0, 568, 320 }, &backend);
    draw.SelectAtPoint(draw.m_ChartGridPrice.GetNodeCenter(data.m_iCur / 2), 60);
    for (auto _ : state) {
        draw.OnDraw({ 0, 0, 568, 320 }, &backend);
        benchmark::ClobberMemory();
    }
    state.counters["points"] = double(data.m_iCur);
    addBudgetCounter(state);
}
BENCHMARK(BM_TrendFullFrame)->ArgName("hongkong")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
