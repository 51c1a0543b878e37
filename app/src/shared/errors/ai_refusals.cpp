#include "shared/errors/ai_refusals.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "cloud/net_errors.h"
#include "l10n/app_localizations.h"
#include "regex/regex.h"
#include "shared/errors/error_text.h"

namespace quorvel {

namespace {

using regex::Regex;

constexpr std::string_view kManagedSuffix = ", managed by your organization";

// Lower-cased texts that name a missing connection: the runtime's and the platforms' wording
// of failed lookups and refused or unreachable connections, the backend's network code, and
// the type names of the network errors (their text forms begin with them).
constexpr std::array<std::string_view, 16> kOfflineMarkers = {
    "failed host lookup",
    "network is unreachable",
    "nodename nor servname",
    "internet connection appears to be offline",
    "not connected to the internet",
    "a server with the specified hostname could not be found",
    "could not connect to the server",
    "connection refused",
    "network-request-failed",
    "network error",
    "no address associated with hostname",
    "operation not permitted, errno = 1",
    "socketexception",
    "handshakeexception",
    "httpclientexception",
    "nsurlerrordomain",
};

constexpr std::string_view kGuestRefusalText = "Create an account to use AI";
constexpr std::string_view kRateLimitText = "AI limit reached";

const Regex& aiDisabledText() {
    static const Regex pattern(R"(AiDisabled: (\S+) blocked \(AI mode: (\w+)(, managed by your organization)?\))");
    return pattern;
}

const Regex& retryWaitText() {
    static const Regex pattern(R"(Try again in (\d+) second)");
    return pattern;
}

std::string asciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

AiMode modeNamed(std::string_view name) {
    if (name == "on") {
        return AiMode::on;
    }
    if (name == "localOnly") {
        return AiMode::localOnly;
    }
    return AiMode::off;
}

std::string describeRefusal(const std::string& feature, AiMode mode, bool managed) {
    return "AiDisabled: " + feature + " blocked (AI mode: " + std::string(aiModeName(mode)) +
           (managed ? std::string(kManagedSuffix) : std::string()) + ")";
}

enum class RefusalKind { guest, rateMinute, rateHour, rateDay, rateOther };

struct ServerRefusal {
    RefusalKind kind;
    double waitSeconds = 0;  // positive when the refusal names a wait
};

std::optional<ServerRefusal> refusalFromDetails(const nlohmann::json& details) {
    if (!details.is_object()) {
        return std::nullopt;
    }
    const auto refusal = details.find("refusal");
    if (refusal == details.end() || !refusal->is_object()) {
        return std::nullopt;
    }
    const auto kind = refusal->find("kind");
    if (kind == refusal->end() || !kind->is_string()) {
        return std::nullopt;
    }
    const auto& name = kind->get_ref<const std::string&>();
    ServerRefusal result{RefusalKind::guest};
    if (name == "ai_guest") {
        return result;
    }
    if (name == "ai_rate_minute") {
        result.kind = RefusalKind::rateMinute;
    } else if (name == "ai_rate_hour") {
        result.kind = RefusalKind::rateHour;
    } else if (name == "ai_rate_day") {
        result.kind = RefusalKind::rateDay;
    } else {
        return std::nullopt;
    }
    const auto wait = refusal->find("retryAfterSeconds");
    if (wait != refusal->end() && wait->is_number()) {
        const double seconds = std::ceil(wait->get<double>());
        if (seconds > 0) {
            result.waitSeconds = seconds;
        }
    }
    return result;
}

std::optional<ServerRefusal> refusalFromText(std::string_view text) {
    if (text.find(kGuestRefusalText) != std::string_view::npos) {
        return ServerRefusal{RefusalKind::guest};
    }
    if (text.find(kRateLimitText) == std::string_view::npos) {
        return std::nullopt;
    }
    ServerRefusal result{RefusalKind::rateOther};
    try {
        if (const auto match = retryWaitText().firstMatch(text)) {
            // A wait too long to read is still a long wait; the minutes are clamped below.
            const std::string digits = match->group(1);
            result.waitSeconds = digits.size() > 15 ? 1e15 : std::stod(digits);
        }
    } catch (const regex::RegexLimitError&) {
        // No wait named.
    }
    return result;
}

std::optional<ServerRefusal> refusalFromTransport(const std::exception* error) {
    const auto* failure = dynamic_cast<const net::HttpRequestFailure*>(error);
    if (failure == nullptr || !failure->statusCode()) {
        return std::nullopt;
    }
    if (*failure->statusCode() == 403) {
        return ServerRefusal{RefusalKind::guest};
    }
    if (*failure->statusCode() == 429) {
        return ServerRefusal{RefusalKind::rateOther};
    }
    return std::nullopt;
}

std::string serverRefusalMessage(const ServerRefusal& refusal, const AppLocalizations& l10n) {
    if (refusal.kind == RefusalKind::guest) {
        return l10n.text("aiModeGuestError");
    }
    if (refusal.kind == RefusalKind::rateMinute) {
        return l10n.text("aiRateLimitMinute");
    }
    if (refusal.waitSeconds > 0) {
        const double minutes = std::clamp(std::ceil(refusal.waitSeconds / 60.0), static_cast<double>(kAiRetryMinMinutes),
                                          static_cast<double>(kAiRetryMaxMinutes));
        return l10n.format("aiModeLimitRetryError", {{"minutes", static_cast<std::int64_t>(minutes)}});
    }
    switch (refusal.kind) {
    case RefusalKind::rateHour:
        return l10n.text("aiRateLimitHour");
    case RefusalKind::rateDay:
        return l10n.text("aiRateLimitDay");
    default:
        return l10n.text("aiModeLimitError");
    }
}

std::optional<std::string> refusalMessage(const std::exception* error, std::string_view text,
                                          const AiRefusalContext& context) {
    const AppLocalizations& l10n = context.l10n != nullptr ? *context.l10n : currentAppLocalizations();
    std::optional<AiDisabled> disabled;
    if (const auto* typed = dynamic_cast<const AiDisabled*>(error)) {
        disabled = *typed;
    } else {
        disabled = findAiDisabled(text);
    }
    if (disabled) {
        return aiModeRefusalMessage(*disabled, l10n);
    }
    auto refusal = refusalFromDetails(context.details);
    if (!refusal) {
        refusal = refusalFromText(text);
    }
    if (!refusal && context.fromAiTransport) {
        refusal = refusalFromTransport(error);
    }
    if (refusal) {
        return serverRefusalMessage(*refusal, l10n);
    }
    if (namesMissingConnection(text)) {
        return l10n.text("aiNeedsInternet");
    }
    return std::nullopt;
}

}  // namespace

std::string_view aiModeName(AiMode mode) {
    switch (mode) {
    case AiMode::on:
        return "on";
    case AiMode::localOnly:
        return "localOnly";
    case AiMode::off:
        return "off";
    }
    return "off";
}

AiDisabled::AiDisabled(std::string feature, AiMode mode, bool managedByOrganization)
    : std::runtime_error(describeRefusal(feature, mode, managedByOrganization)),
      feature_(std::move(feature)),
      mode_(mode),
      managedByOrganization_(managedByOrganization) {}

AiGatewayFailure::AiGatewayFailure(std::string error, nlohmann::json details)
    : std::runtime_error(error), error_(std::move(error)), details_(std::move(details)) {}

std::optional<AiDisabled> findAiDisabled(std::string_view errorText) {
    try {
        if (const auto match = aiDisabledText().firstMatch(errorText)) {
            return AiDisabled(match->group(1), modeNamed(match->group(2)), match->hasGroup(3));
        }
    } catch (const regex::RegexLimitError&) {
        // Not recognised.
    }
    return std::nullopt;
}

std::optional<AiDisabled> findAiDisabled(const std::exception& error) {
    if (const auto* typed = dynamic_cast<const AiDisabled*>(&error)) {
        return *typed;
    }
    return findAiDisabled(std::string_view(error.what()));
}

std::string aiModeRefusalMessage(const AiDisabled& refusal, const AppLocalizations& l10n) {
    if (refusal.managedByOrganization()) {
        return l10n.text("aiModeManagedByOrganizationError");
    }
    const std::string location = l10n.text("settingsTitle") + " › " + l10n.text("settingsAi");
    const char* key = refusal.mode() == AiMode::localOnly ? "aiModeLocalOnlyError" : "aiModeOffError";
    return l10n.format(key, {{"location", location}});
}

bool namesMissingConnection(std::string_view errorText) {
    const std::string lower = asciiLower(errorText);
    return std::any_of(kOfflineMarkers.begin(), kOfflineMarkers.end(),
                       [&lower](std::string_view marker) { return lower.find(marker) != std::string::npos; });
}

std::optional<std::string> aiRefusalMessageFor(const std::exception& error, const AiRefusalContext& context) {
    return refusalMessage(&error, error.what(), context);
}

std::optional<std::string> aiRefusalMessageFor(const std::exception_ptr& error, const AiRefusalContext& context) {
    if (!error) {
        return refusalMessage(nullptr, {}, context);
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return aiRefusalMessageFor(e, context);
    } catch (...) {
        return refusalMessage(nullptr, errorTextOf(error), context);
    }
}

}  // namespace quorvel
