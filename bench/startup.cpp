// Start-up against the frame budget, each beside an empty frame drawn by the same headless host in the
// same run: launching on a fresh home up to the first drawn splash frame, and the whole start-up
// conversation (session login, push-account registration, menu download) with the simulator on loopback
// up to the first real screen, with the disk flushes it makes (counted once the file writer has made them
// all: the screen does not wait for those it makes off the main thread). The simulator is started outside the
// timing, as it stands for a server that is already there; its advert is off for the conversation so that
// no countdown is timed.
#include "bench/BenchMeasures.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/host/HeadlessHost.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include "shell/AppDelegate.h"
#include "shell/RMQTLoginViewController.h"
#include "sim/BrokerSimulator.h"
#include "tests/support/AppHarness.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <vector>

namespace {

void BM_EmptyFrame(benchmark::State& state)
{
    AppHarness harness;
    auto window = std::make_shared<UIWindow>();
    window->setRootViewController(std::make_shared<UIViewController>());
    window->makeKeyAndVisible();
    harness.runUntilIdle();
    for (auto _ : state) {
        auto frame = HeadlessHost::renderScreen();
        benchmark::DoNotOptimize(frame.get());
    }
    state.counters["fps"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

void BM_LaunchToFirstSplashFrame(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto harness = std::make_unique<AppHarness>();
        harness->simulator();
        state.ResumeTiming();

        harness->launchApp();
        auto frame = HeadlessHost::renderScreen();
        benchmark::DoNotOptimize(frame.get());

        state.PauseTiming();
        if (!dynamic_cast<RMQTLoginViewController*>(harness->topScreen()))
            state.SkipWithError("the first frame is not the splash");
        harness.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LaunchToFirstSplashFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

double wallMilliseconds()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void BM_StartupConversationToFirstScreen(benchmark::State& state)
{
    size_t requests = 0;
    // Per start-up, so a loaded machine's outliers show as a range beside the median: the wall time and
    // the main thread's own CPU time (the rest is waiting: replies, disk flushes).
    std::vector<double> wall, mainCpu;
    uint64_t syncedWrites = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto harness = std::make_unique<AppHarness>();
        harness->simulator().content().startupAdvertOpen = false;
        state.ResumeTiming();
        const double wallStart = wallMilliseconds(), cpuStart = threadCpuMilliseconds();
        const uint64_t writesBefore = NSFileManager::syncedWriteCount();

        harness->launchApp();
        bool arrived = harness->waitForFirstScreen();
        auto frame = HeadlessHost::renderScreen();
        benchmark::DoNotOptimize(frame.get());

        wall.push_back(wallMilliseconds() - wallStart);
        mainCpu.push_back(threadCpuMilliseconds() - cpuStart);
        state.PauseTiming();
        // The writes the file writer still holds land outside the timing; they count all the same.
        NSFileManager::waitForPendingWrites();
        syncedWrites += NSFileManager::syncedWriteCount() - writesBefore;
        requests = harness->simulator().requests().size();
        if (!arrived)
            state.SkipWithError("the first screen did not open");
        harness.reset();
        state.ResumeTiming();
    }
    state.counters["requests"] = double(requests);
    state.counters["synced_writes"] = wall.empty() ? 0 : double(syncedWrites) / double(wall.size());
    state.counters["wall_median_ms"] = median(wall);
    state.counters["wall_min_ms"] = wall.empty() ? 0 : *std::min_element(wall.begin(), wall.end());
    state.counters["wall_max_ms"] = wall.empty() ? 0 : *std::max_element(wall.begin(), wall.end());
    state.counters["main_cpu_median_ms"] = median(mainCpu);
}
BENCHMARK(BM_StartupConversationToFirstScreen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}
