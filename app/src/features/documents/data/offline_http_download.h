#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/async/future.h"

namespace quorvel::documents {

// One HTTP GET exchange of the offline cache: a payload file that lives at a web address. The
// cache makes one per download and closes it when done; it imposes its own waits (for the
// response head and between body chunks), so an implementation need not time out itself.
class OfflineHttpDownload {
public:
    virtual ~OfflineHttpDownload() = default;

    // Sends a GET for `url` without extra headers; completes with the status code once the
    // response head has arrived; fails when no response can be had.
    virtual Future<int> open(const std::string& url) = 0;
    // The next piece of the body, none after the last one; fails when the connection breaks.
    virtual Future<std::optional<std::vector<std::uint8_t>>> nextChunk() = 0;
    // Ends the exchange and frees the connection; called exactly once, also after failures.
    virtual void close() noexcept = 0;
};

// Makes the exchange of one download. An empty factory means web addresses cannot be fetched.
using OfflineHttpDownloadFactory = std::function<std::unique_ptr<OfflineHttpDownload>()>;

}  // namespace quorvel::documents
