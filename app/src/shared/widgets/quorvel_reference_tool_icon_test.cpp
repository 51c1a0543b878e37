#include "shared/widgets/quorvel_reference_tool_icon.h"

#include <gtest/gtest.h>

#include <set>

namespace quorvel::widgets {
namespace {

using Id = QuorvelReferenceToolIconId;

TEST(ReferenceToolIcon, EveryIconHasANonEmptyCropAndAUniqueName) {
  std::set<std::string_view> names;
  for (const Id id : allReferenceToolIconIds()) {
    const SpriteRect rect = spriteRectFor(id);
    EXPECT_GE(rect.width(), 98) << referenceToolIconName(id);
    EXPECT_LE(rect.width(), 150) << referenceToolIconName(id);
    EXPECT_GE(rect.height(), 72) << referenceToolIconName(id);
    EXPECT_LE(rect.height(), 119) << referenceToolIconName(id);
    EXPECT_TRUE(names.insert(referenceToolIconName(id)).second);
  }
  EXPECT_EQ(names.size(), 34U);
}

TEST(ReferenceToolIcon, CropsAndWidthsKeepTheAspectRatio) {
  EXPECT_EQ(spriteRectFor(Id::stellaro), (SpriteRect{37, 149, 166, 267}));
  EXPECT_EQ(spriteRectFor(Id::organization), (SpriteRect{198, 1167, 325, 1239}));
  EXPECT_NEAR(referenceToolIconWidth(Id::stellaro, 40), 43.72, 0.01);
  EXPECT_NEAR(referenceToolIconWidth(Id::quorvelStudio, 20), 20.17, 0.01);
}

TEST(ReferenceToolIcon, QuickToolIds) {
  struct Row {
    const char* quickToolId;
    std::optional<Id> icon;
  };
  const Row rows[] = {
      {"ai_studio", Id::quorvelStudio},   {"contracts", Id::employmentContracts},
      {"freelance_creator", Id::freelanceContracts}, {"rental_creator", Id::rentalAgreements},
      {"code_scan", Id::scanCode},        {"qr_generator", Id::generateQr},
      {"presentations", Id::aiPresentations}, {"vault", Id::secureVault},
      {"stellaro", std::nullopt},         {"AI_STUDIO", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(quorvelReferenceIconForQuickToolId(row.quickToolId), row.icon) << row.quickToolId;
  }
}

}  // namespace
}  // namespace quorvel::widgets
