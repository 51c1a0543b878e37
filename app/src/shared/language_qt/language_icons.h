#pragma once

#include <QFont>
#include <QString>

namespace quorvel::language_icons {

// The picker's glyphs in the Material Icons font (the line-icon names they stand for in brackets).
inline constexpr char16_t kDropDown = 0xE5CF;  // expand_more (chevron-down)
inline constexpr char16_t kLanguage = 0xE894;  // language (languages)
inline constexpr char16_t kClose = 0xE5CD;     // close (x)
inline constexpr char16_t kCheck = 0xE5CA;     // check (check)

// The icon font at the given pixel size; loaded into the application once.
[[nodiscard]] QFont iconFont(int pixelSize);

[[nodiscard]] inline QString glyph(char16_t codePoint) { return QString(QChar(codePoint)); }

}  // namespace quorvel::language_icons
