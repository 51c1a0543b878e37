#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace quorvel {

class AppLocalizations;

// The English sentences and machine reasons with which the system's cloud functions refuse,
// turned into catalog sentences so that refusals read in the app's language. A pure lookup:
// what it does not know gives nothing, and the caller falls back to the error code's
// sentence. Server sentences are never shown untranslated.

// The two review-link sentences exactly as the review service sends them.
inline constexpr std::string_view kReviewLinkMissingServerSentence =
    "Set your Google review link (g.page, google.com or Google Maps) in review settings before creating a request";
inline constexpr std::string_view kReviewLinkInvalidServerSentence =
    "googleReviewUrl must be your Google review link (https://g.page/..., google.com or a Google Maps link)";

// The catalog sentence for a server sentence: the trimmed sentence looked up exactly (case
// and punctuation count), then matched against the sentence shapes with variable parts in
// their order. Nothing when it is unknown.
std::optional<std::string> knownServerSentence(std::string_view sentence, const AppLocalizations& l10n);

// The catalog sentence for the "reason" of a server error's details: nothing unless the
// details are an object whose "reason" is a string that the reason table knows.
std::optional<std::string> serverReasonMessage(const nlohmann::json& details, const AppLocalizations& l10n);

// Sizes of the tables (for consistency checks).
std::size_t exactServerSentenceCount();
std::size_t serverSentenceShapeCount();
std::size_t serverReasonCount();

}  // namespace quorvel
