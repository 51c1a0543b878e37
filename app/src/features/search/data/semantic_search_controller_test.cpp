#include "features/search/data/semantic_search_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "cloud/backend_failure.h"
#include "cloud/net_errors.h"
#include "core/async/async_errors.h"
#include "core/async/manual_scheduler.h"
#include "core/logging/fake_wall_clock.h"

namespace quorvel::search {
namespace {

using documents::Document;

const WallClock::TimePoint kNow{std::chrono::seconds(1'800'000'000)};

Document makeDocument(std::string id, std::string userId, std::string title) {
    Document document;
    document.id = std::move(id);
    document.userId = std::move(userId);
    document.title = std::move(title);
    document.createdAt = kNow;
    return document;
}

std::vector<std::string> idsOf(const std::vector<ScoredDocument>& results) {
    std::vector<std::string> ids;
    for (const ScoredDocument& result : results) {
        ids.push_back(result.document.id);
    }
    return ids;
}

class SemanticSearchControllerTest : public ::testing::Test {
protected:
    SemanticSearchControllerTest() {
        documents = {makeDocument("mine", "alice", "Tax return"), makeDocument("theirs", "bob", "Tax notes"),
                     makeDocument("shared", "bob", "Tax shared")};
        documents[2].isShared = true;
    }

    SemanticSearchServices services() {
        SemanticSearchServices result{scheduler, clock, zone};
        result.parse = [this](std::string text) {
            ++parses;
            return makeReadyFuture(scheduler, ParsedQuery(ParsedQuery::Fields{.rawQuery = text, .keywords = {"tax"}}));
        };
        result.userDocuments = [this] {
            if (documentsPending) {
                return pendingDocuments.future();
            }
            return makeReadyFuture(scheduler, documents);
        };
        result.signedInUserId = [this] { return userId; };
        result.keywordIndexScores = [this](const ParsedQuery&) {
            if (indexFailure) {
                return makeFailedFuture<DocumentScores>(scheduler, indexFailure);
            }
            return makeReadyFuture(scheduler, DocumentScores{});
        };
        result.isOffline = [this] { return offline; };
        result.debugLog = [this](std::string_view line) { log.emplace_back(line); };
        return result;
    }

    ManualScheduler scheduler;
    FakeWallClock clock{kNow};
    FixedOffsetTimeZone zone{std::chrono::seconds(0)};
    std::vector<Document> documents;
    std::optional<std::string> userId = "alice";
    bool documentsPending = false;
    Promise<std::vector<Document>> pendingDocuments{scheduler};
    std::exception_ptr indexFailure;
    bool offline = false;
    int parses = 0;
    std::vector<std::string> log;
};

TEST_F(SemanticSearchControllerTest, RanksTheDocumentsTheUserMaySee) {
    SemanticSearchController controller(services());
    Future<void> done = controller.search("tax");
    scheduler.runUntilIdle();
    ASSERT_TRUE(done.hasValue());
    EXPECT_THAT(idsOf(controller.state().results), ::testing::UnorderedElementsAre("mine", "shared"));
    ASSERT_TRUE(controller.state().query);
    EXPECT_EQ(controller.state().query->rawQuery(), "tax");
    EXPECT_FALSE(controller.state().isLoading);
    EXPECT_FALSE(controller.state().isOffline);

    userId.reset();  // nobody signed in: every listed document is a candidate
    controller.search("tax");
    scheduler.runUntilIdle();
    EXPECT_EQ(controller.state().results.size(), 3u);
}

TEST_F(SemanticSearchControllerTest, BlankTextSetsTheInitialStateWithoutParsing) {
    SemanticSearchController controller(services());
    controller.search("tax");
    scheduler.runUntilIdle();
    controller.search("   ");
    scheduler.runUntilIdle();
    EXPECT_EQ(controller.state(), SemanticSearchState::initial());
    EXPECT_EQ(parses, 1);
}

TEST_F(SemanticSearchControllerTest, KeepsPreviousResultsWhileLoadingAndTimesOutAsOffline) {
    SemanticSearchController controller(services());
    std::vector<SemanticSearchState> seen;
    controller.setListener([&](const SemanticSearchState& state) { seen.push_back(state); });
    controller.search("tax");
    scheduler.runUntilIdle();
    const std::vector<ScoredDocument> previous = controller.state().results;
    ASSERT_FALSE(previous.empty());

    documentsPending = true;
    controller.search("tax again");
    scheduler.runUntilIdle();
    EXPECT_TRUE(controller.state().isLoading);
    EXPECT_EQ(controller.state().results, previous);

    scheduler.advance(SemanticSearchController::kDocumentsTimeout - std::chrono::seconds(1));
    EXPECT_TRUE(controller.state().isLoading);
    scheduler.advance(std::chrono::seconds(1));
    EXPECT_EQ(controller.state(), (SemanticSearchState{std::nullopt, {}, false, true}));
    ASSERT_FALSE(log.empty());
    EXPECT_THAT(log.back(), ::testing::StartsWith("[SemanticSearch] Offline: "));
    EXPECT_EQ(seen.size(), 4u);  // loading, results, loading, offline
}

TEST_F(SemanticSearchControllerTest, IndexFailuresEndOfflineOnlyForNetworkCauses) {
    struct Row {
        const char* name;
        std::exception_ptr failure;
        bool deviceOffline;
        bool expectOffline;
    };
    const std::vector<Row> rows = {
        {"permission denied online", std::make_exception_ptr(cloud::DatabaseFailure("permission-denied")), false,
         false},
        {"permission denied offline", std::make_exception_ptr(cloud::DatabaseFailure("permission-denied")), true,
         true},
        {"unavailable", std::make_exception_ptr(cloud::DatabaseFailure("unavailable")), false, true},
        {"socket", std::make_exception_ptr(net::SocketException("refused")), false, true},
        {"other", std::make_exception_ptr(std::runtime_error("boom")), false, false},
    };
    for (const Row& row : rows) {
        indexFailure = row.failure;
        offline = row.deviceOffline;
        log.clear();
        SemanticSearchController controller(services());
        controller.search("tax");
        scheduler.runUntilIdle();
        EXPECT_EQ(controller.state().isOffline, row.expectOffline) << row.name;
        EXPECT_TRUE(controller.state().results.empty()) << row.name;
        EXPECT_FALSE(controller.state().query) << row.name;
        ASSERT_EQ(log.size(), 1u) << row.name;
        EXPECT_THAT(log[0], ::testing::StartsWith(row.expectOffline ? "[SemanticSearch] Offline: "
                                                                    : "[SemanticSearch] Search failed: "))
            << row.name;
    }
}

TEST(IsOfflineSearchFailureTest, TellsNetworkCausesApart) {
    EXPECT_TRUE(isOfflineSearchFailure(std::make_exception_ptr(TimeoutException(std::chrono::seconds(30)))));
    EXPECT_TRUE(isOfflineSearchFailure(std::make_exception_ptr(cloud::DatabaseFailure("deadline-exceeded"))));
    EXPECT_TRUE(isOfflineSearchFailure(std::make_exception_ptr(cloud::AuthFailure("network-request-failed"))));
    EXPECT_FALSE(isOfflineSearchFailure(std::make_exception_ptr(cloud::DatabaseFailure("not-found"))));
    EXPECT_FALSE(isOfflineSearchFailure(nullptr));
}

TEST_F(SemanticSearchControllerTest, ClearReturnsToTheInitialState) {
    SemanticSearchController controller(services());
    controller.search("tax");
    scheduler.runUntilIdle();
    controller.clear();
    EXPECT_EQ(controller.state(), SemanticSearchState::initial());
}

}  // namespace
}  // namespace quorvel::search
