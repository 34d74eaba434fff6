#pragma once
// The time of one piece of work over a reference's, taken in short alternating blocks of each so that
// both see the same load of a shared machine; the median of the blocks' ratios.
#include "bench/BenchMeasures.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <utility>
#include <vector>

template<class Work>
double secondsOf(int rounds, Work work)
{
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
        work();
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

template<class Work, class Reference>
double interleavedRatio(Work work, Reference reference, int rounds = 20, int blocks = 101)
{
    std::vector<double> ratios;
    for (int b = 0; b < blocks; ++b) {
        double workSeconds = secondsOf(rounds, work);
        ratios.push_back(workSeconds / secondsOf(rounds, reference));
    }
    return median(std::move(ratios));
}
