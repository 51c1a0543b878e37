#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// Reads one environment variable; nothing when it is unset.
using EnvironmentReader = std::function<std::optional<std::string>(std::string_view name)>;

// The user's languages on this desktop, most preferred first, as the locale variables name
// them ("de_DE.UTF-8", "pt_BR"): each entry of the colon-separated LANGUAGE list, then the first
// set one of LC_ALL, LC_MESSAGES and LANG. Empty entries and the neutral "C" and "POSIX"
// locales (also with a charset, "C.UTF-8") are left out.
std::vector<std::string> deviceLocalesFromEnvironment(const EnvironmentReader& environment);

// deviceLocalesFromEnvironment over the process environment.
std::vector<std::string> systemDeviceLocales();

}  // namespace quorvel
