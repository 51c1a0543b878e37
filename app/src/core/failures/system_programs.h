#pragma once

// Where system programs live on this desktop. Programs are found on the PATH of the
// environment, never in a relative or ".." directory, with the fixed Debian program folders as
// the fallback; a program that must not be looked up (the shell) has a fixed path.

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

using EnvironmentMap = std::map<std::string, std::string, std::less<>>;

// Searched when the environment has no PATH, or none of its entries is accepted.
inline constexpr std::array<std::string_view, 6> kFallbackProgramDirectories{
    "/usr/local/sbin", "/usr/local/bin", "/usr/sbin", "/usr/bin", "/sbin", "/bin"};

// The POSIX shell, which scripts of the application run under.
inline constexpr std::string_view kSystemShellPath = "/bin/sh";

// Whether a PATH entry may be searched: absolute, no ".." segment, no control character.
bool isAcceptedProgramDirectory(std::string_view directory);

// The directories searched, in order: the accepted entries of PATH (from `environment`, else
// the process environment), else kFallbackProgramDirectories.
std::vector<std::string> systemProgramDirectories(const std::optional<EnvironmentMap>& environment = std::nullopt);

// Whether a file may be run; the default looks for an executable regular file.
using ExecutableCheck = std::function<bool(const std::string& path)>;

// The full path of the program `name` (a plain file name: not empty, no "/", not "." or "..")
// in the first directory of systemProgramDirectories that holds it; nothing when none does or
// the name is not plain.
std::optional<std::string> systemProgram(std::string_view name,
                                         const std::optional<EnvironmentMap>& environment = std::nullopt,
                                         const ExecutableCheck& isExecutable = {});

}  // namespace quorvel
