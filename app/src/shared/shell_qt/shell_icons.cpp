#include "shared/shell_qt/shell_icons.h"

#include <string_view>

#include "shared/icons_qt/icon_font.h"

namespace quorvel::shell_qt {
namespace {

struct GlyphMapping {
    ShellIcon icon;
    std::string_view materialName;
};

// Glyphs of the line icon set (by code point), mapped to the closest Material glyph:
//   62163 (file) -> description; 62006 (wifi-off) -> wifi_off; 61998 (wifi) -> wifi.
constexpr GlyphMapping kGlyphs[] = {
    {ShellIcon::logoFallback, "description"},
    {ShellIcon::offline, "wifi_off"},
    {ShellIcon::backOnline, "wifi"},
    {ShellIcon::cloudOff, "cloud_off"},
};

std::string_view materialName(ShellIcon icon) {
    for (const auto& mapping : kGlyphs) {
        if (mapping.icon == icon) {
            return mapping.materialName;
        }
    }
    return {};
}

}  // namespace

QString shellIconGlyph(ShellIcon icon) { return icons::iconGlyph(materialName(icon)); }

QPixmap shellIconPixmap(ShellIcon icon, int pixelSize, const QColor& color) {
    return icons::iconPixmap(materialName(icon), pixelSize, color);
}

QFont shellIconFont(int pixelSize) { return icons::iconFont(pixelSize); }

}  // namespace quorvel::shell_qt
