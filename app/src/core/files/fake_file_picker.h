#pragma once

// A file selection implementation for tests: records every request and answers as told, from
// a chosen answer to a missing dialog program or a dialog left open until the test closes it.

#include <deque>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/files/file_picker.h"

namespace quorvel::files {

class FakeFilePicker final : public FilePicker {
public:
    enum class Behaviour {
        answer,           // gives the configured files or path (nothing when none is set)
        noDialogProgram,  // fails as a desktop without zenity, kdialog or qarma does
        fail,             // fails with the configured failure
        throwAtOnce,      // throws the configured failure from the call itself
        hang,             // stays open until finishOpenDialog() or failOpenDialog()
    };

    // The failure text of a desktop without a dialog program.
    static constexpr std::string_view kNoDialogProgramMessage =
        "ProcessException: Couldn't find the executable zenity in the path.";

    // The scheduler must outlive the fake.
    explicit FakeFilePicker(Scheduler& scheduler) : scheduler_(scheduler) {}

    void setBehaviour(Behaviour behaviour) { behaviour_ = behaviour; }
    void setFailure(std::exception_ptr failure) { failure_ = std::move(failure); }
    void setPickedFiles(std::optional<PickedFiles> files) { files_ = std::move(files); }
    void setChosenPath(std::optional<std::string> path) { path_ = std::move(path); }

    Future<std::optional<PickedFiles>> pickFiles(const PickFilesRequest& request) override;
    Future<std::optional<std::string>> saveFile(const SaveFileRequest& request) override;
    Future<std::optional<std::string>> getDirectoryPath(const DirectoryRequest& request) override;

    // Closes the oldest dialog left open by `hang`, with the configured answer.
    void finishOpenDialog();
    // Closes the oldest dialog left open, failing with `failure`.
    void failOpenDialog(std::exception_ptr failure);
    std::size_t openDialogs() const { return open_.size(); }

    const std::vector<PickFilesRequest>& pickRequests() const { return pickRequests_; }
    const std::vector<SaveFileRequest>& saveRequests() const { return saveRequests_; }
    const std::vector<DirectoryRequest>& directoryRequests() const { return directoryRequests_; }

private:
    // One open dialog: a files answer or a path answer.
    struct OpenDialog {
        std::optional<Promise<std::optional<PickedFiles>>> files;
        std::optional<Promise<std::optional<std::string>>> path;
    };

    template <class T>
    Future<std::optional<T>> answer(const std::optional<T>& configured);
    std::exception_ptr configuredFailure() const;

    Scheduler& scheduler_;
    Behaviour behaviour_ = Behaviour::answer;
    std::exception_ptr failure_;
    std::optional<PickedFiles> files_;
    std::optional<std::string> path_;
    std::deque<OpenDialog> open_;
    std::vector<PickFilesRequest> pickRequests_;
    std::vector<SaveFileRequest> saveRequests_;
    std::vector<DirectoryRequest> directoryRequests_;
};

}  // namespace quorvel::files
