#pragma once

// Asked before a file leaves the device for the cloud. Content that must never be uploaded
// (a Windows executable, or a ZIP-based file naming a script or program in its first bytes) is
// quarantined; anything else goes through the signature check and is allowed or rejected with
// its sentence. Callers record a quarantined upload with recordQuarantineEntry before they
// refuse it. Checks never throw.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/file_types/file_signature_validator.h"
#include "core/file_types/quarantine_store.h"
#include "core/file_types/upload_safety_result.h"
#include "core/logging/app_logger.h"
#include "shared/utils/debug_trace.h"

namespace quorvel::file_types {

class UploadSafetyService {
public:
    // How much of the content the unsafe-content test reads.
    static constexpr std::size_t kSuspiciousPrefixBytes = 512;

    static constexpr std::string_view kQuarantinedMessage =
        "This file looks unsafe and was quarantined. Contact support if you believe this is a mistake.";
    static constexpr std::string_view kRejectedFallback = "Unsupported or corrupted file.";
    static constexpr std::string_view kDefaultQuarantineReason = "Quarantined by upload safety checks";
    static constexpr std::string_view kUnusableUserIdWarning = "Refused to quarantine under an unusable user id";
    static constexpr std::string_view kQuarantineWriteFailedTrace = "Failed to record quarantine entry: ";

    // `designFileProblem` is handed to the signature check for design files.
    explicit UploadSafetyService(DesignFileProblem designFileProblem = {})
        : designFileProblem_(std::move(designFileProblem)) {}

    // Lower-cased with every "." removed (no trimming): what this service's own results carry.
    static std::string normalizeExtension(std::string_view extension);

    // The unsafe-content test on the first bytes: an "MZ" header whatever the extension; for
    // zip, docx and xlsx, the text "powershell" or ".exe" (this case) in the first 512 bytes.
    static bool looksSuspicious(std::span<const std::uint8_t> bytes, std::string_view normalizedExtension);

    UploadSafetyResult evaluate(std::span<const std::uint8_t> bytes, std::string_view extension,
                                const std::optional<ExtensionSet>& allowedExtensions = std::nullopt) const;

    // Reads the first 512 bytes for the unsafe-content test, then checks the file's signature;
    // on the calling thread. A file that cannot be read is rejected as "empty or unreadable".
    UploadSafetyResult evaluateFile(std::string_view extension, const std::filesystem::path& file) const;

    // Adds the record users/{userId}/quarantine/{generated id} with "extension" (as passed),
    // "byteLength", "message" (the default reason when absent), "status" "quarantined" and the
    // server's "createdAt". An id that cannot be a document id writes nothing and logs a
    // warning; a failed write only leaves a debug trace. Never fails.
    static Future<void> recordQuarantineEntry(Scheduler& scheduler, QuarantineStore& store, std::uint64_t byteLength,
                                              std::string_view extension, std::optional<std::string> message,
                                              std::string_view userId, AppLogger& logger = AppLogger::shared(),
                                              DebugTraceSink trace = debugTraceSink());

private:
    DesignFileProblem designFileProblem_;
};

}  // namespace quorvel::file_types
