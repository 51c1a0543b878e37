#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/providers/provider_container.h"
#include "core/providers/provider_subscription.h"

namespace quorvel::app {

// Queues the uploads of documents that exist only on this device: each time a user id appears
// or changes (signing in, switching users) it runs the discovery once; without a user it does
// nothing. Lives as long as the application.
class LocalOnlyUploadsWatcher {
public:
    // Finds the signed-in user's local-only documents and queues them
    // (OfflineQueueService::discoverLocalOnlyDocuments); its failures are its own.
    using Discover = std::function<void()>;

    // Follows signedInUserIdProvider in `container`, which must outlive the watcher.
    LocalOnlyUploadsWatcher(ProviderContainer& container, Discover discover);

private:
    void userChanged(const std::optional<std::string>& userId);

    Discover discover_;
    ProviderSubscription subscription_;
};

}  // namespace quorvel::app
