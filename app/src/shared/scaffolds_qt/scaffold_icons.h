#pragma once

#include <QFont>
#include <QString>

namespace quorvel {

// The glyphs of the scaffolds, named by their Lucide code points, drawn with the nearest glyph
// of the Material icon font. The mapping lives in one table in scaffold_icons.cpp.
class ScaffoldIcons {
 public:
  ScaffoldIcons() = delete;

  // The Material glyph for a Lucide code point; a generic square for an unknown one.
  [[nodiscard]] static QString glyph(char32_t lucideCodePoint);
  // The toolkit's close glyph of dialog pages (Material close).
  [[nodiscard]] static QString closeGlyph();
  // The shared icon font at a pixel size.
  [[nodiscard]] static QFont font(int pixelSize);
};

}  // namespace quorvel
