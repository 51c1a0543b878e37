#include "engine_host_window.h"

#include <QCloseEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "channels/method_channel.h"
#include "launch_arguments.h"
#include "move_into_channel.h"
#include "runner_log.h"
#include "session_end.h"

namespace quorvel::runner {

// Longest deep link the window passes on.
inline constexpr std::size_t kMaxDeepLinkBytes = 8192;

EngineHostWindow::EngineHostWindow(EngineProject project, Scheduler& scheduler, DesktopServices services)
    : project_(std::move(project)), scheduler_(scheduler), services_(std::move(services)) {}

EngineHostWindow::~EngineHostWindow() {
    onWindowDestroyed();
}

bool EngineHostWindow::createNativeWindow(const QString& title, QPoint origin, QSize size, QString* error) {
    setWindowTitle(title);
    // Logical pixels: Qt scales them for the screen's device pixel ratio.
    setGeometry(QRect(origin, size));
    return onCreate(error);
}

bool EngineHostWindow::onCreate(QString* error) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new QWidget(this);
    layout->addWidget(view_);

    engine_ = ModuleEngine::start(project_, view_, scheduler_, error);
    if (!engine_) {
        return false;
    }
    // Messages are delivered through the event loop, so calls the module made while starting
    // find these handlers in place.
    auto& messenger = engine_->messenger();

    openFilesChannel_ = std::make_unique<channels::MethodChannel>(messenger, kOpenFilesChannel);
    openFilesChannel_->setMethodCallHandler([this](const channels::MethodCall& call, ResultPtr result) {
        if (call.method == "getPendingFiles") {
            result->success(toEncodableList(openFiles_.takePending()));
            return;
        }
        result->notImplemented();
    });
    fontsChannel_ = std::make_unique<channels::MethodChannel>(messenger, kFontsChannel);
    fontsChannel_->setMethodCallHandler([this](const channels::MethodCall& call, ResultPtr result) {
        handleFontsCall(services_, call, std::move(result));
    });
    richClipboardChannel_ = std::make_unique<channels::MethodChannel>(messenger, kRichClipboardChannel);
    richClipboardChannel_->setMethodCallHandler([this](const channels::MethodCall& call, ResultPtr result) {
        handleRichClipboardCall(services_, call, std::move(result));
    });
    fileOpsChannel_ = std::make_unique<channels::MethodChannel>(messenger, kFileOpsChannel);
    fileOpsChannel_->setMethodCallHandler([this](const channels::MethodCall& call, ResultPtr result) {
        handleFileOpsCall(services_, call, std::move(result));
    });
    moveIntoChannel_ = createDriveMoveIntoChannel(messenger);
    // The runner only calls the module on this one.
    lifecycleChannel_ = std::make_unique<channels::MethodChannel>(messenger, kLifecycleChannel);
    deepLinksChannel_ = std::make_unique<channels::MethodChannel>(messenger, kDeepLinksChannel);
    deepLinksChannel_->setMethodCallHandler([this](const channels::MethodCall& call, ResultPtr result) {
        if (call.method == "takePendingLinks") {
            result->success(toEncodableList(deepLinks_.takePending()));
            return;
        }
        result->notImplemented();
    });

    std::vector<std::string> links;
    links.swap(pendingShareLinks_);
    for (const auto& link : links) {
        handleDriveShareLink(link);
    }

    // Stay hidden until the module has built its first frame: its start-up posts work of its own,
    // which runs before this.
    QTimer::singleShot(0, this, [this] { showNormal(); });
    return true;
}

void EngineHostWindow::onWindowDestroyed() {
    // Stops the module; the channels stay until the window goes, with nobody left to call them.
    engine_.reset();
}

void EngineHostWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (event->isAccepted()) {
        onWindowDestroyed();
    }
}

void EngineHostWindow::handleDriveShareLink(const std::string& link) {
    // Redeeming the link needs the drive share handoff store, which this build does not have yet;
    // the link is kept so that nothing is lost.
    pendingShareLinks_.push_back(link);
    runnerLog("Drive share link received; share handoffs are not available in this build");
}

bool EngineHostWindow::handleForwardedFrame(const ForwardFrame& frame) {
    switch (frame.tag) {
        case kDriveShareLinkTag:
            if (frame.data.empty() || frame.data.size() > kMaxDriveShareLinkBytes) {
                return false;
            }
            handleDriveShareLink(frame.data);
            return true;
        case kFileListTag: {
            if (frame.data.empty()) {
                return false;
            }
            const auto pieces = splitForwardedFileList(frame.data);
            if (!pieces.empty() && openFiles_.offer(pieces) && openFilesChannel_) {
                openFilesChannel_->invokeMethod("openFiles", toEncodableList(pieces));
            }
            raiseWindow();
            return true;
        }
        case kActivateTag:
            if (!frame.data.empty() && frame.data.size() <= kMaxDeepLinkBytes) {
                const std::vector<std::string> link{frame.data};
                if (deepLinks_.offer(link) && deepLinksChannel_) {
                    deepLinksChannel_->invokeMethod("onLink", channels::EncodableValue(frame.data));
                }
            }
            raiseWindow();
            return true;
        default:
            return false;
    }
}

void EngineHostWindow::raiseWindow() {
    if (isMinimized()) {
        showNormal();
    }
    raise();
    activateWindow();
}

void EngineHostWindow::flushForSessionEnd(MessagePump& pump) {
    const auto outcome = quorvel::runner::flushForSessionEnd(lifecycleChannel_.get(), pump);
    runnerLog(std::string("Session end: ") + toString(outcome));
}

}  // namespace quorvel::runner
