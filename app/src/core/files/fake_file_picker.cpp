#include "core/files/fake_file_picker.h"

#include <stdexcept>
#include <type_traits>
#include <utility>

namespace quorvel::files {

Future<std::optional<PickedFiles>> FakeFilePicker::pickFiles(const PickFilesRequest& request) {
    pickRequests_.push_back(request);
    return answer(files_);
}

Future<std::optional<std::string>> FakeFilePicker::saveFile(const SaveFileRequest& request) {
    saveRequests_.push_back(request);
    return answer(path_);
}

Future<std::optional<std::string>> FakeFilePicker::getDirectoryPath(const DirectoryRequest& request) {
    directoryRequests_.push_back(request);
    return answer(path_);
}

std::exception_ptr FakeFilePicker::configuredFailure() const {
    return failure_ ? failure_ : std::make_exception_ptr(std::runtime_error("file dialog failed"));
}

template <class T>
Future<std::optional<T>> FakeFilePicker::answer(const std::optional<T>& configured) {
    switch (behaviour_) {
    case Behaviour::answer:
        return makeReadyFuture(scheduler_, configured);
    case Behaviour::noDialogProgram:
        return makeFailedFuture<std::optional<T>>(scheduler_,
                                                  std::runtime_error(std::string(kNoDialogProgramMessage)));
    case Behaviour::fail:
        return makeFailedFuture<std::optional<T>>(scheduler_, configuredFailure());
    case Behaviour::throwAtOnce:
        std::rethrow_exception(configuredFailure());
    case Behaviour::hang:
        break;
    }
    Promise<std::optional<T>> promise(scheduler_);
    Future<std::optional<T>> future = promise.future();
    OpenDialog dialog;
    if constexpr (std::is_same_v<T, PickedFiles>) {
        dialog.files.emplace(std::move(promise));
    } else {
        dialog.path.emplace(std::move(promise));
    }
    open_.push_back(std::move(dialog));
    return future;
}

void FakeFilePicker::finishOpenDialog() {
    if (open_.empty()) {
        throw std::logic_error("FakeFilePicker: no dialog is open");
    }
    OpenDialog dialog = std::move(open_.front());
    open_.pop_front();
    if (dialog.files) {
        dialog.files->setValue(files_);
    } else {
        dialog.path->setValue(path_);
    }
}

void FakeFilePicker::failOpenDialog(std::exception_ptr failure) {
    if (open_.empty()) {
        throw std::logic_error("FakeFilePicker: no dialog is open");
    }
    OpenDialog dialog = std::move(open_.front());
    open_.pop_front();
    if (dialog.files) {
        dialog.files->setException(std::move(failure));
    } else {
        dialog.path->setException(std::move(failure));
    }
}

}  // namespace quorvel::files
