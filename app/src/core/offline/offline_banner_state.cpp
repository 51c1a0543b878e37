#include "core/offline/offline_banner_state.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace quorvel::offline {

OfflineBannerState::OfflineBannerState(Scheduler& scheduler, std::function<void()> onChanged)
    : scheduler_(scheduler), onChanged_(std::move(onChanged)) {}

OfflineBannerState::~OfflineBannerState() { cancelTimer(); }

void OfflineBannerState::offlineChanged(std::optional<bool> previous, bool offline) {
    const bool wasOffline = previous.value_or(false);
    const OfflineStrip before = strip();
    offline_ = offline;
    if (offline) {
        cancelTimer();
        showBackOnline_ = false;
    } else if (wasOffline) {
        cancelTimer();
        showBackOnline_ = true;
        timer_ = scheduler_.postDelayed(kBackOnlineDuration, [this] {
            timer_ = 0;
            showBackOnline_ = false;
            notify();
        });
    }
    if (strip() != before) {
        notify();
    }
}

void OfflineBannerState::setPendingCount(std::optional<std::size_t> count) {
    if (count == pendingCount_) {
        return;
    }
    pendingCount_ = count;
    if (offline_) {
        notify();
    }
}

OfflineStrip OfflineBannerState::strip() const {
    if (offline_) {
        return OfflineStrip::offline;
    }
    return showBackOnline_ ? OfflineStrip::backOnline : OfflineStrip::none;
}

std::optional<shell::BannerContent> OfflineBannerState::content() const {
    switch (strip()) {
        case OfflineStrip::offline: {
            constexpr std::size_t kLargestShown = std::numeric_limits<int>::max();
            const std::size_t count = std::min(pendingCount_.value_or(0), kLargestShown);
            return shell::offlineBanner(static_cast<int>(count));
        }
        case OfflineStrip::backOnline:
            return shell::backOnlineBanner();
        case OfflineStrip::none:
            break;
    }
    return std::nullopt;
}

void OfflineBannerState::cancelTimer() {
    if (timer_ != 0) {
        scheduler_.cancel(timer_);
        timer_ = 0;
    }
}

void OfflineBannerState::notify() {
    if (onChanged_) {
        onChanged_();
    }
}

}  // namespace quorvel::offline
