#include "core/locale/app_language_tag.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(AppLanguageForTagTest, FoldsTagsOntoTheAppLanguages) {
    const std::pair<std::optional<std::string_view>, std::optional<std::string>> rows[] = {
        {"pt_BR", "pt"},   {"de-DE", "de"},       {" EN \n", "en"},   {"zh.UTF-8", "zh"}, {"fr@euro", "fr"},
        {"nn", "nb"},      {"no_NO", "nb"},       {"in", "id"},       {"sw", std::nullopt}, {"", std::nullopt},
        {"e", std::nullopt}, {"engl", std::nullopt}, {"d3", std::nullopt}, {"-de", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& [tag, code] : rows) {
        SCOPED_TRACE(tag ? std::string(*tag) : std::string("<none>"));
        EXPECT_EQ(appLanguageForTag(tag), code);
    }
}

}  // namespace
}  // namespace quorvel
