#include "core/lifecycle/shutdown_host_session.h"

#include <exception>
#include <utility>

#include "core/lifecycle/app_shutdown_coordinator.h"
#include "core/lifecycle/channel_guard.h"
#include "core/lifecycle/lifecycle_call.h"
#include "core/logging/app_logger.h"
#include "shared/errors/error_text.h"

namespace quorvel {
namespace {

// The current host; there is one root application per process.
ShutdownHostSession* currentSession = nullptr;

}  // namespace

ShutdownHostSession::ShutdownHostSession(AppShutdownCoordinator& coordinator, WindowManager& windowManager,
                                         ExitRequestSource* exitRequests, channels::BinaryMessenger& messenger,
                                         AppLogger& logger)
    : coordinator_(coordinator),
      windowManager_(windowManager),
      exitRequests_(exitRequests),
      channel_(messenger, kLifecycleChannel),
      logger_(logger) {
    if (exitRequests_ != nullptr) {
        exitRequests_->setExitRequestHandler([&coordinator] { return coordinator.requestExit(ShutdownReason::quit); });
    }
    currentSession = this;
    channel_.setMethodCallHandler([&coordinator](const channels::MethodCall& call,
                                                 std::unique_ptr<channels::MethodResult> result) {
        answerMethodCall(handleLifecycleCall(call, coordinator), std::move(result));
    });
    // The host has nothing to show for a stage; the listener marks who owns the coordinator.
    coordinator_.setStageListener([](ShutdownStage) {});
    windowManager_.addListener(*this);
    try {
        windowManager_.setPreventClose(true).onComplete([](const Outcome<void>&) {});
    } catch (...) {
        // Without it the close button just closes; the exit still ends the module.
    }
}

ShutdownHostSession::~ShutdownHostSession() {
    *alive_ = false;
    if (exitRequests_ != nullptr) {
        exitRequests_->setExitRequestHandler({});
    }
    windowManager_.removeListener(*this);
    if (currentSession == this) {
        currentSession = nullptr;
        channel_.setMethodCallHandler({});
        coordinator_.setStageListener({});
    }
}

ShutdownHostSession* ShutdownHostSession::current() {
    return currentSession;
}

void ShutdownHostSession::onWindowClose() {
    coordinator_.requestExit(ShutdownReason::windowClosed)
        .onComplete([this, alive = alive_](const Outcome<ExitResponse>& outcome) {
            if (!*alive) {
                return;
            }
            if (outcome.ok() && outcome.value() == ExitResponse::cancel) {
                return;
            }
            if (!outcome.ok()) {
                const std::string errorText = errorTextOf(outcome.failure());
                logger_.warning("[Shutdown] window close sequence failed; closing",
                                errorText.empty() ? std::nullopt : std::optional<std::string_view>(errorText));
            }
            try {
                endDesktopApp();
            } catch (...) {
                logger_.warning("[Shutdown] the main window could not be destroyed");
            }
        });
}

Future<void> ShutdownHostSession::endDesktopApp() {
    return windowManager_.destroy();
}

}  // namespace quorvel
