#include "core/url_scheme/url_scheme_registration.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "core/async/scheduler.h"
#include "core/url_scheme/desktop_entry_text.h"
#include "desktop_apps/desktop_entry.h"
#include "desktop_apps/key_file.h"
#include "desktop_apps/mime_apps_list.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void throwErrno(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// The file that actually holds the text: a link (a managed dotfile) is written through.
fs::path resolvedTarget(const fs::path& file) {
    std::error_code error;
    if (fs::is_symlink(fs::symlink_status(file, error))) {
        return fs::weakly_canonical(file);
    }
    return file;
}

// The current text; empty when the file does not exist yet.
std::string readExisting(const fs::path& file) {
    std::error_code error;
    const auto status = fs::status(file, error);
    if (!fs::exists(status)) {
        return {};
    }
    if (!fs::is_regular_file(status)) {
        throw std::runtime_error(file.string() + " is not a regular file");
    }
    if (fs::file_size(file) > desktop_apps::kMaxKeyFileBytes) {
        throw std::runtime_error(file.string() + " is too large to edit");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error(file.string() + " cannot be read");
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the file in one step, so that a reader never sees half of it.
void writeReplacing(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::string temporary = (file.parent_path() / ("." + file.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        throwErrno("cannot create a file beside " + file.string());
    }
    struct stat existing {};
    const mode_t mode = ::stat(file.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
    bool ok = ::fchmod(fd, mode) == 0;
    std::size_t written = 0;
    while (ok && written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        ok = n > 0;
        written += ok ? static_cast<std::size_t>(n) : 0;
    }
    ok = ok && ::fsync(fd) == 0;
    const int savedErrno = errno;
    ::close(fd);
    if (!ok || ::rename(temporary.c_str(), file.c_str()) != 0) {
        const int error = ok ? errno : savedErrno;
        ::unlink(temporary.c_str());
        throw std::system_error(error, std::generic_category(), "cannot write " + file.string());
    }
}

}  // namespace

std::vector<UrlSchemeRegistration> urlSchemeEntries(const fs::path& executable,
                                                    const desktop_apps::XdgDirectories& dirs) {
    if (dirs.dataHome.empty() || dirs.configHome.empty()) {
        throw std::invalid_argument("the user's data and configuration folders are unknown");
    }
    // A "%" in the program name reads as a field code to some desktops, whatever the quoting.
    const std::string program = executable.string();
    const auto exec = program.find('%') == std::string::npos
                          ? escapeKeyFileString(quoteExecArgument(program) + " %u")
                          : std::nullopt;
    if (!exec) {
        throw std::invalid_argument("the executable path cannot be written into a desktop file");
    }
    const std::string mimeList = std::string(kUrlSchemeMimeType) + ";";
    return {
        UrlSchemeRegistration{dirs.dataHome / "applications" / kUrlSchemeDesktopFileId,
                              std::string(desktop_apps::kDesktopEntryGroup),
                              {{"Type", std::string(desktop_apps::kApplicationType)},
                               {"Name", "Quorvel"},
                               {"Exec", *exec},
                               {"MimeType", mimeList},
                               {"NoDisplay", "true"},
                               {"Terminal", "false"}}},
        UrlSchemeRegistration{dirs.configHome / "mimeapps.list",
                              std::string(desktop_apps::kDefaultApplicationsGroup),
                              {{std::string(kUrlSchemeMimeType), std::string(kUrlSchemeDesktopFileId) + ";"}}},
    };
}

bool writeCurrentUserEntries(const std::vector<UrlSchemeRegistration>& entries) {
    bool wroteAny = false;
    for (const auto& entry : entries) {
        const fs::path target = resolvedTarget(entry.file);
        const std::string current = readExisting(target);
        if (keyFileHasValues(current, entry.group, entry.values)) {
            continue;
        }
        writeReplacing(target, setKeyFileValues(current, entry.group, entry.values));
        wroteAny = true;
    }
    return wroteAny;
}

fs::path runningExecutablePath() {
    return fs::read_symlink("/proc/self/exe");
}

Future<void> ensureUrlSchemeRegistered(Scheduler& scheduler) {
    try {
        writeCurrentUserEntries(urlSchemeEntries(runningExecutablePath(), desktop_apps::XdgDirectories::fromEnvironment()));
    } catch (...) {
        // A read-only or managed profile keeps whatever handler it has; nothing to tell the user.
    }
    return makeReadyFuture(scheduler);
}

}  // namespace quorvel
