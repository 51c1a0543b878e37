#include "trash/trash_mover.h"

#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

#include "trash/path_parts.h"
#include "trash/trash_info.h"

namespace quorvel::trash {
namespace {

// Names tried for one item before giving up ("name", "name.2", ...).
constexpr int kMaxNameAttempts = 1000;
constexpr mode_t kPrivateFolderMode = 0700;

std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

bool exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// A real folder (not a link) of the user, created private when missing.
bool ensurePrivateFolder(const std::string& path, uid_t uid) {
    if (::mkdir(path.c_str(), kPrivateFolderMode) != 0 && errno != EEXIST) {
        return false;
    }
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == uid;
}

// The home trash folder, created with its parents when missing; it may be a link the user made.
bool ensureHomeTrash(const std::string& path) {
    std::string built;
    std::size_t pos = 1;
    while (pos <= path.size()) {
        const std::size_t slash = path.find('/', pos);
        const std::size_t end = slash == std::string::npos ? path.size() : slash;
        built = path.substr(0, end);
        if (::mkdir(built.c_str(), kPrivateFolderMode) != 0 && errno != EEXIST) {
            return false;
        }
        pos = end + 1;
    }
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The existing folder nearest to `path` (itself or an ancestor).
std::string nearestExisting(std::string path) {
    struct stat info {};
    while (path != "/" && ::stat(path.c_str(), &info) != 0) {
        path = parentOf(path);
    }
    return path;
}

bool writeAll(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return ::fsync(fd) == 0;
}

// 0, or the errno of the failed move; EEXIST when something is in the way.
int moveWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    // A file system without the flag: check, then move (a file appearing in between is replaced).
    if (exists(to)) {
        return EEXIST;
    }
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

std::optional<std::string> homeFromPasswordDatabase(uid_t uid) {
    const struct passwd* entry = ::getpwuid(uid);
    if (entry == nullptr || entry->pw_dir == nullptr) {
        return std::nullopt;
    }
    return std::string(entry->pw_dir);
}

}  // namespace

TrashEnvironment TrashEnvironment::forCurrentUser() {
    TrashEnvironment environment;
    environment.uid = ::getuid();
    const char* home = std::getenv("HOME");
    std::string homePath = home != nullptr ? home : homeFromPasswordDatabase(environment.uid).value_or("");
    if (homePath.empty() || homePath.front() != '/') {
        homePath.clear();
    }
    environment.home = withoutTrailingSlashes(homePath);
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] == '/') {
        environment.dataHome = withoutTrailingSlashes(dataHome);
    } else if (!environment.home.empty()) {
        environment.dataHome = joinPath(environment.home, ".local/share");
    }
    environment.localNow = [] {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        ::localtime_r(&now, &local);
        return local;
    };
    return environment;
}

TrashMover::TrashMover(TrashEnvironment environment, std::shared_ptr<const VolumeProbe> probe)
    : environment_(std::move(environment)), probe_(std::move(probe)) {
    environment_.home = withoutTrailingSlashes(environment_.home);
    if (!environment_.localNow) {
        environment_.localNow = [] { return std::tm{}; };
    }
}

std::string TrashMover::checkTrashable(const std::string& path) const {
    if (std::string code = validateTrashPath(path, environment_.home); !code.empty()) {
        return code;
    }
    if (!exists(path)) {
        return std::string(kNotFound);
    }
    // The same rules once links on the way are resolved: "/srv/me" may be the home folder.
    const auto realParent = canonicalPath(parentOf(path));
    const auto realHome = environment_.home.empty() ? std::nullopt : canonicalPath(environment_.home);
    if (realParent && realHome && !validateTrashPath(joinPath(*realParent, nameOf(path)), *realHome).empty()) {
        return std::string(kInvalidPath);
    }
    if (const auto located = locate(path); std::holds_alternative<std::string>(located)) {
        return std::get<std::string>(located);
    }
    return {};
}

std::optional<std::string> TrashMover::topDirectoryTrash(const std::string& topDirectory) const {
    const std::string uid = std::to_string(environment_.uid);
    // An administrator's shared trash: a real folder with the sticky bit.
    const std::string shared = joinPath(topDirectory, ".Trash");
    struct stat info {};
    if (::lstat(shared.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && (info.st_mode & S_ISVTX) != 0) {
        const std::string own = joinPath(shared, uid);
        if (ensurePrivateFolder(own, environment_.uid)) {
            return own;
        }
    }
    const std::string own = joinPath(topDirectory, ".Trash-" + uid);
    if (ensurePrivateFolder(own, environment_.uid)) {
        return own;
    }
    return std::nullopt;
}

std::variant<TrashMover::Location, std::string> TrashMover::locate(const std::string& path) const {
    const auto volume = probe_->volumeOf(path);
    if (!volume) {
        return std::string(kNotFound);
    }
    if (!environment_.dataHome.empty()) {
        const std::string homeTrash = joinPath(environment_.dataHome, "Trash");
        const auto homeVolume = probe_->volumeOf(nearestExisting(homeTrash));
        if (homeVolume && homeVolume->device == volume->device) {
            if (!ensureHomeTrash(homeTrash)) {
                return std::string(kNoTrash);
            }
            return Location{homeTrash, {}};
        }
    }
    if (volume->network) {
        return std::string(kNoTrash);
    }
    if (volume->topDirectory == path || volume->topDirectory.empty()) {
        // A mount point cannot be moved, and its trash would lie inside it.
        return std::string(kRefused);
    }
    const auto trash = topDirectoryTrash(volume->topDirectory);
    if (!trash) {
        return std::string(kNoTrash);
    }
    return Location{*trash, volume->topDirectory};
}

TrashResult TrashMover::trashOnePath(const std::string& path) const {
    if (std::string code = checkTrashable(path); !code.empty()) {
        return {false, std::move(code)};
    }
    // Finds the same trash again; its folders exist by now.
    const auto located = locate(path);
    if (const auto* code = std::get_if<std::string>(&located)) {
        return {false, *code};
    }
    const Location& location = std::get<Location>(located);
    const std::string files = joinPath(location.directory, "files");
    const std::string info = joinPath(location.directory, "info");
    if (!ensurePrivateFolder(files, environment_.uid) || !ensurePrivateFolder(info, environment_.uid)) {
        return {false, std::string(kNoTrash)};
    }

    // The Path value: relative to the top folder for a file system's own trash.
    const std::string recorded =
        location.topDirectory.empty()
            ? path
            : path.substr(location.topDirectory == "/" ? 1 : location.topDirectory.size() + 1);
    const std::string infoText = trashInfoText(recorded, environment_.localNow());
    const std::string original = nameOf(path);
    for (int attempt = 1; attempt <= kMaxNameAttempts; ++attempt) {
        const std::string name = trashEntryName(original, attempt);
        const std::string infoFile = joinPath(info, name + std::string(kTrashInfoSuffix));
        // Claims the name: whoever creates the .trashinfo first owns it.
        const int fd = ::open(infoFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return {false, trashCodeForError(errno)};
        }
        const bool written = writeAll(fd, infoText);
        ::close(fd);
        const std::string target = joinPath(files, name);
        if (!written) {
            ::unlink(infoFile.c_str());
            return {false, std::string(kFailed)};
        }
        const int error = moveWithoutReplacing(path, target);
        if (error == EEXIST) {
            // An item left behind without its .trashinfo holds the name; keep it, take the next.
            ::unlink(infoFile.c_str());
            continue;
        }
        if (error != 0) {
            ::unlink(infoFile.c_str());
            return {false, trashCodeForError(error)};
        }
        if (exists(path)) {
            return {false, std::string(kFailed)};
        }
        return {true, {}};
    }
    return {false, std::string(kFailed)};
}

}  // namespace quorvel::trash
