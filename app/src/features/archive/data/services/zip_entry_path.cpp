#include "features/archive/data/services/zip_entry_path.h"

#include <algorithm>
#include <string>

#include <unicode/locid.h>
#include <unicode/stringpiece.h>
#include <unicode/unistr.h>

#include "features/archive/data/services/zip_archive_exception.h"
#include "shared/utils/text_trim.h"

namespace quorvel::archive {
namespace {

constexpr char kUnsafePath[] = "The archive contains an unsafe path.";
constexpr char kTraversal[] = "The archive contains a path traversal entry and was blocked.";
constexpr char kUnsafeName[] = "The archive contains an unsafe name.";
// Characters that Windows refuses in names.
constexpr std::string_view kReservedCharacters = "<>:\"|?*";

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::string lowerCase(std::string_view text) {
    std::string out;
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())))
        .toLower(icu::Locale::getRoot())
        .toUTF8String(out);
    return out;
}

// One segment as it may stay, or a refusal.
std::string cleanSegment(std::string_view segment) {
    if (segment == ".." ||
        std::any_of(segment.begin(), segment.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
        throw ZipArchiveException(kTraversal);
    }
    std::string cleaned(segment);
    std::replace_if(
        cleaned.begin(), cleaned.end(), [](char c) { return kReservedCharacters.find(c) != std::string_view::npos; },
        '_');
    const std::size_t keep = cleaned.find_last_not_of(". ");
    cleaned.erase(keep == std::string::npos ? 0 : keep + 1);
    std::string trimmed(trimWhiteSpace(cleaned));
    if (trimmed.empty()) {
        throw ZipArchiveException(kUnsafeName);
    }
    return trimmed;
}

}  // namespace

std::string safeRelativePath(std::string_view name) {
    std::string slashed(name);
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    const std::string_view path = trimWhiteSpace(slashed);
    if (path.empty() || path.front() == '/' || (path.size() >= 2 && isAsciiLetter(path[0]) && path[1] == ':') ||
        path.find('\0') != std::string_view::npos) {
        throw ZipArchiveException(kUnsafePath);
    }
    std::string joined;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const std::string_view segment = path.substr(start, slash - start);
        start = slash + 1;
        if (segment.empty() || segment == ".") {
            continue;
        }
        if (!joined.empty()) {
            joined += '/';
        }
        joined += cleanSegment(segment);
    }
    if (joined.empty()) {
        throw ZipArchiveException(kUnsafePath);
    }
    return joined;
}

std::string UniquePaths::take(const std::string& path) {
    if (used_.insert(lowerCase(path)).second) {
        return path;
    }
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot > 0;
    const std::string stem = hasExtension ? name.substr(0, dot) : name;
    const std::string extension = hasExtension ? name.substr(dot) : "";
    for (std::size_t n = 2;; ++n) {
        std::string candidate = folder + stem + " (" + std::to_string(n) + ")" + extension;
        if (used_.insert(lowerCase(candidate)).second) {
            return candidate;
        }
    }
}

}  // namespace quorvel::archive
