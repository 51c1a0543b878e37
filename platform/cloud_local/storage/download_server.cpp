#include "cloud_local/storage/download_server.h"

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/crypto.h>

#include "cloud_local/core/sqlite_database.h"
#include "cloud_local/storage/blob_store.h"
#include "cloud_local/storage/download_request.h"
#include "cloud_local/storage/object_table.h"
#include "cloud_local/storage/share_download_table.h"
#include "text/ascii_case.h"
#include "text/uri_encoding.h"
#include "posix/unique_fd.h"

namespace quorvel::cloud_local {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kListenBacklog = 64;
constexpr std::size_t kReadChunk = 16 * 1024;
constexpr std::size_t kFileChunk = 64 * 1024;
// After a response that ends the connection, the unread rest of the request is drained for at
// most this long, so that closing with unread bytes does not reset the response away.
constexpr std::chrono::milliseconds kDrainTime{2'000};

[[noreturn]] void throwErrno(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

const char* reasonPhrase(int status) {
    switch (status) {
        case 200: return "OK";
        case 400: return "Bad Request";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 410: return "Gone";
        case 431: return "Request Header Fields Too Large";
        default: return "Internal Server Error";
    }
}

std::string errorBody(int status) {
    const char* message = status == 403   ? "Permission denied."
                          : status == 404 ? "Not Found."
                          : status == 400 ? "Bad Request."
                          : status == 405 ? "Method Not Allowed."
                          : status == 410 ? "Gone."
                          : status == 431 ? "Request Header Fields Too Large."
                                          : "Internal Server Error.";
    return R"({"error":{"code":)" + std::to_string(status) + R"(,"message":")" + message + R"("}})";
}

bool tokenMatches(const std::vector<std::string>& tokens, const std::optional<std::string>& given) {
    if (!given || given->empty()) {
        return false;
    }
    bool matched = false;
    for (const auto& token : tokens) {
        // Lengths are no secret (every token has the UUID form); the bytes are compared in
        // constant time.
        if (token.size() == given->size() && CRYPTO_memcmp(token.data(), given->data(), token.size()) == 0) {
            matched = true;
        }
    }
    return matched;
}

// Whether a comma-separated field holds `token` (ASCII case ignored).
bool fieldHasToken(std::string_view field, std::string_view token) {
    const std::string lower = text::asciiLower(field);
    std::string_view rest = lower;
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        std::string_view item = rest.substr(0, comma);
        while (!item.empty() && (item.front() == ' ' || item.front() == '\t')) {
            item.remove_prefix(1);
        }
        while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) {
            item.remove_suffix(1);
        }
        if (item == token) {
            return true;
        }
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return false;
}

enum class Phase { reading, writing, draining };

struct Connection {
    posix::UniqueFd socket;
    Phase phase = Phase::reading;
    std::string in;
    std::string out;
    std::size_t outSent = 0;
    posix::UniqueFd file;
    off_t fileOffset = 0;
    off_t fileRemaining = 0;
    bool closeAfter = false;
    Clock::time_point deadline;
    bool dead = false;
};

struct Response {
    int status = 200;
    std::string contentType;
    std::string extraHeaders;
    std::string body;
    std::int64_t contentLength = 0;
    posix::UniqueFd file;
};

}  // namespace

struct DownloadServer::Impl {
    Impl(std::string databaseFileIn, std::filesystem::path blobFolderIn, DownloadServerOptions optionsIn)
        : databaseFile(std::move(databaseFileIn)), blobFolder(std::move(blobFolderIn)), options(optionsIn) {}

    std::string databaseFile;
    std::filesystem::path blobFolder;
    DownloadServerOptions options;

    std::unique_ptr<SqliteDatabase> db;
    posix::UniqueFd listener;
    posix::UniqueFd wakeRead;
    posix::UniqueFd wakeWrite;
    std::uint16_t port = 0;
    std::thread thread;
    std::vector<std::unique_ptr<Connection>> connections;

    void loop();
    void acceptAll();
    void onReadable(Connection& connection);
    void onWritable(Connection& connection);
    void handleBuffered(Connection& connection);
    bool serveNext(Connection& connection);
    Response respond(const RequestHead& head);
    Response objectResponse(const DownloadTarget& target, bool withBody, bool shareGranted = false);
    Response shareResponse(std::string_view target, bool withBody);
    void startResponse(Connection& connection, Response response, bool headOnly);
    void finishResponse(Connection& connection);
};

namespace {

Response errorResponse(int status) {
    Response response;
    response.status = status;
    response.contentType = "application/json; charset=UTF-8";
    response.body = errorBody(status);
    response.contentLength = static_cast<std::int64_t>(response.body.size());
    return response;
}

}  // namespace

DownloadServer::DownloadServer(std::string databaseFile, std::filesystem::path blobFolder, DownloadServerOptions options)
    : impl_(std::make_unique<Impl>(std::move(databaseFile), std::move(blobFolder), options)) {}

DownloadServer::~DownloadServer() { stop(); }

void DownloadServer::start() {
    Impl& server = *impl_;
    if (server.thread.joinable()) {
        throw std::logic_error("download server already running");
    }
    if (server.databaseFile.empty() || server.databaseFile == SqliteDatabase::kInMemory) {
        throw std::invalid_argument("the download server needs a database file");
    }
    SqliteOptions readOnly;
    readOnly.readOnly = true;
    server.db = std::make_unique<SqliteDatabase>(server.databaseFile, readOnly);

    posix::UniqueFd listener(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!listener) {
        throwErrno("socket");
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Addresses handed out in an earlier run name its port: take it again when it is free
    // (SO_REUSEADDR lets it through its TIME_WAIT), else any port.
    const int reuse = 1;
    ::setsockopt(listener.get(), SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));
    address.sin_port = htons(server.options.preferredPort);
    if (::bind(listener.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        address.sin_port = 0;
        if (server.options.preferredPort == 0 ||
            ::bind(listener.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
            throwErrno("bind 127.0.0.1");
        }
    }
    if (::listen(listener.get(), kListenBacklog) != 0) {
        throwErrno("listen");
    }
    socklen_t length = sizeof(address);
    if (::getsockname(listener.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throwErrno("getsockname");
    }
    int pipeFds[2];
    if (::pipe2(pipeFds, O_NONBLOCK | O_CLOEXEC) != 0) {
        throwErrno("pipe");
    }
    server.wakeRead = posix::UniqueFd(pipeFds[0]);
    server.wakeWrite = posix::UniqueFd(pipeFds[1]);
    server.listener = std::move(listener);
    server.port = ntohs(address.sin_port);
    server.thread = std::thread([&server] { server.loop(); });
}

void DownloadServer::stop() {
    Impl& server = *impl_;
    if (!server.thread.joinable()) {
        return;
    }
    const char wake = 1;
    while (::write(server.wakeWrite.get(), &wake, 1) < 0 && errno == EINTR) {
    }
    server.thread.join();
    server.connections.clear();
    server.listener.reset();
    server.wakeRead.reset();
    server.wakeWrite.reset();
    server.db.reset();
    server.port = 0;
}

bool DownloadServer::running() const { return impl_->thread.joinable(); }

std::uint16_t DownloadServer::port() const { return impl_->port; }

std::string DownloadServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(impl_->port); }

void DownloadServer::Impl::loop() {
    std::vector<pollfd> fds;
    while (true) {
        fds.clear();
        fds.push_back({wakeRead.get(), POLLIN, 0});
        const bool accepting = connections.size() < options.maxConnections;
        fds.push_back({accepting ? listener.get() : -1, POLLIN, 0});
        auto nextDeadline = Clock::time_point::max();
        for (const auto& connection : connections) {
            const short events = connection->phase == Phase::writing ? POLLOUT : POLLIN;
            fds.push_back({connection->socket.get(), events, 0});
            nextDeadline = std::min(nextDeadline, connection->deadline);
        }
        int timeoutMs = -1;
        if (nextDeadline != Clock::time_point::max()) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(nextDeadline - Clock::now());
            timeoutMs = static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count()));
        }
        const int ready = ::poll(fds.data(), fds.size(), timeoutMs);
        if (ready < 0 && errno != EINTR) {
            return;
        }
        if (fds[0].revents != 0) {
            return;
        }
        if (accepting && fds[1].revents != 0) {
            acceptAll();
        }
        // Connections accepted just now are not in `fds`; they are polled next round.
        for (std::size_t i = 2; i < fds.size(); ++i) {
            Connection& connection = *connections[i - 2];
            const short revents = fds[i].revents;
            if (revents == 0) {
                continue;
            }
            if ((revents & POLLNVAL) != 0) {
                connection.dead = true;
            } else if (connection.phase == Phase::writing) {
                if ((revents & (POLLERR | POLLHUP)) != 0 && (revents & POLLOUT) == 0) {
                    connection.dead = true;
                } else {
                    onWritable(connection);
                    handleBuffered(connection);
                }
            } else {
                onReadable(connection);
            }
        }
        const auto now = Clock::now();
        for (auto& connection : connections) {
            if (connection->deadline <= now) {
                connection->dead = true;
            }
        }
        std::erase_if(connections, [](const auto& connection) { return connection->dead; });
    }
}

void DownloadServer::Impl::acceptAll() {
    while (connections.size() < options.maxConnections) {
        posix::UniqueFd socket(::accept4(listener.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!socket) {
            return;
        }
        auto connection = std::make_unique<Connection>();
        connection->socket = std::move(socket);
        connection->deadline = Clock::now() + options.idleTimeout;
        connections.push_back(std::move(connection));
    }
}

void DownloadServer::Impl::onReadable(Connection& connection) {
    char buffer[kReadChunk];
    const ssize_t got = ::recv(connection.socket.get(), buffer, sizeof(buffer), 0);
    if (got < 0) {
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            connection.dead = true;
        }
        return;
    }
    if (got == 0) {
        connection.dead = true;
        return;
    }
    if (connection.phase == Phase::draining) {
        return;
    }
    connection.in.append(buffer, static_cast<std::size_t>(got));
    handleBuffered(connection);
}

// Answers every complete request in the buffer, one after the other (pipelining), as long as
// each answer goes out at once; the rest waits for the socket to take more.
void DownloadServer::Impl::handleBuffered(Connection& connection) {
    while (connection.phase == Phase::reading && !connection.dead && serveNext(connection)) {
    }
}

bool DownloadServer::Impl::serveNext(Connection& connection) {
    const HeadParse parsed = parseRequestHead(connection.in);
    switch (parsed.status) {
        case HeadStatus::incomplete:
            return false;
        case HeadStatus::tooLarge:
        case HeadStatus::malformed:
            connection.in.clear();
            connection.closeAfter = true;
            startResponse(connection, errorResponse(parsed.status == HeadStatus::tooLarge ? 431 : 400), false);
            return true;
        case HeadStatus::complete:
            break;
    }
    connection.in.erase(0, parsed.consumed);
    const RequestHead& head = parsed.head;
    const auto connectionField = head.header("connection");
    connection.closeAfter = head.minorVersion == 0 || (connectionField && fieldHasToken(*connectionField, "close"));
    // A request body is never read as such: the connection ends after the answer instead.
    const auto contentLength = head.header("content-length");
    if (head.header("transfer-encoding") || (contentLength && *contentLength != "0")) {
        connection.closeAfter = true;
    }
    startResponse(connection, respond(head), head.method == "HEAD");
    return true;
}

Response DownloadServer::Impl::respond(const RequestHead& head) {
    if (head.method != "GET" && head.method != "HEAD") {
        Response response = errorResponse(405);
        response.extraHeaders = "Allow: GET, HEAD\r\n";
        return response;
    }
    if (isShareDownloadTarget(head.target)) {
        try {
            return shareResponse(head.target, head.method == "GET");
        } catch (const std::exception&) {
            return errorResponse(500);
        }
    }
    const DownloadTarget target = parseDownloadTarget(head.target);
    if (target.status != 200) {
        return errorResponse(target.status);
    }
    try {
        return objectResponse(target, head.method == "GET");
    } catch (const std::exception&) {
        return errorResponse(500);
    }
}

// A public share's address: 404 for an unknown (or removed) grant, 410 once its share expired,
// else the object stored at the grant's path now.
Response DownloadServer::Impl::shareResponse(std::string_view target, bool withBody) {
    const auto share = parseShareDownloadTarget(target);
    if (!share || !share_download_table::exists(*db)) {
        return errorResponse(404);
    }
    const auto grant = share_download_table::find(*db, share->token);
    if (!grant || grant->shareId != share->shareId) {
        return errorResponse(404);
    }
    if (grant->expired) {
        return errorResponse(410);
    }
    return objectResponse(DownloadTarget{200, grant->bucket, grant->objectPath, std::nullopt}, withBody, true);
}

Response DownloadServer::Impl::objectResponse(const DownloadTarget& target, bool withBody, bool shareGranted) {
    // A second look covers an object replaced between reading its row and opening its blob.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!object_table::exists(*db)) {
            return errorResponse(404);
        }
        const auto object = object_table::find(*db, target.path);
        if (!object || object->metadata.bucket != target.bucket) {
            return errorResponse(404);
        }
        if (!shareGranted && !tokenMatches(object->downloadTokens, target.token)) {
            return errorResponse(403);
        }
        if (!BlobStore::isBlobFileName(object->blobName)) {
            return errorResponse(500);
        }
        posix::UniqueFd file(::open((blobFolder / object->blobName).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
        if (!file) {
            if (errno == ENOENT) {
                continue;
            }
            return errorResponse(500);
        }
        struct stat info {};
        if (::fstat(file.get(), &info) != 0) {
            return errorResponse(500);
        }
        Response response;
        response.contentType = object->metadata.contentType.value_or("application/octet-stream");
        response.contentLength = static_cast<std::int64_t>(info.st_size);
        response.extraHeaders = "Content-Disposition: inline; filename*=utf-8''" +
                                text::encodeUriComponent(object->metadata.name) + "\r\n";
        if (withBody) {
            response.file = std::move(file);
        }
        return response;
    }
    return errorResponse(404);
}

void DownloadServer::Impl::startResponse(Connection& connection, Response response, bool headOnly) {
    std::string& out = connection.out;
    out = "HTTP/1.1 " + std::to_string(response.status) + " " + reasonPhrase(response.status) + "\r\n";
    out += "Content-Type: " + response.contentType + "\r\n";
    out += "Content-Length: " + std::to_string(response.contentLength) + "\r\n";
    out += "Cache-Control: private, max-age=0\r\n";
    out += "X-Content-Type-Options: nosniff\r\n";
    out += response.extraHeaders;
    if (connection.closeAfter) {
        out += "Connection: close\r\n";
    }
    out += "\r\n";
    if (!headOnly) {
        out += response.body;
        if (response.file) {
            connection.file = std::move(response.file);
            connection.fileOffset = 0;
            connection.fileRemaining = static_cast<off_t>(response.contentLength);
        }
    }
    connection.outSent = 0;
    connection.phase = Phase::writing;
    connection.deadline = Clock::now() + options.idleTimeout;
    onWritable(connection);
}

void DownloadServer::Impl::onWritable(Connection& connection) {
    while (true) {
        if (connection.outSent == connection.out.size()) {
            if (!connection.file || connection.fileRemaining == 0) {
                finishResponse(connection);
                return;
            }
            connection.out.resize(std::min<std::size_t>(kFileChunk, static_cast<std::size_t>(connection.fileRemaining)));
            const ssize_t got =
                ::pread(connection.file.get(), connection.out.data(), connection.out.size(), connection.fileOffset);
            if (got <= 0) {
                // The file shrank or failed under us: the promised length cannot be kept.
                connection.dead = true;
                return;
            }
            connection.out.resize(static_cast<std::size_t>(got));
            connection.outSent = 0;
            connection.fileOffset += got;
            connection.fileRemaining -= got;
        }
        const ssize_t sent = ::send(connection.socket.get(), connection.out.data() + connection.outSent,
                                    connection.out.size() - connection.outSent, MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                connection.dead = true;
            }
            return;
        }
        connection.outSent += static_cast<std::size_t>(sent);
        connection.deadline = Clock::now() + options.idleTimeout;
    }
}

void DownloadServer::Impl::finishResponse(Connection& connection) {
    connection.file.reset();
    connection.out.clear();
    connection.outSent = 0;
    if (connection.closeAfter) {
        ::shutdown(connection.socket.get(), SHUT_WR);
        connection.in.clear();
        connection.phase = Phase::draining;
        connection.deadline = Clock::now() + std::min<std::chrono::milliseconds>(kDrainTime, options.idleTimeout);
        return;
    }
    connection.phase = Phase::reading;
    connection.deadline = Clock::now() + options.idleTimeout;
}

}  // namespace quorvel::cloud_local
