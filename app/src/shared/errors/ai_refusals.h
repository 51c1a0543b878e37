#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace quorvel {

class AppLocalizations;

// The least of the AI core's refusal rules that user messages need: the AI mode refusal, the
// server's AI refusals (guest accounts, rate limits) and offline failures.

// The user's AI setting: cloud AI, AI on this device only, or none.
enum class AiMode { on, localOnly, off };

std::string_view aiModeName(AiMode mode);

// An AI call refused by the AI mode or by the organisation's policy.
// Text form: "AiDisabled: " + feature + " blocked (AI mode: " + mode + ")", with
// ", managed by your organization" before the ")" when the organisation manages the mode.
class AiDisabled : public std::runtime_error {
public:
    AiDisabled(std::string feature, AiMode mode, bool managedByOrganization = false);

    const std::string& feature() const noexcept { return feature_; }
    AiMode mode() const noexcept { return mode_; }
    bool managedByOrganization() const noexcept { return managedByOrganization_; }

private:
    std::string feature_;
    AiMode mode_;
    bool managedByOrganization_;
};

// A failed call of the AI gateway: the gateway's message and its details (an object, or null).
// Its text form is the gateway's message alone, which user messages judge like any error text.
class AiGatewayFailure : public std::runtime_error {
public:
    explicit AiGatewayFailure(std::string error, nlohmann::json details = nullptr);

    const std::string& error() const noexcept { return error_; }
    const nlohmann::json& details() const noexcept { return details_; }

private:
    std::string error_;
    nlohmann::json details_;
};

// The AiDisabled that the error is, or that its text carries.
std::optional<AiDisabled> findAiDisabled(const std::exception& error);
std::optional<AiDisabled> findAiDisabled(std::string_view errorText);

// The catalog's message for an AI mode refusal, naming where the AI setting lives
// (settingsTitle + " › " + settingsAi).
std::string aiModeRefusalMessage(const AiDisabled& refusal, const AppLocalizations& l10n);

// Bounds of the wait named by a rate-limit refusal, in whole minutes.
inline constexpr std::int64_t kAiRetryMinMinutes = 1;
inline constexpr std::int64_t kAiRetryMaxMinutes = 1440;

struct AiRefusalContext {
    // The details of the failed cloud function call (null when there is none).
    nlohmann::json details = nullptr;
    // The error came from the AI transport: a stream status 403 is a guest refusal, 429 a rate limit.
    bool fromAiTransport = false;
    // The catalog; the current one when absent.
    const AppLocalizations* l10n = nullptr;
};

// The sentence for an AI refusal, for any error: the AI mode refusal, a server AI refusal read
// from the details' "refusal" object or from the error's text, or aiNeedsInternet for a
// failure whose text names a missing connection. Nothing otherwise; never fails.
std::optional<std::string> aiRefusalMessageFor(const std::exception_ptr& error, const AiRefusalContext& context = {});
std::optional<std::string> aiRefusalMessageFor(const std::exception& error, const AiRefusalContext& context = {});

// Whether a text (any case) names a missing connection.
bool namesMissingConnection(std::string_view errorText);

}  // namespace quorvel
