#include "shared/feedback_qt/dialog_disposal.h"

#include "shared/feedback/dispose_after_dialog.h"

namespace quorvel::feedback {

Future<void> disposeAfterDialog(Scheduler& scheduler, std::vector<QPointer<QObject>> objects) {
    std::vector<std::function<void()>> disposers;
    disposers.reserve(objects.size());
    for (QPointer<QObject>& object : objects) {
        disposers.emplace_back([object] {
            if (object) {
                object->deleteLater();
            }
        });
    }
    // Widgets paint on the next turn of the event loop; a posted callback runs after it.
    return disposeAfterDialog(scheduler, std::move(disposers), [&scheduler] {
        auto frame = std::make_shared<Promise<void>>(scheduler);
        scheduler.post([frame] { frame->setValue(); });
        return frame->future();
    });
}

}  // namespace quorvel::feedback
