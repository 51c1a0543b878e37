#include "shared/shell_qt/splash_screen_widget.h"

#include <QPainter>

#include "core/router/router_screens.h"
#include "core/router_qt/screen_factory_registry.h"
#include "shared/styles_qt/qt_color.h"

namespace quorvel::shell_qt {

SplashScreenWidget::SplashScreenWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("splash_screen"));
    picture_.load(QString::fromUtf8(kPictureAsset));
}

void SplashScreenWidget::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(kBackground));
    if (picture_.isNull()) {
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSize cover = picture_.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
    const QRect target((width() - cover.width()) / 2, (height() - cover.height()) / 2, cover.width(), cover.height());
    painter.drawPixmap(target, picture_);
}

void registerSplashScreen(router_qt::ScreenFactoryRegistry& registry) {
    registry.add(std::string(router::kSplashScreen),
                 [](const router::ScreenSpec&, const router_qt::ScreenActions&) -> std::unique_ptr<QWidget> {
                     return std::make_unique<SplashScreenWidget>();
                 });
}

}  // namespace quorvel::shell_qt
