#include "core/lifecycle_qt/qt_window_manager.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>

#include "core/async/scheduler.h"

namespace quorvel {
namespace {

void exitApplication() {
    QCoreApplication::exit(0);
}

// Runs `work` from the Qt event loop, after whatever module code called us has returned.
void queueOnApplication(std::function<void()> work) {
    if (QCoreApplication* application = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(application, std::move(work), Qt::QueuedConnection);
    }
}

}  // namespace

QtWindowManager::QtWindowManager(QWidget* window, Scheduler& scheduler, QuitApplication quit)
    : window_(window), scheduler_(scheduler), quit_(quit ? std::move(quit) : QuitApplication(exitApplication)) {
    if (window_) {
        window_->installEventFilter(this);
    }
}

QtWindowManager::~QtWindowManager() {
    if (window_) {
        window_->removeEventFilter(this);
    }
}

void QtWindowManager::addListener(WindowManagerListener& listener) {
    listeners_.push_back(&listener);
}

void QtWindowManager::removeListener(WindowManagerListener& listener) {
    std::erase(listeners_, &listener);
}

Future<void> QtWindowManager::unavailable() const {
    return makeFailedFuture<void>(scheduler_, std::runtime_error("the main window is gone"));
}

Future<void> QtWindowManager::setPreventClose(bool prevent) {
    if (!window_) {
        return unavailable();
    }
    preventClose_ = prevent;
    return makeReadyFuture(scheduler_);
}

Future<void> QtWindowManager::destroy() {
    if (!window_) {
        return unavailable();
    }
    preventClose_ = false;
    // Only a guarded pointer and the quit action travel: this object goes with the module.
    queueOnApplication([window = window_, quit = quit_] {
        if (window) {
            window->close();
        }
        quit();
    });
    return makeReadyFuture(scheduler_);
}

Future<void> QtWindowManager::close() {
    if (!window_) {
        return unavailable();
    }
    queueOnApplication([window = window_] {
        if (window) {
            window->close();
        }
    });
    return makeReadyFuture(scheduler_);
}

Future<void> QtWindowManager::minimize() {
    if (!window_) {
        return unavailable();
    }
    window_->showMinimized();
    return makeReadyFuture(scheduler_);
}

bool QtWindowManager::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_ || event->type() != QEvent::Close || !preventClose_) {
        return QObject::eventFilter(watched, event);
    }
    event->ignore();
    for (WindowManagerListener* listener : std::vector<WindowManagerListener*>(listeners_)) {
        listener->onWindowClose();
    }
    return true;
}

QtExitRequestSource::QtExitRequestSource(QuitApplication quit)
    : quit_(quit ? std::move(quit) : QuitApplication(exitApplication)) {
    if (QCoreApplication* application = QCoreApplication::instance()) {
        application->installEventFilter(this);
    }
}

QtExitRequestSource::~QtExitRequestSource() {
    if (QCoreApplication* application = QCoreApplication::instance()) {
        application->removeEventFilter(this);
    }
}

void QtExitRequestSource::setExitRequestHandler(Handler handler) {
    handler_ = std::move(handler);
}

bool QtExitRequestSource::eventFilter(QObject* watched, QEvent* event) {
    if (watched != QCoreApplication::instance() || event->type() != QEvent::Quit || !handler_) {
        return QObject::eventFilter(watched, event);
    }
    event->ignore();
    if (asking_) {
        return true;
    }
    asking_ = true;
    Future<ExitResponse> answer;
    try {
        answer = handler_();
    } catch (...) {
        // A question that cannot be asked does not keep the application alive.
        asking_ = false;
        quit_();
        return true;
    }
    answer.onComplete([self = QPointer<QtExitRequestSource>(this), quit = quit_](const Outcome<ExitResponse>& outcome) {
        if (self) {
            self->asking_ = false;
        }
        if (!outcome.ok() || outcome.value() == ExitResponse::exit) {
            quit();
        }
    });
    return true;
}

}  // namespace quorvel
