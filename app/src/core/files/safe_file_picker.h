#pragma once

// The entry point features use to let the user pick files: at most one pick dialog at a time.
// The application keeps one instance; a second pick while one is open gives nothing at once,
// without a message. Save and folder dialogs are not covered.

#include <memory>
#include <optional>
#include <string_view>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/files/file_picker.h"
#include "core/files/file_picker_platform.h"

namespace quorvel::files {

// The platform error code of a pick while the platform already shows a dialog.
inline constexpr std::string_view kPickerAlreadyActiveCode = "already_active";

class SafeFilePicker {
public:
    // Both must outlive the picker.
    explicit SafeFilePicker(Scheduler& scheduler, FilePickerPlatform& platform = FilePickerPlatform::shared());
    SafeFilePicker(const SafeFilePicker&) = delete;
    SafeFilePicker& operator=(const SafeFilePicker&) = delete;

    // Picks through the platform's implementation (through its guard when it is the guarded
    // picker), at the dialog's own default folder and without the parent-window lock. Gives
    // the picked files, or nothing when the user cancelled, another pick is open, the platform
    // already shows a dialog ("already_active") or no dialog program exists. Other failures
    // reach the caller. The next pick is possible once this one has ended, however it ended.
    Future<std::optional<PickedFiles>> pickFiles(PickFilesRequest request = {});

    bool busy() const { return *busy_; }

private:
    Scheduler& scheduler_;
    FilePickerPlatform& platform_;
    // Shared with the calls in flight, which clear it when they end.
    std::shared_ptr<bool> busy_ = std::make_shared<bool>(false);
};

}  // namespace quorvel::files
