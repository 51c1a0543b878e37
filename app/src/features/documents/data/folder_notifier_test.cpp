#include "features/documents/data/folder_notifier.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/async/manual_scheduler.h"

namespace quorvel::documents {
namespace {

// Hands out futures the test completes, one per call, and records the calls.
class ScriptedFolders final : public FolderOperations {
public:
    explicit ScriptedFolders(Scheduler& scheduler) : scheduler_(scheduler) {}

    Stream<std::vector<Folder>> watchFolders() override { throw std::logic_error("not used"); }
    Future<RepositoryResult<Folder>> createFolder(std::string name) override {
        calls.push_back("create " + name);
        return folderResult();
    }
    Future<RepositoryResult<Folder>> renameFolder(std::string folderId, std::string newName) override {
        calls.push_back("rename " + folderId + " " + newName);
        return folderResult();
    }
    Future<RepositoryResult<void>> deleteFolder(std::string folderId) override {
        calls.push_back("delete " + folderId);
        deletes.emplace_back(scheduler_);
        return deletes.back().future();
    }

    std::vector<std::string> calls;
    std::deque<Promise<RepositoryResult<Folder>>> folders;
    std::deque<Promise<RepositoryResult<void>>> deletes;

private:
    Future<RepositoryResult<Folder>> folderResult() {
        folders.emplace_back(scheduler_);
        return folders.back().future();
    }

    Scheduler& scheduler_;
};

class FolderNotifierTest : public ::testing::Test {
protected:
    std::shared_ptr<FolderNotifier> notifierOver(std::shared_ptr<FolderOperations> operations) {
        return std::make_shared<FolderNotifier>(FolderState{}, [operations] { return operations; }, scheduler);
    }

    ManualScheduler scheduler;
    std::shared_ptr<ScriptedFolders> folders = std::make_shared<ScriptedFolders>(scheduler);
};

TEST_F(FolderNotifierTest, EachOperationLoadsThenEndsIdleOrWithTheFailureText) {
    struct Row {
        const char* name;
        bool fails;
    };
    for (const Row row : {Row{"success", false}, Row{"failure", true}}) {
        for (int operation = 0; operation < 3; ++operation) {
            SCOPED_TRACE(std::string(row.name) + " of operation " + std::to_string(operation));
            auto scripted = std::make_shared<ScriptedFolders>(scheduler);
            auto notifier = notifierOver(scripted);
            Future<void> done = operation == 0   ? notifier->createFolder("A")
                                : operation == 1 ? notifier->renameFolder("f1", "B")
                                                 : notifier->deleteFolder("f1");
            EXPECT_EQ(notifier->folderState(), (FolderState{true, std::nullopt}));
            if (operation == 2) {
                scripted->deletes.front().setValue(row.fails ? RepositoryResult<void>(Err(std::string("No network")))
                                                             : RepositoryResult<void>(Ok()));
            } else {
                scripted->folders.front().setValue(row.fails ? RepositoryResult<Folder>(Err(std::string("No network")))
                                                             : RepositoryResult<Folder>(Ok(Folder{})));
            }
            scheduler.runUntilIdle();
            EXPECT_TRUE(done.hasValue());
            const FolderState expected{false, row.fails ? std::optional<std::string>("No network") : std::nullopt};
            EXPECT_EQ(notifier->folderState(), expected);
        }
    }
}

TEST_F(FolderNotifierTest, TheNextOperationClearsTheError) {
    auto notifier = notifierOver(folders);
    (void)notifier->createFolder("A");
    folders->folders.front().setValue(Err(std::string("Quota reached")));
    scheduler.runUntilIdle();
    ASSERT_EQ(notifier->folderState().error, "Quota reached");

    (void)notifier->renameFolder("f1", "B");
    EXPECT_EQ(notifier->folderState(), (FolderState{true, std::nullopt}));
    EXPECT_EQ(folders->calls, (std::vector<std::string>{"create A", "rename f1 B"}));
}

TEST_F(FolderNotifierTest, OverlappingOperationsAreNotQueuedAndTheLastToEndDecides) {
    auto notifier = notifierOver(folders);
    (void)notifier->createFolder("First");
    (void)notifier->deleteFolder("f2");
    EXPECT_EQ(folders->calls.size(), 2u);  // both started at once

    folders->deletes.front().setValue(Ok());
    scheduler.runUntilIdle();
    EXPECT_EQ(notifier->folderState(), (FolderState{false, std::nullopt}));

    folders->folders.front().setValue(Err(std::string("Could not create")));
    scheduler.runUntilIdle();
    EXPECT_EQ(notifier->folderState(), (FolderState{false, std::optional<std::string>("Could not create")}));
}

TEST_F(FolderNotifierTest, ARepositoryThatCannotBeReadEndsAsAFailure) {
    auto notifier = std::make_shared<FolderNotifier>(
        FolderState{}, []() -> std::shared_ptr<FolderOperations> { throw std::runtime_error("No repository here"); },
        scheduler);
    Future<void> done = notifier->createFolder("A");
    scheduler.runUntilIdle();
    EXPECT_TRUE(done.hasValue());
    EXPECT_FALSE(notifier->folderState().isLoading);
    EXPECT_TRUE(notifier->folderState().error.has_value());
}

TEST_F(FolderNotifierTest, AChangeEndingAfterTheNotifierIsGoneIsIgnored) {
    auto notifier = notifierOver(folders);
    Future<void> done = notifier->createFolder("A");
    notifier.reset();
    folders->folders.front().setValue(Ok(Folder{}));
    scheduler.runUntilIdle();
    EXPECT_TRUE(done.hasValue());
}

}  // namespace
}  // namespace quorvel::documents
