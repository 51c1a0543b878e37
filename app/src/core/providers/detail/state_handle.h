#pragma once

#include <cstdint>
#include <memory>

namespace quorvel::detail {

template <class S>
class Element;

// Given to a build function so that what it started (a future, a stream, a notifier) can
// replace the state later. Bound to one build: once the provider rebuilds or is disposed the
// handle goes quiet, so a late completion of an old future cannot overwrite newer state.
template <class S>
class StateHandle {
public:
    StateHandle(std::weak_ptr<Element<S>> element, std::uint64_t generation)
        : element_(std::move(element)), generation_(generation) {}

    std::uint64_t generation() const { return generation_; }

    // The current state: during the build, what the previous build left (what a reloading
    // provider keeps showing). Null when there is none, after an error, or when the handle is
    // no longer current.
    const S* current() const;

    // Replaces the state and notifies; false (and nothing happens) when no longer current.
    // Throws std::logic_error during the build itself: a build returns its state.
    bool set(S next) const;

private:
    std::weak_ptr<Element<S>> element_;
    std::uint64_t generation_;
};

}  // namespace quorvel::detail
