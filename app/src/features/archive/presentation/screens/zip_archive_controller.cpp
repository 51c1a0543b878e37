#include "features/archive/presentation/screens/zip_archive_controller.h"

#include <exception>
#include <utility>

#include "core/files/file_picker_platform.h"
#include "core/logging/app_logger.h"
#include "features/archive/data/services/zip_archive_exception.h"
#include "features/archive/data/services/zip_archive_service.h"
#include "features/archive/presentation/screens/zip_archive_naming.h"
#include "features/archive/presentation/services/archive_output_io.h"

namespace quorvel::archive {
namespace {

// The one service instance every background run uses; it holds no state.
const ZipArchiveService kZipArchiveService;

constexpr std::string_view kUnreadableFile = "Quorvel could not read that file. Try selecting it again.";
constexpr std::string_view kUnreadableArchive = "Quorvel could not read that archive. Try selecting it again.";
constexpr std::string_view kInspectFirst = "Choose and inspect a valid ZIP before extracting it.";
constexpr std::string_view kNoFilesChosen = "Add at least one file before creating the ZIP.";

using SharedBytes = std::shared_ptr<const std::vector<std::uint8_t>>;
using SharedExtracted = std::shared_ptr<const std::vector<ExtractedZipFile>>;

}  // namespace

std::size_t ZipArchiveScreenState::summaryFileCount() const {
    if (mode == ArchiveMode::zip) {
        return chosenFiles.size();
    }
    return inspection ? inspection->entries.size() : 0;
}

std::uint64_t ZipArchiveScreenState::summaryTotalBytes() const {
    if (mode == ArchiveMode::zip) {
        std::uint64_t total = 0;
        for (const ZipSourceFile& file : chosenFiles) {
            total += file.bytes.size();
        }
        return total;
    }
    return inspection ? inspection->totalBytes : 0;
}

ZipArchiveController::ZipArchiveController(ZipArchiveDependencies dependencies) : deps_(std::move(dependencies)) {
    if (!deps_.filePicker) {
        deps_.filePicker = [] { return files::FilePickerPlatform::shared().instance(); };
    }
    if (!deps_.runner) {
        deps_.runner = oneShotThreadRunner();
    }
    if (!deps_.logError) {
        deps_.logError = [](std::string_view message, std::string_view error) { AppLogger::e(message, error); };
    }
}

std::shared_ptr<ZipArchiveController> ZipArchiveController::create(ZipArchiveDependencies dependencies) {
    return std::shared_ptr<ZipArchiveController>(new ZipArchiveController(std::move(dependencies)));
}

void ZipArchiveController::close() {
    shown_ = false;
    listener_ = nullptr;
}

void ZipArchiveController::notify() {
    if (shown_ && listener_) {
        listener_();
    }
}

std::string ZipArchiveController::translate(std::string_view english) const {
    return deps_.translate ? deps_.translate(english) : std::string(english);
}

Future<std::optional<files::PickedFiles>> ZipArchiveController::openPicker(files::FilePicker& picker,
                                                                          const files::PickFilesRequest& request) {
    try {
        return picker.pickFiles(request);
    } catch (...) {
        return makeFailedFuture<std::optional<files::PickedFiles>>(*deps_.scheduler, std::current_exception());
    }
}

Future<void> ZipArchiveController::done() const { return makeReadyFuture(*deps_.scheduler); }

void ZipArchiveController::clearMessages() {
    state_.errorMessage.reset();
    state_.successMessage.reset();
}

void ZipArchiveController::showError(std::string message) {
    if (!shown_) {
        return;
    }
    state_.errorMessage = std::move(message);
    state_.successMessage.reset();
    notify();
}

void ZipArchiveController::logFailure(const std::exception_ptr& failure) const {
    std::string text = "unknown error";
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        text = error.what();
    } catch (...) {
    }
    deps_.logError(kFailureLogMessage, text);
}

void ZipArchiveController::changeMode(ArchiveMode mode) {
    state_.mode = mode;
    clearMessages();
    state_.passwordField.clear();
    notify();
}

void ZipArchiveController::togglePasswordHidden() {
    state_.passwordHidden = !state_.passwordHidden;
    notify();
}

void ZipArchiveController::removeFile(std::size_t index) {
    if (index >= state_.chosenFiles.size()) {
        return;
    }
    state_.chosenFiles.erase(state_.chosenFiles.begin() + static_cast<std::ptrdiff_t>(index));
    notify();
}

Future<void> ZipArchiveController::pickFiles() {
    const std::shared_ptr<files::FilePicker> picker = deps_.filePicker();
    if (!picker) {
        return done();
    }
    files::PickFilesRequest request;
    request.dialogTitle = translate("Choose files to add to the ZIP");
    request.type = files::FilePickerType::any;
    request.allowMultiple = true;
    request.withData = true;
    std::weak_ptr<ZipArchiveController> weak = weak_from_this();
    return openPicker(*picker, request)
        .then([weak](const std::optional<files::PickedFiles>& picked) {
            const auto self = weak.lock();
            if (!self || !self->shown_ || !picked) {
                return;
            }
            for (const files::PickedFile& file : *picked) {
                if (!file.bytes) {
                    self->showError(std::string(kUnreadableFile));
                    return;
                }
            }
            for (const files::PickedFile& file : *picked) {
                self->state_.chosenFiles.push_back(ZipSourceFile{file.name, *file.bytes});
            }
            self->clearMessages();
            self->notify();
        })
        .recover([weak](std::exception_ptr failure) {
            if (const auto self = weak.lock()) {
                self->logFailure(failure);
                self->showError(std::string(kGenericFailure));
            }
        });
}

Future<void> ZipArchiveController::pickArchive() {
    const std::shared_ptr<files::FilePicker> picker = deps_.filePicker();
    if (!picker) {
        return done();
    }
    files::PickFilesRequest request;
    request.dialogTitle = translate("Choose a ZIP archive");
    request.type = files::FilePickerType::custom;
    request.allowedExtensions = std::vector<std::string>{"zip"};
    request.withData = true;
    std::weak_ptr<ZipArchiveController> weak = weak_from_this();
    Scheduler* scheduler = deps_.scheduler;
    return openPicker(*picker, request)
        .then([weak, scheduler](const std::optional<files::PickedFiles>& picked) -> Future<void> {
            const auto self = weak.lock();
            if (!self || !self->shown_ || !picked) {
                return makeReadyFuture(*scheduler);
            }
            if (picked->empty() || !picked->front().bytes) {
                self->showError(std::string(kUnreadableArchive));
                return self->done();
            }
            const files::PickedFile& file = picked->front();
            self->state_.archiveBytes = std::make_shared<const std::vector<std::uint8_t>>(*file.bytes);
            self->state_.archiveName =
                file.name.empty() ? std::nullopt : std::optional<std::string>(file.name);
            self->state_.inspection.reset();
            self->clearMessages();
            self->notify();
            return self->inspectArchive();
        })
        .recover([weak](std::exception_ptr failure) {
            if (const auto self = weak.lock()) {
                self->logFailure(failure);
                self->showError(std::string(kGenericFailure));
            }
        });
}

Future<void> ZipArchiveController::inspectArchive() {
    if (!state_.archiveBytes) {
        return done();
    }
    return run([this] {
        Scheduler& scheduler = *deps_.scheduler;
        SharedBytes bytes = state_.archiveBytes;
        std::string password = state_.passwordField;
        std::weak_ptr<ZipArchiveController> weak = weak_from_this();
        return runInBackground<ZipInspection>(scheduler, deps_.runner,
                                              [bytes, password] { return kZipArchiveService.inspect(bytes, password); })
            .then([weak](const ZipInspection& inspection) {
                const auto self = weak.lock();
                if (self && self->shown_) {
                    self->state_.inspection = inspection;
                    self->notify();
                }
            });
    });
}

Future<void> ZipArchiveController::extractArchive() {
    if (!state_.archiveBytes || !state_.inspection) {
        showError(std::string(kInspectFirst));
        return done();
    }
    return run([this] {
        Scheduler& scheduler = *deps_.scheduler;
        SharedBytes bytes = state_.archiveBytes;
        std::string password = state_.passwordField;
        std::string folderName = extractFolderName(state_.archiveName);
        if (folderName.empty()) {
            folderName = kDefaultExtractFolderName;
        }
        std::string title = translate("Choose extraction destination");
        ArchiveOutputContext output{&scheduler, deps_.filePicker(), deps_.runner};
        std::weak_ptr<ZipArchiveController> weak = weak_from_this();
        return runInBackground<SharedExtracted>(scheduler, deps_.runner,
                                                [bytes, password] {
                                                    return std::make_shared<const std::vector<ExtractedZipFile>>(
                                                        kZipArchiveService.extract(bytes, password));
                                                })
            .then([output, folderName, title](const SharedExtracted& files) {
                return saveExtractedOutput(output, files, folderName, title);
            })
            .then([weak](const std::optional<std::string>& text) {
                const auto self = weak.lock();
                if (self && self->shown_ && text) {
                    self->state_.successMessage = *text;
                    self->notify();
                }
            });
    });
}

Future<void> ZipArchiveController::createArchive() {
    if (state_.chosenFiles.empty()) {
        showError(std::string(kNoFilesChosen));
        return done();
    }
    return run([this] {
        Scheduler& scheduler = *deps_.scheduler;
        std::vector<ZipSourceFile> files = state_.chosenFiles;
        std::string password = state_.passwordField;
        std::string fileName = zipFilename(state_.nameField);
        std::string title = translate("Save ZIP archive");
        ArchiveOutputContext output{&scheduler, deps_.filePicker(), deps_.runner};
        std::weak_ptr<ZipArchiveController> weak = weak_from_this();
        return runInBackground<SharedBytes>(scheduler, deps_.runner,
                                            [files = std::move(files), password] {
                                                return std::make_shared<const std::vector<std::uint8_t>>(
                                                    kZipArchiveService.create(files, password));
                                            })
            .then([output, fileName, title](const SharedBytes& bytes) {
                return saveZipOutput(output, bytes, fileName, title);
            })
            .then([weak](const std::optional<std::string>& text) {
                const auto self = weak.lock();
                if (self && self->shown_ && text) {
                    self->state_.successMessage = *text;
                    self->notify();
                }
            });
    });
}

Future<void> ZipArchiveController::run(const std::function<Future<void>()>& operation) {
    state_.busy = true;
    clearMessages();
    notify();
    Future<void> started;
    try {
        started = operation();
    } catch (...) {
        started = makeFailedFuture<void>(*deps_.scheduler, std::current_exception());
    }
    std::weak_ptr<ZipArchiveController> weak = weak_from_this();
    auto logError = deps_.logError;
    return started
        .recover([weak, logError](std::exception_ptr failure) {
            std::string message;
            try {
                std::rethrow_exception(failure);
            } catch (const ZipArchiveException& refusal) {
                message = refusal.message();
            } catch (const std::exception& error) {
                logError(kFailureLogMessage, error.what());
                message = kGenericFailure;
            } catch (...) {
                logError(kFailureLogMessage, "unknown error");
                message = kGenericFailure;
            }
            if (const auto self = weak.lock()) {
                self->showError(std::move(message));
            }
        })
        .then([weak] {
            const auto self = weak.lock();
            if (self && self->shown_) {
                self->state_.busy = false;
                self->notify();
            }
        });
}

}  // namespace quorvel::archive
