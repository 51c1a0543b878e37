#include "core/preferences/preferences_errors.h"

namespace quorvel {

PreferenceTypeMismatch::PreferenceTypeMismatch(const std::string& key, PreferenceType expected,
                                               PreferenceType actual)
    : std::runtime_error("preference '" + key + "' holds " + std::string(preferenceTypeName(actual)) + ", not " +
                         std::string(preferenceTypeName(expected))),
      expected_(expected),
      actual_(actual) {}

}  // namespace quorvel
