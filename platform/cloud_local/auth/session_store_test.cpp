#include "cloud_local/auth/sqlite_session_store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "cloud_local/auth/in_memory_session_store.h"

namespace quorvel::cloud_local {
namespace {

using namespace std::chrono_literals;

const WallClock::TimePoint kTime{std::chrono::seconds(1'704'067'200)};

TEST(SessionStoreTest, SqliteStoreKeepsOneSessionPerClientName) {
    SqliteDatabase db{std::string(SqliteDatabase::kInMemory)};
    SqliteSessionStore laptop(db, "laptop");
    SqliteSessionStore tablet(db, "tablet");
    EXPECT_FALSE(laptop.load().has_value());

    const StoredSession first{"uid-1", "hash-1", kTime, kTime + 1s};
    laptop.save(first);
    tablet.save(StoredSession{"uid-2", "hash-2", kTime, kTime});
    EXPECT_EQ(laptop.load(), first);
    EXPECT_EQ(SqliteSessionStore(db, "laptop").load(), first) << "another store object of the same name";

    const StoredSession second{"uid-3", "hash-3", kTime + 1h, kTime + 2h};
    laptop.save(second);
    EXPECT_EQ(laptop.load(), second);

    laptop.clear();
    EXPECT_FALSE(laptop.load().has_value());
    EXPECT_EQ(tablet.load()->uid, "uid-2");
}

TEST(SessionStoreTest, InMemoryStoreKeepsTheLastSession) {
    InMemorySessionStore store;
    EXPECT_FALSE(store.load().has_value());
    const StoredSession session{"uid", "hash", kTime, kTime};
    store.save(session);
    EXPECT_EQ(store.load(), session);
    store.clear();
    EXPECT_FALSE(store.load().has_value());
}

}  // namespace
}  // namespace quorvel::cloud_local
