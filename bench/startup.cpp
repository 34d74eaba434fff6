// Start-up against the frame budget, each beside an empty frame drawn by the same headless host in the
// same run: launching on a fresh home up to the first drawn splash frame, and the whole start-up
// conversation (session login, push-account registration, menu download) with the simulator on loopback
// up to the first real screen. The simulator is started outside the timing, as it stands for a server
// that is already there; its advert is off for the conversation so that no countdown is timed.
#include "platform/host/HeadlessHost.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include "shell/AppDelegate.h"
#include "shell/RMQTLoginViewController.h"
#include "sim/BrokerSimulator.h"
#include "tests/support/AppHarness.h"

#include <benchmark/benchmark.h>
#include <memory>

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

void BM_StartupConversationToFirstScreen(benchmark::State& state)
{
    size_t requests = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto harness = std::make_unique<AppHarness>();
        harness->simulator().content().startupAdvertOpen = false;
        state.ResumeTiming();

        harness->launchApp();
        bool arrived = harness->waitForFirstScreen();
        auto frame = HeadlessHost::renderScreen();
        benchmark::DoNotOptimize(frame.get());

        state.PauseTiming();
        requests = harness->simulator().requests().size();
        if (!arrived)
            state.SkipWithError("the first screen did not open");
        harness.reset();
        state.ResumeTiming();
    }
    state.counters["requests"] = double(requests);
}
BENCHMARK(BM_StartupConversationToFirstScreen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}
