#include "shared/shell/frame_paint.h"

#include <chrono>
#include <memory>

namespace quorvel::shell {

Future<void> letFramePaint(Scheduler& scheduler, const FrameRequest& requestFrame) {
    auto promise = std::make_shared<Promise<void>>(scheduler);
    Future<void> done = promise->future();
    requestFrame([promise, &scheduler] {
        // One more turn, so the finished frame can reach the screen before the caller goes on.
        scheduler.postDelayed(std::chrono::milliseconds{0}, [promise] { promise->trySetValue(); });
    });
    return done;
}

}  // namespace quorvel::shell
