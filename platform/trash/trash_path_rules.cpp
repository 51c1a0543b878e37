#include "trash/trash_path_rules.h"

#include <cerrno>

namespace quorvel::trash {
namespace {

bool validComponent(std::string_view component) {
    if (component.empty() || component == "." || component == "..") {
        return false;
    }
    for (const char c : component) {
        if (static_cast<unsigned char>(c) < 0x20) {
            return false;
        }
    }
    return true;
}

// The home folder itself, or a folder that holds it.
bool coversHome(std::string_view path, std::string_view home) {
    if (path == home) {
        return true;
    }
    return path.size() < home.size() && home[path.size()] == '/' && home.substr(0, path.size()) == path;
}

}  // namespace

std::string validateTrashPath(std::string_view path, std::string_view home) {
    const std::string invalid(kInvalidPath);
    if (path.size() < kMinTrashPathBytes || path.size() > kMaxTrashPathBytes) {
        return invalid;
    }
    if (path.front() != '/' || path.back() == '/') {
        return invalid;
    }
    std::string_view rest = path.substr(1);
    while (true) {
        const std::size_t slash = rest.find('/');
        if (!validComponent(rest.substr(0, slash))) {
            return invalid;
        }
        if (slash == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(slash + 1);
    }
    if (!home.empty() && coversHome(path, home)) {
        return invalid;
    }
    return {};
}

std::string trashCodeForError(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
        case EROFS:
        case EBUSY:
        case ETXTBSY:
        case ECANCELED:
            return std::string(kRefused);
        case ENOENT:
        case ENOTDIR:
            return std::string(kNotFound);
        default:
            return std::string(kFailed);
    }
}

}  // namespace quorvel::trash
