#pragma once

#include <string>

#include "core/async/future.h"
#include "core/links/external_link_policy.h"

namespace quorvel::review {

// How the review prompt reaches the stores: opening an address, and the platform's in-app store
// listing where there is one.
class ReviewStoreGateway {
public:
    virtual ~ReviewStoreGateway() = default;

    // True when the address opened. May fail instead of answering false.
    virtual Future<bool> openUrl(const std::string& url, links::LaunchMode mode) = 0;
    // Opens the application's page in the platform's store; fails when it cannot.
    virtual Future<void> openStoreListing() = 0;
};

}  // namespace quorvel::review
