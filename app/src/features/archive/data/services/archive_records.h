#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace quorvel::archive {

// The form in which archive records cross between a caller and an archive worker: a string-keyed
// map whose keys keep the order they were written in.
using ArchiveMap = nlohmann::ordered_json;

// A point in time of an archive entry or file (UTC based; local calendar fields are converted
// when read).
using ArchiveTime = std::chrono::system_clock::time_point;

// The archive formats of the archive tool. The order is fixed: members cross by name.
enum class ArchiveFormat { zip, tar, tarGz, gzip, sevenZip, rar };

// "zip", "tar", "tarGz", "gzip", "sevenZip", "rar".
std::string_view archiveFormatName(ArchiveFormat format);
std::optional<ArchiveFormat> archiveFormatFromName(std::string_view name);
// The file-name suffix of new archives of the format, beginning with a dot (".tar.gz" for tarGz);
// detection recognises a name built with it as the same format.
std::string_view archiveFormatExtension(ArchiveFormat format);

// Bounds held against an archive's entry count, its expanded size and its expansion ratio.
struct ArchiveLimits {
    std::int64_t maxEntries = 100000;
    std::int64_t maxExpandedBytes = 17179869184;  // 16 GiB
    std::int64_t maxRatio = 1000;
    std::int64_t ratioFloorBytes = 67108864;  // 64 MiB: smaller totals are never judged by ratio

    // The limits of an archiver or job that is given none.
    static ArchiveLimits defaults() { return {}; }
    // The tighter limits of the archive view of the universal viewer.
    static ArchiveLimits viewer() { return {50000, 2147483648, 200, 67108864}; }

    ArchiveMap toMap() const;
    // Throws std::invalid_argument for a missing or non-integer key.
    static ArchiveLimits fromMap(const ArchiveMap& map);

    friend bool operator==(const ArchiveLimits&, const ArchiveLimits&) = default;
};

// The state of a running archive operation. Totals are 0 when the operation cannot tell.
struct ArchiveProgress {
    std::int64_t bytesDone = 0;
    std::int64_t bytesTotal = 0;
    std::int64_t entriesDone = 0;
    std::int64_t entriesTotal = 0;
    std::optional<std::string> current;

    // bytesDone / bytesTotal clamped to 0..1; 0 while bytesTotal is below 1.
    double fraction() const;

    ArchiveMap toMap() const;
    static ArchiveProgress fromMap(const ArchiveMap& map);

    friend bool operator==(const ArchiveProgress&, const ArchiveProgress&) = default;
};

// What an extraction produced.
struct ExtractResult {
    std::string path;  // the folder (or, for gz, the file) that now exists
    std::int64_t entries = 0;
    std::int64_t bytes = 0;
    std::chrono::microseconds elapsed{0};
    std::vector<std::string> skipped;  // links and other special entries that were not extracted

    ArchiveMap toMap() const;
    static ExtractResult fromMap(const ArchiveMap& map);

    friend bool operator==(const ExtractResult&, const ExtractResult&) = default;
};

// What an archive creation produced.
struct ArchiveResult {
    std::string path;
    std::int64_t entries = 0;
    std::int64_t bytesIn = 0;
    std::int64_t bytesOut = 0;
    std::chrono::microseconds elapsed{0};
    std::vector<std::string> skipped;

    ArchiveMap toMap() const;
    static ArchiveResult fromMap(const ArchiveMap& map);

    friend bool operator==(const ArchiveResult&, const ArchiveResult&) = default;
};

// Why an archive operation failed. The order is fixed: members cross by name.
enum class ArchiveProblem {
    unsafePath,
    tooManyEntries,
    tooLarge,
    unsafeRatio,
    encrypted,
    unsupportedMethod,
    corrupt,
    checksumMismatch,
    sourceMissing,
    destinationExists,
    gzipNeedsOneFile,
    empty,
    io,
    toolMissing,
    toolCannotRead,
    passwordProtected,
};

std::string_view archiveProblemName(ArchiveProblem problem);
std::optional<ArchiveProblem> archiveProblemFromName(std::string_view name);

// The failure of an archive operation: a problem, and the path and detail where known.
class ArchiveFailure : public std::exception {
public:
    explicit ArchiveFailure(ArchiveProblem problem, std::optional<std::string> path = std::nullopt,
                            std::optional<std::string> detail = std::nullopt);

    ArchiveProblem problem() const noexcept { return problem_; }
    const std::optional<std::string>& path() const noexcept { return path_; }
    const std::optional<std::string>& detail() const noexcept { return detail_; }

    // "ArchiveFailure(corrupt): /a.zip — bad header"; the path and detail parts only when present.
    const std::string& toString() const noexcept { return text_; }
    const char* what() const noexcept override { return text_.c_str(); }

private:
    ArchiveProblem problem_;
    std::optional<std::string> path_;
    std::optional<std::string> detail_;
    std::string text_;
};

// Thrown when an operation notices that its token was cancelled.
class ArchiveCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "ArchiveCancelled"; }
};

// The cancellation flag of one archive operation. Its owner (the job's worker) cancels it; the
// operation only checks it, from whichever thread it runs on.
class ArchiveCancelToken {
public:
    void cancel() noexcept { cancelled_.store(true, std::memory_order_relaxed); }
    bool isCancelled() const noexcept { return cancelled_.load(std::memory_order_relaxed); }
    // Throws ArchiveCancelled once cancelled.
    void check() const;

private:
    std::atomic<bool> cancelled_{false};
};

// One entry of an archive listing.
struct ArchiveEntryInfo {
    std::string path;  // normalised by normalizeArchiveEntryName
    std::int64_t size = 0;
    std::optional<std::int64_t> compressedSize;
    std::optional<ArchiveTime> modified;
    bool isDirectory = false;
    bool isLink = false;  // links and other special entries are never extracted
    bool encrypted = false;
    bool unsafe = false;  // the stored name fails safeArchiveSegments
    bool unsupportedMethod = false;

    friend bool operator==(const ArchiveEntryInfo&, const ArchiveEntryInfo&) = default;
};

// What an archive holds, and the first problem that extracting it would meet.
struct ArchiveListing {
    ArchiveFormat format = ArchiveFormat::zip;
    std::int64_t archiveBytes = 0;
    std::vector<ArchiveEntryInfo> entries;
    std::optional<ArchiveProblem> problem;
    // Only for a gz listing whose counting stopped at maxExpandedBytes.
    bool expandedIsLowerBound = false;

    // Sums and counts over the entries that are neither folders nor links.
    std::int64_t expandedBytes() const;
    std::int64_t fileCount() const;
    bool hasEncrypted() const;
};

}  // namespace quorvel::archive
