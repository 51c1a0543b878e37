#include "shared/feedback/dispose_after_dialog.h"

#include <memory>

namespace quorvel::feedback {

Future<void> disposeAfterDialog(Scheduler& scheduler, std::vector<std::function<void()>> disposers,
                                FrameEndWaiter nextFrameEnd) {
    auto promise = std::make_shared<Promise<void>>(scheduler);
    Future<void> done = promise->future();
    auto list = std::make_shared<std::vector<std::function<void()>>>(std::move(disposers));
    scheduler.postDelayed(kDialogDisposeDelay, [promise, list, wait = std::move(nextFrameEnd)] {
        Future<void> frame = wait ? wait() : makeReadyFuture(promise->future().scheduler());
        frame.onComplete([promise, list](const auto&) {
            try {
                for (const auto& dispose : *list) {
                    if (dispose) {
                        dispose();
                    }
                }
                promise->setValue();
            } catch (...) {
                promise->setException(std::current_exception());
            }
        });
    });
    return done;
}

}  // namespace quorvel::feedback
