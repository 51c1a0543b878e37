#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// The CLDR plural categories, in the order the catalog names its forms.
enum class PluralCategory { zero, one, two, few, many, other };

inline constexpr std::size_t kPluralCategoryCount = 6;

std::string_view pluralCategoryName(PluralCategory category);
std::optional<PluralCategory> pluralCategoryFromName(std::string_view name);

// The plural forms one message defines for one language, by category; "other" is always set.
using PluralForms = std::array<std::optional<std::string>, kPluralCategoryCount>;

// The CLDR plural rule of one language (ICU). Negative counts are judged by their absolute
// value, as CLDR defines the operands.
class LanguagePluralRules {
public:
    // Throws std::runtime_error when ICU has no rules for the language.
    explicit LanguagePluralRules(std::string_view languageCode);
    ~LanguagePluralRules();
    LanguagePluralRules(const LanguagePluralRules&) = delete;
    LanguagePluralRules& operator=(const LanguagePluralRules&) = delete;

    PluralCategory categoryOf(std::int64_t count) const;

private:
    struct Icu;
    std::unique_ptr<Icu> icu_;
};

// The form a message shows for `count`: an exact 0, 1 or 2 takes the zero, one or two form
// when the message defines it, whatever the language's rule says; otherwise the rule's
// category takes its own form, "two" falling back to "few", and everything to "other".
const std::string& choosePluralForm(std::int64_t count, PluralCategory category, const PluralForms& forms);

}  // namespace quorvel
