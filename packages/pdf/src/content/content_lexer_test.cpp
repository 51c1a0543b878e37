#include "content/content_lexer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cos/cos_serializer.h"
#include "cos/pdf_errors.h"

namespace quorvel::pdf {
namespace {

std::vector<ContentOp> lex(const std::string& text) {
    return ContentLexer::parse(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()),
                                                             text.size()));
}

// "op operand operand|op ..." with operands in PDF syntax.
std::string summary(const std::vector<ContentOp>& ops) {
    std::string out;
    for (const ContentOp& op : ops) {
        if (!out.empty()) {
            out += "|";
        }
        out += op.op;
        for (const CosObject& operand : op.operands) {
            const Bytes bytes = CosSerializer::toBytes(operand);
            out += " " + std::string(bytes.begin(), bytes.end());
        }
    }
    return out;
}

TEST(ContentLexerTest, OperatorsOperandsAndOffsets) {
    const std::string text = "q 1 0 0 1 50 50 cm\n/F1 12 Tf (hi) Tj Q";
    const auto ops = lex(text);
    EXPECT_EQ(summary(ops), "q|cm 1 0 0 1 50 50|Tf /F1 12|Tj (hi)|Q");
    ASSERT_EQ(ops.size(), 5u);
    EXPECT_EQ(ops[0].start, 0u);
    EXPECT_EQ(ops[0].opOffset, 0u);
    EXPECT_EQ(ops[0].end, 1u);
    EXPECT_EQ(ops[1].start, 2u) << "the first operand";
    EXPECT_EQ(ops[1].opOffset, text.find("cm"));
    EXPECT_EQ(ops[1].end, text.find("cm") + 2);
    EXPECT_EQ(ops[4].end, text.size());
}

struct LexCase {
    const char* name;
    std::string input;
    std::string expected;
};

TEST(ContentLexerTest, OperandKindsAndLeniency) {
    const std::vector<LexCase> cases = {
        {"reals and signs", ".5 -3 +2.25 w", "w 0.5 -3 2.25"},
        {"names strings arrays", "/Span <</MCID 3>> BDC [(a) -120 <0041>] TJ EMC",
         "BDC /Span <</MCID 3\n>>|TJ [(a) -120 <0041>]|EMC"},
        {"keywords as operands", "true false null xx", "xx true false null"},
        {"quote operators", "(a) ' 1 2 (b) \"", "' (a)|\" 1 2 (b)"},
        {"comments skipped", "% a comment q\nQ %tail", "Q"},
        {"references are not objects", "1 0 R", "R 1 0"},
        {"reference inside an array drops the operands", "[1 0 R] 5 w", "w 5"},
        {"stray delimiter drops gathered operands", "1 2 ) 3 w", "w 3"},
        {"broken number drops gathered operands", "1 1-2 4 w", "w 4"},
        {"bad hex string", "7 <zz> 4 w", "w 4"},
        {"unterminated string at the end", "q (never closed", "q"},
        {"unterminated array at the end", "Q [1 2", "Q"},
        {"operands without an operator at the end", "q 1 2", "q"},
        {"bytes above 127 make an operator", "1 \xff\xfe", "\xff\xfe 1"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(summary(lex(c.input)), c.expected) << c.name;
    }
}

TEST(ContentLexerTest, InlineImageIsOneOperatorWithItsData) {
    const std::string text = std::string("q BI /W 2 /H 1 /CS /G /BPC 8 ID ") + std::string("\x00\xff", 2) + "\nEI Q";
    const auto ops = lex(text);
    ASSERT_EQ(summary(ops), "q|BI|Q");
    const ContentOp& bi = ops[1];
    EXPECT_EQ(bi.opOffset, 2u);
    EXPECT_EQ(bi.start, 2u);
    EXPECT_EQ(bi.end, text.find("EI") + 2);
    ASSERT_TRUE(bi.inlineImage.has_value());
    EXPECT_EQ(bi.inlineImage->data, (Bytes{0x00, 0xff}));
    EXPECT_EQ(bi.inlineImage->dict.name("CS"), "G");
    ASSERT_NE(bi.inlineImage->dict.get("W"), nullptr);
    EXPECT_EQ(bi.inlineImage->dict.get("W")->asNumber().value, 2);
    EXPECT_FALSE(ops[0].inlineImage.has_value());
}

TEST(ContentLexerTest, InlineImageEndMarkerMustStandAlone) {
    // "EI" inside the samples is not the end unless white space surrounds it.
    const auto ops = lex("BI /W 4 ID AEIB XEI\nEI\n1 w");
    ASSERT_EQ(summary(ops), "BI|w 1");
    const std::string data(ops[0].inlineImage->data.begin(), ops[0].inlineImage->data.end());
    EXPECT_EQ(data, "AEIB XEI");
}

TEST(ContentLexerTest, InlineImageDeclaredLengthCoversAnEndMarkerInTheSamples) {
    const auto ops = lex("BI /L 6 ID a EI b EI Q");
    ASSERT_EQ(summary(ops), "BI|Q");
    const std::string data(ops[0].inlineImage->data.begin(), ops[0].inlineImage->data.end());
    EXPECT_EQ(data, "a EI b");
}

TEST(ContentLexerTest, MalformedInputThrows) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"inline image without ID", "q BI /W 2 /H 2"},
        {"inline image without EI", "BI /W 2 ID abcdef"},
        {"too many operands", [] {
             std::string s;
             for (std::size_t i = 0; i <= ContentLexer::kMaxOperands; ++i) s += "1 ";
             return s + "m";
         }()},
    };
    for (const auto& [name, input] : cases) {
        EXPECT_THROW(lex(input), CosFormatException) << name;
    }
}

}  // namespace
}  // namespace quorvel::pdf
