#include "cos/cos_serializer.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cos/cos_parser.h"

namespace quorvel::pdf {
namespace {

std::string text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(CosSerializerTest, FormatNumber) {
    struct Row {
        double value;
        bool integer;
        const char* expected;
    };
    const std::vector<Row> rows = {
        {0.5, false, "0.5"},
        {1.0 / 3.0, false, "0.3333"},
        {2.00004, false, "2"},
        {-0.00004, false, "0"},
        {12.34567, false, "12.3457"},
        {-12.34567, false, "-12.3457"},
        {-0.0, false, "0"},
        {0, false, "0"},
        {612, false, "612"},
        {-3, false, "-3"},
        {1e15, false, "1000000000000000"},
        {1e15 + 0.5, false, "1000000000000000.5"},
        {1e20, true, "100000000000000000000"},
        {-1e20 - 16384, false, "-100000000000000016384"},
        {2.5, true, "3"},
        {-2.5, true, "-3"},
        {-0.4, true, "0"},
        {0.1, false, "0.1"},
        {std::nan(""), false, "0"},
        {INFINITY, false, "0"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(CosSerializer::formatNumber(row.value, row.integer), row.expected) << row.value << " " << row.integer;
    }
}

TEST(CosSerializerTest, EscapeName) {
    struct Row {
        std::string name;
        const char* expected;
    };
    const std::vector<Row> rows = {
        {"Type", "/Type"},
        {"", "/"},
        {"A B", "/A#20B"},
        {"a#b", "/a#23b"},
        {"()<>[]{}/%", "/#28#29#3c#3e#5b#5d#7b#7d#2f#25"},
        {"\xE9\x7F!~", "/#e9#7f!~"},
        {std::string("\0", 1), "/#00"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(CosSerializer::escapeName(row.name), row.expected) << row.expected;
    }
}

TEST(CosSerializerTest, WritesPdfSyntax) {
    CosDict dict{{"Type", CosObject::name("XObject")}, {"Length", CosObject::integer(99)}, {"N", CosObject::real(0.5)}};
    struct Row {
        const char* name;
        CosObject object;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"null", CosObject::null(), "null"},
        {"bools", CosArray{CosObject::boolean(true), CosObject::boolean(false)}, "[true false]"},
        {"numbers", CosArray{CosObject::integer(3), CosObject::real(3), CosObject::real(0.12345)}, "[3 3 0.1235]"},
        {"ref", CosObject::ref(7, 2), "7 2 R"},
        {"literal", CosObject::string("a(b)\\c\rd\n"), "(a\\(b\\)\\\\c\\rd\n)"},
        {"hex", CosObject::string("\x01\xAB", true), "<01ab>"},
        {"dict", CosDict{{"A B", CosObject::integer(1)}, {"C", CosArray{}}}, "<</A#20B 1\n/C []\n>>"},
        {"empty dict", CosDict{}, "<<>>"},
        {"stream", CosStream(dict, Bytes{'x', 'y'}),
         "<</Type /XObject\n/Length 2\n/N 0.5\n>>\nstream\nxy\nendstream"},
        {"stream without length", CosStream(CosDict{}, Bytes{'z'}), "<</Length 1\n>>\nstream\nz\nendstream"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(text(CosSerializer::toBytes(row.object)), row.expected) << row.name;
    }
}

TEST(CosSerializerTest, WriteAppends) {
    Bytes out{'%'};
    CosSerializer::write(CosObject::integer(1), out);
    EXPECT_EQ(text(out), "%1");
}

// Everything the serializer writes reads back as the same object (for values it writes exactly).
TEST(CosSerializerTest, RoundTripsThroughTheParser) {
    std::string allBytes;
    for (int b = 0; b < 256; ++b) {
        allBytes.push_back(static_cast<char>(b));
    }
    CosDict inner{{"Nested", CosArray{CosObject::ref(1, 0), CosObject::null(), CosArray{CosArray{}}}}};
    const std::vector<std::pair<const char*, CosObject>> rows = {
        {"null", CosObject::null()},
        {"bool", CosObject::boolean(false)},
        {"integer", CosObject::integer(-123456789)},
        {"big integer", CosObject::integer(9007199254740992)},
        {"real", CosObject::real(-0.25)},
        {"real four decimals", CosObject::real(1234.5678)},
        {"name with every byte", CosObject::name(allBytes.substr(1))},
        {"literal with every byte", CosObject::string(allBytes)},
        {"literal with CR LF", CosObject::string("a\r\nb\\\r")},
        {"unbalanced parens", CosObject::string(")((")},
        {"hex with every byte", CosObject::string(allBytes, true)},
        {"empty strings", CosArray{CosObject::string(""), CosObject::string("", true)}},
        {"refs", CosArray{CosObject::ref(0, 0), CosObject::ref(2147483647, 65535)}},
        {"dict", CosDict{{"Type", CosObject::name("Page")}, {"Kids", CosArray{CosObject::ref(3)}}, {"D", inner}}},
    };
    for (const auto& [name, object] : rows) {
        const Bytes bytes = CosSerializer::toBytes(object);
        try {
            CosParser parser(bytes);
            EXPECT_EQ(parser.parseObject(), object) << name << ": " << text(bytes);
            EXPECT_EQ(parser.position(), bytes.size()) << name;
        } catch (const std::exception& e) {
            ADD_FAILURE() << name << ": " << e.what();
        }
    }
}

TEST(CosSerializerTest, StreamRoundTripKeepsDictionaryAndData) {
    CosStream stream(CosDict{{"Filter", CosObject::name("FlateDecode")}}, Bytes{0, 'e', 'n', 'd', 0xFF});
    const Bytes bytes = CosSerializer::toBytes(stream);
    CosParser parser(bytes);
    const CosObject dict = parser.parseObject();
    ASSERT_TRUE(dict.isDict());
    EXPECT_EQ(dict.asDict().name("Filter"), "FlateDecode");
    EXPECT_EQ(*dict.asDict().get("Length"), CosObject::integer(5));
    EXPECT_EQ(parser.readKeyword(), "stream");
    const std::size_t start = parser.position() + 1;  // the LF after the keyword
    EXPECT_EQ(Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.begin() + static_cast<std::ptrdiff_t>(start + 5)),
              stream.data());
    parser.setPosition(start + 5);
    EXPECT_EQ(parser.readKeyword(), "endstream");
}

}  // namespace
}  // namespace quorvel::pdf
