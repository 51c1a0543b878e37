#pragma once

#include <memory>
#include <vector>

#include "core/async/scheduler.h"
#include "core/callable/http_client.h"

class QNetworkAccessManager;

namespace quorvel::callable {

// The HTTP client port over QtNetwork: one network access manager per client, so that each
// callable call has connections of its own and destroying the client drops them. Redirects are
// not followed. The time limit of each wait (until the request is sent, until the response's
// head, until its last byte) is kept on the scheduler. Use on the thread of the Qt event loop,
// which must run for answers to arrive; the scheduler must outlive the client.
class QtHttpClient final : public HttpClient {
public:
    explicit QtHttpClient(Scheduler& scheduler);
    // Aborts what is still under way; those exchanges fail with BrokenPromise.
    ~QtHttpClient() override;
    QtHttpClient(const QtHttpClient&) = delete;
    QtHttpClient& operator=(const QtHttpClient&) = delete;

    Future<HttpResponse> post(HttpPostRequest request) override;

    // New clients on `scheduler`, for FirebaseFunctionsLinux::sendOver.
    static HttpClientFactory factory(Scheduler& scheduler);

private:
    struct Exchange;

    Scheduler& scheduler_;
    std::unique_ptr<QNetworkAccessManager> manager_;
    std::vector<std::shared_ptr<Exchange>> exchanges_;
};

}  // namespace quorvel::callable
