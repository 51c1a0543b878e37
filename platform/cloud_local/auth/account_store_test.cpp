#include "cloud_local/auth/account_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <span>
#include <stdexcept>
#include <string>

#include "cloud/backend_failure.h"
#include "cloud/cloud_error_codes.h"
#include "cloud_local/auth/auth_test_support.h"

namespace quorvel::cloud_local {
namespace {

using namespace std::chrono_literals;
using testing::SchedulerWallClock;

const WallClock::TimePoint kNow = SchedulerWallClock::kStart;

std::string codeOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const cloud::AuthFailure& failure) {
        return failure.code();
    }
    return "";
}

// Hands out the same bytes for the first `repeats` fills, then counts up: the first accounts
// collide on their uid.
class RepeatingRandom final : public cloud::RandomSource {
public:
    explicit RepeatingRandom(int repeats) : repeats_(repeats) {}
    void fill(std::span<std::uint8_t> out) override {
        const std::uint8_t value = calls_ < repeats_ ? 7 : static_cast<std::uint8_t>(calls_);
        std::fill(out.begin(), out.end(), value);
        ++calls_;
    }

private:
    int repeats_;
    int calls_ = 0;
};

class AccountStoreTest : public ::testing::Test {
protected:
    SqliteDatabase db_{std::string(SqliteDatabase::kInMemory)};
    AccountStore accounts_{db_};
};

TEST_F(AccountStoreTest, CreatesPasswordAccountsUnderNormalisedUniqueEmail) {
    const Account account = accounts_.createPasswordAccount("  Ada@Example.COM ", "scrypt$hash", kNow);
    EXPECT_EQ(account.uid.size(), kUidLength);
    EXPECT_TRUE(std::all_of(account.uid.begin(), account.uid.end(),
                            [](char c) { return cloud::kAutoIdAlphabet.find(c) != std::string_view::npos; }));
    EXPECT_EQ(account.email, "ada@example.com");
    EXPECT_EQ(account.provider, kPasswordProvider);

    const auto found = accounts_.findByEmail("ADA@example.com");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->uid, account.uid);
    EXPECT_EQ(found->passwordHash, "scrypt$hash");
    EXPECT_EQ(found->createdAt, kNow);
    EXPECT_EQ(found->tokensValidAfter, kNow);
    EXPECT_FALSE(found->disabled);
    EXPECT_FALSE(found->passwordChangedAt.has_value());

    EXPECT_EQ(codeOf([&] { accounts_.createPasswordAccount("ada@EXAMPLE.com", "h", kNow); }),
              cloud::codes::kEmailAlreadyInUse);
    EXPECT_FALSE(accounts_.findByEmail("bob@example.com").has_value());
}

TEST_F(AccountStoreTest, GuestsHaveNoEmailAndDistinctIds) {
    const Account first = accounts_.createAnonymousAccount(kNow);
    const Account second = accounts_.createAnonymousAccount(kNow);
    EXPECT_NE(first.uid, second.uid);
    const auto found = accounts_.findByUid(first.uid);
    ASSERT_TRUE(found.has_value());
    EXPECT_FALSE(found->email.has_value());
    EXPECT_TRUE(found->isAnonymous());
    EXPECT_TRUE(found->toAuthUser().isAnonymous);
    EXPECT_TRUE(found->passwordHash.empty());
}

TEST_F(AccountStoreTest, ValuesAreBoundNotSpliced) {
    const std::string hostile = "x'); DROP TABLE auth_accounts; --@example.com";
    const Account account = accounts_.createPasswordAccount(hostile, "h", kNow);
    accounts_.setDisplayName(account.uid, std::string("Robert'); --"));
    const auto found = accounts_.findByEmail(hostile);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->displayName, "Robert'); --");
    EXPECT_FALSE(accounts_.findByUid("' OR '1'='1").has_value());
}

TEST_F(AccountStoreTest, CountsFailedSignInsPerWindow) {
    const Account account = accounts_.createPasswordAccount("a@example.com", "h", kNow);
    EXPECT_EQ(accounts_.recordFailedSignIn(account.uid, kNow, 15min), 1);
    EXPECT_EQ(accounts_.recordFailedSignIn(account.uid, kNow + 5min, 15min), 2);
    EXPECT_EQ(accounts_.recordFailedSignIn(account.uid, kNow + 14min, 15min), 3);
    // The window started at the first failure; once it has passed, counting starts over.
    EXPECT_EQ(accounts_.recordFailedSignIn(account.uid, kNow + 15min, 15min), 1);
    EXPECT_EQ(accounts_.findByUid(account.uid)->failureWindowStart, kNow + 15min);

    accounts_.recordSignIn(account.uid, kNow + 16min);
    const auto afterSuccess = accounts_.findByUid(account.uid);
    EXPECT_EQ(afterSuccess->failedSignIns, 0);
    EXPECT_EQ(afterSuccess->lastSignInAt, kNow + 16min);
}

TEST_F(AccountStoreTest, PasswordChangeMovesTheRevocationTime) {
    const Account account = accounts_.createPasswordAccount("a@example.com", "old", kNow);
    accounts_.changePasswordHash(account.uid, "new", kNow + 1h);
    auto found = accounts_.findByUid(account.uid);
    EXPECT_EQ(found->passwordHash, "new");
    EXPECT_EQ(found->passwordChangedAt, kNow + 1h);
    EXPECT_EQ(found->tokensValidAfter, kNow + 1h);

    accounts_.replacePasswordHash(account.uid, "rehashed");
    found = accounts_.findByUid(account.uid);
    EXPECT_EQ(found->passwordHash, "rehashed");
    EXPECT_EQ(found->tokensValidAfter, kNow + 1h) << "a rehash of the same password revokes nothing";
}

TEST_F(AccountStoreTest, ChangesToUnknownAccountsFailUserNotFound) {
    const std::string missing = "no-such-uid";
    EXPECT_EQ(codeOf([&] { accounts_.recordSignIn(missing, kNow); }), cloud::codes::kUserNotFound);
    EXPECT_EQ(codeOf([&] { accounts_.recordFailedSignIn(missing, kNow, 15min); }), cloud::codes::kUserNotFound);
    EXPECT_EQ(codeOf([&] { accounts_.setDisabled(missing, true); }), cloud::codes::kUserNotFound);
    EXPECT_EQ(codeOf([&] { accounts_.changePasswordHash(missing, "h", kNow); }), cloud::codes::kUserNotFound);
    EXPECT_FALSE(accounts_.deleteAccount(missing));
}

TEST_F(AccountStoreTest, FlagsAndDeletion) {
    const Account account = accounts_.createPasswordAccount("a@example.com", "h", kNow);
    accounts_.setDisabled(account.uid, true);
    accounts_.setEmailVerified(account.uid, true);
    auto found = accounts_.findByUid(account.uid);
    EXPECT_TRUE(found->disabled);
    EXPECT_TRUE(found->emailVerified);
    EXPECT_TRUE(found->toAuthUser().emailVerified);

    EXPECT_TRUE(accounts_.deleteAccount(account.uid));
    EXPECT_FALSE(accounts_.findByUid(account.uid).has_value());
    // The address is free again.
    EXPECT_NO_THROW(accounts_.createPasswordAccount("a@example.com", "h", kNow));
}

TEST_F(AccountStoreTest, AccountsOutliveTheStoreObject) {
    const Account account = accounts_.createPasswordAccount("a@example.com", "h", kNow);
    const AccountStore reopened(db_);
    EXPECT_EQ(reopened.findByEmail("a@example.com")->uid, account.uid);
}

TEST(AccountStoreUidTest, RetriesAnIdThatIsTaken) {
    SqliteDatabase db{std::string(SqliteDatabase::kInMemory)};
    RepeatingRandom random(2);
    AccountStore accounts(db, random);
    const Account first = accounts.createAnonymousAccount(kNow);
    const Account second = accounts.createPasswordAccount("b@example.com", "h", kNow);
    EXPECT_NE(first.uid, second.uid);

    // A source that never changes gives up instead of looping.
    SqliteDatabase stuckDb{std::string(SqliteDatabase::kInMemory)};
    RepeatingRandom stuck(1'000'000);
    AccountStore stuckAccounts(stuckDb, stuck);
    stuckAccounts.createAnonymousAccount(kNow);
    EXPECT_THROW(stuckAccounts.createAnonymousAccount(kNow), SqliteError);
}

}  // namespace
}  // namespace quorvel::cloud_local
