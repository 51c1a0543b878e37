// The runner: keeps one instance per user, hands a later start's files and links to it, and
// hosts the application module in the main window.

#include <QApplication>
#include <QCoreApplication>
#include <QSessionManager>

#include <memory>

#include "core/async_qt/qt_scheduler.h"
#include "core/lifecycle_qt/event_dispatch_guard.h"
#include "clipboard_html.h"
#include "engine_host_window.h"
#include "file_ops.h"
#include "font_families.h"
#include "forward_server.h"
#include "launch_arguments.h"
#include "qt_message_pump.h"
#include "runner_log.h"
#include "session_signals.h"
#include "single_instance.h"

namespace {

using namespace quorvel::runner;

constexpr QPoint kWindowOrigin{10, 10};
constexpr QSize kWindowSize{1280, 720};

DesktopServices desktopServices(QWidget*& dialogParent) {
    DesktopServices services;
    services.fontFamilies = availableFontFamilies;
    services.writeClipboard = writeClipboardHtmlAndText;
    services.readClipboardHtml = readClipboardHtml;
    services.openWithDialog = [&dialogParent](const std::string& path) { return openWithChooser(path, dialogParent); };
    services.friendlyAppName = friendlyAppNameFor;
    return services;
}

}  // namespace

int main(int argc, char** argv) {
    // Read before Qt removes its own options from argv.
    const auto arguments = normaliseLaunchArguments(argc, argv);

    std::unique_ptr<InstanceLock> lock;
    std::optional<InstancePaths> paths;
    const auto runtime = prepareRuntimeFolder();
    if (runtime.folder) {
        paths = instancePaths(*runtime.folder);
        lock = std::make_unique<InstanceLock>(paths->lockFile);
        if (lock->state() == InstanceLock::State::heldElsewhere &&
            forwardArgumentsToRunningInstance(paths->socketFile, arguments)) {
            return 0;
        }
        if (lock->state() == InstanceLock::State::failed) {
            runnerLog("Running without single-instance handling: " + lock->error());
        }
    } else {
        runnerLog("Running without single-instance handling: " + runtime.error);
    }

    const auto separated = separateShareLinks(arguments);

    // Its event dispatch reports what a handler throws instead of ending the process; the
    // module installs the handler once its error reporting is up.
    quorvel::GuardedApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QApplication::setOrganizationName(QStringLiteral("Quorvel"));
    quorvel::QtScheduler scheduler;

    QWidget* dialogParent = nullptr;
    auto window = std::make_unique<EngineHostWindow>(
        engineProjectFor(QCoreApplication::applicationDirPath(), separated.moduleArguments), scheduler,
        desktopServices(dialogParent));
    dialogParent = window.get();
    for (const auto& link : separated.shareLinks) {
        window->handleDriveShareLink(link);
    }

    QString error;
    if (!window->createNativeWindow(QString::fromLatin1(kMainWindowTitle), kWindowOrigin, kWindowSize, &error)) {
        runnerLog("Cannot start: " + error.toStdString());
        window.reset();
        return 1;
    }

    // Later starts find us once the window exists, as they would look for the window itself.
    std::unique_ptr<ForwardServer> forwardServer;
    if (lock && lock->state() == InstanceLock::State::acquired) {
        forwardServer = std::make_unique<ForwardServer>(
            [&window](const ForwardFrame& frame) { return window && window->handleForwardedFrame(frame); });
        QString listenError;
        if (!forwardServer->listen(QString::fromStdString(paths->socketFile.string()), &listenError)) {
            runnerLog("Later starts cannot reach this instance: " + listenError.toStdString());
        }
    }

    installSessionEndSignals([&window] {
        if (window) {
            QtMessagePump pump;
            window->flushForSessionEnd(pump);
        }
        QCoreApplication::exit(0);
    });

    // The desktop session manager asks for data to be saved before the session ends; the module
    // gets the same bounded chance as at SIGTERM, and the session manager then ends the process.
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &application, [&window](QSessionManager&) {
        if (window) {
            QtMessagePump pump;
            window->flushForSessionEnd(pump);
        }
    });

    const int code = QApplication::exec();
    forwardServer.reset();
    window.reset();
    return code;
}
