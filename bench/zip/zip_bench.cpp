// Inflate and deflate speed of the package's own codec next to zlib (level 6, its default) on the
// same inputs. Rows come in pairs, "ours" and "zlib", per input; bytes/s counts uncompressed bytes.
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <zlib.h>

#include "zip/checksums.h"
#include "zip/deflate.h"
#include "zip/inflate.h"

namespace {

constexpr std::size_t kInputSize = 4 << 20;
constexpr int kZlibLevel = 6;

enum Input { kText = 0, kBinary = 1, kRandom = 2 };

// Markup text like a document's XML, table-like binary with short repeats, and random bytes.
const std::vector<std::uint8_t>& input(Input which) {
    static const std::vector<std::vector<std::uint8_t>> inputs = [] {
        std::mt19937 rng(42);
        std::vector<std::vector<std::uint8_t>> all(3);
        static const char* const kWords[] = {"<w:p>", "<w:r><w:t>", "</w:t></w:r>", "Quorvel ", "document ",
                                             "the ", "archive ", "of ", "\n", "1234", "  "};
        auto& text = all[kText];
        while (text.size() < kInputSize) {
            const std::string w = kWords[rng() % std::size(kWords)];
            text.insert(text.end(), w.begin(), w.end());
        }
        text.resize(kInputSize);
        auto& binary = all[kBinary];
        binary.resize(kInputSize);
        for (std::size_t i = 0; i < kInputSize; ++i) {
            binary[i] = i >= 64 && rng() % 4 != 0 ? binary[i - 1 - rng() % 64] : static_cast<std::uint8_t>(rng() % 32);
        }
        auto& random = all[kRandom];
        random.resize(kInputSize);
        for (auto& b : random) {
            b = static_cast<std::uint8_t>(rng());
        }
        return all;
    }();
    return inputs[static_cast<std::size_t>(which)];
}

std::vector<std::uint8_t> zlibDeflate(const std::vector<std::uint8_t>& data) {
    z_stream zs{};
    deflateInit2(&zs, kZlibLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    std::vector<std::uint8_t> out(deflateBound(&zs, static_cast<uLong>(data.size())));
    zs.next_in = const_cast<Bytef*>(data.data());
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

std::size_t zlibInflate(const std::vector<std::uint8_t>& stream, std::vector<std::uint8_t>& out) {
    z_stream zs{};
    inflateInit2(&zs, -15);
    zs.next_in = const_cast<Bytef*>(stream.data());
    zs.avail_in = static_cast<uInt>(stream.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    inflate(&zs, Z_FINISH);
    const std::size_t n = zs.total_out;
    inflateEnd(&zs);
    return n;
}

void report(benchmark::State& state, std::size_t inSize, std::size_t outSize) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * inSize));
    state.counters["ratio"] = static_cast<double>(outSize) / static_cast<double>(inSize);
}

void deflateOurs(benchmark::State& state) {
    const auto& data = input(static_cast<Input>(state.range(0)));
    std::size_t size = 0;
    for (auto _ : state) {
        const auto out = quorvel::zip::deflateRaw(data);
        size = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    report(state, data.size(), size);
}

void deflateZlib(benchmark::State& state) {
    const auto& data = input(static_cast<Input>(state.range(0)));
    std::size_t size = 0;
    for (auto _ : state) {
        const auto out = zlibDeflate(data);
        size = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    report(state, data.size(), size);
}

// Both decoders read the same zlib-made stream.
void inflateOurs(benchmark::State& state) {
    const auto& data = input(static_cast<Input>(state.range(0)));
    const auto stream = zlibDeflate(data);
    for (auto _ : state) {
        const auto out = quorvel::zip::inflateRawPrefix(stream, static_cast<std::int64_t>(data.size()), 0,
                                                        static_cast<std::int64_t>(data.size()));
        benchmark::DoNotOptimize(out.bytes.data());
    }
    report(state, data.size(), stream.size());
}

void inflateZlib(benchmark::State& state) {
    const auto& data = input(static_cast<Input>(state.range(0)));
    const auto stream = zlibDeflate(data);
    for (auto _ : state) {
        std::vector<std::uint8_t> out(data.size());
        benchmark::DoNotOptimize(zlibInflate(stream, out));
    }
    report(state, data.size(), stream.size());
}

void crc32Ours(benchmark::State& state) {
    const auto& data = input(kRandom);
    for (auto _ : state) {
        benchmark::DoNotOptimize(quorvel::zip::crc32(data));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}

void crc32Zlib(benchmark::State& state) {
    const auto& data = input(kRandom);
    for (auto _ : state) {
        benchmark::DoNotOptimize(::crc32(0, data.data(), static_cast<uInt>(data.size())));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}

void inputs(benchmark::internal::Benchmark* b) {
    b->ArgName("input")->Arg(kText)->Arg(kBinary)->Arg(kRandom)->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(inflateOurs)->Apply(inputs);
BENCHMARK(inflateZlib)->Apply(inputs);
BENCHMARK(deflateOurs)->Apply(inputs);
BENCHMARK(deflateZlib)->Apply(inputs);
BENCHMARK(crc32Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(crc32Zlib)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
