#include "cos/cos_parser.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "cos/pdf_errors.h"

namespace quorvel::pdf {
namespace {

std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

CosObject parse(std::string_view text, bool allowRefs = true) {
    CosParser parser(bytesOf(text));
    return parser.parseObject(allowRefs);
}

CosObject str(std::string_view bytes, bool hex = false) { return CosObject::string(bytes, hex); }

TEST(CosParserTest, ReadsEveryObjectKind) {
    struct Row {
        const char* input;
        CosObject expected;
    };
    const std::vector<Row> rows = {
        {"null", CosObject::null()},
        {"true", CosObject::boolean(true)},
        {" % comment\r\n false", CosObject::boolean(false)},
        {"42", CosObject::integer(42)},
        {"-17", CosObject::integer(-17)},
        {"+5", CosObject::integer(5)},
        {"3.5", CosObject::real(3.5)},
        {"-.25", CosObject::real(-0.25)},
        {"4.", CosObject::real(4)},
        {"00012", CosObject::integer(12)},
        {"/Type", CosObject::name("Type")},
        {"/A#20B#2f", CosObject::name("A B/")},
        {"/Bad#zz", CosObject::name("Bad#zz")},
        {"/", CosObject::name("")},
        {"(abc)", str("abc")},
        {"(a(b)c)", str("a(b)c")},
        {R"((\(\)\\\n\r\t\b\f))", str("()\\\n\r\t\b\f")},
        {R"((\101\0618\7))", str("A18\x07")},
        {R"((\q))", str("q")},
        {"(a\\\r\nb\\\nc)", str("abc")},
        {"(a\r\nb\rc\nd)", str("a\nb\nc\nd")},
        {"(\\400)", str(std::string_view("\0", 1))},
        {"<48 65 6c6C>", str("Hell", true)},
        {"<414>", str("A@", true)},
        {"<>", str("", true)},
        {"[1 2.5 /X (s)]", CosArray{CosObject::integer(1), CosObject::real(2.5), CosObject::name("X"), str("s")}},
        {"[]", CosArray{}},
        {"<</A 1 /B [true] /C <</D null>>>>",
         CosDict{{"A", CosObject::integer(1)},
                 {"B", CosArray{CosObject::boolean(true)}},
                 {"C", CosDict{{"D", CosObject::null()}}}}},
        {"<</A 1 /A 2>>", CosDict{{"A", CosObject::integer(2)}}},
        {"<</A /B>>", CosDict{{"A", CosObject::name("B")}}},
        {"<</A>>", CosDict{}},
        {"12 0 R", CosObject::ref(12, 0)},
        {"[1 0 R 2 3 R 4]", CosArray{CosObject::ref(1), CosObject::ref(2, 3), CosObject::integer(4)}},
        {"[1 2 3]", CosArray{CosObject::integer(1), CosObject::integer(2), CosObject::integer(3)}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.input);
        try {
            EXPECT_EQ(parse(row.input), row.expected);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

TEST(CosParserTest, RejectsMalformedInputWithOffsets) {
    struct Row {
        const char* input;
        std::string message;
        std::int64_t offset;
        bool allowRefs = true;
    };
    const std::vector<Row> rows = {
        {"", "unexpected end of data", 0},
        {"   % only a comment", "unexpected end of data", 19},
        {"[1 2", "unterminated array", 4},
        {"<</A 1", "unterminated dictionary", 6},
        {"(abc", "unexpected end of data", 4},
        {"(abc\\", "unexpected end of data", 5},
        {"<4142", "unexpected end of data", 5},
        {"<41x2>", "invalid hex string", 3},
        {")", "unexpected delimiter", 0},
        {"]", "unexpected delimiter", 0},
        {"[1 70000 R]", "unexpected keyword \"R\"", 9},
        {"[1 0 RG]", "unexpected keyword \"RG\"", 5},
        {"[+1 0 R]", "unexpected keyword \"R\"", 6},
        {"[1.0 0 R]", "unexpected keyword \"R\"", 7},
        {"[4294967296 0 R]", "unexpected keyword \"R\"", 14},
        {"[ > ]", "unexpected delimiter", 2},
        {"{", "unexpected delimiter", 0},
        {"endobj", "unexpected keyword \"endobj\"", 0},
        {"  1.2.3", "unexpected keyword \"1.2.3\"", 2},
        {"-", "unexpected keyword \"-\"", 0},
        {"1e5", "unexpected keyword \"1e5\"", 0},
        {"[1 0 R]", "unexpected keyword \"R\"", 5, false},
        {"<<1 2>>", "dictionary key is not a name", 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.input);
        try {
            parse(row.input, row.allowRefs);
            ADD_FAILURE() << "no error";
        } catch (const CosFormatException& e) {
            EXPECT_EQ(e.message(), row.message);
            EXPECT_EQ(e.offset(), row.offset);
        }
    }
}

TEST(CosParserTest, LongKeywordsAreCutInMessages) {
    const std::string keyword(1000, 'k');
    try {
        parse(keyword);
        FAIL() << "no error";
    } catch (const CosFormatException& e) {
        EXPECT_EQ(e.message(), "unexpected keyword \"" + keyword.substr(0, CosParser::kMaxQuotedKeyword) + "\"");
    }
}

TEST(CosParserTest, NestingIsLimited) {
    auto nested = [](int depth, const char* open, const char* close) {
        std::string text;
        for (int i = 0; i < depth; ++i) {
            text += open;
        }
        for (int i = 0; i < depth; ++i) {
            text += close;
        }
        return text;
    };
    const int limit = CosParser::kMaxNestingDepth;
    EXPECT_NO_THROW(parse(nested(limit, "[", "]")));
    EXPECT_THROW(parse(nested(limit + 1, "[", "]")), CosFormatException);
    EXPECT_THROW(parse(nested(limit + 1, "<</A ", ">>")), CosFormatException);
    // Far deeper than any stack would take if the limit were missing.
    EXPECT_THROW(parse(std::string(1'000'000, '[')), CosFormatException);
}

TEST(CosParserTest, PositionAndKeywords) {
    const std::string text = "1 0 obj\n<</Length 3>>\nstream\r\nabc";
    CosParser parser(bytesOf(text));
    EXPECT_EQ(parser.parseObject(false), CosObject::integer(1));
    EXPECT_EQ(parser.position(), 1U);
    EXPECT_EQ(parser.parseObject(false), CosObject::integer(0));
    EXPECT_EQ(parser.readKeyword(), "obj");
    EXPECT_EQ(parser.parseObject(), CosObject(CosDict{{"Length", CosObject::integer(3)}}));
    EXPECT_EQ(parser.readKeyword(), "stream");
    EXPECT_EQ(parser.position(), 28U);
    EXPECT_EQ(parser.readKeyword(), "abc");
    EXPECT_TRUE(parser.atEnd());
    EXPECT_EQ(parser.readKeyword(), "");

    CosParser atDelimiter(bytesOf("  /Name"));
    EXPECT_EQ(atDelimiter.readKeyword(), "");
    EXPECT_EQ(atDelimiter.position(), 2U);

    // A number not followed by "g R" leaves the position just after it.
    CosParser lookahead(bytesOf("5 6 obj"));
    EXPECT_EQ(lookahead.parseObject(), CosObject::integer(5));
    EXPECT_EQ(lookahead.position(), 1U);
    lookahead.setPosition(4);
    EXPECT_EQ(lookahead.readKeyword(), "obj");
}

TEST(CosParserTest, ByteClasses) {
    for (int b = 0; b < 256; ++b) {
        const auto c = static_cast<std::uint8_t>(b);
        const bool white = b == 0 || b == 9 || b == 10 || b == 12 || b == 13 || b == 32;
        const bool delim = std::string_view("()<>[]{}/%").find(static_cast<char>(b)) != std::string_view::npos;
        const auto expected = white ? CosParser::kWhitespace : delim ? CosParser::kDelimiter : CosParser::kRegular;
        EXPECT_EQ(CosParser::byteClass(c), expected) << b;
    }
}

TEST(CosParserTest, ParseDirectRejectsReferences) {
    EXPECT_EQ(CosParser::parseDirect(bytesOf("<</A 1>>")), CosObject(CosDict{{"A", CosObject::integer(1)}}));
    EXPECT_THROW(CosParser::parseDirect(bytesOf("<</A 1 0 R>>")), CosFormatException);
}


}  // namespace
}  // namespace quorvel::pdf
