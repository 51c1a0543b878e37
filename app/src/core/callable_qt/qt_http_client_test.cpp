#include "core/callable_qt/qt_http_client.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "cloud/net_errors.h"
#include "core/async/async_errors.h"
#include "core/async/manual_scheduler.h"

namespace quorvel::callable {
namespace {

using std::chrono::seconds;

// Runs the Qt event loop until `done` holds: it blocks on network events, and a failsafe
// stops it when the local server never answers at all.
bool pumpUntil(const std::function<bool()>& done) {
    bool expired = false;
    QTimer failsafe;
    failsafe.setSingleShot(true);
    QObject::connect(&failsafe, &QTimer::timeout, [&expired] { expired = true; });
    failsafe.start(10'000);
    while (!done() && !expired) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return done();
}

// A one-connection HTTP server on the loopback address that records the request and answers
// with a canned response once the whole request is in (or never, with an empty answer).
class LocalServer {
public:
    explicit LocalServer(QByteArray answer) : answer_(std::move(answer)) {
        QObject::connect(&server_, &QTcpServer::newConnection, [this] { accept(); });
        server_.listen(QHostAddress::LocalHost);
    }

    std::string url(const std::string& path = "/fn") const {
        return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + path;
    }

    bool requestComplete() const {
        const int headEnd = request_.indexOf("\r\n\r\n");
        if (headEnd < 0) {
            return false;
        }
        const QByteArray lengthHeader = "content-length:";
        const int lengthAt = request_.toLower().indexOf(lengthHeader);
        if (lengthAt < 0) {
            return true;
        }
        const int valueAt = lengthAt + static_cast<int>(lengthHeader.size());
        const int length = request_.mid(valueAt, request_.indexOf("\r\n", valueAt) - valueAt).trimmed().toInt();
        return request_.size() >= headEnd + 4 + length;
    }
    const QByteArray& request() const { return request_; }
    bool peerClosed() const { return peerClosed_; }

private:
    void accept() {
        socket_ = server_.nextPendingConnection();
        QObject::connect(socket_, &QTcpSocket::readyRead, [this] {
            request_.append(socket_->readAll());
            if (requestComplete() && !answer_.isEmpty() && !answered_) {
                answered_ = true;
                socket_->write(answer_);
                socket_->flush();
            }
        });
        QObject::connect(socket_, &QTcpSocket::disconnected, [this] { peerClosed_ = true; });
    }

    QTcpServer server_;
    QPointer<QTcpSocket> socket_;
    QByteArray answer_;
    QByteArray request_;
    bool answered_ = false;
    bool peerClosed_ = false;
};

QByteArray httpAnswer(const char* statusLine, const std::string& body, const char* extraHeaders = "") {
    return QByteArray(statusLine) + "\r\nContent-Type: application/json\r\n" + extraHeaders +
           "Content-Length: " + QByteArray::number(static_cast<int>(body.size())) +
           "\r\nConnection: close\r\n\r\n" + QByteArray::fromStdString(body);
}

class QtHttpClientTest : public ::testing::Test {
protected:
    HttpPostRequest requestTo(const std::string& url, std::size_t maxBytes = 1024) {
        return HttpPostRequest{url,
                               {{"content-type", "application/json; charset=utf-8"}, {"authorization", "Bearer t"}},
                               R"({"data":1})",
                               seconds(5),
                               maxBytes};
    }

    ManualScheduler scheduler;
};

TEST_F(QtHttpClientTest, PostsTheRequestAndAnswersAnyStatusWithItsBody) {
    struct Row {
        const char* statusLine;
        int status;
    };
    for (const Row row : {Row{"HTTP/1.1 200 OK", 200}, Row{"HTTP/1.1 503 Service Unavailable", 503},
                          Row{"HTTP/1.1 404 Not Found", 404}}) {
        SCOPED_TRACE(row.statusLine);
        LocalServer server(httpAnswer(row.statusLine, R"({"result":"ok"})"));
        QtHttpClient client(scheduler);
        Future<HttpResponse> answer = client.post(requestTo(server.url()));
        ASSERT_TRUE(pumpUntil([&] { return answer.isReady(); }));
        ASSERT_TRUE(answer.hasValue());
        EXPECT_EQ(answer.value().statusCode, row.status);
        EXPECT_EQ(answer.value().body, R"({"result":"ok"})");

        const QByteArray request = server.request();
        EXPECT_TRUE(request.startsWith("POST /fn HTTP/1.1\r\n"));
        EXPECT_TRUE(request.contains("\r\ncontent-type: application/json; charset=utf-8\r\n"));
        EXPECT_TRUE(request.contains("\r\nauthorization: Bearer t\r\n"));
        EXPECT_TRUE(request.endsWith("\r\n\r\n{\"data\":1}"));
    }
}

TEST_F(QtHttpClientTest, RedirectsAreAnswersNotFollowed) {
    LocalServer server(httpAnswer("HTTP/1.1 302 Found", "", "Location: http://127.0.0.1:1/elsewhere\r\n"));
    QtHttpClient client(scheduler);
    Future<HttpResponse> answer = client.post(requestTo(server.url()));
    ASSERT_TRUE(pumpUntil([&] { return answer.isReady(); }));
    ASSERT_TRUE(answer.hasValue());
    EXPECT_EQ(answer.value().statusCode, 302);
}

TEST_F(QtHttpClientTest, BodyOverTheLimitFails) {
    LocalServer server(httpAnswer("HTTP/1.1 200 OK", std::string(2048, 'x')));
    QtHttpClient client(scheduler);
    Future<HttpResponse> answer = client.post(requestTo(server.url(), 1024));
    ASSERT_TRUE(pumpUntil([&] { return answer.isReady(); }));
    EXPECT_THROW(answer.value(), ResponseTooLarge);
}

TEST_F(QtHttpClientTest, ServerThatNeverAnswersTimesOutOnTheScheduler) {
    LocalServer server{QByteArray()};
    auto client = std::make_unique<QtHttpClient>(scheduler);
    Future<HttpResponse> answer = client->post(requestTo(server.url()));
    ASSERT_TRUE(pumpUntil([&] { return server.requestComplete(); }));
    scheduler.advance(seconds(5) - std::chrono::milliseconds(1));
    EXPECT_FALSE(answer.isReady());
    scheduler.advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(answer.isReady());
    EXPECT_THROW(answer.value(), TimeoutException);
    // The caller then drops the client, and with it the connection.
    client.reset();
    EXPECT_TRUE(pumpUntil([&] { return server.peerClosed(); }));
}

TEST_F(QtHttpClientTest, RefusedConnectionIsASocketError) {
    std::string url;
    {
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost);
        url = "http://127.0.0.1:" + std::to_string(closed.serverPort()) + "/fn";
    }
    QtHttpClient client(scheduler);
    Future<HttpResponse> answer = client.post(requestTo(url));
    ASSERT_TRUE(pumpUntil([&] { return answer.isReady(); }));
    EXPECT_THROW(answer.value(), net::SocketException);
}

TEST_F(QtHttpClientTest, DestroyingTheClientDropsTheConnection) {
    LocalServer server{QByteArray()};
    Future<HttpResponse> answer;
    {
        QtHttpClient client(scheduler);
        answer = client.post(requestTo(server.url()));
        ASSERT_TRUE(pumpUntil([&] { return server.requestComplete(); }));
    }
    EXPECT_THROW(answer.value(), BrokenPromise);
    EXPECT_TRUE(pumpUntil([&] { return server.peerClosed(); }));
    // No timer of the dead exchange fires.
    scheduler.runAll();
}

TEST_F(QtHttpClientTest, InvalidUrlFailsAtOnce) {
    QtHttpClient client(scheduler);
    Future<HttpResponse> answer = client.post(requestTo("not a url"));
    ASSERT_TRUE(answer.isReady());
    EXPECT_THROW(answer.value(), net::HttpClientException);
}

}  // namespace
}  // namespace quorvel::callable

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
