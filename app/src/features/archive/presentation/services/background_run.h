#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "core/async/future.h"
#include "core/async/scheduler.h"

namespace quorvel::archive {

// Runs one job away from the UI thread. The archive tool gives each run a fresh
// one-shot worker thread (oneShotThreadRunner); tests may run the work in place.
using BackgroundRunner = std::function<void(std::function<void()> work)>;

// Starts every job on a new detached std::thread. The work must only touch what it
// owns or what outlives the process's UI (the scheduler).
BackgroundRunner oneShotThreadRunner();

// Runs `work` through `runner` and hands its value, or its exception unchanged (same type, same
// message), to continuations on `scheduler`. The work gets only what it captured by value.
template <class T>
Future<T> runInBackground(Scheduler& scheduler, const BackgroundRunner& runner, std::function<T()> work) {
    auto promise = std::make_shared<Promise<T>>(scheduler);
    Future<T> result = promise->future();
    runner([promise, work = std::move(work)]() mutable {
        try {
            promise->setValue(work());
        } catch (...) {
            promise->setException(std::current_exception());
        }
    });
    return result;
}

}  // namespace quorvel::archive
