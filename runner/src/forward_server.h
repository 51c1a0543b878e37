#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

#include "forward_protocol.h"

class QLocalServer;
class QLocalSocket;

namespace quorvel::runner {

// A connection that sends nothing for this long is dropped.
inline constexpr std::chrono::milliseconds kForwardIdleLimit{5000};

// The first instance's end of second-start forwarding: listens on the user-only socket, accepts
// peers that run as this user only, and hands each frame to the handler, answering 1 when the
// handler took it and 0 otherwise. Oversized or excess frames are logged and the peer dropped.
class ForwardServer {
public:
    using FrameHandler = std::function<bool(const ForwardFrame&)>;

    explicit ForwardServer(FrameHandler handler);
    ~ForwardServer();
    ForwardServer(const ForwardServer&) = delete;
    ForwardServer& operator=(const ForwardServer&) = delete;

    // Replaces a socket file left by an instance that is gone: call only while holding the lock.
    bool listen(const QString& socketPath, QString* error);

private:
    void acceptConnections();
    void serve(QLocalSocket* socket);

    FrameHandler handler_;
    std::unique_ptr<QLocalServer> server_;
    QObject context_;
};

}  // namespace quorvel::runner
