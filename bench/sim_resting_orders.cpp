// The simulator answering a balance query (500/2) late in the session while N buy orders of the normal
// side have rested since the morning. Every trade query first deals the resting orders the market has
// come to, so its cost must not grow with how many orders rest and for how long: each order's day is
// walked once, a later query only the moments since the one before. The orders go in at 09:31, queries
// come every hour, and the measured one is asked at 14:55 with the clock standing still; each count
// also reports its time over the same query of a simulator with no order open ("x_none", from
// alternating blocks of both, whose days were walked alike).
#include "InterleavedRatio.h"
#include "SimTradeScene.h"

#include "network/KAVCoder.h"
#include "network/KAVTCRS.h"
#include "platform/foundation/ManualClock.h"
#include "platform/net/HTTPClient.h"
#include "sim/BrokerSimulator.h"
#include "sim/SimTextSet.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Monday 2026-01-05 in Beijing: the orders go in at 09:31, the query is asked at 14:55, the day closes at 15:00.
constexpr double kPlaced = 1767576660.0;
constexpr double kAsked = kPlaced + 5 * 3600 + 24 * 60;
constexpr double kClose = kPlaced + 5 * 3600 + 29 * 60;
constexpr double kHour = 3600;

// The simulator on loopback with a trade login of the normal side.
using Scene = SimTradeScene;

// An A share the market never brings down to its limit on the day: its low stays more than a tick and
// a half above the limit (a buy deals when the ask, which is above the last price, comes to its limit).
std::optional<SimTradeBook::Stock> stockNeverAtLimitDown(BrokerSimulator& sim)
{
    const auto& universe = sim.market().universe();
    for (const auto& stock : sim.tradeBook().aShares(64)) {
        const double unit = std::pow(10.0, -universe.instruments()[stock.instrument].decimals);
        const double low = static_cast<double>(universe.quote(stock.instrument, kClose).low) * unit;
        if (stock.limitDown > 0 && low > stock.limitDown + 1.5 * stock.terms.tick)
            return stock;
    }
    return std::nullopt;
}

// Two simulators walked through the same day: one with `count` buy orders resting at the limit-down
// price from 09:31, one with none; both asked the balance every hour, and standing at 14:55.
struct Day {
    explicit Day(int orders) : count(orders)
    {
        if (subject.tradeSession.empty() || none.tradeSession.empty()) {
            failure = "no trade login";
            return;
        }
        auto stock = stockNeverAtLimitDown(subject.sim);
        if (!stock) {
            failure = "no A share stays above its limit-down price all day";
            return;
        }
        const std::string order = "&bsflag=B&price=" + SimTextSet::money(stock->limitDown) + "&qty=100&stkcode=" + stock->code
            + "&market=" + stock->market + "&secuid=" + subject.sim.tradeBook().shareholderOf(false, stock->market);
        for (int i = 0; i < count; ++i) {
            const Bytes reply = subject.trade(6, order);
            const std::string number = Scene::firstCell(reply, "ordersno");
            if (number.empty()) {
                failure = "order refused: " + Scene::errorOf(reply);
                return;
            }
            placed.push_back(number);
        }
        // The day's queries before the measured one, each dealing what the market had come to by then.
        for (double t = kPlaced + kHour; t < kAsked; t += kHour) {
            clock->setNow(t);
            subject.balance();
            none.balance();
        }
        clock->setNow(kAsked);
        for (const Scene* scene : { &subject, &none }) {
            const std::string error = Scene::errorOf(scene->balance());
            if (!error.empty()) {
                failure = "balance query refused: " + error;
                return;
            }
        }
        const auto open = subject.sim.tradeBook().withAccount(false, [&](SimTradeBook::Account& account) {
            return std::count_if(account.orders.begin(), account.orders.end(), [&](const SimTradeBook::Order& o) {
                return std::find(placed.begin(), placed.end(), o.ordersNo) != placed.end() && o.dealt == 0 && o.withdrawn == 0 && !o.lapsed;
            });
        });
        if (open != count)
            failure = std::to_string(open) + " of " + std::to_string(count) + " orders still open at 14:55";
    }

    int count;
    std::shared_ptr<ManualClock> clock = ManualClock::install(kPlaced);
    Scene subject;
    Scene none;
    std::vector<std::string> placed;
    std::string failure;
};

// The day of a count, kept while one benchmark's runs ask for it; the one before stops first, so only
// one clock is installed and two simulators listen at a time.
Day& dayWith(int count)
{
    static std::unique_ptr<Day> day;
    if (!day || day->count != count) {
        day.reset();
        day = std::make_unique<Day>(count);
    }
    return *day;
}

void BM_TradeQueryWithOpenOrders(benchmark::State& state)
{
    Day& day = dayWith(int(state.range(0)));
    if (!day.failure.empty()) {
        state.SkipWithError(day.failure.c_str());
        return;
    }
    Bytes reply;
    for (auto _ : state) {
        reply = day.subject.balance();
        benchmark::DoNotOptimize(reply.data());
    }
    state.counters["reply_bytes"] = double(reply.size());
    state.counters["x_none"] = interleavedRatio([&] { benchmark::DoNotOptimize(day.subject.balance().data()); },
        [&] { benchmark::DoNotOptimize(day.none.balance().data()); }, 3, 21);
}
// Open orders of the normal side.
BENCHMARK(BM_TradeQueryWithOpenOrders)->Arg(0)->Arg(10)->Arg(50)->Arg(200)->UseRealTime()->Unit(benchmark::kMicrosecond);

}
