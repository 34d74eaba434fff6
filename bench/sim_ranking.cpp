// The simulator answering a 100-row ranking request of the whole Shanghai-Shenzhen A-share block (parse
// the body, pick and sort the quotes, write the record set, compress it) beside the client taking the
// same reply apart (uncompress, decode), in one run. Both report the reply's sizes.
#include "network/KAVCoder.h"
#include "network/RMQTTCRS.h"
#include "sim/SimMarket.h"

#include <benchmark/benchmark.h>

#include <string>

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

}
