#include "shared/phone/phone_number_input.h"

#include "shared/phone/phone_countries.h"
#include "shared/utils/text_trim.h"

namespace quorvel {
namespace {

std::string digitsOnly(std::string_view text) {
    std::string digits;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            digits += c;
        }
    }
    return digits;
}

// The digits of the trimmed text, with "+" in front when the trimmed text started with one.
std::string digitsAndPlus(std::string_view text) {
    const std::string_view trimmed = trimWhiteSpace(text);
    std::string out = digitsOnly(trimmed);
    if (trimmed.starts_with('+')) {
        out.insert(out.begin(), '+');
    }
    return out;
}

std::optional<std::string> complete(std::string_view digits) {
    std::string number = "+" + std::string(digits);
    if (PhoneNumberInput::isE164(number)) {
        return number;
    }
    return std::nullopt;
}

std::string stripLeadingZeros(std::string_view digits) {
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? std::string() : std::string(digits.substr(first));
}

// Copies the pattern, writing the next digit for each "#"; stops when the digits run out.
std::string applyPattern(std::string_view pattern, std::string_view digits) {
    std::string out;
    std::size_t next = 0;
    for (const char c : pattern) {
        if (c != '#') {
            out += c;
            continue;
        }
        if (next >= digits.size()) {
            break;
        }
        out += digits[next++];
    }
    return out;
}

// Groups of three, the last group holding the final two to four digits.
std::string group(std::string_view digits) {
    std::string out;
    while (digits.size() > 4) {
        out.append(digits.substr(0, 3)).append(" ");
        digits.remove_prefix(3);
    }
    out.append(digits);
    if (!out.empty() && out.back() == ' ') {
        out.pop_back();
    }
    return out;
}

std::string withoutFirstHashes(std::string_view pattern, std::size_t count) {
    std::string out;
    for (const char c : pattern) {
        if (c == '#' && count > 0) {
            --count;
            continue;
        }
        out += c;
    }
    return std::string(trimWhiteSpace(out));
}

}  // namespace

bool PhoneNumberInput::isE164(std::string_view text) {
    if (text.size() < 1 + kMinE164Digits || text.size() > 1 + kMaxE164Digits || text[0] != '+' || text[1] < '1' ||
        text[1] > '9') {
        return false;
    }
    for (const char c : text.substr(2)) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

std::optional<std::string> PhoneNumberInput::toE164(std::string_view dialCode, std::string_view text,
                                                    std::optional<std::string_view> iso) {
    const std::string entry = digitsAndPlus(text);
    if (entry.empty()) {
        return std::nullopt;
    }
    // An international entry is taken as it is; no country rule applies.
    if (entry.starts_with('+')) {
        return complete(std::string_view(entry).substr(1));
    }
    // Shorter entries starting with "00" are read as national numbers.
    if (entry.starts_with("00") && entry.size() > 8) {
        return complete(std::string_view(entry).substr(2));
    }
    const std::string dial = digitsOnly(dialCode);
    if (dial.empty()) {
        return std::nullopt;
    }
    const auto country = iso ? PhoneCountries::byIso(iso) : std::nullopt;
    const PhoneRule* rule = country ? country->rule() : nullptr;
    std::string national = (rule != nullptr && rule->keepsLeadingZero) ? entry : stripLeadingZeros(entry);
    const auto tooLongForRule = [&] {
        return rule != nullptr && national.size() > static_cast<std::size_t>(rule->maxDigits);
    };
    // A trunk prefix other than 0 ("1" in North America, "8" in Russia) shows as an extra digit.
    if (rule != nullptr && !rule->nationalPrefix.empty() && rule->nationalPrefix != "0" &&
        national.starts_with(rule->nationalPrefix) && tooLongForRule()) {
        national.erase(0, rule->nationalPrefix.size());
    }
    // The country code typed without "+".
    if (national.size() > dial.size() && national.starts_with(dial) && (rule == nullptr || tooLongForRule())) {
        national.erase(0, dial.size());
    }
    if (national.empty()) {
        return std::nullopt;
    }
    if (rule != nullptr && (national.size() < static_cast<std::size_t>(rule->minDigits) || tooLongForRule())) {
        return std::nullopt;
    }
    return complete(dial + national);
}

PhoneEntry PhoneNumberInput::check(const PhoneCountry& country, std::string_view text) {
    const std::string entry = digitsAndPlus(text);
    if (entry.empty()) {
        return PhoneEntry::invalid(PhoneProblem::empty);
    }
    if (auto e164 = toE164(country.dialCode(), text, country.iso())) {
        return PhoneEntry::valid(std::move(*e164));
    }
    if (!entry.starts_with('+') && !entry.starts_with("00")) {
        const PhoneRule* rule = country.rule();
        const std::string national = (rule != nullptr && rule->keepsLeadingZero) ? entry : stripLeadingZeros(entry);
        const std::size_t minDigits = rule != nullptr ? static_cast<std::size_t>(rule->minDigits) : 4;
        const std::size_t dialLength = country.dialDigits().size();
        const std::size_t maxDigits = rule != nullptr ? static_cast<std::size_t>(rule->maxDigits)
                                                      : (dialLength < kMaxE164Digits ? kMaxE164Digits - dialLength : 0);
        if (national.empty() || national.size() < minDigits) {
            return PhoneEntry::invalid(PhoneProblem::tooShort);
        }
        if (national.size() > maxDigits) {
            return PhoneEntry::invalid(PhoneProblem::tooLong);
        }
        return PhoneEntry::invalid(PhoneProblem::invalid);
    }
    const std::size_t digitCount = digitsOnly(entry).size();
    if (digitCount < kMinE164Digits) {
        return PhoneEntry::invalid(PhoneProblem::tooShort);
    }
    if (digitCount > kMaxE164Digits) {
        return PhoneEntry::invalid(PhoneProblem::tooLong);
    }
    return PhoneEntry::invalid(PhoneProblem::invalid);
}

std::optional<ParsedPhone> PhoneNumberInput::parse(std::string_view text) {
    if (!isE164(text)) {
        return std::nullopt;
    }
    const std::string_view digits = text.substr(1);
    auto country = PhoneCountries::byNumber(digits);
    if (!country) {
        return std::nullopt;
    }
    std::string national(digits.substr(country->dialDigits().size()));
    return ParsedPhone{std::move(*country), std::move(national)};
}

std::string PhoneNumberInput::formatNational(std::string_view text) {
    const auto parsed = parse(text);
    if (!parsed) {
        return std::string(trimWhiteSpace(text));
    }
    if (const PhoneRule* rule = parsed->country.rule()) {
        const std::string digits =
            (rule->prefixInNational ? std::string(rule->nationalPrefix) : std::string()) + parsed->national;
        if (const auto pattern = rule->patternFor(digits.size())) {
            return applyPattern(*pattern, digits);
        }
    }
    return formatInternational(text);
}

std::string PhoneNumberInput::formatInternational(std::string_view text) {
    const auto parsed = parse(text);
    if (!parsed) {
        return std::string(trimWhiteSpace(text));
    }
    const PhoneRule* rule = parsed->country.rule();
    const std::size_t prefixLength = (rule != nullptr && rule->prefixInNational) ? rule->nationalPrefix.size() : 0;
    const auto pattern = rule != nullptr ? rule->patternFor(prefixLength + parsed->national.size()) : std::nullopt;
    if (!pattern) {
        return parsed->country.dialCode() + " " + group(parsed->national);
    }
    const std::string shortened = withoutFirstHashes(*pattern, prefixLength);
    return parsed->country.dialCode() + " " + applyPattern(shortened, parsed->national);
}

}  // namespace quorvel
