#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

#include "core/lifecycle/window_manager.h"

namespace quorvel {

class Scheduler;

// The window manager port over the top-level window that holds the module's view (the runner's
// main window). While closing is prevented, an event filter refuses the window's close events
// and tells the listeners instead. Closing and destroying are queued on the Qt event loop: the
// window's close stops the module, which must not happen under the module's own call.
class QtWindowManager final : public QObject, public WindowManager {
public:
    using QuitApplication = std::function<void()>;

    // `window` is watched, not owned; `scheduler` (borrowed) completes the futures. By default the
    // application is ended with QCoreApplication::exit(0).
    QtWindowManager(QWidget* window, Scheduler& scheduler, QuitApplication quit = {});
    ~QtWindowManager() override;

    void addListener(WindowManagerListener& listener) override;
    void removeListener(WindowManagerListener& listener) override;
    Future<void> setPreventClose(bool prevent) override;
    Future<void> destroy() override;
    Future<void> close() override;
    Future<void> minimize() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Future<void> unavailable() const;

    QPointer<QWidget> window_;
    Scheduler& scheduler_;
    QuitApplication quit_;
    std::vector<WindowManagerListener*> listeners_;
    bool preventClose_ = false;
};

// The toolkit's exit question over the application object: a quit request (QEvent::Quit) is held
// back and handed to the handler; the answer exit ends the application, cancel drops the request.
// Requests arriving while one is being answered are dropped.
class QtExitRequestSource final : public QObject, public ExitRequestSource {
public:
    using QuitApplication = QtWindowManager::QuitApplication;

    explicit QtExitRequestSource(QuitApplication quit = {});
    ~QtExitRequestSource() override;

    void setExitRequestHandler(Handler handler) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Handler handler_;
    QuitApplication quit_;
    bool asking_ = false;
};

}  // namespace quorvel
