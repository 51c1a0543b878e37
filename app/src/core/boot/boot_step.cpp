#include "core/boot/boot_step.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "shared/errors/error_text.h"

namespace quorvel::boot {

Future<void> bootStep(Scheduler& scheduler, std::string label, const BootAction& action, AppLogger& logger) {
    Future<void> started = [&] {
        try {
            Future<void> future = action();
            if (!future.valid()) {
                throw std::logic_error("the boot step gave no future");
            }
            return future;
        } catch (...) {
            return makeFailedFuture<void>(scheduler, std::current_exception());
        }
    }();
    return started.timeoutOrFail(kBootStepTimeLimit)
        .recover([label = std::move(label), &logger](std::exception_ptr error) {
            logger.warning(std::string(kBootStepSkippedPrefix) + label, errorTextOf(error));
        });
}

}  // namespace quorvel::boot
