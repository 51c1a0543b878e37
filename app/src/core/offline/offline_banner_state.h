#pragma once

// What the strip above the application's content shows: nothing, "You are offline" with the
// number of changes waiting to sync, or, for a few seconds after the connection returns,
// "Back online". The widget (offline_qt) feeds it and draws it.

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>

#include "core/async/scheduler.h"
#include "shared/shell/shell_notices.h"

namespace quorvel::offline {

enum class OfflineStrip { none, offline, backOnline };

class OfflineBannerState {
public:
    static constexpr std::chrono::seconds kBackOnlineDuration{3};

    // `onChanged` runs after every change of what is shown. The scheduler must outlive this.
    explicit OfflineBannerState(Scheduler& scheduler, std::function<void()> onChanged = {});
    OfflineBannerState(const OfflineBannerState&) = delete;
    OfflineBannerState& operator=(const OfflineBannerState&) = delete;
    // Cancels the back-online timer.
    ~OfflineBannerState();

    // A change of the offline state; no previous value counts as online. Going offline drops
    // the back-online strip at once; coming back online shows it for kBackOnlineDuration.
    void offlineChanged(std::optional<bool> previous, bool offline);
    // Changes waiting in the offline queue; none yet counts as 0.
    void setPendingCount(std::optional<std::size_t> count);

    bool offline() const { return offline_; }
    bool showBackOnline() const { return showBackOnline_; }
    OfflineStrip strip() const;
    // The strip's icon and English texts; nothing for OfflineStrip::none.
    std::optional<shell::BannerContent> content() const;

private:
    void cancelTimer();
    void notify();

    Scheduler& scheduler_;
    std::function<void()> onChanged_;
    bool offline_ = false;
    bool showBackOnline_ = false;
    std::optional<std::size_t> pendingCount_;
    Scheduler::TimerId timer_ = 0;
};

}  // namespace quorvel::offline
