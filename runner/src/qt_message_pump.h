#pragma once

#include "session_end.h"

namespace quorvel::runner {

// Keeps the Qt event loop of the calling thread running in short slices.
class QtMessagePump final : public MessagePump {
public:
    TimePoint now() const override;
    bool processOnce(std::chrono::milliseconds maxWait) override;
};

}  // namespace quorvel::runner
