#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "features/archive/data/services/archive_records.h"

namespace quorvel::archive {

// One located bsdtar program and what its version text tells.
struct BsdtarTool {
    std::string path;
    int major = 0;
    int minor = 0;
    int patch = 0;
    bool hasLzma = false;

    // A tool when the text names "bsdtar" and a "libarchive X.Y[.Z]" version; none otherwise.
    static std::optional<BsdtarTool> parseVersion(const std::string& path, std::string_view versionText);

    // 7z needs LZMA and version 3 or later; RAR needs 3.4 or later; other formats are refused.
    bool reads(ArchiveFormat format) const;

    friend bool operator==(const BsdtarTool&, const BsdtarTool&) = default;
};

// The entries of bsdtar's verbose ("-tv") and plain ("-t") listings of one archive. Lines that
// do not look like a verbose entry line are left out. now decides the year of dates given
// without one.
std::vector<ArchiveEntryInfo> parseBsdtarListing(std::string_view verbose, std::string_view plain,
                                                 std::chrono::system_clock::time_point now =
                                                     std::chrono::system_clock::now());

// Undoes bsdtar's escapes in names: \\ \a \b \f \n \r \t \v and three octal digits.
std::string unescapeBsdtarName(std::string_view name);

// The problem that bsdtar's error text names (case ignored); corrupt when no phrase is known.
ArchiveProblem problemFromBsdtarError(std::string_view errorText);

// The local time of a listing's date columns (month abbreviation, day, "HH:MM" or a year), or
// none. Without a year: this year of now, or the year before when that day lies more than a day
// after now.
std::optional<ArchiveTime> bsdtarListingDate(std::string_view month, std::string_view day, std::string_view timeOrYear,
                                             std::chrono::system_clock::time_point now);

}  // namespace quorvel::archive
