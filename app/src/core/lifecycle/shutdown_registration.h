#pragma once

#include <functional>

namespace quorvel {

// Keeps one participant or exit guard registered with the shutdown coordinator. cancel() removes
// it the first time and does nothing afterwards. Going out of scope cancels too: the registered
// action usually points into its owner, which must not be called once it is gone.
class [[nodiscard]] ShutdownRegistration {
public:
    ShutdownRegistration() = default;
    explicit ShutdownRegistration(std::function<void()> remove) : remove_(std::move(remove)) {}
    ShutdownRegistration(const ShutdownRegistration&) = delete;
    ShutdownRegistration& operator=(const ShutdownRegistration&) = delete;
    ShutdownRegistration(ShutdownRegistration&& other) noexcept : remove_(std::move(other.remove_)) {
        other.remove_ = nullptr;
    }
    ShutdownRegistration& operator=(ShutdownRegistration&& other) noexcept {
        if (this != &other) {
            cancel();
            remove_ = std::move(other.remove_);
            other.remove_ = nullptr;
        }
        return *this;
    }
    ~ShutdownRegistration() { cancel(); }

    void cancel() noexcept {
        auto remove = std::move(remove_);
        remove_ = nullptr;
        if (remove) {
            remove();
        }
    }

    bool active() const noexcept { return static_cast<bool>(remove_); }

private:
    std::function<void()> remove_;
};

}  // namespace quorvel
