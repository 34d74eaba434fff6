// One watch-list refresh of 50 rows against the 16.7 ms frame budget at scale 2: the quote reply's bytes
// (as the simulator writes them for the screen's own field list) decoded, turned into rows, the grid
// filled and laid out, and the screen drawn. "of_budget" is the share of one frame; BM_FrameBudget spends
// exactly one frame in the same run.
#include "FrameBudget.h"

#include "market/RMQTZXViewController.h"
#include "platform/foundation/AppHome.h"
#include "platform/graphics/CGContext.h"
#include "shell/AppDelegate.h"
#include "sim/RecordSetWriter.h"
#include "sim/SimMarketUniverse.h"
#include "sim/SimQuoteFields.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr size_t kRows = 50;

// The reply to the watch list's request for the first 50 Shanghai and Shenzhen instruments.
Bytes quoteReply(double time)
{
    static const SimMarketUniverse universe;
    std::vector<SimQuote> quotes;
    for (size_t i = 0; i < universe.instruments().size() && quotes.size() < kRows; ++i)
        if (universe.instruments()[i].market == 1 || universe.instruments()[i].market == 2)
            quotes.push_back(universe.quote(i, time));
    auto fields = SimQuoteFields::parseList("4|16|21|20|11|13|14|15|17|18|3|1|2");
    RecordSetWriter set;
    SimQuoteFields::write(set, *fields, universe, quotes);
    return RecordSetWriter::body({ set });
}

// The screen, its view loaded, in a home folder of its own (it reads its field lists from the
// configuration there), filled once so that fonts and pictures load outside the timing.
struct Scene {
    Scene()
    {
        ::setenv("TALVEX_HOME", home.c_str(), 1);
        AppHome::resetForTesting();
        app = AppDelegate::install();
        screen = RMQTZXViewController::make();
        screen->view()->setFrame(CGRectMake(0, 64, 320, 504));
        screen->parsResponseWithData(replies[0], 0);
    }
    ~Scene() { std::filesystem::remove_all(home); }
    bool filled() const { return screen->tableView()->rows() == int(kRows); }

    std::filesystem::path home = std::filesystem::temp_directory_path() / ("talvex-bench-" + std::to_string(::getpid()));
    bool made = std::filesystem::create_directories(home);
    std::shared_ptr<AppDelegate> app;
    std::shared_ptr<RMQTZXViewController> screen;
    // Two replies a minute apart, so every refresh shows prices that differ from the last one's.
    const Bytes replies[2] = { quoteReply(34200), quoteReply(34260) };
};

void BM_WatchListRefreshOf50RowsFromReplyToFrame(benchmark::State& state)
{
    Scene scene;
    if (!scene.filled()) {
        state.SkipWithError("the watch list filled no rows");
        return;
    }
    auto context = CGContext::bitmap({ 320, 504 }, 2);
    int tick = 0;
    for (auto _ : state) {
        scene.screen->parsResponseWithData(scene.replies[++tick % 2], 0);
        context->setFillColor(UIColor::whiteColor());
        context->fillRect(CGRectMake(0, 0, 320, 504));
        scene.screen->view()->layoutIfNeeded();
        scene.screen->view()->renderInContext(*context);
        benchmark::ClobberMemory();
    }
    addBudgetCounter(state);
}
BENCHMARK(BM_WatchListRefreshOf50RowsFromReplyToFrame)->Unit(benchmark::kMillisecond);

// The same refresh without the drawing: decoding, the rows, and the grid filled and laid out.
void BM_WatchListRefreshOf50RowsWithoutDrawing(benchmark::State& state)
{
    Scene scene;
    if (!scene.filled()) {
        state.SkipWithError("the watch list filled no rows");
        return;
    }
    int tick = 0;
    for (auto _ : state) {
        scene.screen->parsResponseWithData(scene.replies[++tick % 2], 0);
        scene.screen->view()->layoutIfNeeded();
        benchmark::ClobberMemory();
    }
    addBudgetCounter(state);
}
BENCHMARK(BM_WatchListRefreshOf50RowsWithoutDrawing)->Unit(benchmark::kMillisecond);

} // namespace
