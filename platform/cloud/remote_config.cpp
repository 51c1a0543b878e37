#include "cloud/remote_config.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

namespace quorvel::cloud {

namespace {

const std::string* lookUp(const std::map<std::string, std::string>& values, const std::string& key) {
    const auto found = values.find(key);
    return found == values.end() ? nullptr : &found->second;
}

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

}  // namespace

std::optional<std::string> RemoteConfig::getText(const std::string& key) const {
    for (const auto* values : {&overrides_, &active_, &defaults_}) {
        if (const std::string* value = lookUp(*values, key)) {
            return *value;
        }
    }
    return std::nullopt;
}

std::string RemoteConfig::getString(const std::string& key) const {
    return getText(key).value_or("");
}

bool RemoteConfig::getBool(const std::string& key) const {
    static constexpr std::array<std::string_view, 6> kTrue = {"1", "true", "t", "yes", "y", "on"};
    const std::string text = lowered(getString(key));
    for (const auto word : kTrue) {
        if (text == word) {
            return true;
        }
    }
    return false;
}

std::int64_t RemoteConfig::getInt(const std::string& key) const {
    const std::string text = getString(key);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return 0;
    }
    return value;
}

double RemoteConfig::getDouble(const std::string& key) const {
    const std::string text = getString(key);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || !std::isfinite(value)) {
        return 0.0;
    }
    return value;
}

ConfigValueSource RemoteConfig::source(const std::string& key) const {
    if (lookUp(overrides_, key) != nullptr) {
        return ConfigValueSource::overrideValue;
    }
    if (lookUp(active_, key) != nullptr) {
        return ConfigValueSource::remoteValue;
    }
    if (lookUp(defaults_, key) != nullptr) {
        return ConfigValueSource::defaultValue;
    }
    return ConfigValueSource::staticValue;
}

}  // namespace quorvel::cloud
