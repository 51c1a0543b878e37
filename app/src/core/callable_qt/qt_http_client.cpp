#include "core/callable_qt/qt_http_client.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

#include "cloud/net_errors.h"
#include "core/async/async_errors.h"

namespace quorvel::callable {

namespace {

bool isSocketError(QNetworkReply::NetworkError error) {
    switch (error) {
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::RemoteHostClosedError:
        case QNetworkReply::HostNotFoundError:
        case QNetworkReply::TimeoutError:
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::BackgroundRequestNotAllowedError:
        case QNetworkReply::UnknownNetworkError:
        case QNetworkReply::ProxyConnectionRefusedError:
        case QNetworkReply::ProxyConnectionClosedError:
        case QNetworkReply::ProxyNotFoundError:
        case QNetworkReply::ProxyTimeoutError:
        case QNetworkReply::ProxyAuthenticationRequiredError:
        case QNetworkReply::UnknownProxyError:
            return true;
        default:
            return false;
    }
}

// Errors that Qt raises for a complete response with a failure status: the response counts.
bool isStatusError(QNetworkReply::NetworkError error) {
    const int code = static_cast<int>(error);
    return error == QNetworkReply::NoError || (code >= 201 && code < 300) || (code >= 401 && code < 500);
}

std::exception_ptr failureOf(const QNetworkReply& reply) {
    const std::string message = reply.errorString().toStdString();
    if (reply.error() == QNetworkReply::SslHandshakeFailedError) {
        return std::make_exception_ptr(net::HandshakeException(message));
    }
    if (isSocketError(reply.error())) {
        return std::make_exception_ptr(net::SocketException(message));
    }
    return std::make_exception_ptr(net::HttpException(message));
}

}  // namespace

struct QtHttpClient::Exchange {
    enum class Wait { sending, head, body };

    Exchange(Scheduler& s, Scheduler::Duration limit, std::size_t maxBytes)
        : scheduler(s), promise(s), timeLimit(limit), maxResponseBytes(maxBytes) {}

    // Ends the exchange with `outcome`; later events find it done.
    void finish(std::optional<HttpResponse> response, std::exception_ptr failure) {
        if (done) {
            return;
        }
        done = true;
        scheduler.cancel(timer);
        if (response) {
            promise.setValue(std::move(*response));
        } else {
            promise.setException(std::move(failure));
        }
        if (reply) {
            reply->disconnect();
            reply->abort();
            reply->deleteLater();
        }
    }

    void startWait(Wait next, const std::weak_ptr<Exchange>& self) {
        wait = next;
        scheduler.cancel(timer);
        timer = scheduler.postDelayed(timeLimit, [self] {
            if (const auto exchange = self.lock()) {
                exchange->finish(std::nullopt, std::make_exception_ptr(TimeoutException(exchange->timeLimit)));
            }
        });
    }

    void take(const std::weak_ptr<Exchange>& self) {
        body.append(reply->readAll());
        if (static_cast<std::size_t>(body.size()) > maxResponseBytes) {
            finish(std::nullopt, std::make_exception_ptr(ResponseTooLarge(maxResponseBytes)));
            return;
        }
        if (wait != Wait::body) {
            startWait(Wait::body, self);
        }
    }

    Scheduler& scheduler;
    Promise<HttpResponse> promise;
    Scheduler::Duration timeLimit;
    std::size_t maxResponseBytes;
    QPointer<QNetworkReply> reply;
    QByteArray body;
    Wait wait = Wait::sending;
    Scheduler::TimerId timer = 0;
    bool done = false;
};

QtHttpClient::QtHttpClient(Scheduler& scheduler)
    : scheduler_(scheduler), manager_(std::make_unique<QNetworkAccessManager>()) {}

QtHttpClient::~QtHttpClient() {
    for (const std::shared_ptr<Exchange>& exchange : exchanges_) {
        exchange->done = true;
        scheduler_.cancel(exchange->timer);
        if (exchange->reply) {
            exchange->reply->disconnect();
            exchange->reply->abort();
        }
    }
}

Future<HttpResponse> QtHttpClient::post(HttpPostRequest request) {
    auto exchange = std::make_shared<Exchange>(scheduler_, request.timeLimit, request.maxResponseBytes);
    Future<HttpResponse> answer = exchange->promise.future();
    std::erase_if(exchanges_, [](const std::shared_ptr<Exchange>& earlier) { return earlier->done; });
    exchanges_.push_back(exchange);

    const QUrl url(QString::fromStdString(request.url), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative()) {
        exchange->finish(std::nullopt, std::make_exception_ptr(net::HttpClientException("invalid URL")));
        return answer;
    }
    QNetworkRequest networkRequest(url);
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    for (const auto& [name, value] : request.headers) {
        networkRequest.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    }
    QNetworkReply* reply = manager_->post(networkRequest, QByteArray::fromStdString(request.body));
    exchange->reply = reply;
    std::weak_ptr<Exchange> weak = exchange;
    exchange->startWait(Exchange::Wait::sending, weak);

    QObject::connect(reply, &QNetworkReply::requestSent, reply, [weak] {
        if (const auto locked = weak.lock(); locked && !locked->done && locked->wait == Exchange::Wait::sending) {
            locked->startWait(Exchange::Wait::head, weak);
        }
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [weak] {
        if (const auto locked = weak.lock(); locked && !locked->done && locked->wait != Exchange::Wait::body) {
            locked->startWait(Exchange::Wait::body, weak);
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [weak] {
        if (const auto locked = weak.lock(); locked && !locked->done) {
            locked->take(weak);
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [weak] {
        const auto locked = weak.lock();
        if (!locked || locked->done || !locked->reply) {
            return;
        }
        QNetworkReply& finished = *locked->reply;
        const QVariant status = finished.attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid() && isStatusError(finished.error())) {
            locked->take(weak);
            if (!locked->done) {
                locked->finish(HttpResponse{status.toInt(), locked->body.toStdString()}, nullptr);
            }
            return;
        }
        locked->finish(std::nullopt, failureOf(finished));
    });
    return answer;
}

HttpClientFactory QtHttpClient::factory(Scheduler& scheduler) {
    return [&scheduler]() -> std::unique_ptr<HttpClient> { return std::make_unique<QtHttpClient>(scheduler); };
}

}  // namespace quorvel::callable
