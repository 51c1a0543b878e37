#include "core/file_saving/save_to_device.h"

#include <stdexcept>

#include "core/file_saving/export_names.h"
#include "core/file_saving/safe_file_write.h"
#include "core/file_saving/save_errors.h"

namespace quorvel::file_saving {

namespace {

template <class T>
Future<T> failed(Scheduler& scheduler, std::exception_ptr error) {
    Promise<T> promise(scheduler);
    promise.setException(std::move(error));
    return promise.future();
}

using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;

Bytes copyOf(std::span<const std::uint8_t> bytes) {
    return std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
}

}  // namespace

Future<std::optional<std::filesystem::path>> saveFileToDevice(const SaveContext& context,
                                                              std::span<const std::uint8_t> bytes,
                                                              std::string_view fileName, std::string_view dialogTitle) {
    using Answer = std::optional<std::filesystem::path>;
    if (bytes.empty()) {
        return failed<Answer>(context.scheduler, std::make_exception_ptr(InvalidSaveArgument(
                                                      "bytes", std::string(kEmptySaveMessage), 0)));
    }
    if (!context.picker) {
        return failed<Answer>(context.scheduler,
                              std::make_exception_ptr(std::logic_error("no file picker is installed")));
    }
    files::SaveFileRequest request;
    request.fileName = sanitizeExportFilename(fileName);
    request.dialogTitle = std::string(dialogTitle);
    request.type = files::FilePickerType::any;
    const Bytes content = copyOf(bytes);
    const SaveContext captured = context;
    return context.picker->saveFile(request).then(
        [captured, content](const std::optional<std::string>& chosen) -> Future<Answer> {
            if (!chosen) {
                return makeReadyFuture(captured.scheduler, Answer());
            }
            const std::filesystem::path path = *chosen;
            return writeFileSafely(captured.scheduler, path, *content, startup_checks::LocalVersionReason::replaced,
                                   *captured.keeper, *captured.logger)
                .then([path, content] { return Answer(path); });
        });
}

Future<std::optional<std::string>> SaveFileOutputService::save(std::span<const std::uint8_t> bytes,
                                                               std::string_view suggestedName,
                                                               const std::vector<std::string>& allowedExtensions,
                                                               std::string_view dialogTitle) const {
    using Answer = std::optional<std::string>;
    if (bytes.empty()) {
        return failed<Answer>(context_.scheduler,
                              std::make_exception_ptr(SaveStateError(std::string(kEmptySaveStateMessage))));
    }
    if (!context_.picker) {
        return failed<Answer>(context_.scheduler,
                              std::make_exception_ptr(std::logic_error("no file picker is installed")));
    }
    files::SaveFileRequest request;
    request.fileName = std::string(suggestedName);
    request.dialogTitle = std::string(dialogTitle);
    request.type = files::FilePickerType::custom;
    request.allowedExtensions = allowedExtensions;
    const Bytes content = copyOf(bytes);
    AppLogger* logger = context_.logger;
    return context_.picker->saveFile(request).then([content, logger](const std::optional<std::string>& chosen) {
        if (!chosen) {
            return Answer();
        }
        // Safe write without a kept version: a failure never leaves a half-written export.
        writeFileSafelyNow(*chosen, *content, *logger);
        return Answer(std::string(kSavedToPrefix) + *chosen);
    });
}

Future<std::optional<std::string>> saveBytesToUserLocation(const SaveContext& context,
                                                           std::span<const std::uint8_t> bytes,
                                                           std::string_view suggestedName, std::string_view dialogTitle,
                                                           const std::vector<std::string>& allowedExtensions) {
    shell::DocumentFinishedSignal* signal = context.documentFinished;
    return SaveFileOutputService(context)
        .save(bytes, suggestedName, allowedExtensions, dialogTitle)
        .then([signal](const std::optional<std::string>& answer) {
            if (answer && signal != nullptr) {
                signal->reportDocumentFinished();
            }
            return answer;
        });
}

}  // namespace quorvel::file_saving
