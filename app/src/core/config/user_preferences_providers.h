#pragma once

// The user's document-library preferences in the provider container: from the cloud while a
// user is signed in, else from the device.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/async/future.h"
#include "core/async/stream.h"
#include "core/config/user_preferences.h"
#include "core/config/user_preferences_feed.h"
#include "core/preferences/preference_value.h"
#include "core/providers/notifier.h"
#include "core/providers/notifier_provider.h"
#include "core/providers/provider.h"
#include "core/providers/stream_provider.h"

namespace quorvel {

// Where the preferences come from: the signed-in user's id and the cloud document. By default
// the user of SafeFirebaseAuth and no cloud port (the backend adapter overrides it), so until
// then the device's preferences apply.
struct UserPreferencesSources {
    std::function<std::optional<std::string>()> signedInUserId;
    std::shared_ptr<CloudUserPreferencesPort> cloud;
};
UserPreferencesSources defaultUserPreferencesSources(Ref& ref);
inline const auto userPreferencesSourcesProvider =
    Provider<UserPreferencesSources>("userPreferencesSourcesProvider", defaultUserPreferencesSources);

// The stream behind userPreferencesProvider (UserPreferencesFeed over the sources, the device
// store of preferencesStoreProvider); it ends when the provider is disposed.
Stream<UserPreferences> userPreferences(Ref& ref);

// Auto-disposing: the latest preferences.
inline const auto userPreferencesProvider =
    StreamProvider<UserPreferences>("userPreferencesProvider", userPreferences, autoDispose());

// The preferences as screens change them: follows userPreferencesProvider (the defaults until
// its first value) and writes each change where the preferences come from: the cloud document
// while a user is signed in, else the device store.
class UserPreferencesNotifier : public Notifier<UserPreferences> {
public:
    // Each applies the change at once; the future fails when it could not be stored.
    Future<void> setShowVaulted(bool showVaulted);
    Future<void> setDocumentsViewMode(std::string viewMode);
    Future<void> setDefaultSortOrder(std::string sortOrder);

protected:
    UserPreferences build() override;

private:
    Future<void> store(UserPreferences next, const char* key, PreferenceValue value);
};

// Auto-disposing.
inline const auto userPreferencesNotifierProvider =
    NotifierProvider<UserPreferencesNotifier>("userPreferencesNotifierProvider", autoDispose());

}  // namespace quorvel
