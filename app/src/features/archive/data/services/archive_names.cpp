#include "features/archive/data/services/archive_names.h"

#include <algorithm>
#include <cstdint>

#include <unicode/locid.h>
#include <unicode/stringpiece.h>
#include <unicode/unistr.h>

#include "features/archive/data/services/archive_records.h"
#include "shared/utils/text_trim.h"

namespace quorvel::archive {
namespace {

// Characters that Windows refuses in names.
constexpr std::string_view kReservedCharacters = "<>:\"|?*";

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::string slashed(std::string_view name) {
    std::string text(name);
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

}  // namespace

std::vector<std::string> safeArchiveSegments(std::string_view name) {
    const auto refuse = [&] { return ArchiveFailure(ArchiveProblem::unsafePath, std::string(name)); };
    const std::string path = slashed(name);
    if ((!path.empty() && path.front() == '/') || (path.size() >= 2 && isAsciiLetter(path[0]) && path[1] == ':') ||
        path.find('\0') != std::string::npos) {
        throw refuse();
    }
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        std::string segment = path.substr(start, slash - start);
        start = slash + 1;
        if (segment.empty() || segment == ".") {
            continue;
        }
        if (segment == ".." ||
            std::any_of(segment.begin(), segment.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
            throw refuse();
        }
        std::replace_if(
            segment.begin(), segment.end(),
            [](char c) { return kReservedCharacters.find(c) != std::string_view::npos; }, '_');
        const std::size_t keep = segment.find_last_not_of(". ");
        segment.erase(keep == std::string::npos ? 0 : keep + 1);
        std::string cleaned(trimWhiteSpace(segment));
        if (cleaned.empty()) {
            throw refuse();
        }
        segments.push_back(std::move(cleaned));
    }
    if (segments.empty()) {
        throw refuse();
    }
    return segments;
}

bool isArchiveNameSafe(std::string_view name) {
    try {
        safeArchiveSegments(name);
        return true;
    } catch (const ArchiveFailure&) {
        return false;
    }
}

std::string normalizeArchiveEntryName(std::string_view name) {
    std::string text = slashed(name);
    std::size_t front = 0;
    while (text.compare(front, 2, "./") == 0) {
        front += 2;
    }
    text.erase(0, front);
    while (!text.empty() && text.back() == '/') {
        text.pop_back();
    }
    return text;
}

ArchiveEntrySelector archiveEntrySelector(const std::set<std::string>& only) {
    std::set<std::string> selected;
    for (const auto& name : only) {
        std::string normalized = normalizeArchiveEntryName(name);
        if (!normalized.empty()) {
            selected.insert(std::move(normalized));
        }
    }
    return [selected = std::move(selected)](std::string_view entryName) {
        const std::string name = normalizeArchiveEntryName(entryName);
        return std::any_of(selected.begin(), selected.end(), [&](const std::string& chosen) {
            return name == chosen ||
                   (name.size() > chosen.size() && name.compare(0, chosen.size(), chosen) == 0 &&
                    name[chosen.size()] == '/');
        });
    };
}

bool isArchiveJunkName(std::string_view fileName) {
    return fileName == ".DS_Store" || fileName == "Thumbs.db" || fileName == "desktop.ini" ||
           fileName.substr(0, 2) == "._";
}

std::string archiveNameKey(std::string_view name) {
    std::string out;
    icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), static_cast<std::int32_t>(name.size())))
        .toLower(icu::Locale::getRoot())
        .toUTF8String(out);
    return out;
}

}  // namespace quorvel::archive
