#include "features/documents/data/plain_text_sanitizer.h"

#include <gtest/gtest.h>

namespace quorvel::documents {
namespace {

TEST(PlainTextSanitizer, GarbageLines) {
    struct Case {
        const char* name;
        std::string line;
        bool garbage;
    };
    const Case cases[] = {
        {"empty", "", false},
        {"xml declaration", "<?xml version=\"1.0\"?>", true},
        {"mso instruction", "<?mso-application progid=\"Word.Document\"?>", true},
        {"bare tag", "<w:p>", true},
        {"closing tag", "</body>", true},
        {"tag with prose", "<p>This is a paragraph of text</p>", false},
        {"namespace declaration", "a xmlns:w=\"x\" b", true},
        {"schema tag", "hello <xsd:element> world and more text here", true},
        {"prefixed tag soup", "ab <w:r><w:t>x</w:t></w:r>", true},
        {"prefixed tag in prose", "Use the <w:t> element to hold the run's visible text in the document", false},
        {"part name", "word/document.xml", true},
        {"part name case", "MEDIA/IMAGE1.PNG", true},
        {"part name run into zip header", "document.xmlPK\x03\x04", true},
        {"package folder", "docProps/app", true},
        {"rels folder", "x/_rels/y", true},
        {"ooxml host", "see schemas.openxmlformats.org for it", true},
        {"office host", "http://schemas.microsoft.com/office", true},
        {"dublin core", "http://purl.org/dc/elements/1.1/", true},
        {"content type", "Override ContentType=abc", true},
        {"urn", "urn:schemas-microsoft-com:office", true},
        {"display urn", "display_urn:schemas-x", true},
        {"producer", "Microsoft Office Word", true},
        {"twenty five equals", std::string(25, '='), true},
        {"total items", "Total: 25 items", false},
        {"twelve digits", "123456789012", true},
        {"ten digits", "1234567890", false},
        {"three distinct", "abababababababababacb", true},
        {"four distinct", "abababababababababacd", false},
        {"letters beyond ascii", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\xBC\xD0\xB8\xD1\x80 2024", false},
        {"trimmed before judging", "   word/document.xml   ", true},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(isGarbageLine(std::string_view(row.line)), row.garbage) << row.name;
    }
}

TEST(PlainTextSanitizer, KeepsAtMostOneBlankLineAndNoneAtTheStart) {
    EXPECT_EQ(sanitizeExtractedText("\n\n  first  \n\n\n\nsecond\n"), "first\n\nsecond");
    EXPECT_EQ(sanitizeExtractedText("a\n<w:p>\n\nb"), "a\n\nb");
    // A dropped line between blank lines does not make two blank lines.
    EXPECT_EQ(sanitizeExtractedText("a\n\nword/document.xml\n\nb"), "a\n\nb");
}

TEST(PlainTextSanitizer, AbsentWhenNothingSurvives) {
    EXPECT_EQ(sanitizeExtractedText("   \n "), std::nullopt);
    EXPECT_EQ(sanitizeExtractedText("<?xml version=\"1.0\"?>\n[Content_Types].xml\n"), std::nullopt);
}

}  // namespace
}  // namespace quorvel::documents
