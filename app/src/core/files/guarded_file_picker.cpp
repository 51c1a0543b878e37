#include "core/files/guarded_file_picker.h"

#include <stdexcept>
#include <utility>

namespace quorvel::files {

namespace {

std::string errorText(const std::exception_ptr& error) {
    if (!error) {
        return {};
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        return caught.what();
    } catch (...) {
        return {};
    }
}

}  // namespace

bool isFileDialogProgramMissing(std::string_view errorText) {
    if (errorText.find("find the executable") == std::string_view::npos) {
        return false;
    }
    for (const std::string_view program : {"zenity", "kdialog", "qarma"}) {
        if (errorText.find(program) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

bool isFileDialogProgramMissing(const std::exception_ptr& error) {
    return isFileDialogProgramMissing(errorText(error));
}

GuardedFilePicker::GuardedFilePicker(Scheduler& scheduler, std::shared_ptr<FilePicker> inner,
                                     shell::FileDialogUnavailableSlot& notice, DebugTraceSink trace)
    : scheduler_(scheduler), inner_(std::move(inner)), notice_(notice), trace_(std::move(trace)) {
    if (!inner_) {
        throw std::invalid_argument("GuardedFilePicker needs a picker to guard");
    }
}

void GuardedFilePicker::install(Scheduler& scheduler, FilePickerPlatform& platform,
                                shell::FileDialogUnavailableSlot& notice, DebugTraceSink trace) {
    std::shared_ptr<FilePicker> current = platform.instance();
    if (!current) {
        throw std::logic_error("GuardedFilePicker::install before a file picker was set");
    }
    if (dynamic_cast<GuardedFilePicker*>(current.get()) != nullptr) {
        return;
    }
    platform.setInstance(std::make_shared<GuardedFilePicker>(scheduler, std::move(current), notice, std::move(trace)));
}

template <class T, class Call>
Future<std::optional<T>> GuardedFilePicker::guard(Call call) {
    Future<std::optional<T>> attempt;
    try {
        attempt = call();
    } catch (...) {
        attempt = makeFailedFuture<std::optional<T>>(scheduler_, std::current_exception());
    }
    // The slot is asked when the failure arrives, not now: a notice mounted while the dialog
    // was open still hears of it.
    auto* notice = &notice_;
    auto trace = trace_;
    return attempt.recover([notice, trace](std::exception_ptr error) -> std::optional<T> {
        if (!isFileDialogProgramMissing(error)) {
            std::rethrow_exception(error);
        }
        if (!notice->notifyUnavailable() && trace) {
            trace(std::string(kNoDialogProgramTracePrefix) + errorText(error));
        }
        return std::nullopt;
    });
}

Future<std::optional<PickedFiles>> GuardedFilePicker::pickFiles(const PickFilesRequest& request) {
    PickFilesRequest forwarded = request;
    forwarded.initialDirectory.reset();
    forwarded.lockParentWindow = false;
    return guard<PickedFiles>([&] { return inner_->pickFiles(forwarded); });
}

Future<std::optional<std::string>> GuardedFilePicker::saveFile(const SaveFileRequest& request) {
    SaveFileRequest forwarded = request;
    forwarded.lockParentWindow = false;
    return guard<std::string>([&] { return inner_->saveFile(forwarded); });
}

Future<std::optional<std::string>> GuardedFilePicker::getDirectoryPath(const DirectoryRequest& request) {
    DirectoryRequest forwarded = request;
    forwarded.lockParentWindow = false;
    return guard<std::string>([&] { return inner_->getDirectoryPath(forwarded); });
}

}  // namespace quorvel::files
