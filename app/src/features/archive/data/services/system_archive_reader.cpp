#include "features/archive/data/services/system_archive_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "features/archive/data/services/archive_errors.h"
#include "features/archive/data/services/archive_file_system.h"
#include "features/archive/data/services/archive_guards.h"
#include "features/archive/data/services/archive_names.h"
#include "zip/zip_names.h"

extern char** environ;

namespace quorvel::archive {
namespace fs = std::filesystem;
namespace {

const ArchiveProcessRunner::Environment kUtf8Output = {{"LC_ALL", "C.UTF-8"}};

ArchiveProcessRunner::Environment processEnvironment() {
    ArchiveProcessRunner::Environment environment;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string text(*entry);
        const std::size_t equals = text.find('=');
        if (equals != std::string::npos) {
            environment.emplace(text.substr(0, equals), text.substr(equals + 1));
        }
    }
    return environment;
}

std::string textOf(const std::vector<std::uint8_t>& bytes) { return zip::decodeUtf8Lenient(bytes); }

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string::npos) {
        return "";
    }
    const std::size_t last = text.find_last_not_of(" \t\r\n\f\v");
    return text.substr(first, last - first + 1);
}

struct Measure {
    std::int64_t count = 0;
    std::int64_t bytes = 0;
};

// Everything under folder, links not followed; unreadable parts count as far as they were read.
Measure measure(const std::string& folder) {
    Measure result;
    std::error_code error;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        ++result.count;
        std::error_code statusError;
        if (it->is_regular_file(statusError) && !it->is_symlink(statusError)) {
            const auto size = it->file_size(statusError);
            if (!statusError) {
                result.bytes += static_cast<std::int64_t>(size);
            }
        }
    }
    return result;
}

std::optional<ArchiveProblem> limitProblem(const ArchiveLimits& limits, std::int64_t entries, std::int64_t expanded,
                                           std::int64_t archiveLength) {
    if (entries > limits.maxEntries) {
        return ArchiveProblem::tooManyEntries;
    }
    if (expanded > limits.maxExpandedBytes) {
        return ArchiveProblem::tooLarge;
    }
    if (archiveRatioBroken(limits, archiveLength, expanded)) {
        return ArchiveProblem::unsafeRatio;
    }
    return std::nullopt;
}

std::string makeTemp() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/quorvel-archive-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw ArchiveFileError::fromErrno(pattern, errno);
    }
    return pattern;
}

// Copies a plain file without following a link at source, returning the bytes written.
std::int64_t copyPlainFile(const std::string& source, const std::string& target) {
    const int fd = ::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        throw ArchiveFileError::fromErrno(source, errno);
    }
    ArchiveWriteFile out(target);
    std::vector<std::uint8_t> buffer(kArchiveChunkBytes);
    std::int64_t total = 0;
    try {
        while (true) {
            const ssize_t n = ::read(fd, buffer.data(), buffer.size());
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                throw ArchiveFileError::fromErrno(source, errno);
            }
            if (n == 0) {
                break;
            }
            out.write(std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(n)));
            total += n;
        }
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
    out.close();
    return total;
}

bool isInside(const fs::path& root, const fs::path& path) {
    const fs::path relative = path.lexically_relative(root);
    return !relative.empty() && relative != "." && *relative.begin() != "..";
}

}  // namespace

SystemArchiveReader::SystemArchiveReader(Setup setup) : setup_(std::move(setup)) {
    if (!setup_.environment) {
        setup_.environment = processEnvironment();
    }
}

std::vector<std::string> SystemArchiveReader::candidates(const ArchiveProcessRunner::Environment& environment) {
    std::vector<std::string> paths;
    const auto add = [&](std::string path) {
        if (std::find(paths.begin(), paths.end(), path) == paths.end()) {
            paths.push_back(std::move(path));
        }
    };
    if (const auto path = environment.find("PATH"); path != environment.end()) {
        std::size_t start = 0;
        const std::string& list = path->second;
        while (start <= list.size()) {
            const std::size_t colon = std::min(list.find(':', start), list.size());
            const std::string folder = list.substr(start, colon - start);
            if (!folder.empty() && folder.front() == '/') {
                add(folder + "/bsdtar");
            }
            start = colon + 1;
        }
    }
    add("/usr/bin/bsdtar");
    add("/usr/local/bin/bsdtar");
    add("/bin/bsdtar");
    return paths;
}

std::optional<BsdtarTool> SystemArchiveReader::locate() const {
    const std::vector<std::string> paths =
        setup_.toolCandidates ? *setup_.toolCandidates : candidates(*setup_.environment);
    for (const auto& path : paths) {
        try {
            if (!isArchiveRegularFile(path)) {
                continue;
            }
            const auto result = setup_.runner->run(path, {"--version"}, kUtf8Output, kSystemVersionOutputBytes,
                                                   kSystemVersionTimeout, {}, {});
            if (result.exitCode != 0) {
                continue;
            }
            if (auto tool = BsdtarTool::parseVersion(path, textOf(result.stdoutBytes))) {
                return tool;
            }
        } catch (...) {
            // A candidate that cannot be run is just not the tool.
        }
    }
    return std::nullopt;
}

BsdtarTool SystemArchiveReader::toolFor(ArchiveFormat format) const {
    const auto tool = locate();
    if (tool && tool->reads(format)) {
        return *tool;
    }
    if (!tool) {
        throw ArchiveFailure(ArchiveProblem::toolMissing, std::nullopt, "no bsdtar");
    }
    throw ArchiveFailure(ArchiveProblem::toolMissing, std::nullopt,
                         "bsdtar (" + std::to_string(tool->major) + ", " + std::to_string(tool->minor) + ", " +
                             std::to_string(tool->patch) + ") cannot read " + std::string(archiveFormatName(format)));
}

void SystemArchiveReader::check(const ArchiveProcessResult& result, const ArchiveCancelToken* token,
                                const std::string& archivePath) const {
    if (token != nullptr) {
        token->check();
    }
    if (result.truncated) {
        throw ArchiveFailure(ArchiveProblem::tooManyEntries);
    }
    if (result.timedOut) {
        throw ArchiveFailure(ArchiveProblem::toolCannotRead, archivePath, "bsdtar timed out");
    }
    if (result.exitCode == 0) {
        return;
    }
    throw ArchiveFailure(problemFromBsdtarError(result.stderrText), archivePath, trimmed(result.stderrText));
}

std::optional<ArchiveProblem> SystemArchiveReader::risk(const std::vector<ArchiveEntryInfo>& entries,
                                                        std::int64_t archiveLength) const {
    if (std::any_of(entries.begin(), entries.end(), [](const ArchiveEntryInfo& e) { return e.unsafe; })) {
        return ArchiveProblem::unsafePath;
    }
    ArchiveListing listing;
    listing.entries = entries;
    return limitProblem(setup_.limits, static_cast<std::int64_t>(entries.size()), listing.expandedBytes(),
                        archiveLength);
}

ArchiveListing SystemArchiveReader::list(const std::string& archivePath, const ArchiveCancelToken* token,
                                         ArchiveFormat format) const {
    const std::string absolute = fs::absolute(archivePath).string();
    if (!isArchiveRegularFile(absolute)) {
        throw ArchiveFailure(ArchiveProblem::sourceMissing, archivePath);
    }
    const std::int64_t length = archiveFileLength(absolute);
    const BsdtarTool tool = toolFor(format);
    const std::size_t limit = std::max<std::size_t>(
        kSystemExtractOutputBytes,
        static_cast<std::size_t>(std::max<std::int64_t>(setup_.limits.maxEntries + 1, 0)) * kSystemListBytesPerEntry);
    const auto stop = [token] { return token != nullptr && token->isCancelled(); };
    const auto verbose =
        setup_.runner->run(tool.path, {"-tv", "-f", absolute}, kUtf8Output, limit, setup_.listTimeout, stop, {});
    check(verbose, token, archivePath);
    const auto plain =
        setup_.runner->run(tool.path, {"-t", "-f", absolute}, kUtf8Output, limit, setup_.listTimeout, stop, {});
    check(plain, token, archivePath);

    ArchiveListing listing;
    listing.format = format;
    listing.archiveBytes = length;
    listing.entries = parseBsdtarListing(textOf(verbose.stdoutBytes), textOf(plain.stdoutBytes));
    if (static_cast<std::int64_t>(listing.entries.size()) > setup_.limits.maxEntries) {
        throw ArchiveFailure(ArchiveProblem::tooManyEntries);
    }
    listing.problem = risk(listing.entries, length);
    return listing;
}

ExtractResult SystemArchiveReader::extract(const std::string& archivePath, const ArchiveCancelToken* token,
                                           ArchiveFormat format, const std::string& destination,
                                           const ArchiveProgressCallback& onProgress,
                                           const std::optional<std::set<std::string>>& only) const {
    const auto started = std::chrono::steady_clock::now();
    const std::string absolute = fs::absolute(archivePath).string();
    if (!isArchiveRegularFile(absolute)) {
        throw ArchiveFailure(ArchiveProblem::sourceMissing, archivePath);
    }
    if (archivePathExists(destination)) {
        throw ArchiveFailure(ArchiveProblem::destinationExists, destination);
    }
    const ArchiveListing listing = list(archivePath, token, format);
    for (const auto& entry : listing.entries) {
        if (entry.unsafe) {
            throw ArchiveFailure(ArchiveProblem::unsafePath, entry.path);
        }
    }
    const std::int64_t expected = listing.expandedBytes();
    const std::int64_t listed = static_cast<std::int64_t>(listing.entries.size());
    if (const auto problem = limitProblem(setup_.limits, listed, expected, listing.archiveBytes)) {
        throw ArchiveFailure(*problem, archivePath);
    }
    ArchiveEntrySelector selector;
    if (only) {
        selector = archiveEntrySelector(*only);
        if (std::none_of(listing.entries.begin(), listing.entries.end(),
                         [&](const ArchiveEntryInfo& entry) { return selector(entry.path); })) {
            throw ArchiveFailure(ArchiveProblem::empty, archivePath);
        }
    }
    std::set<std::string> linkNames;
    std::map<std::string, std::int64_t> sizes;
    for (const auto& entry : listing.entries) {
        if (entry.isLink) {
            linkNames.insert(entry.path);
        }
        sizes[entry.path] = entry.isDirectory ? 0 : entry.size;
    }

    const BsdtarTool tool = toolFor(format);
    std::string temp;
    const std::string staging =
        archiveParentOf(destination) + "/." + archiveLastSegment(destination) + ".quorvel-partial-" + randomBase36();
    const auto cleanUp = [&] {
        if (!temp.empty()) {
            removeArchivePath(temp);
        }
        removeArchivePath(staging);
    };
    try {
        temp = makeTemp();
        std::int64_t linesSeen = 0;
        std::int64_t bytesSeen = 0;
        std::optional<ArchiveProblem> noted;
        auto lastMeasure = std::chrono::steady_clock::time_point{};
        const auto shouldStop = [&] {
            if (token != nullptr && token->isCancelled()) {
                return true;
            }
            const auto now = std::chrono::steady_clock::now();
            if (now - lastMeasure > kSystemMeasureInterval) {
                lastMeasure = now;
                const Measure grown = measure(temp);
                if (!noted) {
                    noted = limitProblem(setup_.limits, grown.count, grown.bytes, listing.archiveBytes);
                }
            }
            return noted.has_value();
        };
        const auto onLine = [&](const std::string& line) {
            if (line.rfind("x ", 0) != 0) {
                return;
            }
            ++linesSeen;
            const std::string name = normalizeArchiveEntryName(unescapeBsdtarName(line.substr(2)));
            const auto size = sizes.find(name);
            bytesSeen += size == sizes.end() ? 0 : size->second;
            if (onProgress) {
                onProgress(ArchiveProgress{std::min(bytesSeen, expected), expected, linesSeen, listed, name});
            }
        };
        const auto run = setup_.runner->run(tool.path, {"-x", "-v", "--no-same-owner", "-f", absolute, "-C", temp, "--"},
                                            kUtf8Output, kSystemExtractOutputBytes, setup_.extractTimeout, shouldStop,
                                            onLine);
        if (token != nullptr) {
            token->check();
        }
        if (noted) {
            throw ArchiveFailure(*noted, archivePath);
        }
        check(run, token, archivePath);
        const Measure extracted = measure(temp);
        if (const auto problem = limitProblem(setup_.limits, extracted.count, extracted.bytes, listing.archiveBytes)) {
            throw ArchiveFailure(*problem, archivePath);
        }

        // The guarded copy into the staging folder.
        const fs::path tempReal = fs::canonical(temp);
        makeExclusiveDirectory(staging);
        std::vector<fs::path> paths;
        for (fs::recursive_directory_iterator it(temp), end; it != end; ++it) {
            paths.push_back(it->path());
        }
        std::sort(paths.begin(), paths.end(), [](const fs::path& a, const fs::path& b) { return a.native() < b.native(); });
        ArchiveTargets targets;
        std::vector<std::string> skipped;
        std::int64_t files = 0;
        std::int64_t bytes = 0;
        for (const auto& path : paths) {
            if (token != nullptr) {
                token->check();
            }
            const std::string name = normalizeArchiveEntryName(path.lexically_relative(temp).generic_string());
            if (name.empty() || (selector && !selector(name))) {
                continue;
            }
            const fs::file_status status = fs::symlink_status(path);
            const bool isFolder = fs::is_directory(status);
            const bool isFile = fs::is_regular_file(status);
            if ((!isFolder && !isFile) || (isFile && linkNames.count(name) != 0)) {
                skipped.push_back(name);
                continue;
            }
            if (!isInside(tempReal, fs::canonical(path))) {
                throw ArchiveFailure(ArchiveProblem::unsafePath, name);
            }
            const std::string target = targets.target(staging, name);
            if (isFolder) {
                makeArchiveDirectories(staging, target);
                continue;
            }
            makeArchiveDirectories(staging, archiveParentOf(target));
            bytes += copyPlainFile(path.string(), target);
            if (bytes > setup_.limits.maxExpandedBytes) {
                throw ArchiveFailure(ArchiveProblem::tooLarge, name);
            }
            ++files;
        }
        if (only && files == 0) {
            throw ArchiveFailure(ArchiveProblem::toolCannotRead, archivePath);
        }
        if (token != nullptr) {
            token->check();
        }
        if (archivePathExists(destination)) {
            throw ArchiveFailure(ArchiveProblem::destinationExists, destination);
        }
        renameArchivePath(staging, destination);
        if (onProgress) {
            onProgress(ArchiveProgress{expected, expected, listed, listed, std::nullopt});
        }
        cleanUp();
        return ExtractResult{destination, files, bytes,
                             std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                                   started),
                             skipped};
    } catch (const ArchiveFileError& error) {
        cleanUp();
        throw ArchiveFailure(ArchiveProblem::io, error.path(), error.message());
    } catch (const fs::filesystem_error& error) {
        cleanUp();
        throw ArchiveFailure(ArchiveProblem::io, error.path1().string(), error.code().message());
    } catch (...) {
        cleanUp();
        throw;
    }
}

}  // namespace quorvel::archive
