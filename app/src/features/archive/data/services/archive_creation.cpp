#include "features/archive/data/services/archive_creation.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <memory>
#include <system_error>

#include "features/archive/data/services/archive_errors.h"
#include "features/archive/data/services/archive_file_system.h"
#include "features/archive/data/services/archive_names.h"
#include "features/archive/data/services/archive_output.h"
#include "features/archive/data/services/archive_output_file.h"
#include "features/archive/data/services/tar_writer.h"
#include "features/archive/data/services/zip_stream_writer.h"

namespace quorvel::archive {
namespace fs = std::filesystem;
namespace {

[[noreturn]] void throwErrno(const std::string& path) { throw ArchiveFileError::fromErrno(path, errno); }

ArchiveTime mtimeOf(const struct stat& st) {
    const auto since = std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec);
    return ArchiveTime(std::chrono::duration_cast<ArchiveTime::duration>(since));
}

// lstat; false when nothing is there.
bool statNoFollow(const std::string& path, struct stat& st) {
    if (::lstat(path.c_str(), &st) == 0) {
        return true;
    }
    if (errno == ENOENT || errno == ENOTDIR) {
        return false;
    }
    throwErrno(path);
}

std::string lastSegmentOf(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool hasJunkSegment(const std::string& relative) {
    std::size_t start = 0;
    while (start <= relative.size()) {
        const auto slash = relative.find('/', start);
        const auto end = slash == std::string::npos ? relative.size() : slash;
        if (isArchiveJunkName(std::string_view(relative).substr(start, end - start))) {
            return true;
        }
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    return false;
}

void collectFolder(const std::string& source, const std::string& top, const std::set<std::string>& excluded,
                   std::vector<CreationItem>& items, std::vector<std::string>& skipped) {
    std::vector<std::string> listed;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(source))) {
        listed.push_back(entry.path().string());
    }
    std::sort(listed.begin(), listed.end());
    const fs::path base(source);
    for (const auto& full : listed) {
        if (excluded.count(full) != 0) {
            continue;
        }
        const std::string relative = fs::path(full).lexically_relative(base).generic_string();
        if (hasJunkSegment(relative)) {
            continue;
        }
        const std::string name = top + "/" + relative;
        struct stat st {};
        if (!statNoFollow(full, st)) {
            continue;  // gone since it was listed
        }
        if (S_ISDIR(st.st_mode)) {
            items.push_back({full, name + "/", true, 0, mtimeOf(st), CreationItem::kFolderMode});
        } else if (S_ISREG(st.st_mode)) {
            items.push_back({full, name, false, static_cast<std::int64_t>(st.st_size), mtimeOf(st),
                             CreationItem::kFileMode});
        } else {
            skipped.push_back(name);  // links and special files
        }
    }
}

class PartialFileGuard {
public:
    explicit PartialFileGuard(std::string path) : path_(std::move(path)) {}
    PartialFileGuard(const PartialFileGuard&) = delete;
    PartialFileGuard& operator=(const PartialFileGuard&) = delete;
    ~PartialFileGuard() {
        if (file) {
            try {
                file->close();
            } catch (...) {  // NOLINT(bugprone-empty-catch): the partial file goes anyway
            }
            file.reset();
        }
        ::unlink(path_.c_str());
    }

    std::unique_ptr<ArchiveOutputFile> file;

private:
    std::string path_;
};

}  // namespace

std::string UniqueTopNames::take(const std::string& name) {
    if (taken_.insert(archiveNameKey(name)).second) {
        return name;
    }
    const auto dot = name.find_last_of('.');
    const bool split = dot != std::string::npos && dot != 0;
    const std::string stem = split ? name.substr(0, dot) : name;
    const std::string extension = split ? name.substr(dot) : std::string();
    for (int n = 2;; ++n) {
        std::string candidate = stem + " " + std::to_string(n) + extension;
        if (taken_.insert(archiveNameKey(candidate)).second) {
            return candidate;
        }
    }
}

std::vector<CreationItem> ArchiveCreator::collect(const std::vector<std::string>& sources,
                                                  const std::set<std::string>& excluded,
                                                  std::vector<std::string>& skipped) {
    std::vector<CreationItem> items;
    UniqueTopNames tops;
    for (const auto& source : sources) {
        struct stat st {};
        if (!statNoFollow(source, st)) {
            throw ArchiveFailure(ArchiveProblem::sourceMissing, source);
        }
        const std::string top = tops.take(lastSegmentOf(source));
        if (S_ISREG(st.st_mode)) {
            items.push_back({source, top, false, static_cast<std::int64_t>(st.st_size), mtimeOf(st),
                             CreationItem::kFileMode});
        } else if (S_ISDIR(st.st_mode)) {
            items.push_back({source, top + "/", true, 0, mtimeOf(st), CreationItem::kFolderMode});
            collectFolder(source, top, excluded, items, skipped);
        } else {
            skipped.push_back(top);
        }
    }
    return items;
}

ArchiveResult ArchiveCreator::create(const std::vector<std::string>& sources, const std::string& destination,
                                     ArchiveFormat format, CompressionLevel level, const ArchiveCancelToken& token,
                                     const ProgressCallback& onProgress) const {
    const auto started = std::chrono::steady_clock::now();
    if (format == ArchiveFormat::sevenZip || format == ArchiveFormat::rar) {
        throw ArchiveFailure(ArchiveProblem::unsupportedMethod);
    }
    if (sources.empty()) {
        throw ArchiveFailure(ArchiveProblem::empty);
    }
    try {
        if (archivePathExists(destination)) {
            throw ArchiveFailure(ArchiveProblem::destinationExists, destination);
        }
        const std::string partial = destination + std::string(kPartialSuffix);
        std::vector<std::string> skipped;
        const auto items = collect(sources, {destination, partial}, skipped);
        if (format == ArchiveFormat::gzip && (items.size() != 1 || items.front().isDirectory)) {
            throw ArchiveFailure(ArchiveProblem::gzipNeedsOneFile);
        }
        if (items.empty()) {
            throw ArchiveFailure(ArchiveProblem::empty);
        }

        ArchiveProgress progress;
        for (const auto& item : items) {
            progress.bytesTotal += item.size;
        }
        progress.entriesTotal = static_cast<std::int64_t>(items.size());
        const auto report = [&](std::optional<std::string> current) {
            progress.current = std::move(current);
            if (onProgress) {
                onProgress(progress);
            }
        };
        const CreationProgress onEntry = [&](std::int64_t bytes, const CreationItem* item) {
            progress.bytesDone += bytes;
            if (item != nullptr) {
                ++progress.entriesDone;
                report(item->name);
            } else {
                report(std::nullopt);
            }
        };
        const CancelCheck checkCancelled = [&token] { token.check(); };
        const ChunkPump readChunks = [&token](const std::string& path, const ChunkCallback& onChunk) {
            pumpArchiveFile(path, &token, onChunk);
        };

        PartialFileGuard guard(partial);
        guard.file = openArchiveOutputFile(partial);
        ArchiveOutputFile& file = *guard.file;
        switch (format) {
            case ArchiveFormat::zip:
                zip_stream_writer::writeZip(file, items, level, checkCancelled, readChunks, onEntry);
                break;
            case ArchiveFormat::tar:
            case ArchiveFormat::tarGz: {
                ArchiveOutput output(file, format == ArchiveFormat::tarGz ? std::optional<int>(zlibLevel(level))
                                                                          : std::nullopt);
                tar_writer::writeTar(output, items, checkCancelled, readChunks, onEntry);
                output.close();
                break;
            }
            case ArchiveFormat::gzip: {
                ArchiveOutput output(file, zlibLevel(level));
                const CreationItem& only = items.front();
                readChunks(only.path, [&](std::span<const std::uint8_t> chunk) {
                    output.add(chunk);
                    progress.bytesDone += static_cast<std::int64_t>(chunk.size());
                    report(only.name);
                });
                output.close();
                progress.entriesDone = 1;
                break;
            }
            case ArchiveFormat::sevenZip:
            case ArchiveFormat::rar:
                break;
        }
        file.close();
        guard.file.reset();
        token.check();
        if (archivePathExists(destination)) {
            throw ArchiveFailure(ArchiveProblem::destinationExists, destination);
        }
        if (::rename(partial.c_str(), destination.c_str()) != 0) {
            throwErrno(partial);
        }
        report(std::nullopt);
        struct stat written {};
        if (::lstat(destination.c_str(), &written) != 0) {
            throwErrno(destination);
        }

        ArchiveResult result;
        result.path = destination;
        result.entries = static_cast<std::int64_t>(items.size());
        result.bytesIn = progress.bytesTotal;
        result.bytesOut = static_cast<std::int64_t>(written.st_size);
        result.elapsed =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
        result.skipped = std::move(skipped);
        return result;
    } catch (const ArchiveFileError& error) {
        throw ArchiveFailure(ArchiveProblem::io, error.path(), error.message());
    } catch (const fs::filesystem_error& error) {
        throw ArchiveFailure(ArchiveProblem::io, error.path1().string(), error.code().message());
    }
}

}  // namespace quorvel::archive
