#include "cloud_local/storage/local_storage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cloud/backend_failure.h"
#include "cloud/cloud_error_codes.h"
#include "cloud_local/core/test_folder.h"
#include "core/async/manual_scheduler.h"

namespace quorvel::cloud_local {
namespace {

using cloud::StorageFailure;
using testing::fileNames;
using testing::TestFolder;

constexpr const char* kBaseUrl = "http://127.0.0.1:4711";
constexpr const char* kBucket = "quorvel-local";

std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

std::vector<std::uint8_t> patternBytes(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    }
    return bytes;
}

class FixedWallClock final : public WallClock {
public:
    TimePoint now() const override { return time; }
    TimePoint time{std::chrono::seconds(1'700'000'000)};
};

// Rules decided by the test; every request is kept so the test can see what the rules saw.
class ScriptedRules final : public StorageRules {
public:
    bool allows(const StorageAccessRequest& request) const override {
        seen.push_back(request);
        seenExisting.push_back(request.existing != nullptr ? std::optional(*request.existing) : std::nullopt);
        return decide ? decide(request) : true;
    }
    std::function<bool(const StorageAccessRequest&)> decide;
    mutable std::vector<StorageAccessRequest> seen;
    mutable std::vector<std::optional<cloud::StorageMetadata>> seenExisting;
};

RequestAuth userAuth(std::string uid) {
    RequestAuth auth;
    auth.uid = std::move(uid);
    auth.signInProvider = "password";
    return auth;
}

class LocalStorageTest : public ::testing::Test {
protected:
    LocalStorageTest()
        : db_((folder_.path() / "cloud.sqlite").string()),
          store_(db_, folder_.path() / "storage"),
          storage_(store_, rules_, [this] { return caller_; }, reachability_, scheduler_, clock_, kBucket, kBaseUrl) {}

    template <class T>
    const Future<T>& settle(const Future<T>& future) {
        scheduler_.runUntilIdle();
        EXPECT_TRUE(future.isReady());
        return future;
    }

    template <class T>
    auto valueOf(const Future<T>& future) {
        return settle(future).value();
    }

    // The failure of a settled future as (code, message).
    template <class T>
    std::pair<std::string, std::string> failureOf(const Future<T>& future) {
        settle(future);
        try {
            future.value();
        } catch (const StorageFailure& failure) {
            return {failure.code(), failure.message().value_or("")};
        } catch (const std::exception& other) {
            return {"not a StorageFailure", other.what()};
        }
        return {"no failure", ""};
    }

    cloud::StorageMetadata upload(const std::string& path, std::string_view content, cloud::SettableMetadata metadata = {}) {
        return valueOf(storage_.putBytes(path, bytesOf(content), std::move(metadata)).result());
    }

    // Keeps the task's snapshots in recorded_.
    void record(const cloud::StorageTask& task) {
        auto snapshots = std::make_shared<std::vector<cloud::TaskSnapshot>>();
        subscriptions_.push_back(
            task.progress().listen([snapshots](const cloud::TaskSnapshot& snapshot) { snapshots->push_back(snapshot); }));
        recorded_ = snapshots;
    }

    TestFolder folder_;
    SqliteDatabase db_;
    BlobStore store_;
    ScriptedRules rules_;
    Caller caller_ = Caller::user(userAuth("u1"));
    Reachability reachability_;
    ManualScheduler scheduler_;
    FixedWallClock clock_;
    LocalStorage storage_;
    std::vector<Subscription> subscriptions_;
    std::shared_ptr<std::vector<cloud::TaskSnapshot>> recorded_;
};

TEST_F(LocalStorageTest, StoresReadsDescribesAndRemoves) {
    cloud::SettableMetadata metadata;
    metadata.customMetadata = {{"uploadedBy", "u1"}};
    const auto task = storage_.putBytes("users/u1/scans/a.pdf", bytesOf("%PDF-1.7"), metadata);
    EXPECT_FALSE(task.result().isReady()) << "port calls complete through the scheduler";
    scheduler_.runUntilIdle();
    const cloud::StorageMetadata stored = task.result().value();
    EXPECT_EQ(stored.fullPath, "users/u1/scans/a.pdf");
    EXPECT_EQ(stored.name, "a.pdf");
    EXPECT_EQ(stored.bucket, kBucket);
    EXPECT_EQ(stored.contentType, "application/pdf");
    EXPECT_EQ(stored.customMetadata, metadata.customMetadata);
    EXPECT_EQ(stored.size, 8);
    EXPECT_EQ(stored.timeCreated, clock_.time);

    const auto bytes = storage_.getBytes("users/u1/scans/a.pdf", 1024);
    EXPECT_FALSE(bytes.isReady());
    EXPECT_EQ(valueOf(bytes), bytesOf("%PDF-1.7"));
    EXPECT_EQ(valueOf(storage_.getMetadata("users/u1/scans/a.pdf")), stored);

    const auto removed = storage_.remove("users/u1/scans/a.pdf");
    settle(removed);
    EXPECT_TRUE(removed.hasValue());
    EXPECT_EQ(failureOf(storage_.getMetadata("users/u1/scans/a.pdf")).first, cloud::codes::kObjectNotFound);
    EXPECT_TRUE(fileNames(folder_.path() / "storage").empty());
}

TEST_F(LocalStorageTest, UploadsInChunksWithASnapshotEach) {
    const std::size_t size = 2 * LocalStorage::kChunkBytes + 1000;
    const auto task = storage_.putBytes("big.bin", patternBytes(size));
    record(task);
    scheduler_.runUntilIdle();

    const auto total = static_cast<std::int64_t>(size);
    const auto chunk = static_cast<std::int64_t>(LocalStorage::kChunkBytes);
    ASSERT_EQ(recorded_->size(), 4u);
    const std::int64_t expectedBytes[] = {chunk, 2 * chunk, total, total};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ((*recorded_)[i].state, cloud::TaskState::running) << i;
        EXPECT_EQ((*recorded_)[i].bytesTransferred, expectedBytes[i]) << i;
        EXPECT_EQ((*recorded_)[i].totalBytes, total) << i;
        EXPECT_FALSE((*recorded_)[i].metadata) << i;
    }
    EXPECT_EQ(recorded_->back().state, cloud::TaskState::success);
    EXPECT_EQ(recorded_->back().bytesTransferred, total);
    ASSERT_TRUE(recorded_->back().metadata);
    EXPECT_EQ(recorded_->back().metadata, task.result().value());
    EXPECT_EQ(task.result().value().contentType, "application/octet-stream");
    EXPECT_TRUE(task.progress().isClosed());
    EXPECT_FALSE(task.cancel()) << "a finished upload cannot be canceled";
    EXPECT_EQ(valueOf(storage_.getBytes("big.bin", total)), patternBytes(size));
}

TEST_F(LocalStorageTest, CancelBetweenChunksStoresNothing) {
    upload("doc.bin", "the old object stays");
    const auto task = storage_.putBytes("doc.bin", patternBytes(3 * LocalStorage::kChunkBytes));
    record(task);
    subscriptions_.push_back(task.progress().listen([task](const cloud::TaskSnapshot& snapshot) {
        if (snapshot.state == cloud::TaskState::running) {
            EXPECT_TRUE(task.cancel());
        }
    }));
    scheduler_.runUntilIdle();

    EXPECT_EQ(failureOf(task.result()),
              std::make_pair(std::string(cloud::codes::kCanceled), std::string("User canceled the upload/download.")));
    ASSERT_EQ(recorded_->size(), 2u);
    EXPECT_EQ(recorded_->front().state, cloud::TaskState::running);
    EXPECT_EQ(recorded_->back().state, cloud::TaskState::canceled);
    EXPECT_EQ(recorded_->back().bytesTransferred, static_cast<std::int64_t>(LocalStorage::kChunkBytes));
    EXPECT_FALSE(task.cancel());
    EXPECT_EQ(valueOf(storage_.getBytes("doc.bin", 100)), bytesOf("the old object stays"));
    EXPECT_EQ(fileNames(folder_.path() / "storage").size(), 1u) << "the temporary file is gone";
}

TEST_F(LocalStorageTest, CancelBeforeTheFirstStep) {
    const auto task = storage_.putBytes("a.txt", bytesOf("x"));
    EXPECT_TRUE(task.cancel());
    EXPECT_FALSE(task.cancel()) << "already canceling";
    EXPECT_EQ(failureOf(task.result()).first, cloud::codes::kCanceled);
    EXPECT_EQ(failureOf(storage_.getMetadata("a.txt")).first, cloud::codes::kObjectNotFound);
}

TEST_F(LocalStorageTest, PutFileReadsTheFileAndGuessesItsType) {
    const auto file = folder_.path() / "Scan 1.pdf";
    const auto content = patternBytes(LocalStorage::kChunkBytes + 5);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(content.data()),
                                                static_cast<std::streamsize>(content.size()));

    const auto stored = valueOf(storage_.putFile("users/u1/upload", file).result());
    EXPECT_EQ(stored.contentType, "application/pdf") << "the path has no extension; the file's name has";
    EXPECT_EQ(stored.size, static_cast<std::int64_t>(content.size()));
    EXPECT_EQ(valueOf(storage_.getBytes("users/u1/upload", stored.size)), content);

    const auto missing = storage_.putFile("users/u1/other.pdf", folder_.path() / "missing.pdf");
    record(missing);
    EXPECT_EQ(failureOf(missing.result()).first, cloud::codes::kStorageUnknown);
    ASSERT_EQ(recorded_->size(), 1u);
    EXPECT_EQ(recorded_->back().state, cloud::TaskState::error);
    EXPECT_EQ(failureOf(storage_.putFile("users/u1/dir.pdf", folder_.path()).result()).first,
              cloud::codes::kStorageUnknown)
        << "a folder is not a readable file";
}

TEST_F(LocalStorageTest, ReadsFailAsTheHostedClientDoes) {
    upload("users/u1/a.txt", "0123456789");
    EXPECT_EQ(valueOf(storage_.getBytes("users/u1/a.txt", 10)).size(), 10u);
    EXPECT_EQ(failureOf(storage_.getBytes("users/u1/a.txt", 9)),
              std::make_pair(std::string("unknown"), std::string("the maximum allowed buffer size was exceeded.")));

    const std::string missing = "users/u1/missing.txt";
    const std::pair<std::string, std::string> notFound{"object-not-found",
                                                       "Object 'users/u1/missing.txt' does not exist."};
    EXPECT_EQ(failureOf(storage_.getBytes(missing, 100)), notFound);
    EXPECT_EQ(failureOf(storage_.getMetadata(missing)), notFound);
    EXPECT_EQ(failureOf(storage_.remove(missing)), notFound);
    EXPECT_EQ(failureOf(storage_.downloadUrl(missing)), notFound);

}

TEST_F(LocalStorageTest, PathsAreNormalizedAsReferencesAreAndCheckedThen) {
    EXPECT_EQ(upload("/users//u1/a.txt/", "x").fullPath, "users/u1/a.txt");
    EXPECT_EQ(valueOf(storage_.getMetadata("users/u1/a.txt")).name, "a.txt");
    EXPECT_EQ(valueOf(storage_.list("/users/u1/")).items, std::vector<std::string>{"users/u1/a.txt"});
    for (const std::string& bad : std::vector<std::string>{"", "/", "a/../b", "./a", std::string("a\0b", 3)}) {
        EXPECT_EQ(failureOf(storage_.getMetadata(bad)).first, "invalid-argument") << bad;
        EXPECT_EQ(failureOf(storage_.putBytes(bad, {}).result()).first, "invalid-argument") << bad;
    }
    EXPECT_EQ(failureOf(storage_.list("a/..")).first, "invalid-argument");
}

TEST_F(LocalStorageTest, RulesDecideWhoMayDoWhat) {
    upload("shared/a.txt", "x");
    rules_.decide = [](const StorageAccessRequest& request) {
        return request.auth && request.auth->uid == "owner";
    };
    struct Case {
        const char* name;
        Caller caller;
        std::string code;
    };
    const Case cases[] = {
        {"signed out", Caller::nobody(), "unauthenticated"},
        {"another user", Caller::user(userAuth("u2")), "unauthorized"},
        {"the owner", Caller::user(userAuth("owner")), ""},
        {"the server", Caller::server(), ""},
    };
    for (const auto& c : cases) {
        caller_ = c.caller;
        const std::vector<std::pair<const char*, std::pair<std::string, std::string>>> outcomes = {
            {"put", failureOf(storage_.putBytes("shared/a.txt", bytesOf("y")).result())},
            {"getBytes", failureOf(storage_.getBytes("shared/a.txt", 10))},
            {"getMetadata", failureOf(storage_.getMetadata("shared/a.txt"))},
            {"list", failureOf(storage_.list("shared"))},
            {"downloadUrl", failureOf(storage_.downloadUrl("shared/a.txt"))},
            {"remove", failureOf(storage_.remove("shared/b.txt"))},
        };
        for (const auto& [call, outcome] : outcomes) {
            if (c.code.empty()) {
                EXPECT_TRUE(outcome.first == "no failure" || (std::string(call) == "remove" &&
                                                              outcome.first == "object-not-found"))
                    << c.name << " " << call << ": " << outcome.first;
            } else {
                EXPECT_EQ(outcome.first, c.code) << c.name << " " << call;
            }
        }
        if (c.code == "unauthorized") {
            EXPECT_EQ(failureOf(storage_.getMetadata("shared/a.txt")).second,
                      "User does not have permission to access 'shared/a.txt'.");
        }
    }
}

TEST_F(LocalStorageTest, RulesSeeTheRequestAsItIs) {
    upload("users/u1/a.pdf", "old");
    rules_.seen.clear();
    rules_.seenExisting.clear();
    cloud::SettableMetadata metadata;
    metadata.customMetadata = {{"k", "v"}};
    clock_.time += std::chrono::seconds(5);
    upload("users/u1/a.pdf", "new bytes", metadata);

    ASSERT_FALSE(rules_.seen.empty());
    const StorageAccessRequest& write = rules_.seen.front();
    EXPECT_EQ(write.kind, StorageAccessKind::write);
    EXPECT_EQ(write.path, "users/u1/a.pdf");
    EXPECT_EQ(write.auth, userAuth("u1"));
    EXPECT_EQ(write.size, 9);
    EXPECT_EQ(write.contentType, "application/pdf");
    EXPECT_EQ(write.customMetadata, metadata.customMetadata);
    EXPECT_EQ(write.time, clock_.time);
    ASSERT_TRUE(rules_.seenExisting.front());
    EXPECT_EQ(rules_.seenExisting.front()->size, 3) << "the object as stored before the write";

    rules_.seen.clear();
    settle(storage_.list("users/u1"));
    settle(storage_.remove("users/u1/a.pdf"));
    ASSERT_EQ(rules_.seen.size(), 2u);
    EXPECT_EQ(rules_.seen[0].kind, StorageAccessKind::list);
    EXPECT_EQ(rules_.seen[0].path, "users/u1");
    EXPECT_EQ(rules_.seen[1].kind, StorageAccessKind::remove);
}

TEST_F(LocalStorageTest, UnreachableFailsEveryCall) {
    upload("a.txt", "x");
    reachability_.setUnreachable(true);
    const std::pair<std::string, std::string> offline{"retry-limit-exceeded",
                                                      "Max retry time for operation exceeded, please try again."};
    const auto task = storage_.putBytes("b.txt", bytesOf("y"));
    record(task);
    EXPECT_EQ(failureOf(task.result()), offline);
    ASSERT_EQ(recorded_->size(), 1u);
    EXPECT_EQ(recorded_->back().state, cloud::TaskState::error);
    EXPECT_EQ(failureOf(storage_.putFile("c.txt", folder_.path() / "x").result()), offline);
    EXPECT_EQ(failureOf(storage_.getBytes("a.txt", 10)), offline);
    EXPECT_EQ(failureOf(storage_.getMetadata("a.txt")), offline);
    EXPECT_EQ(failureOf(storage_.remove("a.txt")), offline);
    EXPECT_EQ(failureOf(storage_.list("")), offline);
    EXPECT_EQ(failureOf(storage_.downloadUrl("a.txt")), offline);

    reachability_.setUnreachable(false);
    EXPECT_EQ(valueOf(storage_.getBytes("a.txt", 10)), bytesOf("x"));
}

TEST_F(LocalStorageTest, GoingOfflineMidUploadFailsIt) {
    const auto task = storage_.putBytes("a.bin", patternBytes(2 * LocalStorage::kChunkBytes + 1));
    subscriptions_.push_back(task.progress().listen([this](const cloud::TaskSnapshot&) {
        reachability_.setUnreachable(true);
    }));
    EXPECT_EQ(failureOf(task.result()).first, "retry-limit-exceeded");
    reachability_.setUnreachable(false);
    EXPECT_EQ(failureOf(storage_.getMetadata("a.bin")).first, "object-not-found");
    EXPECT_TRUE(fileNames(folder_.path() / "storage").empty());
}

TEST_F(LocalStorageTest, ListsInPagesAndChecksItsOptions) {
    for (const char* path : {"f/a.txt", "f/b.txt", "f/sub/c.txt", "f/z.txt"}) {
        upload(path, "x");
    }
    cloud::ListOptions options;
    options.maxResults = 3;
    const auto first = valueOf(storage_.list("f", options));
    EXPECT_EQ(first.items, (std::vector<std::string>{"f/a.txt", "f/b.txt"}));
    EXPECT_EQ(first.prefixes, std::vector<std::string>{"f/sub"});
    ASSERT_TRUE(first.nextPageToken);
    options.pageToken = first.nextPageToken;
    const auto second = valueOf(storage_.list("f", options));
    EXPECT_EQ(second.items, std::vector<std::string>{"f/z.txt"});
    EXPECT_FALSE(second.nextPageToken);
    EXPECT_EQ(valueOf(storage_.list("f")).items.size(), 3u);

    struct Case {
        int maxResults;
        const char* message;
    };
    for (const Case c : {Case{0, "Invalid value for 'maxResults'. Expected 1 or greater."},
                         Case{1001, "Invalid value for 'maxResults'. Expected 1000 or less."}}) {
        cloud::ListOptions bad;
        bad.maxResults = c.maxResults;
        EXPECT_EQ(failureOf(storage_.list("f", bad)), std::make_pair(std::string("invalid-argument"), std::string(c.message)))
            << c.maxResults;
    }
    cloud::ListOptions foreignToken;
    foreignToken.pageToken = "not a token";
    EXPECT_EQ(failureOf(storage_.list("f", foreignToken)).first, "unknown");
}

TEST_F(LocalStorageTest, DownloadUrlCarriesTheObjectsToken) {
    upload("users/u1/Scan März 1.pdf", "x");
    const std::string url = valueOf(storage_.downloadUrl("users/u1/Scan März 1.pdf"));
    const std::string prefix =
        std::string(kBaseUrl) + "/v0/b/quorvel-local/o/users%2Fu1%2FScan%20M%C3%A4rz%201.pdf?alt=media&token=";
    ASSERT_TRUE(url.starts_with(prefix)) << url;
    const std::string token = url.substr(prefix.size());
    EXPECT_EQ(token.size(), 36u);
    EXPECT_EQ(store_.find("users/u1/Scan März 1.pdf")->downloadTokens, std::vector<std::string>{token});
    EXPECT_EQ(valueOf(storage_.downloadUrl("users/u1/Scan März 1.pdf")), url) << "the same token again";

    upload("users/u1/Scan März 1.pdf", "replaced");
    EXPECT_NE(valueOf(storage_.downloadUrl("users/u1/Scan März 1.pdf")), url)
        << "a replaced object's old address stops working";
}

TEST(LocalStorageLifetimeTest, WorkQueuedWhenThePortGoesFailsCanceled) {
    TestFolder folder;
    SqliteDatabase db((folder.path() / "cloud.sqlite").string());
    BlobStore store(db, folder.path() / "storage");
    OpenStorageRules rules;
    Reachability reachability;
    ManualScheduler scheduler;
    FixedWallClock clock;
    auto storage = std::make_unique<LocalStorage>(store, rules, [] { return Caller::server(); }, reachability,
                                                  scheduler, clock, kBucket, kBaseUrl);
    const auto task = storage->putBytes("a.bin", patternBytes(LocalStorage::kChunkBytes * 2));
    const auto metadata = storage->getMetadata("a.bin");
    storage.reset();
    scheduler.runUntilIdle();
    ASSERT_TRUE(task.result().hasFailed());
    ASSERT_TRUE(metadata.hasFailed());
    EXPECT_THROW(task.result().value(), StorageFailure);
    EXPECT_TRUE(fileNames(folder.path() / "storage").empty());
}

}  // namespace
}  // namespace quorvel::cloud_local
