#pragma once

// Stands in front of the file selection implementation so that a desktop without a dialog
// program (zenity, kdialog or qarma, which some dialog back ends run) shows the user a notice
// and behaves as a cancelled dialog, instead of failing every dialog call. Every other failure
// reaches the caller unchanged.

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/files/file_picker.h"
#include "core/files/file_picker_platform.h"
#include "shared/shell/shell_notices.h"
#include "shared/utils/debug_trace.h"

namespace quorvel::files {

// The start of the console line written when no notice is mounted; the error follows.
inline constexpr std::string_view kNoDialogProgramTracePrefix = "[FileDialog] no dialog program installed: ";

// Whether a dialog failure says that the dialog program could not be found: its text contains
// "find the executable" and at least one of "zenity", "kdialog", "qarma".
bool isFileDialogProgramMissing(std::string_view errorText);
// The same for a caught failure; its text is what() (a failure that is no std::exception has
// no text, so it never matches).
bool isFileDialogProgramMissing(const std::exception_ptr& error);

class GuardedFilePicker final : public FilePicker {
public:
    // `inner` is the implementation this one replaces. The scheduler and the notice slot must
    // outlive the picker.
    GuardedFilePicker(Scheduler& scheduler, std::shared_ptr<FilePicker> inner,
                      shell::FileDialogUnavailableSlot& notice = shell::FileDialogUnavailableSlot::shared(),
                      DebugTraceSink trace = debugTraceSink());

    // Wraps the platform's current implementation, unless it already is a GuardedFilePicker.
    // Called once at start, before any dialog can open. Throws std::logic_error when the
    // platform holds no implementation yet.
    static void install(Scheduler& scheduler, FilePickerPlatform& platform = FilePickerPlatform::shared(),
                        shell::FileDialogUnavailableSlot& notice = shell::FileDialogUnavailableSlot::shared(),
                        DebugTraceSink trace = debugTraceSink());

    const std::shared_ptr<FilePicker>& inner() const { return inner_; }

    // Each passes its request on unchanged, except that the parent-window lock is always off
    // and pickFiles opens at the dialog's own default folder (no initial folder).
    Future<std::optional<PickedFiles>> pickFiles(const PickFilesRequest& request) override;
    Future<std::optional<std::string>> saveFile(const SaveFileRequest& request) override;
    Future<std::optional<std::string>> getDirectoryPath(const DirectoryRequest& request) override;

private:
    template <class T, class Call>
    Future<std::optional<T>> guard(Call call);

    Scheduler& scheduler_;
    std::shared_ptr<FilePicker> inner_;
    shell::FileDialogUnavailableSlot& notice_;
    DebugTraceSink trace_;
};

}  // namespace quorvel::files
