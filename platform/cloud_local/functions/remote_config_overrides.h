#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cloud/remote_config.h"

namespace quorvel::cloud_local {

// What an overrides file gave: the values to apply and why anything was left out.
struct RemoteConfigOverrideSet {
    std::map<std::string, std::string> values;
    // One line per thing ignored: the whole file ("not a JSON object") or one key.
    std::vector<std::string> ignored;
};

// Local overrides of remote config for testing and support, from a JSON object file of text
// values ({"feature_x_enabled": "true"}). A missing file gives no overrides and no reason; a
// file that cannot be read, is too large, is not JSON or not an object is ignored whole with
// a reason; a key whose value is not text is ignored with a reason.
class RemoteConfigOverrides {
public:
    static constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;
    // Deeper JSON is refused before it is walked.
    static constexpr std::size_t kMaxNesting = 64;

    static RemoteConfigOverrideSet parse(std::string_view text);
    static RemoteConfigOverrideSet load(const std::filesystem::path& file);
    // Sets every value as an override of `config`.
    static void apply(const RemoteConfigOverrideSet& overrides, cloud::RemoteConfig& config);
};

}  // namespace quorvel::cloud_local
