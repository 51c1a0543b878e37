// A writer killed at an arbitrary moment must leave every batch whole or absent and every
// stored object complete: the child process commits batches and uploads objects until the
// parent kills it with SIGKILL, then the parent opens the same data folder and checks.

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "cloud/cloud_query.h"
#include "cloud_local/backend/backend_test_support.h"
#include "cloud_local/backend/local_cloud_server.h"
#include "cloud_local/core/request_auth.h"
#include "cloud_local/rules/security_rules.h"
#include "cloud_local/rules/storage_rules.h"
#include "core/async/manual_scheduler.h"
#include "core/logging/fake_wall_clock.h"

namespace quorvel::cloud_local {
namespace {

constexpr int kDocumentsPerBatch = 25;
constexpr int kBatchesBeforeKill = 40;
constexpr std::size_t kObjectBytes = 96 * 1024;

LocalCloudServerOptions writerOptions() {
    LocalCloudServerOptions options;
    options.passwordCost = ScryptParameters::cheapForTests();
    options.serveDownloads = false;
    options.rules = std::make_unique<OpenRules>();
    options.storageRules = std::make_unique<OpenStorageRules>();
    return options;
}

std::vector<std::uint8_t> objectBytes(std::int64_t batch) {
    std::vector<std::uint8_t> bytes(kObjectBytes);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>((i * 31 + static_cast<std::size_t>(batch)) & 0xff);
    }
    return bytes;
}

// Never returns: writes until killed, reporting each committed batch number on `report`.
[[noreturn]] void runWriter(const std::filesystem::path& folder, int report) {
    ManualScheduler scheduler;
    FakeWallClock clock{WallClock::TimePoint(std::chrono::seconds(1'800'000'000))};
    LocalCloudServer server{DataFolder(folder), scheduler, clock, writerOptions()};
    for (std::int64_t batch = 0;; ++batch) {
        std::vector<cloud::WriteOperation> writes;
        for (int k = 0; k < kDocumentsPerBatch; ++k) {
            writes.push_back(cloud::WriteOperation{
                .kind = cloud::WriteKind::set,
                .reference = cloud::DocumentReference("crash/b" + std::to_string(batch) + "_" + std::to_string(k)),
                .data = cloud::CloudMap{{"batch", batch}, {"padding", std::string(2000, 'x')}},
                .options = {},
                .updates = {}});
        }
        server.documents().commit(Caller::server(), writes);
        server.blobs().put("objects/o" + std::to_string(batch), server.bucket(), objectBytes(batch), {}, clock.now());
        const std::int64_t done = batch;
        if (::write(report, &done, sizeof(done)) != static_cast<ssize_t>(sizeof(done))) {
            ::_exit(3);
        }
    }
}

std::string md5Base64(const std::vector<std::uint8_t>& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr);
    unsigned char encoded[64];
    const int length = EVP_EncodeBlock(encoded, digest, static_cast<int>(size));
    return std::string(reinterpret_cast<const char*>(encoded), static_cast<std::size_t>(length));
}

TEST(CrashSafetyTest, AKilledWriterLeavesWholeBatchesAndWholeObjects) {
    testing::TestFolder folder;
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeEnds[0]);
        runWriter(folder.path(), pipeEnds[1]);
    }
    ::close(pipeEnds[1]);
    std::int64_t lastReported = -1;
    while (lastReported < kBatchesBeforeKill) {
        std::int64_t batch = 0;
        ASSERT_EQ(::read(pipeEnds[0], &batch, sizeof(batch)), static_cast<ssize_t>(sizeof(batch)))
            << "the writer stopped early";
        lastReported = batch;
    }
    // Killed in the middle of whatever it is doing now.
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(pipeEnds[0]);
    ASSERT_TRUE(WIFSIGNALED(status));

    ManualScheduler scheduler;
    FakeWallClock clock{WallClock::TimePoint(std::chrono::seconds(1'800'000'001))};
    LocalCloudServer server{DataFolder(folder.path()), scheduler, clock, writerOptions()};
    std::map<std::int64_t, int> perBatch;
    for (const auto& document :
         server.documents().runQuery(Caller::server(), cloud::CloudQuery::collection(cloud::CollectionReference("crash")))) {
        ++perBatch[document.data.at("batch").as<std::int64_t>()];
    }
    for (std::int64_t batch = 0; batch <= lastReported; ++batch) {
        EXPECT_EQ(perBatch[batch], kDocumentsPerBatch) << "reported batch " << batch;
    }
    for (const auto& [batch, count] : perBatch) {
        EXPECT_EQ(count, kDocumentsPerBatch) << "batch " << batch << " is partial";
    }
    for (std::int64_t batch = 0; batch <= lastReported + 1; ++batch) {
        const auto object = server.blobs().find("objects/o" + std::to_string(batch));
        if (batch <= lastReported) {
            ASSERT_TRUE(object.has_value()) << batch;
        }
        if (object) {
            const auto bytes = server.blobs().readBytes(*object);
            EXPECT_EQ(bytes, objectBytes(batch)) << batch;
            EXPECT_EQ(object->metadata.md5Hash, md5Base64(bytes)) << batch;
        }
    }
    // Opening swept whatever the kill left half-done in the blob folder.
    EXPECT_EQ(server.blobs().sweepOrphans(), 0u);
}

}  // namespace
}  // namespace quorvel::cloud_local
