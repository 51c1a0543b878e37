#include "core/config/device_identity.h"

#include <exception>
#include <utility>
#include <variant>

#include "core/async/task.h"
#include "core/config/config_providers.h"

namespace quorvel {

namespace {

Task<std::string> loadDeviceId(std::shared_ptr<PreferencesStore> store, RandomBytes random) {
    const std::string key(DeviceIdentity::kDeviceIdKey);
    const std::optional<PreferenceValue> stored = co_await store->get(key);
    if (stored) {
        if (const auto* text = std::get_if<std::string>(&*stored); text != nullptr && !text->empty()) {
            co_return *text;
        }
    }
    std::string created = randomUuidV4(random);
    bool saved = true;
    try {
        co_await store->setString(key, created);
    } catch (...) {
        saved = false;
    }
    if (!saved) {
        try {
            co_await store->remove(key);
        } catch (...) {
            // The error below is what the caller needs to know.
        }
        throw DeviceIdentityError();
    }
    co_return created;
}

}  // namespace

DeviceIdentity::DeviceIdentity(std::shared_ptr<PreferencesStore> store, Scheduler& scheduler, RandomBytes random)
    : store_(std::move(store)), scheduler_(scheduler), random_(std::move(random)) {}

Future<std::string> DeviceIdentity::getDeviceId() {
    if (!loading_ || loading_->hasFailed()) {
        loading_ = load();
    }
    return *loading_;
}

Future<std::string> DeviceIdentity::load() { return loadDeviceId(store_, random_).start(scheduler_); }

Future<std::shared_ptr<DeviceIdentity>> createDeviceIdentity(Ref& ref) {
    Scheduler* scheduler = ref.watch(configSchedulerProvider);
    return openPreferencesStore(ref, *scheduler).then([scheduler](const std::shared_ptr<PreferencesStore>& store) {
        return std::make_shared<DeviceIdentity>(store, *scheduler);
    });
}

}  // namespace quorvel
