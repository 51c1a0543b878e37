#include "features/documents/data/text_reextraction.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/async/manual_scheduler.h"

namespace quorvel::documents {
namespace {

std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

// A PDF reader that reports what it was given.
TextReextractionReaders notingReaders(std::string* seenDescription) {
    TextReextractionReaders readers;
    readers.pdfText = [seenDescription](std::span<const std::uint8_t> bytes,
                                        std::string_view description) -> std::optional<std::string> {
        *seenDescription = std::string(description);
        return "  pdf:" + std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()) + "\r\n";
    };
    return readers;
}

TEST(TextReextractionTest, TheExtensionAloneChoosesTheReader) {
    struct Case {
        const char* name;
        const char* extension;
        std::string content;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"upper-case PDF with a dot", ".PDF", "page one", "pdf:page one"},
        {"plain pdf", "pdf", "x", "pdf:x"},
        {"a picture yields nothing", "JPG", "pdf-looking text", std::nullopt},
        {"heic is a picture", "heic", "text", std::nullopt},
        {"csv is decoded unchanged", "csv", "a,\"b\",c\n1,2,3", "a,\"b\",c\n1,2,3"},
        {"markdown is trimmed", ".md", "\n  # Title  \n", "# Title"},
        {"malformed UTF-8 is replaced", "txt", std::string("ok \xff end"), "ok \xEF\xBF\xBD end"},
        {"white space only", "log", " \t\r\n ", std::nullopt},
        {"rtf goes to the office extractor", "rtf", "{\\rtf1\\ansi Hello RTF}", "Hello RTF"},
        {"an unknown key goes to the office extractor", "tiff", "plain words here", "plain words here"},
        {"an invalid design yields nothing", "qvdesign", "not json", std::nullopt},
    };
    for (const Case& c : cases) {
        std::string description;
        const auto text = reextractDocumentTextNow(bytesOf(c.content), c.extension, notingReaders(&description));
        EXPECT_EQ(text, c.expected) << c.name;
    }
    std::string description;
    (void)reextractDocumentTextNow(bytesOf("x"), "pdf", notingReaders(&description));
    EXPECT_EQ(description, "document to re-index");
}

TEST(TextReextractionTest, LongTextsAreCutInCodeUnits) {
    const auto cut = reextractDocumentTextNow(bytesOf(std::string(300'000, 'a')), "txt", {});
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(cut->size(), kMaxReextractedTextUnits);

    // Characters outside the BMP count two units; the cut never leaves half a pair.
    std::string emoji;
    for (std::size_t i = 0; i < kMaxReextractedTextUnits / 2 + 10; ++i) {
        emoji += "\xF0\x9F\x98\x80";
    }
    const auto pairs = reextractDocumentTextNow(bytesOf("a" + emoji), "txt", {});
    ASSERT_TRUE(pairs.has_value());
    EXPECT_EQ(pairs->size(), 1 + 4 * (kMaxReextractedTextUnits / 2 - 1));
}

TEST(TextReextractionTest, PdfReaderErrorsPropagate) {
    EXPECT_THROW((void)reextractDocumentTextNow(bytesOf("%PDF"), "pdf", {}), TextReextractionUnavailable);
    TextReextractionReaders failing;
    failing.pdfText = [](std::span<const std::uint8_t>, std::string_view) -> std::optional<std::string> {
        throw std::runtime_error("encrypted");
    };
    EXPECT_THROW((void)reextractDocumentTextNow(bytesOf("%PDF"), "pdf", failing), std::runtime_error);

    ManualScheduler worker;
    auto future = reextractDocumentText(worker, bytesOf("%PDF"), "pdf", failing);
    worker.runUntilIdle();
    ASSERT_TRUE(future.hasFailed());
    auto fine = reextractDocumentText(worker, bytesOf(" hello "), "TXT", {});
    worker.runUntilIdle();
    EXPECT_EQ(fine.value(), "hello");
}

}  // namespace
}  // namespace quorvel::documents
