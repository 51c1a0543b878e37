#include "desktop_apps/application_directory.h"

#include <algorithm>
#include <system_error>

namespace quorvel::desktop_apps {

std::optional<std::string> desktopFileId(const std::filesystem::path& applicationsDir,
                                         const std::filesystem::path& file) {
    if (file.extension() != ".desktop") {
        return std::nullopt;
    }
    const std::filesystem::path relative = file.lexically_relative(applicationsDir);
    if (relative.empty() || relative.is_absolute()) {
        return std::nullopt;
    }
    std::string id;
    for (const auto& part : relative) {
        const std::string text = part.string();
        if (text.empty() || text == "." || text == "..") {
            return std::nullopt;
        }
        if (!id.empty()) {
            id += '-';
        }
        id += text;
    }
    return id;
}

std::vector<DesktopFile> listDesktopFiles(const std::filesystem::path& applicationsDir) {
    std::vector<DesktopFile> files;
    std::error_code error;
    std::filesystem::recursive_directory_iterator it(
        applicationsDir, std::filesystem::directory_options::skip_permission_denied, error);
    const std::filesystem::recursive_directory_iterator end;
    while (!error && it != end && files.size() < kMaxDesktopFilesPerDirectory) {
        if (it.depth() >= kMaxApplicationSubfolderDepth) {
            it.disable_recursion_pending();
        }
        std::error_code typeError;
        if (it->is_regular_file(typeError)) {
            if (auto id = desktopFileId(applicationsDir, it->path())) {
                files.push_back(DesktopFile{std::move(*id), it->path()});
            }
        }
        it.increment(error);
    }
    // Folder order is arbitrary; sorting clashing ids by path text ('-' before '/') keeps the
    // choice stable and prefers the file in the shallower folder.
    std::sort(files.begin(), files.end(), [](const DesktopFile& a, const DesktopFile& b) {
        return a.id != b.id ? a.id < b.id : a.path.native() < b.path.native();
    });
    files.erase(std::unique(files.begin(), files.end(),
                            [](const DesktopFile& a, const DesktopFile& b) { return a.id == b.id; }),
                files.end());
    return files;
}

}  // namespace quorvel::desktop_apps
