#include "app/launch_file_intake.h"

#include <filesystem>
#include <utility>

namespace quorvel::app {

LaunchFileLog::LaunchFileLog(Console console) : console_(std::move(console)) {}

void LaunchFileLog::attachRouter(const links::LinkRouter& /*router*/) {}

void LaunchFileLog::ensureInitialized() {}

std::optional<files::LaunchIntakeTarget> LaunchFileLog::takeLaunchFiles(const std::vector<std::string>& launchArgs) {
    const std::vector<std::string> files = filesAmongArguments(launchArgs);
    if (!files.empty()) {
        received(files, "launch arguments");
    }
    return std::nullopt;
}

void LaunchFileLog::received(const std::vector<std::string>& files, const std::string& how) const {
    if (!console_) {
        return;
    }
    std::string names;
    for (const auto& file : files) {
        if (!names.empty()) {
            names += ", ";
        }
        names += std::filesystem::path(file).filename().string();
    }
    console_("[OpenFiles] " + how + ": " + names);
}

std::vector<std::string> filesAmongArguments(const std::vector<std::string>& arguments) {
    std::vector<std::string> files;
    for (const auto& argument : arguments) {
        if (!argument.empty() && argument.front() != '-') {
            files.push_back(argument);
        }
    }
    return files;
}

}  // namespace quorvel::app
