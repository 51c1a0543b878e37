#pragma once

#include "core/preferences/preference_value.h"

#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// Text forms of scalar preferences in settings files: "true"/"false", decimal integers, the
// shortest decimal that reads back as the same double ("inf", "-inf", "nan" included), strings
// as they are. The text may come from a hand-edited file, so parsing is strict and never throws.

// Lists have no single text form: std::invalid_argument.
std::string formatPreferenceScalar(const PreferenceValue& value);

// Nullopt when `text` is not exactly a value of `type` (or `type` is StringList).
std::optional<PreferenceValue> parsePreferenceScalar(PreferenceType type, std::string_view text);

}  // namespace quorvel
