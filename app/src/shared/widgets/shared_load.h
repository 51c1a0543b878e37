#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "core/async/future.h"

namespace quorvel::widgets {

// One load shared by every caller: the first request starts it and keeps the pending result,
// later requests get the same future. A failed load is forgotten so the next request tries again.
template <class T>
class SharedLoad {
 public:
  using Start = std::function<Future<T>()>;

  explicit SharedLoad(Start start) : start_(std::move(start)) {}

  Future<T> get() {
    if (!slot_->pending) {
      slot_->pending = start_();
      const auto generation = ++slot_->generation;
      // The slot may outlive or be outlived by the load; a weak reference covers both.
      slot_->pending->onComplete([weak = std::weak_ptr<Slot>(slot_), generation](const Outcome<T>& outcome) {
        const auto slot = weak.lock();
        if (slot && !outcome.ok() && generation == slot->generation) {
          slot->pending.reset();
        }
      });
    }
    return *slot_->pending;
  }

  [[nodiscard]] bool hasStarted() const { return slot_->pending.has_value(); }

 private:
  struct Slot {
    std::optional<Future<T>> pending;
    unsigned generation = 0;
  };
  Start start_;
  std::shared_ptr<Slot> slot_ = std::make_shared<Slot>();
};

}  // namespace quorvel::widgets
