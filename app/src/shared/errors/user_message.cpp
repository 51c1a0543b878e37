#include "shared/errors/user_message.h"

#include <string>
#include <utility>

#include "channels/channel_exceptions.h"
#include "cloud/net_errors.h"
#include "core/logging/white_space.h"
#include "l10n/app_localizations.h"
#include "regex/regex.h"
#include "regex/utf16.h"
#include "shared/errors/ai_refusals.h"
#include "shared/errors/cloud_refusals.h"
#include "shared/errors/error_code_tables.h"
#include "shared/errors/error_kinds.h"
#include "shared/errors/error_text.h"
#include "shared/errors/server_sentences.h"
#include "shared/errors/user_facing_error.h"
#include "zip/errors.h"

namespace quorvel {

namespace {

template <typename T>
const T* as(const std::exception& error) {
    return dynamic_cast<const T*>(&error);
}

const regex::Regex& bracketedBackendCode() {
    static const regex::Regex pattern(R"(^\[([a-z_]+)/([a-z0-9_-]+)\])");
    return pattern;
}

const regex::Regex& upperCaseCode() {
    static const regex::Regex pattern(R"(^[A-Z][A-Z0-9_]*$)");
    return pattern;
}

bool isStorageRefusal(std::string_view service, std::string_view code) {
    return service == cloud::kStorageService && normaliseErrorCode(code) == "unauthorized";
}

// The sentence for a backend failure known only by its service and code.
std::string backendFailureMessage(std::string_view service, std::string_view code, const AppLocalizations& l10n) {
    if (service == cloud::kAuthService) {
        return authCodeMessage(code, l10n);
    }
    if (isStorageRefusal(service, code)) {
        return l10n.text("userErrStorageRefused");
    }
    return backendCodeMessage(code, {}, l10n);
}

// The typed rules, in their order; nothing for an error of no recognised kind.
std::optional<std::string> typedRuleMessage(const std::exception& error, const AppLocalizations& l10n) {
    if (as<net::SocketException>(error) || as<net::HttpException>(error) || as<net::TlsException>(error) ||
        as<net::HttpClientException>(error)) {
        return l10n.text("userErrNoConnection");
    }
    if (const auto* failure = as<net::HttpRequestFailure>(error)) {
        return httpFailureMessage(*failure, l10n);
    }
    if (isTimeout(error)) {
        return l10n.text("userErrTimeout");
    }
    if (isInternalFault(error)) {
        return l10n.text("userErrNothingChanged");
    }
    if (as<zip::ZipLimitException>(error)) {
        return l10n.text("userErrFileTooLargeToRead");
    }
    if (as<zip::ZipException>(error) || isFormatError(error)) {
        return l10n.text("userErrFileUnreadable");
    }
    if (const auto fileSystem = fileSystemErrorOf(error)) {
        return fileSystemMessage(*fileSystem, l10n);
    }
    if (as<channels::MissingPluginException>(error)) {
        return l10n.text("userErrUnavailableOnDevice");
    }
    if (const auto* platform = as<channels::PlatformException>(error)) {
        return platformCodeMessage(platform->code(), l10n);
    }
    if (const auto* callable = as<cloud::CallableFailure>(error)) {
        if (auto reason = serverReasonMessage(callable->details(), l10n)) {
            return reason;
        }
        return backendCodeMessage(callable->code(), callable->message().value_or(std::string()), l10n);
    }
    if (const auto* backend = as<cloud::BackendFailure>(error)) {
        return backendFailureMessage(backend->service(), backend->code(), l10n);
    }
    return std::nullopt;
}

// The last steps: a bracketed backend code at the start of the text, else the cleaned text
// when it reads as a human sentence.
std::string messageFromText(std::string_view text, const std::string& fallback, const AppLocalizations& l10n) {
    const std::string trimmed = trimText(text);
    try {
        if (const auto match = bracketedBackendCode().firstMatch(std::string_view(trimmed))) {
            return backendFailureMessage(match->group(1), match->group(2), l10n);
        }
    } catch (const regex::RegexLimitError&) {
        // No code recognised; judge the text.
    }
    const std::string cleaned = cleanErrorText(trimmed);
    if (cleaned.empty() || isMachineText(cleaned)) {
        return fallback;
    }
    if (namesUninitialisedBackend(cleaned)) {
        return l10n.text("userErrOnlineServicesUnavailable");
    }
    return clipErrorText(localizeErrorText(cleaned, l10n));
}

std::string messageFor(const std::exception& error, const std::string& fallback, const AppLocalizations& l10n) {
    if (const auto* ownSentence = dynamic_cast<const UserFacingError*>(&error)) {
        return ownSentence->userMessage(l10n);
    }
    if (const auto* gateway = as<AiGatewayFailure>(error)) {
        if (auto reason = serverReasonMessage(gateway->details(), l10n)) {
            return *std::move(reason);
        }
    }
    AiRefusalContext context;
    context.l10n = &l10n;
    if (const auto* callable = as<cloud::CallableFailure>(error)) {
        context.details = callable->details();
    }
    if (auto refusal = aiRefusalMessageFor(error, context)) {
        return *std::move(refusal);
    }
    if (auto refusal = cloudRefusalMessageFor(error, l10n)) {
        return *std::move(refusal);
    }
    if (auto typed = typedRuleMessage(error, l10n)) {
        return *std::move(typed);
    }
    return messageFromText(error.what(), fallback, l10n);
}

// For thrown values that are no std::exception (a text, or anything else).
std::string messageForOther(const std::exception_ptr& error, const std::string& fallback,
                            const AppLocalizations& l10n) {
    try {
        std::rethrow_exception(error);
    } catch (const UserFacingError& ownSentence) {
        return ownSentence.userMessage(l10n);
    } catch (...) {
    }
    AiRefusalContext context;
    context.l10n = &l10n;
    if (auto refusal = aiRefusalMessageFor(error, context)) {
        return *std::move(refusal);
    }
    if (auto refusal = cloudRefusalMessageFor(error, l10n)) {
        return *std::move(refusal);
    }
    return messageFromText(errorTextOf(error), fallback, l10n);
}

std::string fallbackSentence(std::optional<std::string_view> fallback, const AppLocalizations& l10n) {
    return fallback ? localizeErrorText(*fallback, l10n) : l10n.text("userErrGeneric");
}

// Lower-case, without white space, "_" and "-".
std::u16string codeKey(std::string_view text) {
    std::u16string key;
    for (const char16_t unit : regex::toUtf16(text)) {
        if (isUnicodeWhiteSpace(unit) || unit == u'_' || unit == u'-') {
            continue;
        }
        key += (unit >= u'A' && unit <= u'Z') ? static_cast<char16_t>(unit - u'A' + u'a') : unit;
    }
    return key;
}

}  // namespace

std::string userMessageFor(const std::exception& error, std::optional<std::string_view> fallback,
                           const AppLocalizations* l10n) {
    const AppLocalizations& catalog = l10n != nullptr ? *l10n : currentAppLocalizations();
    const std::string fallbackText = fallbackSentence(fallback, catalog);
    try {
        return messageFor(error, fallbackText, catalog);
    } catch (...) {
        // A rule that fails (a broken userMessage, no memory) must not hide the failure.
        return fallbackText;
    }
}

std::string userMessageFor(const std::exception_ptr& error, std::optional<std::string_view> fallback,
                           const AppLocalizations* l10n) {
    const AppLocalizations& catalog = l10n != nullptr ? *l10n : currentAppLocalizations();
    const std::string fallbackText = fallbackSentence(fallback, catalog);
    if (!error) {
        return fallbackText;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        try {
            return messageFor(e, fallbackText, catalog);
        } catch (...) {
            return fallbackText;
        }
    } catch (...) {
        // No std::exception: judged below by what it is and by its text.
    }
    try {
        return messageForOther(error, fallbackText, catalog);
    } catch (...) {
        return fallbackText;
    }
}

std::optional<std::string> humanCallableMessage(std::optional<std::string_view> message, std::string_view code) {
    if (!message) {
        return std::nullopt;
    }
    std::string trimmed = trimText(*message);
    if (trimmed.empty()) {
        return std::nullopt;
    }
    try {
        if (upperCaseCode().matches(std::string_view(trimmed))) {
            return std::nullopt;
        }
    } catch (const regex::RegexLimitError&) {
        return std::nullopt;
    }
    if (codeKey(trimmed) == codeKey(code)) {
        return std::nullopt;
    }
    return trimmed;
}

std::optional<std::string> serverSentenceOf(const cloud::CallableFailure& failure) {
    const std::optional<std::string_view> message =
        failure.message() ? std::optional<std::string_view>(*failure.message()) : std::nullopt;
    const auto human = humanCallableMessage(message, failure.code());
    if (!human) {
        return std::nullopt;
    }
    const std::string cleaned = cleanErrorText(*human);
    if (cleaned.empty() || isMachineText(cleaned)) {
        return std::nullopt;
    }
    return knownServerSentence(cleaned, currentAppLocalizations());
}

}  // namespace quorvel
