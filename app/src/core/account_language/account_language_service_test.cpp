#include "core/account_language/account_language_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "cloud/backend_failure.h"
#include "cloud/fake_auth_port.h"
#include "core/account_language/account_language_service_provider.h"
#include "core/account_language/fake_callable_functions.h"
#include "core/async/manual_scheduler.h"
#include "core/logging/fake_wall_clock.h"
#include "core/providers/provider_container.h"
#include "shared/services/safe_firebase_auth.h"

namespace quorvel::account_language {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using namespace std::chrono_literals;

class AccountLanguageServiceTest : public ::testing::Test {
protected:
    bool settle(const Future<bool>& result) {
        scheduler.runUntilIdle();
        EXPECT_TRUE(result.hasValue());
        return result.value();
    }

    ManualScheduler scheduler;
    std::shared_ptr<FakeCallableFunctions> functions = std::make_shared<FakeCallableFunctions>(scheduler);
    bool signedIn = true;
    FakeWallClock wallClock{WallClock::TimePoint(1s)};
    AppLogBuffer ring{wallClock};
    std::ostringstream console;
    ConsoleLogger consoleLogger{console};
    AppLogger logger{ring, consoleLogger};
    AccountLanguageService service{scheduler, AccountLanguageService::callThrough(functions),
                                   [this] { return signedIn; }, logger};
};

TEST_F(AccountLanguageServiceTest, SendsTheSourceAndTheAppLanguage) {
    functions->answerWith({{"recorded", true}});
    EXPECT_TRUE(settle(service.recordLanguageSetting("pt_BR")));
    EXPECT_TRUE(settle(service.recordSignupLanguage("de-AT")));
    ASSERT_EQ(functions->calls().size(), 2u);
    EXPECT_EQ(functions->calls()[0].name, "recordAccountLanguage");
    EXPECT_EQ(functions->calls()[0].data, (nlohmann::json{{"source", "settings"}, {"language", "pt"}}));
    EXPECT_EQ(functions->calls()[1].data, (nlohmann::json{{"source", "signup"}, {"language", "de"}}));
}

TEST_F(AccountLanguageServiceTest, OnlyABooleanTrueCountsAsRecorded) {
    const std::pair<const char*, nlohmann::json> answers[] = {
        {"no recorded key", nlohmann::json::object()},
        {"recorded as text", {{"recorded", "true"}}},
        {"recorded false", {{"recorded", false}}},
        {"recorded as 1", {{"recorded", 1}}},
        {"not a map", nlohmann::json::array({true})},
        {"null", nullptr},
    };
    for (const auto& [name, answer] : answers) {
        SCOPED_TRACE(name);
        functions->answerWith(answer);
        EXPECT_FALSE(settle(service.recordLanguageSetting("fr")));
    }
    EXPECT_THAT(ring.recent(), IsEmpty());
}

TEST_F(AccountLanguageServiceTest, NothingIsSentWithoutALanguageOrAUser) {
    EXPECT_FALSE(settle(service.recordLanguageSetting("sw")));
    EXPECT_FALSE(settle(service.recordSignupLanguage("")));
    signedIn = false;
    EXPECT_FALSE(settle(service.recordLanguageSetting("de")));
    EXPECT_THAT(functions->calls(), IsEmpty());
    EXPECT_THAT(ring.recent(), IsEmpty());
}

TEST_F(AccountLanguageServiceTest, AServerErrorLogsOnlyItsTypeName) {
    functions->failWith(std::make_exception_ptr(
        cloud::CallableFailure("internal", "user anna@example.org has no profile")));
    EXPECT_FALSE(settle(service.recordLanguageSetting("de")));
    ASSERT_EQ(ring.recent().size(), 1u);
    EXPECT_THAT(ring.recent()[0], HasSubstr("W Account language not recorded: CallableFailure"));
    EXPECT_THAT(ring.recent()[0], Not(HasSubstr("anna")));
}

TEST(AccountLanguageProviderTest, TheDefaultServiceSendsNothingWithoutABackend) {
    ManualScheduler scheduler;
    ProviderContainer container({accountLanguageSchedulerProvider.overrideWithValue(&scheduler)});
    auto service = container.read(accountLanguageServiceProvider);
    const auto result = service->recordLanguageSetting("de");
    scheduler.runUntilIdle();
    EXPECT_FALSE(result.value());

    ProviderContainer bare;
    EXPECT_THROW(bare.read(accountLanguageServiceProvider), std::logic_error);
}

TEST(AccountLanguageProviderTest, TheDefaultUserCheckAsksTheBackendsAuthentication) {
    auto auth = std::make_shared<cloud::FakeAuthPort>();
    SafeFirebaseAuth::attach(auth);
    EXPECT_FALSE(AccountLanguageService::signedInUserExists());
    auth->setAppInitialized(true);
    cloud::AuthUser user;
    user.uid = "uid-1";
    auth->signIn(user);
    EXPECT_TRUE(AccountLanguageService::signedInUserExists());
    auth->setFailing(true);
    EXPECT_FALSE(AccountLanguageService::signedInUserExists());
    SafeFirebaseAuth::detach();
}

}  // namespace
}  // namespace quorvel::account_language
