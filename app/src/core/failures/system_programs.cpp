#include "core/failures/system_programs.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace quorvel {

namespace {

std::optional<std::string> pathVariable(const std::optional<EnvironmentMap>& environment) {
    if (environment) {
        const auto found = environment->find("PATH");
        if (found == environment->end()) {
            return std::nullopt;
        }
        return found->second;
    }
    const char* value = std::getenv("PATH");
    if (value == nullptr) {
        return std::nullopt;
    }
    return std::string(value);
}

bool hasParentSegment(std::string_view directory) {
    std::size_t start = 0;
    while (start <= directory.size()) {
        const std::size_t slash = directory.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? directory.size() : slash;
        if (directory.substr(start, end - start) == "..") {
            return true;
        }
        if (slash == std::string_view::npos) {
            break;
        }
        start = slash + 1;
    }
    return false;
}

bool isPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

bool isExecutableFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

bool isAcceptedProgramDirectory(std::string_view directory) {
    if (directory.empty() || directory.front() != '/') {
        return false;
    }
    for (const char c : directory) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            return false;
        }
    }
    return !hasParentSegment(directory);
}

std::vector<std::string> systemProgramDirectories(const std::optional<EnvironmentMap>& environment) {
    std::vector<std::string> directories;
    if (const std::optional<std::string> path = pathVariable(environment)) {
        std::string_view rest = *path;
        while (true) {
            const std::size_t colon = rest.find(':');
            const std::string_view entry = rest.substr(0, colon);
            if (isAcceptedProgramDirectory(entry)) {
                directories.emplace_back(entry);
            }
            if (colon == std::string_view::npos) {
                break;
            }
            rest.remove_prefix(colon + 1);
        }
    }
    if (directories.empty()) {
        directories.assign(kFallbackProgramDirectories.begin(), kFallbackProgramDirectories.end());
    }
    return directories;
}

std::optional<std::string> systemProgram(std::string_view name, const std::optional<EnvironmentMap>& environment,
                                         const ExecutableCheck& isExecutable) {
    if (!isPlainFileName(name)) {
        return std::nullopt;
    }
    for (std::string directory : systemProgramDirectories(environment)) {
        if (directory.back() != '/') {
            directory += '/';
        }
        std::string candidate = directory + std::string(name);
        if (isExecutable ? isExecutable(candidate) : isExecutableFile(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

}  // namespace quorvel
