#include "core/file_types/upload_safety_service.h"

#include <algorithm>
#include <exception>
#include <string>

#include "core/file_types/read_only_file.h"
#include "shared/services/safe_firestore_path.h"
#include "text/ascii_case.h"

namespace quorvel::file_types {

namespace {

UploadSafetyResult fromValidation(const FileSignatureValidation& validation) {
    if (validation.isValid()) {
        return {UploadSafetyOutcome::allowed, std::nullopt, validation.extension()};
    }
    return {UploadSafetyOutcome::rejected,
            validation.message().value_or(std::string(UploadSafetyService::kRejectedFallback)),
            validation.extension()};
}

UploadSafetyResult quarantined(const std::string& extension) {
    return {UploadSafetyOutcome::quarantined, std::string(UploadSafetyService::kQuarantinedMessage), extension};
}

std::string errorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace

std::string_view uploadSafetyOutcomeName(UploadSafetyOutcome outcome) {
    switch (outcome) {
        case UploadSafetyOutcome::allowed: return "allowed";
        case UploadSafetyOutcome::quarantined: return "quarantined";
        case UploadSafetyOutcome::rejected: return "rejected";
    }
    return "rejected";
}

std::string UploadSafetyService::normalizeExtension(std::string_view extension) {
    std::string normalized = text::asciiLower(extension);
    std::erase(normalized, '.');
    return normalized;
}

bool UploadSafetyService::looksSuspicious(std::span<const std::uint8_t> bytes, std::string_view normalizedExtension) {
    if (bytes.size() >= 2 && bytes[0] == 'M' && bytes[1] == 'Z') {
        return true;
    }
    if (normalizedExtension != "zip" && normalizedExtension != "docx" && normalizedExtension != "xlsx") {
        return false;
    }
    const std::string_view head(reinterpret_cast<const char*>(bytes.data()),
                                std::min(bytes.size(), kSuspiciousPrefixBytes));
    return head.find("powershell") != std::string_view::npos || head.find(".exe") != std::string_view::npos;
}

UploadSafetyResult UploadSafetyService::evaluate(std::span<const std::uint8_t> bytes, std::string_view extension,
                                                 const std::optional<ExtensionSet>& allowedExtensions) const {
    const std::string normalized = normalizeExtension(extension);
    if (looksSuspicious(bytes, normalized)) {
        return quarantined(normalized);
    }
    return fromValidation(FileSignatureValidator::validate(bytes, extension, allowedExtensions, designFileProblem_));
}

UploadSafetyResult UploadSafetyService::evaluateFile(std::string_view extension,
                                                     const std::filesystem::path& file) const {
    const std::string normalized = normalizeExtension(extension);
    try {
        const ReadOnlyFile opened(file);
        const std::vector<std::uint8_t> head =
            opened.readAt(0, static_cast<std::size_t>(std::min<std::uint64_t>(opened.size(), kSuspiciousPrefixBytes)));
        if (looksSuspicious(head, normalized)) {
            return quarantined(normalized);
        }
    } catch (const std::exception&) {
        return {UploadSafetyOutcome::rejected, std::string(FileSignatureValidator::kEmptyOrUnreadable), normalized};
    }
    return fromValidation(FileSignatureValidator::validateFile(extension, file, designFileProblem_));
}

Future<void> UploadSafetyService::recordQuarantineEntry(Scheduler& scheduler, QuarantineStore& store,
                                                        std::uint64_t byteLength, std::string_view extension,
                                                        std::optional<std::string> message, std::string_view userId,
                                                        AppLogger& logger, DebugTraceSink trace) {
    if (!SafeFirestorePath::isValidDocumentId(userId)) {
        logger.warning(kUnusableUserIdWarning);
        return makeReadyFuture(scheduler);
    }
    QuarantineRecord record;
    record.fields = {
        {"extension", std::string(extension)},
        {"byteLength", byteLength},
        {"message", message.value_or(std::string(kDefaultQuarantineReason))},
        {"status", "quarantined"},
    };
    record.serverTimestampFields = {"createdAt"};
    const auto traceFailure = [trace = std::move(trace)](const std::exception_ptr& error) {
        if (trace) {
            trace(std::string(kQuarantineWriteFailedTrace) + errorText(error));
        }
    };
    Future<std::string> added;
    try {
        const cloud::CollectionReference collection =
            cloud::CollectionReference("users").doc(userId).collection("quarantine");
        added = store.add(collection, std::move(record));
    } catch (...) {
        traceFailure(std::current_exception());
        return makeReadyFuture(scheduler);
    }
    return added.then([](const std::string&) {}).recover(traceFailure);
}

}  // namespace quorvel::file_types
