#pragma once

#include <QWidget>

#include <memory>

#include "core/lifecycle/shutdown_host_session.h"

namespace quorvel {

class AppLogger;
class AppShutdownCoordinator;

// The root application's shutdown host: shows its child unchanged and, for as long as it
// exists, connects the coordinator to the window's close button, the toolkit's exit question and
// the runner's lifecycle channel (ShutdownHostSession).
class AppShutdownHost final : public QWidget {
public:
    // The child is taken over (Qt parenting); everything else is borrowed and must outlive the
    // host. exitRequests may be null.
    AppShutdownHost(QWidget* child, AppShutdownCoordinator& coordinator, WindowManager& windowManager,
                    ExitRequestSource* exitRequests, channels::BinaryMessenger& messenger, AppLogger& logger,
                    QWidget* parent = nullptr);
    ~AppShutdownHost() override;

    ShutdownHostSession& session() { return *session_; }

private:
    std::unique_ptr<ShutdownHostSession> session_;
};

}  // namespace quorvel
