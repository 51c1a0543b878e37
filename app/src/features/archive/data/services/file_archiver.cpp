#include "features/archive/data/services/file_archiver.h"

#include <chrono>
#include <utility>

#include "features/archive/data/services/archive_errors.h"
#include "features/archive/data/services/archive_file_system.h"
#include "features/archive/data/services/archive_format.h"
#include "features/archive/data/services/archive_guards.h"
#include "features/archive/data/services/archive_stream_inflater.h"
#include "features/archive/data/services/tar_reader.h"

namespace quorvel::archive {

FileArchiver::FileArchiver(ArchiveLimits limits, ArchiveOriginMarker marker, const ArchiveProcessRunner* runner)
    : limits_(limits), marker_(std::move(marker)), runner_(runner) {}

SystemArchiveReader FileArchiver::systemReader() const {
    SystemArchiveReader::Setup setup;
    setup.limits = limits_;
    setup.runner = runner_;
    return SystemArchiveReader(std::move(setup));
}

ExtractResult FileArchiver::extract(const std::string& archivePath, const std::string& into,
                                    const ArchiveCancelToken& token, std::optional<ArchiveFormat> format,
                                    bool markEveryFile, const ArchiveProgressCallback& onProgress,
                                    const std::optional<std::set<std::string>>& only) const {
    const ArchiveEntrySelector selector = only ? archiveEntrySelector(*only) : ArchiveEntrySelector();
    const auto started = std::chrono::steady_clock::now();
    if (!format) {
        format = detectArchiveFormat(archivePath);
    }
    if (!format) {
        throw ArchiveFailure(ArchiveProblem::corrupt, archivePath);
    }
    if (*format == ArchiveFormat::sevenZip || *format == ArchiveFormat::rar) {
        ExtractResult result = systemReader().extract(archivePath, &token, *format, into, onProgress, only);
        if (marker_) {
            marker_(archivePath, markEveryFile, result.path);
        }
        return result;
    }
    if (!isArchiveRegularFile(archivePath)) {
        throw ArchiveFailure(ArchiveProblem::sourceMissing, archivePath);
    }
    if (archivePathExists(into)) {
        throw ArchiveFailure(ArchiveProblem::destinationExists, into);
    }
    const std::string partial =
        *format == ArchiveFormat::gzip
            ? into + ".quorvel-partial"
            : archiveParentOf(into) + "/." + archiveLastSegment(into) + ".quorvel-partial-" + randomBase36();
    std::vector<std::string> skipped;
    try {
        Counts counts;
        switch (*format) {
            case ArchiveFormat::zip:
                counts = extractZip(archivePath, partial, skipped, onProgress, token, selector);
                break;
            case ArchiveFormat::tar:
            case ArchiveFormat::tarGz:
                counts = extractTar(archivePath, *format == ArchiveFormat::tarGz, partial, skipped, onProgress, token,
                                    selector);
                break;
            default:
                counts = extractGzip(archivePath, partial, onProgress, token);
                break;
        }
        token.check();
        if (archivePathExists(into)) {
            throw ArchiveFailure(ArchiveProblem::destinationExists, into);
        }
        renameArchivePath(partial, into);
        if (marker_) {
            marker_(archivePath, markEveryFile, into);
        }
        ExtractResult result{into, counts.entries, counts.bytes,
                             std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                                   started),
                             std::move(skipped)};
        if (archivePathExists(partial)) {
            removeArchivePath(partial);
        }
        return result;
    } catch (const ArchiveFileError& error) {
        removeArchivePath(partial);
        throw ArchiveFailure(ArchiveProblem::io, error.path(), error.message());
    } catch (const ArchiveDataError& error) {
        removeArchivePath(partial);
        throw ArchiveFailure(ArchiveProblem::corrupt, archivePath, error.what());
    } catch (...) {
        removeArchivePath(partial);
        throw;
    }
}

FileArchiver::Counts FileArchiver::extractTar(const std::string& archivePath, bool gzipped, const std::string& partial,
                                              std::vector<std::string>& skipped,
                                              const ArchiveProgressCallback& onProgress,
                                              const ArchiveCancelToken& token,
                                              const ArchiveEntrySelector& selector) const {
    const std::int64_t archiveSize = archiveFileLength(archivePath);
    makeExclusiveDirectory(partial);
    ArchiveTargets targets;
    TarReaderSetup setup;
    setup.archiveSize = archiveSize;
    setup.limits = limits_;
    setup.checkLimits = [this](std::int64_t size, std::int64_t entries, std::int64_t expanded) {
        checkArchiveLimits(limits_, size, entries, expanded);
    };
    setup.root = partial;
    setup.skipped = &skipped;
    setup.target = [&targets](const std::string& root, std::string_view name) { return targets.target(root, name); };
    setup.include = selector;
    TarReader reader(std::move(setup));
    std::optional<ArchiveInflater> inflater;
    if (gzipped) {
        inflater.emplace(ArchiveInflater::Framing::gzip);
    }
    const auto feedReader = [&](std::span<const std::uint8_t> piece) { reader.feed(piece, &token); };
    std::int64_t bytesRead = 0;
    pumpArchiveFile(archivePath, &token, [&](std::span<const std::uint8_t> chunk) {
        bytesRead += static_cast<std::int64_t>(chunk.size());
        if (inflater) {
            inflater->feed(chunk, feedReader);
        } else {
            reader.feed(chunk, &token);
        }
        if (onProgress) {
            onProgress(ArchiveProgress{bytesRead, archiveSize, reader.entryCount(), 0, reader.currentName()});
        }
    });
    if (inflater) {
        inflater->finish(feedReader);
    }
    if (!reader.cleanEnd()) {
        throw ArchiveFailure(ArchiveProblem::corrupt);
    }
    reader.close();
    if (selector && reader.entryCount() == 0) {
        throw ArchiveFailure(ArchiveProblem::empty, archivePath);
    }
    return {reader.entryCount(), reader.bytesWritten()};
}

FileArchiver::Counts FileArchiver::extractGzip(const std::string& archivePath, const std::string& partial,
                                               const ArchiveProgressCallback& onProgress,
                                               const ArchiveCancelToken& token) const {
    const std::int64_t archiveSize = archiveFileLength(archivePath);
    ArchiveWriteFile out(partial);
    ArchiveInflater inflater(ArchiveInflater::Framing::gzip);
    std::int64_t bytesRead = 0;
    std::int64_t written = 0;
    const auto emit = [&](std::span<const std::uint8_t> piece) {
        written += static_cast<std::int64_t>(piece.size());
        if (limits_.maxEntries < 1) {
            throw ArchiveFailure(ArchiveProblem::tooManyEntries);
        }
        if (written > limits_.maxExpandedBytes) {
            throw ArchiveFailure(ArchiveProblem::tooLarge);
        }
        if (archiveRatioBroken(limits_, archiveSize, written)) {
            throw ArchiveFailure(ArchiveProblem::unsafeRatio);
        }
        out.write(piece);
    };
    const std::string name = archiveLastSegment(archivePath);
    pumpArchiveFile(archivePath, &token, [&](std::span<const std::uint8_t> chunk) {
        bytesRead += static_cast<std::int64_t>(chunk.size());
        inflater.feed(chunk, emit);
        if (onProgress) {
            onProgress(ArchiveProgress{bytesRead, archiveSize, 0, 1, name});
        }
    });
    inflater.finish(emit);
    out.close();
    return {1, written};
}

}  // namespace quorvel::archive
