#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/async/future.h"
#include "core/async/scheduler.h"

namespace quorvel::callable {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// One HTTP POST exchange.
struct HttpPostRequest {
    std::string url;
    HttpHeaders headers;
    std::string body;
    // Each wait (connecting and sending, the response's head, its body) may take this long.
    Scheduler::Duration timeLimit{};
    // A response body longer than this fails the exchange with ResponseTooLarge.
    std::size_t maxResponseBytes = 0;
};

struct HttpResponse {
    int statusCode = 0;
    // The body's bytes as received.
    std::string body;
};

// The response body was longer than the request allowed.
class ResponseTooLarge : public std::runtime_error {
public:
    explicit ResponseTooLarge(std::size_t limit);
};

// An HTTP client for one exchange at a time. Any status code is a response; redirects are not
// followed. Failures: TimeoutException ("core/async/async_errors.h") when a wait takes longer
// than the time limit; net::SocketException when no connection could be made or it broke;
// net::TlsException (or net::HandshakeException) for TLS failures; ResponseTooLarge; other
// errors of the HTTP stack as they are. Destroying the client closes its connections at once
// and breaks an exchange still under way.
class HttpClient {
public:
    virtual ~HttpClient() = default;

    virtual Future<HttpResponse> post(HttpPostRequest request) = 0;
};

// Makes a new client; each callable call uses one of its own.
using HttpClientFactory = std::function<std::unique_ptr<HttpClient>()>;

}  // namespace quorvel::callable
