#include "shared/shell_qt/desktop_boot_splash.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QStackedLayout>

#include "shared/shell/splash_logo_motion.h"
#include "shared/shell_qt/boot_ring_widget.h"
#include "shared/shell_qt/splash_face_widget.h"

namespace quorvel::shell_qt {
namespace {

// Swallows pointer input so nothing under the splash is clicked by accident.
class InputBarrier : public QWidget {
public:
    explicit InputBarrier(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_NoMousePropagation);
        setObjectName(QStringLiteral("desktop_boot_splash_barrier"));
    }

protected:
    bool event(QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            event->accept();
            return true;
        default:
            return QWidget::event(event);
        }
    }
};

}  // namespace

DesktopBootSplash::DesktopBootSplash(std::unique_ptr<QWidget> child, Scheduler& scheduler, bool enabled,
                                     shell::BootSplashTimings timings, QWidget* parent)
    : QWidget(parent), child_(child.release()) {
    child_->setParent(this);
    controller_ = std::make_unique<shell::BootSplashController>(scheduler, enabled, timings, [this] { refresh(); });
    if (enabled) {
        overlay_ = new InputBarrier(this);
        auto* stack = new QStackedLayout(overlay_);
        face_ = new SplashFaceWidget(overlay_);
        stack->addWidget(face_);
        overlay_->raise();
        face_->installEventFilter(this);
        tick_.setInterval(kTickMs);
        connect(&tick_, &QTimer::timeout, this, [this] { refresh(); });
        tick_.start();
    }
    controller_->start();
}

DesktopBootSplash::~DesktopBootSplash() {
    tick_.stop();
    // The controller cancels its timers before the widgets it updates go away.
    controller_.reset();
}

void DesktopBootSplash::resizeEvent(QResizeEvent* event) {
    child_->setGeometry(rect());
    if (overlay_ != nullptr) {
        overlay_->setGeometry(rect());
    }
    QWidget::resizeEvent(event);
}

bool DesktopBootSplash::eventFilter(QObject* watched, QEvent* event) {
    if (watched == face_ && event->type() == QEvent::Paint && !frameReported_) {
        frameReported_ = true;
        // Report once the frame that carries this paint has ended.
        QTimer::singleShot(0, this, [this] { controller_->firstFrameShown(); });
    }
    return QWidget::eventFilter(watched, event);
}

void DesktopBootSplash::refresh() {
    if (controller_ == nullptr || overlay_ == nullptr) {
        return;
    }
    if (controller_->phase() == shell::BootSplashPhase::dismissed) {
        tick_.stop();
        overlay_->hide();
        overlay_->deleteLater();
        overlay_ = nullptr;
        face_ = nullptr;
        opacity_ = nullptr;
        return;
    }
    const double opacity = controller_->opacity();
    if (opacity < 1.0 && opacity_ == nullptr) {
        // Fading starts: the face is faded as a whole, so nested effects must go first.
        face_->dropLogoShadow();
        opacity_ = new QGraphicsOpacityEffect(overlay_);
        overlay_->setGraphicsEffect(opacity_);
    }
    if (opacity_ != nullptr) {
        opacity_->setOpacity(opacity);
    }
    face_->ring().setValue(controller_->ringValue());
    face_->setLogoScale(
        shell::splashLogoScale(std::chrono::duration_cast<std::chrono::milliseconds>(controller_->sinceStart())));
}

}  // namespace quorvel::shell_qt
