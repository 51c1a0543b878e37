#include "core/text/windows1252.h"

#include <gtest/gtest.h>
#include <unicode/ucnv.h>

#include <array>
#include <memory>
#include <set>
#include <string>

#include "regex/utf16.h"

namespace quorvel::text {
namespace {

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

Converter openWindows1252() {
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open("windows-1252", &status));
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    return converter;
}

TEST(Windows1252Test, DecodesTheHighControlsLikeTheIndex) {
    struct Row {
        std::uint8_t byte;
        char32_t codePoint;
    };
    const std::array<Row, 8> rows{{
        {0x80, 0x20AC}, {0x81, 0x0081}, {0x8D, 0x008D}, {0x8F, 0x008F},
        {0x90, 0x0090}, {0x9D, 0x009D}, {0x9F, 0x0178}, {0xE9, 0x00E9},
    }};
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.byte));
        EXPECT_EQ(windows1252CodePoint(row.byte), row.codePoint);
    }
    const std::array<std::uint8_t, 4> bytes{0x80, 0x81, 0xE9, 'a'};
    EXPECT_EQ(decodeWindows1252(std::span<const std::uint8_t>(bytes)), "\u20AC\u0081\u00E9a");
    EXPECT_EQ(decodeWindows1252(std::string_view("\x93quoted\x94")), "\u201Cquoted\u201D");
    EXPECT_EQ(decodeWindows1252(std::string_view()), "");
}

TEST(Windows1252Test, AgreesWithIcuAndRoundTrips) {
    const Converter converter = openWindows1252();
    ASSERT_TRUE(converter);
    const std::set<int> unassigned{0x81, 0x8D, 0x8F, 0x90, 0x9D};
    for (int value = 0; value < 256; ++value) {
        SCOPED_TRACE(value);
        const auto byte = static_cast<std::uint8_t>(value);
        const std::string decoded = decodeWindows1252(std::span<const std::uint8_t>(&byte, 1));
        const std::u16string units = regex::toUtf16(decoded);
        ASSERT_EQ(units.size(), 1u);
        if (unassigned.count(value) != 0) {
            EXPECT_EQ(units[0], static_cast<char16_t>(value));
            continue;
        }
        UChar fromIcu[4] = {};
        UErrorCode status = U_ZERO_ERROR;
        const char source = static_cast<char>(byte);
        const int32_t length = ucnv_toUChars(converter.get(), fromIcu, 4, &source, 1, &status);
        ASSERT_TRUE(U_SUCCESS(status));
        ASSERT_EQ(length, 1);
        EXPECT_EQ(units[0], fromIcu[0]);

        char back[4] = {};
        status = U_ZERO_ERROR;
        const int32_t backLength = ucnv_fromUChars(converter.get(), back, 4, units.data(), 1, &status);
        ASSERT_TRUE(U_SUCCESS(status));
        ASSERT_EQ(backLength, 1);
        EXPECT_EQ(static_cast<std::uint8_t>(back[0]), byte);
    }
}

TEST(Windows1252Test, WholeRangeDecodesAndEncodesBackWithIcu) {
    const Converter converter = openWindows1252();
    ASSERT_TRUE(converter);
    std::string bytes;
    for (int value = 0x20; value < 256; ++value) {
        if (value != 0x81 && value != 0x8D && value != 0x8F && value != 0x90 && value != 0x9D && value != 0x7F) {
            bytes += static_cast<char>(value);
        }
    }
    const std::u16string decoded = regex::toUtf16(decodeWindows1252(std::string_view(bytes)));
    std::string back(bytes.size() * 2, '\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ucnv_fromUChars(converter.get(), back.data(), static_cast<int32_t>(back.size()),
                                           decoded.data(), static_cast<int32_t>(decoded.size()), &status);
    ASSERT_TRUE(U_SUCCESS(status));
    back.resize(static_cast<std::size_t>(length));
    EXPECT_EQ(back, bytes);
}

}  // namespace
}  // namespace quorvel::text
