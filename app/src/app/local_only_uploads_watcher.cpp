#include "app/local_only_uploads_watcher.h"

#include <utility>

#include "app/app_providers.h"

namespace quorvel::app {

LocalOnlyUploadsWatcher::LocalOnlyUploadsWatcher(ProviderContainer& container, Discover discover)
    : discover_(std::move(discover)) {
    subscription_ = container.listen(
        signedInUserIdProvider,
        [this](const std::optional<std::optional<std::string>>&, const std::optional<std::string>& userId) {
            userChanged(userId);
        },
        FireImmediately::Yes);
}

void LocalOnlyUploadsWatcher::userChanged(const std::optional<std::string>& userId) {
    if (!userId || !discover_) {
        return;
    }
    try {
        discover_();
    } catch (...) {
        // The queue reports its own failures; the watcher keeps watching.
    }
}

}  // namespace quorvel::app
