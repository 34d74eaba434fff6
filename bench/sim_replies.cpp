// The simulator answering a quote (31000/4, thirty codes), K-line (31000/2: 320 days with MACD, 320
// five-minute bars, 320 months) and order (500/900, a limit buy of one lot) request beside the client
// taking the same reply apart (uncompress, decode), in one run. The quote and K-line answers are their
// handlers plus the compression the wire carries; the order, which needs a trade session, is the whole
// loopback round trip the app waits for. Each answer also reports its time over the decoding's
// ("x_decode", from alternating blocks of both).
#include "InterleavedRatio.h"
#include "SimTradeScene.h"

#include "network/KAVCoder.h"
#include "network/KAVTCRS.h"
#include "network/RMQTTCRS.h"
#include "platform/foundation/ManualClock.h"
#include "platform/net/HTTPClient.h"
#include "sim/BrokerSimulator.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace {

// 2026-01-05 10:30 in Beijing: an hour into the session.
constexpr double kMoment = 1767580200.0;

// The clock stands at the moment before the simulator starts.
struct AtTheMoment {
    std::shared_ptr<ManualClock> clock = ManualClock::install(kMoment);
};

// The simulator on loopback at the moment, with an application session and a trade login of the normal
// side whose cash never runs out.
struct Scene : AtTheMoment, SimTradeScene {
    Bytes post(const std::string& text) const { return SimTradeScene::post(text, 10); }
};

Scene& scene()
{
    static Scene s;
    return s;
}

SimRequest parse(const std::string& text)
{
    std::string body = "tc_service=300&tc_isunicode=1&TC_ENCRYPT=0&TC_SESSION={0123456789ABCDEF}&" + text
        + "&softName=iphone-4.0&sysVer=4.0.1&hwID=000000000000000&netaddr=&supportCompress=18";
    SimRequest request = SimRequest::decode(body, [](const std::string&) { return std::optional<std::string>(); });
    request.receivedAt = kMoment;
    return request;
}

Bytes packed(const SimReply& reply)
{
    Bytes body = reply.body();
    auto compressed = KAVCoder::compressData(body);
    return compressed ? *compressed : body;
}

// Thirty codes of the first Shanghai and Shenzhen A shares, with the quote list's fields.
std::string quoteRequest()
{
    std::string codes;
    int count = 0;
    for (const auto& i : scene().sim.market().universe().instruments()) {
        if (i.classid == SimClassId::AShare && count++ < 30)
            codes += i.code + "." + std::to_string(i.market) + "|";
    }
    return "tc_mfuncno=31000&tc_sfuncno=4&field=1|2|3|4|16|11|13|14|15|17|18|20|21|27&code=" + codes;
}

std::string kLineRequest(int type, const char* techname)
{
    return "tc_mfuncno=31000&tc_sfuncno=2&direct=1&time=0&type=" + std::to_string(type) + "&date=0&count=320&techname=" + techname
        + "&code=600000.2";
}

std::string orderText()
{
    Scene& s = scene();
    auto stock = s.sim.tradeBook().stockOfCode("600000");
    char price[32];
    std::snprintf(price, sizeof price, "%.2f", stock ? stock->price : 10.0);
    return "tc_mfuncno=500&tc_sfuncno=900&" + s.tradeSession + "&bsflag=B&price=" + price + "&qty=100&stkcode=600000&market=1&secuid="
        + s.sim.tradeBook().shareholderOf(false, "1") + "&entrust_prop=0";
}

// The client's side of a market reply and of a trade reply.
size_t decodeMarket(const Bytes& reply)
{
    auto sets = RMQTTCRS::buildMuTableRMQTTCRSWithData(KAVCoder::uncompressData(reply).value_or(Bytes()));
    benchmark::DoNotOptimize(sets.data());
    return sets.size() > 1 ? size_t(sets[1]->rowsAffected()) : sets.empty() ? 0 : size_t(sets[0]->rowsAffected());
}

size_t decodeTrade(const Bytes& reply)
{
    auto sets = KAVTCRS::buildMuTableTCRSWithData(KAVCoder::uncompressData(reply).value_or(reply));
    benchmark::DoNotOptimize(sets.data());
    return sets.empty() ? 0 : size_t(sets[0]->rowsAffected());
}

template<class Answer, class Decode>
void answerBeside(benchmark::State& state, Answer answer, Decode decode)
{
    Bytes reply = answer(); // the day's price paths are worked out once, before timing
    for (auto _ : state) {
        reply = answer();
        benchmark::DoNotOptimize(reply.data());
    }
    state.counters["reply_bytes"] = double(reply.size());
    state.counters["rows"] = double(decode(reply));
    state.counters["x_decode"] = interleavedRatio([&] { benchmark::DoNotOptimize(answer().data()); },
        [&] { benchmark::DoNotOptimize(decode(reply)); }, 5, 41);
}

template<class Decode>
void decodeAlone(benchmark::State& state, const Bytes& reply, Decode decode)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(decode(reply));
    state.counters["reply_bytes"] = double(reply.size());
}

void BM_SimulatorAnswersQuotes(benchmark::State& state)
{
    SimRequest request = parse(quoteRequest());
    answerBeside(state, [&] { return packed(scene().sim.market().quotes(request)); }, decodeMarket);
}
BENCHMARK(BM_SimulatorAnswersQuotes);

void BM_ClientDecodesQuotes(benchmark::State& state)
{
    decodeAlone(state, packed(scene().sim.market().quotes(parse(quoteRequest()))), decodeMarket);
}
BENCHMARK(BM_ClientDecodesQuotes);

void BM_SimulatorAnswersKLines(benchmark::State& state)
{
    SimKLines kLines(scene().sim.market());
    SimRequest request = parse(kLineRequest(int(state.range(0)), "MACD"));
    answerBeside(state, [&] { return packed(kLines.answer(request)); }, decodeMarket);
}
// Days, five-minute bars, months.
BENCHMARK(BM_SimulatorAnswersKLines)->Arg(0x201)->Arg(0x101)->Arg(0x401);

void BM_ClientDecodesKLines(benchmark::State& state)
{
    SimKLines kLines(scene().sim.market());
    decodeAlone(state, packed(kLines.answer(parse(kLineRequest(int(state.range(0)), "MACD")))), decodeMarket);
}
BENCHMARK(BM_ClientDecodesKLines)->Arg(0x201)->Arg(0x101)->Arg(0x401);

void BM_SimulatorAnswersOrder(benchmark::State& state)
{
    std::string text = orderText();
    answerBeside(state, [&] { return scene().post(text); }, decodeTrade);
}
BENCHMARK(BM_SimulatorAnswersOrder)->UseRealTime();

void BM_ClientDecodesOrder(benchmark::State& state)
{
    decodeAlone(state, scene().post(orderText()), decodeTrade);
}
BENCHMARK(BM_ClientDecodesOrder);

}
