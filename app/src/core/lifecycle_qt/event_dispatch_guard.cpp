#include "core/lifecycle_qt/event_dispatch_guard.h"

#include <QEvent>
#include <QMetaEnum>
#include <QObject>
#include <QtGlobal>

#include <exception>
#include <utility>

#include "shared/errors/error_text.h"

namespace quorvel {

std::string describeDelivery(const QObject* receiver, const QEvent* event) {
    std::string text = "delivering ";
    if (event != nullptr) {
        const char* key = QMetaEnum::fromType<QEvent::Type>().valueToKey(static_cast<int>(event->type()));
        text += key != nullptr ? std::string(key) : "event " + std::to_string(static_cast<int>(event->type()));
    } else {
        text += "an event";
    }
    text += " to ";
    if (receiver == nullptr) {
        return text + "nothing";
    }
    text += receiver->metaObject()->className();
    const QString name = receiver->objectName();
    if (!name.isEmpty()) {
        text += " \"" + name.toStdString() + "\"";
    }
    return text;
}

bool deliverGuarded(const std::function<bool()>& deliver, const QObject* receiver, const QEvent* event,
                    const DispatchErrorHandler& handler) noexcept {
    try {
        return deliver();
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        try {
            ToolkitErrorReport report{error, std::nullopt, describeDelivery(receiver, event)};
            if (handler) {
                handler(report);
            } else {
                qCritical("Uncaught error while %s: %s", report.context->c_str(), errorTextOf(error).c_str());
            }
        } catch (...) {
            // The report itself failed; the event is still dropped rather than ending the process.
        }
        return false;
    }
}

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

void GuardedApplication::setDispatchErrorHandler(DispatchErrorHandler handler) {
    handler_ = std::move(handler);
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    return deliverGuarded([&] { return QApplication::notify(receiver, event); }, receiver, event, handler_);
}

}  // namespace quorvel
