#pragma once

#include <exception>
#include <memory>
#include <vector>

#include "core/async/future.h"
#include "core/callable/http_client.h"

namespace quorvel::callable {

// Test double of the HTTP client: each client made by factory() records its request and
// answers through a promise the test completes; destroying a client is counted.
class FakeHttpClients {
public:
    struct Exchange {
        HttpPostRequest request;
        std::shared_ptr<Promise<HttpResponse>> answer;
        bool clientAlive = true;
    };

    explicit FakeHttpClients(Scheduler& scheduler) : scheduler_(scheduler) {}

    HttpClientFactory factory() {
        return [this] { return std::make_unique<Client>(*this); };
    }

    std::vector<std::shared_ptr<Exchange>> exchanges;

    void respond(std::size_t index, int status, std::string body) {
        exchanges.at(index)->answer->setValue(HttpResponse{status, std::move(body)});
    }
    void fail(std::size_t index, std::exception_ptr error) { exchanges.at(index)->answer->setException(error); }

private:
    class Client final : public HttpClient {
    public:
        explicit Client(FakeHttpClients& owner) : owner_(owner) {}
        ~Client() override {
            if (exchange_) {
                exchange_->clientAlive = false;
            }
        }

        Future<HttpResponse> post(HttpPostRequest request) override {
            exchange_ = std::make_shared<Exchange>(
                Exchange{std::move(request), std::make_shared<Promise<HttpResponse>>(owner_.scheduler_), true});
            owner_.exchanges.push_back(exchange_);
            return exchange_->answer->future();
        }

    private:
        FakeHttpClients& owner_;
        std::shared_ptr<Exchange> exchange_;
    };

    Scheduler& scheduler_;
};

}  // namespace quorvel::callable
