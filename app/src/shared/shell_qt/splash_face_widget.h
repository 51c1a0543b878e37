#pragma once

#include <QWidget>

namespace quorvel::shell_qt {

class BootRingWidget;

// The boot splash's face: logo tile, product name and the dot ring, centred on the theme's
// splash surface. Child object names: "desktop_boot_splash" (itself), "splash_logo",
// "splash_name", "splash_ring".
class SplashFaceWidget : public QWidget {
public:
    // Picture shown in the logo tile; when it cannot be read the tile shows a fallback glyph.
    static constexpr const char* kLogoAsset = "assets/images/quorvel_logo.png";

    explicit SplashFaceWidget(QWidget* parent = nullptr);

    BootRingWidget& ring() const { return *ring_; }
    bool showsLogoPicture() const { return logoPicture_; }
    // The logo tile's entrance scale (1.0 at rest).
    void setLogoScale(double scale);
    // Qt cannot paint one graphics effect inside another: the logo's shadow goes while the
    // whole face fades out.
    void dropLogoShadow();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyTheme();

    BootRingWidget* ring_;
    QWidget* logo_ = nullptr;
    bool logoPicture_ = false;
};

}  // namespace quorvel::shell_qt
