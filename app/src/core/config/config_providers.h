#pragma once

// What the preference, theme and identity providers need from the application: the UI
// scheduler, the opened preferences store, the device's languages and the logger. The boot
// overrides the first two.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/locale/device_locales.h"
#include "core/logging/app_logger.h"
#include "core/preferences/preferences_store.h"
#include "core/providers/future_provider.h"
#include "core/providers/provider.h"

namespace quorvel {

// The UI thread's scheduler, which asynchronous work of these providers completes on.
inline const auto configSchedulerProvider = Provider<Scheduler*>("configSchedulerProvider", [](Ref&) -> Scheduler* {
    throw std::logic_error("configSchedulerProvider must be overridden with the UI scheduler");
});

// The user's preferences store, once it is open. Without an override it fails, and every
// reader here falls back as if the store could not be read.
inline const auto preferencesStoreProvider = FutureProvider<std::shared_ptr<PreferencesStore>>(
    "preferencesStoreProvider", [](Ref&) -> Future<std::shared_ptr<PreferencesStore>> {
        throw std::logic_error("preferencesStoreProvider must be overridden with the preferences store");
    });

// The device's interface languages, most preferred first.
inline const auto deviceLocalesProvider =
    Provider<std::vector<std::string>>("deviceLocalesProvider", [](Ref&) { return systemDeviceLocales(); });

// Where warnings of these providers go; tests give a logger of their own.
inline const auto configLoggerProvider =
    Provider<AppLogger*>("configLoggerProvider", [](Ref&) { return &AppLogger::shared(); });

// The opened store through `ref`, as a future that fails when the store cannot be had (also
// when the provider failed to build).
Future<std::shared_ptr<PreferencesStore>> openPreferencesStore(const Ref& ref, Scheduler& scheduler);

}  // namespace quorvel
