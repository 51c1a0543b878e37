#pragma once

#include <QPointer>

#include <memory>
#include <string>
#include <vector>

#include "app/app_services.h"
#include "app/frame_watcher.h"
#include "app/launch_file_intake.h"
#include "channels/method_channel.h"
#include "core/boot/boot_sequence.h"
#include "core/boot/cloud_backend_startup.h"
#include "core/files/document_os_integration_service.h"
#include "core/lifecycle/app_error_handlers.h"
#include "core/links/app_link_navigation.h"
#include "core/links/deep_link_channel_source.h"
#include "core/platform/rich_clipboard_writer.h"
#include "core/providers/provider_container.h"

class QWidget;

namespace quorvel {

class Scheduler;

namespace feedback {
class SnackBarHostWidget;
}

namespace app {
class QuorvelApp;
}

// The running application module: boots within its time limits into the root application
// (QuorvelApp) in the runner's view, and keeps the module's ends of the runner's channels.
class AppModule {
public:
    // The process's services (processAppServices).
    AppModule(channels::BinaryMessenger& messenger, Scheduler& scheduler, QWidget* view,
              std::vector<std::string> arguments);
    AppModule(channels::BinaryMessenger& messenger, Scheduler& scheduler, QWidget* view,
              std::vector<std::string> arguments, app::AppServices services);
    ~AppModule();
    AppModule(const AppModule&) = delete;
    AppModule& operator=(const AppModule&) = delete;

    const RichClipboardWriter& richClipboard() const { return richClipboard_; }

    // Null until the boot has attached the root view.
    app::QuorvelApp* root() const { return root_; }
    ProviderContainer* container() const { return container_.get(); }
    const boot::BootSequence& boot() const { return *boot_; }
    boot::CloudBackendStartup& cloudBackend() { return *cloud_; }
    // Null until the boot step that installs them.
    AppErrorHandlers* errorHandlers() const { return errorHandlers_.get(); }

private:
    boot::BootSteps bootSteps();
    void setupErrorHandlers();
    void attachRootView(const boot::BootResult& result);
    void watchForHomeScreen();
    void receiveFiles(const std::vector<std::string>& files, const char* how);

    channels::BinaryMessenger& messenger_;
    Scheduler& scheduler_;
    QWidget* view_;
    app::AppServices services_;
    channels::MethodChannel openFiles_;
    RichClipboardWriter richClipboard_;
    links::DeepLinkChannelSource deepLinkSource_;
    links::AppLinkNavigation appLinks_;
    app::LaunchFileLog launchFiles_;
    files::DocumentOsIntegrationService osIntegration_;
    std::unique_ptr<AppErrorHandlers> errorHandlers_;
    std::unique_ptr<boot::CloudBackendStartup> cloud_;
    std::unique_ptr<app::FrameWatcher> frames_;
    std::unique_ptr<ProviderContainer> container_;
    QPointer<feedback::SnackBarHostWidget> snackBars_;
    app::QuorvelApp* root_ = nullptr;  // owned by the view
    Subscription homeWatch_;
    std::unique_ptr<boot::BootSequence> boot_;
    // Expires with the module; the boot's later steps check it.
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace quorvel
