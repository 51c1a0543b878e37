#pragma once

// The organisation policy's store on this platform: two JSON files, one for the machine and one
// for the user, each holding one object of policy values.
//
//   /etc/quorvel/policy.json                              (machine, read first, wins)
//   $XDG_CONFIG_HOME/quorvel/policy.json, else ~/.config/quorvel/policy.json   (user)

#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "core/policy/policy_value.h"

namespace quorvel::policy {

// Largest policy file that is read; a larger one is a read failure.
inline constexpr std::size_t kMaxPolicyFileBytes = 1024 * 1024;
// Deepest nesting of arrays and objects in a policy file (the object itself is depth 1).
inline constexpr std::size_t kMaxPolicyJsonDepth = 32;

inline constexpr std::string_view kMachinePolicyFile = "/etc/quorvel/policy.json";

// A policy file that exists but could not be read or is not a JSON object.
class PolicyFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PolicyFilePaths {
    std::filesystem::path machine;
    // None when the user's configuration folder is unknown (no usable XDG_CONFIG_HOME or home).
    std::optional<std::filesystem::path> user;

    // The two files of this process's user. XDG_CONFIG_HOME counts only when it is an absolute
    // path; otherwise the home folder (HOME, else the account's) with ".config".
    static PolicyFilePaths standard();
};

// The values of one policy file's text, in the file's order: a text is a text, an integer an
// integer (one beyond 64 bits is unsupported), true and false booleans, an array a list of its
// items converted alike; a fraction, null or an object is unsupported. Throws PolicyFileError
// when the text is not JSON, not an object, or nested deeper than kMaxPolicyJsonDepth.
PolicyValues parsePolicyFile(std::string_view text);

// None when the file or a folder on its path does not exist. Throws PolicyFileError when it
// exists but cannot be read, is no regular file, is larger than kMaxPolicyFileBytes or does
// not parse (parsePolicyFile).
std::optional<PolicyValues> readPolicyFile(const std::filesystem::path& path);

// One policy source: the machine file (machine true) or the user's.
std::optional<PolicyValues> readPolicyHive(bool machine, const PolicyFilePaths& paths = PolicyFilePaths::standard());

}  // namespace quorvel::policy
