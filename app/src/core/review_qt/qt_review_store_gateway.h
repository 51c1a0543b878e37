#pragma once

#include "core/async/scheduler.h"
#include "core/review/review_store_gateway.h"

namespace quorvel::review_qt {

// Opens review addresses with the desktop's handler for them. This desktop has no app store of
// the application, so the store listing always fails.
class QtReviewStoreGateway final : public review::ReviewStoreGateway {
public:
    // The scheduler must outlive the gateway.
    explicit QtReviewStoreGateway(Scheduler& scheduler) : scheduler_(scheduler) {}

    Future<bool> openUrl(const std::string& url, links::LaunchMode mode) override;
    Future<void> openStoreListing() override;

private:
    Scheduler& scheduler_;
};

}  // namespace quorvel::review_qt
