#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shared/phone/phone_country.h"

namespace quorvel {

// Why an entered phone number was not accepted.
enum class PhoneProblem { empty, tooShort, tooLong, invalid };

// The result of checking an entry: the E.164 number or the problem, never both.
class PhoneEntry {
public:
    static PhoneEntry valid(std::string e164) { return PhoneEntry(std::move(e164), std::nullopt); }
    static PhoneEntry invalid(PhoneProblem problem) { return PhoneEntry(std::nullopt, problem); }

    bool isValid() const { return e164_.has_value(); }
    const std::optional<std::string>& e164() const { return e164_; }
    std::optional<PhoneProblem> problem() const { return problem_; }

    friend bool operator==(const PhoneEntry&, const PhoneEntry&) = default;

private:
    PhoneEntry(std::optional<std::string> e164, std::optional<PhoneProblem> problem)
        : e164_(std::move(e164)), problem_(problem) {}

    std::optional<std::string> e164_;
    std::optional<PhoneProblem> problem_;
};

// An E.164 number split into its country and the digits after the calling code.
struct ParsedPhone {
    PhoneCountry country;
    std::string national;
};

// Checking, normalising and displaying phone numbers. Entries may be typed in national form
// with or without the trunk prefix, with the country code without "+", with "00" in front, or
// with blanks, dashes, dots and brackets; they are normalised to E.164 ("+" and 6 to 15 digits,
// the first not 0). All operations are pure.
class PhoneNumberInput {
public:
    static constexpr std::size_t kMinE164Digits = 6;
    static constexpr std::size_t kMaxE164Digits = 15;

    // The entry as an E.164 number for `country`, or the problem with it.
    static PhoneEntry check(const PhoneCountry& country, std::string_view text);
    // The entry as an E.164 number, dialled from the country with `dialCode` and `iso`
    // (whose numbering rule applies when it has one); nothing when it is not a number there.
    static std::optional<std::string> toE164(std::string_view dialCode, std::string_view text,
                                             std::optional<std::string_view> iso);
    // Whether the text is exactly "+", a digit 1-9 and 5 to 14 more digits.
    static bool isE164(std::string_view text);
    // The country and national digits of an E.164 number; nothing for other text or an
    // unknown calling code.
    static std::optional<ParsedPhone> parse(std::string_view text);
    // The national display form, such as "0803 123 4567"; falls back to formatInternational
    // when the country has no pattern, and to the trimmed text for anything not E.164.
    static std::string formatNational(std::string_view text);
    // The international display form, such as "+234 803 123 4567"; the trimmed text for
    // anything not E.164.
    static std::string formatInternational(std::string_view text);
};

}  // namespace quorvel
