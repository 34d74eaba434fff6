// Decoding a realistic ranking reply (100 rows, 10 columns, Chinese names as UTF-16) against a plain
// memcpy of the same bytes in the same run, and against copying every cell's bytes once, cell by cell.
// The decode benchmarks report the ratios as "x_memcpy" and "x_cellcopy", each taken in alternating
// blocks of decodes and copies.
#include "bench/InterleavedRatio.h"
#include "network/KAVTCRS.h"
#include "network/RMQTTCRS.h"
#include "sim/RecordSetWriter.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace {

Bytes rankingReply()
{
    static const char* names[] = { "浦发银行", "平安银行", "万科Ａ", "中国石化", "贵州茅台", "招商银行", "五粮液", "格力电器" };
    RecordSetWriter w("rank");
    w.addColumn(9, "code").addColumn(101, "name");
    for (const char* field : { "latest", "change", "changeratio", "open", "high", "low", "preclose", "volume" })
        w.addColumn(102, field);
    for (int r = 0; r < 100; ++r) {
        ValueArray row(10);
        row[0] = std::to_string(600000 + r * 7);
        row[1] = names[r % 8];
        for (int c = 0; c < 8; ++c)
            row[2 + c] = 4 * (1234 + r * 31 + c * 17) + 2;
        w.addRecord(std::move(row));
    }
    return w.bytes();
}

const Bytes& reply()
{
    static const Bytes bytes = rankingReply();
    return bytes;
}

// Where the reply keeps its rows and pool (the writer lays them out this way).
struct Layout {
    size_t rows, rowLength, records, pool;
    std::vector<size_t> widths;
};

const Layout& layout()
{
    static const Layout l = [] {
        const Bytes& b = reply();
        auto at = [&](size_t p) { return static_cast<size_t>(b[p] | b[p + 1] << 8 | b[p + 2] << 16 | b[p + 3] << 24); };
        Layout out {};
        size_t fields = at(0);
        for (size_t f = 0; f < fields; ++f)
            out.widths.push_back(at(4 + f * 12 + 4));
        out.rowLength = at(4 + (fields - 1) * 12 + 8) + out.widths.back();
        out.records = at(4 + fields * 12);
        out.rows = 8 + fields * 12;
        size_t names = out.rows + out.records * out.rowLength;
        out.pool = names + 4 + at(names) + 4;
        return out;
    }();
    return l;
}

// Copies every cell's bytes once, one cell at a time: the row bytes of each cell and, for text
// cells, the pool bytes they point at.
void copyEveryCell(const Bytes& src, uint8_t* dst)
{
    const Layout& l = layout();
    size_t out = 0;
    for (size_t r = 0; r < l.records; ++r) {
        const uint8_t* row = src.data() + l.rows + r * l.rowLength;
        for (size_t c = 0, offset = 0; c < l.widths.size(); offset += l.widths[c++]) {
            std::memcpy(dst + out, row + offset, l.widths[c]);
            out += l.widths[c];
            if (c < 2) {
                uint32_t at, length;
                std::memcpy(&at, row + offset, 4);
                std::memcpy(&length, row + offset + 4, 4);
                std::memcpy(dst + out, src.data() + l.pool + at, length);
                out += length;
            }
        }
    }
}

void BM_MemcpyRankingReply(benchmark::State& state)
{
    const Bytes& src = reply();
    Bytes dst(src.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(dst.data());
        std::memcpy(dst.data(), src.data(), src.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * src.size()));
}
BENCHMARK(BM_MemcpyRankingReply);

void BM_CopyEveryCellOnce(benchmark::State& state)
{
    const Bytes& src = reply();
    Bytes dst(src.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(dst.data());
        copyEveryCell(src, dst.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyEveryCellOnce);

template<class Decode>
void decodeBenchmark(benchmark::State& state, Decode decode)
{
    const Bytes& body = reply();
    for (auto _ : state) {
        auto sets = decode(body);
        benchmark::DoNotOptimize(sets.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));

    Bytes dst(body.size());
    auto decodeOnce = [&] {
        auto sets = decode(body);
        benchmark::DoNotOptimize(sets.data());
    };
    state.counters["x_memcpy"] = interleavedRatio(decodeOnce, [&] {
        benchmark::DoNotOptimize(dst.data());
        std::memcpy(dst.data(), body.data(), body.size());
    });
    state.counters["x_cellcopy"] = interleavedRatio(decodeOnce, [&] {
        benchmark::DoNotOptimize(dst.data());
        copyEveryCell(body, dst.data());
    });
    state.counters["bytes"] = static_cast<double>(body.size());
}

void BM_DecodeRankingReplyKAVTCRS(benchmark::State& state)
{
    decodeBenchmark(state, [](const Bytes& b) { return KAVTCRS::buildMuTableTCRSWithData(b); });
}
BENCHMARK(BM_DecodeRankingReplyKAVTCRS);

void BM_DecodeRankingReplyRMQTTCRS(benchmark::State& state)
{
    decodeBenchmark(state, [](const Bytes& b) { return RMQTTCRS::buildMuTableRMQTTCRSWithData(b); });
}
BENCHMARK(BM_DecodeRankingReplyRMQTTCRS);

}
