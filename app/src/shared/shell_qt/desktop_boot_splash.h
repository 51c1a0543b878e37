#pragma once

#include <QTimer>
#include <QWidget>

#include <memory>

#include "core/async/scheduler.h"
#include "shared/shell/boot_splash_controller.h"

class QGraphicsOpacityEffect;

namespace quorvel::shell_qt {

class SplashFaceWidget;

// Shows the app underneath from the start and covers it with the splash face until the
// controller dismisses it; while any of the splash is visible it takes every pointer event.
class DesktopBootSplash : public QWidget {
public:
    // Refresh rate of the ring and the fade while the splash shows.
    static constexpr int kTickMs = 16;

    DesktopBootSplash(std::unique_ptr<QWidget> child, Scheduler& scheduler,
                      bool enabled = shell::desktopBootSplashEnabled(), shell::BootSplashTimings timings = {},
                      QWidget* parent = nullptr);
    ~DesktopBootSplash() override;

    QWidget* child() const { return child_; }
    // Null once the splash is dismissed (or when it was never enabled).
    SplashFaceWidget* face() const { return face_; }
    shell::BootSplashController& controller() { return *controller_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    QWidget* child_;
    QWidget* overlay_ = nullptr;
    SplashFaceWidget* face_ = nullptr;
    QGraphicsOpacityEffect* opacity_ = nullptr;
    QTimer tick_;
    bool frameReported_ = false;
    std::unique_ptr<shell::BootSplashController> controller_;
};

}  // namespace quorvel::shell_qt
