#include "core/providers/provider_container.h"
#include "core/providers/testing/header_providers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quorvel {
namespace {

TEST(HeaderConstantTest, InlineProvidersAreTheSameInEveryTranslationUnit) {
    ProviderContainer container;
    std::optional<std::string> heard;
    auto subscription =
        container.listen(testing::greetingProvider, [&](const auto&, const std::string& next) { heard = next; });

    testing::renameFromOtherUnit(container, "bob");

    EXPECT_EQ(heard, "hello bob");
    EXPECT_EQ(testing::greetingFromOtherUnit(container), "hello bob");
    EXPECT_EQ(container.read(testing::greetingProvider), "hello bob");
    EXPECT_EQ(testing::greetingProvider.name(), "greetingProvider");
}

}  // namespace
}  // namespace quorvel
