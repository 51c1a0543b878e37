#include "core/config/locale_notifier.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/async/manual_scheduler.h"
#include "core/config/config_test_support.h"
#include "core/preferences/fake_preferences_store.h"

namespace quorvel {
namespace {

using std::chrono::seconds;
using testing_support::CapturedLog;
using testing_support::SteeredResources;

class LocaleNotifierTest : public ::testing::Test {
protected:
    std::shared_ptr<LocaleNotifier> create(std::optional<AppLocale> bootLocale = std::nullopt) {
        LocaleNotifier::Dependencies deps;
        deps.scheduler = &scheduler;
        deps.bootLocale = std::move(bootLocale);
        deps.readPersisted = [this] {
            ++persistedReads;
            return persisted.future();
        };
        deps.openStore = [this] { return makeReadyFuture(scheduler, storeHandle); };
        deps.resourcesLoaded = [this](std::string_view code) { return resources.isLoaded(code); };
        deps.loadResources = [this](std::string_view code) { return resources.load(code); };
        deps.resourcesRevised = [this] { ++revision; };
        deps.deviceLanguageCode = [] { return std::string("fr"); };
        deps.recordLanguageSetting = [this](const std::string& code) { recorded.push_back(code); };
        deps.logger = &log.logger;
        return LocaleNotifier::create(std::move(deps));
    }

    std::optional<std::string> storedChoice() {
        const auto& values = store.backing().values();
        const auto found = values.find("app_locale");
        if (found == values.end()) {
            return std::nullopt;
        }
        return std::get<std::string>(found->second);
    }

    ManualScheduler scheduler;
    FakePreferencesStore store{scheduler};
    std::shared_ptr<PreferencesStore> storeHandle{std::shared_ptr<PreferencesStore>(), &store};
    Promise<std::optional<AppLocale>> persisted{scheduler};
    SteeredResources resources{scheduler};
    CapturedLog log;
    int persistedReads = 0;
    int revision = 0;
    std::vector<std::string> recorded;
};

TEST_F(LocaleNotifierTest, BootLocaleIsTheChoiceAndLoadsItsTexts) {
    auto notifier = create(AppLocale{"de"});
    EXPECT_EQ(notifier->locale(), AppLocale{"de"});
    EXPECT_EQ(persistedReads, 0);
    EXPECT_EQ(resources.requested, std::vector<std::string>{"de"});

    ASSERT_TRUE(resources.finish("de"));
    scheduler.runUntilIdle();
    EXPECT_EQ(revision, 1);

    // The boot choice counts as made: a late stored value has nobody to replace.
    persisted.setValue(AppLocale{"it"});
    scheduler.runUntilIdle();
    EXPECT_EQ(notifier->locale(), AppLocale{"de"});
}

TEST_F(LocaleNotifierTest, WithoutBootLocaleFollowsTheDeviceUntilTheStoredChoiceArrives) {
    auto notifier = create();
    EXPECT_EQ(notifier->locale(), std::nullopt);
    EXPECT_EQ(resources.requested, std::vector<std::string>{"fr"});
    EXPECT_EQ(persistedReads, 1);

    persisted.setValue(AppLocale{"de"});
    scheduler.runUntilIdle();
    // Shown only once its texts are in.
    EXPECT_EQ(notifier->locale(), std::nullopt);
    ASSERT_TRUE(resources.finish("de"));
    scheduler.runUntilIdle();
    EXPECT_EQ(notifier->locale(), AppLocale{"de"});
    EXPECT_EQ(revision, 1);
    // Taking the stored choice stores and records nothing.
    EXPECT_TRUE(recorded.empty());
    EXPECT_EQ(store.callCount(PreferencesOperation::Set), 0U);
}

TEST_F(LocaleNotifierTest, StoredChoiceWaitsAtMostSixSecondsForItsTexts) {
    auto notifier = create();
    persisted.setValue(AppLocale{"ja"});
    scheduler.runUntilIdle();
    scheduler.advance(seconds(6) - std::chrono::milliseconds(1));
    EXPECT_EQ(notifier->locale(), std::nullopt);
    scheduler.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(notifier->locale(), AppLocale{"ja"});
}

TEST_F(LocaleNotifierTest, StoredChoiceNeverReplacesAChoiceMadeBeforeItArrived) {
    auto notifier = create();
    resources.loaded.insert("sv");
    static_cast<void>(notifier->setLocale(AppLocale{"sv"}));
    persisted.setValue(AppLocale{"pl"});
    scheduler.runUntilIdle();
    EXPECT_EQ(resources.requested, std::vector<std::string>{"fr"});
    EXPECT_EQ(notifier->locale(), AppLocale{"sv"});
}

TEST_F(LocaleNotifierTest, StoredChoiceNeverReplacesAChoiceMadeWhileItsTextsLoaded) {
    auto notifier = create();
    persisted.setValue(AppLocale{"pl"});
    scheduler.runUntilIdle();
    resources.loaded.insert("sv");
    static_cast<void>(notifier->setLocale(AppLocale{"sv"}));
    ASSERT_TRUE(resources.finish("pl"));
    scheduler.runAll();
    EXPECT_EQ(notifier->locale(), AppLocale{"sv"});
}

TEST_F(LocaleNotifierTest, ChoiceWithLoadedTextsAppliesAtOnceStoresAndRecords) {
    auto notifier = create();
    resources.loaded.insert("de");
    Future<void> done = notifier->setLocale(AppLocale{"de"});
    EXPECT_EQ(notifier->locale(), AppLocale{"de"});
    scheduler.runUntilIdle();
    EXPECT_TRUE(done.hasValue());
    EXPECT_EQ(storedChoice(), "de");
    EXPECT_EQ(recorded, std::vector<std::string>{"de"});
}

TEST_F(LocaleNotifierTest, ChoiceIsStoredUnderItsCanonicalCode) {
    auto notifier = create();
    resources.loaded.insert("id");
    resources.loaded.insert("he");
    static_cast<void>(notifier->setLocale(AppLocale{"in"}));
    scheduler.runUntilIdle();
    EXPECT_EQ(storedChoice(), "id");
    static_cast<void>(notifier->setLocale(AppLocale{"iw"}));
    scheduler.runUntilIdle();
    EXPECT_EQ(storedChoice(), "he");
    EXPECT_EQ(recorded, (std::vector<std::string>{"id", "he"}));
}

TEST_F(LocaleNotifierTest, ChoiceWaitsForItsTextsAndANewerChoiceWins) {
    auto notifier = create();
    Future<void> first = notifier->setLocale(AppLocale{"ko"});
    scheduler.runUntilIdle();
    EXPECT_EQ(notifier->locale(), std::nullopt);

    resources.loaded.insert("nl");
    Future<void> second = notifier->setLocale(AppLocale{"nl"});
    EXPECT_EQ(notifier->locale(), AppLocale{"nl"});

    ASSERT_TRUE(resources.finish("ko"));
    scheduler.runUntilIdle();
    EXPECT_TRUE(first.hasValue());
    EXPECT_TRUE(second.hasValue());
    EXPECT_EQ(notifier->locale(), AppLocale{"nl"});
    EXPECT_EQ(storedChoice(), "nl");
    EXPECT_EQ(recorded, std::vector<std::string>{"nl"});
    // The ko texts still came in anew.
    EXPECT_EQ(revision, 1);
}

TEST_F(LocaleNotifierTest, ChoiceIsShownAfterSixSecondsWhenItsTextsHang) {
    auto notifier = create();
    Future<void> done = notifier->setLocale(AppLocale{"th"});
    scheduler.advance(seconds(6));
    EXPECT_EQ(notifier->locale(), AppLocale{"th"});
    scheduler.runUntilIdle();
    EXPECT_TRUE(done.hasValue());
    EXPECT_EQ(storedChoice(), "th");
    EXPECT_EQ(revision, 0);
}

TEST_F(LocaleNotifierTest, FailedStoreIsLoggedAndTheChoiceStays) {
    auto notifier = create();
    resources.loaded.insert("es");
    store.setBehaviour(PreferencesOperation::Set, FakeBehaviour::Fail);
    Future<void> done = notifier->setLocale(AppLocale{"es"});
    scheduler.runUntilIdle();
    EXPECT_TRUE(done.hasValue());
    EXPECT_EQ(notifier->locale(), AppLocale{"es"});
    ASSERT_EQ(log.entries().size(), 1U);
    EXPECT_EQ(log.entries().front().rfind("W Locale preference not saved", 0), 0U) << log.entries().front();
}

TEST_F(LocaleNotifierTest, WorkFinishingAfterTheNotifierIsGoneChangesNothing) {
    auto notifier = create();
    Future<void> done = notifier->setLocale(AppLocale{"vi"});
    notifier.reset();
    resources.finish("vi");
    persisted.setValue(AppLocale{"cs"});
    scheduler.runAll();
    EXPECT_TRUE(done.hasValue());
    EXPECT_FALSE(storedChoice().has_value());
    EXPECT_TRUE(recorded.empty());
}

}  // namespace
}  // namespace quorvel
