#include "shared/assistant_qt/stellaro_frames.h"

#include <QHBoxLayout>
#include <cmath>

#include "shared/assistant/stellaro_style.h"
#include "shared/assistant_qt/assistant_icons.h"
#include "shared/icons_qt/icon_font.h"
#include "shared/styles_qt/qt_color.h"

namespace quorvel::assistant {

StellaroIconFrame::StellaroIconFrame(std::string iconName, Argb color, double size, QWidget* parent)
    : RoundedBox(parent), iconName_(std::move(iconName)), color_(color), size_(size), icon_(new QLabel(this)) {
    const int side = static_cast<int>(std::lround(size));
    setFixedSize(side, side);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(icon_, 0, Qt::AlignCenter);
    icon_->setPixmap(icons::iconPixmap(iconName_, iconSize(), toQColor(color_)));
    themeChanged(brightness());
}

int StellaroIconFrame::iconSize() const { return static_cast<int>(stellaro::iconFrameIconSize(size_)); }

void StellaroIconFrame::themeChanged(Brightness current) {
    setLook({stellaro::iconFrameFill(color_, current == Brightness::dark), stellaro::iconFrameBorder(color_), 12.0,
             kTransparent, {}});
}

StellaroBrandIcon::StellaroBrandIcon(double size, QWidget* parent) : RoundedBox(parent) {
    const int side = static_cast<int>(std::lround(size));
    setFixedSize(side, side);
    setLook({0xFF173CFF, std::nullopt, size * 0.24, kTransparent, {}});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* robot = new QLabel(this);
    robot->setPixmap(icons::iconPixmap(kBrandIcon, static_cast<int>(std::lround(size * 0.52)), Qt::white));
    layout->addWidget(robot, 0, Qt::AlignCenter);
}

}  // namespace quorvel::assistant
