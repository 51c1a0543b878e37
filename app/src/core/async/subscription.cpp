#include "core/async/subscription.h"

#include <utility>

namespace quorvel {

Subscription::Subscription(std::function<void()> canceller) : canceller_(std::move(canceller)) {}

Subscription::Subscription(Subscription&& other) noexcept : canceller_(std::exchange(other.canceller_, nullptr)) {}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        cancel();
        canceller_ = std::exchange(other.canceller_, nullptr);
    }
    return *this;
}

Subscription::~Subscription() {
    cancel();
}

void Subscription::cancel() {
    if (auto canceller = std::exchange(canceller_, nullptr)) {
        canceller();
    }
}

void Subscription::detach() noexcept {
    canceller_ = nullptr;
}

}  // namespace quorvel
