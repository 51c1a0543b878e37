#include "shared/badges/file_type_badge_info.h"

#include <array>
#include <cstddef>

namespace quorvel::badges {
namespace {

constexpr std::string_view kOpaqueMimeType = "application/octet-stream";

const std::array<FileTypeBadgeInfo, kFileBadgeKindCount>& presets() {
    // Indexed by FileBadgeKind.
    static const std::array<FileTypeBadgeInfo, kFileBadgeKindCount> table = {{
        {"PDF", 0xFFFEE2E2, 0xFFDC2626, 62164},
        {"DOC", 0xFFDBEAFE, 0xFF2563EB, 62137},
        {"XLS", 0xFFDCFCE7, 0xFF16A34A, 62159},
        {"TXT", 0xFFF1F5F9, 0xFF475569, 61724},
        {"LOG", 0xFFFEF3C7, 0xFFB45309, 61697},
        {"MD", 0xFFEDE9FE, 0xFF6D28D9, 62015},
        {"PPT", 0xFFFFF7ED, 0xFFEA580C, 62570},
        {"IMG", 0xFFE0F2FE, 0xFF0284C7, 62309},
        {"KWB", 0xFFE3EDFF, 0xFF1767FC, 62657},
        {"VID", 0xFFEDE9FE, 0xFF7C3AED, 62175},
        {"AUD", 0xFFFCE7F3, 0xFFBE185D, 62467},
        {"ZIP", 0xFFFEF3C7, 0xFF92400E, 61744},
        {"CODE", 0xFFF1F5F9, 0xFF334155, 62016},
        {"DATA", 0xFFFEF3C7, 0xFFB45309, 61892},
        {"WEB", 0xFFFFEDD5, 0xFFC2410C, 62266},
        {"CFG", 0xFFF1F5F9, 0xFF475569, 62649},
        {"APP", 0xFFF3F4F6, 0xFF1F2937, 61742},
        {"PFX", 0xFFCCFBF1, 0xFF0F766E, 62143},
        {"FILE", 0xFFF3F4F6, 0xFF6B7280, 62117},
    }};
    return table;
}

bool isGeneric(const FileTypeBadgeInfo& info) {
    return info.label == FileTypeBadgeInfo::kGenericLabel;
}

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    // Case-insensitive for "%2F": the only caller's pattern has one letter.
    std::size_t at = 0;
    while (at + from.size() <= text.size()) {
        bool match = true;
        for (std::size_t i = 0; i < from.size(); ++i) {
            char c = text[at + i];
            if (c >= 'a' && c <= 'z') {
                c = static_cast<char>(c - 'a' + 'A');
            }
            if (c != from[i]) {
                match = false;
                break;
            }
        }
        if (match) {
            text.replace(at, from.size(), to);
            at += to.size();
        } else {
            ++at;
        }
    }
}

}  // namespace

const FileTypeBadgeInfo& FileTypeBadgeInfo::preset(FileBadgeKind kind) {
    return presets()[static_cast<std::size_t>(kind)];
}

FileTypeBadgeInfo FileTypeBadgeInfo::forSpec(const FileTypeSpec& spec) {
    FileTypeBadgeInfo info = preset(spec.badgeKind);
    if (spec.badgeLabel) {
        info.label = *spec.badgeLabel;
    }
    if (spec.glyph) {
        info.glyph = *spec.glyph;
    }
    return info;
}

FileTypeBadgeInfo FileTypeBadgeInfo::fromFile(std::optional<std::string_view> mimeType,
                                              std::optional<std::string_view> fileName) {
    return forSpec(FileTypes::forFile(mimeType, fileName));
}

FileTypeBadgeInfo FileTypeBadgeInfo::fromDocumentType(DocumentType type,
                                                      std::optional<std::string_view> mimeType,
                                                      std::optional<std::string_view> title) {
    if (mimeType && !mimeType->empty()) {
        FileTypeBadgeInfo info = fromFile(mimeType, title);
        if (!isGeneric(info)) {
            return info;
        }
    }
    if (title) {
        FileTypeBadgeInfo info = fromFile(std::nullopt, title);
        if (!isGeneric(info)) {
            return info;
        }
    }
    switch (type) {
        case DocumentType::id: return preset(FileBadgeKind::image);
        case DocumentType::other: return preset(FileBadgeKind::generic);
        case DocumentType::letter:
        case DocumentType::form:
        case DocumentType::contract:
        case DocumentType::invoice:
        case DocumentType::receipt:
        case DocumentType::certificate: return preset(FileBadgeKind::pdf);
    }
    return preset(FileBadgeKind::generic);
}

FileTypeBadgeInfo FileTypeBadgeInfo::fromDocument(const BadgeDocument& document) {
    if (!document.mimeType.empty() && document.mimeType != kOpaqueMimeType) {
        if (auto spec = FileTypes::forMimeType(document.mimeType)) {
            FileTypeBadgeInfo info = forSpec(*spec);
            if (!isGeneric(info)) {
                return info;
            }
        }
    }
    std::vector<std::optional<std::string>> candidates;
    candidates.emplace_back(document.title);
    candidates.push_back(fileNameOfPath(document.pdfPath));
    if (!document.imagePaths.empty()) {
        candidates.push_back(fileNameOfPath(document.imagePaths.front()));
    }
    for (const auto& name : candidates) {
        if (!name || name->empty()) {
            continue;
        }
        if (auto spec = FileTypes::forFileName(*name)) {
            FileTypeBadgeInfo info = forSpec(*spec);
            if (!isGeneric(info)) {
                return info;
            }
        }
    }
    return fromDocumentType(document.type, std::nullopt, std::nullopt);
}

std::optional<std::string> fileNameOfPath(std::optional<std::string_view> pathOrUrl) {
    if (!pathOrUrl || pathOrUrl->empty()) {
        return std::nullopt;
    }
    std::string_view text = *pathOrUrl;
    text = text.substr(0, text.find('?'));
    text = text.substr(0, text.find('#'));
    std::string path(text);
    replaceAll(path, "%2F", "/");
    const auto separator = path.find_last_of("/\\");
    if (separator == std::string::npos) {
        return path;
    }
    return path.substr(separator + 1);
}

}  // namespace quorvel::badges
