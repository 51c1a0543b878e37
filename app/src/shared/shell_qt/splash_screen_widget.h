#pragma once

#include <QPixmap>
#include <QWidget>

namespace quorvel::router_qt {
class ScreenFactoryRegistry;
}

namespace quorvel::shell_qt {

// The "/splash" route's page: the splash picture covering the window on a pale background. The
// router's splash controller completes the splash animation; this only draws.
class SplashScreenWidget : public QWidget {
public:
    static constexpr const char* kPictureAsset = "assets/images/quorvel_splash_screen_20260505.png";
    static constexpr unsigned kBackground = 0xFFF8FAFF;

    explicit SplashScreenWidget(QWidget* parent = nullptr);

    bool hasPicture() const { return !picture_.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
};

// Makes the router host show SplashScreenWidget for its splash screen.
void registerSplashScreen(router_qt::ScreenFactoryRegistry& registry);

}  // namespace quorvel::shell_qt
