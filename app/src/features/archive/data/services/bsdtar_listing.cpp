#include "features/archive/data/services/bsdtar_listing.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <ctime>
#include <utility>

#include "features/archive/data/services/archive_names.h"
#include "regex/regex.h"
#include "zip/zip_names.h"

namespace quorvel::archive {
namespace {

std::string asciiLower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lower;
}

std::optional<int> wholeNumber(std::string_view text) {
    int value = 0;
    if (text.empty()) {
        return std::nullopt;
    }
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::vector<std::string_view> nonEmptyLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (!line.empty()) {
            lines.push_back(line);
        }
        start = end + 1;
    }
    return lines;
}

std::optional<std::time_t> localTime(int year, int month, int day, int hour, int minute) {
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&fields);
    if (seconds == static_cast<std::time_t>(-1)) {
        return std::nullopt;
    }
    return seconds;
}

ArchiveTime fromTimeT(std::time_t seconds) {
    return std::chrono::time_point_cast<ArchiveTime::duration>(std::chrono::system_clock::from_time_t(seconds));
}

// The verbose entry line: mode, links, owner and group, size (or device numbers), month, day,
// time or year, then after one blank the name. Compiled once; matching is thread-safe.
const regex::Regex& verboseLine() {
    static const regex::Regex pattern(
        R"(^([-a-zA-Z?][-rwxsStTlL?]{9})[+@.]?\s+(\d+)\s+(.+?)\s+(\d+|\d+,\s*\d+)\s+(\S+)\s+(\d{1,2})\s+(\d{1,2}:\d{2}|\d{4}) (.*)$)");
    return pattern;
}

}  // namespace

std::optional<BsdtarTool> BsdtarTool::parseVersion(const std::string& path, std::string_view versionText) {
    if (versionText.find("bsdtar") == std::string_view::npos) {
        return std::nullopt;
    }
    static const regex::Regex version(R"(libarchive (\d+)\.(\d+)(?:\.(\d+))?)");
    const auto match = version.firstMatch(versionText);
    if (!match) {
        return std::nullopt;
    }
    BsdtarTool tool;
    tool.path = path;
    tool.major = wholeNumber(match->group(1)).value_or(0);
    tool.minor = wholeNumber(match->group(2)).value_or(0);
    tool.patch = match->hasGroup(3) ? wholeNumber(match->group(3)).value_or(0) : 0;
    tool.hasLzma = versionText.find("liblzma") != std::string_view::npos;
    return tool;
}

bool BsdtarTool::reads(ArchiveFormat format) const {
    switch (format) {
        case ArchiveFormat::sevenZip:
            return hasLzma && major >= 3;
        case ArchiveFormat::rar:
            return major > 3 || (major == 3 && minor >= 4);
        default:
            return false;
    }
}

std::string unescapeBsdtarName(std::string_view name) {
    if (name.find('\\') == std::string_view::npos) {
        return std::string(name);
    }
    static constexpr std::array<std::pair<char, char>, 8> kEscapes = {
        {{'\\', 92}, {'a', 7}, {'b', 8}, {'f', 12}, {'n', 10}, {'r', 13}, {'t', 9}, {'v', 11}}};
    const auto isOctal = [](char c) { return c >= '0' && c <= '7'; };
    std::vector<std::uint8_t> bytes;
    std::size_t i = 0;
    while (i < name.size()) {
        const char c = name[i];
        if (c == '\\' && i + 1 < name.size()) {
            const char next = name[i + 1];
            const auto escape = std::find_if(kEscapes.begin(), kEscapes.end(),
                                             [&](const auto& entry) { return entry.first == next; });
            if (escape != kEscapes.end()) {
                bytes.push_back(static_cast<std::uint8_t>(escape->second));
                i += 2;
                continue;
            }
            if (i + 3 < name.size() && isOctal(name[i + 1]) && isOctal(name[i + 2]) && isOctal(name[i + 3])) {
                const int value = (name[i + 1] - '0') * 64 + (name[i + 2] - '0') * 8 + (name[i + 3] - '0');
                bytes.push_back(static_cast<std::uint8_t>(value % 256));
                i += 4;
                continue;
            }
        }
        // Any other byte passes as it is, so whole characters keep their UTF-8 form.
        bytes.push_back(static_cast<std::uint8_t>(c));
        ++i;
    }
    return zip::decodeUtf8Lenient(bytes);
}

ArchiveProblem problemFromBsdtarError(std::string_view errorText) {
    struct Rule {
        std::array<std::string_view, 4> phrases;
        ArchiveProblem problem;
    };
    static constexpr std::array<Rule, 4> kRules = {{
        {{"passphrase", "encrypt", "password", ""}, ArchiveProblem::passwordProtected},
        {{"cannot be converted", "unreadable filename", "can't convert", "invalid or incomplete multibyte"},
         ArchiveProblem::toolCannotRead},
        {{"unsupported", "not supported", "unknown compression", "unknown codec"}, ArchiveProblem::unsupportedMethod},
        {{"no space left", "disk full", "permission denied", "access is denied"}, ArchiveProblem::io},
    }};
    const std::string lower = asciiLower(errorText);
    for (const auto& rule : kRules) {
        for (const auto phrase : rule.phrases) {
            if (!phrase.empty() && lower.find(phrase) != std::string::npos) {
                return rule.problem;
            }
        }
    }
    return ArchiveProblem::corrupt;
}

std::optional<ArchiveTime> bsdtarListingDate(std::string_view month, std::string_view day, std::string_view timeOrYear,
                                             std::chrono::system_clock::time_point now) {
    static constexpr std::array<std::string_view, 12> kMonths = {"jan", "feb", "mar", "apr", "may", "jun",
                                                                 "jul", "aug", "sep", "oct", "nov", "dec"};
    const std::string lowerMonth = asciiLower(month);
    const auto found = std::find(kMonths.begin(), kMonths.end(), lowerMonth);
    const auto dayNumber = wholeNumber(day);
    if (found == kMonths.end() || !dayNumber) {
        return std::nullopt;
    }
    const int monthNumber = static_cast<int>(found - kMonths.begin()) + 1;
    const std::size_t colon = timeOrYear.find(':');
    if (colon == std::string_view::npos) {
        const auto year = wholeNumber(timeOrYear);
        if (!year) {
            return std::nullopt;
        }
        const auto seconds = localTime(*year, monthNumber, *dayNumber, 0, 0);
        return seconds ? std::optional<ArchiveTime>(fromTimeT(*seconds)) : std::nullopt;
    }
    const auto hour = wholeNumber(timeOrYear.substr(0, colon));
    const auto minute = wholeNumber(timeOrYear.substr(colon + 1));
    if (!hour || !minute) {
        return std::nullopt;
    }
    const std::time_t nowSeconds = std::chrono::system_clock::to_time_t(now);
    std::tm nowFields{};
    localtime_r(&nowSeconds, &nowFields);
    int year = nowFields.tm_year + 1900;
    const auto midnight = localTime(year, monthNumber, *dayNumber, 0, 0);
    if (midnight && fromTimeT(*midnight) - now > std::chrono::hours(24)) {
        --year;
    }
    const auto seconds = localTime(year, monthNumber, *dayNumber, *hour, *minute);
    return seconds ? std::optional<ArchiveTime>(fromTimeT(*seconds)) : std::nullopt;
}

std::vector<ArchiveEntryInfo> parseBsdtarListing(std::string_view verbose, std::string_view plain,
                                                 std::chrono::system_clock::time_point now) {
    const std::vector<std::string_view> verboseLines = nonEmptyLines(verbose);
    const std::vector<std::string_view> plainLines = nonEmptyLines(plain);
    const bool aligned = verboseLines.size() == plainLines.size();
    std::vector<ArchiveEntryInfo> entries;
    for (std::size_t i = 0; i < verboseLines.size(); ++i) {
        const auto match = verboseLine().firstMatch(verboseLines[i]);
        if (!match) {
            continue;
        }
        const std::string mode = match->group(1);
        const char kind = mode.front();
        const std::string raw = match->group(8);
        std::string name;
        bool hardLink = false;
        if (aligned && raw.rfind(plainLines[i], 0) == 0) {
            name = std::string(plainLines[i]);
            hardLink = raw.compare(name.size(), 9, " link to ") == 0;
        } else if (kind == 'l') {
            name = raw.substr(0, raw.find(" -> "));
        } else {
            const std::size_t link = raw.find(" link to ");
            name = raw.substr(0, link);
            hardLink = link != std::string::npos;
        }
        name = normalizeArchiveEntryName(unescapeBsdtarName(name));
        if (name.empty()) {
            continue;
        }
        ArchiveEntryInfo info;
        info.path = name;
        info.isDirectory = kind == 'd';
        info.isLink = hardLink || (kind != '-' && kind != 'd');
        const std::string size = match->group(4);
        if (!info.isDirectory && !info.isLink && size.find(',') == std::string::npos) {
            std::int64_t value = 0;
            std::from_chars(size.data(), size.data() + size.size(), value);
            info.size = value;
        }
        info.modified = bsdtarListingDate(match->group(5), match->group(6), match->group(7), now);
        info.unsafe = !isArchiveNameSafe(name);
        entries.push_back(std::move(info));
    }
    return entries;
}

}  // namespace quorvel::archive
