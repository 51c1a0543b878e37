#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quorvel {

// One stored preference. The alternatives are the only types a store keeps, and it hands each
// back as the type it was written with.
using PreferenceValue = std::variant<bool, std::int64_t, double, std::string, std::vector<std::string>>;

enum class PreferenceType { Bool, Int, Double, String, StringList };

PreferenceType preferenceTypeOf(const PreferenceValue& value);

// Stable names ("bool", "int", "double", "string", "stringList"), also written to settings files.
std::string_view preferenceTypeName(PreferenceType type);
std::optional<PreferenceType> parsePreferenceType(std::string_view name);

}  // namespace quorvel
