#include "core/offline/retry_recovery_message.h"

#include <array>

#include "shared/errors/error_text.h"

namespace quorvel::offline {

namespace {

struct ClassifyRule {
    RecoveryFailureKind kind;
    std::array<std::string_view, 4> words;  // unused places stay empty
};

// Checked in this order: a text naming both a time-out and a cancellation is a time-out.
constexpr std::array<ClassifyRule, 7> kClassifyRules{{
    {RecoveryFailureKind::permissionDenied, {"permission-denied", "permission denied", "unauthorized", "forbidden"}},
    {RecoveryFailureKind::timeout, {"timeout", "timed out", "deadline-exceeded"}},
    {RecoveryFailureKind::offline, {"offline", "network is unreachable", "no internet", "socketexception"}},
    {RecoveryFailureKind::tooLarge, {"too large", "file size", "413"}},
    {RecoveryFailureKind::corruptedFile, {"corrupt", "wrong type", "malformed", "invalid pdf"}},
    {RecoveryFailureKind::rateLimited, {"rate limit", "too many requests", "429"}},
    {RecoveryFailureKind::cancelled, {"cancel"}},
}};

// The rule words are ASCII, so folding ASCII letters is enough to find them.
std::string asciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

std::string_view offlineBody(RecoveryOperation operation) {
    switch (operation) {
        case RecoveryOperation::upload:
            return "The upload did not start. Reconnect and try again.";
        case RecoveryOperation::download:
            return "You are offline. Reconnect to download this file.";
        case RecoveryOperation::ocr:
            return "Text recognition did not start. Reconnect and try again.";
        case RecoveryOperation::ai:
            return "AI needs a connection. Reconnect and try again.";
        case RecoveryOperation::payment:
            return "Payments need a live connection. Reconnect before continuing.";
        case RecoveryOperation::pdfConversion:
            return "PDF conversion did not start. Reconnect and try again.";
    }
    return "Reconnect and try again.";
}

}  // namespace

std::string_view recoveryFailureKindName(RecoveryFailureKind kind) {
    switch (kind) {
        case RecoveryFailureKind::offline:
            return "offline";
        case RecoveryFailureKind::timeout:
            return "timeout";
        case RecoveryFailureKind::permissionDenied:
            return "permissionDenied";
        case RecoveryFailureKind::tooLarge:
            return "tooLarge";
        case RecoveryFailureKind::corruptedFile:
            return "corruptedFile";
        case RecoveryFailureKind::rateLimited:
            return "rateLimited";
        case RecoveryFailureKind::cancelled:
            return "cancelled";
        case RecoveryFailureKind::unknown:
            return "unknown";
    }
    return "unknown";
}

std::string_view recoveryOperationLabel(RecoveryOperation operation) {
    switch (operation) {
        case RecoveryOperation::upload:
            return "Upload";
        case RecoveryOperation::download:
            return "Download";
        case RecoveryOperation::ocr:
            return "OCR";
        case RecoveryOperation::ai:
            return "AI request";
        case RecoveryOperation::payment:
            return "Payment";
        case RecoveryOperation::pdfConversion:
            return "PDF conversion";
    }
    return "Request";
}

RecoveryFailureKind RetryRecoveryMessageResolver::classify(std::string_view errorText) {
    const std::string text = asciiLower(errorText);
    for (const ClassifyRule& rule : kClassifyRules) {
        for (std::string_view word : rule.words) {
            if (!word.empty() && text.find(word) != std::string::npos) {
                return rule.kind;
            }
        }
    }
    return RecoveryFailureKind::unknown;
}

RecoveryFailureKind RetryRecoveryMessageResolver::classify(const std::exception_ptr& error) {
    return classify(errorTextOf(error));
}

RetryRecoveryMessage RetryRecoveryMessageResolver::resolve(RecoveryFailureKind kind, RecoveryOperation operation) {
    const std::string op(recoveryOperationLabel(operation));
    switch (kind) {
        case RecoveryFailureKind::offline:
            return {"You're offline", std::string(offlineBody(operation)), "Reconnect", false};
        case RecoveryFailureKind::timeout:
            return {op + " timed out", "The request took too long. Check your connection and try again.", "Try again",
                    true};
        case RecoveryFailureKind::permissionDenied:
            return {op + " blocked",
                    "You do not have permission to complete this action. Ask the owner or admin for access.",
                    "Review access", false};
        case RecoveryFailureKind::tooLarge:
            return {"File is too large", "Reduce the file size or split it into smaller parts before trying again.",
                    "Choose another file", false};
        case RecoveryFailureKind::corruptedFile:
            return {"File cannot be processed",
                    "This file appears corrupted or has the wrong type. Export a fresh copy and try again.",
                    "Choose another file", false};
        case RecoveryFailureKind::rateLimited:
            return {op + " is busy", "The service is receiving too many requests. Wait a moment and try again.",
                    "Try again later", true};
        case RecoveryFailureKind::cancelled:
            return {op + " cancelled", "No changes were made. You can start again whenever ready.", "Start again",
                    true};
        case RecoveryFailureKind::unknown:
            break;
    }
    return {op + " failed",
            "Something went wrong. Please try again. If it keeps happening, contact support with the document name "
            "and time of failure.",
            "Try again", true};
}

}  // namespace quorvel::offline
