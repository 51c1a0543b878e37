#include "zip/deflate.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <queue>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zip/deflate_tables.h"
#include "zip/deflate_test_support.h"
#include "zip/deflater.h"
#include "zip/inflate.h"

namespace quorvel::zip {
namespace {

using testing::bytesOf;
using testing::randomBytes;
using testing::sampleText;
using testing::zlibInflate;

struct Sample {
    std::string name;
    std::vector<std::uint8_t> data;
};

std::vector<std::uint8_t> periodic(std::size_t n, std::size_t period, std::uint32_t seed) {
    const auto unit = randomBytes(period, seed);
    std::vector<std::uint8_t> data(n);
    for (std::size_t i = 0; i < n; ++i) {
        data[i] = unit[i % period];
    }
    return data;
}

// Text interrupted by random stretches, so blocks of every kind follow each other.
std::vector<std::uint8_t> mixed(std::size_t n, std::uint32_t seed) {
    std::vector<std::uint8_t> data;
    std::uint32_t part = seed;
    while (data.size() < n) {
        const auto chunk = (part % 3 == 0) ? randomBytes(20000, part) : sampleText(30000, part);
        data.insert(data.end(), chunk.begin(), chunk.end());
        ++part;
    }
    data.resize(n);
    return data;
}

std::vector<Sample> samples() {
    std::vector<Sample> s = {
        {"empty", {}},
        {"one byte", {0x7F}},
        {"two bytes", {0x00, 0xFF}},
        {"three bytes", bytesOf("abc")},
        {"four equal bytes", bytesOf("aaaa")},
        {"text 16383", sampleText(16383, 1)},
        {"text 16384", sampleText(16384, 2)},
        {"text 16385", sampleText(16385, 3)},
        {"text 65536", sampleText(65536, 4)},
        {"text 500 KB", sampleText(500000, 5)},
        {"random 65535", randomBytes(65535, 6)},
        {"random 200 KB", randomBytes(200000, 7)},
        {"zeros 300 KB", std::vector<std::uint8_t>(300000, 0)},
        {"mixed 400 KB", mixed(400000, 8)},
    };
    for (const std::size_t period : {1u, 2u, 3u, 7u, 8u, 9u, 100u, 258u, 259u, 4097u, 32767u, 32768u, 40000u}) {
        s.push_back({"period " + std::to_string(period), periodic(100000, period, static_cast<std::uint32_t>(period))});
    }
    return s;
}

TEST(DeflateTest, EmptyInputIsOneFixedBlock) {
    EXPECT_EQ(deflateRaw(std::vector<std::uint8_t>{}), (std::vector<std::uint8_t>{0x03, 0x00}));
}

// Our output must decode in zlib and in our own decoder to the same bytes, and parse strictly
// (the revision encoder reuses it).
TEST(DeflateTest, RoundTripsThroughZlibAndOurDecoder) {
    for (const auto& sample : samples()) {
        SCOPED_TRACE(sample.name);
        const auto stream = deflateRaw(sample.data);
        const auto zlib = zlibInflate(stream, sample.data.size());
        EXPECT_TRUE(zlib.ok);
        EXPECT_EQ(zlib.bytes, sample.data);
        EXPECT_EQ(zlib.consumed, stream.size());
        const auto blocks = inflateRawBlocks(stream, static_cast<std::int64_t>(sample.data.size()));
        ASSERT_TRUE(blocks.has_value());
        EXPECT_EQ(blocks->bytes, sample.data);
        EXPECT_TRUE(blocks->strict);
        if (sample.data.size() <= 3) {
            EXPECT_TRUE(blocks->matches.empty());
        }
        for (std::size_t i = 1; i < blocks->matches.size(); i += 2) {
            const std::uint32_t distance = blocks->matches[i] & 0xFFFF;
            const std::uint32_t length = blocks->matches[i] >> 16;
            ASSERT_LT(distance, 32768u) << "matches reach back at most 32,767 bytes";
            ASSERT_FALSE(length == 3 && distance > 4096) << "a far 3-byte match costs more than literals";
        }
    }
}

TEST(DeflateTest, CompressesLikeZlibDefault) {
    const auto text = sampleText(1 << 20, 9);
    const auto ours = deflateRaw(text);
    const auto zlib = testing::zlibDeflateRaw(text, 6);
    EXPECT_LT(ours.size(), zlib.size() * 11 / 10);
}

// Python's zlib module is a decoder nobody here wrote.
TEST(DeflateTest, PythonZlibDecodesOurOutput) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("quorvel_deflate_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                      "_" + std::to_string(std::rand()));
    std::filesystem::create_directories(dir);
    const auto all = samples();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const auto stream = deflateRaw(all[i].data);
        std::ofstream(dir / (std::to_string(i) + ".raw"), std::ios::binary)
            .write(reinterpret_cast<const char*>(all[i].data.data()), static_cast<std::streamsize>(all[i].data.size()));
        std::ofstream(dir / (std::to_string(i) + ".deflate"), std::ios::binary)
            .write(reinterpret_cast<const char*>(stream.data()), static_cast<std::streamsize>(stream.size()));
    }
    const std::string script =
        "import sys,zlib,glob,os\n"
        "bad=[]\n"
        "for p in glob.glob(os.path.join(sys.argv[1],'*.deflate')):\n"
        "  d=zlib.decompressobj(-15); out=d.decompress(open(p,'rb').read())\n"
        "  if out!=open(p[:-8]+'.raw','rb').read() or not d.eof or d.unused_data: bad.append(p)\n"
        "print('ok' if not bad else 'bad '+' '.join(bad))\n";
    std::ofstream(dir / "check.py") << script;
    const std::string command = "python3 '" + (dir / "check.py").string() + "' '" + dir.string() + "' 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string answer;
    if (pipe) {
        std::array<char, 4096> chunk{};
        while (fgets(chunk.data(), static_cast<int>(chunk.size()), pipe.get()) != nullptr) {
            answer += chunk.data();
        }
    }
    std::filesystem::remove_all(dir);
    if (answer.rfind("ok", 0) != 0 && answer.rfind("bad", 0) != 0) {
        GTEST_SKIP() << "python3 not available: " << answer;
    }
    EXPECT_EQ(answer, "ok\n");
}

std::vector<std::int64_t> blockTypes(const DeflateBlocks& blocks) {
    std::vector<std::int64_t> types;
    for (std::size_t i = 2; i < blocks.blocks.size(); i += 3) {
        types.push_back(blocks.blocks[i]);
    }
    return types;
}

TEST(DeflateTest, RandomBytesBecomeStoredBlocksOfOneSymbolBuffer) {
    const auto data = randomBytes(100000, 10);
    const auto blocks = inflateRawBlocks(deflateRaw(data), static_cast<std::int64_t>(data.size()));
    ASSERT_TRUE(blocks.has_value());
    EXPECT_EQ(blockTypes(*blocks), std::vector<std::int64_t>(7, 0));
    // A rare chance match makes a block cover a few more bytes than its symbols.
    for (std::size_t b = 0; b < 7; ++b) {
        EXPECT_GE(blocks->blocks[3 * b + 1], static_cast<std::int64_t>(b * 16384));
        EXPECT_LE(blocks->blocks[3 * b + 1], static_cast<std::int64_t>(b * 16384 + 100));
    }
}

TEST(DeflateTest, RunOfOneByteIsOneLiteralAndLongestMatches) {
    const std::vector<std::uint8_t> run(5000, 'x');
    const auto blocks = inflateRawBlocks(deflateRaw(run), static_cast<std::int64_t>(run.size()));
    ASSERT_TRUE(blocks.has_value());
    ASSERT_GE(blocks->matches.size(), 2u);
    EXPECT_EQ(blocks->matches[0], 1u);
    for (std::size_t i = 1; i + 2 < blocks->matches.size(); i += 2) {
        EXPECT_EQ(blocks->matches[i], 1u | (258u << 16));
    }
}

// After a full symbol buffer the next block keeps the hash chains: the repeat of the first 16 KB
// of random data is found across the block boundary.
TEST(DeflateTest, MatchesReachIntoThePreviousBlock) {
    auto data = randomBytes(20000, 11);
    data.insert(data.end(), data.begin(), data.begin() + 16000);
    const auto blocks = inflateRawBlocks(deflateRaw(data), static_cast<std::int64_t>(data.size()));
    ASSERT_TRUE(blocks.has_value());
    ASSERT_GE(blocks->blocks.size(), 6u);
    const auto secondBlock = static_cast<std::uint32_t>(blocks->blocks[4]);
    bool found = false;
    for (std::size_t i = 0; i < blocks->matches.size(); i += 2) {
        found = found || (blocks->matches[i] >= secondBlock && (blocks->matches[i + 1] & 0xFFFF) == 20000);
    }
    EXPECT_TRUE(found);
}

TEST(DeflateTest, ExactWindowDistanceIsNeverUsed) {
    // Bytes 32,768 apart repeat, but no match may reach that far back.
    const auto data = periodic(80000, 32768, 12);
    const auto blocks = inflateRawBlocks(deflateRaw(data), static_cast<std::int64_t>(data.size()));
    ASSERT_TRUE(blocks.has_value());
    for (std::size_t i = 1; i < blocks->matches.size(); i += 2) {
        ASSERT_LT(blocks->matches[i] & 0xFFFF, 32768u);
    }
}

// Reads the code lengths of a stream's first block if it is dynamic.
struct DynamicHeader {
    std::vector<int> litLens;
    std::vector<int> distLens;
};

std::optional<DynamicHeader> firstDynamicHeader(const std::vector<std::uint8_t>& stream) {
    std::size_t bit = 0;
    auto read = [&](unsigned n) {
        unsigned v = 0;
        for (unsigned i = 0; i < n; ++i, ++bit) {
            v |= ((stream[bit / 8] >> (bit % 8)) & 1u) << i;
        }
        return v;
    };
    read(1);
    if (read(2) != 2) {
        return std::nullopt;
    }
    const unsigned hlit = read(5) + 257;
    const unsigned hdist = read(5) + 1;
    const unsigned hclen = read(4) + 4;
    std::array<int, 19> clLens{};
    for (unsigned i = 0; i < hclen; ++i) {
        clLens[deflate_tables::kCodeLengthOrder[i]] = static_cast<int>(read(3));
    }
    // Canonical code -> symbol, read most significant bit first.
    std::map<std::pair<int, unsigned>, int> codes;
    unsigned code = 0;
    for (int len = 1; len <= 7; ++len) {
        for (int s = 0; s < 19; ++s) {
            if (clLens[static_cast<std::size_t>(s)] == len) {
                codes[{len, code++}] = s;
            }
        }
        code <<= 1;
    }
    std::vector<int> lens;
    while (lens.size() < hlit + hdist) {
        unsigned c = 0;
        int len = 0;
        std::map<std::pair<int, unsigned>, int>::iterator it;
        do {
            c = (c << 1) | read(1);
            ++len;
            it = codes.find({len, c});
        } while (it == codes.end() && len < 8);
        if (it == codes.end()) {
            return std::nullopt;
        }
        const int s = it->second;
        if (s < 16) {
            lens.push_back(s);
        } else if (s == 16) {
            lens.insert(lens.end(), 3 + read(2), lens.back());
        } else {
            lens.insert(lens.end(), s == 17 ? 3 + read(3) : 11 + read(7), 0);
        }
    }
    return DynamicHeader{{lens.begin(), lens.begin() + hlit}, {lens.begin() + hlit, lens.end()}};
}

TEST(DeflateTest, BlockWithoutMatchesSendsTwoOneBitDistanceCodes) {
    // A de Bruijn sequence over 16 letters: every 3-byte string occurs once, so there are no
    // matches, and 16 equally frequent letters make a dynamic block the cheapest.
    std::vector<std::uint8_t> sequence;
    std::vector<int> a(3 * 16, 0);
    std::function<void(int, int)> db = [&](int t, int p) {
        if (t > 3) {
            if (3 % p == 0) {
                for (int j = 1; j <= p; ++j) {
                    sequence.push_back(static_cast<std::uint8_t>('a' + a[static_cast<std::size_t>(j)]));
                }
            }
            return;
        }
        a[static_cast<std::size_t>(t)] = a[static_cast<std::size_t>(t - p)];
        db(t + 1, p);
        for (int j = a[static_cast<std::size_t>(t - p)] + 1; j < 16; ++j) {
            a[static_cast<std::size_t>(t)] = j;
            db(t + 1, t);
        }
    };
    db(1, 1);
    ASSERT_EQ(sequence.size(), 4096u);
    const auto stream = deflateRaw(sequence);
    const auto blocks = inflateRawBlocks(stream, static_cast<std::int64_t>(sequence.size()));
    ASSERT_TRUE(blocks.has_value());
    EXPECT_TRUE(blocks->matches.empty());
    const auto header = firstDynamicHeader(stream);
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->distLens, (std::vector<int>{1, 1}));
    EXPECT_EQ(header->litLens.size(), 257u);
}

int kraftNumerator(const std::vector<std::uint8_t>& lengths, int maxBits) {
    int sum = 0;
    for (const auto len : lengths) {
        if (len > 0) {
            sum += 1 << (maxBits - len);
        }
    }
    return sum;
}

struct HuffmanCode {
    std::uint64_t cost = 0;
    int depth = 0;
};

// Plain (unlimited) Huffman: total cost and the longest code.
HuffmanCode huffman(const std::vector<std::uint32_t>& counts) {
    using Node = std::pair<std::uint64_t, int>;  // weight, depth
    std::priority_queue<Node, std::vector<Node>, std::greater<>> queue;
    for (const auto c : counts) {
        if (c > 0) {
            queue.push({c, 0});
        }
    }
    HuffmanCode code;
    while (queue.size() > 1) {
        const Node a = queue.top();
        queue.pop();
        const Node b = queue.top();
        queue.pop();
        code.cost += a.first + b.first;
        queue.push({a.first + b.first, std::max(a.second, b.second) + 1});
    }
    code.depth = queue.empty() ? 0 : queue.top().second;
    return code;
}

TEST(DeflaterTest, LengthLimitedCodes) {
    struct Case {
        std::string name;
        std::vector<std::uint32_t> counts;
        int maxBits;
        std::vector<std::uint8_t> expected;  // empty: only check the properties
    };
    std::vector<std::uint32_t> fibonacci(30);
    fibonacci[0] = fibonacci[1] = 1;
    for (std::size_t i = 2; i < fibonacci.size(); ++i) {
        fibonacci[i] = fibonacci[i - 1] + fibonacci[i - 2];
    }
    std::vector<std::uint32_t> fibonacci19(fibonacci.begin(), fibonacci.begin() + 19);
    const std::vector<Case> cases = {
        {"no symbol", {0, 0, 0, 0}, 15, {1, 1, 0, 0}},
        {"only symbol 0", {5, 0, 0, 0}, 15, {1, 1, 0, 0}},
        {"only symbol 2", {0, 0, 9, 0}, 15, {1, 0, 1, 0}},
        {"two symbols", {0, 3, 0, 4}, 15, {0, 1, 0, 1}},
        {"uniform four", {2, 2, 2, 2}, 15, {2, 2, 2, 2}},
        {"skewed", {1, 1, 2, 4, 8}, 15, {4, 4, 3, 2, 1}},
        {"limit binds", {1, 1, 2, 4, 8}, 3, {3, 3, 3, 3, 1}},
        {"fibonacci 30 at 15 bits", fibonacci, 15, {}},
        {"fibonacci 19 at 7 bits", fibonacci19, 7, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> lengths(c.counts.size(), 99);
        Deflater::lengthLimited(c.counts.data(), static_cast<int>(c.counts.size()), c.maxBits, lengths.data());
        if (!c.expected.empty()) {
            EXPECT_EQ(lengths, c.expected);
        }
        EXPECT_LE(*std::max_element(lengths.begin(), lengths.end()), c.maxBits);
        EXPECT_EQ(kraftNumerator(lengths, c.maxBits), 1 << c.maxBits) << "the code must be complete";
    }
}

// Where the limit does not bind, package-merge is as good as plain Huffman.
TEST(DeflaterTest, LengthLimitedCodesAreOptimal) {
    std::mt19937 rng(13);
    int compared = 0;
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<std::uint32_t> counts(286);
        for (auto& c : counts) {
            c = rng() % 3 == 0 ? 0 : rng() % 1000;
        }
        std::vector<std::uint8_t> lengths(counts.size());
        Deflater::lengthLimited(counts.data(), 286, 15, lengths.data());
        std::uint64_t cost = 0;
        for (std::size_t i = 0; i < counts.size(); ++i) {
            cost += static_cast<std::uint64_t>(counts[i]) * lengths[i];
        }
        const HuffmanCode plain = huffman(counts);
        if (plain.depth <= 15) {
            EXPECT_EQ(cost, plain.cost);
            ++compared;
        } else {
            EXPECT_GE(cost, plain.cost);
        }
    }
    EXPECT_GT(compared, 40);
}

TEST(DeflaterTest, CanonicalCodesAreBitReversed) {
    // RFC 1951's example: lengths (3, 3, 3, 3, 3, 2, 4, 4) give 010 011 100 101 110 00 1110 1111.
    const std::vector<std::uint8_t> lengths = {3, 3, 3, 3, 3, 2, 4, 4};
    std::vector<std::uint16_t> codes(lengths.size());
    Deflater::canonical(lengths.data(), static_cast<int>(lengths.size()), codes.data());
    EXPECT_EQ(codes, (std::vector<std::uint16_t>{0b010, 0b110, 0b001, 0b101, 0b011, 0b00, 0b0111, 0b1111}));
}

}  // namespace
}  // namespace quorvel::zip
