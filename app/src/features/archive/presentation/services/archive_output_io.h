#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/files/file_picker.h"
#include "features/archive/data/services/zip_archive_records.h"
#include "features/archive/presentation/services/background_run.h"

namespace quorvel::archive {

// What the two saving routines of the archive tool need: the UI thread's scheduler (it must
// outlive every call), the file dialogs (none: every dialog counts as cancelled) and where the
// file writes run.
struct ArchiveOutputContext {
    Scheduler* scheduler = nullptr;
    std::shared_ptr<files::FilePicker> picker;
    BackgroundRunner runner;
};

// Asks where to save a new ZIP (save dialog with the title, the suggested name and the "zip"
// filter), writes the bytes there, replacing any file, flushed to disk, and gives
// "Saved to <path>". Nothing when the dialog was cancelled. Write errors fail the future.
Future<std::optional<std::string>> saveZipOutput(const ArchiveOutputContext& context,
                                                 std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                                 std::string suggestedName, std::string dialogTitle);

// Asks for a folder (folder dialog with the title), creates a new folder in it named after
// `folderName` (createUniqueDirectory), writes every file under its '/'-separated path with its
// parent folders, replacing files of the same name, flushed to disk, and gives
// "Extracted N file(s) to <folder>". Nothing when the dialog was cancelled. Files written before
// a failure stay.
Future<std::optional<std::string>> saveExtractedOutput(const ArchiveOutputContext& context,
                                                       std::shared_ptr<const std::vector<ExtractedZipFile>> files,
                                                       std::string folderName, std::string dialogTitle);

// Creates and returns the first free folder of `parent`/`folderName`, `folderName (2)`,
// `folderName (3)`, ..., creating `parent` first when it is missing. A name taken by something
// that is not a folder fails with std::filesystem::filesystem_error.
std::filesystem::path createUniqueDirectory(const std::filesystem::path& parent, const std::string& folderName);

// Writes `bytes` to `path`, replacing any file there, and flushes them to disk. Fails with
// std::filesystem::filesystem_error.
void writeFileFlushed(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace quorvel::archive
