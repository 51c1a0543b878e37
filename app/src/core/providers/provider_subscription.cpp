#include "core/providers/provider_subscription.h"

#include "core/providers/detail/element_base.h"

#include <utility>

namespace quorvel {

ProviderSubscription::ProviderSubscription(std::weak_ptr<detail::ListenerNode> node) : node_(std::move(node)) {}

ProviderSubscription& ProviderSubscription::operator=(ProviderSubscription&& other) {
    if (this != &other) {
        cancel();
        node_ = std::move(other.node_);
    }
    return *this;
}

ProviderSubscription::~ProviderSubscription() {
    cancel();
}

void ProviderSubscription::cancel() {
    const auto node = std::exchange(node_, {}).lock();
    if (!node || node->cancelled) {
        return;
    }
    node->cancelled = true;
    if (const auto element = node->element.lock()) {
        element->cancelListener(*node);
    }
}

bool ProviderSubscription::isActive() const {
    const auto node = node_.lock();
    return node && !node->cancelled;
}

}  // namespace quorvel
