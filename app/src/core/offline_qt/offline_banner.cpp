#include "core/offline_qt/offline_banner.h"

#include <QEasingCurve>
#include <QEvent>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "core/logging/app_logger.h"
#include "core/offline/offline_providers.h"
#include "core/offline_queue/offline_queue_providers.h"
#include "l10n/app_language.h"
#include "shared/errors/error_text.h"
#include "shared/localization/ui_text.h"
#include "shared/shell_qt/banner_surface_widget.h"

namespace quorvel::offline_qt {

namespace {

// The standard ease-out cubic (control points 0.25,0.1 and 0.25,1).
QEasingCurve easeOut() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1.0), QPointF(1.0, 1.0));
    return curve;
}

std::string translated(std::string_view english) { return uiText(english, currentLanguageCode()); }

}  // namespace

OfflineBanner::OfflineBanner(ProviderContainer& container, Scheduler& scheduler, std::unique_ptr<QWidget> content,
                             QWidget* parent)
    : QWidget(parent), container_(container), state_(scheduler, [this] { render(); }) {
    auto* column = new QVBoxLayout(this);  // owned by this widget
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The strip sits at the top of a clipping area whose height is animated.
    clip_ = new QWidget(this);  // owned by this widget
    clip_->setFixedHeight(0);
    clip_->installEventFilter(this);
    strip_ = new shell_qt::BannerSurfaceWidget(shell::BannerContent{}, translated, clip_);  // owned by the area
    strip_->hide();
    column->addWidget(clip_);

    if (content) {
        content_ = content.release();  // owned by this widget from here on
        column->addWidget(content_, 1);
    } else {
        column->addStretch(1);
    }

    animation_ = new QVariantAnimation(this);  // owned by this widget
    animation_->setDuration(kResizeMs);
    animation_->setEasingCurve(easeOut());
    connect(animation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setShownHeight(value.toInt()); });

    try {
        offlineSubscription_ = container_.listen(
            offline::isOfflineProvider,
            [this](const std::optional<bool>& previous, const bool& next) { offlineChanged(previous, next); },
            FireImmediately::Yes,
            // Without a known state the device counts as online.
            [this](std::exception_ptr) { offlineChanged(std::nullopt, false); });
    } catch (const std::exception& error) {
        AppLogger::w("[OfflineBanner] the offline state cannot be followed", error);
    }
}

OfflineBanner::~OfflineBanner() {
    animation_->stop();
    pendingSubscription_.cancel();
    offlineSubscription_.cancel();
}

void OfflineBanner::offlineChanged(const std::optional<bool>& previous, bool offline) {
    // The count is followed first, so that the offline strip shows it from the start.
    if (offline) {
        followPendingCount(true);
    }
    state_.offlineChanged(previous, offline);
    if (!offline) {
        followPendingCount(false);
    }
}

void OfflineBanner::followPendingCount(bool follow) {
    if (!follow) {
        pendingSubscription_.cancel();
        state_.setPendingCount(std::nullopt);
        return;
    }
    if (pendingSubscription_.isActive()) {
        return;
    }
    try {
        pendingSubscription_ = container_.listen(
            pendingQueueCountProvider,
            [this](const std::optional<AsyncValue<std::size_t>>&, const AsyncValue<std::size_t>& next) {
                const std::size_t* count = next.valueOrNull();
                state_.setPendingCount(count != nullptr ? std::optional<std::size_t>(*count) : std::nullopt);
            },
            FireImmediately::Yes);
    } catch (const std::exception& error) {
        // The strip then says that changes sync on reconnecting, without a count.
        AppLogger::w("[OfflineBanner] the offline queue count cannot be followed", error);
    }
}

int OfflineBanner::targetStripHeight() const {
    if (strip_->isHidden()) {
        return 0;
    }
    const int width = clip_->width() > 0 ? clip_->width() : this->width();
    return width > 0 ? strip_->heightForWidth(width) : strip_->sizeHint().height();
}

void OfflineBanner::render() {
    if (const std::optional<shell::BannerContent> content = state_.content()) {
        strip_->setContent(*content);
        strip_->show();
    } else {
        strip_->hide();
    }
    placeStrip();
    const int target = targetStripHeight();
    animation_->stop();
    if (!isVisible() || target == shownHeight_) {
        setShownHeight(target);
        return;
    }
    animation_->setStartValue(shownHeight_);
    animation_->setEndValue(target);
    animation_->start();
}

void OfflineBanner::placeStrip() {
    const int width = clip_->width() > 0 ? clip_->width() : this->width();
    strip_->setGeometry(0, 0, width, strip_->isHidden() ? 0 : strip_->heightForWidth(width));
}

void OfflineBanner::setShownHeight(int height) {
    shownHeight_ = height;
    clip_->setFixedHeight(height);
}

bool OfflineBanner::eventFilter(QObject* watched, QEvent* event) {
    if (watched == clip_ && event->type() == QEvent::Resize) {
        placeStrip();
        // A new width may wrap the text differently: follow at once unless a change is animating.
        if (animation_->state() != QAbstractAnimation::Running && targetStripHeight() != shownHeight_) {
            setShownHeight(targetStripHeight());
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace quorvel::offline_qt
