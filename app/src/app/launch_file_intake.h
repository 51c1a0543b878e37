#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/files/incoming_file_intake.h"

namespace quorvel::app {

// The incoming file service's place while the document intake is not part of this build: it
// writes the names of the files handed over to the console and opens none of them.
class LaunchFileLog final : public files::IncomingFileIntake {
public:
    using Console = std::function<void(const std::string& line)>;

    explicit LaunchFileLog(Console console);

    void attachRouter(const links::LinkRouter& router) override;
    void ensureInitialized() override;
    std::optional<files::LaunchIntakeTarget> takeLaunchFiles(const std::vector<std::string>& launchArgs) override;

    // One console line for files that arrived one way or another ("launch arguments",
    // "openFiles"): "[OpenFiles] <how>: <file names joined by ", ">".
    void received(const std::vector<std::string>& files, const std::string& how) const;

private:
    Console console_;
};

// The launch arguments that name files: every non-empty argument that is no option ("-…").
std::vector<std::string> filesAmongArguments(const std::vector<std::string>& arguments);

}  // namespace quorvel::app
