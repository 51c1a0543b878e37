#include "shared/feedback/snack_bar_host.h"

#include "shared/layout/responsive_layout.h"

namespace quorvel::feedback {

std::optional<double> snackBarWidthFor(std::optional<double> windowWidth) {
    if (!windowWidth) {
        return std::nullopt;
    }
    return layout::ResponsiveLayout::forWidth(*windowWidth).snackBarWidth;
}

SnackBarHost::SnackBarHost(Scheduler& scheduler, WidthSource windowWidth)
    : scheduler_(scheduler), windowWidth_(std::move(windowWidth)) {}

SnackBarHost::~SnackBarHost() { cancelTimers(); }

SnackBarId SnackBarHost::show(SnackBarContent content, SnackBarOptions options) {
    // The new one replaces the current one without an empty frame in between.
    close(SnackBarClosedReason::replaced, false);

    ShownSnackBar bar;
    bar.id = nextId_++;
    bar.content = std::move(content);
    bar.persists = options.action.has_value();
    bar.action = std::move(options.action);
    bar.background = options.backgroundColor.value_or(kDefaultSnackBarColor);
    bar.duration = options.duration;
    bar.width = snackBarWidthFor(windowWidth_ ? windowWidth_() : std::nullopt);
    current_ = std::move(bar);

    if (!current_->persists) {
        timeoutTimer_ = scheduler_.postDelayed(current_->duration, [this] {
            timeoutTimer_ = 0;
            close(SnackBarClosedReason::timedOut, true);
        });
    }
    failSafeTimer_ = scheduler_.postDelayed(current_->duration + kSnackBarFailSafeGrace, [this] {
        failSafeTimer_ = 0;
        if (inTree_) {
            close(SnackBarClosedReason::failSafe, true);
        }
    });
    if (listener_) {
        listener_(&*current_);
    }
    return current_->id;
}

void SnackBarHost::pressAction() {
    if (!current_ || !current_->action) {
        return;
    }
    auto onPressed = current_->action->onPressed;
    close(SnackBarClosedReason::action, true);
    if (onPressed) {
        onPressed();
    }
}

void SnackBarHost::dismissCurrent() { close(SnackBarClosedReason::dismissed, true); }

void SnackBarHost::close(SnackBarClosedReason reason, bool notifyEmpty) {
    if (!current_) {
        return;
    }
    cancelTimers();
    const SnackBarId id = current_->id;
    current_.reset();
    if (closedListener_) {
        closedListener_(id, reason);
    }
    if (notifyEmpty && listener_) {
        listener_(nullptr);
    }
}

void SnackBarHost::cancelTimers() {
    if (timeoutTimer_ != 0) {
        scheduler_.cancel(timeoutTimer_);
        timeoutTimer_ = 0;
    }
    if (failSafeTimer_ != 0) {
        scheduler_.cancel(failSafeTimer_);
        failSafeTimer_ = 0;
    }
}

}  // namespace quorvel::feedback
