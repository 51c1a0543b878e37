#pragma once

// Saving bytes to a place the user picks in the system save dialog: the save-a-copy and export
// actions of tools, converters, the PDF tools and the viewer. The dialog goes through the
// application's file picker (the guarded one after start-up), so a desktop without a dialog
// program answers like a cancel. Every write is a safe write.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/files/file_picker.h"
#include "core/files/file_picker_platform.h"
#include "core/logging/app_logger.h"
#include "core/startup_checks/local_version_keeper.h"
#include "shared/shell/first_document_finished.h"

namespace quorvel::file_saving {

inline constexpr std::string_view kEmptySaveMessage = "Cannot save an empty file";
inline constexpr std::string_view kEmptySaveStateMessage = "Cannot save an empty file.";
inline constexpr std::string_view kSavedToPrefix = "Saved to ";

// What the save routines borrow; each defaults to the application's own.
struct SaveContext {
    Scheduler& scheduler;
    std::shared_ptr<files::FilePicker> picker = files::FilePickerPlatform::shared().instance();
    startup_checks::LocalVersionKeeper* keeper = &startup_checks::localVersionKeeper();
    shell::DocumentFinishedSignal* documentFinished = &shell::DocumentFinishedSignal::shared();
    AppLogger* logger = &AppLogger::shared();
};

// Asks for a place with the cleaned name (sanitizeExportFilename) as the suggestion, any file
// type, and writes there keeping a version of a file it replaces. The path written, or none when
// the user cancelled. Empty bytes fail at once with InvalidSaveArgument ("bytes", 0) and show
// nothing; write errors reach the caller.
Future<std::optional<std::filesystem::path>> saveFileToDevice(const SaveContext& context,
                                                              std::span<const std::uint8_t> bytes,
                                                              std::string_view fileName, std::string_view dialogTitle);

// The save behind saveBytesToUserLocation, without the finished signal.
class SaveFileOutputService {
public:
    explicit SaveFileOutputService(SaveContext context) : context_(std::move(context)) {}

    // Asks for a place with the suggested name as given and the allowed extensions as the
    // filter, and writes there: "Saved to " + the path, or none when cancelled. Empty bytes fail
    // at once with SaveStateError.
    Future<std::optional<std::string>> save(std::span<const std::uint8_t> bytes, std::string_view suggestedName,
                                            const std::vector<std::string>& allowedExtensions,
                                            std::string_view dialogTitle) const;

private:
    SaveContext context_;
};

// SaveFileOutputService::save, then one document-finished signal when a file was saved.
Future<std::optional<std::string>> saveBytesToUserLocation(const SaveContext& context,
                                                           std::span<const std::uint8_t> bytes,
                                                           std::string_view suggestedName, std::string_view dialogTitle,
                                                           const std::vector<std::string>& allowedExtensions = {"pdf"});

}  // namespace quorvel::file_saving
