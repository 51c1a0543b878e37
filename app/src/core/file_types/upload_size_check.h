#pragma once

// The per-file upload limit that import screens check before an upload starts: a file of 256 MB
// or more is refused, and the user is told so in a dialog. The limit is per file: two files of
// 200 MB pass together.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/failures/file_limits.h"
#include "shared/utils/debug_trace.h"

namespace quorvel {
class AppLocalizations;
}

namespace quorvel::file_types {

// A file of this many bytes or more is over the limit.
inline constexpr std::uint64_t kUploadSizeLimitBytes = FileLimits::kCloudFileSizeLimitBytes;
inline constexpr std::string_view kUploadSizeLimitLabel = FileLimits::kCloudFileSizeLimitLabel;
inline constexpr std::string_view kUploadTooLargeDialogKey = "upload_file_too_large";
inline constexpr std::string_view kUploadSizeNotMeasurableTrace = "Upload size not measurable for a picked file: ";

struct UploadSizeTotals {
    std::uint64_t totalBytes = 0;
    std::uint64_t largestFileBytes = 0;

    friend bool operator==(const UploadSizeTotals&, const UploadSizeTotals&) = default;
};

// The texts of the too-large dialog: a title, a body and one button that closes it.
struct UploadTooLargeDialog {
    std::string key{kUploadTooLargeDialogKey};
    std::string title;
    std::string body;
    std::string okLabel;

    friend bool operator==(const UploadTooLargeDialog&, const UploadTooLargeDialog&) = default;
};

// The dialog for a largest file of `largestFileBytes`, in the catalog's language.
UploadTooLargeDialog uploadTooLargeDialog(const AppLocalizations& l10n, std::uint64_t largestFileBytes);

// Shows the dialog modally on the calling view and completes when it is closed.
using ShowUploadTooLargeDialog = std::function<Future<void>(const UploadTooLargeDialog& dialog)>;

// The total and the largest size of the files that exist. A path that does not exist is
// skipped; one whose size cannot be read is skipped with a debug trace.
UploadSizeTotals measureUploadSize(const std::vector<std::string>& paths, const DebugTraceSink& trace = debugTraceSink());

// True when every file is under the limit; otherwise shows the dialog and, once it is closed,
// false. `largestFileBytes` defaults to the total.
Future<bool> checkUploadSizeOrPromptBytes(Scheduler& scheduler, const AppLocalizations& l10n,
                                          const ShowUploadTooLargeDialog& showDialog, std::uint64_t totalBytes,
                                          std::optional<std::uint64_t> largestFileBytes = std::nullopt);

// measureUploadSize, then checkUploadSizeOrPromptBytes with the largest file; false at once when
// the calling view is gone by then (`isMounted` answers false).
Future<bool> checkUploadSizeOrPrompt(Scheduler& scheduler, const AppLocalizations& l10n,
                                     const ShowUploadTooLargeDialog& showDialog, const std::vector<std::string>& paths,
                                     const std::function<bool()>& isMounted,
                                     const DebugTraceSink& trace = debugTraceSink());

}  // namespace quorvel::file_types
