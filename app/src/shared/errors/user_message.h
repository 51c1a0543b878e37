#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "cloud/backend_failure.h"

namespace quorvel {

class AppLocalizations;

// The one translation of any failure into a short sentence for the user. Error codes, type
// names, stack frames and identifiers never reach the screen: the error's own sentence
// (UserFacingError), the AI and organisation refusals, the server's known sentences and the
// typed rules come first; an error's own text is shown only as the last resort, cleaned,
// when it reads as a human sentence, and clipped to 160 characters plus "…".
//
// `fallback` is the caller's English sentence for failures no rule recognises (translated
// through the UI text tables); without it the catalog's userErrGeneric is used. `l10n` is the
// catalog; the current one when absent. Never fails for any error, no error included.
std::string userMessageFor(const std::exception_ptr& error, std::optional<std::string_view> fallback = std::nullopt,
                           const AppLocalizations* l10n = nullptr);
std::string userMessageFor(const std::exception& error, std::optional<std::string_view> fallback = std::nullopt,
                           const AppLocalizations* l10n = nullptr);

// The message of a failed cloud function call when it reads as a human sentence: trimmed, not
// empty, not an upper-case code, and not the call's code itself (compared lower-case without
// blanks, "_" and "-"). Nothing otherwise.
std::optional<std::string> humanCallableMessage(std::optional<std::string_view> message, std::string_view code);

// The catalog sentence (current catalog) for the message of a failed cloud function call when
// it is a server sentence that the catalog knows; nothing otherwise.
std::optional<std::string> serverSentenceOf(const cloud::CallableFailure& failure);

}  // namespace quorvel
