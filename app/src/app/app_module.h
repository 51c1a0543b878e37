#pragma once

#include <memory>
#include <string>
#include <vector>

#include "channels/method_channel.h"
#include "core/platform/rich_clipboard_writer.h"
#include "core/links/app_link_navigation.h"
#include "core/links/deep_link_channel_source.h"
#include "core/router_assembly/app_router_assembly.h"
#include "core/router_qt/screen_factory_registry.h"

class QWidget;

namespace quorvel {

class Scheduler;

namespace router_qt {
class RouterHostWidget;
}

// The running application module: the router's view and the module's ends of the runner's
// channels. The root application with its boot steps takes this place later.
class AppModule {
public:
    AppModule(channels::BinaryMessenger& messenger, Scheduler& scheduler, QWidget* view,
              std::vector<std::string> arguments);
    ~AppModule();
    AppModule(const AppModule&) = delete;
    AppModule& operator=(const AppModule&) = delete;

    const RichClipboardWriter& richClipboard() const { return richClipboard_; }

private:
    void receiveFiles(const std::vector<std::string>& files, const char* how);

    channels::BinaryMessenger& messenger_;
    Scheduler& scheduler_;
    channels::MethodChannel openFiles_;
    channels::MethodChannel lifecycle_;
    RichClipboardWriter richClipboard_;
    router::AppRouterHost routerHost_;
    router_qt::ScreenFactoryRegistry screens_;
    router_qt::RouterHostWidget* root_ = nullptr;  // owned by the host view
    links::DeepLinkChannelSource deepLinkSource_;
    links::AppLinkNavigation appLinks_;
};

}  // namespace quorvel
