#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace quorvel::cloud_local {

struct DownloadServerOptions {
    // A connection that sends no complete request head, or takes no response bytes, for this
    // long is closed.
    std::chrono::milliseconds idleTimeout{30'000};
    // Connections served at once; more wait in the listen backlog.
    std::size_t maxConnections = 32;
    // The port to listen on when it is free (0: any); otherwise an ephemeral one.
    std::uint16_t preferredPort = 0;
};

// The loopback HTTP/1.1 server behind download addresses
// ("http://127.0.0.1:<port>/v0/b/<bucket>/o/<encoded path>?alt=media&token=<token>"). It binds
// 127.0.0.1 on an ephemeral port, answers GET and HEAD of stored objects whose download token
// matches (compared in constant time) and nothing else: 400 malformed, 403 bad or missing token,
// 404 unknown address or object, 405 other methods, 431 a request head over 16 KiB.
//
// It runs on a thread of its own with its own read-only connection to the server's database
// file (WAL lets it read while the store writes), so it needs a file database, never
// ":memory:". Blob files are opened before they are streamed, so an object replaced or removed
// meanwhile still streams whole.
class DownloadServer {
public:
    DownloadServer(std::string databaseFile, std::filesystem::path blobFolder, DownloadServerOptions options = {});
    // Stops the server.
    ~DownloadServer();
    DownloadServer(const DownloadServer&) = delete;
    DownloadServer& operator=(const DownloadServer&) = delete;

    // Binds, opens the database and starts the thread. Throws std::system_error,
    // std::invalid_argument (":memory:") or SqliteError; starting twice throws std::logic_error.
    void start();
    // Closes every connection and joins the thread; does nothing when not running.
    void stop();

    bool running() const;
    // The bound port; 0 before start().
    std::uint16_t port() const;
    // "http://127.0.0.1:<port>".
    std::string baseUrl() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace quorvel::cloud_local
