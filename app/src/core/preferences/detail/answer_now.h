#pragma once

#include "core/async/future.h"

#include <exception>
#include <type_traits>

namespace quorvel::detail {

// Runs a synchronous store operation now and wraps its result, or what it threw, in a ready
// future, for the stores whose backend answers at once.
template <class F>
auto answerNow(Scheduler& scheduler, F&& operation) {
    using T = std::invoke_result_t<F&>;
    try {
        if constexpr (std::is_void_v<T>) {
            operation();
            return makeReadyFuture(scheduler);
        } else {
            return makeReadyFuture<T>(scheduler, operation());
        }
    } catch (...) {
        return makeFailedFuture<T>(scheduler, std::current_exception());
    }
}

}  // namespace quorvel::detail
