// Listing of FileArchiver: what an archive holds, with the first problem extracting it would
// meet reported in the listing instead of thrown.
#include "features/archive/data/services/file_archiver.h"

#include <algorithm>

#include "features/archive/data/services/archive_errors.h"
#include "features/archive/data/services/archive_file_system.h"
#include "features/archive/data/services/archive_format.h"
#include "features/archive/data/services/archive_guards.h"
#include "features/archive/data/services/archive_stream_inflater.h"
#include "features/archive/data/services/archive_zip_directory.h"
#include "features/archive/data/services/tar_reader.h"

namespace quorvel::archive {
namespace {

// Ends the measuring of a gz file once its count passed the limit; never leaves list().
struct StopCounting {};

}  // namespace

ArchiveListing FileArchiver::judgeListing(ArchiveFormat format, std::int64_t archiveBytes,
                                          std::vector<ArchiveEntryInfo> entries) const {
    ArchiveListing listing;
    listing.format = format;
    listing.archiveBytes = archiveBytes;
    listing.entries = std::move(entries);
    const std::int64_t expanded = listing.expandedBytes();
    if (std::any_of(listing.entries.begin(), listing.entries.end(), [](const ArchiveEntryInfo& e) { return e.unsafe; })) {
        listing.problem = ArchiveProblem::unsafePath;
    } else if (static_cast<std::int64_t>(listing.entries.size()) > limits_.maxEntries) {
        listing.problem = ArchiveProblem::tooManyEntries;
    } else if (expanded > limits_.maxExpandedBytes) {
        listing.problem = ArchiveProblem::tooLarge;
    } else if (archiveRatioBroken(limits_, archiveBytes, expanded)) {
        listing.problem = ArchiveProblem::unsafeRatio;
    }
    return listing;
}

ArchiveListing FileArchiver::list(const std::string& archivePath, std::optional<ArchiveFormat> format) const {
    if (!format) {
        format = detectArchiveFormat(archivePath);
    }
    if (!format) {
        throw ArchiveFailure(ArchiveProblem::corrupt, archivePath);
    }
    if (*format == ArchiveFormat::sevenZip || *format == ArchiveFormat::rar) {
        return systemReader().list(archivePath, nullptr, *format);
    }
    if (!isArchiveRegularFile(archivePath)) {
        throw ArchiveFailure(ArchiveProblem::sourceMissing, archivePath);
    }
    try {
        const std::int64_t length = archiveFileLength(archivePath);
        std::vector<ArchiveEntryInfo> entries;
        if (*format == ArchiveFormat::zip) {
            const ArchiveReadFile file(archivePath);
            for (const auto& record : readArchiveZipDirectory(file, length, limits_)) {
                ArchiveEntryInfo info;
                info.path = normalizeArchiveEntryName(record.name);
                info.size = record.folder ? 0 : record.uncompressedSize;
                info.compressedSize = record.folder ? 0 : record.compressedSize;
                info.modified = record.modified;
                info.isDirectory = record.folder;
                info.isLink = record.link;
                info.encrypted = record.encrypted;
                info.unsafe = !isArchiveNameSafe(record.name);
                info.unsupportedMethod = !record.folder && !record.link && record.method != 0 && record.method != 8;
                entries.push_back(std::move(info));
            }
            return judgeListing(*format, length, std::move(entries));
        }
        if (*format == ArchiveFormat::tar || *format == ArchiveFormat::tarGz) {
            const bool plainTar = *format == ArchiveFormat::tar;
            TarReaderSetup setup;
            setup.archiveSize = length;
            setup.limits = limits_;
            setup.onList = [&](ArchiveEntryInfo info) {
                info.path = normalizeArchiveEntryName(info.path);
                if (plainTar) {
                    info.compressedSize = info.size;
                }
                entries.push_back(std::move(info));
            };
            TarReader reader(std::move(setup));
            std::optional<ArchiveInflater> inflater;
            if (!plainTar) {
                inflater.emplace(ArchiveInflater::Framing::gzip);
            }
            const auto feedReader = [&](std::span<const std::uint8_t> piece) { reader.feed(piece, nullptr); };
            pumpArchiveFile(archivePath, nullptr, [&](std::span<const std::uint8_t> chunk) {
                if (inflater) {
                    inflater->feed(chunk, feedReader);
                } else {
                    reader.feed(chunk, nullptr);
                }
            });
            if (inflater) {
                inflater->finish(feedReader);
            }
            return judgeListing(*format, length, std::move(entries));
        }
        std::int64_t count = 0;
        bool lowerBound = false;
        ArchiveInflater inflater(ArchiveInflater::Framing::gzip);
        const auto countPiece = [&](std::span<const std::uint8_t> piece) {
            count += static_cast<std::int64_t>(piece.size());
            if (count > limits_.maxExpandedBytes) {
                lowerBound = true;
                throw StopCounting();
            }
        };
        try {
            pumpArchiveFile(archivePath, nullptr, [&](std::span<const std::uint8_t> chunk) {
                inflater.feed(chunk, countPiece);
            });
            inflater.finish(countPiece);
        } catch (const StopCounting&) {
        }
        ArchiveEntryInfo info;
        info.path = archiveStemOf(archiveLastSegment(archivePath));
        info.size = count;
        info.compressedSize = length;
        info.modified = archiveFileModified(archivePath);
        ArchiveListing listing = judgeListing(*format, length, {std::move(info)});
        listing.expandedIsLowerBound = lowerBound;
        return listing;
    } catch (const ArchiveFileError& error) {
        throw ArchiveFailure(ArchiveProblem::io, error.path(), error.message());
    } catch (const ArchiveDataError& error) {
        throw ArchiveFailure(ArchiveProblem::corrupt, archivePath, error.what());
    }
}

}  // namespace quorvel::archive
