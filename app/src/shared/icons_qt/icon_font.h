#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QString>

#include <memory>
#include <string_view>

class QWidget;

namespace quorvel::icons {

// Where scripts/install-deps puts the Material icon font (Debian fonts-material-design-icons-iconfont).
inline constexpr const char* kMaterialIconFontPath =
    "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";
// Family to fall back to when the file cannot be added but fontconfig already knows the font.
inline constexpr const char* kMaterialIconFamily = "Material Icons";

// Family name of the icon font. The first call (with a QGuiApplication alive) adds the font to the
// application font database; the result is kept for the whole process. Empty when unavailable.
[[nodiscard]] QString iconFontFamily();
[[nodiscard]] bool iconFontAvailable();

// The icon font at a pixel size; glyphs are drawn at exactly that size.
[[nodiscard]] QFont iconFont(int pixelSize);

// The glyph of a Material name as a one-character string; empty for a name the table lacks.
[[nodiscard]] QString iconGlyph(std::string_view name);
[[nodiscard]] QString iconGlyph(char32_t codePoint);

// A label showing one glyph in the given colour, centred in a square of pixelSize. Decorative:
// it takes no focus; give it an accessible name when the glyph carries meaning.
[[nodiscard]] std::unique_ptr<QLabel> makeIconLabel(std::string_view name, int pixelSize, const QColor& color,
                                                    QWidget* parent = nullptr);

// The glyph painted into a transparent square pixmap (device pixels = pixelSize * ratio).
[[nodiscard]] QPixmap iconPixmap(std::string_view name, int pixelSize, const QColor& color,
                                 qreal devicePixelRatio = 1.0);
[[nodiscard]] QIcon makeIcon(std::string_view name, int pixelSize, const QColor& color);

}  // namespace quorvel::icons
