// A typed phone entry (arbitrary bytes) checked against a country chosen by the first byte,
// then formatted and searched for. Nothing may crash, and every accepted entry must be E.164
// that parses and formats.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "shared/phone/phone_countries.h"
#include "shared/phone/phone_number_input.h"

namespace {

std::string englishName(std::string_view, std::string_view englishName, std::string_view) {
    return std::string(englishName);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quorvel;
    if (size == 0) {
        return 0;
    }
    const auto& countries = PhoneCountries::all();
    const PhoneCountry& country = countries[data[0] % countries.size()];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    const PhoneEntry entry = PhoneNumberInput::check(country, text);
    if (entry.isValid() == entry.problem().has_value()) {
        std::abort();
    }
    if (entry.isValid()) {
        const std::string& e164 = *entry.e164();
        if (!PhoneNumberInput::isE164(e164)) {
            std::abort();
        }
        PhoneNumberInput::formatNational(e164);
        PhoneNumberInput::formatInternational(e164);
    }
    PhoneNumberInput::toE164(country.dialCode(), text, country.iso());
    PhoneNumberInput::parse(text);
    PhoneNumberInput::formatNational(text);
    PhoneNumberInput::formatInternational(text);
    PhoneCountries::byIso(text.substr(0, 2));
    PhoneCountries::byNumber(text);
    // Search folds every name of the table: run it for a share of short inputs only, so the
    // fuzzer keeps its pace on the number rules.
    if (size < 16 && data[0] % 8 == 0) {
        PhoneCountries::search(text, countries, "en", englishName);
    }
    return 0;
}
