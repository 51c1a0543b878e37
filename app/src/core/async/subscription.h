#pragma once

#include <functional>

namespace quorvel {

// Keeps a listener attached; cancels it when destroyed (or on cancel()). Move-only.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> canceller);
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept;
    // Cancels what this subscription held before taking over the other one.
    Subscription& operator=(Subscription&& other) noexcept;
    ~Subscription();

    // Idempotent; no more events reach the listener after this returns.
    void cancel();
    // Lets the listener live on for as long as its source does, without a handle.
    void detach() noexcept;
    // False once cancelled, detached, moved from or default-constructed.
    bool isAttached() const noexcept { return static_cast<bool>(canceller_); }

private:
    std::function<void()> canceller_;
};

}  // namespace quorvel
