#include "features/archive/presentation/services/archive_output_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <system_error>
#include <utility>

#include "features/archive/presentation/screens/zip_archive_naming.h"
#include "posix/unique_fd.h"

namespace quorvel::archive {
namespace {

// Numbered folder names tried before giving up; far beyond any real folder.
constexpr int kMaxUniqueFolderAttempts = 100000;

[[noreturn]] void fail(std::string_view what, const std::filesystem::path& path, int error) {
    throw std::filesystem::filesystem_error(std::string(what), path, std::error_code(error, std::generic_category()));
}

std::filesystem::path underFolder(const std::filesystem::path& folder, const std::string& relative) {
    std::filesystem::path path = folder;
    std::size_t start = 0;
    while (start <= relative.size()) {
        const std::size_t slash = relative.find('/', start);
        const std::size_t end = slash == std::string::npos ? relative.size() : slash;
        if (end > start) {
            path /= relative.substr(start, end - start);
        }
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    return path;
}

template <class T>
Future<std::optional<T>> cancelled(Scheduler& scheduler) {
    return makeReadyFuture(scheduler, std::optional<T>());
}

}  // namespace

void writeFileFlushed(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    posix::UniqueFd file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (file.get() < 0) {
        fail("cannot open for writing", path, errno);
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(file.get(), bytes.data() + written, bytes.size() - written);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail("cannot write", path, errno);
        }
        written += static_cast<std::size_t>(count);
    }
    if (::fsync(file.get()) != 0) {
        fail("cannot flush", path, errno);
    }
    if (file.reset() != 0) {
        fail("cannot close", path, errno);
    }
}

std::filesystem::path createUniqueDirectory(const std::filesystem::path& parent, const std::string& folderName) {
    std::filesystem::create_directories(parent);
    for (int number = 1; number <= kMaxUniqueFolderAttempts; ++number) {
        const std::string name = number == 1 ? folderName : folderName + " (" + std::to_string(number) + ")";
        const std::filesystem::path candidate = parent / name;
        // mkdir itself decides, so a folder made meanwhile by someone else is never reused.
        if (::mkdir(candidate.c_str(), 0755) == 0) {
            return candidate;
        }
        const int error = errno;
        std::error_code ignored;
        if (error != EEXIST || !std::filesystem::is_directory(candidate, ignored)) {
            fail("cannot create folder", candidate, error);
        }
    }
    fail("no free folder name", parent / folderName, EEXIST);
}

Future<std::optional<std::string>> saveZipOutput(const ArchiveOutputContext& context,
                                                 std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                                 std::string suggestedName, std::string dialogTitle) {
    Scheduler& scheduler = *context.scheduler;
    if (!context.picker) {
        return cancelled<std::string>(scheduler);
    }
    files::SaveFileRequest request;
    request.fileName = std::move(suggestedName);
    request.dialogTitle = std::move(dialogTitle);
    request.type = files::FilePickerType::custom;
    request.allowedExtensions = std::vector<std::string>{"zip"};
    BackgroundRunner runner = context.runner;
    return context.picker->saveFile(request).then(
        [&scheduler, runner, bytes = std::move(bytes)](
            const std::optional<std::string>& chosen) -> Future<std::optional<std::string>> {
            if (!chosen) {
                return cancelled<std::string>(scheduler);
            }
            const std::string path = *chosen;
            return runInBackground<std::optional<std::string>>(
                scheduler, runner, [bytes, path]() -> std::optional<std::string> {
                    writeFileFlushed(path, *bytes);
                    return "Saved to " + path;
                });
        });
}

Future<std::optional<std::string>> saveExtractedOutput(const ArchiveOutputContext& context,
                                                       std::shared_ptr<const std::vector<ExtractedZipFile>> files,
                                                       std::string folderName, std::string dialogTitle) {
    Scheduler& scheduler = *context.scheduler;
    if (!context.picker) {
        return cancelled<std::string>(scheduler);
    }
    files::DirectoryRequest request;
    request.dialogTitle = std::move(dialogTitle);
    BackgroundRunner runner = context.runner;
    return context.picker->getDirectoryPath(request).then(
        [&scheduler, runner, files = std::move(files), folderName = std::move(folderName)](
            const std::optional<std::string>& chosen) -> Future<std::optional<std::string>> {
            if (!chosen) {
                return cancelled<std::string>(scheduler);
            }
            const std::string parent = *chosen;
            return runInBackground<std::optional<std::string>>(
                scheduler, runner, [files, folderName, parent]() -> std::optional<std::string> {
                    const std::filesystem::path folder = createUniqueDirectory(parent, folderName);
                    for (const ExtractedZipFile& file : *files) {
                        const std::filesystem::path target = underFolder(folder, file.path);
                        std::filesystem::create_directories(target.parent_path());
                        writeFileFlushed(target, file.bytes);
                    }
                    return "Extracted " + fileCountText(files->size()) + " to " + folder.string();
                });
        });
}

}  // namespace quorvel::archive
