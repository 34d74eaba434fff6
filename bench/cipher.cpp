// Our Blowfish-CBC and session-key wrap beside OpenSSL's on the same data and key, in one run.
// OpenSSL's Blowfish and low-level RSA calls are deprecated in OpenSSL 3 but still shipped; they are
// the plainest reference, so their deprecation marks are switched off for this file.
#define OPENSSL_SUPPRESS_DEPRECATED 1

#include "bench/BenchMeasures.h"
#include "bench/InterleavedRatio.h"
#include "network/Blowfish.h"
#include "network/KAVCoder.h"
#include "network/RsaKeyFile.h"
#include "platform/foundation/Hex.h"
#include "platform/foundation/NSBundle.h"
#include "sim/SimSessionKey.h"

#include <benchmark/benchmark.h>
#include <openssl/blowfish.h>
#include <openssl/bn.h>
#include <openssl/rsa.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <vector>

namespace {

const char kKey[] = "Ab3+/xyzQRST0129";

std::vector<uint8_t> sampleData(size_t size)
{
    std::vector<uint8_t> data(size);
    for (size_t i = 0; i < size; ++i)
        data[i] = uint8_t(i * 131 + 7);
    return data;
}

void BlowfishCbcOurs(benchmark::State& state)
{
    auto data = sampleData(size_t(state.range(0)));
    std::vector<uint8_t> out(data.size());
    BlowfishContext context;
    const uint32_t zero[2] = { 0, 0 };
    blowfishSetKey(context, reinterpret_cast<const uint8_t*>(kKey), 16, zero);
    for (auto _ : state) {
        context.chain[0] = context.chain[1] = 0;
        blowfishEncryptBuffer(context, data.data(), out.data(), data.size(), BlowfishCBC);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BlowfishCbcOurs)->Arg(4096)->Arg(65536);

void BlowfishCbcOpenSsl(benchmark::State& state)
{
    auto data = sampleData(size_t(state.range(0)));
    std::vector<uint8_t> out(data.size());
    BF_KEY key;
    BF_set_key(&key, 16, reinterpret_cast<const unsigned char*>(kKey));
    for (auto _ : state) {
        unsigned char iv[8] = { };
        BF_cbc_encrypt(data.data(), out.data(), long(data.size()), &key, iv, BF_ENCRYPT);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BlowfishCbcOpenSsl)->Arg(4096)->Arg(65536);

// Decryption as a reply body is decrypted, for completeness of the CBC picture.
void BlowfishCbcDecryptOurs(benchmark::State& state)
{
    auto data = sampleData(size_t(state.range(0)));
    std::vector<uint8_t> out(data.size());
    BlowfishContext context;
    const uint32_t zero[2] = { 0, 0 };
    blowfishSetKey(context, reinterpret_cast<const uint8_t*>(kKey), 16, zero);
    for (auto _ : state) {
        context.chain[0] = context.chain[1] = 0;
        blowfishDecryptBuffer(context, data.data(), out.data(), data.size(), BlowfishCBC);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BlowfishCbcDecryptOurs)->Arg(65536);

void BlowfishCbcDecryptOpenSsl(benchmark::State& state)
{
    auto data = sampleData(size_t(state.range(0)));
    std::vector<uint8_t> out(data.size());
    BF_KEY key;
    BF_set_key(&key, 16, reinterpret_cast<const unsigned char*>(kKey));
    for (auto _ : state) {
        unsigned char iv[8] = { };
        BF_cbc_encrypt(data.data(), out.data(), long(data.size()), &key, iv, BF_DECRYPT);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BlowfishCbcDecryptOpenSsl)->Arg(65536);

// The key schedule every envelope pays (521 block encryptions).
void BlowfishKeyScheduleOurs(benchmark::State& state)
{
    BlowfishContext context;
    const uint32_t zero[2] = { 0, 0 };
    for (auto _ : state) {
        blowfishSetKey(context, reinterpret_cast<const uint8_t*>(kKey), 16, zero);
        benchmark::DoNotOptimize(context.P);
    }
}
BENCHMARK(BlowfishKeyScheduleOurs);

void BlowfishKeyScheduleOpenSsl(benchmark::State& state)
{
    BF_KEY key;
    for (auto _ : state) {
        BF_set_key(&key, 16, reinterpret_cast<const unsigned char*>(kKey));
        benchmark::DoNotOptimize(key.P);
    }
}
BENCHMARK(BlowfishKeyScheduleOpenSsl);

RsaKeyHolder shippedKey()
{
    RsaKeyHolder holder;
    loadRsaKeyFile(holder, NSBundle::mainBundle().resourcePath() + "/pubkey.bin");
    return holder;
}

// OpenSSL's raw RSA (no padding) with the same key over the same block: the five words [16][key],
// big-endian and left-padded to the modulus size.
struct OpenSslWrap {
    explicit OpenSslWrap(const RsaPublicKey& key)
    {
        auto toBn = [](const BigInt& v) {
            std::vector<uint8_t> be;
            for (size_t i = v.wordCount(); i-- > 0;)
                for (int s = 24; s >= 0; s -= 8)
                    be.push_back(uint8_t(v.word(i) >> s));
            return BN_bin2bn(be.data(), int(be.size()), nullptr);
        };
        rsa = RSA_new();
        RSA_set0_key(rsa, toBn(key.n), toBn(key.e), nullptr);
        block.assign(size_t(RSA_size(rsa)), 0);
        std::memcpy(block.data() + block.size() - 16, kKey, 16);
        block[block.size() - 17] = 16;
        out.resize(block.size());
    }
    ~OpenSslWrap() { RSA_free(rsa); }
    int wrap() { return RSA_public_encrypt(int(block.size()), block.data(), out.data(), rsa, RSA_NO_PADDING); }

    RSA* rsa { nullptr };
    std::vector<uint8_t> block, out;
};

// The public-key transform of the 16-byte session key with the shipped 1024-bit key; "x_openssl" is its
// time over OpenSSL's for the same block, taken in alternating blocks in this run.
void SessionKeyWrapOurs(benchmark::State& state)
{
    RsaKeyHolder holder = shippedKey();
    if (!holder.publicKey) {
        state.SkipWithError("pubkey.bin not found");
        return;
    }
    uint8_t out[kRsaOutputCapacity];
    size_t length = 0;
    auto wrap = [&] {
        bool ok = rsaTransformBuffer(holder, reinterpret_cast<const uint8_t*>(kKey), 16, out, sizeof out, &length);
        benchmark::DoNotOptimize(ok);
    };
    for (auto _ : state)
        wrap();
    OpenSslWrap openSsl(*holder.publicKey);
    openSsl.wrap(); // its Montgomery set-up, which OpenSSL keeps with the key, outside the timing
    state.counters["x_openssl"] = interleavedRatio(wrap, [&] { benchmark::DoNotOptimize(openSsl.wrap()); }, 10);
}
BENCHMARK(SessionKeyWrapOurs);

void SessionKeyWrapOpenSsl(benchmark::State& state)
{
    RsaKeyHolder holder = shippedKey();
    if (!holder.publicKey) {
        state.SkipWithError("pubkey.bin not found");
        return;
    }
    OpenSslWrap openSsl(*holder.publicKey);
    for (auto _ : state)
        benchmark::DoNotOptimize(openSsl.wrap());
}
BENCHMARK(SessionKeyWrapOpenSsl);

// What the session login pays in all: reading pubkey.bin, the wrap and the hex text.
void EncodePrivateKeyWithRSA(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(KAVCoder::encodePrivateKeyWithRSA());
}
BENCHMARK(EncodePrivateKeyWithRSA);

// The simulator unwrapping a login's wrapped-key text chosen by the client: the genuine one, and texts of
// every length the output room allows, of rubbish and of all ones (words above the modulus), as the
// key-file fuzz target feeds it. "worst_ms" is the slowest single text of the run in the thread's CPU
// time (a shared machine's waits left out), "worst_wall_ms" the same in wall time.
void SimulatorUnwrapsAnyText(benchmark::State& state)
{
    static const auto key = loadSimPrivateKey();
    if (!key) {
        state.SkipWithError("the simulator's key file not found");
        return;
    }
    std::vector<std::string> texts { KAVCoder::encodePrivateKeyWithRSA() };
    std::mt19937 rng(7);
    for (size_t size = 4; size <= kRsaOutputCapacity; size += 4) {
        Bytes rubbish(size), ones(size, 0xff);
        for (auto& b : rubbish)
            b = uint8_t(rng());
        texts.push_back(hexEncode(rubbish, true));
        texts.push_back(hexEncode(ones, false));
    }
    double worst = 0, worstWall = 0;
    for (auto _ : state) {
        for (const auto& text : texts) {
            auto start = std::chrono::steady_clock::now();
            double cpuStart = threadCpuMilliseconds();
            benchmark::DoNotOptimize(unwrapSessionKey(*key, text));
            worst = std::max(worst, threadCpuMilliseconds() - cpuStart);
            worstWall = std::max(worstWall, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    state.counters["texts"] = double(texts.size());
    state.counters["worst_ms"] = worst;
    state.counters["worst_wall_ms"] = worstWall;
}
BENCHMARK(SimulatorUnwrapsAnyText)->Unit(benchmark::kMillisecond);

} // namespace
