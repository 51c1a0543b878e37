// Arbitrary bytes as a remote config overrides file. None may crash, and: either the file is
// ignored whole with one reason and no values, or every key of the object is either a value
// or one ignored line; values applied to a config read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "cloud_local/functions/remote_config_overrides.h"

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using quorvel::cloud_local::RemoteConfigOverrides;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto set = RemoteConfigOverrides::parse(text);
    if (set.values.empty() && set.ignored.size() == 1 && set.ignored[0].rfind("overrides ", 0) == 0) {
        return 0;
    }
    for (const auto& line : set.ignored) {
        check(line.rfind("override \"", 0) == 0);
    }
    quorvel::cloud::RemoteConfig config;
    RemoteConfigOverrides::apply(set, config);
    for (const auto& [key, value] : set.values) {
        check(config.getText(key) == value);
    }
    return 0;
}
