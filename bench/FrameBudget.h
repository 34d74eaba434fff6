#pragma once
// The 16.7 ms frame budget drawing benchmarks compare against: BM_FrameBudget spends exactly one
// frame, and "of_budget" on a benchmark is its share of one frame.
#include <benchmark/benchmark.h>

#include <chrono>

constexpr double kFrameBudget = 1.0 / 60;

inline void addBudgetCounter(benchmark::State& state)
{
    // Seconds per iteration divided by the budget.
    state.counters["of_budget"] = benchmark::Counter(kFrameBudget, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

inline void BM_FrameBudget(benchmark::State& state)
{
    for (auto _ : state) {
        auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(16667);
        while (std::chrono::steady_clock::now() < end) { }
    }
    addBudgetCounter(state);
}
BENCHMARK(BM_FrameBudget)->Unit(benchmark::kMillisecond)->Iterations(20);
