#include "core/lifecycle_qt/app_shutdown_host.h"

#include <QVBoxLayout>

namespace quorvel {

AppShutdownHost::AppShutdownHost(QWidget* child, AppShutdownCoordinator& coordinator, WindowManager& windowManager,
                                 ExitRequestSource* exitRequests, channels::BinaryMessenger& messenger,
                                 AppLogger& logger, QWidget* parent)
    : QWidget(parent),
      session_(std::make_unique<ShutdownHostSession>(coordinator, windowManager, exitRequests, messenger, logger)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (child != nullptr) {
        layout->addWidget(child);
    }
}

AppShutdownHost::~AppShutdownHost() = default;

}  // namespace quorvel
