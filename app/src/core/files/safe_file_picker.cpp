#include "core/files/safe_file_picker.h"

#include <stdexcept>
#include <utility>

#include "channels/channel_exceptions.h"

namespace quorvel::files {

namespace {

bool isAlreadyActive(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const channels::PlatformException& platformError) {
        return platformError.code() == kPickerAlreadyActiveCode;
    } catch (...) {
        return false;
    }
}

}  // namespace

SafeFilePicker::SafeFilePicker(Scheduler& scheduler, FilePickerPlatform& platform)
    : scheduler_(scheduler), platform_(platform) {}

Future<std::optional<PickedFiles>> SafeFilePicker::pickFiles(PickFilesRequest request) {
    using Answer = std::optional<PickedFiles>;
    if (*busy_) {
        return makeReadyFuture(scheduler_, Answer());
    }
    *busy_ = true;
    request.initialDirectory.reset();
    request.lockParentWindow = false;

    Future<Answer> attempt;
    try {
        const std::shared_ptr<FilePicker> picker = platform_.instance();
        if (!picker) {
            throw std::logic_error("SafeFilePicker::pickFiles before a file picker was set");
        }
        attempt = picker->pickFiles(request);
    } catch (...) {
        attempt = makeFailedFuture<Answer>(scheduler_, std::current_exception());
    }
    auto busy = busy_;
    return attempt
        .then([busy](const Answer& files) {
            *busy = false;
            return files;
        })
        .recover([busy](std::exception_ptr error) -> Answer {
            *busy = false;
            if (isAlreadyActive(error)) {
                return std::nullopt;
            }
            std::rethrow_exception(error);
        });
}

}  // namespace quorvel::files
