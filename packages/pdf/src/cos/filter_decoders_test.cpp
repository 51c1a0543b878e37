// The byte-level decoders: well-formed data, the lenient endings readers meet in real files,
// malformed data and the output limit.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cos/filter_ascii.h"
#include "cos/filter_lzw.h"
#include "cos/filter_run_length.h"
#include "cos/filter_test_support.h"
#include "cos/pdf_errors.h"

namespace quorvel::pdf {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::bytesOf;
using testing::textOf;
using Decoder = std::function<Bytes(const Bytes&, std::size_t)>;

const Decoder kHex = [](const Bytes& d, std::size_t limit) { return decodeAsciiHex(d, limit); };
const Decoder k85 = [](const Bytes& d, std::size_t limit) { return decodeAscii85(d, limit); };
const Decoder kRunLength = [](const Bytes& d, std::size_t limit) { return decodeRunLength(d, limit); };
const Decoder kLzw = [](const Bytes& d, std::size_t limit) { return decodeLzw(d, 1, limit); };

struct GoodCase {
    const char* name;
    const Decoder* decoder;
    std::string input;
    std::string expected;
};

TEST(FilterDecoders, DecodeWellFormedAndLenientInput) {
    const GoodCase cases[] = {
        {"hex pairs", &kHex, "48656c6C6f>", "Hello"},
        {"hex white space", &kHex, " 48 65\n6c\t6c\r6f >", "Hello"},
        {"hex odd final digit", &kHex, "414>", std::string("A@")},
        {"hex without end marker", &kHex, "4142", "AB"},
        {"hex stops at end marker", &kHex, "41>zz", "A"},
        {"hex empty", &kHex, ">", ""},
        {"a85 group", &k85, "87cURD]i,\"Ebo80~>", "Hello World!"},
        {"a85 z group", &k85, "z~>", std::string(4, '\0')},
        {"a85 z between groups", &k85, "zz87cURD]i*~>", std::string(8, '\0') + "Hello W"},
        {"a85 partial groups", &k85, "9jqo~>", "Man"},
        {"a85 white space", &k85, " 9j\nqo \r~>", "Man"},
        {"a85 opening marker", &k85, "<~9jqo~>", "Man"},
        {"a85 lone tilde ends", &k85, "9jqo~", "Man"},
        {"a85 no end marker", &k85, "9jqo", "Man"},
        {"a85 empty", &k85, "~>", ""},
        {"rl literal and repeat", &kRunLength, std::string("\x02" "abc" "\xFE" "x" "\x80", 7), "abcxxx"},
        {"rl stops at end marker", &kRunLength, std::string("\x00" "a" "\x80" "\x00" "b", 5), "a"},
        {"rl longest runs", &kRunLength, std::string("\x81" "y", 2), std::string(128, 'y')},
        {"rl literal cut short", &kRunLength, std::string("\x05" "ab", 3), "ab"},
        {"rl repeat without byte", &kRunLength, std::string("\x00" "a" "\xFF", 3), "a"},
        {"lzw known sample", &kLzw, std::string("\x80\x0B\x60\x50\x22\x0C\x0C\x85\x01", 9), "-----A---B"},
        {"lzw without end code", &kLzw, std::string("\x80\x0B\x60\x50\x22\x0C\x0C\x85", 8), "-----A---B"},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(textOf((*c.decoder)(bytesOf(c.input), kMaxDecodedStreamBytes)), c.expected);
    }
}

struct BadCase {
    const char* name;
    const Decoder* decoder;
    std::string input;
    std::string message;
};

TEST(FilterDecoders, RejectMalformedInput) {
    const BadCase cases[] = {
        {"hex letter", &kHex, "4G>", "invalid character in ASCIIHexDecode data"},
        {"a85 outside alphabet", &k85, "9jqov~>", "invalid character in ASCII85Decode data"},
        {"a85 z inside a group", &k85, "9jz~>", "misplaced z in ASCII85Decode data"},
        {"a85 group above 2^32", &k85, "uuuuu~>", "ASCII85Decode group out of range"},
        {"a85 partial group above 2^32", &k85, "uuuu~>", "ASCII85Decode group out of range"},
        {"a85 single final character", &k85, "87cURD~>", "ASCII85Decode data ends with a single character"},
        // 9-bit codes: 0x102 (258) right after a clear, before any string is defined.
        {"lzw undefined first code", &kLzw, std::string("\x80\x40\x80", 3), "invalid LZW code"},
        // "A" then code 300, far beyond the next free code 259.
        {"lzw code beyond table", &kLzw, std::string("\x80\x10\x65\x80", 4), "invalid LZW code"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            (*c.decoder)(bytesOf(c.input), kMaxDecodedStreamBytes);
            ADD_FAILURE() << "no error";
        } catch (const CosFormatException& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
}

TEST(FilterDecoders, StopAtTheOutputLimit) {
    const Bytes run = {0x81, 'y', 0x81, 'y'};  // 256 bytes
    const Bytes zeros = bytesOf("zzzz~>");     // 16 bytes
    const Bytes hex = bytesOf("414243444546>");
    const Bytes lzw = testing::encodeLzw(Bytes(1000, 'q'), 1);
    const struct {
        const char* name;
        const Decoder* decoder;
        const Bytes* input;
        std::size_t fits;
    } cases[] = {{"rl", &kRunLength, &run, 256}, {"a85", &k85, &zeros, 16}, {"hex", &kHex, &hex, 6}, {"lzw", &kLzw, &lzw, 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ((*c.decoder)(*c.input, c.fits).size(), c.fits);
        try {
            (*c.decoder)(*c.input, c.fits - 1);
            ADD_FAILURE() << "no error";
        } catch (const CosFormatException& e) {
            EXPECT_EQ(e.message(), "stream decodes to more than " + std::to_string(c.fits - 1) + " bytes");
        }
    }
}

TEST(FilterDecoders, LzwRoundTripsAcrossEveryCodeWidthAndTableReset) {
    for (const int early : {0, 1}) {
        for (const std::size_t size : {0u, 1u, 300u, 5000u, 40000u, 200000u}) {
            SCOPED_TRACE("early " + std::to_string(early) + " size " + std::to_string(size));
            const Bytes data = testing::sampleData(size, static_cast<std::uint32_t>(size) + 7);
            EXPECT_EQ(decodeLzw(testing::encodeLzw(data, early), early), data);
        }
    }
    // The one-code-early width change matters: data written for one setting fails or differs
    // under the other once codes pass 9 bits.
    const Bytes data = testing::sampleData(5000, 3);
    const Bytes encoded = testing::encodeLzw(data, 0);
    try {
        EXPECT_NE(decodeLzw(encoded, 1), data);
    } catch (const CosFormatException&) {
    }
}

TEST(FilterDecoders, LzwRejectsEarlyChangeOutOfRange) {
    for (const std::int64_t early : {std::int64_t{-1}, std::int64_t{2}, std::int64_t{1} << 40}) {
        try {
            decodeLzw(bytesOf("x"), early);
            ADD_FAILURE() << early;
        } catch (const CosFormatException& e) {
            EXPECT_EQ(e.message(), "LZW EarlyChange out of range: " + std::to_string(early));
        }
    }
}

}  // namespace
}  // namespace quorvel::pdf
