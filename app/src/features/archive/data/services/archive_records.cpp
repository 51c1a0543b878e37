#include "features/archive/data/services/archive_records.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

namespace quorvel::archive {
namespace {

constexpr std::array<std::string_view, 6> kFormatNames = {"zip", "tar", "tarGz", "gzip", "sevenZip", "rar"};
constexpr std::array<std::string_view, 6> kFormatExtensions = {".zip", ".tar", ".tar.gz", ".gz", ".7z", ".rar"};
constexpr std::array<std::string_view, 16> kProblemNames = {
    "unsafePath",  "tooManyEntries",    "tooLarge",        "unsafeRatio", "encrypted",   "unsupportedMethod",
    "corrupt",     "checksumMismatch",  "sourceMissing",   "destinationExists", "gzipNeedsOneFile", "empty",
    "io",          "toolMissing",       "toolCannotRead",  "passwordProtected"};

const ArchiveMap& requireKey(const ArchiveMap& map, const char* key) {
    if (!map.is_object() || !map.contains(key)) {
        throw std::invalid_argument(std::string("missing key ") + key);
    }
    return map.at(key);
}

std::int64_t requireInt(const ArchiveMap& map, const char* key) {
    const ArchiveMap& value = requireKey(map, key);
    if (!value.is_number_integer()) {
        throw std::invalid_argument(std::string("not an integer: ") + key);
    }
    return value.get<std::int64_t>();
}

std::string requireText(const ArchiveMap& map, const char* key) {
    const ArchiveMap& value = requireKey(map, key);
    if (!value.is_string()) {
        throw std::invalid_argument(std::string("not a text: ") + key);
    }
    return value.get<std::string>();
}

std::vector<std::string> requireTexts(const ArchiveMap& map, const char* key) {
    const ArchiveMap& value = requireKey(map, key);
    if (!value.is_array()) {
        throw std::invalid_argument(std::string("not a list: ") + key);
    }
    std::vector<std::string> texts;
    for (const auto& element : value) {
        if (!element.is_string()) {
            throw std::invalid_argument(std::string("not a list of texts: ") + key);
        }
        texts.push_back(element.get<std::string>());
    }
    return texts;
}

ArchiveMap textList(const std::vector<std::string>& texts) {
    ArchiveMap list = ArchiveMap::array();
    for (const auto& text : texts) {
        list.push_back(text);
    }
    return list;
}

template <std::size_t N>
std::optional<std::size_t> indexOf(const std::array<std::string_view, N>& names, std::string_view name) {
    const auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(it - names.begin());
}

std::string failureText(ArchiveProblem problem, const std::optional<std::string>& path,
                        const std::optional<std::string>& detail) {
    std::string text = "ArchiveFailure(";
    text += archiveProblemName(problem);
    text += ")";
    if (path) {
        text += ": " + *path;
    }
    if (detail) {
        text += " \u2014 " + *detail;
    }
    return text;
}

}  // namespace

std::string_view archiveFormatName(ArchiveFormat format) { return kFormatNames.at(static_cast<std::size_t>(format)); }

std::optional<ArchiveFormat> archiveFormatFromName(std::string_view name) {
    const auto index = indexOf(kFormatNames, name);
    return index ? std::optional<ArchiveFormat>(static_cast<ArchiveFormat>(*index)) : std::nullopt;
}

std::string_view archiveFormatExtension(ArchiveFormat format) {
    return kFormatExtensions.at(static_cast<std::size_t>(format));
}

std::string_view archiveProblemName(ArchiveProblem problem) {
    return kProblemNames.at(static_cast<std::size_t>(problem));
}

std::optional<ArchiveProblem> archiveProblemFromName(std::string_view name) {
    const auto index = indexOf(kProblemNames, name);
    return index ? std::optional<ArchiveProblem>(static_cast<ArchiveProblem>(*index)) : std::nullopt;
}

ArchiveMap ArchiveLimits::toMap() const {
    ArchiveMap map = ArchiveMap::object();
    map["maxEntries"] = maxEntries;
    map["maxExpandedBytes"] = maxExpandedBytes;
    map["maxRatio"] = maxRatio;
    map["ratioFloorBytes"] = ratioFloorBytes;
    return map;
}

ArchiveLimits ArchiveLimits::fromMap(const ArchiveMap& map) {
    return {requireInt(map, "maxEntries"), requireInt(map, "maxExpandedBytes"), requireInt(map, "maxRatio"),
            requireInt(map, "ratioFloorBytes")};
}

double ArchiveProgress::fraction() const {
    if (bytesTotal < 1) {
        return 0.0;
    }
    return std::clamp(static_cast<double>(bytesDone) / static_cast<double>(bytesTotal), 0.0, 1.0);
}

ArchiveMap ArchiveProgress::toMap() const {
    ArchiveMap map = ArchiveMap::object();
    map["bytesDone"] = bytesDone;
    map["bytesTotal"] = bytesTotal;
    map["entriesDone"] = entriesDone;
    map["entriesTotal"] = entriesTotal;
    map["current"] = current ? ArchiveMap(*current) : ArchiveMap(nullptr);
    return map;
}

ArchiveProgress ArchiveProgress::fromMap(const ArchiveMap& map) {
    ArchiveProgress progress{requireInt(map, "bytesDone"), requireInt(map, "bytesTotal"),
                             requireInt(map, "entriesDone"), requireInt(map, "entriesTotal"), std::nullopt};
    const ArchiveMap& current = requireKey(map, "current");
    if (current.is_string()) {
        progress.current = current.get<std::string>();
    } else if (!current.is_null()) {
        throw std::invalid_argument("not a text: current");
    }
    return progress;
}

ArchiveMap ExtractResult::toMap() const {
    ArchiveMap map = ArchiveMap::object();
    map["path"] = path;
    map["entries"] = entries;
    map["bytes"] = bytes;
    map["elapsedUs"] = static_cast<std::int64_t>(elapsed.count());
    map["skipped"] = textList(skipped);
    return map;
}

ExtractResult ExtractResult::fromMap(const ArchiveMap& map) {
    return {requireText(map, "path"), requireInt(map, "entries"), requireInt(map, "bytes"),
            std::chrono::microseconds(requireInt(map, "elapsedUs")), requireTexts(map, "skipped")};
}

ArchiveMap ArchiveResult::toMap() const {
    ArchiveMap map = ArchiveMap::object();
    map["path"] = path;
    map["entries"] = entries;
    map["bytesIn"] = bytesIn;
    map["bytesOut"] = bytesOut;
    map["elapsedUs"] = static_cast<std::int64_t>(elapsed.count());
    map["skipped"] = textList(skipped);
    return map;
}

ArchiveResult ArchiveResult::fromMap(const ArchiveMap& map) {
    return {requireText(map, "path"),
            requireInt(map, "entries"),
            requireInt(map, "bytesIn"),
            requireInt(map, "bytesOut"),
            std::chrono::microseconds(requireInt(map, "elapsedUs")),
            requireTexts(map, "skipped")};
}

ArchiveFailure::ArchiveFailure(ArchiveProblem problem, std::optional<std::string> path,
                               std::optional<std::string> detail)
    : problem_(problem), path_(std::move(path)), detail_(std::move(detail)),
      text_(failureText(problem_, path_, detail_)) {}

void ArchiveCancelToken::check() const {
    if (isCancelled()) {
        throw ArchiveCancelled();
    }
}

std::int64_t ArchiveListing::expandedBytes() const {
    std::int64_t total = 0;
    for (const auto& entry : entries) {
        if (!entry.isDirectory && !entry.isLink) {
            total += entry.size;
        }
    }
    return total;
}

std::int64_t ArchiveListing::fileCount() const {
    return std::count_if(entries.begin(), entries.end(),
                         [](const ArchiveEntryInfo& entry) { return !entry.isDirectory && !entry.isLink; });
}

bool ArchiveListing::hasEncrypted() const {
    return std::any_of(entries.begin(), entries.end(), [](const ArchiveEntryInfo& entry) { return entry.encrypted; });
}

}  // namespace quorvel::archive
