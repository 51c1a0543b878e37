#include "features/documents/data/library_organize_rename.h"

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/async/manual_scheduler.h"
#include "core/logging/fake_wall_clock.h"

namespace quorvel::documents {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

struct Call {
    std::string id;
    std::string title;
    friend bool operator==(const Call&, const Call&) = default;
};

class LibraryDocumentRenameServiceTest : public ::testing::Test {
protected:
    DocumentRenameOperation renameReturning(DocumentRenameResult answer) {
        return [this, answer](const std::string& id, const std::string& title) {
            renames.push_back({id, title});
            return makeReadyFuture(scheduler, answer);
        };
    }

    WorkspaceRowsRenameOperation rowsReturning(std::function<Future<std::size_t>()> answer) {
        return [this, answer](const std::string& id, const std::string& title) {
            rowUpdates.push_back({id, title});
            return answer();
        };
    }

    DocumentRenameResult run(LibraryDocumentRenameService& service, std::string id, std::string title) {
        Future<DocumentRenameResult> future = service.rename(std::move(id), std::move(title));
        scheduler.runUntilIdle();
        return future.value();
    }

    ManualScheduler scheduler;
    FakeWallClock clock{WallClock::TimePoint{}};
    AppLogBuffer ring{clock};
    std::ostringstream consoleText;
    ConsoleLogger console{consoleText};
    AppLogger logger{ring, console};
    std::vector<Call> renames;
    std::vector<Call> rowUpdates;
};

TEST_F(LibraryDocumentRenameServiceTest, ABlankIdIsNotFoundWithoutAnyCall) {
    LibraryDocumentRenameService service(scheduler, renameReturning(Ok(std::string("x"))),
                                         rowsReturning([this] { return makeReadyFuture(scheduler, std::size_t{1}); }),
                                         logger);
    const DocumentRenameResult result = run(service, " \t ", "New");
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.failure().kind, DocumentRenameFailureKind::notFound);
    EXPECT_TRUE(renames.empty());
    EXPECT_TRUE(rowUpdates.empty());
}

TEST_F(LibraryDocumentRenameServiceTest, ASuccessRenamesTheWorkspaceRowsWithTheAppliedTitle) {
    LibraryDocumentRenameService service(scheduler, renameReturning(Ok(std::string("Clean title"))),
                                         rowsReturning([this] { return makeReadyFuture(scheduler, std::size_t{2}); }),
                                         logger);
    const DocumentRenameResult result = run(service, "  doc-1 ", "  Clean title.pdf ");
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.value(), "Clean title");
    EXPECT_THAT(renames, ElementsAre(Call{"doc-1", "  Clean title.pdf "}));
    EXPECT_THAT(rowUpdates, ElementsAre(Call{"doc-1", "Clean title"}));
}

TEST_F(LibraryDocumentRenameServiceTest, AFailedRenameLeavesTheWorkspacesAlone) {
    const DocumentRenameFailure refused{DocumentRenameFailureKind::inTrash, std::nullopt};
    LibraryDocumentRenameService service(scheduler, renameReturning(Err(refused)),
                                         rowsReturning([this] { return makeReadyFuture(scheduler, std::size_t{1}); }),
                                         logger);
    const DocumentRenameResult result = run(service, "doc-1", "New");
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.failure(), refused);
    EXPECT_TRUE(rowUpdates.empty());
}

TEST_F(LibraryDocumentRenameServiceTest, AFailedRowUpdateIsLoggedAndTheRenameStands) {
    struct Row {
        const char* name;
        std::function<Future<std::size_t>()> answer;
    };
    const Row rows[] = {
        {"failed future",
         [this] {
             Promise<std::size_t> promise(scheduler);
             promise.setException(std::runtime_error("store offline"));
             return promise.future();
         }},
        {"thrown at once", []() -> Future<std::size_t> { throw std::runtime_error("store offline"); }},
    };
    for (const Row& row : rows) {
        LibraryDocumentRenameService service(scheduler, renameReturning(Ok(std::string("New"))),
                                             rowsReturning(row.answer), logger);
        const DocumentRenameResult result = run(service, "doc-9", "New");
        ASSERT_TRUE(result.ok()) << row.name;
        EXPECT_EQ(result.value(), "New") << row.name;
        const auto lines = ring.recent(1);
        ASSERT_EQ(lines.size(), 1u) << row.name;
        EXPECT_THAT(lines[0], HasSubstr("Rename: workspace rows not updated for doc-9")) << row.name;
        EXPECT_THAT(lines[0], HasSubstr("store offline")) << row.name;
    }
}

TEST_F(LibraryDocumentRenameServiceTest, WithoutARowUpdateOnlyTheDocumentIsRenamed) {
    LibraryDocumentRenameService service(scheduler, renameReturning(Ok(std::string("New"))), {}, logger);
    EXPECT_TRUE(run(service, "doc-1", "New").ok());
    EXPECT_EQ(renames.size(), 1u);
}

}  // namespace
}  // namespace quorvel::documents
