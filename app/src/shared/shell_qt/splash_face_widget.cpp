#include "shared/shell_qt/splash_face_widget.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QVBoxLayout>

#include "shared/shell_qt/boot_ring_widget.h"
#include "shared/shell_qt/shell_icons.h"
#include "shared/styles_qt/qt_color.h"
#include "shared/styles_qt/qt_font.h"
#include "shared/styles_qt/theme_host.h"

namespace quorvel::shell_qt {
namespace {

constexpr int kLogoSide = 84;
constexpr qreal kLogoRadius = 20;
constexpr int kFallbackGlyphSize = 48;
constexpr int kNameGap = 22;
constexpr int kRingGap = 34;
constexpr Argb kDarkSurface = 0xFF0F172A;
constexpr Argb kNameLight = 0xFF0F172A;
constexpr Argb kNameDark = 0xFFF8FAFC;

class LogoTile : public QWidget {
public:
    explicit LogoTile(QWidget* parent) : QWidget(parent) {
        setFixedSize(kLogoSide, kLogoSide);
        picture_.load(QString::fromUtf8(SplashFaceWidget::kLogoAsset));
        auto* shadow = new QGraphicsDropShadowEffect(this);
        shadow->setOffset(0, 12);
        shadow->setBlurRadius(30);
        setGraphicsEffect(shadow);
    }
    bool hasPicture() const { return !picture_.isNull(); }
    void setScale(double scale) {
        if (scale != scale_) {
            scale_ = scale;
            update();
        }
    }
    void setPrimary(const QColor& primary) {
        primary_ = primary;
        if (auto* shadow = dynamic_cast<QGraphicsDropShadowEffect*>(graphicsEffect())) {
            QColor shade = primary;
            shade.setAlphaF(0.18F);
            shadow->setColor(shade);
        }
        update();
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Scale about the centre; the shadow follows the tile's full box.
        painter.translate(width() / 2.0, height() / 2.0);
        painter.scale(scale_, scale_);
        painter.translate(-width() / 2.0, -height() / 2.0);
        QPainterPath clip;
        clip.addRoundedRect(rect(), kLogoRadius, kLogoRadius);
        painter.setClipPath(clip);
        if (hasPicture()) {
            const QPixmap scaled = picture_.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            painter.drawPixmap((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled);
            return;
        }
        painter.setPen(primary_);
        painter.setFont(shellIconFont(kFallbackGlyphSize));
        painter.drawText(rect(), Qt::AlignCenter, shellIconGlyph(ShellIcon::logoFallback));
    }

private:
    QPixmap picture_;
    QColor primary_;
    double scale_ = 1.0;
};

}  // namespace

SplashFaceWidget::SplashFaceWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("desktop_boot_splash"));
    setAccessibleName(QStringLiteral("Quorvel"));
    auto* column = new QVBoxLayout(this);
    column->setAlignment(Qt::AlignCenter);
    column->setSpacing(0);

    auto* logo = new LogoTile(this);
    logo->setObjectName(QStringLiteral("splash_logo"));
    logoPicture_ = logo->hasPicture();
    logo_ = logo;
    column->addWidget(logo, 0, Qt::AlignHCenter);
    column->addSpacing(kNameGap);

    auto* name = new QLabel(QStringLiteral("Quorvel"), this);
    name->setObjectName(QStringLiteral("splash_name"));
    name->setAlignment(Qt::AlignCenter);
    column->addWidget(name, 0, Qt::AlignHCenter);
    column->addSpacing(kRingGap);

    ring_ = new BootRingWidget(this);
    ring_->setObjectName(QStringLiteral("splash_ring"));
    column->addWidget(ring_, 0, Qt::AlignHCenter);

    applyTheme();
}

void SplashFaceWidget::setLogoScale(double scale) { static_cast<LogoTile*>(logo_)->setScale(scale); }

void SplashFaceWidget::dropLogoShadow() { logo_->setGraphicsEffect(nullptr); }

void SplashFaceWidget::applyTheme() {
    const bool dark = ThemeHost::brightnessAt(this) == Brightness::dark;
    const QColor primary = toQColor(ThemeHost::themeAt(this).colorScheme.primary);
    ring_->setColor(primary);
    if (auto* logo = findChild<LogoTile*>(QStringLiteral("splash_logo"))) {
        logo->setPrimary(primary);
    }
    if (auto* name = findChild<QLabel*>(QStringLiteral("splash_name"))) {
        TextStyle style = ThemeHost::tokensAt(this).headingM().withWeight(700);
        style.letterSpacing = -0.3;
        name->setFont(toQFont(style));
        QPalette palette = name->palette();
        palette.setColor(QPalette::WindowText, toQColor(dark ? kNameDark : kNameLight));
        name->setPalette(palette);
    }
    update();
}

void SplashFaceWidget::paintEvent(QPaintEvent* /*event*/) {
    const bool dark = ThemeHost::brightnessAt(this) == Brightness::dark;
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(dark ? kDarkSurface : kWhite));
}

void SplashFaceWidget::showEvent(QShowEvent* event) {
    // The theme may have been wrapped around us after construction.
    applyTheme();
    QWidget::showEvent(event);
}

}  // namespace quorvel::shell_qt
