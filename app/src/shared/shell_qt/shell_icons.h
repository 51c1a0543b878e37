#pragma once

// The shell's icons as glyphs of the Material icon font, drawn in one place so the glyph choices
// stay together.

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>

namespace quorvel::shell_qt {

enum class ShellIcon {
    logoFallback,  // shown when the logo picture cannot be read
    offline,
    backOnline,
    cloudOff,  // the deferred route gate's failure page
};

// The glyph of `icon` in the Material icon font.
QString shellIconGlyph(ShellIcon icon);
// The Material icon font at `pixelSize` (the shared icon font helper).
QFont shellIconFont(int pixelSize);
// The glyph painted into a transparent square; immune to style sheets that set label fonts.
QPixmap shellIconPixmap(ShellIcon icon, int pixelSize, const QColor& color);

}  // namespace quorvel::shell_qt
