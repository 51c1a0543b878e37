#include "core/file_types/file_type_table.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "text/ascii_case.h"

namespace quorvel::file_types {

namespace {

using K = FileBadgeKind;
using E = FileTypeEditor;
using Fields = FileTypeSpec::Fields;

std::string asciiUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> out;
    while (!text.empty()) {
        const std::size_t blank = text.find(' ');
        const std::string_view word = text.substr(0, blank);
        if (!word.empty()) {
            out.emplace_back(word);
        }
        if (blank == std::string_view::npos) {
            break;
        }
        text.remove_prefix(blank + 1);
    }
    return out;
}

using BadgeTexts = std::map<std::string, std::string, std::less<>>;

// One entry per word: id and extension the word, label "<WORD> <suffix>", badge text the
// word in capitals unless `badgeTexts` names one, MIME type prefix + word when a prefix is given.
void each(std::vector<FileTypeSpec>& table, std::string_view wordList, std::string_view labelSuffix, K badge,
          E editor = E::none, std::optional<char32_t> glyph = std::nullopt, std::string_view mimePrefix = {},
          const BadgeTexts& badgeTexts = {}) {
    for (const std::string& word : words(wordList)) {
        Fields fields;
        fields.id = word;
        fields.extensions = {word};
        fields.label = asciiUpper(word) + " " + std::string(labelSuffix);
        fields.badge = badge;
        const auto badgeText = badgeTexts.find(word);
        fields.badgeText = badgeText != badgeTexts.end() ? badgeText->second : asciiUpper(word);
        fields.glyph = glyph;
        if (!mimePrefix.empty()) {
            fields.mimeTypes = {std::string(mimePrefix) + word};
        }
        fields.editor = editor;
        table.emplace_back(std::move(fields));
    }
}

struct VariantOptions {
    std::optional<E> editor;
    std::vector<std::string> mimeTypes;
    bool opens = false;
};

// Another set of extensions of the entry at `baseIndex`, with its id, label, badge, badge
// text, glyph and accent. The editor is the given one, else the base's when the variant
// opens, else none.
void variant(std::vector<FileTypeSpec>& table, std::size_t baseIndex, std::string_view wordList,
             VariantOptions options = {}) {
    const FileTypeSpec& base = table.at(baseIndex);
    Fields fields;
    fields.id = base.id();
    fields.extensions = words(wordList);
    fields.label = base.label();
    fields.badge = base.badge();
    fields.badgeText = base.badgeText();
    fields.glyph = base.glyph();
    fields.accent = base.accent();
    fields.mimeTypes = std::move(options.mimeTypes);
    fields.editor = options.editor ? *options.editor : (options.opens ? base.editor() : E::none);
    table.emplace_back(std::move(fields));
}

// An entry written out in full.
struct Row {
    std::string_view id;
    std::string_view extensions;
    std::string_view label;
    K badge;
    std::optional<std::string_view> badgeText;
    E editor;
    std::vector<std::string> mimeTypes;
    std::vector<std::string> fileNames = {};
    std::optional<char32_t> glyph = std::nullopt;
    std::optional<std::uint32_t> accent = std::nullopt;
    std::optional<FileTypeCreation> creation = std::nullopt;
    std::optional<std::string_view> route = std::nullopt;
};

// Returns the new entry's index, for the variants that follow it.
std::size_t add(std::vector<FileTypeSpec>& table, Row row) {
    Fields fields;
    fields.id = std::string(row.id);
    fields.extensions = words(row.extensions);
    fields.label = std::string(row.label);
    fields.badge = row.badge;
    if (row.badgeText) {
        fields.badgeText = std::string(*row.badgeText);
    }
    fields.glyph = row.glyph;
    fields.accent = row.accent;
    fields.mimeTypes = std::move(row.mimeTypes);
    fields.fileNames = std::move(row.fileNames);
    fields.editor = row.editor;
    if (row.route) {
        fields.route = std::string(*row.route);
    }
    fields.creation = row.creation;
    table.emplace_back(std::move(fields));
    return table.size() - 1;
}

FileTypeCreation creation(int order, NewFileTemplate fileTemplate, std::string_view nameKey,
                          std::string_view blurbKey, std::uint32_t color) {
    return FileTypeCreation{order, fileTemplate, nameKey, blurbKey, color};
}

constexpr std::uint32_t rgb(std::uint32_t value) { return 0xFF000000U | value; }

void addDocuments(std::vector<FileTypeSpec>& t) {
    add(t, {"pdf", "pdf", "PDF document", K::pdf, std::nullopt, E::pdf, {"application/pdf"}});
    const std::size_t docx =
        add(t, {"docx", "docx", "Word document", K::word, std::nullopt, E::word,
                {"application/vnd.openxmlformats-officedocument.wordprocessingml.document"}, {}, std::nullopt,
                std::nullopt,
                creation(0, NewFileTemplate::blankWord, "docxA11yDocument", "newDocBlurbWord", rgb(0x2B6CF6))});
    variant(t, docx, "doc", {E::textViewer, {"application/msword"}});
    variant(t, docx, "docm dot dotx dotm");
    add(t, {"rtf", "rtf", "Rich Text document", K::word, "RTF", E::textViewer, {"application/rtf", "text/rtf"}});
    add(t, {"odt", "odt", "OpenDocument text", K::word, "ODT", E::textViewer,
            {"application/vnd.oasis.opendocument.text"}});
    add(t, {"ott", "ott", "OpenDocument text template", K::word, "OTT", E::none, {}});
    add(t, {"pages", "pages", "Pages document", K::word, "PAGES", E::none, {}});
    add(t, {"kwb", "kwb", "Quorvel evidence package", K::kwb, std::nullopt, E::evidence,
            {"application/vnd.quorvel.kwb+zip"}});
    add(t, {"qvdesign", "qvdesign", "Quorvel design", K::image, "DESIGN", E::none,
            {"application/vnd.quorvel.design+json"}, {}, 62495});
}

void addSpreadsheetsAndSlides(std::vector<FileTypeSpec>& t) {
    const std::size_t xlsx =
        add(t, {"xlsx", "xlsx xlsm", "Excel workbook", K::excel, std::nullopt, E::spreadsheet,
                {"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
                 "application/vnd.ms-excel.sheet.macroenabled.12"},
                {}, std::nullopt, std::nullopt,
                creation(6, NewFileTemplate::blankWorkbook, "explorerFileTypeSpreadsheet", "newDocBlurbSpreadsheet",
                         rgb(0x0F9D58))});
    variant(t, xlsx, "xls", {std::nullopt, {"application/vnd.ms-excel"}, true});
    variant(t, xlsx, "xlsb xltx xltm");
    add(t, {"ods", "ods", "OpenDocument spreadsheet", K::excel, "ODS", E::spreadsheet,
            {"application/vnd.oasis.opendocument.spreadsheet"}});
    add(t, {"ots", "ots numbers", "Spreadsheet", K::excel, std::nullopt, E::none, {}});
    add(t, {"csv", "csv", "CSV file", K::excel, "CSV", E::spreadsheet, {"text/csv"}, {}, 62748, std::nullopt,
            creation(5, NewFileTemplate::csv, "explorerFileTypeCsv", "newDocBlurbCsv", rgb(0x16A34A))});
    add(t, {"tsv", "tsv", "TSV file", K::excel, "TSV", E::spreadsheet, {"text/tab-separated-values"}, {}, 62748});
    const std::size_t pptx =
        add(t, {"pptx", "pptx", "PowerPoint presentation", K::slides, std::nullopt, E::presentation,
                {"application/vnd.openxmlformats-officedocument.presentationml.presentation"}, {}, std::nullopt,
                std::nullopt,
                creation(7, NewFileTemplate::blankPresentation, "explorerFileTypePresentation",
                         "newDocBlurbPresentation", rgb(0xD9480F))});
    variant(t, pptx, "ppt", {std::nullopt, {"application/vnd.ms-powerpoint"}, true});
    variant(t, pptx, "odp", {std::nullopt, {"application/vnd.oasis.opendocument.presentation"}, true});
    variant(t, pptx, "pptm pps ppsx pot potx");
    add(t, {"key", "key", "Keynote presentation", K::slides, "KEY", E::none, {}});
}

void addTextAndData(std::vector<FileTypeSpec>& t) {
    add(t, {"txt", "txt text", "Text file", K::txt, std::nullopt, E::text, {"text/plain"}, {}, std::nullopt,
            std::nullopt,
            creation(1, NewFileTemplate::emptyText, "explorerFileTypeText", "newDocBlurbText", rgb(0x64748B))});
    add(t, {"log", "log out err", "Log file", K::log, std::nullopt, E::text, {"text/x-log"}, {}, std::nullopt,
            std::nullopt,
            creation(4, NewFileTemplate::emptyText, "explorerFileTypeLog", "newDocBlurbLog", rgb(0xE08A1E))});
    add(t, {"md", "md markdown mdown mkd", "Markdown file", K::markdown, std::nullopt, E::text, {"text/markdown"}, {},
            62282, std::nullopt,
            creation(2, NewFileTemplate::emptyText, "explorerFileTypeMarkdown", "newDocBlurbMarkdown",
                     rgb(0x0EA5A6))});
    add(t, {"tex", "tex ltx latex", "LaTeX document", K::code, "TEX", E::text, {"application/x-tex", "text/x-tex"},
            {}, 62670, rgb(0x00707A),
            creation(8, NewFileTemplate::latexArticle, "fileTypeLatex", "newDocBlurbLatex", rgb(0x00707A))});
    add(t, {"pfx", "pfx p12", "Digital ID", K::certificate, std::nullopt, E::digitalId,
            {"application/x-pkcs12", "application/pkcs12"}, {}, std::nullopt, std::nullopt,
            creation(9, NewFileTemplate::digitalId, "fileTypeDigitalId", "newDocBlurbDigitalId", rgb(0x0F766E)),
            "/tools/digital-ids/file"});
    add(t, {"json", "json jsonc json5 jsonl ndjson geojson arb", "JSON file", K::data, "JSON", E::text,
            {"application/json"}, {}, 61892, std::nullopt,
            creation(3, NewFileTemplate::jsonObject, "explorerFileTypeJson", "newDocBlurbJson", rgb(0xB45309))});
    add(t, {"yaml", "yaml yml", "YAML file", K::data, "YAML", E::text, {"application/yaml", "text/yaml"},
            {".clang-format", ".gemrc"}, 61724});
    add(t, {"xml", "xml xsd xsl xslt rss", "XML file", K::data, "XML", E::text, {"application/xml", "text/xml"}, {},
            62015});
    add(t, {"sql", "sql", "SQL script", K::data, "SQL", E::text, {"application/sql"}, {}, 62060});
    add(t, {"ini", "ini cfg conf properties", "Configuration file", K::config, std::nullopt, E::text, {},
            {".editorconfig", ".gitconfig", ".gitattributes", ".npmrc"}});
    add(t, {"toml", "toml", "TOML file", K::config, "TOML", E::text, {}, {"cargo.lock", "pipfile", "poetry.lock"}});
    add(t, {"env", "env", "Environment file", K::config, "ENV", E::text, {}, {}, 62327});
    add(t, {"plist", "plist", "Property list", K::config, "PLIST", E::text, {}});
}

void addCode(std::vector<FileTypeSpec>& t) {
    add(t, {"html", "html htm xhtml", "Web page", K::web, "HTML", E::text, {"text/html"}});
    add(t, {"css", "css scss sass less", "Style sheet", K::web, "CSS", E::text, {"text/css"}, {}, 62495,
            rgb(0x1D4ED8)});
    add(t, {"js", "js mjs cjs", "JavaScript file", K::code, "JS", E::text,
            {"text/javascript", "application/javascript"}, {}, std::nullopt, rgb(0x854D0E)});
    add(t, {"ts", "ts tsx", "TypeScript file", K::code, "TS", E::text, {}, {}, std::nullopt, rgb(0x1E5A9E)});
    add(t, {"jsx", "jsx", "JSX file", K::code, "JSX", E::text, {}, {}, std::nullopt, rgb(0x0E6E86)});
    add(t, {"py", "py pyw pyi", "Python script", K::code, "PY", E::text, {}, {"sconstruct", "sconscript"},
            std::nullopt, rgb(0x2F5D8A)});
    add(t, {"ipynb", "ipynb", "Jupyter notebook", K::code, "IPYNB", E::text, {}});
    const std::size_t java =
        add(t, {"java", "java", "Java file", K::code, "JAVA", E::text, {}, {}, 62019, rgb(0x9A3412)});
    variant(t, java, "class jar");
    add(t, {"kt", "kt kts", "Kotlin file", K::code, "KT", E::text, {}});
    add(t, {"c", "c h", "C source file", K::code, "C", E::text, {}});
    add(t, {"cpp", "cpp cc cxx hpp hh hxx", "C++ source file", K::code, "C++", E::text, {}});
    add(t, {"cs", "cs", "C# source file", K::code, "C#", E::text, {}});
    add(t, {"rs", "rs", "Rust source file", K::code, "RS", E::text, {}, {}, 62020, rgb(0x7C2D12)});
    add(t, {"go", "go", "Go source file", K::code, "GO", E::text, {}, {}, std::nullopt, rgb(0x0E7490)});
    add(t, {"swift", "swift", "Swift source file", K::code, "SWIFT", E::text, {}, {}, std::nullopt, rgb(0xC2410C)});
    add(t, {"dart", "dart", "Dart source file", K::code, "DART", E::text, {}, {}, std::nullopt, rgb(0x0369A1)});
    add(t, {"rb", "rb", "Ruby script", K::code, "RB", E::text, {}, {}, 62250, rgb(0x9F1239)});
    add(t, {"php", "php", "PHP script", K::code, "PHP", E::text, {}});
    add(t, {"sh", "sh zsh bash fish command", "Shell script", K::code, "SH", E::text, {},
            {"pkgbuild", ".bashrc", ".bash_profile", ".bash_aliases", ".zshrc", ".zprofile", ".profile"}, 62762,
            rgb(0x166534)});
    add(t, {"ps1", "ps1 psm1 psd1", "PowerShell script", K::code, "PS1", E::text, {}, {}, 62762, rgb(0x1E3A8A)});
    add(t, {"bat", "bat cmd", "Batch file", K::code, "BAT", E::text, {}, {}, 62762});
    add(t, {"makefile", "mk", "Build file", K::code, "BUILD", E::text, {}, {}, 62277});
    add(t, {"makefile", "", "Build file", K::code, "BUILD", E::text, {},
            {"makefile", "gnumakefile", "dockerfile", "containerfile"}, 62277});
    each(t,
         "lua pl pm scala groovy gradle cmake vue svelte ex exs erl hrl hs clj cljs proto graphql gql asm s vb vbs fs "
         "fsx jl nim zig sol tf hcl gd glsl hlsl metal wat elm ml mli m mm r",
         "source file", K::code, E::text);
    each(t, "rst adoc org nfo bib diff patch srt vtt ass", "text file", K::txt, E::text);
}

void addProgramsArchivesAndMedia(std::vector<FileTypeSpec>& t) {
    each(t, "exe msi app appimage", "program", K::executable, E::none, 61742);
    each(t, "dmg pkg deb rpm apk ipa", "installer", K::executable, E::none, 62484);
    add(t, {"zip", "zip", "ZIP archive", K::archive, std::nullopt, E::archive, {"application/zip"}});
    each(t, "rar 7z tar gz tgz", "archive", K::archive, E::archive, std::nullopt, {}, {{"tgz", "TGZ"}});
    each(t, "zipx bz2 xz zst iso", "archive", K::archive);
    each(t, "png gif webp heic heif bmp tiff tif", "image", K::image, E::image, std::nullopt, "image/");
    each(t, "avif ico", "image", K::image, E::none, std::nullopt, "image/");
    const std::size_t jpg = add(t, {"jpg", "jpg jpeg", "JPEG image", K::image, "JPG", E::image, {"image/jpeg"}});
    variant(t, jpg, "jpe jfif");
    add(t, {"svg", "svg", "SVG image", K::image, "SVG", E::image, {"image/svg+xml"}, {}, 62524});
    each(t, "psd", "image", K::image, E::image);
    each(t, "psb", "image", K::image);
    each(t, "ai eps raw dng cr2 nef arw", "image", K::image);
    each(t, "mp3 wav m4a flac aac ogg opus", "audio", K::audio, E::media, std::nullopt, "audio/");
    each(t, "aiff aif wma mid", "audio", K::audio, E::none, std::nullopt, "audio/");
    each(t, "mp4 mov mkv avi webm m4v", "video", K::video, E::media, std::nullopt, "video/");
    each(t, "wmv flv mpg mpeg 3gp", "video", K::video, E::none, std::nullopt, "video/");
    add(t, {"eml", "eml", "Email message", K::generic, "EML", E::email, {"message/rfc822"}, {}, 62388});
    add(t, {"msg", "msg", "Outlook message", K::generic, "MSG", E::email, {"application/vnd.ms-outlook"}, {}, 62388});
    add(t, {"epub", "epub", "EPUB e-book", K::generic, "EPUB", E::ebook, {"application/epub+zip"}, {}, 61878});
}

}  // namespace

std::vector<FileTypeSpec> buildFileTypeTable() {
    std::vector<FileTypeSpec> table;
    table.reserve(179);
    addDocuments(table);
    addSpreadsheetsAndSlides(table);
    addTextAndData(table);
    addCode(table);
    addProgramsArchivesAndMedia(table);
    return table;
}

}  // namespace quorvel::file_types
