#include "cloud_local/functions/remote_config_overrides.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include <nlohmann/json.hpp>

#include "text/json_nesting.h"

namespace quorvel::cloud_local {

namespace {

using nlohmann::json;

RemoteConfigOverrideSet ignoredWhole(std::string reason) {
    RemoteConfigOverrideSet out;
    out.ignored.push_back(std::move(reason));
    return out;
}

}  // namespace

RemoteConfigOverrideSet RemoteConfigOverrides::parse(std::string_view text) {
    if (!text::jsonNestingWithin(text, kMaxNesting)) {
        return ignoredWhole("overrides nested too deeply");
    }
    const json document = json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded()) {
        return ignoredWhole("overrides are not valid JSON");
    }
    if (!document.is_object()) {
        return ignoredWhole("overrides are not a JSON object");
    }
    RemoteConfigOverrideSet out;
    for (const auto& [key, value] : document.items()) {
        if (value.is_string()) {
            out.values[key] = value.get<std::string>();
        } else {
            out.ignored.push_back("override \"" + key + "\" is not text");
        }
    }
    return out;
}

RemoteConfigOverrideSet RemoteConfigOverrides::load(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        return error ? ignoredWhole("overrides file cannot be read: " + error.message()) : RemoteConfigOverrideSet{};
    }
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) {
        return ignoredWhole("overrides file cannot be read: " + error.message());
    }
    if (size > kMaxFileBytes) {
        return ignoredWhole("overrides file is larger than " + std::to_string(kMaxFileBytes) + " bytes");
    }
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad() || !in.is_open()) {
        return ignoredWhole("overrides file cannot be read");
    }
    return parse(text);
}

void RemoteConfigOverrides::apply(const RemoteConfigOverrideSet& overrides, cloud::RemoteConfig& config) {
    for (const auto& [key, value] : overrides.values) {
        config.setOverride(key, value);
    }
}

}  // namespace quorvel::cloud_local
