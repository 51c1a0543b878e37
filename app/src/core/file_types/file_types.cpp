#include "core/file_types/file_types.h"

#include <algorithm>
#include <map>
#include <string>

#include "core/file_types/file_type_table.h"
#include "shared/utils/text_trim.h"
#include "text/ascii_case.h"

namespace quorvel::file_types {

namespace {

FileTypeSpec fallback(std::string_view id, std::string_view label, FileBadgeKind badge, FileTypeEditor editor) {
    FileTypeSpec::Fields fields;
    fields.id = std::string(id);
    fields.label = std::string(label);
    fields.badge = badge;
    fields.editor = editor;
    return FileTypeSpec(std::move(fields));
}

using SpecMap = std::map<std::string, const FileTypeSpec*, std::less<>>;

// Everything of the registry, built together on first use: the function-local static makes
// that safe from any thread, so readers on other threads never see a half-built map.
struct Registry {
    std::vector<FileTypeSpec> specs = buildFileTypeTable();
    FileTypeSpec generic = fallback("generic", "File", FileBadgeKind::generic, FileTypeEditor::none);
    FileTypeSpec image = fallback("image", "Image", FileBadgeKind::image, FileTypeEditor::image);
    FileTypeSpec video = fallback("video", "Video", FileBadgeKind::video, FileTypeEditor::none);
    FileTypeSpec audio = fallback("audio", "Audio", FileBadgeKind::audio, FileTypeEditor::none);
    SpecMap byExtension;
    SpecMap byFileName;
    SpecMap byMime;
    std::vector<const FileTypeSpec*> creatable;

    Registry() {
        for (const FileTypeSpec& spec : specs) {
            for (const std::string& extension : spec.extensions()) {
                byExtension.emplace(extension, &spec);  // the first entry keeps an extension
            }
            for (const std::string& name : spec.fileNames()) {
                byFileName.insert_or_assign(name, &spec);  // a later entry replaces
            }
            for (const std::string& mime : spec.mimeTypes()) {
                byMime.insert_or_assign(mime, &spec);
            }
            if (spec.creation()) {
                creatable.push_back(&spec);
            }
        }
        std::stable_sort(creatable.begin(), creatable.end(), [](const FileTypeSpec* a, const FileTypeSpec* b) {
            return a->creation()->order < b->creation()->order;
        });
    }
};

const Registry& registry() {
    static const Registry instance;
    return instance;
}

const FileTypeSpec* find(const SpecMap& map, std::string_view key) {
    const auto found = map.find(key);
    return found == map.end() ? nullptr : found->second;
}

}  // namespace

const FileTypeSpec& FileTypes::forExtension(std::string_view extension) {
    std::string key = text::asciiLower(trimWhiteSpace(extension));
    if (!key.empty() && key.front() == '.') {
        key.erase(0, 1);
    }
    const FileTypeSpec* spec = find(registry().byExtension, key);
    return spec != nullptr ? *spec : generic();
}

const FileTypeSpec& FileTypes::forName(std::string_view nameOrPath) {
    const std::size_t separator = nameOrPath.find_last_of("/\\");
    const std::string name =
        text::asciiLower(separator == std::string_view::npos ? nameOrPath : nameOrPath.substr(separator + 1));
    if (const FileTypeSpec* spec = find(registry().byFileName, name)) {
        return *spec;
    }
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot + 1 == name.size()) {
        return generic();
    }
    return forExtension(std::string_view(name).substr(dot + 1));
}

const FileTypeSpec& FileTypes::forFile(std::optional<std::string_view> mimeType,
                                       std::optional<std::string_view> fileName) {
    if (fileName) {
        const FileTypeSpec& byName = forName(*fileName);
        if (&byName != &generic()) {
            return byName;
        }
    }
    const std::string_view raw = mimeType.value_or(std::string_view());
    const std::string mime = std::string(trimWhiteSpace(text::asciiLower(raw.substr(0, raw.find(';')))));
    if (mime.empty()) {
        return generic();
    }
    if (const FileTypeSpec* spec = find(registry().byMime, mime)) {
        return *spec;
    }
    const auto has = [&mime](std::string_view word) { return mime.find(word) != std::string::npos; };
    if (has("pdf")) {
        return forExtension("pdf");
    }
    if (has("word") || has("msword")) {
        return forExtension("docx");
    }
    if (has("spreadsheet") || has("excel")) {
        return forExtension("xlsx");
    }
    if (has("presentation") || has("powerpoint")) {
        return forExtension("pptx");
    }
    if (has("markdown")) {
        return forExtension("md");
    }
    if (has("json")) {
        return forExtension("json");
    }
    if (mime.starts_with("image/")) {
        return imageFallback();
    }
    if (mime.starts_with("video/")) {
        return videoFallback();
    }
    if (mime.starts_with("audio/")) {
        return audioFallback();
    }
    if (mime.starts_with("text/")) {
        return forExtension("txt");
    }
    return generic();
}

const std::vector<const FileTypeSpec*>& FileTypes::creatable() { return registry().creatable; }

const std::vector<FileTypeSpec>& FileTypes::all() { return registry().specs; }

const FileTypeSpec& FileTypes::generic() { return registry().generic; }

const FileTypeSpec& FileTypes::imageFallback() { return registry().image; }

const FileTypeSpec& FileTypes::videoFallback() { return registry().video; }

const FileTypeSpec& FileTypes::audioFallback() { return registry().audio; }

}  // namespace quorvel::file_types
