#pragma once

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "channel_handlers.h"
#include "forward_protocol.h"
#include "module_engine.h"
#include "open_files_queue.h"

namespace quorvel {
class Scheduler;
namespace channels {
class MethodChannel;
}
}  // namespace quorvel

namespace quorvel::runner {

class MessagePump;

inline constexpr const char* kMainWindowTitle = "Quorvel";

// The runner's one top-level window: hosts the application module's view, owns the native
// channels the module talks to, and takes what later starts forward.
class EngineHostWindow : public QWidget {
public:
    EngineHostWindow(EngineProject project, Scheduler& scheduler, DesktopServices services);
    ~EngineHostWindow() override;

    // Creates the window hidden at the given logical geometry, starts the module and the channels.
    // False (with a reason) when the module cannot run. The window shows itself once the module's
    // first frame is ready.
    bool createNativeWindow(const QString& title, QPoint origin, QSize size, QString* error);

    // A drive-share link from the command line or a later start.
    void handleDriveShareLink(const std::string& link);
    // A frame forwarded by a later start; true when taken.
    bool handleForwardedFrame(const ForwardFrame& frame);
    // Session end: asks the module to exit and waits a bounded time for its answer.
    void flushForSessionEnd(MessagePump& pump);

    const std::vector<std::string>& pendingShareLinks() const { return pendingShareLinks_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool onCreate(QString* error);
    void onWindowDestroyed();
    void raiseWindow();

    EngineProject project_;
    Scheduler& scheduler_;
    DesktopServices services_;
    QWidget* view_ = nullptr;  // child widget, owned by Qt parenting
    std::unique_ptr<ModuleEngine> engine_;
    std::unique_ptr<channels::MethodChannel> openFilesChannel_;
    OpenFilesQueue openFiles_;
    std::unique_ptr<channels::MethodChannel> fontsChannel_;
    std::unique_ptr<channels::MethodChannel> richClipboardChannel_;
    std::unique_ptr<channels::MethodChannel> fileOpsChannel_;
    std::unique_ptr<channels::MethodChannel> lifecycleChannel_;
    std::unique_ptr<channels::MethodChannel> moveIntoChannel_;
    std::unique_ptr<channels::MethodChannel> deepLinksChannel_;
    OpenFilesQueue deepLinks_;
    std::vector<std::string> pendingShareLinks_;
};

}  // namespace quorvel::runner
