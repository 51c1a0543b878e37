#include "core/boot/after_first_frame.h"

#include <memory>
#include <utility>

namespace quorvel::boot {

void afterFirstFrame(Scheduler& scheduler, const PostFrameCallbackRegistrar& onNextFrame,
                     std::function<void()> callback) {
    struct Latch {
        std::function<void()> callback;
        bool done = false;
        Scheduler::TimerId timer = 0;

        void run() {
            if (done) {
                return;
            }
            done = true;
            // Let go of what the callback holds as soon as it has run.
            auto once = std::move(callback);
            callback = nullptr;
            once();
        }
    };
    auto latch = std::make_shared<Latch>();
    latch->callback = std::move(callback);
    latch->timer = scheduler.postDelayed(kAfterFirstFrameLimit, [latch] { latch->run(); });
    if (onNextFrame) {
        onNextFrame([latch, &scheduler] {
            scheduler.cancel(latch->timer);
            latch->run();
        });
    }
}

}  // namespace quorvel::boot
