#pragma once

#include <memory>
#include <string>
#include <vector>

#include "channels/method_channel.h"
#include "core/platform/rich_clipboard_writer.h"

class QWidget;

namespace quorvel {

class Scheduler;
class PlaceholderRootView;

// The running application module: its root view and its ends of the runner's channels.
// The placeholder root view stands until the real root application takes its place.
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
    PlaceholderRootView* root_ = nullptr;  // owned by the host view
    channels::MethodChannel openFiles_;
    channels::MethodChannel lifecycle_;
    channels::MethodChannel deepLinks_;
    RichClipboardWriter richClipboard_;
};

}  // namespace quorvel
