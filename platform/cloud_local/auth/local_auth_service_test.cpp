#include "cloud_local/auth/local_auth_service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cloud/cloud_error_codes.h"
#include "cloud_local/auth/auth_failures.h"
#include "cloud_local/auth/auth_test_support.h"
#include "cloud_local/auth/in_memory_session_store.h"
#include "cloud_local/auth/sqlite_session_store.h"
#include "core/async/async_errors.h"

namespace quorvel::cloud_local {
namespace {

using namespace std::chrono_literals;
namespace codes = cloud::codes;
using testing::failureCode;
using testing::failureMessage;
using AuthState = std::optional<cloud::AuthUser>;

constexpr const char* kPassword = "hunter22";

// One server (accounts, hasher, tokens) and as many clients as a test needs.
class LocalAuthServiceTest : public ::testing::Test {
protected:
    struct Client {
        Reachability reachability;
        InMemorySessionStore sessions;
        std::unique_ptr<LocalAuthService> service;
    };

    LocalAuthServiceTest() { client_ = makeClient(); }

    std::unique_ptr<Client> makeClient() {
        auto client = std::make_unique<Client>();
        client->service = serviceFor(client->reachability, client->sessions);
        return client;
    }

    std::unique_ptr<LocalAuthService> serviceFor(Reachability& reachability, SessionStore& sessions) {
        return std::make_unique<LocalAuthService>(scheduler_, clock_, accounts_, hasher_, tokens_, reachability,
                                                  sessions);
    }

    LocalAuthService& auth() { return *client_->service; }

    template <class T>
    T await(const Future<T>& future) {
        scheduler_.runUntilIdle();
        EXPECT_TRUE(future.isReady());
        return future.value();
    }

    cloud::AuthUser signUp(LocalAuthService& service, const std::string& email,
                           const std::string& password = kPassword) {
        return await(service.signUpWithEmail(email, password));
    }

    // Collects every auth state event of one authStateChanges() stream.
    struct Recorder {
        std::vector<AuthState> events;
        Subscription subscription;
    };
    std::unique_ptr<Recorder> record(LocalAuthService& service) {
        auto recorder = std::make_unique<Recorder>();
        recorder->subscription =
            service.authStateChanges().listen([events = &recorder->events](const AuthState& state) {
                events->push_back(state);
            });
        return recorder;
    }

    ManualScheduler scheduler_;
    testing::SchedulerWallClock clock_{scheduler_};
    SqliteDatabase db_{std::string(SqliteDatabase::kInMemory)};
    AccountStore accounts_{db_};
    PasswordHasher hasher_{ScryptParameters::cheapForTests()};
    IdTokenService tokens_{accounts_, clock_, TokenKey::generate()};
    std::unique_ptr<Client> client_;
};

TEST_F(LocalAuthServiceTest, SignUpReportsTheHostedErrors) {
    signUp(auth(), "taken@example.com");
    await(auth().signOut());

    struct Row {
        const char* name;
        std::string email;
        std::string password;
        std::string_view code;  // empty: succeeds
    };
    const Row rows[] = {
        {"no at sign", "plainaddress", kPassword, codes::kInvalidEmail},
        {"no domain dot", "a@b", kPassword, codes::kInvalidEmail},
        {"empty", "", kPassword, codes::kInvalidEmail},
        {"bad email beats weak password", "a b@example.com", "1", codes::kInvalidEmail},
        {"five characters", "new1@example.com", "12345", codes::kWeakPassword},
        {"five two-byte characters", "new2@example.com", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
         codes::kWeakPassword},
        {"empty password", "new3@example.com", "", codes::kWeakPassword},
        {"six characters", "new4@example.com", "123456", ""},
        {"three emoji are six UTF-16 units", "new5@example.com", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80",
         ""},
        {"existing address", "taken@example.com", kPassword, codes::kEmailAlreadyInUse},
        {"existing address in other case and spacing", "  Taken@EXAMPLE.com ", kPassword, codes::kEmailAlreadyInUse},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(failureCode(scheduler_, auth().signUpWithEmail(row.email, row.password)), row.code) << row.name;
    }

    EXPECT_EQ(failureMessage(scheduler_, auth().signUpWithEmail("nope", kPassword)),
              "The email address is badly formatted.");
    EXPECT_EQ(failureMessage(scheduler_, auth().signUpWithEmail("x@example.com", "123")),
              "Password should be at least 6 characters");
    EXPECT_EQ(failureMessage(scheduler_, auth().signUpWithEmail("taken@example.com", kPassword)),
              "The email address is already in use by another account.");
}

TEST_F(LocalAuthServiceTest, SignUpCompletesLaterAndSignsIn) {
    const auto future = auth().signUpWithEmail("  Ada@Example.com", kPassword);
    EXPECT_FALSE(future.isReady()) << "never completes inside the call";
    EXPECT_FALSE(auth().currentUser().has_value());

    const cloud::AuthUser user = await(future);
    EXPECT_EQ(user.email, "ada@example.com");
    EXPECT_FALSE(user.isAnonymous);
    EXPECT_EQ(user.uid.size(), kUidLength);
    EXPECT_EQ(auth().currentUser(), user);
    EXPECT_EQ(auth().caller(), Caller::user(RequestAuth{user.uid, "ada@example.com", false, "password"}));

    const auto stored = accounts_.findByUid(user.uid);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->passwordHash.find(kPassword), std::string::npos);
    EXPECT_TRUE(hasher_.verify(kPassword, stored->passwordHash));
    const auto session = client_->sessions.load();
    ASSERT_TRUE(session.has_value());
    EXPECT_EQ(session->uid, user.uid);
}

TEST_F(LocalAuthServiceTest, SignInReportsTheHostedErrors) {
    const cloud::AuthUser ada = signUp(auth(), "ada@example.com");
    signUp(auth(), "off@example.com");
    accounts_.setDisabled(accounts_.findByEmail("off@example.com")->uid, true);
    await(auth().signOut());

    struct Row {
        const char* name;
        std::string email;
        std::string password;
        std::string_view code;
    };
    const Row rows[] = {
        {"malformed address", "ada@", kPassword, codes::kInvalidEmail},
        {"unknown address", "bob@example.com", kPassword, codes::kUserNotFound},
        {"wrong password", "ada@example.com", "hunter23", codes::kWrongPassword},
        {"disabled account", "off@example.com", kPassword, codes::kUserDisabled},
        {"disabled account, wrong password", "off@example.com", "nope-nope", codes::kWrongPassword},
        {"address in other case and spacing", " ADA@example.com\t", kPassword, ""},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(failureCode(scheduler_, auth().signInWithEmail(row.email, row.password)), row.code) << row.name;
    }
    EXPECT_EQ(auth().currentUser()->uid, ada.uid);
    EXPECT_EQ(failureMessage(scheduler_, auth().signInWithEmail("ada@example.com", "wrong-one")),
              "The password is invalid or the user does not have a password.");
    EXPECT_EQ(auth().currentUser()->uid, ada.uid) << "a failed sign-in leaves the signed-in user alone";
}

TEST_F(LocalAuthServiceTest, BlocksSignInAfterTooManyFailuresUntilTheWindowPasses) {
    const cloud::AuthUser ada = signUp(auth(), "ada@example.com");
    await(auth().signOut());
    for (int attempt = 1; attempt <= 5; ++attempt) {
        EXPECT_EQ(failureCode(scheduler_, auth().signInWithEmail("ada@example.com", "wrong-pass")),
                  codes::kWrongPassword)
            << attempt;
        scheduler_.advance(1min);
    }
    EXPECT_EQ(failureCode(scheduler_, auth().signInWithEmail("ada@example.com", "wrong-pass")),
              codes::kTooManyRequests);
    EXPECT_EQ(failureCode(scheduler_, auth().signInWithEmail("ada@example.com", kPassword)), codes::kTooManyRequests)
        << "even the right password waits for the window";

    scheduler_.advance(9min);  // 14 minutes after the first failure
    EXPECT_EQ(failureCode(scheduler_, auth().signInWithEmail("ada@example.com", kPassword)), codes::kTooManyRequests);
    scheduler_.advance(1min);
    EXPECT_EQ(failureCode(scheduler_, auth().signInWithEmail("ada@example.com", kPassword)), "");
    EXPECT_EQ(auth().currentUser()->uid, ada.uid);

    // A success clears the count: five more failures are needed before the next block.
    for (int attempt = 1; attempt <= 5; ++attempt) {
        EXPECT_EQ(failureCode(scheduler_, auth().signInWithEmail("ada@example.com", "wrong-pass")),
                  codes::kWrongPassword)
            << attempt;
    }
}

TEST_F(LocalAuthServiceTest, AuthStateGoesToEachNewListenerThenFollowsSignInAndOut) {
    const auto first = record(auth());
    scheduler_.runUntilIdle();
    EXPECT_EQ(first->events, std::vector<AuthState>{std::nullopt});

    const cloud::AuthUser ada = signUp(auth(), "ada@example.com");
    const auto second = record(auth());
    scheduler_.runUntilIdle();
    EXPECT_EQ(second->events, std::vector<AuthState>{ada});

    await(auth().signOut());
    await(auth().signOut());  // nobody signed in: no event
    const cloud::AuthUser guest = await(auth().signInAsGuest());
    EXPECT_EQ(first->events, (std::vector<AuthState>{std::nullopt, ada, std::nullopt, guest}));
    EXPECT_EQ(second->events, (std::vector<AuthState>{ada, std::nullopt, guest}));

    first->subscription.cancel();
    await(auth().signOut());
    EXPECT_EQ(first->events.size(), 4U);
    EXPECT_EQ(second->events.back(), std::nullopt);
}

TEST_F(LocalAuthServiceTest, GuestsAreAnonymousAndCannotSetAPassword) {
    const cloud::AuthUser guest = await(auth().signInAsGuest());
    EXPECT_TRUE(guest.isAnonymous);
    EXPECT_FALSE(guest.email.has_value());
    EXPECT_EQ(auth().caller().auth()->signInProvider, "anonymous");
    EXPECT_EQ(await(auth().signInAsGuest()).uid, guest.uid) << "a guest session continues";
    EXPECT_EQ(failureCode(scheduler_, auth().changePassword("longenough")), codes::kOperationNotAllowed);

    const cloud::IdToken token = await(auth().idToken());
    EXPECT_EQ(token.signInProvider, "anonymous");
    EXPECT_EQ(tokens_.verify(token.token)->uid, guest.uid);

    signUp(auth(), "ada@example.com");
    EXPECT_NE(await(auth().signInAsGuest()).uid, guest.uid) << "a new guest after an account";
}

TEST_F(LocalAuthServiceTest, ChangePasswordNeedsARecentSignInAndRevokesOlderTokens) {
    EXPECT_EQ(failureCode(scheduler_, auth().changePassword("longenough")), codes::kNoCurrentUser);

    const cloud::AuthUser ada = signUp(auth(), "ada@example.com");
    const cloud::IdToken before = await(auth().idToken());
    scheduler_.advance(4min);
    EXPECT_EQ(failureCode(scheduler_, auth().changePassword("short")), codes::kWeakPassword);
    EXPECT_EQ(failureCode(scheduler_, auth().changePassword("brand-new-pass")), "");

    EXPECT_FALSE(tokens_.verify(before.token).has_value()) << "tokens from before the change are revoked";
    const cloud::IdToken after = await(auth().idToken());
    EXPECT_NE(after.token, before.token);
    EXPECT_EQ(tokens_.verify(after.token)->uid, ada.uid);
    EXPECT_EQ(auth().currentUser()->uid, ada.uid) << "this client stays signed in";

    EXPECT_EQ(failureCode(scheduler_, auth().signInWithEmail("ada@example.com", kPassword)), codes::kWrongPassword);
    EXPECT_EQ(failureCode(scheduler_, auth().signInWithEmail("ada@example.com", "brand-new-pass")), "");

    scheduler_.advance(5min + 1s);
    EXPECT_EQ(failureCode(scheduler_, auth().changePassword("another-pass")), codes::kRequiresRecentLogin);
    EXPECT_EQ(failureMessage(scheduler_, auth().changePassword("another-pass")),
              "This operation is sensitive and requires recent authentication. Log in again before retrying this "
              "request.");
}

TEST_F(LocalAuthServiceTest, IdTokenIsCachedUntilFiveMinutesBeforeExpiry) {
    EXPECT_EQ(failureCode(scheduler_, auth().idToken()), codes::kNoCurrentUser);
    EXPECT_EQ(failureMessage(scheduler_, auth().idToken()), "No user currently signed in.");

    signUp(auth(), "ada@example.com");
    const cloud::IdToken first = await(auth().idToken());
    EXPECT_EQ(first.expiresAt - first.issuedAt, 1h);
    scheduler_.advance(54min);
    EXPECT_EQ(await(auth().idToken()), first);
    EXPECT_EQ(await(auth().idToken(false)), first);

    scheduler_.advance(1min + 1s);
    const cloud::IdToken second = await(auth().idToken());
    EXPECT_GT(second.issuedAt, first.issuedAt) << "within five minutes of expiry a new one is issued";

    scheduler_.advance(1s);
    const cloud::IdToken forced = await(auth().idToken(true));
    EXPECT_GT(forced.issuedAt, second.issuedAt);
    EXPECT_TRUE(tokens_.verify(forced.token).has_value());
}

TEST_F(LocalAuthServiceTest, RefreshEndsTheSessionOfADisabledOrDeletedAccount) {
    const cloud::AuthUser ada = signUp(auth(), "ada@example.com");
    const auto recorder = record(auth());
    await(auth().idToken());
    accounts_.setDisabled(ada.uid, true);
    EXPECT_EQ(failureCode(scheduler_, auth().idToken(true)), codes::kUserDisabled);
    EXPECT_FALSE(auth().currentUser().has_value());
    EXPECT_EQ(recorder->events, (std::vector<AuthState>{ada, std::nullopt}));
    EXPECT_FALSE(client_->sessions.load().has_value());

    accounts_.setDisabled(ada.uid, false);
    await(auth().signInWithEmail("ada@example.com", kPassword));
    accounts_.deleteAccount(ada.uid);
    EXPECT_EQ(failureCode(scheduler_, auth().idToken(true)), codes::kUserNotFound);
    EXPECT_FALSE(auth().currentUser().has_value());
}

TEST_F(LocalAuthServiceTest, UnreachableClientFailsLikeTheHostedClientOffline) {
    const cloud::AuthUser ada = signUp(auth(), "ada@example.com");
    const auto recorder = record(auth());
    client_->reachability.setUnreachable(true);

    const std::string network(codes::kNetworkRequestFailed);
    EXPECT_EQ(failureCode(scheduler_, auth().signUpWithEmail("bob@example.com", kPassword)), network);
    EXPECT_EQ(failureCode(scheduler_, auth().signInWithEmail("ada@example.com", kPassword)), network);
    EXPECT_EQ(failureCode(scheduler_, auth().signInAsGuest()), network);
    EXPECT_EQ(failureCode(scheduler_, auth().changePassword("brand-new-pass")), network);
    EXPECT_EQ(failureCode(scheduler_, auth().idToken()), network);
    EXPECT_EQ(failureMessage(scheduler_, auth().idToken()),
              "A network error (such as timeout, interrupted connection or unreachable host) has occurred.");
    EXPECT_FALSE(accounts_.findByEmail("bob@example.com").has_value());

    EXPECT_EQ(auth().currentUser(), ada);
    EXPECT_EQ(failureCode(scheduler_, auth().signOut()), "");
    EXPECT_FALSE(auth().currentUser().has_value());
    EXPECT_EQ(recorder->events, (std::vector<AuthState>{ada, std::nullopt}));

    client_->reachability.setUnreachable(false);
    EXPECT_EQ(failureCode(scheduler_, auth().signInWithEmail("ada@example.com", kPassword)), "");
}

TEST_F(LocalAuthServiceTest, ASecondServiceOverTheSameSessionStoreStaysSignedIn) {
    const cloud::AuthUser ada = signUp(auth(), "ada@example.com");
    client_->service.reset();

    client_->service = serviceFor(client_->reachability, client_->sessions);
    EXPECT_EQ(auth().currentUser(), ada);
    const auto recorder = record(auth());
    scheduler_.runUntilIdle();
    EXPECT_EQ(recorder->events, std::vector<AuthState>{ada});
    EXPECT_EQ(tokens_.verify(await(auth().idToken()).token)->uid, ada.uid);

    await(auth().signOut());
    client_->service = serviceFor(client_->reachability, client_->sessions);
    EXPECT_FALSE(auth().currentUser().has_value());
}

TEST_F(LocalAuthServiceTest, SessionsInTheServerDatabaseSurviveARestartPerClientName) {
    Reachability reachability;
    SqliteSessionStore laptopSessions(db_, "laptop");
    auto laptop = serviceFor(reachability, laptopSessions);
    const cloud::AuthUser ada = signUp(*laptop, "ada@example.com");
    laptop.reset();

    SqliteSessionStore restarted(db_, "laptop");
    SqliteSessionStore otherClient(db_, "tablet");
    EXPECT_EQ(serviceFor(reachability, restarted)->currentUser(), ada);
    EXPECT_FALSE(serviceFor(reachability, otherClient)->currentUser().has_value());

    // Nothing secret is kept with the session.
    auto row = db_.prepare("SELECT * FROM auth_sessions");
    ASSERT_TRUE(row.step());
    const std::string stored = row.columnText(0) + row.columnText(1) + row.columnText(2);
    EXPECT_EQ(stored.find(kPassword), std::string::npos);
    EXPECT_EQ(stored.find("scrypt"), std::string::npos);
}

TEST_F(LocalAuthServiceTest, PasswordChangeElsewhereEndsOtherSessions) {
    const auto tablet = makeClient();
    const cloud::AuthUser ada = signUp(auth(), "ada@example.com");
    await(tablet->service->signInWithEmail("ada@example.com", kPassword));
    await(auth().idToken());
    await(tablet->service->idToken());

    scheduler_.advance(1min);
    await(tablet->service->changePassword("brand-new-pass"));

    // The laptop's cached token still answers locally; a refresh finds the session revoked.
    EXPECT_EQ(failureCode(scheduler_, auth().idToken(true)), kUserTokenExpired);
    EXPECT_FALSE(auth().currentUser().has_value());
    EXPECT_EQ(tablet->service->currentUser(), ada);

    // A restart of a client whose session was revoked comes up signed out.
    await(auth().signInWithEmail("ada@example.com", "brand-new-pass"));
    scheduler_.advance(1min);
    await(tablet->service->changePassword("third-password"));
    client_->service = serviceFor(client_->reachability, client_->sessions);
    EXPECT_FALSE(auth().currentUser().has_value());
    EXPECT_FALSE(client_->sessions.load().has_value());
}

TEST_F(LocalAuthServiceTest, TwoClientsAsDifferentUsersOnOneAccountStore) {
    const auto tablet = makeClient();
    const cloud::AuthUser ada = signUp(auth(), "ada@example.com");
    const cloud::AuthUser bob = signUp(*tablet->service, "bob@example.com");

    EXPECT_EQ(auth().currentUser()->uid, ada.uid);
    EXPECT_EQ(tablet->service->currentUser()->uid, bob.uid);
    EXPECT_EQ(auth().caller().auth()->uid, ada.uid);
    EXPECT_EQ(tablet->service->caller().auth()->uid, bob.uid);
    EXPECT_EQ(tokens_.verify(await(auth().idToken()).token)->uid, ada.uid);
    EXPECT_EQ(tokens_.verify(await(tablet->service->idToken()).token)->uid, bob.uid);

    await(tablet->service->signOut());
    EXPECT_EQ(tablet->service->caller(), Caller::nobody());
    EXPECT_EQ(auth().currentUser()->uid, ada.uid);
}

TEST_F(LocalAuthServiceTest, PendingCallsBreakWhenTheServiceGoesAway) {
    EXPECT_TRUE(auth().hasInitializedApp());
    const auto pending = auth().signInAsGuest();
    client_->service.reset();
    scheduler_.runUntilIdle();
    ASSERT_TRUE(pending.isReady());
    EXPECT_THROW(pending.value(), BrokenPromise);
}

TEST_F(LocalAuthServiceTest, SignInUpgradesAHashMadeWithOlderParameters) {
    const cloud::AuthUser ada = signUp(auth(), "ada@example.com");
    accounts_.replacePasswordHash(ada.uid, PasswordHasher(ScryptParameters{32, 1, 1}).hash(kPassword));
    await(auth().signInWithEmail("ada@example.com", kPassword));
    const std::string upgraded = accounts_.findByUid(ada.uid)->passwordHash;
    EXPECT_EQ(PasswordHasher::parametersOf(upgraded), hasher_.parameters());
    EXPECT_TRUE(hasher_.verify(kPassword, upgraded));
}

}  // namespace
}  // namespace quorvel::cloud_local
