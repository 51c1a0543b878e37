#include "desktop_apps/application.h"

#include "desktop_apps/exec_command.h"

namespace quorvel::desktop_apps {

std::optional<std::vector<std::string>> commandFor(const Application& app, std::string_view filePath) {
    return expandExec(app.exec, filePath, ExecContext{app.icon, app.name, app.path.string()});
}

}  // namespace quorvel::desktop_apps
