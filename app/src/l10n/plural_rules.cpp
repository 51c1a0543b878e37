#include "l10n/plural_rules.h"

#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/plurrule.h>

#include <stdexcept>

namespace quorvel {

namespace {

constexpr std::array<std::string_view, kPluralCategoryCount> kCategoryNames{"zero", "one",  "two",
                                                                            "few",  "many", "other"};

std::size_t indexOf(PluralCategory category) { return static_cast<std::size_t>(category); }

const std::optional<std::string>& form(const PluralForms& forms, PluralCategory category) {
    return forms[indexOf(category)];
}

}  // namespace

std::string_view pluralCategoryName(PluralCategory category) { return kCategoryNames[indexOf(category)]; }

std::optional<PluralCategory> pluralCategoryFromName(std::string_view name) {
    for (std::size_t i = 0; i < kCategoryNames.size(); ++i) {
        if (kCategoryNames[i] == name) {
            return static_cast<PluralCategory>(i);
        }
    }
    return std::nullopt;
}

// The rule judges a formatted quantity so that every int64 keeps its exact digits (a double
// would round counts beyond 2^53 and with them the last-digit rules).
struct LanguagePluralRules::Icu {
    std::unique_ptr<icu::PluralRules> rules;
    icu::number::LocalizedNumberFormatter formatter;
};

LanguagePluralRules::LanguagePluralRules(std::string_view languageCode) : icu_(std::make_unique<Icu>()) {
    const std::string code(languageCode);
    const icu::Locale locale(code.c_str());
    UErrorCode status = U_ZERO_ERROR;
    icu_->rules.reset(icu::PluralRules::forLocale(locale, status));
    if (U_FAILURE(status) || icu_->rules == nullptr) {
        throw std::runtime_error("no plural rules for language \"" + code + "\": " + u_errorName(status));
    }
    icu_->formatter = icu::number::NumberFormatter::withLocale(locale).grouping(UNUM_GROUPING_OFF);
}

LanguagePluralRules::~LanguagePluralRules() = default;

PluralCategory LanguagePluralRules::categoryOf(std::int64_t count) const {
    UErrorCode status = U_ZERO_ERROR;
    const icu::number::FormattedNumber formatted = icu_->formatter.formatInt(count, status);
    const icu::UnicodeString keyword = icu_->rules->select(formatted, status);
    if (U_FAILURE(status)) {
        return PluralCategory::other;
    }
    std::string name;
    keyword.toUTF8String(name);
    return pluralCategoryFromName(name).value_or(PluralCategory::other);
}

const std::string& choosePluralForm(std::int64_t count, PluralCategory category, const PluralForms& forms) {
    if (count == 0 && form(forms, PluralCategory::zero)) {
        return *form(forms, PluralCategory::zero);
    }
    if (count == 1 && form(forms, PluralCategory::one)) {
        return *form(forms, PluralCategory::one);
    }
    if (count == 2 && form(forms, PluralCategory::two)) {
        return *form(forms, PluralCategory::two);
    }
    const std::optional<std::string>& other = form(forms, PluralCategory::other);
    if (!other) {
        throw std::logic_error("plural message without an \"other\" form");
    }
    switch (category) {
        case PluralCategory::two:
            if (form(forms, PluralCategory::two)) {
                return *form(forms, PluralCategory::two);
            }
            return form(forms, PluralCategory::few) ? *form(forms, PluralCategory::few) : *other;
        case PluralCategory::zero:
        case PluralCategory::one:
        case PluralCategory::few:
        case PluralCategory::many:
            return form(forms, category) ? *form(forms, category) : *other;
        case PluralCategory::other:
            break;
    }
    return *other;
}

}  // namespace quorvel
