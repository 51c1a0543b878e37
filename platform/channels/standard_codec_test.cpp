#include "channels/standard_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "channels/codec_exception.h"
#include "channels/codec_reader.h"
#include "channels/codec_writer.h"
#include "channels/hex_bytes.h"
#include "channels/wire_format.h"

namespace quorvel::channels {
namespace {

using testing::bytesFromHex;
using testing::concat;
using testing::toHex;

std::vector<std::uint8_t> repeated(std::size_t count, std::uint8_t byte) { return std::vector<std::uint8_t>(count, byte); }

EncodableValue nestedLists(int depth) {
    EncodableValue value;
    for (int i = 0; i < depth; ++i) {
        value = EncodableList{value};
    }
    return value;
}

std::vector<std::uint8_t> nestedListBytes(int depth) {
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < depth; ++i) {
        bytes.push_back(0x0C);
        bytes.push_back(0x01);
    }
    bytes.push_back(0x00);
    return bytes;
}

struct EncodingRow {
    const char* name;
    EncodableValue value;
    std::vector<std::uint8_t> bytes;
};

std::vector<EncodingRow> encodingRows() {
    const std::string x253(253, 'x');
    const std::string x254(254, 'x');
    const std::string x65535(0xFFFF, 'x');
    const std::string x65536(0x10000, 'x');
    return {
        {"null", EncodableValue(), bytesFromHex("00")},
        {"true", true, bytesFromHex("01")},
        {"false", false, bytesFromHex("02")},
        {"int32 negative", std::int32_t{-2}, bytesFromHex("03 FE FF FF FF")},
        {"int32 byte order", std::int32_t{0x12345678}, bytesFromHex("03 78 56 34 12")},
        {"small int64 stays int64", std::int64_t{1}, bytesFromHex("04 01 00 00 00 00 00 00 00")},
        {"int64 minimum", std::numeric_limits<std::int64_t>::min(), bytesFromHex("04 00 00 00 00 00 00 00 80")},
        {"float64 padded to 8 after the type byte", 1.5,
         bytesFromHex("06 00 00 00 00 00 00 00  00 00 00 00 00 00 F8 3F")},
        {"empty string", "", bytesFromHex("07 00")},
        {"ascii string", "abc", bytesFromHex("07 03 61 62 63")},
        {"string size counts UTF-8 bytes", "\xC3\xA9", bytesFromHex("07 02 C3 A9")},
        {"size 253 in one byte", x253, concat({bytesFromHex("07 FD"), repeated(253, 'x')})},
        {"size 254 as 16 bits", x254, concat({bytesFromHex("07 FE FE 00"), repeated(254, 'x')})},
        {"size 0xFFFF as 16 bits", x65535, concat({bytesFromHex("07 FE FF FF"), repeated(0xFFFF, 'x')})},
        {"size 0x10000 as 32 bits", x65536, concat({bytesFromHex("07 FF 00 00 01 00"), repeated(0x10000, 'x')})},
        {"uint8 list, no padding", std::vector<std::uint8_t>{1, 2, 255}, bytesFromHex("08 03 01 02 FF")},
        {"uint8 list of 254", std::vector<std::uint8_t>(254, 7), concat({bytesFromHex("08 FE FE 00"), repeated(254, 7)})},
        {"int32 list padded to 4", std::vector<std::int32_t>{1, -1},
         bytesFromHex("09 02 00 00  01 00 00 00  FF FF FF FF")},
        {"empty int32 list still padded", std::vector<std::int32_t>{}, bytesFromHex("09 00 00 00")},
        {"int64 list padded to 8", std::vector<std::int64_t>{1},
         bytesFromHex("0A 01 00 00 00 00 00 00  01 00 00 00 00 00 00 00")},
        {"float32 list padded to 4", std::vector<float>{1.0f, -2.0f},
         bytesFromHex("0E 02 00 00  00 00 80 3F  00 00 00 C0")},
        {"float64 list padded to 8", std::vector<double>{0.5},
         bytesFromHex("0B 01 00 00 00 00 00 00  00 00 00 00 00 00 E0 3F")},
        {"empty list", EncodableList{}, bytesFromHex("0C 00")},
        {"list of mixed values", EncodableList{std::int32_t{7}, "a"}, bytesFromHex("0C 02 03 07 00 00 00 07 01 61")},
        {"float64 inside a list pads from the buffer start", EncodableList{1.5},
         bytesFromHex("0C 01 06 00 00 00 00 00  00 00 00 00 00 00 F8 3F")},
        {"float64 after a string pads one byte", EncodableList{"ab", 1.5},
         bytesFromHex("0C 02 07 02 61 62 06 00  00 00 00 00 00 00 F8 3F")},
        {"float64 already aligned needs no padding", EncodableList{"abc", 1.0},
         bytesFromHex("0C 02 07 03 61 62 63 06  00 00 00 00 00 00 F0 3F")},
        {"list of 254 nulls", EncodableList(254), concat({bytesFromHex("0C FE FE 00"), repeated(254, 0)})},
        {"empty map", EncodableMap{}, bytesFromHex("0D 00")},
        {"map entries in key order", EncodableMap{{"a", std::int32_t{1}}, {std::int32_t{2}, EncodableValue()}},
         bytesFromHex("0D 02 03 02 00 00 00 00  07 01 61 03 01 00 00 00")},
        {"float64 map value", EncodableMap{{"a", 2.0}},
         bytesFromHex("0D 01 07 01 61 06 00 00  00 00 00 00 00 00 00 40")},
        {"nested typed list pads from the buffer start",
         EncodableMap{{"k", EncodableList{true, EncodableMap{{"x", std::vector<std::int32_t>{5}}}}}},
         bytesFromHex("0D 01 07 01 6B 0C 02 01  0D 01 07 01 78 09 01 00  05 00 00 00")},
    };
}

TEST(StandardMessageCodec, EncodesEachTypeToItsExactBytes) {
    for (const auto& row : encodingRows()) {
        SCOPED_TRACE(row.name);
        const auto encoded = StandardMessageCodec::encode(row.value);
        if (encoded.size() < 64) {
            EXPECT_EQ(toHex(encoded), toHex(row.bytes));
        } else {
            EXPECT_TRUE(encoded == row.bytes);
        }
    }
}

TEST(StandardMessageCodec, DecodesTheSameBytesBackToTheValue) {
    for (const auto& row : encodingRows()) {
        SCOPED_TRACE(row.name);
        const EncodableValue decoded = StandardMessageCodec::decode(row.bytes);
        EXPECT_TRUE(decoded == row.value) << decoded.toDebugString();
    }
}

TEST(StandardMessageCodec, NanInfinityAndSignedZeroSurviveTheRoundTrip) {
    for (const double value : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                               -0.0, std::numeric_limits<double>::denorm_min()}) {
        SCOPED_TRACE(value);
        const EncodableValue decoded = StandardMessageCodec::decode(StandardMessageCodec::encode(value));
        ASSERT_TRUE(decoded.holds<double>());
        EXPECT_TRUE(std::signbit(decoded.get<double>()) == std::signbit(value));
        EXPECT_TRUE(decoded == EncodableValue(value));
    }
}

TEST(StandardMessageCodec, AcceptsLenientButValidInput) {
    struct Row {
        const char* name;
        std::vector<std::uint8_t> bytes;
        EncodableValue expected;
    };
    const Row rows[] = {
        {"large int read as its digits", bytesFromHex("05 02 31 46"), "1F"},
        {"size written longer than needed", bytesFromHex("07 FE 01 00 61"), "a"},
        {"non-zero padding is skipped", bytesFromHex("06 AA AA AA AA AA AA AA  00 00 00 00 00 00 F8 3F"), 1.5},
        {"nesting at the limit", nestedListBytes(kMaxNestingDepth), nestedLists(kMaxNestingDepth)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(StandardMessageCodec::decode(row.bytes) == row.expected);
    }
}

TEST(StandardMessageCodec, RejectsMalformedInputWithAClearMessage) {
    struct Row {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* messagePart;
    };
    const Row rows[] = {
        {"empty input", {}, "truncated"},
        {"int32 cut short", bytesFromHex("03 01 00"), "truncated"},
        {"int64 cut short", bytesFromHex("04 01"), "truncated"},
        {"float64 padding cut short", bytesFromHex("06 00 00"), "padding"},
        {"string cut short", bytesFromHex("07 05 61"), "truncated"},
        {"16-bit size cut short", bytesFromHex("07 FE 01"), "16-bit size"},
        {"32-bit size cut short", bytesFromHex("07 FF 01 00"), "32-bit size"},
        {"list element missing", bytesFromHex("0C 02 00"), "truncated"},
        {"map value missing", bytesFromHex("0D 01 00"), "truncated"},
        {"trailing byte", bytesFromHex("00 00"), "1 trailing bytes"},
        {"trailing bytes after a list", bytesFromHex("0C 00 01 02"), "2 trailing bytes"},
        {"unknown type 15", bytesFromHex("0F"), "unknown type byte 15"},
        {"unknown type 255", bytesFromHex("FF"), "unknown type byte 255"},
        {"unknown type inside a list", bytesFromHex("0C 01 10"), "unknown type byte 16"},
        {"string claims 4 GiB", bytesFromHex("07 FF FF FF FF FF 61"), "truncated"},
        {"uint8 list claims more than there is", bytesFromHex("08 FF 00 00 00 01 00"), "truncated"},
        {"int32 list count times element size", bytesFromHex("09 FF FF FF FF 3F 00 00 00 00 00 00"), "truncated"},
        {"float64 list claims more than there is", bytesFromHex("0B FE FF FF 00 00 00 00"), "truncated"},
        {"list claims more values than bytes", bytesFromHex("0C FF 00 00 00 01 00 00"), "truncated"},
        {"map claims more entries than bytes", bytesFromHex("0D 02 00 00 00"), "truncated"},
        {"nesting one past the limit", nestedListBytes(kMaxNestingDepth + 1), "nested more than 64"},
        {"invalid UTF-8", bytesFromHex("07 02 C3 28"), "UTF-8"},
        {"overlong UTF-8", bytesFromHex("07 02 C0 80"), "UTF-8"},
        {"UTF-8 surrogate", bytesFromHex("07 03 ED A0 80"), "UTF-8"},
        {"UTF-8 above U+10FFFF", bytesFromHex("07 04 F4 90 80 80"), "UTF-8"},
        {"UTF-8 cut inside a character", bytesFromHex("07 01 E2"), "UTF-8"},
        {"duplicate map key", bytesFromHex("0D 02 00 00 00 01"), "duplicate map key"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            StandardMessageCodec::decode(row.bytes);
            ADD_FAILURE() << "decoded without an error";
        } catch (const CodecException& e) {
            EXPECT_NE(std::string(e.what()).find(row.messagePart), std::string::npos) << e.what();
        }
    }
}

TEST(StandardMessageCodec, RejectsMoreValuesThanTheLimitBeforeDecodingThem) {
    const auto count = static_cast<std::uint32_t>(kMaxDecodedValues);
    std::vector<std::uint8_t> bytes = {0x0C, 0xFF, static_cast<std::uint8_t>(count), static_cast<std::uint8_t>(count >> 8),
                                       static_cast<std::uint8_t>(count >> 16), static_cast<std::uint8_t>(count >> 24)};
    bytes.resize(bytes.size() + count, 0x00);
    // The list itself plus its entries is one value too many.
    EXPECT_THROW(StandardMessageCodec::decode(bytes), CodecException);
}

TEST(StandardMessageCodec, RefusesToEncodeNestingTheOtherSideWouldReject) {
    EXPECT_NO_THROW(StandardMessageCodec::encode(nestedLists(kMaxNestingDepth)));
    EXPECT_THROW(StandardMessageCodec::encode(nestedLists(kMaxNestingDepth + 1)), CodecException);
    EXPECT_THROW(StandardMessageCodec::encode(EncodableMap{{"deep", nestedLists(kMaxNestingDepth)}}), CodecException);
}

TEST(CodecReaderWriter, CarrySequencesWithPaddingFromTheMessageStart) {
    CodecWriter writer;
    writer.writeByte(0x2A);
    writer.writeValue(std::int32_t{1});
    writer.writeValue(1.5);
    writer.writeValue("x");
    const auto bytes = writer.takeBytes();
    EXPECT_EQ(toHex(bytes), toHex(bytesFromHex("2A 03 01 00 00 00 06 00  00 00 00 00 00 00 F8 3F  07 01 78")));

    CodecReader reader(bytes);
    EXPECT_EQ(reader.readByte(), 0x2A);
    EXPECT_TRUE(reader.readValue() == EncodableValue(std::int32_t{1}));
    EXPECT_TRUE(reader.readValue() == EncodableValue(1.5));
    EXPECT_FALSE(reader.atEnd());
    EXPECT_EQ(reader.readString("name"), "x");
    EXPECT_TRUE(reader.atEnd());
    EXPECT_NO_THROW(reader.expectEnd());
    EXPECT_THROW(reader.readValue(), CodecException);
}

TEST(CodecReaderWriter, ReadStringChecksTheType) {
    const auto bytes = bytesFromHex("00 03 01 00 00 00");
    CodecReader reader(bytes);
    EXPECT_EQ(reader.readString("optional", true), "");
    EXPECT_THROW(reader.readString("name"), CodecException);
}

}  // namespace
}  // namespace quorvel::channels
