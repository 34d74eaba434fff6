// The simulator's first request of a trading day, which works out the day's price path of every
// instrument it reads, against the 50 ms a first request may take ("of_target" is its share; BM_Target
// spends exactly that, for reference in the same run). Three requests: a quote of thirty A shares, the
// home page's four A-share lists, and a ranking of every instrument of every market. Each is asked of a
// simulator that has served earlier days (its oldest days' paths give way to the new one's, whose memory
// they reuse), and of a simulator just made, whose paths take fresh memory.
#include "sim/SimMarket.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

// 2026-01-05 10:30 in Beijing, a Monday: an hour into the session.
constexpr double kMoment = 1767580200.0;
constexpr double kWeek = 7 * 86400;
constexpr double kTarget = 0.050;

void addTargetCounter(benchmark::State& state)
{
    // Seconds per iteration divided by the target.
    state.counters["of_target"] = benchmark::Counter(kTarget, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Target(benchmark::State& state)
{
    for (auto _ : state) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
        while (std::chrono::steady_clock::now() < end) { }
    }
    addTargetCounter(state);
}
BENCHMARK(BM_Target)->Unit(benchmark::kMillisecond)->Iterations(5);

enum Request { Quote, HomeLists, Everything };

std::string thirtyShares(const SimMarketUniverse& universe)
{
    std::string codes;
    int count = 0;
    for (const auto& i : universe.instruments()) {
        if (i.classid == SimClassId::AShare && count++ < 30)
            codes += i.code + "." + std::to_string(i.market) + "|";
    }
    return codes;
}

// The request's answer at a moment, written out as the wire carries it.
size_t answer(const SimMarket& market, Request kind, double time)
{
    SimRequest request;
    request.receivedAt = time;
    switch (kind) {
    case Quote:
        request.parameters = SimParameters::parse("field=1|2|3|4|16|11|13|14|15|17|18|20|21|27&code=" + thirtyShares(market.universe()));
        return market.quotes(request).body().size();
    case HomeLists:
        request.parameters = SimParameters::parse("market=1|2&class=3&count=10&field=1|2|3|4|11|16|20|21|22|27|");
        return market.ranking(request).body().size();
    case Everything:
        request.parameters = SimParameters::parse("type=21&direct=1&count=100&field=1|2|3|4|16|11|17|18|21|27");
        return market.ranking(request).body().size();
    }
    return 0;
}

// A simulator just made (outside the timing) answering its first request, as in a process just started:
// every simulator made stays to the end of the run, so each one's day paths are written to memory never
// used before. It runs before the simulators that serve many days, whose memory would be reused.
void BM_FirstRequestOfANewSimulator(benchmark::State& state)
{
    static std::vector<std::unique_ptr<SimMarket>> markets;
    const auto kind = Request(state.range(0));
    size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        markets.push_back(std::make_unique<SimMarket>());
        state.ResumeTiming();
        bytes = answer(*markets.back(), kind, kMoment);
    }
    state.counters["reply_bytes"] = double(bytes);
    addTargetCounter(state);
}
BENCHMARK(BM_FirstRequestOfANewSimulator)->ArgName("request")->Arg(Quote)->Arg(HomeLists)->Arg(Everything)->Unit(benchmark::kMillisecond)->Iterations(10);

// A simulator that has served a day a week for the last forty weeks: each iteration's request is the first
// of a day one week later.
void BM_FirstRequestOfADay(benchmark::State& state)
{
    const auto kind = Request(state.range(0));
    SimMarket market;
    double time = kMoment;
    for (int week = 0; week < 40; ++week, time += kWeek)
        answer(market, kind, time);
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = answer(market, kind, time);
        time += kWeek;
    }
    state.counters["reply_bytes"] = double(bytes);
    addTargetCounter(state);
}
BENCHMARK(BM_FirstRequestOfADay)->ArgName("request")->Arg(Quote)->Arg(HomeLists)->Arg(Everything)->Unit(benchmark::kMillisecond)->Iterations(40);

}
