#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/config/random_uuid.h"
#include "core/preferences/preferences_store.h"
#include "core/providers/future_provider.h"

namespace quorvel {

// Storing a new device id failed; the half-written entry was removed.
class DeviceIdentityError : public std::runtime_error {
public:
    DeviceIdentityError() : std::runtime_error("Failed to persist the Pebblink device ID.") {}
};

// This installation's stable identity: a random UUID created on first use and kept in the
// preferences store. Use on the scheduler's thread.
class DeviceIdentity {
public:
    static constexpr std::string_view kDeviceIdKey = "pebblink_device_id";

    // The store and the scheduler must outlive the identity and its calls.
    DeviceIdentity(std::shared_ptr<PreferencesStore> store, Scheduler& scheduler,
                   RandomBytes random = systemRandomBytes);

    // The device id: the stored one, else a new random UUID (version 4) that is stored first.
    // A stored value that is not a non-empty text counts as none. Requests while a load runs
    // share it. When storing fails the key is removed and the future fails with
    // DeviceIdentityError; the next request tries again. Reading failures pass on.
    Future<std::string> getDeviceId();

private:
    Future<std::string> load();

    std::shared_ptr<PreferencesStore> store_;
    Scheduler& scheduler_;
    RandomBytes random_;
    std::optional<Future<std::string>> loading_;
};

// The identity over the preferences store, once the store is open.
Future<std::shared_ptr<DeviceIdentity>> createDeviceIdentity(Ref& ref);
inline const auto deviceIdentityProvider =
    FutureProvider<std::shared_ptr<DeviceIdentity>>("deviceIdentityProvider", createDeviceIdentity);

}  // namespace quorvel
