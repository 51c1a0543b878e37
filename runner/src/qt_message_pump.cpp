#include "qt_message_pump.h"

#include <QEventLoop>
#include <QTimer>

namespace quorvel::runner {

MessagePump::TimePoint QtMessagePump::now() const {
    return std::chrono::steady_clock::now();
}

bool QtMessagePump::processOnce(std::chrono::milliseconds maxWait) {
    QEventLoop loop;
    bool sliceOver = false;
    QTimer::singleShot(maxWait, &loop, [&] {
        sliceOver = true;
        loop.quit();
    });
    loop.exec();
    // Ended early without our timer: the application was asked to quit. Qt keeps that request
    // for the outer loops, so the main loop still ends.
    return sliceOver;
}

}  // namespace quorvel::runner
