#include "cloud_local/core/sqlite_database.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cloud_local/core/test_folder.h"

namespace quorvel::cloud_local {
namespace {

TEST(SqliteDatabaseTest, BindsAndReadsEveryColumnKind) {
    SqliteDatabase db(std::string(SqliteDatabase::kInMemory));
    db.exec("CREATE TABLE t (i INTEGER, d REAL, s TEXT, b BLOB, n TEXT)");
    const std::string text("a\0b", 3);
    db.prepare("INSERT INTO t VALUES (?, ?, ?, ?, ?)")
        .bind(1, std::int64_t{-5})
        .bind(2, 2.5)
        .bind(3, text)
        .bindBlob(4, "", 0)
        .bindNull(5)
        .run();
    auto select = db.prepare("SELECT i, d, s, b, n, typeof(b) FROM t");
    ASSERT_TRUE(select.step());
    EXPECT_EQ(select.columnInt(0), -5);
    EXPECT_DOUBLE_EQ(select.columnDouble(1), 2.5);
    EXPECT_EQ(select.columnText(2), text);
    EXPECT_TRUE(select.columnBlob(3).empty());
    EXPECT_EQ(select.columnText(5), "blob") << "an empty blob must not turn into NULL";
    EXPECT_TRUE(select.isNull(4));
    EXPECT_FALSE(select.step());
}

TEST(SqliteDatabaseTest, TransactionRollsBackUnlessCommitted) {
    SqliteDatabase db(std::string(SqliteDatabase::kInMemory));
    db.exec("CREATE TABLE t (v INTEGER)");
    {
        SqliteTransaction transaction(db);
        db.exec("INSERT INTO t VALUES (1)");
    }
    {
        SqliteTransaction transaction(db);
        db.exec("INSERT INTO t VALUES (2)");
        transaction.commit();
    }
    auto count = db.prepare("SELECT group_concat(v) FROM t");
    ASSERT_TRUE(count.step());
    EXPECT_EQ(count.columnText(0), "2");
    EXPECT_FALSE(db.inTransaction());
}

TEST(SqliteDatabaseTest, ErrorsCarryTheirCode) {
    SqliteDatabase db(std::string(SqliteDatabase::kInMemory));
    db.exec("CREATE TABLE t (v INTEGER PRIMARY KEY)");
    db.exec("INSERT INTO t VALUES (1)");
    try {
        db.exec("INSERT INTO t VALUES (1)");
        FAIL() << "duplicate key accepted";
    } catch (const SqliteError& error) {
        EXPECT_EQ(error.code() & 0xff, 19);  // SQLITE_CONSTRAINT
        EXPECT_FALSE(error.isBusy());
    }
    EXPECT_THROW(db.prepare("SELEKT 1"), SqliteError);
}

TEST(SqliteDatabaseTest, FileDatabaseUsesWalAndSeesOtherConnectionsCommits) {
    testing::TestFolder folder;
    const std::string file = (folder.path() / "db.sqlite").string();
    SqliteDatabase writer(file);
    writer.exec("CREATE TABLE t (v INTEGER)");
    {
        auto mode = writer.prepare("PRAGMA journal_mode");
        ASSERT_TRUE(mode.step());
        EXPECT_EQ(mode.columnText(0), "wal");
    }

    SqliteDatabase reader(file, SqliteOptions{.busyTimeoutMs = 0, .readOnly = true});
    const auto before = reader.dataVersion();
    writer.exec("INSERT INTO t VALUES (7)");
    EXPECT_NE(reader.dataVersion(), before);

    // A second writer waiting with no busy time-out is told the database is busy.
    SqliteDatabase other(file, SqliteOptions{.busyTimeoutMs = 0});
    SqliteTransaction holding(writer);
    try {
        SqliteTransaction blocked(other);
        FAIL() << "two write transactions at once";
    } catch (const SqliteError& error) {
        EXPECT_TRUE(error.isBusy());
    }
}

TEST(SqliteDatabaseTest, CachedStatementsAreResetBetweenUses) {
    SqliteDatabase db(std::string(SqliteDatabase::kInMemory));
    db.exec("CREATE TABLE t (v INTEGER); INSERT INTO t VALUES (1), (2)");
    auto& first = db.cached("SELECT v FROM t ORDER BY v");
    ASSERT_TRUE(first.step());
    auto& again = db.cached("SELECT v FROM t ORDER BY v");
    ASSERT_TRUE(again.step());
    EXPECT_EQ(again.columnInt(0), 1);
}

}  // namespace
}  // namespace quorvel::cloud_local
