#pragma once

#include <QWidget>

#include <memory>
#include <optional>

#include "core/async/scheduler.h"
#include "core/offline/offline_banner_state.h"
#include "core/providers/provider_container.h"
#include "core/providers/provider_subscription.h"

class QVariantAnimation;

namespace quorvel::shell_qt {
class BannerSurfaceWidget;
}  // namespace quorvel::shell_qt

namespace quorvel::offline_qt {

// The application's content with the offline strip above it: "You are offline" and the changes
// waiting to sync while offline, "Back online" for three seconds after the connection returns,
// otherwise nothing. The content takes the remaining height; the strip's height changes are
// animated, anchored at the top.
//
// It follows isOfflineProvider, and the offline queue's count only while offline (so it never
// starts the queue while online).
class OfflineBanner final : public QWidget {
public:
    static constexpr int kResizeMs = 180;

    // The container and the scheduler must outlive the banner.
    OfflineBanner(ProviderContainer& container, Scheduler& scheduler, std::unique_ptr<QWidget> content,
                  QWidget* parent = nullptr);
    ~OfflineBanner() override;

    QWidget* content() const { return content_; }
    const offline::OfflineBannerState& state() const { return state_; }
    // The strip as drawn; hidden while there is none.
    shell_qt::BannerSurfaceWidget* strip() const { return strip_; }
    // The height the strip takes at the moment (between two heights while animating).
    int shownStripHeight() const { return shownHeight_; }
    // The height the strip is heading for.
    int targetStripHeight() const;
    QVariantAnimation* heightAnimation() const { return animation_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void offlineChanged(const std::optional<bool>& previous, bool offline);
    void followPendingCount(bool follow);
    void render();
    void placeStrip();
    void setShownHeight(int height);

    ProviderContainer& container_;
    offline::OfflineBannerState state_;
    QWidget* clip_ = nullptr;
    shell_qt::BannerSurfaceWidget* strip_ = nullptr;
    QWidget* content_ = nullptr;
    QVariantAnimation* animation_ = nullptr;
    int shownHeight_ = 0;
    // Declared last: cancelled before the state they feed goes.
    ProviderSubscription offlineSubscription_;
    ProviderSubscription pendingSubscription_;
};

}  // namespace quorvel::offline_qt
