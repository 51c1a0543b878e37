#pragma once

#include <memory>

namespace quorvel {

namespace detail {
struct ListenerNode;
}  // namespace detail

// Keeps a listener registered by ProviderContainer::listen; cancels it when destroyed or on
// cancel(). Move-only. Safe to outlive the container (it then does nothing). Cancelling may
// dispose an auto-dispose provider, whose dispose callbacks must not throw when this happens in
// the destructor.
class [[nodiscard]] ProviderSubscription {
public:
    ProviderSubscription() = default;
    explicit ProviderSubscription(std::weak_ptr<detail::ListenerNode> node);
    ProviderSubscription(const ProviderSubscription&) = delete;
    ProviderSubscription& operator=(const ProviderSubscription&) = delete;
    ProviderSubscription(ProviderSubscription&& other) noexcept = default;
    ProviderSubscription& operator=(ProviderSubscription&& other);
    ~ProviderSubscription();

    // Idempotent; the listener is not called any more once this returns.
    void cancel();
    // False once cancelled, moved from, or when the provider's state was disposed.
    bool isActive() const;

private:
    std::weak_ptr<detail::ListenerNode> node_;
};

}  // namespace quorvel
