#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quorvel::icons {

// One glyph of the Material Icons font, by its ligature name.
struct MaterialGlyph {
  std::string_view name;
  char32_t codePoint;
};

// Every glyph this app names, sorted by name. Checked against the installed font by the Qt tests.
std::span<const MaterialGlyph> materialGlyphs();

// Code point of a Material glyph, or nothing for a name the table does not hold.
std::optional<char32_t> materialCodePoint(std::string_view name);

// The code point as UTF-8 (empty for an unknown name), for Qt-free code that builds label texts.
std::string materialGlyphUtf8(std::string_view name);

}  // namespace quorvel::icons
