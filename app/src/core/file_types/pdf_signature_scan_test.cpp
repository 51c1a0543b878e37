#include "core/file_types/pdf_signature_scan.h"

#include <string>

#include <gtest/gtest.h>

namespace quorvel::file_types {
namespace {

struct Facts {
    bool endMarker;
    bool encrypted;
};

Facts scanWhole(std::string_view text) {
    PdfSignatureScan scan;
    scan.feed(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    return {scan.sawEndMarker(), scan.sawEncryptionDictionary()};
}

Facts scanByteByByte(std::string_view text) {
    PdfSignatureScan scan;
    for (const char c : text) {
        const auto byte = static_cast<std::uint8_t>(c);
        scan.feed(std::span(&byte, 1));
    }
    return {scan.sawEndMarker(), scan.sawEncryptionDictionary()};
}

TEST(PdfSignatureScanTest, EncryptionCountsOnlyAsAToken) {
    struct Row {
        std::string label;
        std::string text;
        bool encrypted;
    };
    const Row rows[] = {
        {"classic trailer", "trailer\n<< /Size 9 /Root 1 0 R /Encrypt 8 0 R >>", true},
        {"cross-reference stream dictionary", "9 0 obj << /Type /XRef /Encrypt 8 0 R /Length 3 >> stream\nabc\nendstream",
         true},
        {"right before a delimiter", "<</Encrypt<</Filter/Standard>>>>", true},
        {"escaped name", "<< /Encr#79pt 8 0 R >>", true},
        {"in a literal string", "<< /Title (about /Encrypt) >>", false},
        {"in a nested string with escapes", "(a \\( (b /Encrypt) \\) c)", false},
        {"in a hex string", "<< /T </Encrypt> >>", false},
        {"in a comment", "% /Encrypt\n<< /Size 1 >>", false},
        {"in stream contents", "<< /Length 20 >>\nstream\nBT /Encrypt Tj ET\nendstream", false},
        {"another name", "<< /EncryptMetadata false >>", false},
        {"a longer name", "<< /EncryptX 1 >>", false},
        {"after a stream", "stream\n/Encrypt\nendstream\ntrailer << /Encrypt 3 0 R >>", true},
        {"string never closed", "(open /Encrypt", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(scanWhole(row.text).encrypted, row.encrypted);
        EXPECT_EQ(scanByteByByte(row.text).encrypted, row.encrypted);
    }
}

TEST(PdfSignatureScanTest, EndMarkerIsFoundAnywhereAndAcrossChunks) {
    EXPECT_TRUE(scanWhole("%PDF-1.4\n%%EOF").endMarker);
    EXPECT_TRUE(scanByteByByte("%PDF-1.4\n(%%EOF)").endMarker);
    EXPECT_TRUE(scanByteByByte("%%%EOF").endMarker);
    EXPECT_FALSE(scanWhole("%PDF-1.4\n%%EO").endMarker);
    EXPECT_FALSE(scanWhole("%%E%OF").endMarker);
}

}  // namespace
}  // namespace quorvel::file_types
