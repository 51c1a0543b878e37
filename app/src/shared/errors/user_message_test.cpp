#include "shared/errors/user_message.h"

#include <cerrno>
#include <chrono>
#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "channels/channel_exceptions.h"
#include "channels/codec_exception.h"
#include "cloud/backend_failure.h"
#include "cloud/net_errors.h"
#include "core/async/async_errors.h"
#include "l10n/app_localizations.h"
#include "shared/errors/ai_refusals.h"
#include "shared/errors/cloud_refusals.h"
#include "shared/errors/error_code_tables.h"
#include "shared/errors/error_messages_test_support.h"
#include "shared/errors/undrawable_text.h"
#include "shared/errors/user_facing_error.h"
#include "shared/localization/ui_text_translations.h"
#include "zip/errors.h"

namespace quorvel {
namespace {

using namespace test_messages;
using cloud::AuthFailure;
using cloud::BackendFailure;
using cloud::CallableFailure;
using net::HttpFailureKind;
using net::HttpRequestFailure;

const AppLocalizations& english() { return lookupAppLocalizations("en"); }

template <typename E>
std::exception_ptr errorOf(E error) {
    return std::make_exception_ptr(std::move(error));
}

std::exception_ptr textError(const std::string& text) { return errorOf(std::runtime_error(text)); }

std::exception_ptr fileSystemError(int code) {
    return errorOf(std::filesystem::filesystem_error("cannot open", std::filesystem::path("/tmp/x"),
                                                     std::error_code(code, std::generic_category())));
}

struct Case {
    std::string name;
    std::exception_ptr error;
    std::string expected;
};

void expectMessages(const std::vector<Case>& cases, const AppLocalizations& l10n = english()) {
    for (const auto& c : cases) {
        EXPECT_EQ(userMessageFor(c.error, std::nullopt, &l10n), c.expected) << c.name;
    }
}

class OwnSentenceError : public std::runtime_error, public UserFacingError {
public:
    OwnSentenceError() : std::runtime_error("[cloud_firestore/permission-denied] ShareLinkFailure") {}
    std::string userMessage(const AppLocalizations& l10n) const override {
        return "Sharing stopped (" + l10n.localeName() + ").";
    }
};

class BrokenSentenceError : public std::runtime_error, public UserFacingError {
public:
    BrokenSentenceError() : std::runtime_error("broken") {}
    std::string userMessage(const AppLocalizations&) const override { throw std::logic_error("no sentence"); }
};

// A UI text table for German with one translated fallback sentence.
class GermanUiTextTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        UiTextLocaleTables tables;
        tables.strings.emplace("Could not save the file.", "Die Datei konnte nicht gespeichert werden.");
        tables.strings.emplace("The printer is out of paper.", "Der Drucker hat kein Papier mehr.");
        UiTextTranslations::install("de", std::move(tables));
    }
};

TEST(UserMessageForTest, AcceptanceFirestorePermissionDeniedText) {
    EXPECT_EQ(userMessageFor(textError("[cloud_firestore/permission-denied] x"), std::nullopt, &english()),
              "You do not have permission to do that.");
}

TEST(UserMessageForTest, NoErrorGivesTheFallbackSentence) {
    EXPECT_EQ(userMessageFor(std::exception_ptr(), std::nullopt, &english()), kGeneric);
    EXPECT_EQ(userMessageFor(std::exception_ptr(), "Could not save the file.", &english()), "Could not save the file.");
}

TEST_F(GermanUiTextTest, FallbackIsTranslatedThroughTheUiTextTables) {
    const AppLocalizations& german = lookupAppLocalizations("de");
    EXPECT_EQ(userMessageFor(std::exception_ptr(), "Could not save the file.", &german),
              "Die Datei konnte nicht gespeichert werden.");
    EXPECT_EQ(userMessageFor(std::exception_ptr(), std::nullopt, &german), german.text("userErrGeneric"));
    // A text the tables do not know stays English.
    EXPECT_EQ(userMessageFor(std::exception_ptr(), "Could not print.", &german), "Could not print.");
    // The error's own human text is localized the same way, before it is clipped.
    EXPECT_EQ(userMessageFor(textError("The printer is out of paper."), std::nullopt, &german),
              "Der Drucker hat kein Papier mehr.");
    // Machine text gives the translated fallback.
    EXPECT_EQ(userMessageFor(textError("E_PRINTER"), "Could not save the file.", &german),
              "Die Datei konnte nicht gespeichert werden.");
}

TEST(UserMessageForTest, WithoutACatalogTheCurrentOneIsUsed) {
    setCurrentAppLanguage("en");
    EXPECT_EQ(userMessageFor(textError("[firebase_storage/unauthorized] no")), kStorageRefused);
}

TEST(UserMessageForTest, AnErrorWithItsOwnSentenceAnswersFirst) {
    EXPECT_EQ(userMessageFor(errorOf(OwnSentenceError()), std::nullopt, &english()), "Sharing stopped (en).");
    EXPECT_EQ(userMessageFor(OwnSentenceError(), std::nullopt, &lookupAppLocalizations("fr")), "Sharing stopped (fr).");
    EXPECT_EQ(userMessageFor(errorOf(UndrawableDocumentText({"\x07", "a"})), std::nullopt, &english()),
              "No PDF was made: Quorvel cannot yet draw these characters correctly in a PDF: U+0007 a. Change that "
              "text and try again.");
    // A sentence that cannot be built does not hide the failure.
    EXPECT_EQ(userMessageFor(errorOf(BrokenSentenceError()), "Could not share.", &english()), "Could not share.");
}

TEST(UserMessageForTest, AiGatewayReasonComesBeforeTheOtherRules) {
    expectMessages({
        {"workflow disabled",
         errorOf(AiGatewayFailure("[firebase_auth/user-disabled]", {{"reason", "workflow_disabled"}})),
         "This workflow is switched off. Turn it on to approve what it proposed."},
        {"unknown reason falls through to the text",
         errorOf(AiGatewayFailure("The model is warming up.", {{"reason", "cold_start"}})), "The model is warming up."},
        {"no details", errorOf(AiGatewayFailure("NOT_READY")), kGeneric},
    });
}

TEST(UserMessageForTest, AiRefusalsAnswerForEveryKindOfError) {
    expectMessages({
        {"AI off", errorOf(AiDisabled("studioMotion", AiMode::off)),
         "AI is off. Turn it on in Settings › AI Settings."},
        {"AI local only", errorOf(AiDisabled("studioMotion", AiMode::localOnly)),
         "AI is set to Local only, so this can't use online AI. Change it in Settings › AI Settings."},
        {"AI managed", errorOf(AiDisabled("studioMotion", AiMode::off, true)),
         "Your organization has turned off AI features in Quorvel."},
        {"AI off in text only", textError("Render failed: AiDisabled: studioMotion blocked (AI mode: off)"),
         "AI is off. Turn it on in Settings › AI Settings."},
        {"rate limit in details",
         errorOf(CallableFailure("resource-exhausted", "slow down",
                                 {{"refusal", {{"kind", "ai_rate_hour"}, {"retryAfterSeconds", 90}}}})),
         "You've reached your AI limit for now. Try again in 2 minutes."},
        {"guest refusal in text", textError("Create an account to use AI here."),
         "Sign in or create an account to use AI features."},
        {"offline socket", errorOf(net::SocketException("Failed host lookup: 'api.example.com'")), kAiNeedsInternet},
        {"offline text", textError("Connection refused"), kAiNeedsInternet},
        {"offline auth code", errorOf(AuthFailure("network-request-failed", "A network error occurred")),
         kAiNeedsInternet},
        {"offline bracket text", textError("[firebase_auth/network-request-failed] x"), kAiNeedsInternet},
    });
}

TEST(UserMessageForTest, OrganisationCloudRefusal) {
    const std::string refused =
        "Your organization allows only on-device work in Quorvel: cloud upload, sync, sharing links and "
        "connectors are turned off.";
    expectMessages({
        {"typed", errorOf(CloudFeaturesDisabled("createPublicDocumentShare")), refused},
        {"wrapped as text", textError("Upload failed: CloudFeaturesDisabled: cloudSyncConnect blocked by your organization"),
         refused},
    });
}

TEST(UserMessageForTest, TypedRulesInTheirOrder) {
    const auto caught = [](auto action) {
        try {
            action();
        } catch (...) {
            return std::current_exception();
        }
        return std::exception_ptr();
    };
    const auto parseError = caught([] { const auto parsed = nlohmann::json::parse("{"); });
    const auto badVariant = caught([] {
        const std::variant<int, std::string> value = 1;
        (void)std::get<std::string>(value);
    });
    const auto jsonTypeError = caught([] { (void)nlohmann::json("x").get<int>(); });
    expectMessages({
        // 1. network protocol and TLS errors (socket, handshake and client errors already
        // answered as offline above)
        {"http protocol", errorOf(net::HttpException("Connection closed before full header was received")),
         kNoConnection},
        {"tls", errorOf(net::TlsException("CERTIFICATE_VERIFY_FAILED")), kNoConnection},
        // 3. time-out
        {"time-out", errorOf(TimeoutException(std::chrono::seconds(5))), kTimeout},
        // 4. internal faults; a state error comes here before its text is judged
        {"state error", errorOf(std::logic_error("Bad state: The document is locked.")), kNothingChanged},
        {"range", errorOf(std::out_of_range("index 7")), kNothingChanged},
        {"argument", errorOf(std::invalid_argument("stoi")), kNothingChanged},
        {"overflow", errorOf(std::overflow_error("division by zero")), kNothingChanged},
        {"bad variant access", badVariant, kNothingChanged},
        {"json type mismatch", jsonTypeError, kNothingChanged},
        {"broken promise", errorOf(BrokenPromise()), kNothingChanged},
        // 5, 6. ZIP and parse errors
        {"zip limit", errorOf(zip::ZipLimitException("entry too large")), kFileTooLargeToRead},
        {"zip format", errorOf(zip::ZipFormatException("damaged archive")), kFileUnreadable},
        {"zip unsupported", errorOf(zip::ZipUnsupportedException("method 99")), kFileUnreadable},
        {"zip encrypted", errorOf(zip::ZipEncryptedException("password required", false)), kFileUnreadable},
        {"format", errorOf(FormatException("unexpected token")), kFileUnreadable},
        {"json parse", parseError, kFileUnreadable},
        {"codec", errorOf(channels::CodecException("truncated")), kFileUnreadable},
        // 7. file system
        {"access denied", fileSystemError(EACCES), kPermissionDenied},
        {"not permitted", fileSystemError(EPERM), kPermissionDenied},
        {"missing", fileSystemError(ENOENT), kNoLongerAvailable},
        {"exists", fileSystemError(EEXIST), kAlreadyExists},
        {"read-only", fileSystemError(EROFS), kPermissionDenied},
        {"busy", fileSystemError(EBUSY), kFileInUse},
        {"disk full", fileSystemError(ENOSPC), kDiskFull},
        {"other code", fileSystemError(ENOTDIR), kFileUnopenable},
        {"windows sharing violation", errorOf(std::system_error(32, std::system_category(), "open")), kFileInUse},
        // 8, 9. platform channels
        {"missing plugin", errorOf(channels::MissingPluginException("No implementation found for method scan")),
         kUnavailableOnDevice},
        {"platform camera", errorOf(channels::PlatformException("camera-access-denied")), kCameraAccess},
        {"platform photo", errorOf(channels::PlatformException("PHOTO_ACCESS_DENIED", "denied")), kPhotoAccess},
        {"platform already active", errorOf(channels::PlatformException("already_active")), kAlreadyInProgress},
        {"platform multiple request", errorOf(channels::PlatformException("Multiple_Request")), kAlreadyInProgress},
        {"platform backend code", errorOf(channels::PlatformException("permission-denied")), kPermissionDenied},
        {"platform other", errorOf(channels::PlatformException("E42", "Something odd")), kGeneric},
        // 10. cloud functions
        {"callable reason", errorOf(CallableFailure("failed-precondition", "x", {{"reason", "draft_not_sealed"}})),
         kNoLongerAvailable},
        {"callable unknown sentence", errorOf(CallableFailure("failed-precondition", "Counter mismatch 4 != 5")),
         kNotPossibleNow},
        {"callable known sentence", errorOf(CallableFailure("failed-precondition", "Name at least one document.")),
         "Name at least one document."},
        {"callable upper-case code", errorOf(CallableFailure("INVALID_ARGUMENT")), kInvalidInput},
        {"callable shape", errorOf(CallableFailure("invalid-argument", "At most 50 recipients per send.")),
         "At most 50 recipients per send."},
        {"callable fixed code wins", errorOf(CallableFailure("not-found", "Name at least one document.")),
         kNoLongerAvailable},
        {"callable unknown code never shows the server", errorOf(CallableFailure("internal", "Pipeline 7 crashed")),
         kGeneric},
        {"callable uninitialised backend",
         errorOf(CallableFailure("internal", "No Firebase App '[DEFAULT]' has been created")),
         kOnlineServicesUnavailable},
        // 11. authentication
        {"auth", errorOf(AuthFailure("user-disabled", "The user account has been disabled")), kAccountDisabled},
        {"auth falls to the code table", errorOf(AuthFailure("permission-denied")), kPermissionDenied},
        // 12. other backend failures
        {"storage refused", errorOf(BackendFailure("firebase_storage", "unauthorized", "User is not authorized")),
         kStorageRefused},
        {"database refused", errorOf(BackendFailure("cloud_firestore", "permission-denied", "Missing permissions")),
         kPermissionDenied},
        {"storage other code", errorOf(BackendFailure("firebase_storage", "quota-exceeded")), kServiceBusy},
        {"backend unknown code", errorOf(BackendFailure("cloud_firestore", "data-loss", "Data loss")), kGeneric},
    });
}

TEST(UserMessageForTest, HttpClientFailures) {
    const auto failure = [](HttpFailureKind kind, std::optional<int> status = std::nullopt,
                            std::exception_ptr cause = nullptr) {
        return errorOf(HttpRequestFailure(kind, "request failed", status, std::move(cause)));
    };
    expectMessages({
        {"connection time-out", failure(HttpFailureKind::connectionTimeout), kTimeout},
        {"send time-out", failure(HttpFailureKind::sendTimeout), kTimeout},
        {"receive time-out", failure(HttpFailureKind::receiveTimeout), kTimeout},
        {"bad certificate", failure(HttpFailureKind::badCertificate), kServiceUnreachable},
        {"401", failure(HttpFailureKind::badResponse, 401), kSignInAgain},
        {"403", failure(HttpFailureKind::badResponse, 403), kPermissionDenied},
        {"404", failure(HttpFailureKind::badResponse, 404), kNoLongerAvailable},
        {"410", failure(HttpFailureKind::badResponse, 410), kNoLongerAvailable},
        {"408", failure(HttpFailureKind::badResponse, 408), kTimeout},
        {"429", failure(HttpFailureKind::badResponse, 429), kServiceBusy},
        {"418", failure(HttpFailureKind::badResponse, 418), kGeneric},
        {"no response", failure(HttpFailureKind::badResponse), kGeneric},
        {"500", failure(HttpFailureKind::badResponse, 500), kServiceUnreachable},
        {"503", failure(HttpFailureKind::badResponse, 503), kServiceUnreachable},
        {"cancel", failure(HttpFailureKind::cancel), kCancelled},
        {"connection error", failure(HttpFailureKind::connectionError), kNoConnection},
        {"unknown after a TLS error", failure(HttpFailureKind::unknown, std::nullopt, errorOf(net::TlsException("x"))),
         kNoConnection},
        {"unknown after an HTTP protocol error",
         failure(HttpFailureKind::unknown, std::nullopt, errorOf(net::HttpException("x"))), kNoConnection},
        {"unknown after anything else",
         failure(HttpFailureKind::unknown, std::nullopt, errorOf(std::runtime_error("x"))), kGeneric},
        {"unknown without cause", failure(HttpFailureKind::unknown), kGeneric},
    });
}

TEST(UserMessageForTest, BackendCodeTable) {
    struct Row {
        std::string code;
        std::string serverMessage;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"permission-denied", "", kPermissionDenied},
        {"unauthorized", "", kPermissionDenied},
        {"unauthenticated", "", kSignInAgain},
        {"not-found", "", kNoLongerAvailable},
        {"already-exists", "", kAlreadyExists},
        {"resource-exhausted", "", kServiceBusy},
        {"quota-exceeded", "", kServiceBusy},
        {"deadline-exceeded", "", kTimeout},
        {"unavailable", "", kServiceUnreachable},
        {"network-request-failed", "", kServiceUnreachable},
        {"cancelled", "", kCancelled},
        {"no-app", "", kOnlineServicesUnavailable},
        {"not-initialized", "", kOnlineServicesUnavailable},
        {"NOT_INITIALIZED", "", kOnlineServicesUnavailable},
        {"failed-precondition", "", kNotPossibleNow},
        {"failed-precondition", "Transfer is not active", "This transfer is not active."},
        {"failed-precondition", "FAILED_PRECONDITION", kNotPossibleNow},
        {"invalid-argument", "", kInvalidInput},
        {"invalid-argument", "   ", kInvalidInput},
        {"invalid-argument", "Error: Enter at least 2 characters.", "Enter at least 2 characters."},
        {"invalid-argument", "Please fill in the title", kInvalidInput},
        {"invalid-argument", "call Firebase.initializeApp() first", kOnlineServicesUnavailable},
        {"aborted", "", kGeneric},
        {"aborted", "Wrong password", "That password is not correct."},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(backendCodeMessage(row.code, row.serverMessage, english()), row.expected)
            << row.code << " / " << row.serverMessage;
    }
}

TEST(UserMessageForTest, AuthenticationCodeTable) {
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"wrong-password", kInvalidCredentials},
        {"invalid-credential", kInvalidCredentials},
        {"invalid-email", kInvalidCredentials},
        {"missing-password", kInvalidCredentials},
        {"invalid-login-credentials", kInvalidCredentials},
        {"INVALID_LOGIN_CREDENTIALS", kInvalidCredentials},
        {"user-not-found", kUserNotFound},
        {"email-already-in-use", kEmailAlreadyInUse},
        {"credential-already-in-use", kEmailAlreadyInUse},
        {"account-exists-with-different-credential", kOtherSignInMethod},
        {"weak-password", kWeakPassword},
        {"too-many-requests", kTooManyAttempts},
        {"user-disabled", kAccountDisabled},
        {"requires-recent-login", kSignInAgain},
        {"user-token-expired", kSignInAgain},
        {"invalid-user-token", kSignInAgain},
        {"user-mismatch", kSignInAgain},
        {"invalid-phone-number", kInvalidPhone},
        {"missing-phone-number", kInvalidPhone},
        {"invalid-verification-code", kWrongSmsCode},
        {"missing-verification-code", kWrongSmsCode},
        {"invalid-verification-id", kWrongSmsCode},
        {"session-expired", kSmsCodeExpired},
        {"code-expired", kSmsCodeExpired},
        {"quota-exceeded", kSmsQuota},
        {"expired-action-code", kLinkExpired},
        {"invalid-action-code", kLinkExpired},
        {"popup-closed-by-user", kCancelled},
        {"cancelled-popup-request", kCancelled},
        {"web-context-canceled", kCancelled},
        {"web-context-cancelled", kCancelled},
        {"canceled", kCancelled},
        {"cancelled", kCancelled},
        {"operation-not-allowed", kNotPossibleNow},
        {"admin-restricted-operation", kNotPossibleNow},
        {"unavailable", kServiceUnreachable},
        {"internal-error", kGeneric},
    };
    for (const auto& [code, expected] : rows) {
        EXPECT_EQ(authCodeMessage(code, english()), expected) << code;
        EXPECT_EQ(userMessageFor(errorOf(AuthFailure(code, "Raw SDK text")), std::nullopt, &english()), expected)
            << code;
    }
}

TEST(UserMessageForTest, BracketedBackendCodeInTheText) {
    expectMessages({
        {"database", textError("[cloud_firestore/permission-denied] x"), kPermissionDenied},
        {"with blanks around", textError("  [cloud_firestore/not-found] Some document does not exist"),
         kNoLongerAvailable},
        {"storage refused", textError("[firebase_storage/unauthorized] User is not authorized"), kStorageRefused},
        {"storage other", textError("[firebase_storage/object-not-found] No object"), kGeneric},
        {"auth", textError("[firebase_auth/user-disabled] The account is disabled."), kAccountDisabled},
        {"auth unknown code", textError("[firebase_auth/unavailable] x"), kServiceUnreachable},
        {"other code gets no server sentence", textError("[cloud_functions/failed-precondition] Wrong password"),
         kNotPossibleNow},
        {"code with digits", textError("[cloud_firestore/error-42] x"), kGeneric},
    });
}

TEST(UserMessageForTest, OwnTextIsCleanedAndShownOnlyWhenHuman) {
    expectMessages({
        {"type name and state prefix", textError("FooException: Bad state: The document is locked."),
         "The document is locked."},
        {"type name with parenthesised part", textError("PdfError (page 3): The page has no content stream."),
         "The page has no content stream."},
        {"first line only", textError("Upload stopped halfway.\n#0 main.cpp:12"), "Upload stopped halfway."},
        {"line ends", textError("The queue is full.\r\nRetry later."), "The queue is full."},
        {"thrown text", errorOf(std::string("The printer is out of paper.")), "The printer is out of paper."},
        {"caseless letters", textError("ファイルが壊れています"), "ファイルが壊れています"},
        {"upper-case code", textError("PERMISSION_DENIED"), kGeneric},
        {"lower-case code", textError("storage-quota-exceeded"), kGeneric},
        {"two characters", textError("no"), kGeneric},
        {"stack frame", textError("#3 render (main.cpp:40)"), kGeneric},
        {"source reference", textError("at package:quorvel/src/view.dart:12"), kGeneric},
        {"default description", errorOf(std::bad_exception()), kGeneric},
        {"no lower-case letter", textError("404 / 500"), kGeneric},
        {"empty", textError("   "), kGeneric},
        {"thrown number", errorOf(42), kGeneric},
        {"never initialised",
         textError("No Firebase App '[DEFAULT]' has been created - call Firebase.initializeApp()"),
         kOnlineServicesUnavailable},
    });
    EXPECT_EQ(userMessageFor(textError("E_FAIL"), "Could not save the file.", &english()), "Could not save the file.");
    EXPECT_EQ(userMessageFor(std::runtime_error("E_FAIL"), "Could not save the file.", &english()),
              "Could not save the file.");
}

TEST(UserMessageForTest, LongTextIsClipped) {
    std::string words(120, 'a');
    words += ' ';
    while (words.size() < 300) {
        words += 'b';
    }
    EXPECT_EQ(userMessageFor(textError(words), std::nullopt, &english()), std::string(120, 'a') + "…");
    const std::string solid(300, 'c');
    EXPECT_EQ(userMessageFor(textError(solid), std::nullopt, &english()), std::string(159, 'c') + "…");
}

TEST(UserMessageForTest, ExceptionReferenceAndPointerAgree) {
    const cloud::CallableFailure failure("failed-precondition", "Name at least one document.");
    EXPECT_EQ(userMessageFor(failure, std::nullopt, &english()),
              userMessageFor(errorOf(failure), std::nullopt, &english()));
    EXPECT_EQ(userMessageFor(zip::ZipLimitException("x"), std::nullopt, &english()), kFileTooLargeToRead);
}

TEST(HumanCallableMessageTest, KeepsOnlyHumanSentences) {
    struct Row {
        std::string name;
        std::optional<std::string> message;
        std::string code;
        std::optional<std::string> expected;
    };
    const std::vector<Row> rows = {
        {"absent", std::nullopt, "internal", std::nullopt},
        {"blank", "  ", "internal", std::nullopt},
        {"upper-case code", "NOT_FOUND", "not-found", std::nullopt},
        {"the code in words", "Not found", "not-found", std::nullopt},
        {"the code with other separators", "failed_precondition", "FAILED-PRECONDITION", std::nullopt},
        {"sentence", "  Name at least one document. ", "failed-precondition", "Name at least one document."},
        {"short word that is no code", "Oops", "internal", "Oops"},
    };
    for (const auto& row : rows) {
        const auto message = row.message ? std::optional<std::string_view>(*row.message) : std::nullopt;
        EXPECT_EQ(humanCallableMessage(message, row.code), row.expected) << row.name;
    }
}

TEST(ServerSentenceOfTest, KnownSentencesOnlyInTheCurrentCatalog) {
    setCurrentAppLanguage("en");
    EXPECT_EQ(serverSentenceOf(CallableFailure("failed-precondition", "Name at least one document.")),
              "Name at least one document.");
    EXPECT_EQ(serverSentenceOf(CallableFailure("invalid-argument", "Error: At most 5 recipients per send.")),
              "At most 5 recipients per send.");
    EXPECT_EQ(serverSentenceOf(CallableFailure("internal", "Pipeline 7 crashed")), std::nullopt);
    EXPECT_EQ(serverSentenceOf(CallableFailure("not-found", "NOT_FOUND")), std::nullopt);
    EXPECT_EQ(serverSentenceOf(CallableFailure("internal")), std::nullopt);
    setCurrentAppLanguage("de");
    EXPECT_EQ(serverSentenceOf(CallableFailure("failed-precondition", "Transfer is not active")),
              lookupAppLocalizations("de").text("srvErrTransferNotActive"));
    setCurrentAppLanguage("en");
}

}  // namespace
}  // namespace quorvel
