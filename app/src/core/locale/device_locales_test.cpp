#include "core/locale/device_locales.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace quorvel {
namespace {

EnvironmentReader environmentOf(std::map<std::string, std::string, std::less<>> values) {
    return [values = std::move(values)](std::string_view name) -> std::optional<std::string> {
        const auto found = values.find(name);
        if (found == values.end()) {
            return std::nullopt;
        }
        return found->second;
    };
}

TEST(DeviceLocalesTest, ReadsTheLocaleVariablesInPreferenceOrder) {
    struct Row {
        const char* name;
        std::map<std::string, std::string, std::less<>> environment;
        std::vector<std::string> expected;
    };
    const std::vector<Row> rows{
        {"LANGUAGE list then LC_ALL", {{"LANGUAGE", "fr_CA:de::it"}, {"LC_ALL", "sv_SE.UTF-8"}, {"LANG", "en_US"}},
         {"fr_CA", "de", "it", "sv_SE.UTF-8"}},
        {"LC_MESSAGES before LANG", {{"LC_MESSAGES", "pl_PL"}, {"LANG", "en_US"}}, {"pl_PL"}},
        {"an empty LC_ALL is unset", {{"LC_ALL", ""}, {"LANG", "ja_JP.UTF-8"}}, {"ja_JP.UTF-8"}},
        {"neutral locales left out", {{"LANGUAGE", "C:POSIX"}, {"LANG", "C.UTF-8"}}, {}},
        {"the first set variable decides, even when neutral", {{"LC_ALL", "C"}, {"LANG", "de_DE"}}, {}},
        {"nothing set", {}, {}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(deviceLocalesFromEnvironment(environmentOf(row.environment)), row.expected) << row.name;
    }
}

}  // namespace
}  // namespace quorvel
