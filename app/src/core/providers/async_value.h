#pragma once

#include <concepts>
#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace quorvel {

// The value of an asynchronous provider: still loading, arrived (data), or failed (error).
// A reload or a failure after data keeps the last value visible through valueOrNull(), so a
// screen can keep showing it while it waits.
template <class T>
class AsyncValue {
public:
    static AsyncValue loading() { return AsyncValue(Status::Loading, std::nullopt, nullptr); }
    static AsyncValue data(T value) { return AsyncValue(Status::Data, std::move(value), nullptr); }
    // Throws std::invalid_argument for a null error.
    static AsyncValue error(std::exception_ptr error) {
        if (!error) {
            throw std::invalid_argument("AsyncValue::error needs an exception");
        }
        return AsyncValue(Status::Error, std::nullopt, std::move(error));
    }

    // This loading or error state, keeping the value `previous` had (if any and if this has none).
    AsyncValue withPreviousValue(const AsyncValue& previous) const {
        AsyncValue copy = *this;
        if (!copy.value_.has_value() && previous.value_.has_value()) {
            copy.value_ = previous.value_;
        }
        return copy;
    }

    bool isLoading() const { return status_ == Status::Loading; }
    bool hasError() const { return status_ == Status::Error; }
    bool hasData() const { return status_ == Status::Data; }
    // Data, or a loading/error state that kept the previous value.
    bool hasValue() const { return value_.has_value(); }

    const T* valueOrNull() const { return value_.has_value() ? &*value_ : nullptr; }
    // The value (see hasValue); otherwise rethrows the error, or throws std::logic_error while
    // loading.
    const T& requireValue() const {
        if (value_.has_value()) {
            return *value_;
        }
        if (error_) {
            std::rethrow_exception(error_);
        }
        throw std::logic_error("AsyncValue::requireValue() while loading");
    }
    // The error of an error state; null otherwise.
    std::exception_ptr exception() const { return error_; }

    // Calls the branch of the current state: data(const T&), error(std::exception_ptr) or
    // loading(); all three return the same type.
    template <class OnData, class OnError, class OnLoading>
    auto when(OnData&& onData, OnError&& onError, OnLoading&& onLoading) const {
        switch (status_) {
            case Status::Data:
                return std::forward<OnData>(onData)(*value_);
            case Status::Error:
                return std::forward<OnError>(onError)(error_);
            case Status::Loading:
                break;
        }
        return std::forward<OnLoading>(onLoading)();
    }

    friend bool operator==(const AsyncValue& a, const AsyncValue& b) requires std::equality_comparable<T> {
        return a.status_ == b.status_ && a.value_ == b.value_ && a.error_ == b.error_;
    }

private:
    enum class Status { Loading, Data, Error };

    AsyncValue(Status status, std::optional<T> value, std::exception_ptr error)
        : status_(status), value_(std::move(value)), error_(std::move(error)) {}

    Status status_;
    std::optional<T> value_;
    std::exception_ptr error_;
};

namespace detail {

template <class T>
AsyncValue<T> keepPrevious(const AsyncValue<T>& value, const AsyncValue<T>* previous) {
    return previous != nullptr ? value.withPreviousValue(*previous) : value;
}

}  // namespace detail
}  // namespace quorvel
