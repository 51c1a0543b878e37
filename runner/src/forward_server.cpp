#include "forward_server.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <vector>

#include "runner_log.h"

namespace quorvel::runner {
namespace {

bool peerIsThisUser(const QLocalSocket& socket) {
    ucred peer{};
    socklen_t length = sizeof(peer);
    const auto fd = static_cast<int>(socket.socketDescriptor());
    return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == ::getuid();
}

}  // namespace

ForwardServer::ForwardServer(FrameHandler handler) : handler_(std::move(handler)) {}

ForwardServer::~ForwardServer() {
    if (server_) {
        server_->close();
    }
}

bool ForwardServer::listen(const QString& socketPath, QString* error) {
    QLocalServer::removeServer(socketPath);
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(socketPath)) {
        if (error != nullptr) {
            *error = server_->errorString();
        }
        return false;
    }
    QObject::connect(server_.get(), &QLocalServer::newConnection, &context_, [this] { acceptConnections(); });
    return true;
}

void ForwardServer::acceptConnections() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        if (!peerIsThisUser(*socket)) {
            runnerLog("Forwarded message ignored: the sender runs as another user");
            socket->abort();
            socket->deleteLater();
            continue;
        }
        serve(socket);
    }
}

void ForwardServer::serve(QLocalSocket* socket) {
    auto reader = std::make_shared<FrameReader>();
    auto* idle = new QTimer(socket);
    idle->setSingleShot(true);
    idle->start(kForwardIdleLimit);
    QObject::connect(idle, &QTimer::timeout, socket, [socket] {
        runnerLog("Forwarded message ignored: the sender went quiet");
        socket->abort();
    });
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket, reader, idle] {
        const QByteArray bytes = socket->readAll();
        std::vector<ForwardFrame> frames;
        const auto status = reader->feed(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())),
            frames);
        for (const auto& frame : frames) {
            const bool taken = handler_ && handler_(frame);
            const char answer = taken ? 1 : 0;
            socket->write(&answer, 1);
        }
        socket->flush();
        if (status != FrameReader::Status::ok) {
            runnerLog(std::string("Forwarded message ignored: ") + toString(status));
            socket->abort();
            return;
        }
        idle->start(kForwardIdleLimit);
    });
}

}  // namespace quorvel::runner
