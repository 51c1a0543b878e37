// Arbitrary bytes, read as (possibly malformed) UTF-8, as the text of an error, the message of
// a failed cloud function, the details of an AI gateway failure (when they parse as JSON) and a
// failure code: the user message is never empty and nothing crashes or hangs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "cloud/backend_failure.h"
#include "l10n/app_localizations.h"
#include "shared/errors/ai_refusals.h"
#include "shared/errors/failure_codes.h"
#include "shared/errors/runtime_error_classification.h"
#include "shared/errors/server_sentences.h"
#include "shared/errors/user_message.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const quorvel::AppLocalizations& l10n = quorvel::lookupAppLocalizations("en");

    const auto check = [](const std::string& message) {
        if (message.empty()) {
            std::abort();
        }
    };
    check(quorvel::userMessageFor(std::runtime_error(text), std::nullopt, &l10n));
    check(quorvel::userMessageFor(quorvel::cloud::CallableFailure("failed-precondition", text), std::nullopt, &l10n));
    const nlohmann::json details = nlohmann::json::parse(text, nullptr, false);
    check(quorvel::userMessageFor(quorvel::AiGatewayFailure(text, details), std::nullopt, &l10n));
    check(quorvel::userMessageForFailureCode(text, &l10n));

    (void)quorvel::knownServerSentence(text, l10n);
    (void)quorvel::serverReasonMessage(details, l10n);
    (void)quorvel::humanCallableMessage(text, text);
    (void)quorvel::isNonFatalRuntimeError(text, text);
    (void)quorvel::shouldSuppressCrashlyticsRuntimeError(text, text);
    return 0;
}
