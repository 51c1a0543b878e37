#pragma once

#include "core/async/failure.h"

#include <concepts>
#include <functional>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>

namespace quorvel {

// Tags that build a Result: `Result<int> r = Ok(3);`, `Result<void> v = Ok();`,
// `Result<int> f = Err(Failure{"io", "disk full"});`.
template <class T>
class Ok {
public:
    explicit Ok(T v) : value(std::move(v)) {}
    T value;
};

template <>
class Ok<void> {};

Ok() -> Ok<void>;

template <class E>
class Err {
public:
    explicit Err(E e) : error(std::move(e)) {}
    E error;
};

// value() on a failed Result, or failure() on a successful one.
class BadResultAccess : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

template <class T, class E>
class Result;

namespace detail {

template <class R>
struct IsResult : std::false_type {};
template <class T, class E>
struct IsResult<Result<T, E>> : std::true_type {};

}  // namespace detail

// Either a value of T or a failure of E. T and E may be the same type.
template <class T, class E = Failure>
class [[nodiscard]] Result {
public:
    using ValueType = T;
    using FailureType = E;

    template <class U>
        requires std::constructible_from<T, U&&>
    Result(Ok<U> ok) : storage_(std::in_place_index<0>, std::move(ok.value)) {}  // NOLINT: implicit by design

    template <class G>
        requires std::constructible_from<E, G&&>
    Result(Err<G> err) : storage_(std::in_place_index<1>, std::move(err.error)) {}  // NOLINT: implicit by design

    bool ok() const noexcept { return storage_.index() == 0; }

    T& value() & { return std::get<0>(checked(true)); }
    const T& value() const& { return std::get<0>(checked(true)); }
    T&& value() && { return std::get<0>(std::move(checked(true))); }

    E& failure() & { return std::get<1>(checked(false)); }
    const E& failure() const& { return std::get<1>(checked(false)); }
    E&& failure() && { return std::get<1>(std::move(checked(false))); }

    template <class U>
    T valueOr(U&& fallback) const& {
        return ok() ? value() : static_cast<T>(std::forward<U>(fallback));
    }

    // fn(const T&) -> U gives Result<U, E>; a void fn gives Result<void, E>.
    template <class F>
    auto map(F&& fn) const& {
        using U = std::invoke_result_t<F, const T&>;
        if (!ok()) {
            return Result<U, E>(Err<E>(failure()));
        }
        if constexpr (std::is_void_v<U>) {
            std::invoke(std::forward<F>(fn), value());
            return Result<void, E>(Ok());
        } else {
            return Result<U, E>(Ok<U>(std::invoke(std::forward<F>(fn), value())));
        }
    }

    template <class F>
    auto map(F&& fn) && {
        using U = std::invoke_result_t<F, T&&>;
        if (!ok()) {
            return Result<U, E>(Err<E>(std::move(*this).failure()));
        }
        if constexpr (std::is_void_v<U>) {
            std::invoke(std::forward<F>(fn), std::move(*this).value());
            return Result<void, E>(Ok());
        } else {
            return Result<U, E>(Ok<U>(std::invoke(std::forward<F>(fn), std::move(*this).value())));
        }
    }

    // fn(const T&) -> Result<U, E>.
    template <class F>
    auto andThen(F&& fn) const& {
        using R = std::invoke_result_t<F, const T&>;
        static_assert(detail::IsResult<R>::value, "andThen needs a function returning a Result");
        static_assert(std::is_same_v<typename R::FailureType, E>, "andThen keeps the failure type");
        if (!ok()) {
            return R(Err<E>(failure()));
        }
        return std::invoke(std::forward<F>(fn), value());
    }

    template <class F>
    auto andThen(F&& fn) && {
        using R = std::invoke_result_t<F, T&&>;
        static_assert(detail::IsResult<R>::value, "andThen needs a function returning a Result");
        static_assert(std::is_same_v<typename R::FailureType, E>, "andThen keeps the failure type");
        if (!ok()) {
            return R(Err<E>(std::move(*this).failure()));
        }
        return std::invoke(std::forward<F>(fn), std::move(*this).value());
    }

    // fn(const E&) -> G gives Result<T, G>.
    template <class F>
    auto mapFailure(F&& fn) const& {
        using G = std::invoke_result_t<F, const E&>;
        if (ok()) {
            return Result<T, G>(Ok<T>(value()));
        }
        return Result<T, G>(Err<G>(std::invoke(std::forward<F>(fn), failure())));
    }

    friend bool operator==(const Result& a, const Result& b) { return a.storage_ == b.storage_; }

private:
    std::variant<T, E>& checked(bool wantValue) {
        if (ok() != wantValue) {
            throw BadResultAccess(wantValue ? "Result holds a failure" : "Result holds a value");
        }
        return storage_;
    }
    const std::variant<T, E>& checked(bool wantValue) const {
        if (ok() != wantValue) {
            throw BadResultAccess(wantValue ? "Result holds a failure" : "Result holds a value");
        }
        return storage_;
    }

    std::variant<T, E> storage_;
};

// Success without a value, or a failure of E. Default-constructed it is a success.
template <class E>
class [[nodiscard]] Result<void, E> {
public:
    using ValueType = void;
    using FailureType = E;

    Result() = default;
    Result(Ok<void> /*ok*/) {}  // NOLINT: implicit by design

    template <class G>
        requires std::constructible_from<E, G&&>
    Result(Err<G> err) : failure_(std::in_place, std::move(err.error)) {}  // NOLINT: implicit by design

    bool ok() const noexcept { return !failure_.has_value(); }

    // Throws BadResultAccess on a failure; lets generic code treat both kinds alike.
    void value() const {
        if (!ok()) {
            throw BadResultAccess("Result holds a failure");
        }
    }

    E& failure() & {
        requireFailure();
        return *failure_;
    }
    const E& failure() const& {
        requireFailure();
        return *failure_;
    }
    E&& failure() && {
        requireFailure();
        return std::move(*failure_);
    }

    template <class F>
    auto map(F&& fn) const {
        using U = std::invoke_result_t<F>;
        if (!ok()) {
            return Result<U, E>(Err<E>(*failure_));
        }
        if constexpr (std::is_void_v<U>) {
            std::invoke(std::forward<F>(fn));
            return Result<void, E>(Ok());
        } else {
            return Result<U, E>(Ok<U>(std::invoke(std::forward<F>(fn))));
        }
    }

    template <class F>
    auto andThen(F&& fn) const {
        using R = std::invoke_result_t<F>;
        static_assert(detail::IsResult<R>::value, "andThen needs a function returning a Result");
        static_assert(std::is_same_v<typename R::FailureType, E>, "andThen keeps the failure type");
        if (!ok()) {
            return R(Err<E>(*failure_));
        }
        return std::invoke(std::forward<F>(fn));
    }

    template <class F>
    auto mapFailure(F&& fn) const {
        using G = std::invoke_result_t<F, const E&>;
        if (ok()) {
            return Result<void, G>(Ok());
        }
        return Result<void, G>(Err<G>(std::invoke(std::forward<F>(fn), *failure_)));
    }

    friend bool operator==(const Result& a, const Result& b) { return a.failure_ == b.failure_; }

private:
    void requireFailure() const {
        if (ok()) {
            throw BadResultAccess("Result holds a value");
        }
    }

    std::optional<E> failure_;
};

}  // namespace quorvel
