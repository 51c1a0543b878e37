#include "core/locale/device_locales.h"

#include <array>
#include <cstdlib>

namespace quorvel {

namespace {

// Where the user's interface languages come from, after LANGUAGE: the first one set wins, as
// for the C library's message catalogs.
constexpr std::array<std::string_view, 3> kLocaleVariables{"LC_ALL", "LC_MESSAGES", "LANG"};

bool isNeutral(std::string_view locale) {
    const std::string_view name = locale.substr(0, locale.find_first_of(".@"));
    return name == "C" || name == "POSIX";
}

void addLocale(std::vector<std::string>& locales, std::string_view locale) {
    if (!locale.empty() && !isNeutral(locale)) {
        locales.emplace_back(locale);
    }
}

}  // namespace

std::vector<std::string> deviceLocalesFromEnvironment(const EnvironmentReader& environment) {
    std::vector<std::string> locales;
    if (const std::optional<std::string> list = environment("LANGUAGE")) {
        std::string_view rest = *list;
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            addLocale(locales, rest.substr(0, colon));
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    for (std::string_view variable : kLocaleVariables) {
        const std::optional<std::string> value = environment(variable);
        if (value && !value->empty()) {
            addLocale(locales, *value);
            break;
        }
    }
    return locales;
}

std::vector<std::string> systemDeviceLocales() {
    return deviceLocalesFromEnvironment([](std::string_view name) -> std::optional<std::string> {
        const char* value = std::getenv(std::string(name).c_str());
        if (value == nullptr) {
            return std::nullopt;
        }
        return std::string(value);
    });
}

}  // namespace quorvel
