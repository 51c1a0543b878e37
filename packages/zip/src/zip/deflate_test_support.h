#pragma once

// Helpers for the codec tests: hand-built DEFLATE bits, sample data and zlib as a reference.

#include <array>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

#include <zlib.h>

namespace quorvel::zip::testing {

// Writes DEFLATE bits: plain values least significant bit first, Huffman codes most significant first.
class BitWriter {
public:
    BitWriter& bits(std::uint32_t value, unsigned count) {
        for (unsigned i = 0; i < count; ++i) {
            bit((value >> i) & 1u);
        }
        return *this;
    }
    BitWriter& code(std::uint32_t value, unsigned length) {
        for (unsigned i = length; i-- > 0;) {
            bit((value >> i) & 1u);
        }
        return *this;
    }
    // Fixed-Huffman literal/length symbol (RFC 1951 3.2.6).
    BitWriter& fixedSymbol(unsigned symbol) {
        if (symbol < 144) {
            return code(0x30 + symbol, 8);
        }
        if (symbol < 256) {
            return code(0x190 + symbol - 144, 9);
        }
        if (symbol < 280) {
            return code(symbol - 256, 7);
        }
        return code(0xC0 + symbol - 280, 8);
    }
    BitWriter& fixedDistance(unsigned code5) { return code(code5, 5); }
    BitWriter& align() {
        while (count_ % 8 != 0) {
            bit(0);
        }
        return *this;
    }
    std::vector<std::uint8_t> bytes() const { return bytes_; }
    std::size_t bitCount() const { return count_; }

private:
    void bit(unsigned b) {
        if (count_ % 8 == 0) {
            bytes_.push_back(0);
        }
        bytes_.back() = static_cast<std::uint8_t>(bytes_.back() | (b << (count_ % 8)));
        ++count_;
    }
    std::vector<std::uint8_t> bytes_;
    std::size_t count_ = 0;
};

inline std::vector<std::uint8_t> randomBytes(std::size_t n, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> bytes(n);
    for (auto& b : bytes) {
        b = static_cast<std::uint8_t>(rng());
    }
    return bytes;
}

// Markup-like text with long and short repeats, as in the documents the package handles.
inline std::vector<std::uint8_t> sampleText(std::size_t n, std::uint32_t seed) {
    static const char* const kWords[] = {"<w:p>", "<w:r><w:t>", "</w:t></w:r>", "Quorvel ", "document ", "the ",
                                         "archive ",  "of ",        "\n",          "1234",    "  ",        "é"};
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> text;
    text.reserve(n);
    while (text.size() < n) {
        const std::string word = kWords[rng() % std::size(kWords)];
        text.insert(text.end(), word.begin(), word.end());
        if (rng() % 16 == 0) {
            text.push_back(static_cast<std::uint8_t>(rng()));
        }
    }
    text.resize(n);
    return text;
}

inline std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// zlib's raw DEFLATE encoding (windowBits -15) at a level and strategy.
inline std::vector<std::uint8_t> zlibDeflateRaw(std::span<const std::uint8_t> data, int level,
                                                int strategy = Z_DEFAULT_STRATEGY, int windowBits = -15) {
    z_stream zs{};
    deflateInit2(&zs, level, Z_DEFLATED, windowBits, 8, strategy);
    std::vector<std::uint8_t> out(deflateBound(&zs, static_cast<uLong>(data.size())) + 64);
    zs.next_in = const_cast<Bytef*>(data.data());
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

struct ZlibInflated {
    bool ok = false;
    std::vector<std::uint8_t> bytes;
    std::size_t consumed = 0;
};

// zlib's decoding of one stream (raw with windowBits -15, zlib 15, gzip 31).
inline ZlibInflated zlibInflate(std::span<const std::uint8_t> data, std::size_t maxOutput, int windowBits = -15) {
    ZlibInflated result;
    z_stream zs{};
    if (inflateInit2(&zs, windowBits) != Z_OK) {
        return result;
    }
    result.bytes.resize(maxOutput + 1);
    zs.next_in = const_cast<Bytef*>(data.data());
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = result.bytes.data();
    zs.avail_out = static_cast<uInt>(result.bytes.size());
    const int rc = inflate(&zs, Z_FINISH);
    result.ok = rc == Z_STREAM_END;
    result.bytes.resize(zs.total_out);
    result.consumed = zs.total_in;
    inflateEnd(&zs);
    return result;
}

// One dynamic block: literal 'a' (1 bit), end of block and length 3 (2 bits each), and a single
// one-bit distance code; the code-length code is complete or not. Decodes to "aaaa".
inline std::vector<std::uint8_t> singleDistanceCodeBlock(bool completeCodeLengthCode, bool final = true) {
    BitWriter w;
    w.bits(final ? 1 : 0, 1).bits(2, 2).bits(1, 5).bits(0, 5).bits(14, 4);  // 258 lit/len codes, 1 distance, 18 CL codes
    // Code-length code lengths in the sending order 16 17 18 0 8 7 9 6 10 5 11 4 12 3 13 2 14 1.
    const unsigned len2 = completeCodeLengthCode ? 2 : 3;
    const std::array<unsigned, 18> order = {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, len2, 0, 2};
    for (const unsigned len : order) {
        w.bits(len, 3);
    }
    // Codes: 18 -> "0", 1 -> "10", 2 -> "11" (or "110").
    auto length1 = [&] { w.code(2, 2); };
    auto length2 = [&] { completeCodeLengthCode ? w.code(3, 2) : w.code(6, 3); };
    auto zeros = [&](unsigned n) { w.code(0, 1).bits(n - 11, 7); };
    zeros(97);
    length1();  // 'a'
    zeros(138);
    zeros(20);
    length2();  // 256
    length2();  // 257
    length1();  // distance code 0
    w.code(0, 1);           // 'a'
    w.code(3, 2).code(0, 1);  // length 3, distance 1
    w.code(2, 2);           // end of block
    return w.align().bytes();
}

}  // namespace quorvel::zip::testing
