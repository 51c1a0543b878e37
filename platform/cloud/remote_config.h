#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace quorvel::cloud {

// Where a remote config value came from.
enum class ConfigValueSource { staticValue, defaultValue, remoteValue, overrideValue };

// Remote config as the app reads it: every value is text, read through typed getters that fall
// back as the hosted client does (false, 0, 0.0, "") when the text does not parse. A value
// comes from, in order: a local override, the fetched and activated values, the defaults.
class RemoteConfig {
public:
    void setDefaults(std::map<std::string, std::string> defaults) { defaults_ = std::move(defaults); }
    // The fetched values to use from now on (replacing the previously activated ones).
    void activate(std::map<std::string, std::string> fetched) { active_ = std::move(fetched); }
    // Local overrides for testing and support; they win over everything.
    void setOverride(const std::string& key, std::string value) { overrides_[key] = std::move(value); }
    void clearOverride(const std::string& key) { overrides_.erase(key); }

    // The text of the value; nothing when no source has the key.
    std::optional<std::string> getText(const std::string& key) const;
    std::string getString(const std::string& key) const;
    // True for "1", "true", "t", "yes", "y", "on" in any case; false otherwise.
    bool getBool(const std::string& key) const;
    // The whole text as a decimal integer in range, else 0.
    std::int64_t getInt(const std::string& key) const;
    // The whole text as a number, else 0.0.
    double getDouble(const std::string& key) const;
    ConfigValueSource source(const std::string& key) const;

private:
    std::map<std::string, std::string> defaults_;
    std::map<std::string, std::string> active_;
    std::map<std::string, std::string> overrides_;
};

}  // namespace quorvel::cloud
