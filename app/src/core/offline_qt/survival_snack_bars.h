#pragma once

// The survival runner's notices as snack bars of the window a screen's widget belongs to.

#include <QPointer>
#include <QWidget>

#include <exception>
#include <functional>
#include <string>

#include "core/offline/offline_feature.h"
#include "core/offline/retry_recovery_message.h"
#include "core/offline/survival_action_runner.h"
#include "core/offline/survival_notices.h"

namespace quorvel::offline_qt {

// Shows nothing when the context is gone or its window has no snack bar host.
class SnackBarSurvivalNotices final : public offline::SurvivalNotices {
public:
    explicit SnackBarSurvivalNotices(QWidget* context) : context_(context) {}

    // A plain snack bar of the default duration.
    void showBlocked(const std::string& message) override;
    // With a retry label: a snack bar whose action retries and which stays until dismissed
    // (the host's fail-safe still applies); otherwise one that closes by itself.
    void showRecovery(const offline::RecoveryNotice& notice, std::function<void()> retry) override;

private:
    QPointer<QWidget> context_;
};

// SurvivalActionRunner::showBlockedIfNeeded with the context's snack bar.
bool showBlockedIfNeeded(const offline::SurvivalActionRunner& runner, QWidget* context,
                         offline::OfflineActionType action, offline::QuorvelOfflineFeature feature);

// SurvivalActionRunner::showRecovery with the context's snack bar.
void showRecovery(const offline::SurvivalActionRunner& runner, QWidget* context, const std::exception_ptr& error,
                  std::function<void()> retry, offline::RecoveryOperation operation);

}  // namespace quorvel::offline_qt
