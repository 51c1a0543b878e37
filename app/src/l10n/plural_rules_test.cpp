#include "l10n/plural_rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace quorvel {
namespace {

using C = PluralCategory;

TEST(LanguagePluralRulesTest, CategoryOfCountFollowsTheLanguagesCldrRule) {
    struct Row {
        const char* language;
        std::int64_t count;
        PluralCategory expected;
    };
    const std::vector<Row> rows{
        {"en", 0, C::other},
        {"en", 1, C::one},
        {"en", 2, C::other},
        {"en", -1, C::one},
        {"ru", 1, C::one},
        {"ru", 21, C::one},
        {"ru", 31, C::one},
        {"ru", 11, C::many},
        {"ru", 22, C::few},
        {"ru", 24, C::few},
        {"ru", 5, C::many},
        {"ru", 20, C::many},
        {"ru", 25, C::many},
        {"ru", 30, C::many},
        {"ru", 0, C::many},
        {"ru", 111, C::many},
        {"ru", -21, C::one},
        {"ru", -22, C::few},
        {"ru", -25, C::many},
        {"uk", 21, C::one},
        {"uk", 22, C::few},
        {"uk", 25, C::many},
        {"uk", 0, C::many},
        {"uk", -1, C::one},
        {"pl", 1, C::one},
        {"pl", 21, C::many},
        {"pl", 22, C::few},
        {"pl", 25, C::many},
        {"pl", 0, C::many},
        {"pl", 12, C::many},
        {"pl", -2, C::few},
        {"ar", 0, C::zero},
        {"ar", 1, C::one},
        {"ar", 2, C::two},
        {"ar", 3, C::few},
        {"ar", 10, C::few},
        {"ar", 11, C::many},
        {"ar", 99, C::many},
        {"ar", 100, C::other},
        {"ar", 102, C::other},
        {"ar", 103, C::few},
        {"ar", -3, C::few},
        {"ja", 1, C::other},
        {"fr", 0, C::one},
        // Beyond 2^53 a double would lose the last digit that the rule reads.
        {"ru", 9007199254740993, C::few},
        {"ru", std::numeric_limits<std::int64_t>::min(), C::many},
    };
    for (const Row& row : rows) {
        const LanguagePluralRules rules(row.language);
        EXPECT_EQ(rules.categoryOf(row.count), row.expected)
            << row.language << " " << row.count << " gave " << pluralCategoryName(rules.categoryOf(row.count));
    }
}

PluralForms formsOf(const std::vector<PluralCategory>& defined) {
    PluralForms forms;
    for (const PluralCategory category : defined) {
        forms[static_cast<std::size_t>(category)] = std::string(pluralCategoryName(category));
    }
    return forms;
}

TEST(ChoosePluralFormTest, ExactMatchesFirstThenCategoryWithFallbacks) {
    struct Row {
        const char* name;
        std::vector<PluralCategory> defined;
        std::int64_t count;
        PluralCategory category;
        const char* expected;
    };
    const std::vector<Row> rows{
        {"english zero without a zero form", {C::one, C::other}, 0, C::other, "other"},
        {"english exactly one", {C::one, C::other}, 1, C::one, "one"},
        {"exact zero beats the rule's category", {C::zero, C::one, C::other}, 0, C::one, "zero"},
        {"exact one beats the rule's category", {C::one, C::other}, 1, C::other, "one"},
        {"exact two beats the rule's category", {C::two, C::other}, 2, C::other, "two"},
        {"russian zero form for zero", {C::zero, C::one, C::few, C::many, C::other}, 0, C::many, "zero"},
        {"russian 21 by category", {C::zero, C::one, C::few, C::many, C::other}, 21, C::one, "one"},
        {"category zero without the form", {C::one, C::other}, 100, C::zero, "other"},
        {"category one without the form", {C::other}, 21, C::one, "other"},
        {"category two falls back to few", {C::few, C::other}, 102, C::two, "few"},
        {"category two falls back to other", {C::many, C::other}, 102, C::two, "other"},
        {"category two takes two", {C::two, C::few, C::other}, 202, C::two, "two"},
        {"category few without the form", {C::one, C::many, C::other}, 3, C::few, "other"},
        {"category many without the form", {C::one, C::few, C::other}, 5, C::many, "other"},
        {"only other", {C::other}, 1, C::one, "other"},
        {"negative one is not exactly one", {C::one, C::other}, -1, C::other, "other"},
    };
    for (const Row& row : rows) {
        const PluralForms forms = formsOf(row.defined);
        EXPECT_EQ(choosePluralForm(row.count, row.category, forms), row.expected) << row.name;
    }
}

}  // namespace
}  // namespace quorvel
