#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/files/file_picker.h"
#include "features/archive/data/services/zip_archive_records.h"
#include "features/archive/presentation/services/background_run.h"

namespace quorvel::archive {

// What the archive tool screen is doing: creating a ZIP or extracting one.
enum class ArchiveMode { zip, unzip };

// Everything the archive tool screen shows. Lives on the UI thread.
struct ZipArchiveScreenState {
    ArchiveMode mode = ArchiveMode::zip;
    // Files for the new ZIP, in the order added.
    std::vector<ZipSourceFile> chosenFiles;
    // The ZIP chosen for extraction; null while none. Never changed in place, so background
    // runs may read it while the screen goes on.
    std::shared_ptr<const std::vector<std::uint8_t>> archiveBytes;
    // The chosen ZIP's file name as the dialog reported it.
    std::optional<std::string> archiveName;
    std::optional<ZipInspection> inspection;
    bool busy = false;
    bool passwordHidden = true;
    // English texts (or the service's messages); the screen translates them when shown.
    std::optional<std::string> errorMessage;
    std::optional<std::string> successMessage;
    std::string nameField = "Quorvel files";
    // One field serves both modes.
    std::string passwordField;

    // The summary panel's figures: the chosen files in create mode, the inspection (0 without
    // one) in extract mode.
    std::size_t summaryFileCount() const;
    std::uint64_t summaryTotalBytes() const;
};

// Where the screen gets its services. Empty functions take the application's defaults.
struct ZipArchiveDependencies {
    // The UI thread's scheduler; it must outlive every operation.
    Scheduler* scheduler = nullptr;
    // The file dialogs, asked at each dialog; none counts as a cancelled dialog. Default: the
    // platform's file picker.
    std::function<std::shared_ptr<files::FilePicker>()> filePicker;
    // Where archive work and file writes run. Default: a fresh one-shot thread per run.
    BackgroundRunner runner;
    // Turns an English dialog title into the current language. Default: unchanged.
    std::function<std::string(std::string_view english)> translate;
    // Logs an unexpected failure. Default: AppLogger::e.
    std::function<void(std::string_view message, std::string_view error)> logError;
};

// The state and the handlers of the archive tool screen, free of any widget. Every operation
// that touches the archive runs through one busy run at a time; its background part and its
// save dialog go on after the screen closes, but a closed screen's state is never touched again.
class ZipArchiveController : public std::enable_shared_from_this<ZipArchiveController> {
public:
    static constexpr std::string_view kGenericFailure = "The archive operation could not be completed.";
    static constexpr std::string_view kFailureLogMessage = "ZIP archive operation failed";

    static std::shared_ptr<ZipArchiveController> create(ZipArchiveDependencies dependencies);

    const ZipArchiveScreenState& state() const { return state_; }
    // Called after every change of the state except the typing into the two text fields.
    void setListener(std::function<void()> listener) { listener_ = std::move(listener); }
    // The screen is gone: from now on nothing changes the state or calls the listener.
    void close();
    bool isShown() const { return shown_; }

    void changeMode(ArchiveMode mode);
    void setNameField(std::string text) { state_.nameField = std::move(text); }
    void setPasswordField(std::string text) { state_.passwordField = std::move(text); }
    void togglePasswordHidden();
    void removeFile(std::size_t index);

    // Each completes when the operation, its dialogs and its writes have ended.
    Future<void> pickFiles();
    Future<void> pickArchive();
    Future<void> inspectArchive();
    Future<void> extractArchive();
    Future<void> createArchive();

private:
    explicit ZipArchiveController(ZipArchiveDependencies dependencies);

    Future<void> run(const std::function<Future<void>()>& operation);
    void showError(std::string message);
    void logFailure(const std::exception_ptr& failure) const;
    void clearMessages();
    void notify();
    std::string translate(std::string_view english) const;
    Future<void> done() const;
    // The pick dialog's answer; a dialog that throws at once fails the future instead.
    Future<std::optional<files::PickedFiles>> openPicker(files::FilePicker& picker,
                                                         const files::PickFilesRequest& request);

    ZipArchiveDependencies deps_;
    ZipArchiveScreenState state_;
    std::function<void()> listener_;
    bool shown_ = true;
};

}  // namespace quorvel::archive
