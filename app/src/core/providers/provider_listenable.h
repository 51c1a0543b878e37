#pragma once

#include <concepts>
#include <exception>
#include <functional>
#include <optional>

namespace quorvel {

namespace detail {
template <class S>
class ProviderOf;
}  // namespace detail

// What read/watch/listen accept: a provider (its whole state) or a view of one, such as
// `notifier()` or `future()`, that projects the provider's state to one part of it. Views are
// compared on their projected value, so watching `counterProvider.notifier()` does not rebuild
// when only the counter changes.
template <class L>
concept Listenable = requires(const L& listenable, const typename L::State& state) {
    typename L::Value;
    { L::kWholeState } -> std::convertible_to<bool>;
    { listenable.source() } -> std::convertible_to<const detail::ProviderOf<typename L::State>&>;
    { listenable.project(state) } -> std::convertible_to<typename L::Value>;
};

// previous is empty for the first value and after an error.
template <class V>
using ListenCallback = std::function<void(const std::optional<V>& previous, const V& next)>;
using ErrorCallback = std::function<void(std::exception_ptr error)>;

enum class FireImmediately { No, Yes };

namespace detail {

// Values without operator== never count as equal: every new one is a change.
template <class V>
bool valuesEqual(const V& a, const V& b) {
    if constexpr (std::equality_comparable<V>) {
        return a == b;
    } else {
        return false;
    }
}

}  // namespace detail
}  // namespace quorvel
