#include "core/files/application_support_directory.h"

#include <stdexcept>

namespace quorvel::files {

std::filesystem::path applicationSupportDirectory(const desktop_apps::XdgDirectories& folders) {
    if (folders.dataHome.empty()) {
        throw std::runtime_error("no application support folder: neither $XDG_DATA_HOME nor $HOME is set");
    }
    return folders.dataHome / kApplicationFolderName;
}

std::filesystem::path applicationSupportDirectory() {
    return applicationSupportDirectory(desktop_apps::XdgDirectories::fromEnvironment());
}

}  // namespace quorvel::files
