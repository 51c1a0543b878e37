#include "cloud_local/storage/download_server.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "cloud_local/core/data_folder.h"
#include "cloud_local/storage/blob_store.h"
#include "cloud_local/storage/local_storage.h"
#include "cloud_local/core/test_folder.h"
#include "core/async/manual_scheduler.h"
#include "text/uri_encoding.h"

namespace quorvel::cloud_local {
namespace {

using testing::TestFolder;

constexpr const char* kBucket = "quorvel-local";
// The most any single wait on a socket may take before the test gives up.
constexpr int kWaitMs = 5000;

std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Socket {
public:
    explicit Socket(std::uint16_t port) : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        connected_ = ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    ~Socket() { close(); }

    bool connected() const { return connected_; }
    void close() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

    void send(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0) {
                return;
            }
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
    }

    // Whether something (data or the end) arrives within `timeoutMs`.
    bool readable(int timeoutMs) {
        pollfd entry{fd_, POLLIN, 0};
        return ::poll(&entry, 1, timeoutMs) > 0;
    }

    // Everything until the server closes; stops early (and says so) when a wait runs out.
    std::string readToEnd(bool* closed = nullptr) {
        std::string received;
        char buffer[8192];
        while (readable(kWaitMs)) {
            const ssize_t got = ::recv(fd_, buffer, sizeof(buffer), 0);
            if (got <= 0) {
                if (closed != nullptr) {
                    *closed = true;
                }
                return received;
            }
            received.append(buffer, static_cast<std::size_t>(got));
        }
        if (closed != nullptr) {
            *closed = false;
        }
        return received;
    }

private:
    int fd_ = -1;
    bool connected_ = false;
};

int statusOf(std::string_view response) {
    if (!response.starts_with("HTTP/1.1 ") || response.size() < 12) {
        return 0;
    }
    return std::atoi(std::string(response.substr(9, 3)).c_str());
}

std::string bodyOf(std::string_view response) {
    const std::size_t end = response.find("\r\n\r\n");
    return end == std::string_view::npos ? std::string() : std::string(response.substr(end + 4));
}

struct CurlAnswer {
    int status = 0;
    std::string headers;
    std::string body;
};

bool haveCurl() {
    static const bool available = std::system("curl --version >/dev/null 2>&1") == 0;
    return available;
}

class DownloadServerTest : public ::testing::Test {
protected:
    DownloadServerTest()
        : data_(folder_.path() / "data"),
          db_((data_.create(), data_.databaseFile())),
          store_(db_, data_.blobFolder()) {}

    void SetUp() override {
        server_ = std::make_unique<DownloadServer>(data_.databaseFile(), data_.blobFolder(), options_);
        server_->start();
    }

    std::string addressOf(const std::string& path, std::string_view token) const {
        return server_->baseUrl() + "/v0/b/" + kBucket + "/o/" + text::encodeUriComponent(path) +
               "?alt=media&token=" + std::string(token);
    }

    // Stores an object and gives its download address.
    std::string stored(const std::string& path, std::string_view content) {
        store_.put(path, kBucket, bytesOf(content), {}, WallClock::TimePoint{});
        return addressOf(path, *store_.ensureDownloadToken(path));
    }

    // Runs curl (never through a proxy, at most 10 s) on the address.
    CurlAnswer curl(const std::string& url, const std::string& extra = "") {
        const auto body = folder_.path() / "body";
        const auto headers = folder_.path() / "headers";
        std::filesystem::remove(body);
        std::filesystem::remove(headers);
        const std::string command = "curl -sS --noproxy '*' --max-time 10 " + extra + " -o '" + body.string() +
                                    "' -D '" + headers.string() + "' -w '%{http_code}' '" + url + "'";
        CurlAnswer answer;
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char code[16] = {};
            const std::size_t got = std::fread(code, 1, sizeof(code) - 1, pipe);
            ::pclose(pipe);
            answer.status = std::atoi(std::string(code, got).c_str());
        }
        answer.headers = readFile(headers);
        answer.body = readFile(body);
        return answer;
    }

    std::string exchange(std::string_view request) {
        Socket socket(server_->port());
        EXPECT_TRUE(socket.connected());
        socket.send(request);
        return socket.readToEnd();
    }

    TestFolder folder_;
    DataFolder data_;
    SqliteDatabase db_;
    BlobStore store_;
    DownloadServerOptions options_;
    std::unique_ptr<DownloadServer> server_;
};

#define REQUIRE_CURL()                                   \
    if (!haveCurl()) {                                   \
        GTEST_SKIP() << "curl is not installed";         \
    }

TEST_F(DownloadServerTest, ServesWhatThePortsAddressNames) {
    REQUIRE_CURL();
    OpenStorageRules rules;
    Reachability reachability;
    ManualScheduler scheduler;
    SystemWallClock clock;
    LocalStorage storage(store_, rules, [] { return Caller::server(); }, reachability, scheduler, clock, kBucket,
                         server_->baseUrl());
    const std::string path = "users/u1/Scan März 1 (final).pdf";
    const auto upload = storage.putBytes(path, bytesOf("%PDF-1.7 content"));
    scheduler.runUntilIdle();
    ASSERT_TRUE(upload.result().hasValue());
    const auto url = storage.downloadUrl(path);
    scheduler.runUntilIdle();
    ASSERT_TRUE(url.hasValue());
    EXPECT_TRUE(url.value().starts_with("http://127.0.0.1:")) << url.value();

    const CurlAnswer get = curl(url.value());
    EXPECT_EQ(get.status, 200) << get.headers;
    EXPECT_EQ(get.body, "%PDF-1.7 content");
    EXPECT_NE(get.headers.find("Content-Type: application/pdf\r\n"), std::string::npos) << get.headers;
    EXPECT_NE(get.headers.find("Content-Length: 16\r\n"), std::string::npos) << get.headers;
    EXPECT_NE(get.headers.find("Cache-Control: private"), std::string::npos) << get.headers;

    const CurlAnswer head = curl(url.value(), "-I");
    EXPECT_EQ(head.status, 200);
    EXPECT_NE(head.headers.find("Content-Length: 16\r\n"), std::string::npos) << head.headers;
    EXPECT_EQ(head.body.find("%PDF"), std::string::npos) << "HEAD sends no body";
}

TEST_F(DownloadServerTest, StreamsLargeObjectsWhole) {
    REQUIRE_CURL();
    std::string content(3 * 1024 * 1024 + 17, '\0');
    for (std::size_t i = 0; i < content.size(); ++i) {
        content[i] = static_cast<char>(i * 31 + i / 4099);
    }
    const CurlAnswer answer = curl(stored("big.bin", content));
    EXPECT_EQ(answer.status, 200);
    EXPECT_TRUE(answer.body == content) << "got " << answer.body.size() << " bytes";
}

TEST_F(DownloadServerTest, RefusesBadTokensAndUnknownObjects) {
    REQUIRE_CURL();
    const std::string good = stored("a b/ü.txt", "secret");
    const std::string forbidden = R"({"error":{"code":403,"message":"Permission denied."}})";
    const std::string notFound = R"({"error":{"code":404,"message":"Not Found."}})";
    struct Case {
        const char* name;
        std::string url;
        int status;
        std::string body;
    };
    const std::string noToken = good.substr(0, good.find("&token="));
    const Case cases[] = {
        {"right token", good, 200, "secret"},
        {"wrong token", addressOf("a b/ü.txt", "00000000-0000-4000-8000-000000000000"), 403, forbidden},
        {"token with one character off", good.substr(0, good.size() - 1) + (good.back() == '0' ? "1" : "0"), 403,
         forbidden},
        {"no token", noToken, 403, forbidden},
        {"empty token", noToken + "&token=", 403, forbidden},
        {"missing object", addressOf("a b/missing.txt", "x"), 404, notFound},
        {"other bucket", server_->baseUrl() + "/v0/b/other/o/a%20b%2F%C3%BC.txt" + good.substr(good.find('?')), 404,
         notFound},
    };
    for (const auto& c : cases) {
        const CurlAnswer answer = curl(c.url);
        EXPECT_EQ(answer.status, c.status) << c.name;
        EXPECT_EQ(answer.body, c.body) << c.name;
    }

    store_.revokeDownloadTokens("a b/ü.txt");
    EXPECT_EQ(curl(good).status, 403) << "a revoked token";
}

TEST_F(DownloadServerTest, PathsOutsideTheStoreGoNowhere) {
    REQUIRE_CURL();
    const StoredObject object = store_.put("a.txt", kBucket, bytesOf("x"), {}, WallClock::TimePoint{});
    const std::string token = *store_.ensureDownloadToken("a.txt");
    const std::string base = server_->baseUrl() + "/v0/b/" + kBucket + "/o/";
    struct Case {
        const char* name;
        std::string url;
        int status;
    };
    const Case cases[] = {
        {"encoded parent", base + "..%2F..%2Fcloud.sqlite?alt=media&token=" + token, 400},
        {"encoded parent into the blob folder", base + "..%2Fstorage%2F" + object.blobName + "?alt=media&token=" + token,
         400},
        {"raw parent", base + "../../cloud.sqlite?alt=media&token=" + token, 404},
        {"raw parent from the root", server_->baseUrl() + "/../../etc/passwd", 404},
        {"the blob by its file name", base + object.blobName + "?alt=media&token=" + token, 404},
    };
    for (const auto& c : cases) {
        const CurlAnswer answer = curl(c.url, "--path-as-is");
        EXPECT_EQ(answer.status, c.status) << c.name;
        EXPECT_EQ(answer.body.find("SQLite"), std::string::npos) << c.name;
    }
}

TEST_F(DownloadServerTest, AnswersMalformedRequestsAndCloses) {
    const std::string address = "/v0/b/" + std::string(kBucket) + "/o/a.txt?alt=media&token=t";
    struct Case {
        const char* name;
        std::string request;
        int status;
    };
    const Case cases[] = {
        {"garbage", "HELLO\r\n\r\n", 400},
        {"HTTP/2.0", "GET " + address + " HTTP/2.0\r\n\r\n", 400},
        {"field without colon", "GET " + address + " HTTP/1.1\r\nHost\r\n\r\n", 400},
        {"folded field", "GET " + address + " HTTP/1.1\r\nA: b\r\n c\r\n\r\n", 400},
        {"absolute target", "GET http://127.0.0.1" + address + " HTTP/1.1\r\n\r\n", 400},
        {"head over 16 KiB", "GET " + address + " HTTP/1.1\r\nX: " + std::string(20'000, 'a') + "\r\n\r\n", 431},
        {"endless head", "GET " + address + " HTTP/1.1\r\nX: " + std::string(40'000, 'a'), 431},
        {"POST", "POST " + address + " HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc", 405},
        {"DELETE", "DELETE " + address + " HTTP/1.1\r\nConnection: close\r\n\r\n", 405},
        {"no alt=media", "GET /v0/b/b/o/a.txt?token=t HTTP/1.1\r\nConnection: close\r\n\r\n", 400},
        {"another address", "GET /index.html HTTP/1.0\r\n\r\n", 404},
    };
    for (const auto& c : cases) {
        Socket socket(server_->port());
        ASSERT_TRUE(socket.connected()) << c.name;
        socket.send(c.request);
        bool closed = false;
        const std::string response = socket.readToEnd(&closed);
        EXPECT_EQ(statusOf(response), c.status) << c.name << ": " << response.substr(0, 80);
        EXPECT_TRUE(closed) << c.name;
        if (c.status == 405) {
            EXPECT_NE(response.find("Allow: GET, HEAD\r\n"), std::string::npos) << c.name;
        }
    }
}

TEST_F(DownloadServerTest, KeepsConnectionsForMoreRequests) {
    store_.put("a.txt", kBucket, bytesOf("first"), {}, WallClock::TimePoint{});
    store_.put("b.txt", kBucket, bytesOf("second"), {}, WallClock::TimePoint{});
    const std::string a = "/v0/b/" + std::string(kBucket) + "/o/a.txt?alt=media&token=" + *store_.ensureDownloadToken("a.txt");
    const std::string b = "/v0/b/" + std::string(kBucket) + "/o/b.txt?alt=media&token=" + *store_.ensureDownloadToken("b.txt");

    Socket socket(server_->port());
    ASSERT_TRUE(socket.connected());
    socket.send("GET " + a + " HTTP/1.1\r\nHost: x\r\n\r\nHEAD " + b + " HTTP/1.1\r\n\r\nGET " + b +
                " HTTP/1.1\r\nConnection: close\r\n\r\n");
    bool closed = false;
    const std::string responses = socket.readToEnd(&closed);
    EXPECT_TRUE(closed);
    const std::size_t second = responses.find("HTTP/1.1", 1);
    ASSERT_NE(second, std::string::npos) << responses;
    const std::size_t third = responses.find("HTTP/1.1", second + 1);
    ASSERT_NE(third, std::string::npos) << responses;
    EXPECT_EQ(statusOf(responses), 200);
    EXPECT_TRUE(responses.substr(0, second).ends_with("\r\n\r\nfirst")) << responses;
    EXPECT_TRUE(responses.substr(second, third - second).ends_with("Content-Length: 6\r\nCache-Control: private, max-age=0\r\n"
                                                                   "X-Content-Type-Options: nosniff\r\n"
                                                                   "Content-Disposition: inline; filename*=utf-8''b.txt\r\n\r\n"))
        << responses;
    EXPECT_TRUE(responses.ends_with("\r\n\r\nsecond")) << responses;
    EXPECT_NE(responses.find("Connection: close", third), std::string::npos);
}

TEST_F(DownloadServerTest, ServesObjectsWrittenAfterItStarted) {
    const std::string before = exchange("GET /v0/b/" + std::string(kBucket) + "/o/late.txt?alt=media&token=t HTTP/1.0\r\n\r\n");
    EXPECT_EQ(statusOf(before), 404);
    store_.put("late.txt", kBucket, bytesOf("now here"), {}, WallClock::TimePoint{});
    const std::string token = *store_.ensureDownloadToken("late.txt");
    const std::string after =
        exchange("GET /v0/b/" + std::string(kBucket) + "/o/late.txt?alt=media&token=" + token + " HTTP/1.0\r\n\r\n");
    EXPECT_EQ(statusOf(after), 200);
    EXPECT_EQ(bodyOf(after), "now here");
}

TEST_F(DownloadServerTest, StopClosesEverythingAndJoins) {
    Socket idle(server_->port());
    ASSERT_TRUE(idle.connected());
    const auto port = server_->port();
    server_->stop();
    EXPECT_FALSE(server_->running());
    EXPECT_EQ(server_->port(), 0);
    ASSERT_TRUE(idle.readable(kWaitMs));
    EXPECT_EQ(idle.readToEnd(), "");
    Socket refused(port);
    EXPECT_FALSE(refused.connected());
    server_->stop();

    server_->start();
    EXPECT_TRUE(server_->running());
    EXPECT_EQ(statusOf(exchange("GET / HTTP/1.0\r\n\r\n")), 404) << "a stopped server starts again";
}

TEST_F(DownloadServerTest, NeedsADatabaseFile) {
    DownloadServer inMemory(std::string(SqliteDatabase::kInMemory), data_.blobFolder());
    EXPECT_THROW(inMemory.start(), std::invalid_argument);
    EXPECT_THROW(server_->start(), std::logic_error) << "already running";
}

class DownloadServerLimitsTest : public DownloadServerTest {
protected:
    DownloadServerLimitsTest() {
        options_.idleTimeout = std::chrono::milliseconds(200);
        options_.maxConnections = 1;
    }
};

TEST_F(DownloadServerLimitsTest, ClosesIdleConnections) {
    Socket idle(server_->port());
    ASSERT_TRUE(idle.connected());
    idle.send("GET / HTTP/1.1\r\n");
    bool closed = false;
    EXPECT_EQ(idle.readToEnd(&closed), "");
    EXPECT_TRUE(closed) << "the idle connection was closed within " << kWaitMs << " ms";
}

TEST_F(DownloadServerLimitsTest, ServesNoMoreConnectionsThanItsBound) {
    Socket first(server_->port());
    ASSERT_TRUE(first.connected());
    first.send("GET / HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(first.readable(kWaitMs));

    Socket second(server_->port());
    ASSERT_TRUE(second.connected()) << "it waits in the backlog";
    second.send("GET / HTTP/1.0\r\n\r\n");
    EXPECT_FALSE(second.readable(50)) << "not served while the first connection is open";
    first.close();
    EXPECT_EQ(statusOf(second.readToEnd()), 404);
}

}  // namespace
}  // namespace quorvel::cloud_local
