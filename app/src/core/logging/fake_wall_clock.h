#pragma once

#include "core/async/scheduler.h"

namespace quorvel {

// Test clock that stays where the test puts it.
class FakeWallClock final : public WallClock {
public:
    explicit FakeWallClock(TimePoint time) : time_(time) {}
    TimePoint now() const override { return time_; }
    void set(TimePoint time) { time_ = time; }

private:
    TimePoint time_;
};

}  // namespace quorvel
