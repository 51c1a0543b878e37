#pragma once

#include <QApplication>

#include <functional>
#include <string>

#include "core/lifecycle/crash_reports.h"

class QEvent;
class QObject;

namespace quorvel {

// Where an error escaping a Qt event's delivery goes: the error handlers' toolkit hook in
// production (AppErrorHandlers::handleToolkitError).
using DispatchErrorHandler = std::function<void(const ToolkitErrorReport& report)>;

// What the toolkit was doing: "delivering MouseButtonPress to QPushButton \"save\"".
std::string describeDelivery(const QObject* receiver, const QEvent* event);

// Runs one event delivery; an error escaping it goes to `handler` (qCritical when empty) with the
// delivery as context, and the event counts as not handled (false).
bool deliverGuarded(const std::function<bool()>& deliver, const QObject* receiver, const QEvent* event,
                    const DispatchErrorHandler& handler) noexcept;

// The application object whose event dispatch catches what event handlers throw, so that an
// error in one widget's handler is reported instead of ending the process. Qt cannot carry an
// exception through its event loop; notify() is the one place that sees every delivery.
class GuardedApplication final : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);

    // Use on the UI thread; an empty handler goes back to qCritical.
    void setDispatchErrorHandler(DispatchErrorHandler handler);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    DispatchErrorHandler handler_;
};

}  // namespace quorvel
