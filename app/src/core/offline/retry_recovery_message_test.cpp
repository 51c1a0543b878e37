#include "core/offline/retry_recovery_message.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>

#include "core/async/async_errors.h"
#include "core/offline/recovery_notice.h"

namespace quorvel::offline {
namespace {

using Kind = RecoveryFailureKind;
using Op = RecoveryOperation;

struct ClassifyCase {
    const char* text;
    Kind kind;
};

const ClassifyCase kClassifyCases[] = {
    {"Request failed with status 413", Kind::tooLarge},
    {"Upload cancelled after timeout", Kind::timeout},  // the time-out rule comes first
    {"", Kind::unknown},
    {"PERMISSION DENIED for /files/a.pdf", Kind::permissionDenied},
    {"[cloud_firestore/permission-denied] while offline", Kind::permissionDenied},
    {"403 Forbidden", Kind::permissionDenied},
    {"DEADLINE-EXCEEDED", Kind::timeout},
    {"SocketException: Network is unreachable", Kind::offline},
    {"No Internet connection", Kind::offline},
    {"File size exceeds the limit", Kind::tooLarge},
    {"Invalid PDF header", Kind::corruptedFile},
    {"Malformed response", Kind::corruptedFile},
    {"Rate limit reached", Kind::rateLimited},
    {"HTTP 429", Kind::rateLimited},
    {"The user canceled the picker", Kind::cancelled},
    {"Something odd happened", Kind::unknown},
};

TEST(RetryRecoveryMessageTest, ClassifyTakesTheFirstMatchingRule) {
    for (const ClassifyCase& row : kClassifyCases) {
        EXPECT_EQ(RetryRecoveryMessageResolver::classify(row.text), row.kind)
            << '"' << row.text << "\" gave "
            << recoveryFailureKindName(RetryRecoveryMessageResolver::classify(row.text));
    }
}

TEST(RetryRecoveryMessageTest, ClassifyReadsTheErrorsTextForm) {
    using namespace std::chrono_literals;
    EXPECT_EQ(RetryRecoveryMessageResolver::classify(std::make_exception_ptr(TimeoutException(30s))), Kind::timeout);
    EXPECT_EQ(RetryRecoveryMessageResolver::classify(std::make_exception_ptr(std::runtime_error("Too Large"))),
              Kind::tooLarge);
    EXPECT_EQ(RetryRecoveryMessageResolver::classify(std::exception_ptr()), Kind::unknown);
}

struct MessageCase {
    Kind kind;
    const char* title;
    const char* body;
    const char* action;
    bool retry;
};

// For the PDF conversion step.
const MessageCase kMessageCases[] = {
    {Kind::offline, "You're offline", "PDF conversion did not start. Reconnect and try again.", "Reconnect", false},
    {Kind::timeout, "PDF conversion timed out", "The request took too long. Check your connection and try again.",
     "Try again", true},
    {Kind::permissionDenied, "PDF conversion blocked",
     "You do not have permission to complete this action. Ask the owner or admin for access.", "Review access", false},
    {Kind::tooLarge, "File is too large", "Reduce the file size or split it into smaller parts before trying again.",
     "Choose another file", false},
    {Kind::corruptedFile, "File cannot be processed",
     "This file appears corrupted or has the wrong type. Export a fresh copy and try again.", "Choose another file",
     false},
    {Kind::rateLimited, "PDF conversion is busy",
     "The service is receiving too many requests. Wait a moment and try again.", "Try again later", true},
    {Kind::cancelled, "PDF conversion cancelled", "No changes were made. You can start again whenever ready.",
     "Start again", true},
    {Kind::unknown, "PDF conversion failed",
     "Something went wrong. Please try again. If it keeps happening, contact support with the document name and "
     "time of failure.",
     "Try again", true},
};

TEST(RetryRecoveryMessageTest, MessagesByKind) {
    for (const MessageCase& row : kMessageCases) {
        SCOPED_TRACE(recoveryFailureKindName(row.kind));
        const RetryRecoveryMessage message = RetryRecoveryMessageResolver::resolve(row.kind, Op::pdfConversion);
        EXPECT_EQ(message.title, row.title);
        EXPECT_EQ(message.body, row.body);
        EXPECT_EQ(message.actionLabel, row.action);
        EXPECT_EQ(message.showRetry, row.retry);
    }
    const RetryRecoveryMessage busy = RetryRecoveryMessageResolver::resolve(Kind::rateLimited, Op::ai);
    EXPECT_EQ(busy.title, "AI request is busy");
    EXPECT_EQ(busy.actionLabel, "Try again later");
    EXPECT_TRUE(busy.showRetry);
}

TEST(RetryRecoveryMessageTest, OfflineBodyAndNamesByOperation) {
    struct Row {
        Op operation;
        const char* label;
        const char* offlineBody;
    };
    const Row rows[] = {
        {Op::upload, "Upload", "The upload did not start. Reconnect and try again."},
        {Op::download, "Download", "You are offline. Reconnect to download this file."},
        {Op::ocr, "OCR", "Text recognition did not start. Reconnect and try again."},
        {Op::ai, "AI request", "AI needs a connection. Reconnect and try again."},
        {Op::payment, "Payment", "Payments need a live connection. Reconnect before continuing."},
        {Op::pdfConversion, "PDF conversion", "PDF conversion did not start. Reconnect and try again."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(recoveryOperationLabel(row.operation), row.label);
        EXPECT_EQ(RetryRecoveryMessageResolver::resolve(Kind::offline, row.operation).body, row.offlineBody);
        EXPECT_EQ(RetryRecoveryMessageResolver::resolve(Kind::unknown, row.operation).title,
                  std::string(row.label) + " failed");
    }
}

TEST(RetryRecoveryMessageTest, NoticeJoinsTitleAndBodyAndCarriesTheRetryLabel) {
    const RecoveryNotice timedOut =
        recoveryNoticeFor(std::make_exception_ptr(std::runtime_error("connection timed out")), Op::upload);
    EXPECT_EQ(timedOut.text, "Upload timed out: The request took too long. Check your connection and try again.");
    EXPECT_EQ(timedOut.retryLabel, "Try again");

    const RecoveryNotice tooLarge = recoveryNoticeFor(std::make_exception_ptr(std::runtime_error("413")), Op::upload);
    EXPECT_FALSE(tooLarge.retryLabel.has_value());
}

}  // namespace
}  // namespace quorvel::offline
