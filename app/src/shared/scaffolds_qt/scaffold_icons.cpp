#include "shared/scaffolds_qt/scaffold_icons.h"

#include <array>
#include <string_view>
#include <utility>

#include "shared/icons_qt/icon_font.h"

namespace quorvel {
namespace {

constexpr char16_t kUnknownGlyph = 0xE3C1;  // crop_square

// Lucide code point -> Material Icons code point.
constexpr std::array<std::pair<char32_t, char16_t>, 13> kGlyphs = {{
    {61775, 0xE5C4},  // arrow-left -> arrow_back
    {62302, 0xE88A},  // house -> home
    {62218, 0xE2C7},  // folder -> folder
    {62346, 0xE869},  // wrench -> build
    {62626, 0xE329},  // scan -> scanner
    {62163, 0xE873},  // file-text -> description
    {62825, 0xE85E},  // user-round / id card -> assignment_ind
    {62524, 0xE155},  // signature -> gesture
    {62790, 0xE872},  // trash-2 -> delete
    {62649, 0xE8B8},  // settings -> settings
    {62502, 0xE5DC},  // panel-left-close -> first_page
    {62504, 0xE5DD},  // panel-left-open -> last_page
    {0, 0xE40A},      // studio reference icon -> palette
}};

}  // namespace

QString ScaffoldIcons::glyph(char32_t lucideCodePoint) {
  for (const auto& [lucide, material] : kGlyphs) {
    if (lucide == lucideCodePoint) return icons::iconGlyph(char32_t{material});
  }
  return icons::iconGlyph(char32_t{kUnknownGlyph});
}

QString ScaffoldIcons::closeGlyph() { return icons::iconGlyph(std::string_view("close")); }

QFont ScaffoldIcons::font(int pixelSize) {
  return icons::iconFont(pixelSize);
}

}  // namespace quorvel
