#include "core/preferences/preference_value.h"

#include <array>
#include <utility>

namespace quorvel {
namespace {

constexpr std::array<std::pair<PreferenceType, std::string_view>, 5> kTypeNames{{
    {PreferenceType::Bool, "bool"},
    {PreferenceType::Int, "int"},
    {PreferenceType::Double, "double"},
    {PreferenceType::String, "string"},
    {PreferenceType::StringList, "stringList"},
}};

}  // namespace

PreferenceType preferenceTypeOf(const PreferenceValue& value) {
    // The variant's alternatives are listed in the order of the enum.
    return static_cast<PreferenceType>(value.index());
}

std::string_view preferenceTypeName(PreferenceType type) {
    for (const auto& [candidate, name] : kTypeNames) {
        if (candidate == type) {
            return name;
        }
    }
    return "unknown";
}

std::optional<PreferenceType> parsePreferenceType(std::string_view name) {
    for (const auto& [type, candidate] : kTypeNames) {
        if (candidate == name) {
            return type;
        }
    }
    return std::nullopt;
}

}  // namespace quorvel
