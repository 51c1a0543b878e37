#pragma once

#include "core/preferences/preference_value.h"

#include <stdexcept>
#include <string>

namespace quorvel {

// A typed read found a value of another type (getBool on a string, ...).
class PreferenceTypeMismatch : public std::runtime_error {
public:
    PreferenceTypeMismatch(const std::string& key, PreferenceType expected, PreferenceType actual);
    PreferenceType expected() const noexcept { return expected_; }
    PreferenceType actual() const noexcept { return actual_; }

private:
    PreferenceType expected_;
    PreferenceType actual_;
};

// The backing storage could not be read or written, or the key is not acceptable to it.
class PreferencesStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace quorvel
