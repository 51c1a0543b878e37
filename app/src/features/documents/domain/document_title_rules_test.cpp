#include "features/documents/domain/document_title_rules.h"

#include <gtest/gtest.h>

namespace quorvel::documents {
namespace {

using Kind = DocumentRenameFailureKind;

TEST(DocumentTitleRulesTest, Normalize) {
    struct Row {
        const char* name;
        std::string title;
        std::optional<std::string_view> extension;
        NormalizedTitle expected;
    };
    const std::string longest(120, 'a');
    const Row rows[] = {
        {"cleans and cuts the extension", "  Report\a final.PDF  ", ".pdf", {std::nullopt, "Report final"}},
        {"white space runs become one blank", "a \t\n b\u00a0\u00a0c", std::nullopt, {std::nullopt, "a b c"}},
        {"delete character is a blank", "a\x7f" "b", std::nullopt, {std::nullopt, "a b"}},
        {"extension only at the end", "pdf notes.pdf.txt", "pdf", {std::nullopt, "pdf notes.pdf.txt"}},
        {"extension needs its dot", "Reportpdf", "pdf", {std::nullopt, "Reportpdf"}},
        {"only the first dot of the extension goes", "backup.targz", "tar.gz", {std::nullopt, "backup"}},
        {"tar.gz title keeps its suffix", "backup.tar.gz", "tar.gz", {std::nullopt, "backup.tar.gz"}},
        {"leading dot of the extension goes", "backup.gz", ".gz", {std::nullopt, "backup"}},
        {"blank extension does nothing", "x.", "  ", {std::nullopt, "x."}},
        {"trimmed again after the cut", "Report .pdf", "pdf", {std::nullopt, "Report"}},
        {"120 units pass", longest, std::nullopt, {std::nullopt, longest}},
        {"121 units fail", longest + "b", std::nullopt, {Kind::tooLong, std::nullopt}},
        {"surrogate pairs count twice", std::string(59 * 1, 'a') + "\U0001F600\U0001F600" + std::string(58, 'b'),
         std::nullopt, {Kind::tooLong, std::nullopt}},
        {"blanks and controls are empty", " \x01\x02 \t ", std::nullopt, {Kind::empty, std::nullopt}},
        {"only the extension is empty", ".pdf", "pdf", {Kind::empty, std::nullopt}},
        {"slash", "a/b", std::nullopt, {Kind::invalidCharacters, std::nullopt}},
        {"backslash", "a\\b", std::nullopt, {Kind::invalidCharacters, std::nullopt}},
        {"slash wins over length", longest + "/", std::nullopt, {Kind::invalidCharacters, std::nullopt}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const NormalizedTitle result = DocumentTitleRules::normalize(row.title, row.extension);
        EXPECT_EQ(result.failure, row.expected.failure);
        EXPECT_EQ(result.title, row.expected.title);
        EXPECT_NE(result.failure.has_value(), result.title.has_value());
    }
}

TEST(DocumentTitleRulesTest, ExtensionOf) {
    struct Row {
        const char* name;
        std::optional<std::string_view> value;
        std::optional<std::string> expected;
    };
    const Row rows[] = {
        {"none", std::nullopt, std::nullopt},
        {"blank", "   ", std::nullopt},
        {"windows path", "C:\\Users\\me\\scan.PNG", "png"},
        {"last extension only", "archive.tar.gz", "gz"},
        {"trailing dot", "name.", std::nullopt},
        {"dot file", ".bashrc", std::nullopt},
        {"six characters", "file.abcdef", std::nullopt},
        {"five characters", "file.abcde", "abcde"},
        {"not alphanumeric", "file.p-f", std::nullopt},
        {"no dot", "README", std::nullopt},
        {"dot in a folder only", "/a.b/file", std::nullopt},
        {"percent-encoded url segment",
         "https://storage.example.com/v0/b/o/users%2Fu1%2Freport%20final.DOCX?alt=media&token=x", "docx"},
        {"url with query dot", "https://example.com/download?file=a.pdf", std::nullopt},
        {"url without path uses the host", "https://example.com", "com"},
        {"trimmed", "  photo.JPEG  ", "jpeg"},
        {"posix path", "/home/me/Notes.md", "md"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DocumentTitleRules::extensionOf(row.value), row.expected);
    }
}

TEST(DocumentRenameFailureTest, TextFormAndEquality) {
    EXPECT_EQ((DocumentRenameFailure{Kind::tooLong, std::nullopt}).toString(), "DocumentRenameFailure(tooLong)");
    EXPECT_EQ((DocumentRenameFailure{Kind::failed, "network down"}).toString(),
              "DocumentRenameFailure(failed: network down)");
    EXPECT_EQ((DocumentRenameFailure{Kind::failed, "a"}), (DocumentRenameFailure{Kind::failed, "a"}));
    EXPECT_NE((DocumentRenameFailure{Kind::failed, "a"}), (DocumentRenameFailure{Kind::failed, std::nullopt}));
    EXPECT_NE((DocumentRenameFailure{Kind::notFound, std::nullopt}), (DocumentRenameFailure{Kind::offline, std::nullopt}));
}

}  // namespace
}  // namespace quorvel::documents
