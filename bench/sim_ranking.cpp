// The simulator answering a 100-row ranking request of the whole Shanghai-Shenzhen A-share block (parse
// the body, pick and sort the quotes, write the record set, compress it) beside the client taking the
// same reply apart (uncompress, decode), in one run. Both report the reply's sizes. Then the simulator
// answering quote requests over HTTP on loopback, one client after another and four at once: the
// median and the 90th percentile of the replies' wall times.
#include "network/KAVCoder.h"
#include "network/KAVTCRS.h"
#include "network/RMQTTCRS.h"
#include "platform/net/HTTPClient.h"
#include "sim/BrokerSimulator.h"
#include "sim/SimMarket.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

// 2026-01-05 10:30 in Beijing: an hour into the session.
constexpr double kMoment = 1767580200.0;

const std::string& requestBody()
{
    static const std::string body = "tc_service=300&tc_isunicode=1&TC_ENCRYPT=0&TC_SESSION={0123456789ABCDEF}"
                                    "&tc_mfuncno=31000&tc_sfuncno=12&market=1|2&class=3&type=21&offset=0&count=100"
                                    "&direct=1&field=1|2|3|4|16|11|21|21&softName=iphone-4.0&sysVer=4.0.1"
                                    "&hwID=000000000000000&netaddr=&supportCompress=18";
    return body;
}

SimMarket& market()
{
    static SimMarket m;
    return m;
}

SimRequest parse()
{
    SimRequest request = SimRequest::decode(requestBody(), [](const std::string&) { return std::optional<std::string>(); });
    request.receivedAt = kMoment;
    return request;
}

Bytes answer()
{
    Bytes body = market().ranking(parse()).body();
    auto packed = KAVCoder::compressData(body);
    return packed ? *packed : body;
}

void BM_SimulatorAnswersRanking(benchmark::State& state)
{
    Bytes reply = answer(); // the day's price paths are worked out once, before timing
    for (auto _ : state) {
        reply = answer();
        benchmark::DoNotOptimize(reply.data());
    }
    state.counters["reply_bytes"] = double(reply.size());
    state.counters["plain_bytes"] = double(market().ranking(parse()).body().size());
}
BENCHMARK(BM_SimulatorAnswersRanking);

void BM_ClientDecodesRanking(benchmark::State& state)
{
    const Bytes reply = answer();
    size_t rows = 0;
    for (auto _ : state) {
        auto plain = KAVCoder::uncompressData(reply);
        auto sets = RMQTTCRS::buildMuTableRMQTTCRSWithData(plain.value_or(Bytes()));
        rows = sets.empty() ? 0 : size_t(sets[0]->rowsAffected());
        benchmark::DoNotOptimize(sets.data());
    }
    state.counters["rows"] = double(rows);
    state.counters["reply_bytes"] = double(reply.size());
}
BENCHMARK(BM_ClientDecodesRanking);

std::string commonTail() { return "&softName=iphone-4.0&sysVer=4.0.1&hwID=000000000000000&netaddr=&supportCompress=18"; }

HTTPResponse post(const BrokerSimulator& sim, const std::string& body)
{
    return HTTPClient::synchronousPost("http://" + sim.address() + "/", Bytes(body.begin(), body.end()),
        { { "User-Agent", "KAV-IPhone 1.0" } }, 30);
}

// A session for the quote requests, opened by the session login as the client does it.
std::string login(const BrokerSimulator& sim)
{
    // Asked uncompressed, so that the reply decodes as it comes.
    auto reply = post(sim, "tc_service=300&tc_isunicode=1&TC_ENCRYPT=0&TC_MFUNCNO=100&TC_SFUNCNO=1&userKey="
            + KAVCoder::encodePrivateKeyWithRSA() + "&loginType=0&softName=iphone-4.0&sysVer=4.0.1&hwID=000000000000000&netaddr=");
    auto sets = KAVTCRS::buildMuTableTCRSWithData(reply.body);
    if (sets.empty() || sets[0]->isError())
        return "";
    sets[0]->fetchFirst();
    return sets[0]->toStringWithFieldName("session").value_or("");
}

// Wall milliseconds of each of `count` quote requests, sent one after another.
std::vector<double> replyTimes(const BrokerSimulator& sim, const std::string& session, int count)
{
    const std::string body = "tc_service=300&tc_isunicode=1&TC_ENCRYPT=0&TC_SESSION={" + session
        + "}&tc_mfuncno=31000&tc_sfuncno=4&code=600000.1|000001.2|600036.1|000002.2&field=1|2|3|4|16|11"
        + commonTail();
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        auto start = std::chrono::steady_clock::now();
        auto reply = post(sim, body);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (reply.statusCode != 200)
            times.back() = 1e9;
    }
    return times;
}

double percentile(std::vector<double> times, double share)
{
    if (times.empty())
        return 0;
    size_t at = std::min(times.size() - 1, size_t(share * double(times.size())));
    std::nth_element(times.begin(), times.begin() + long(at), times.end());
    return times[at];
}

void BM_SimulatorRepliesOnLoopback(benchmark::State& state)
{
    BrokerSimulator sim;
    if (!sim.start()) {
        state.SkipWithError("the simulator could not listen");
        return;
    }
    std::string session = login(sim);
    if (session.empty()) {
        state.SkipWithError("no session");
        return;
    }
    int clients = int(state.range(0));
    replyTimes(sim, session, 5); // the day's price paths, outside the timing
    std::vector<double> all;
    for (auto _ : state) {
        std::vector<std::vector<double>> times(static_cast<size_t>(clients));
        std::vector<std::thread> threads;
        for (int c = 0; c < clients; ++c)
            threads.emplace_back([&, c] { times[size_t(c)] = replyTimes(sim, session, 25); });
        for (auto& thread : threads)
            thread.join();
        for (auto& t : times)
            all.insert(all.end(), t.begin(), t.end());
    }
    state.counters["median_ms"] = percentile(all, 0.5);
    state.counters["p90_ms"] = percentile(all, 0.9);
    sim.stop();
}
BENCHMARK(BM_SimulatorRepliesOnLoopback)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);

}
