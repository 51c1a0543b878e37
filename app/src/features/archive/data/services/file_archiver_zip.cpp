// ZIP extraction of FileArchiver: the directory is read and every selected entry vetted before
// anything is written; then each entry is streamed from its data offset through one 1 MiB buffer.
#include "features/archive/data/services/file_archiver.h"

#include <array>
#include <limits>
#include <optional>
#include <vector>

#include "features/archive/data/services/archive_file_system.h"
#include "features/archive/data/services/archive_guards.h"
#include "features/archive/data/services/archive_stream_inflater.h"
#include "features/archive/data/services/archive_zip_directory.h"
#include "zip/checksums.h"

namespace quorvel::archive {
namespace {

constexpr std::uint32_t kLocalSignature = 0x04034B50;
constexpr std::size_t kLocalHeaderBytes = 30;

bool isFileEntry(const ArchiveZipEntry& entry) { return !entry.folder && !entry.link; }

}  // namespace

FileArchiver::Counts FileArchiver::extractZip(const std::string& archivePath, const std::string& partial,
                                              std::vector<std::string>& skipped,
                                              const ArchiveProgressCallback& onProgress,
                                              const ArchiveCancelToken& token,
                                              const ArchiveEntrySelector& selector) const {
    const ArchiveReadFile file(archivePath);
    const std::int64_t archiveSize = file.length();
    std::vector<ArchiveZipEntry> entries = readArchiveZipDirectory(file, archiveSize, limits_);
    if (selector) {
        std::erase_if(entries, [&](const ArchiveZipEntry& entry) { return !selector(entry.name); });
        if (entries.empty()) {
            throw ArchiveFailure(ArchiveProblem::empty, archivePath);
        }
    }
    std::int64_t declared = 0;
    std::int64_t progressTotal = 0;
    for (const auto& entry : entries) {
        if (isFileEntry(entry)) {
            if (__builtin_add_overflow(declared, entry.uncompressedSize, &declared)) {
                throw ArchiveFailure(ArchiveProblem::tooLarge);
            }
            if (__builtin_add_overflow(progressTotal, entry.compressedSize, &progressTotal)) {
                progressTotal = std::numeric_limits<std::int64_t>::max();
            }
        }
    }
    checkArchiveLimits(limits_, archiveSize, static_cast<std::int64_t>(entries.size()), declared);
    for (const auto& entry : entries) {
        if (entry.encrypted) {
            throw ArchiveFailure(ArchiveProblem::encrypted, entry.name);
        }
        if (isFileEntry(entry) && entry.method != 0 && entry.method != 8) {
            throw ArchiveFailure(ArchiveProblem::unsupportedMethod, entry.name);
        }
        if (!isArchiveNameSafe(entry.name)) {
            throw ArchiveFailure(ArchiveProblem::unsafePath, entry.name);
        }
    }

    makeExclusiveDirectory(partial);
    std::vector<std::uint8_t> buffer(kArchiveChunkBytes);
    ArchiveTargets targets;
    std::int64_t compressedRead = 0;
    std::int64_t finished = 0;
    std::int64_t totalWritten = 0;
    const std::int64_t entriesTotal = static_cast<std::int64_t>(entries.size());
    for (const auto& entry : entries) {
        token.check();
        if (entry.link) {
            skipped.push_back(entry.name);
            continue;
        }
        const std::string target = targets.target(partial, entry.name);
        if (entry.folder) {
            makeArchiveDirectories(partial, target);
            ++finished;
            continue;
        }
        makeArchiveDirectories(partial, archiveParentOf(target));
        std::array<std::uint8_t, kLocalHeaderBytes> local{};
        if (entry.localHeaderOffset > archiveSize ||
            file.readAt(entry.localHeaderOffset, local) < kLocalHeaderBytes ||
            (local[0] | (local[1] << 8) | (local[2] << 16) | (static_cast<std::uint32_t>(local[3]) << 24)) !=
                kLocalSignature) {
            throw ArchiveFailure(ArchiveProblem::corrupt, entry.name);
        }
        const std::int64_t nameLength = local[26] | (local[27] << 8);
        const std::int64_t extraLength = local[28] | (local[29] << 8);
        std::int64_t position = entry.localHeaderOffset + static_cast<std::int64_t>(kLocalHeaderBytes) + nameLength +
                                extraLength;

        ArchiveWriteFile out(target);
        std::optional<ArchiveInflater> inflater;
        if (entry.method == 8) {
            inflater.emplace(ArchiveInflater::Framing::rawDeflate);
        }
        std::int64_t entryWritten = 0;
        std::uint32_t crc = 0;
        const auto emit = [&](std::span<const std::uint8_t> piece) {
            entryWritten += static_cast<std::int64_t>(piece.size());
            totalWritten += static_cast<std::int64_t>(piece.size());
            if (entryWritten > entry.uncompressedSize || totalWritten > limits_.maxExpandedBytes) {
                throw ArchiveFailure(ArchiveProblem::tooLarge, entry.name);
            }
            crc = zip::crc32(piece, crc);
            out.write(piece);
        };
        std::int64_t remaining = entry.compressedSize;
        while (remaining > 0) {
            token.check();
            const std::size_t want =
                static_cast<std::size_t>(std::min<std::int64_t>(remaining, static_cast<std::int64_t>(buffer.size())));
            const std::size_t got = file.readAt(position, std::span<std::uint8_t>(buffer.data(), want));
            if (got == 0) {
                throw ArchiveFailure(ArchiveProblem::corrupt, entry.name);
            }
            const std::span<const std::uint8_t> chunk(buffer.data(), got);
            if (inflater) {
                inflater->feed(chunk, emit);
            } else {
                emit(chunk);
            }
            compressedRead += static_cast<std::int64_t>(got);
            if (onProgress) {
                onProgress(ArchiveProgress{compressedRead, progressTotal, finished, entriesTotal, entry.name});
            }
            position += static_cast<std::int64_t>(got);
            remaining -= static_cast<std::int64_t>(got);
        }
        if (inflater) {
            inflater->finish(emit);
        }
        out.close();
        if (entryWritten != entry.uncompressedSize) {
            throw ArchiveFailure(ArchiveProblem::corrupt, entry.name);
        }
        if (crc != entry.crc32) {
            throw ArchiveFailure(ArchiveProblem::checksumMismatch, entry.name);
        }
        touchArchiveFile(target, entry.modified);
        ++finished;
    }
    return {finished, totalWritten};
}

}  // namespace quorvel::archive
