// Values read back from a settings file: the first byte picks the recorded type, the rest is
// the text. Whatever parses must format to a text that parses to the same value.
#include "core/preferences/preference_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    constexpr int kTypeCount = 5;
    const auto type = static_cast<quorvel::PreferenceType>(data[0] % kTypeCount);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    const auto value = quorvel::parsePreferenceScalar(type, text);
    if (!value) {
        return 0;
    }
    const std::string formatted = quorvel::formatPreferenceScalar(*value);
    const auto again = quorvel::parsePreferenceScalar(type, formatted);
    // Compare texts, not values: NaN never equals itself.
    if (!again || quorvel::formatPreferenceScalar(*again) != formatted) {
        std::abort();
    }
    return 0;
}
