#pragma once

#include "core/async/future.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace quorvel {

namespace detail {

template <class T>
using WhenAllValue = std::conditional_t<std::is_void_v<T>, void, std::vector<ValueParam<T>>>;

}  // namespace detail

// Completes when every future has: with their values in the order given (Future<void> for
// void futures). The first failure fails the whole at once; later outcomes are ignored. An
// empty list gives a ready future.
template <class T>
Future<detail::WhenAllValue<T>> whenAll(Scheduler& scheduler, std::vector<Future<T>> futures) {
    using Value = detail::WhenAllValue<T>;
    struct Gather {
        Gather(Scheduler& s, std::size_t count) : promise(s), values(count), remaining(count) {}
        Promise<Value> promise;
        std::vector<std::optional<detail::ValueParam<T>>> values;
        std::size_t remaining;
    };
    auto gather = std::make_shared<Gather>(scheduler, futures.size());
    Future<Value> result = gather->promise.future();
    if (futures.empty()) {
        if constexpr (std::is_void_v<T>) {
            gather->promise.setValue();
        } else {
            gather->promise.setValue({});
        }
        return result;
    }
    for (std::size_t i = 0; i < futures.size(); ++i) {
        futures[i].onComplete([gather, i](const Outcome<T>& outcome) {
            if (gather->promise.isCompleted()) {
                return;
            }
            if (!outcome.ok()) {
                gather->promise.setException(outcome.failure());
                return;
            }
            if constexpr (!std::is_void_v<T>) {
                gather->values[i].emplace(outcome.value());
            } else {
                static_cast<void>(i);  // void futures carry nothing to store
            }
            if (--gather->remaining > 0) {
                return;
            }
            if constexpr (std::is_void_v<T>) {
                gather->promise.setValue();
            } else {
                Value all;
                all.reserve(gather->values.size());
                for (auto& value : gather->values) {
                    all.push_back(std::move(*value));
                }
                gather->promise.setValue(std::move(all));
            }
        });
    }
    return result;
}

// As above, taking the scheduler from the first future; an empty list throws
// std::invalid_argument (there is no scheduler to complete on: pass one explicitly).
template <class T>
Future<detail::WhenAllValue<T>> whenAll(std::vector<Future<T>> futures) {
    if (futures.empty()) {
        throw std::invalid_argument("whenAll: empty list without a scheduler");
    }
    Scheduler& scheduler = futures.front().scheduler();
    return whenAll(scheduler, std::move(futures));
}

namespace detail {

template <class... Ts>
struct TupleGather {
    TupleGather(Scheduler& s) : promise(s) {}
    Promise<std::tuple<Ts...>> promise;
    std::tuple<std::optional<Ts>...> values;
    std::size_t remaining = sizeof...(Ts);
};

template <std::size_t I, class... Ts>
void gatherInto(const std::shared_ptr<TupleGather<Ts...>>& gather,
                const Future<std::tuple_element_t<I, std::tuple<Ts...>>>& future) {
    using V = std::tuple_element_t<I, std::tuple<Ts...>>;
    future.onComplete([gather](const Outcome<V>& outcome) {
        if (gather->promise.isCompleted()) {
            return;
        }
        if (!outcome.ok()) {
            gather->promise.setException(outcome.failure());
            return;
        }
        std::get<I>(gather->values).emplace(outcome.value());
        if (--gather->remaining == 0) {
            gather->promise.setValue(std::apply(
                [](auto&... value) { return std::tuple<Ts...>(std::move(*value)...); }, gather->values));
        }
    });
}

}  // namespace detail

// Heterogeneous form: whenAll(futureA, futureB[, ...]) gives Future<std::tuple<A, B, ...>>,
// failing on the first failure. Void futures are not accepted here.
template <class... Ts>
    requires(sizeof...(Ts) >= 2 && (!std::is_void_v<Ts> && ...))
Future<std::tuple<Ts...>> whenAll(const Future<Ts>&... futures) {
    Scheduler& scheduler = std::get<0>(std::tie(futures...)).scheduler();
    auto gather = std::make_shared<detail::TupleGather<Ts...>>(scheduler);
    Future<std::tuple<Ts...>> result = gather->promise.future();
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (detail::gatherInto<I, Ts...>(gather, futures), ...);
    }(std::index_sequence_for<Ts...>{});
    return result;
}

}  // namespace quorvel
