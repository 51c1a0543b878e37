#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace quorvel::detail {

// std::function (and therefore Scheduler::Callback) needs copyable targets; this wraps any
// callable, move-only ones included, in a copyable handle that shares the one instance.
template <class F>
auto sharedCallable(F&& fn) {
    auto shared = std::make_shared<std::decay_t<F>>(std::forward<F>(fn));
    return [shared](auto&&... args) -> decltype(auto) {
        return std::invoke(*shared, std::forward<decltype(args)>(args)...);
    };
}

}  // namespace quorvel::detail
