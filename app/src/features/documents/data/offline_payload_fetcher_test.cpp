#include "features/documents/data/offline_payload_fetcher.h"

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "features/documents/data/offline_file_io.h"
#include "features/documents/data/offline_test_support.h"

namespace quorvel::documents {
namespace {

using namespace offline_testing;
using namespace std::chrono_literals;

class OfflinePayloadFetcherTest : public ::testing::Test {
protected:
    OfflinePayloadFetcherTest()
        : web(scheduler),
          fetcher(web.factory(), [this](const std::string& line) { diagnostics.push_back(line); }) {}

    // Starts a fetch and runs virtual time as far as `elapse` lets it.
    Future<bool> fetch(const std::string& source, std::chrono::seconds elapse = 0s) {
        Future<bool> result = fetcher.fetchTo(source, target).start(scheduler);
        scheduler.runUntilIdle();
        if (elapse > 0s) {
            scheduler.advance(elapse);
        }
        return result;
    }

    ManualScheduler scheduler;
    TempFolder folder;
    fs::path target = folder.path() / "pdf.pdf";
    FakeWeb web;
    std::vector<std::string> diagnostics;
    OfflinePayloadFetcher fetcher;
};

TEST_F(OfflinePayloadFetcherTest, DownloadsTheWholeBodyInPlaceOfTheTarget) {
    writeFile(target, "old");
    web.serve("https://files/doc.pdf", FakeResponse{200, {"new ", "content"}});
    Future<bool> result = fetch("https://files/doc.pdf");
    ASSERT_TRUE(result.isReady());
    EXPECT_TRUE(result.value());
    EXPECT_EQ(readFile(target), "new content");
    EXPECT_FALSE(fs::exists(partialPathOf(target)));
    EXPECT_EQ(web.opened, 1);
    EXPECT_EQ(web.closed, 1);
}

TEST_F(OfflinePayloadFetcherTest, CopiesALocalFile) {
    const fs::path source = folder.path() / "source.docx";
    writeFile(source, "local bytes");
    Future<bool> result = fetch(source.string());
    ASSERT_TRUE(result.isReady());
    EXPECT_TRUE(result.value());
    EXPECT_EQ(readFile(target), "local bytes");
}

struct FailureCase {
    const char* name;
    FakeResponse response;
    std::chrono::seconds elapse;
};

TEST_F(OfflinePayloadFetcherTest, AFailedDownloadLeavesTheTargetAndNoPartFile) {
    const FailureCase cases[] = {
        {"status 404", FakeResponse{404, {"not found page"}}, 0s},
        {"empty body", FakeResponse{200, {}}, 0s},
        {"broken connection", FakeResponse{200, {"half"}, false, false, true}, 0s},
        {"no response head for 30 s", FakeResponse{200, {"x"}, true}, 30s},
        {"body stalls for 30 s", FakeResponse{200, {"partial"}, false, true}, 30s},
    };
    for (const FailureCase& row : cases) {
        writeFile(target, "previous");
        web.serve("https://files/x", row.response);
        const int closedBefore = web.closed;
        Future<bool> result = fetch("https://files/x", row.elapse);
        ASSERT_TRUE(result.isReady()) << row.name;
        EXPECT_FALSE(result.value()) << row.name;
        EXPECT_EQ(readFile(target), "previous") << row.name;
        EXPECT_FALSE(fs::exists(partialPathOf(target))) << row.name;
        EXPECT_EQ(web.closed, closedBefore + 1) << row.name;
    }
}

TEST_F(OfflinePayloadFetcherTest, StallShorterThanTheLimitIsWaitedFor) {
    web.serve("https://files/slow", FakeResponse{200, {"x"}, true});
    Future<bool> result = fetch("https://files/slow", 29s);
    EXPECT_FALSE(result.isReady());
    scheduler.advance(1s);
    ASSERT_TRUE(result.isReady());
    EXPECT_FALSE(result.value());
}

TEST_F(OfflinePayloadFetcherTest, MissingSourcesGiveFalse) {
    Future<bool> missingLocal = fetch((folder.path() / "nothing.pdf").string());
    ASSERT_TRUE(missingLocal.isReady());
    EXPECT_FALSE(missingLocal.value());

    Future<bool> unknownHost = fetch("https://nowhere/x.pdf");
    ASSERT_TRUE(unknownHost.isReady());
    EXPECT_FALSE(unknownHost.value());
    ASSERT_FALSE(diagnostics.empty());
    EXPECT_EQ(diagnostics.back(),
              "Error fetching https://nowhere/x.pdf into " + target.string() + ": connection refused");
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(OfflinePayloadFetcherTest, ALeftoverPartFileIsReplacedAndRemoved) {
    // What a crash in the middle of an earlier download leaves behind.
    writeFile(partialPathOf(target), "stale half of something else");
    web.serve("https://files/doc.pdf", "fresh");
    Future<bool> result = fetch("https://files/doc.pdf");
    ASSERT_TRUE(result.isReady());
    EXPECT_TRUE(result.value());
    EXPECT_EQ(readFile(target), "fresh");
    EXPECT_FALSE(fs::exists(partialPathOf(target)));
}

TEST(OfflinePayloadFetcherWithoutHttpTest, WebAddressesFailWithoutAClient) {
    ManualScheduler scheduler;
    TempFolder folder;
    std::vector<std::string> diagnostics;
    OfflinePayloadFetcher fetcher({}, [&](const std::string& line) { diagnostics.push_back(line); });
    Future<bool> result = fetcher.fetchTo("http://files/a.pdf", folder.path() / "pdf.pdf").start(scheduler);
    scheduler.runUntilIdle();
    ASSERT_TRUE(result.isReady());
    EXPECT_FALSE(result.value());
    EXPECT_EQ(diagnostics.size(), 1u);
}

}  // namespace
}  // namespace quorvel::documents
