#include "features/archive/data/services/archive_format.h"

#include <algorithm>
#include <array>
#include <utility>

#include "features/archive/data/services/archive_file_system.h"

namespace quorvel::archive {
namespace {

std::string asciiLower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lower;
}

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

std::optional<ArchiveFormat> detectArchiveFormat(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, ArchiveFormat>, 5> kEndings = {{
        {".zip", ArchiveFormat::zip},
        {".tar.gz", ArchiveFormat::tarGz},
        {".tgz", ArchiveFormat::tarGz},
        {".tar", ArchiveFormat::tar},
        {".gz", ArchiveFormat::gzip},
    }};
    const std::string lower = asciiLower(name);
    for (const auto& [ending, format] : kEndings) {
        if (endsWith(lower, ending)) {
            return format;
        }
    }
    return std::nullopt;
}

std::optional<ArchiveFormat> detectArchiveFormatForReading(std::string_view name) {
    if (const auto format = detectArchiveFormat(name)) {
        return format;
    }
    const std::string lower = asciiLower(name);
    if (endsWith(lower, ".7z")) {
        return ArchiveFormat::sevenZip;
    }
    if (endsWith(lower, ".rar")) {
        return ArchiveFormat::rar;
    }
    return std::nullopt;
}

std::string archiveStemOf(std::string_view fileName) {
    static constexpr std::array<std::string_view, 7> kEndings = {".tar.gz", ".tgz", ".zip", ".tar",
                                                                ".gz",      ".7z",  ".rar"};
    const std::string lower = asciiLower(fileName);
    for (const auto ending : kEndings) {
        if (endsWith(lower, ending) && ending.size() < fileName.size()) {
            return std::string(fileName.substr(0, fileName.size() - ending.size()));
        }
    }
    return std::string(fileName);
}

std::string freeSiblingPath(const std::string& folder, const std::string& stem, const std::string& suffix) {
    const auto join = [&](const std::string& name) {
        return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
    };
    std::string candidate = join(stem + suffix);
    for (long long n = 2; archivePathExists(candidate); ++n) {
        candidate = join(stem + " " + std::to_string(n) + suffix);
    }
    return candidate;
}

}  // namespace quorvel::archive
