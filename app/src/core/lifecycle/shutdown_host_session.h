#pragma once

#include <memory>

#include "channels/binary_messenger.h"
#include "channels/method_channel.h"
#include "core/async/future.h"
#include "core/lifecycle/window_manager.h"

namespace quorvel {

class AppLogger;
class AppShutdownCoordinator;

// Connects the shutdown coordinator to the three ways an exit is asked for: the main window's
// close button, the toolkit's exit question and the runner's lifecycle channel (session end).
// Constructing it is the host's insertion into the view, destroying it the removal:
// - while it lives it answers the lifecycle channel, keeps the coordinator's stage listener,
//   listens to the window manager and has asked it to prevent closing;
// - on removal it stops listening, and when it is still the current host, takes its channel
//   handler and stage listener away again.
// One session per root application; the newest is the current one (process-wide).
// Use on the UI thread.
class ShutdownHostSession final : private WindowManagerListener {
public:
    // Everything is borrowed and must outlive the session; exitRequests may be null (no exit
    // question on this toolkit).
    ShutdownHostSession(AppShutdownCoordinator& coordinator, WindowManager& windowManager,
                        ExitRequestSource* exitRequests, channels::BinaryMessenger& messenger, AppLogger& logger);
    ShutdownHostSession(const ShutdownHostSession&) = delete;
    ShutdownHostSession& operator=(const ShutdownHostSession&) = delete;
    ~ShutdownHostSession() override;

    // The current host, or null.
    static ShutdownHostSession* current();

    // The close button: asks to exit for windowClosed; unless that is cancelled (the window then
    // stays), ends the application, also when the request failed.
    void onWindowClose() override;
    // Asks the window manager to destroy the main window; completes when that request has been
    // answered.
    Future<void> endDesktopApp();

private:
    AppShutdownCoordinator& coordinator_;
    WindowManager& windowManager_;
    ExitRequestSource* exitRequests_;
    channels::MethodChannel channel_;
    AppLogger& logger_;
    // Continuations that outlive the session see it gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quorvel
