#include "shared/localization/country_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace quorvel {
namespace {

TEST(LocalizedCountryNameTest, CldrNamesInTheUiLanguageElseTheEnglishName) {
    struct Row {
        const char* region;
        const char* english;
        const char* language;
        const char* expected;
    };
    const std::vector<Row> rows{
        {"de", "Germany", "ar", "ألمانيا"},
        {"DE", "Germany", "fr", "Allemagne"},
        {"DE", "Germany", "cs", "Německo"},
        {"DE", "Germany", "ja", "ドイツ"},
        {"CD", "Congo - Kinshasa", "ar", "الكونغو - كينشاسا"},
        {"XK", "Kosovo", "de", "Kosovo"},
        {"AC", "Ascension Island", "fr", "Île de l’Ascension"},
        {"ta", "Tristan da Cunha", "ru", "Тристан-да-Кунья"},
        {"DE", "Germany", "en", "Germany"},
        {"FR", "My France", "en", "My France"},
        {"AQ", "Antarctica", "fr", "Antarctica"},
        {"UM", "U.S. Outlying Islands", "de", "U.S. Outlying Islands"},
        {"DE", "Germany", "he", "Germany"},
        {"DE", "Germany", "DE", "Germany"},
        {"ZZ", "Unknown", "fr", "Unknown"},
        {"", "Nowhere", "fr", "Nowhere"},
        {"DEU", "Germany", "fr", "Germany"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(localizedCountryName(row.region, row.english, row.language), row.expected)
            << row.region << " in " << row.language;
    }
}

TEST(LocalizedCountryNameTest, TheRegionListIsTheIsoListWithItsExceptions) {
    EXPECT_TRUE(std::is_sorted(kLocalizedCountryRegions.begin(), kLocalizedCountryRegions.end()));
    EXPECT_EQ(std::adjacent_find(kLocalizedCountryRegions.begin(), kLocalizedCountryRegions.end()),
              kLocalizedCountryRegions.end());
    for (const char* left : {"AQ", "BV", "GS", "HM", "PN", "TF", "UM"}) {
        EXPECT_FALSE(std::binary_search(kLocalizedCountryRegions.begin(), kLocalizedCountryRegions.end(),
                                        std::string_view(left)))
            << left;
    }
    for (const char* added : {"AC", "TA", "XK", "DE", "ZW", "AD"}) {
        EXPECT_TRUE(std::binary_search(kLocalizedCountryRegions.begin(), kLocalizedCountryRegions.end(),
                                       std::string_view(added)))
            << added;
    }
    // Every listed region has a real name in every language.
    for (const std::string_view region : kLocalizedCountryRegions) {
        for (const char* language : {"ar", "zh", "nb", "th"}) {
            EXPECT_NE(localizedCountryName(region, "?", language), "?") << region << " in " << language;
        }
    }
}

}  // namespace
}  // namespace quorvel
