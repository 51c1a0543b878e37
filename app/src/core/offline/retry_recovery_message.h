#pragma once

// The fixed messages shown when an upload, download, recognition, AI, payment or conversion step
// fails: what kind of failure it was, and what the person can do about it.

#include <array>
#include <exception>
#include <string>
#include <string_view>

namespace quorvel::offline {

enum class RecoveryFailureKind {
    offline,
    timeout,
    permissionDenied,
    tooLarge,
    corruptedFile,
    rateLimited,
    cancelled,
    unknown
};

enum class RecoveryOperation { upload, download, ocr, ai, payment, pdfConversion };

inline constexpr std::array<RecoveryFailureKind, 8> kRecoveryFailureKinds{
    RecoveryFailureKind::offline,   RecoveryFailureKind::timeout,       RecoveryFailureKind::permissionDenied,
    RecoveryFailureKind::tooLarge,  RecoveryFailureKind::corruptedFile, RecoveryFailureKind::rateLimited,
    RecoveryFailureKind::cancelled, RecoveryFailureKind::unknown};

inline constexpr std::array<RecoveryOperation, 6> kRecoveryOperations{
    RecoveryOperation::upload, RecoveryOperation::download, RecoveryOperation::ocr,
    RecoveryOperation::ai,     RecoveryOperation::payment,  RecoveryOperation::pdfConversion};

// The member's name ("permissionDenied").
std::string_view recoveryFailureKindName(RecoveryFailureKind kind);
// The name used in messages: "Upload", "Download", "OCR", "AI request", "Payment", "PDF conversion".
std::string_view recoveryOperationLabel(RecoveryOperation operation);

// English texts, translated where they are shown.
struct RetryRecoveryMessage {
    std::string title;
    std::string body;
    std::string actionLabel;
    // The action retries the failed step.
    bool showRetry = false;

    friend bool operator==(const RetryRecoveryMessage&, const RetryRecoveryMessage&) = default;
};

class RetryRecoveryMessageResolver {
public:
    // The first rule whose words the lower-cased text contains: permission, time-out, offline,
    // size, damaged file, rate limit, cancellation; unknown otherwise (also for empty text).
    static RecoveryFailureKind classify(std::string_view errorText);
    // classify of the error's text form (what()); unknown for no error.
    static RecoveryFailureKind classify(const std::exception_ptr& error);

    static RetryRecoveryMessage resolve(RecoveryFailureKind kind, RecoveryOperation operation);
};

}  // namespace quorvel::offline
