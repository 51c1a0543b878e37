#include "core/file_types/file_types.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "l10n/app_localizations.h"

namespace quorvel::file_types {
namespace {

const FileTypeSpec& nth(std::size_t position) { return FileTypes::all().at(position - 1); }

TEST(FileTypeTableTest, HoldsTheDocumentedEntriesWithoutClaimingAnythingTwice) {
    const auto& all = FileTypes::all();
    ASSERT_EQ(all.size(), 179U);
    std::multiset<std::string> extensions;
    std::multiset<std::string> mimeTypes;
    std::multiset<std::string> fileNames;
    for (const FileTypeSpec& spec : all) {
        extensions.insert(spec.extensions().begin(), spec.extensions().end());
        mimeTypes.insert(spec.mimeTypes().begin(), spec.mimeTypes().end());
        fileNames.insert(spec.fileNames().begin(), spec.fileNames().end());
    }
    EXPECT_EQ(extensions.size(), 239U);
    EXPECT_EQ(std::set<std::string>(extensions.begin(), extensions.end()).size(), 239U);
    EXPECT_EQ(mimeTypes.size(), 72U);
    EXPECT_EQ(std::set<std::string>(mimeTypes.begin(), mimeTypes.end()).size(), 72U);
    EXPECT_EQ(fileNames.size(), 22U);
    EXPECT_EQ(std::set<std::string>(fileNames.begin(), fileNames.end()).size(), 22U);
}

TEST(FileTypeTableTest, PositionsThatTheLookupsAndMenusRelyOn) {
    struct Row {
        std::size_t position;
        std::string id;
        std::string primaryExtension;
        std::string label;
        FileTypeEditor editor;
    };
    const Row rows[] = {
        {1, "pdf", "pdf", "PDF document", FileTypeEditor::pdf},
        {3, "docx", "doc", "Word document", FileTypeEditor::textViewer},
        {4, "docx", "docm", "Word document", FileTypeEditor::none},
        {12, "xlsx", "xls", "Excel workbook", FileTypeEditor::spreadsheet},
        {13, "xlsx", "xlsb", "Excel workbook", FileTypeEditor::none},
        {20, "pptx", "odp", "PowerPoint presentation", FileTypeEditor::presentation},
        {44, "java", "class", "Java file", FileTypeEditor::none},
        {58, "makefile", "mk", "Build file", FileTypeEditor::text},
        {59, "makefile", "", "Build file", FileTypeEditor::text},
        {60, "lua", "lua", "LUA source file", FileTypeEditor::text},
        {101, "r", "r", "R source file", FileTypeEditor::text},
        {102, "rst", "rst", "RST text file", FileTypeEditor::text},
        {112, "exe", "exe", "EXE program", FileTypeEditor::none},
        {121, "ipa", "ipa", "IPA installer", FileTypeEditor::none},
        {122, "zip", "zip", "ZIP archive", FileTypeEditor::archive},
        {127, "tgz", "tgz", "TGZ archive", FileTypeEditor::archive},
        {132, "iso", "iso", "ISO archive", FileTypeEditor::none},
        {133, "png", "png", "PNG image", FileTypeEditor::image},
        {144, "jpg", "jpe", "JPEG image", FileTypeEditor::none},
        {146, "psd", "psd", "PSD image", FileTypeEditor::image},
        {155, "mp3", "mp3", "MP3 audio", FileTypeEditor::media},
        {176, "3gp", "3gp", "3GP video", FileTypeEditor::none},
        {179, "epub", "epub", "EPUB e-book", FileTypeEditor::ebook},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("position " + std::to_string(row.position));
        const FileTypeSpec& spec = nth(row.position);
        EXPECT_EQ(spec.id(), row.id);
        EXPECT_EQ(spec.primaryExtension(), row.primaryExtension);
        EXPECT_EQ(spec.label(), row.label);
        EXPECT_EQ(spec.editor(), row.editor);
    }
}

TEST(FileTypeTableTest, BuildersFillVariantsAndGeneratedEntries) {
    const FileTypeSpec& javaClass = nth(44);  // a variant keeps the base's icon and accent
    EXPECT_EQ(javaClass.glyph(), char32_t{62019});
    EXPECT_EQ(javaClass.accent(), 0xFF9A3412U);
    EXPECT_TRUE(javaClass.mimeTypes().empty());
    EXPECT_FALSE(javaClass.creation().has_value());

    const FileTypeSpec& png = nth(133);  // a generated entry: MIME prefix + word, capitals
    EXPECT_EQ(png.mimeTypes(), std::vector<std::string>{"image/png"});
    EXPECT_EQ(png.badgeText(), "PNG");
    EXPECT_FALSE(png.glyph().has_value());

    EXPECT_EQ(nth(116).glyph(), char32_t{62484});                     // installers
    EXPECT_TRUE(nth(128).mimeTypes().empty());                         // archives without a prefix
    EXPECT_EQ(nth(27).route(), std::optional<std::string>("/tools/digital-ids/file"));
    EXPECT_EQ(nth(26).accent(), 0xFF00707AU);
}

TEST(FileTypesTest, ForNameFindsWholeNamesAndLastExtensions) {
    struct Row {
        std::string name;
        const FileTypeSpec* expected;
    };
    const Row rows[] = {
        {"README", &FileTypes::generic()},
        {"report.", &FileTypes::generic()},
        {"", &FileTypes::generic()},
        {"Makefile", &nth(59)},
        {"GNUmakefile", &nth(59)},
        {"/src/build.mk", &nth(58)},
        {".gitignore", &FileTypes::generic()},
        {".gitconfig", &nth(32)},
        {"C:\\Users\\anna\\Pictures\\Photo.JPEG", &nth(143)},
        {"scan.jfif", &nth(144)},
        {"Letter.doc", &nth(3)},
        {".env", &nth(34)},
        {"backup/a.tar.gz", &FileTypes::forExtension("gz")},
        {"Cargo.lock", &nth(33)},
        {"DOCKERFILE", &nth(59)},
        {"mixed/dir\\.BashRC", &nth(55)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("name \"" + row.name + "\"");
        EXPECT_EQ(&FileTypes::forName(row.name), row.expected) << FileTypes::forName(row.name).toString();
    }
    const FileTypeSpec& letter = FileTypes::forName("Letter.doc");
    EXPECT_EQ(letter.badge(), FileBadgeKind::word);
    EXPECT_EQ(letter.label(), "Word document");
    EXPECT_EQ(letter.primaryExtension(), "doc");
    EXPECT_EQ(FileTypes::forName("scan.jfif").editor(), FileTypeEditor::none);
}

TEST(FileTypesTest, ForExtensionIgnoresOneDotBlanksAndCase) {
    EXPECT_EQ(&FileTypes::forExtension("  .PDF  "), &nth(1));
    EXPECT_EQ(&FileTypes::forExtension("pdf"), &nth(1));
    EXPECT_EQ(&FileTypes::forExtension("..pdf"), &FileTypes::generic());
    EXPECT_EQ(&FileTypes::forExtension(""), &FileTypes::generic());
    EXPECT_EQ(&FileTypes::forExtension("xyz"), &FileTypes::generic());
}

TEST(FileTypesTest, ForFilePrefersTheNameThenTheMimeType) {
    struct Row {
        std::string label;
        std::optional<std::string> mime;
        std::optional<std::string> name;
        const FileTypeSpec* expected;
    };
    const Row rows[] = {
        {"exact type with a parameter", "application/vnd.ms-excel; charset=binary", std::nullopt, &nth(12)},
        {"keyword word", "application/x-msword", std::nullopt, &nth(2)},
        {"keyword excel", "application/x-excel", std::nullopt, &nth(11)},
        {"keyword powerpoint", "application/x-mspowerpoint", std::nullopt, &nth(18)},
        {"keyword pdf", "application/x-pdf", std::nullopt, &nth(1)},
        {"keyword markdown", "text/x-markdown", std::nullopt, &nth(25)},
        {"keyword json", "application/ld+json", std::nullopt, &nth(28)},
        {"unknown image", "image/x-icon", std::nullopt, &FileTypes::imageFallback()},
        {"known image", "image/png", std::nullopt, &nth(133)},
        {"unknown video", "video/x-foo", std::nullopt, &FileTypes::videoFallback()},
        {"unknown audio", "audio/x-foo", std::nullopt, &FileTypes::audioFallback()},
        {"other text", "text/x-c", std::nullopt, &nth(23)},
        {"name wins", "text/html", "notes.md", &nth(25)},
        {"unknown name falls to the type", "text/plain", "Untitled", &nth(23)},
        {"case and blanks", "  APPLICATION/PDF ", std::nullopt, &nth(1)},
        {"octet stream", "application/octet-stream", std::nullopt, &FileTypes::generic()},
        {"nothing", std::nullopt, std::nullopt, &FileTypes::generic()},
        {"only a parameter", ";charset=utf-8", std::nullopt, &FileTypes::generic()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const FileTypeSpec& spec =
            FileTypes::forFile(row.mime ? std::optional<std::string_view>(*row.mime) : std::nullopt,
                               row.name ? std::optional<std::string_view>(*row.name) : std::nullopt);
        EXPECT_EQ(&spec, row.expected) << spec.toString();
    }
    const FileTypeSpec& icon = FileTypes::forFile("image/x-icon");
    EXPECT_EQ(icon.id(), "image");
    EXPECT_EQ(icon.editor(), FileTypeEditor::image);
}

TEST(FileTypesTest, FallbacksAreOutsideTheMaps) {
    for (const FileTypeSpec* fallback : {&FileTypes::generic(), &FileTypes::imageFallback(),
                                         &FileTypes::videoFallback(), &FileTypes::audioFallback()}) {
        SCOPED_TRACE(fallback->toString());
        EXPECT_TRUE(fallback->extensions().empty());
        EXPECT_TRUE(fallback->mimeTypes().empty());
        EXPECT_TRUE(fallback->fileNames().empty());
        EXPECT_EQ(&FileTypes::forFile(std::nullopt, "x." + fallback->id()), &FileTypes::generic());
    }
    EXPECT_EQ(FileTypes::generic().label(), "File");
    EXPECT_EQ(FileTypes::videoFallback().editor(), FileTypeEditor::none);
    EXPECT_EQ(FileTypes::generic().toString(), "FileTypeSpec(generic)");
}

TEST(FileTypesTest, BadgeLabelsAndGlyphsFallBackToTheKind) {
    EXPECT_EQ(FileTypes::forExtension("docx").badgeLabel(), "W");
    EXPECT_EQ(FileTypes::forExtension("tgz").badgeLabel(), "TGZ");
    EXPECT_EQ(FileTypes::forExtension("eml").badgeLabel(), "EML");
    EXPECT_EQ(FileTypes::forExtension("docx").badgeGlyph(), char32_t{62163});
    EXPECT_EQ(FileTypes::forExtension("csv").badgeGlyph(), char32_t{62748});  // its own icon
    EXPECT_EQ(FileTypes::generic().badgeLabel(), "FILE");
    EXPECT_EQ(FileTypes::generic().badgeGlyph(), char32_t{62117});
    // Every badge kind keeps a distinct default icon, except Word sharing the PDF page.
    std::set<char32_t> glyphs;
    for (const FileBadgeKind kind : badges::kAllFileBadgeKinds) {
        glyphs.insert(defaultBadgeGlyph(kind));
    }
    EXPECT_EQ(glyphs.size(), badges::kFileBadgeKindCount - 1);
}

TEST(FileTypesTest, CreatableKindsComeInMenuOrderWithCatalogTexts) {
    const auto& creatable = FileTypes::creatable();
    std::vector<std::string> ids;
    for (const FileTypeSpec* spec : creatable) {
        ids.push_back(spec->primaryExtension());
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"docx", "txt", "md", "json", "log", "csv", "xlsx", "pptx", "tex", "pfx"}));

    const AppLocalizations& en = lookupAppLocalizations("en");
    struct Texts {
        std::string name;
        std::string blurb;
    };
    const Texts expected[] = {
        {"Word document", "Rich text with headings, styles and images \u2014 a full word processor."},
        {"Plain text file", "A plain .txt note. Fast, tiny and readable anywhere."},
        {"Markdown file", "Formatted notes in Markdown \u2014 headings, lists and links as you type."},
        {"JSON file", "Structured data in JSON, edited as plain text."},
        {"Log file", "A plain .log file for notes, output and timestamps."},
        {"CSV table", "Rows and columns for spreadsheet-style data."},
        {"Excel workbook", "A real workbook: formulas, multiple sheets and charts."},
        {"PowerPoint presentation", "Slides you can edit and save straight back to .pptx."},
        {"LaTeX document", "A LaTeX article, ready to compile: preamble, title and a first section."},
        {"Digital ID", "A password-protected signing key and self-signed certificate (.pfx)."},
    };
    ASSERT_EQ(creatable.size(), std::size(expected));
    for (std::size_t i = 0; i < creatable.size(); ++i) {
        SCOPED_TRACE(creatable[i]->toString());
        EXPECT_EQ(creatable[i]->creation()->order, static_cast<int>(i));
        EXPECT_EQ(creatable[i]->creation()->name(en), expected[i].name);
        EXPECT_EQ(creatable[i]->creation()->blurb(en), expected[i].blurb);
        EXPECT_EQ(creatable[i]->creation()->color >> 24, 0xFFU);
    }
    EXPECT_EQ(FileTypes::forExtension("tex").creation()->fileTemplate, NewFileTemplate::latexArticle);
    EXPECT_NE(creatable[0]->creation()->name(lookupAppLocalizations("de")), "Word document");
}

}  // namespace
}  // namespace quorvel::file_types
