#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/async/future.h"
#include "core/url_scheme/key_file_edit.h"
#include "desktop_apps/xdg_directories.h"

namespace quorvel {

class Scheduler;

// The application's own link scheme; links in it start the runner with the link as argument.
inline constexpr std::string_view kUrlScheme = "quorvel";
inline constexpr std::string_view kUrlSchemeMimeType = "x-scheme-handler/quorvel";
// The desktop file that handles the scheme, in the user's applications folder.
inline constexpr std::string_view kUrlSchemeDesktopFileId = "quorvel-url-handler.desktop";

// Values that one file of the user's desktop configuration must hold, in one group.
struct UrlSchemeRegistration {
    std::filesystem::path file;
    std::string group;
    KeyFileValues values;

    friend bool operator==(const UrlSchemeRegistration&, const UrlSchemeRegistration&) = default;
};

// What makes the running executable the user's handler of quorvel:// links, in writing order: the
// handler's desktop file in $XDG_DATA_HOME/applications (Exec: the quoted executable path and the
// link as %u), then the default for the scheme's MIME type in $XDG_CONFIG_HOME/mimeapps.list.
// Throws std::invalid_argument when the executable path cannot be stored in a desktop file (not
// UTF-8, control characters, "%") or a folder is unknown.
std::vector<UrlSchemeRegistration> urlSchemeEntries(const std::filesystem::path& executable,
                                                    const desktop_apps::XdgDirectories& dirs);

// Writes the registrations in order, each file only when a value in it is missing or differs
// (other content is kept; a file that is a link is written through). True when anything was
// written. Throws std::system_error or std::runtime_error on the first file that cannot be read or
// written; the later ones are then not written.
bool writeCurrentUserEntries(const std::vector<UrlSchemeRegistration>& entries);

// The path of the running executable (the runner: the module lives inside its process).
std::filesystem::path runningExecutablePath();

// Registers the scheme for the running executable with the process's XDG folders, after the
// first frame at every start. Never fails: a failure ends the attempt silently, without a retry.
// Completes when done.
Future<void> ensureUrlSchemeRegistered(Scheduler& scheduler);

}  // namespace quorvel
