#include "shared/icons/material_glyphs.h"

#include <gtest/gtest.h>

namespace quorvel::icons {
namespace {

TEST(MaterialGlyphs, LooksUpKnownNamesAndRejectsOthers) {
  struct Row {
    const char* name;
    std::optional<char32_t> expected;
  };
  const Row rows[] = {
      {"home", 0xE88A},  {"access_time", 0xE192}, {"zoom_out", 0xE900}, {"qr_code", 0xEF6B},
      {"Home", std::nullopt}, {"", std::nullopt}, {"homes", std::nullopt},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(materialCodePoint(row.name), row.expected) << row.name;
  }
}

TEST(MaterialGlyphs, EncodesPrivateUseCodePointAsThreeUtf8Bytes) {
  EXPECT_EQ(materialGlyphUtf8("home"), "\xEE\xA2\x8A");
  EXPECT_EQ(materialGlyphUtf8("no_such_glyph"), "");
}

TEST(MaterialGlyphs, EveryTableEntryIsFoundByItsName) {
  for (const auto& glyph : materialGlyphs()) {
    EXPECT_EQ(materialCodePoint(glyph.name), glyph.codePoint) << glyph.name;
  }
}

}  // namespace
}  // namespace quorvel::icons
