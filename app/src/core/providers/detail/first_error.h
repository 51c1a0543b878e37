#pragma once

#include <exception>
#include <utility>

namespace quorvel::detail {

// Runs callbacks that must all run (listeners, dispose callbacks) and keeps the first exception
// one of them threw, to rethrow once all are done.
class FirstError {
public:
    template <class F>
    void run(F&& fn) noexcept {
        try {
            std::forward<F>(fn)();
        } catch (...) {
            if (!first_) {
                first_ = std::current_exception();
            }
        }
    }

    void rethrow() const {
        if (first_) {
            std::rethrow_exception(first_);
        }
    }

private:
    std::exception_ptr first_;
};

}  // namespace quorvel::detail
