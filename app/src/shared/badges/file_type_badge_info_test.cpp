#include "shared/badges/file_type_badge_info.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quorvel::badges {
namespace {

TEST(FileTypeBadgeInfoTest, PresetsMatchTheTable) {
    struct Row {
        FileBadgeKind kind;
        FileTypeBadgeInfo info;
    };
    const Row rows[] = {
        {FileBadgeKind::pdf, {"PDF", 0xFFFEE2E2, 0xFFDC2626, 62164}},
        {FileBadgeKind::word, {"DOC", 0xFFDBEAFE, 0xFF2563EB, 62137}},
        {FileBadgeKind::excel, {"XLS", 0xFFDCFCE7, 0xFF16A34A, 62159}},
        {FileBadgeKind::txt, {"TXT", 0xFFF1F5F9, 0xFF475569, 61724}},
        {FileBadgeKind::log, {"LOG", 0xFFFEF3C7, 0xFFB45309, 61697}},
        {FileBadgeKind::markdown, {"MD", 0xFFEDE9FE, 0xFF6D28D9, 62015}},
        {FileBadgeKind::slides, {"PPT", 0xFFFFF7ED, 0xFFEA580C, 62570}},
        {FileBadgeKind::image, {"IMG", 0xFFE0F2FE, 0xFF0284C7, 62309}},
        {FileBadgeKind::kwb, {"KWB", 0xFFE3EDFF, 0xFF1767FC, 62657}},
        {FileBadgeKind::video, {"VID", 0xFFEDE9FE, 0xFF7C3AED, 62175}},
        {FileBadgeKind::audio, {"AUD", 0xFFFCE7F3, 0xFFBE185D, 62467}},
        {FileBadgeKind::archive, {"ZIP", 0xFFFEF3C7, 0xFF92400E, 61744}},
        {FileBadgeKind::code, {"CODE", 0xFFF1F5F9, 0xFF334155, 62016}},
        {FileBadgeKind::data, {"DATA", 0xFFFEF3C7, 0xFFB45309, 61892}},
        {FileBadgeKind::web, {"WEB", 0xFFFFEDD5, 0xFFC2410C, 62266}},
        {FileBadgeKind::config, {"CFG", 0xFFF1F5F9, 0xFF475569, 62649}},
        {FileBadgeKind::executable, {"APP", 0xFFF3F4F6, 0xFF1F2937, 61742}},
        {FileBadgeKind::certificate, {"PFX", 0xFFCCFBF1, 0xFF0F766E, 62143}},
        {FileBadgeKind::generic, {"FILE", 0xFFF3F4F6, 0xFF6B7280, 62117}},
    };
    ASSERT_EQ(std::size(rows), kAllFileBadgeKinds.size());
    for (const Row& row : rows) {
        SCOPED_TRACE(fileBadgeKindName(row.kind));
        EXPECT_EQ(FileTypeBadgeInfo::preset(row.kind), row.info);
    }
}

TEST(FileTypeBadgeInfoTest, ForSpecReplacesLabelAndGlyphButNeverColours) {
    FileTypeSpec py{FileBadgeKind::code, std::string("PY"), std::nullopt, 0xFF123456};
    FileTypeBadgeInfo info = FileTypeBadgeInfo::forSpec(py);
    FileTypeBadgeInfo expected = FileTypeBadgeInfo::preset(FileBadgeKind::code);
    expected.label = "PY";
    EXPECT_EQ(info, expected);

    FileTypeSpec glyphOnly{FileBadgeKind::pdf, std::nullopt, char32_t{60000}, std::nullopt};
    info = FileTypeBadgeInfo::forSpec(glyphOnly);
    EXPECT_EQ(info.label, "PDF");
    EXPECT_EQ(info.glyph, char32_t{60000});
    EXPECT_EQ(info.background, 0xFFFEE2E2u);
}

TEST(FileTypeBadgeInfoTest, FromFileUsesTheRegistry) {
    EXPECT_EQ(FileTypeBadgeInfo::fromFile(std::nullopt, "script.py").label, "PY");
    EXPECT_EQ(FileTypeBadgeInfo::fromFile("application/pdf", "untitled").label, "PDF");
    EXPECT_EQ(FileTypeBadgeInfo::fromFile(std::nullopt, "mystery"),
              FileTypeBadgeInfo::preset(FileBadgeKind::generic));
}

TEST(FileTypeBadgeInfoTest, FromDocumentTypeTriesMimeThenTitleThenType) {
    struct Row {
        const char* name;
        DocumentType type;
        std::optional<std::string> mimeType;
        std::optional<std::string> title;
        const char* label;
    };
    const Row rows[] = {
        {"mime with title", DocumentType::other, "text/plain", "notes", "TXT"},
        {"title extension beats mime", DocumentType::other, "text/plain", "a.pdf", "PDF"},
        {"empty mime skips to title", DocumentType::other, "", "sheet.csv", "CSV"},
        {"unknown mime, title decides", DocumentType::other, "application/x-nope", "a.md", "MD"},
        {"id falls to image", DocumentType::id, std::nullopt, std::nullopt, "IMG"},
        {"id with unusable names", DocumentType::id, "application/x-nope", "passport", "IMG"},
        {"receipt falls to pdf", DocumentType::receipt, std::nullopt, "receipt", "PDF"},
        {"letter", DocumentType::letter, std::nullopt, std::nullopt, "PDF"},
        {"form", DocumentType::form, std::nullopt, std::nullopt, "PDF"},
        {"contract", DocumentType::contract, std::nullopt, std::nullopt, "PDF"},
        {"invoice", DocumentType::invoice, std::nullopt, std::nullopt, "PDF"},
        {"certificate", DocumentType::certificate, std::nullopt, std::nullopt, "PDF"},
        {"other falls to generic", DocumentType::other, std::nullopt, "x", "FILE"},
        {"generic-labelled title entry skipped", DocumentType::invoice, std::nullopt, "mail.eml",
         "EML"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::optional<std::string_view> mime;
        std::optional<std::string_view> title;
        if (row.mimeType) mime = *row.mimeType;
        if (row.title) title = *row.title;
        EXPECT_EQ(FileTypeBadgeInfo::fromDocumentType(row.type, mime, title).label, row.label);
    }
}

TEST(FileTypeBadgeInfoTest, FromDocumentTriesMimeThenNamesThenType) {
    struct Row {
        const char* name;
        BadgeDocument document;
        FileTypeBadgeInfo expected;
    };
    const auto preset = [](FileBadgeKind kind) { return FileTypeBadgeInfo::preset(kind); };
    const Row rows[] = {
        {"octet-stream with docx title",
         {"application/octet-stream", "Quarterly.docx", std::nullopt, {}, DocumentType::other},
         preset(FileBadgeKind::word)},
        {"encoded storage URL with query and fragment",
         {"", "Scanned contract", "https://storage.example.com/v0/b/bucket/o/users%2Fu1%2Fdocs%2Fcontract.pdf?alt=media&token=abc#page=2",
          {}, DocumentType::other},
         preset(FileBadgeKind::pdf)},
        {"lower-case %2f",
         {"", "", "https://h/o/a%2fb%2fnotes.txt", {}, DocumentType::other},
         preset(FileBadgeKind::txt)},
        {"mime wins over title",
         {"application/pdf", "photo.png", std::nullopt, {}, DocumentType::id},
         preset(FileBadgeKind::pdf)},
        {"unknown mime falls through to title",
         {"application/x-nope", "deck.pptx", std::nullopt, {}, DocumentType::other},
         preset(FileBadgeKind::slides)},
        {"first image path",
         {"", "Passport", std::nullopt, {"C:\\scans\\front.JPG", "back.pdf"}, DocumentType::other},
         FileTypeBadgeInfo::forSpec({FileBadgeKind::image, std::string("JPG"), {}, {}})},
        {"only the first image path counts",
         {"", "", std::nullopt, {"front", "back.pdf"}, DocumentType::other},
         preset(FileBadgeKind::generic)},
        {"id with nothing usable",
         {"application/octet-stream", "Passport", std::nullopt, {}, DocumentType::id},
         preset(FileBadgeKind::image)},
        {"receipt with nothing usable",
         {"", "", std::string(""), {}, DocumentType::receipt},
         preset(FileBadgeKind::pdf)},
        {"other with nothing usable",
         {"", "", std::nullopt, {}, DocumentType::other},
         preset(FileBadgeKind::generic)},
        {"pdf path ends with a separator",
         {"", "", "https://h/o/folder%2F", {}, DocumentType::invoice},
         preset(FileBadgeKind::pdf)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FileTypeBadgeInfo::fromDocument(row.document), row.expected);
    }
}

TEST(FileNameOfPathTest, CutsQueryFragmentAndSeparators) {
    struct Row {
        const char* name;
        std::optional<std::string> input;
        std::optional<std::string> expected;
    };
    const Row rows[] = {
        {"none", std::nullopt, std::nullopt},
        {"empty", "", std::nullopt},
        {"bare name", "a.pdf", "a.pdf"},
        {"unix path", "/x/y/a.pdf", "a.pdf"},
        {"windows path", "C:\\x\\a.pdf", "a.pdf"},
        {"mixed separators", "C:/x\\y/a.pdf", "a.pdf"},
        {"query", "https://h/a.pdf?x=/y.png", "a.pdf"},
        {"fragment", "https://h/a.pdf#p/q.png", "a.pdf"},
        {"fragment before query", "https://h/a.pdf#frag?x", "a.pdf"},
        {"encoded separators", "o/u%2Fd%2fa.pdf", "a.pdf"},
        {"trailing separator", "/x/y/", ""},
        {"percent not a separator", "/x/100%25.pdf", "100%25.pdf"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::optional<std::string_view> input;
        if (row.input) input = *row.input;
        EXPECT_EQ(fileNameOfPath(input), row.expected);
    }
}

}  // namespace
}  // namespace quorvel::badges
