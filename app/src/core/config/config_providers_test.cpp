// The providers as the application wires them: a container over a scheduler, with the boot's
// overrides.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/account_language/account_language_service_provider.h"
#include "core/async/manual_scheduler.h"
#include "core/config/config_providers.h"
#include "core/config/config_test_support.h"
#include "core/config/device_identity.h"
#include "core/config/fake_cloud_user_preferences.h"
#include "core/config/locale_providers.h"
#include "core/config/theme_mode_notifier.h"
#include "core/config/user_preferences_providers.h"
#include "core/preferences/fake_preferences_store.h"
#include "core/providers/provider_container.h"

namespace quorvel {
namespace {

using account_language::AccountLanguageService;
using testing_support::CapturedLog;
using testing_support::SteeredResources;

class ConfigProvidersTest : public ::testing::Test {
protected:
    std::vector<Override> overrides(bool withStore = true) {
        std::vector<Override> list{
            configSchedulerProvider.overrideWithValue(&scheduler),
            configLoggerProvider.overrideWithValue(&log.logger),
            deviceLocalesProvider.overrideWithValue({"eo", "sv_SE"}),
            localeResourcesProvider.overrideWithValue(LocaleResources{
                [this](std::string_view code) { return resources.isLoaded(code); },
                [this](std::string_view code) { return resources.load(code); },
            }),
            account_language::accountLanguageServiceProvider.overrideWithValue(std::make_shared<AccountLanguageService>(
                scheduler,
                [this](const std::string& name, const nlohmann::json& data) {
                    serverCalls.push_back(name + " " + data.dump());
                    return makeReadyFuture(scheduler, nlohmann::json::object());
                },
                [] { return true; }, log.logger)),
            userPreferencesSourcesProvider.overrideWithValue(UserPreferencesSources{
                [this] { return userId; },
                cloud,
            }),
        };
        if (withStore) {
            list.push_back(preferencesStoreProvider.overrideWith(
                [this](Ref&) { return makeReadyFuture(scheduler, storeHandle); }));
        }
        return list;
    }

    ManualScheduler scheduler;
    FakePreferencesStore store{scheduler};
    std::shared_ptr<PreferencesStore> storeHandle{std::shared_ptr<PreferencesStore>(), &store};
    SteeredResources resources{scheduler};
    CapturedLog log;
    std::vector<std::string> serverCalls;
    std::optional<std::string> userId;
    std::shared_ptr<FakeCloudUserPreferences> cloud = std::make_shared<FakeCloudUserPreferences>(scheduler);
};

TEST_F(ConfigProvidersTest, LocaleFollowsTheDeviceThenTheStoredChoice) {
    static_cast<void>(store.backing().setString("app_locale", "de"));
    ProviderContainer container(scheduler, overrides());
    std::vector<std::optional<AppLocale>> seen;
    ProviderSubscription listening = container.listen(
        localeNotifierProvider,
        [&](const auto&, const std::optional<AppLocale>& next) { seen.push_back(next); }, FireImmediately::Yes);

    scheduler.runUntilIdle();
    // The device's first app language, and the stored one, load.
    EXPECT_EQ(resources.requested, (std::vector<std::string>{"sv", "de", "de"}));
    resources.finish("sv");
    resources.finish("de");
    scheduler.runUntilIdle();

    EXPECT_EQ(seen, (std::vector<std::optional<AppLocale>>{std::nullopt, AppLocale{"de"}}));
    EXPECT_EQ(container.read(localeResourcesRevisionProvider), 2);
    EXPECT_TRUE(serverCalls.empty());
}

TEST_F(ConfigProvidersTest, BootLocaleOverridesTheStartAndChoicesReachTheAccount) {
    std::vector<Override> list = overrides();
    list.push_back(bootstrapLocaleProvider.overrideWithValue(AppLocale{"it"}));
    ProviderContainer container(scheduler, std::move(list));
    EXPECT_EQ(container.read(localeNotifierProvider), AppLocale{"it"});

    resources.loaded.insert("pt");
    static_cast<void>(container.read(localeNotifierProvider.notifier())->setLocale(AppLocale{"pt"}));
    EXPECT_EQ(container.read(localeNotifierProvider), AppLocale{"pt"});
    scheduler.runUntilIdle();
    EXPECT_EQ(store.backing().values().at("app_locale"), PreferenceValue(std::string("pt")));
    EXPECT_EQ(serverCalls, std::vector<std::string>{R"(recordAccountLanguage {"language":"pt","source":"settings"})"});
}

TEST_F(ConfigProvidersTest, WithoutAStoreThemeAndLocaleStillWork) {
    ProviderContainer container(scheduler, overrides(false));
    ProviderSubscription theme = container.listen(themeModeProvider, [](const auto&, const ThemeMode&) {});
    ProviderSubscription locale =
        container.listen(localeNotifierProvider, [](const auto&, const std::optional<AppLocale>&) {});
    scheduler.runUntilIdle();
    EXPECT_EQ(container.read(themeModeProvider), ThemeMode::system);

    static_cast<void>(container.read(themeModeProvider.notifier())->setThemeMode(ThemeMode::dark));
    resources.loaded.insert("fi");
    static_cast<void>(container.read(localeNotifierProvider.notifier())->setLocale(AppLocale{"fi"}));
    scheduler.runUntilIdle();
    EXPECT_EQ(container.read(themeModeProvider), ThemeMode::dark);
    EXPECT_EQ(container.read(localeNotifierProvider), AppLocale{"fi"});

    std::vector<std::string> messages;
    for (const std::string& entry : log.entries()) {
        messages.push_back(entry.substr(0, entry.find(" | ")));
    }
    EXPECT_EQ(messages, (std::vector<std::string>{"W Theme preference not read", "W Theme preference not saved",
                                                  "W Locale preference not saved"}));
}

TEST_F(ConfigProvidersTest, ThemeModeProviderReadsTheStoredMode) {
    static_cast<void>(store.backing().setInt("theme_mode", 2));
    ProviderContainer container(scheduler, overrides());
    EXPECT_EQ(container.read(themeModeProvider), ThemeMode::system);
    ProviderSubscription theme = container.listen(themeModeProvider, [](const auto&, const ThemeMode&) {});
    scheduler.runUntilIdle();
    EXPECT_EQ(container.read(themeModeProvider), ThemeMode::dark);
}

TEST_F(ConfigProvidersTest, UserPreferencesComeFromTheCloudWhileSignedInAndStopWithTheirListener) {
    userId = "u1";
    ProviderContainer container(scheduler, overrides());
    std::vector<UserPreferences> seen;
    ProviderSubscription listening =
        container.listen(userPreferencesProvider, [&](const auto&, const AsyncValue<UserPreferences>& next) {
            if (const UserPreferences* value = next.valueOrNull()) {
                seen.push_back(*value);
            }
        });
    cloud->snapshotStream().add(nlohmann::json{{"default_sort_order", "name_asc"}});
    scheduler.runUntilIdle();
    ASSERT_EQ(seen.size(), 1U);
    EXPECT_EQ(seen.front().defaultSortOrder, "name_asc");

    listening.cancel();
    scheduler.runUntilIdle();
    EXPECT_FALSE(container.exists(userPreferencesProvider));
    EXPECT_FALSE(cloud->snapshotStream().hasListeners());
}

TEST_F(ConfigProvidersTest, PreferenceChangesGoWhereThePreferencesComeFrom) {
    ProviderContainer container(scheduler, overrides());
    ProviderSubscription listening = container.listen(userPreferencesNotifierProvider,
                                                      [](const auto&, const UserPreferences&) {});
    scheduler.runUntilIdle();

    Future<void> local = container.read(userPreferencesNotifierProvider.notifier())->setDocumentsViewMode("grid");
    EXPECT_EQ(container.read(userPreferencesNotifierProvider).documentsViewMode, "grid");
    scheduler.runUntilIdle();
    EXPECT_TRUE(local.hasValue());
    EXPECT_EQ(store.backing().values().at("documents_view_mode"), PreferenceValue(std::string("grid")));
    EXPECT_TRUE(cloud->saved.empty());

    userId = "u1";
    Future<void> remote = container.read(userPreferencesNotifierProvider.notifier())->setShowVaulted(true);
    scheduler.runUntilIdle();
    EXPECT_TRUE(remote.hasValue());
    ASSERT_EQ(cloud->saved.size(), 1U);
    EXPECT_EQ(cloud->saved.front().first, "u1");
    EXPECT_EQ(cloud->saved.front().second, (nlohmann::json{{"show_vaulted", true}}));
    EXPECT_EQ(store.backing().values().count("show_vaulted"), 0U);
}

TEST_F(ConfigProvidersTest, DeviceIdentityWaitsForTheStore) {
    ProviderContainer container(scheduler, overrides());
    ProviderSubscription listening = container.listen(
        deviceIdentityProvider, [](const auto&, const AsyncValue<std::shared_ptr<DeviceIdentity>>&) {});
    scheduler.runUntilIdle();
    const AsyncValue<std::shared_ptr<DeviceIdentity>> identity = container.read(deviceIdentityProvider);
    ASSERT_TRUE(identity.hasValue());
    Future<std::string> id = identity.requireValue()->getDeviceId();
    scheduler.runUntilIdle();
    ASSERT_TRUE(id.hasValue());
    EXPECT_EQ(store.backing().values().at("pebblink_device_id"), PreferenceValue(id.value()));
}

}  // namespace
}  // namespace quorvel
