#include "core/file_types/upload_size_check.h"

#include <filesystem>
#include <system_error>

#include "l10n/app_localizations.h"

namespace quorvel::file_types {

UploadTooLargeDialog uploadTooLargeDialog(const AppLocalizations& l10n, std::uint64_t largestFileBytes) {
    UploadTooLargeDialog dialog;
    dialog.title = l10n.text("uploadFileTooLargeTitle");
    dialog.body = l10n.format("uploadFileTooLargeBody", {{"limit", std::string(kUploadSizeLimitLabel)},
                                                         {"size", FileLimits::formatFileSize(largestFileBytes)}});
    dialog.okLabel = l10n.text("commonOk");
    return dialog;
}

UploadSizeTotals measureUploadSize(const std::vector<std::string>& paths, const DebugTraceSink& trace) {
    UploadSizeTotals totals;
    for (const std::string& path : paths) {
        std::error_code error;
        const bool exists = std::filesystem::exists(path, error);
        if (error) {
            if (trace) {
                trace(std::string(kUploadSizeNotMeasurableTrace) + error.message());
            }
            continue;
        }
        if (!exists) {
            continue;
        }
        const std::uintmax_t size = std::filesystem::file_size(path, error);
        if (error) {
            if (trace) {
                trace(std::string(kUploadSizeNotMeasurableTrace) + error.message());
            }
            continue;
        }
        totals.totalBytes += size;
        if (size > totals.largestFileBytes) {
            totals.largestFileBytes = size;
        }
    }
    return totals;
}

Future<bool> checkUploadSizeOrPromptBytes(Scheduler& scheduler, const AppLocalizations& l10n,
                                          const ShowUploadTooLargeDialog& showDialog, std::uint64_t totalBytes,
                                          std::optional<std::uint64_t> largestFileBytes) {
    const std::uint64_t largest = largestFileBytes.value_or(totalBytes);
    if (largest < kUploadSizeLimitBytes) {
        return makeReadyFuture(scheduler, true);
    }
    // Over the limit the answer is false, also when the dialog could not be shown.
    return showDialog(uploadTooLargeDialog(l10n, largest))
        .then([] { return false; })
        .recover([](const std::exception_ptr&) { return false; });
}

Future<bool> checkUploadSizeOrPrompt(Scheduler& scheduler, const AppLocalizations& l10n,
                                     const ShowUploadTooLargeDialog& showDialog, const std::vector<std::string>& paths,
                                     const std::function<bool()>& isMounted, const DebugTraceSink& trace) {
    const UploadSizeTotals totals = measureUploadSize(paths, trace);
    if (isMounted && !isMounted()) {
        return makeReadyFuture(scheduler, false);
    }
    return checkUploadSizeOrPromptBytes(scheduler, l10n, showDialog, totals.totalBytes, totals.largestFileBytes);
}

}  // namespace quorvel::file_types
