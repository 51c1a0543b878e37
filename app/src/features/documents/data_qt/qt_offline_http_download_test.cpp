#include "features/documents/data_qt/qt_offline_http_download.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cloud_local/backend/local_cloud_server.h"
#include "cloud_local/core/test_folder.h"
#include "core/async/manual_scheduler.h"
#include "core/async_qt/qt_scheduler.h"
#include "core/logging/fake_wall_clock.h"

namespace quorvel::documents {
namespace {

// Runs Qt's event loop until the future is ready (the downloads are real HTTP on this machine).
template <class T>
void pump(const Future<T>& future) {
    QElapsedTimer timer;
    timer.start();
    while (!future.isReady() && timer.elapsed() < 10'000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    ASSERT_TRUE(future.isReady()) << "no answer within 10 s";
}

class QtOfflineHttpDownloadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "quorvel_feature_documents_data_qt_test";
        static char* argv[] = {name, nullptr};
        app_ = new QCoreApplication(argc, argv);
    }

    void SetUp() override {
        cloud_local::LocalCloudServerOptions options;
        options.passwordCost = cloud_local::ScryptParameters::cheapForTests();
        options.rules = std::make_unique<cloud_local::OpenRules>();
        options.storageRules = std::make_unique<cloud_local::OpenStorageRules>();
        server_ = std::make_unique<cloud_local::LocalCloudServer>(cloud_local::DataFolder(folder_.path()),
                                                                  serverScheduler_, clock_, std::move(options));
    }

    std::string storedAddress(const std::string& path, const std::vector<std::uint8_t>& bytes) {
        server_->blobs().put(path, server_->bucket(), bytes, {}, clock_.now());
        const auto token = server_->blobs().ensureDownloadToken(path);
        return server_->downloadBaseUrl() + "/v0/b/" + server_->bucket() + "/o/" + path + "?alt=media&token=" + *token;
    }

    static QCoreApplication* app_;
    cloud_local::testing::TestFolder folder_;
    ManualScheduler serverScheduler_;
    FakeWallClock clock_{WallClock::TimePoint(std::chrono::seconds(1'800'000'000))};
    std::unique_ptr<cloud_local::LocalCloudServer> server_;
    QtScheduler scheduler_;
    QNetworkAccessManager network_;
};

QCoreApplication* QtOfflineHttpDownloadTest::app_ = nullptr;

TEST_F(QtOfflineHttpDownloadTest, ReadsTheStatusThenTheWholeBody) {
    std::vector<std::uint8_t> bytes(300'000);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 7);
    }
    const std::string url = storedAddress("payload.bin", bytes);
    auto download = qtOfflineHttpDownloads(scheduler_, network_)();
    const auto status = download->open(url);
    pump(status);
    EXPECT_EQ(status.value(), 200);
    std::vector<std::uint8_t> received;
    while (true) {
        const auto chunk = download->nextChunk();
        pump(chunk);
        if (!chunk.value()) {
            break;
        }
        received.insert(received.end(), chunk.value()->begin(), chunk.value()->end());
    }
    download->close();
    EXPECT_EQ(received, bytes);
}

TEST_F(QtOfflineHttpDownloadTest, AnHttpRefusalIsAStatusAndNoServerIsAFailure) {
    const std::string url = storedAddress("payload.bin", {1, 2, 3});
    auto refused = qtOfflineHttpDownloads(scheduler_, network_)();
    const auto status = refused->open(url.substr(0, url.find("token=")) + "token=wrong");
    pump(status);
    EXPECT_EQ(status.value(), 403);
    refused->close();

    const std::string base = server_->downloadBaseUrl();
    server_.reset();  // nothing listens there any more
    auto unreachable = qtOfflineHttpDownloads(scheduler_, network_)();
    const auto failed = unreachable->open(base + "/v0/b/x/o/y?alt=media&token=t");
    pump(failed);
    EXPECT_TRUE(failed.hasFailed());
    unreachable->close();
}

TEST_F(QtOfflineHttpDownloadTest, ClosingEarlyFailsWhatIsStillAwaited) {
    auto download = qtOfflineHttpDownloads(scheduler_, network_)();
    const auto status = download->open(storedAddress("payload.bin", {1}));
    download->close();
    pump(status);
    EXPECT_TRUE(status.hasFailed());
    const auto chunk = download->nextChunk();
    pump(chunk);
    EXPECT_TRUE(chunk.hasFailed());
}

}  // namespace
}  // namespace quorvel::documents
