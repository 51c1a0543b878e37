#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zip/zip_archive.h"
#include "zip/zip_entry.h"
#include "zip/zip_writer.h"

namespace quorvel::documents::testing {

using PackageParts = std::vector<std::pair<std::string, std::string>>;

// A ZIP package of the parts, in order, deflated, with fixed times.
inline std::string makePackage(const PackageParts& parts) {
    zip::ZipArchive archive;
    for (const auto& [name, text] : parts) {
        archive.addFile(zip::ZipEntry::string(name, text));
    }
    zip::ZipWriterOptions options;
    options.deterministic = true;
    const zip::Bytes bytes = zip::encodeZip(archive, options);
    return std::string(bytes.begin(), bytes.end());
}

// A package of stored (not deflated) parts: large parts without the cost of compressing them.
inline std::string makeStoredPackage(const PackageParts& parts) {
    zip::ZipArchive archive;
    for (const auto& [name, text] : parts) {
        zip::ZipEntryOptions stored;
        stored.compress = false;
        archive.addFile(zip::ZipEntry(name, zip::Bytes(text.begin(), text.end()), stored));
    }
    zip::ZipWriterOptions options;
    options.deterministic = true;
    const zip::Bytes bytes = zip::encodeZip(archive, options);
    return std::string(bytes.begin(), bytes.end());
}

inline constexpr std::string_view kWordNs = R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")";

// A Word part whose body holds the given markup.
inline std::string wordPart(std::string_view root, std::string_view body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><w:" + std::string(root) + " " +
           std::string(kWordNs) + "><w:body>" + std::string(body) + "</w:body></w:" + std::string(root) + ">";
}

inline std::string wordParagraph(std::string_view text) { return "<w:p><w:r><w:t>" + std::string(text) + "</w:t></w:r></w:p>"; }

inline std::string docxOf(std::string_view body) {
    return makePackage({{"[Content_Types].xml", "<Types/>"}, {"word/document.xml", wordPart("document", body)}});
}

inline std::string slidePart(std::string_view paragraphs) {
    return R"(<p:sld xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main" )"
           R"(xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"><p:cSld><p:spTree><p:sp><p:txBody>)" +
           std::string(paragraphs) + "</p:txBody></p:sp></p:spTree></p:cSld></p:sld>";
}

inline std::string sheetPart(std::string_view rows) {
    return R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" + std::string(rows) +
           "</sheetData></worksheet>";
}

}  // namespace quorvel::documents::testing
