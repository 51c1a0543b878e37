#include "core/config/config_providers.h"

#include <exception>

namespace quorvel {

Future<std::shared_ptr<PreferencesStore>> openPreferencesStore(const Ref& ref, Scheduler& scheduler) {
    try {
        return ref.read(preferencesStoreProvider.future()).then([](const std::shared_ptr<PreferencesStore>& store) {
            if (!store) {
                throw std::logic_error("preferencesStoreProvider gave no store");
            }
            return store;
        });
    } catch (...) {
        return makeFailedFuture<std::shared_ptr<PreferencesStore>>(scheduler, std::current_exception());
    }
}

}  // namespace quorvel
