#include "shared/errors/server_sentences.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "l10n/app_localizations.h"
#include "regex/regex.h"
#include "shared/errors/error_text.h"

namespace quorvel {

namespace {

using regex::Regex;
using regex::RegexMatch;

// Server sentence -> catalog key; every message takes no argument.
constexpr std::pair<std::string_view, std::string_view> kExactSentences[] = {
    {"None of those documents still has a file in storage, so nothing was sent.", "srvErrSendNoStoredFiles"},
    {"Name at least one document.", "srvErrSendNameDocument"},
    {"Name recipients, or a workspace to send to.", "srvErrSendNameRecipients"},
    {"No reachable recipients, so nothing was sent.", "srvErrSendNoReachableRecipients"},
    {"None of those documents has a file to attach, so nothing was sent.", "srvErrSendNoAttachableFiles"},
    {"Drop session could not be created.", "srvErrDropCreateFailed"},
    {"Drop session is no longer available.", "srvErrDropUnavailable"},
    {"Use a different device for this transfer.", "srvErrDropSameDevice"},
    {"Invalid Drop pairing key.", "srvErrDropInvalidKey"},
    {"Invoice is not collectable", "srvErrInvoiceNotCollectable"},
    {"Invoice has no open balance", "srvErrInvoiceNoBalance"},
    {"This document has no hosted file yet", "srvErrShareNoFile"},
    {"Create an account to use AI analysis, summaries and translation.", "srvErrAiGuest"},
    {"AI is not configured. Please contact support.", "srvErrAiNotConfigured"},
    {"That request was blocked by the AI safety filters.", "srvErrAiBlocked"},
    {"The AI service returned an empty response.", "srvErrAiEmpty"},
    {"A prompt is required.", "srvErrAiPromptRequired"},
    {"The AI service returned no image.", "srvErrAiNoImage"},
    {"Document encryption is not configured. Please contact support.", "srvErrEncryptionNotConfigured"},
    {"A verified account email is required for certificate signing.", "srvErrCertEmailUnverified"},
    {"API key is not active", "srvErrApiKeyInactive"},
    {"Only active API keys can be rotated", "srvErrApiKeyRotateInactive"},
    {"The organization could not be joined. Please try again.", "srvErrOrgJoinFailed"},
    {"The referral could not be recorded. Please try again.", "srvErrReferralFailed"},
    {"Enter at least 2 characters.", "srvErrSearchMinChars"},
    {"A valid customerEmail is required", "srvErrQuoteCustomerEmail"},
    {"Each line item needs a description", "srvErrQuoteLineDescription"},
    {"A quote needs at least one line item", "srvErrQuoteNoLines"},
    {"The quote amounts are out of range", "srvErrQuoteAmountsRange"},
    {"Quote approval currently supports email delivery only", "srvErrQuoteEmailOnly"},
    {"Only an approved quote can be converted to an invoice", "srvErrQuoteNotApproved"},
    {"You have saved this many changes recently. Try again later.", "srvErrQuoteSaveRate"},
    {"A customer name cannot contain a link", "srvErrReviewNameLink"},
    {"customerName is too long", "srvErrReviewNameTooLong"},
    {"A valid customerPhone (international format) is required for SMS requests", "srvErrReviewPhone"},
    {"A valid customerEmail is required for email requests", "srvErrReviewEmail"},
    {kReviewLinkMissingServerSentence, "srvErrReviewLinkMissing"},
    {"The message cannot contain a link; Quorvel adds your review link", "srvErrReviewMessageLink"},
    {"This review request has already been sent", "srvErrReviewAlreadySent"},
    {"This customer has already been sent review requests today", "srvErrReviewCustomerToday"},
    {"Too many review requests sent recently; try again later", "srvErrReviewRate"},
    {"Failed to send the review request", "srvErrReviewSendFailed"},
    {kReviewLinkInvalidServerSentence, "srvErrReviewLinkInvalid"},
    {"Verify your email address or phone number before sending review requests.", "srvErrReviewVerify"},
    {"Verify your email address before sending messages to other people.", "srvErrSendVerifyEmail"},
    {"Sign in with an account to send messages to other people.", "srvErrSendGuestAccount"},
    {"You have reached today's limit for this kind of message. Try again tomorrow.", "srvErrSendDailyLimit"},
    {"Set up your booking page before adding a public profile photo.", "srvErrScheduleSetupFirst"},
    {"That address has received enough Carrowel emails today", "srvErrTransferAddressDaily"},
    {"This transfer has been emailed to as many people as it can be", "srvErrTransferInviteLimit"},
    {"Transfer is not active", "srvErrTransferNotActive"},
    {"Transfer not ready", "srvErrTransferNotReady"},
    {"This download is temporarily unavailable. Please try again in a moment.", "srvErrTransferDownloadUnavailable"},
    {"This file request is closed", "srvErrFileRequestClosed"},
    {"This file request is not open", "srvErrFileRequestClosed"},
    {"This file request has expired", "srvErrFileRequestExpired"},
    {"No uploaded files were found to finalize.", "srvErrFileRequestNoUploads"},
    {"Uploaded files exceed the request's size limit.", "srvErrFileRequestTooLarge"},
    {"Cannot revoke from this state", "srvErrTransferCannotRevoke"},
    {"Only active transfers can be extended", "srvErrTransferExtendInactive"},
    {"Transfer has been revoked", "transferErrRevoked"},
    {"Transfer was blocked", "srvErrTransferBlocked"},
    {"File flagged by malware scanner", "transferErrMalware"},
    {"Wrong password", "srvErrTransferWrongPassword"},
    {"Password required", "srvErrTransferPasswordRequired"},
    {"Download limit reached for this transfer.", "srvErrTransferDownloadLimit"},
    {"Too many password attempts. Please try again later.", "srvErrTransferPasswordAttempts"},
    {"Source exceeds 25 MB Whisper limit.", "srvErrTranscribeTooLarge"},
    {"Explicit confirmation is required before this action.", "srvErrConfirmationRequired"},
    {"Unsupported PDF action.", "srvErrPdfActionUnsupported"},
    {"A valid document is required.", "srvErrDocumentRequired"},
    {"The action's value is invalid.", "srvErrActionValueInvalid"},
    {"The action's value must be smaller than 32 KB.", "srvErrActionValueTooLarge"},
    {"A signature request needs the signer's email address.", "srvErrSignerEmailRequired"},
    {"Could not reach the AI service. Please try again.", "srvErrAiUnreachable"},
    {"This person belongs to too many organisations to add another. They can leave one first.",
     "srvErrTooManyOrganisations"},
    {"Could not read the email webhook key. Please try again.", "srvErrWebhookKeyUnreadable"},
    {"Email events are not configured on this server yet.", "srvErrEmailEventsNotSetUp"},
    {"A start and end time are required.", "srvErrMeetingTimes"},
    {"The meeting must end after it starts.", "srvErrMeetingEndBeforeStart"},
    {"That date is more than a year away.", "srvErrMeetingTooFar"},
    {"Give the meeting a name.", "srvErrMeetingName"},
    {"The calendar could not be reached, so no meeting was created.", "srvErrMeetingCalendarUnreachable"},
    {"Connect a Google calendar first — without one there is no way to create a Meet link, and a meeting with no "
     "link cannot be joined.",
     "srvErrMeetingConnectCalendar"},
};

using ShapeMessage = std::function<std::string(const AppLocalizations&, const RegexMatch&)>;

// A sentence with variable parts: a case-sensitive pattern and the message built from it.
struct ServerSentenceShape {
    Regex pattern;
    ShapeMessage message;
};

// A decimal group as an integer; 0 when absent, not a number or too large.
std::int64_t numberGroup(const RegexMatch& match, std::size_t index) {
    if (!match.hasGroup(index)) {
        return 0;
    }
    const std::string digits = match.group(index);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return 0;
    }
    return value;
}

ShapeMessage withCount(std::string key, std::string argument) {
    return [key = std::move(key), argument = std::move(argument)](const AppLocalizations& l10n,
                                                                  const RegexMatch& match) {
        return l10n.format(key, {{argument, numberGroup(match, 1)}});
    };
}

ShapeMessage withText(std::string key, std::string argument) {
    return [key = std::move(key), argument = std::move(argument)](const AppLocalizations& l10n,
                                                                  const RegexMatch& match) {
        return l10n.format(key, {{argument, match.group(1)}});
    };
}

ShapeMessage fixed(std::string key) {
    return [key = std::move(key)](const AppLocalizations& l10n, const RegexMatch&) { return l10n.text(key); };
}

const std::vector<ServerSentenceShape>& shapes() {
    static const std::vector<ServerSentenceShape> table = [] {
        std::vector<ServerSentenceShape> list;
        const auto add = [&list](std::string_view pattern, ShapeMessage message) {
            list.push_back({Regex(pattern), std::move(message)});
        };
        add(R"(^At most (\d+) recipients per send\.$)", withCount("srvErrSendMaxRecipients", "count"));
        add(R"re(^"(.*)" is not an email address, so nothing was sent\.$)re", withText("srvErrSendNotAnEmail", "email"));
        add(R"(^(\S+) appears twice, so nothing was sent\. One person, one bundle\.$)",
            withText("srvErrSendDuplicateRecipient", "email"));
        add(R"(^No document was assigned to (\S+), so nothing was sent\.$)",
            withText("srvErrSendNoDocumentFor", "email"));
        add(R"(^At most (\d+) documents per recipient\.$)", withCount("srvErrSendMaxDocumentsPerRecipient", "count"));
        add(R"(^At most (\d+) documents per send\.$)", withCount("srvErrSendMaxDocuments", "count"));
        add(R"(^The same document is assigned to both (\S+) and (\S+)\. Nothing was sent — check the mapping\.$)",
            [](const AppLocalizations& l10n, const RegexMatch& match) {
                return l10n.format("srvErrSendDocumentAssignedTwice",
                                   {{"first", match.group(1)}, {"second", match.group(2)}});
            });
        add(R"(^Nothing could be sent to (\S+) \(.*\), so nothing was sent to anybody\.$)",
            withText("srvErrSendNothingTo", "email"));
        add(R"(^Some of your data could not be erased \(.*\)\. Your account has not been deleted, so you can try again\.$)",
            fixed("srvErrErasurePartial"));
        add(R"(^The message is longer than (\d+) characters$)", withCount("srvErrReviewMessageTooLong", "count"));
        add(R"(^Connect (.+) before publishing this video event\.$)", withText("srvErrScheduleConnectVideo", "provider"));
        add(R"re(^"(.*)" exceeds the per-file size limit\.$)re", withText("srvErrTransferFileTooLarge", "name"));
        add(R"(^Files not yet uploaded: )", fixed("srvErrTransferFilesPending"));
        add(R"(^Bulk ZIP for .* arrives in Phase 1\.5\. )", fixed("srvErrTransferNoZip"));
        add(R"(^The AI service returned an error \(\d+\)\.$)", fixed("srvErrAiServiceError"));
        add(R"(^A meeting cannot be longer than (\d+) hours\.$)", withCount("srvErrMeetingTooLong", "hours"));
        return list;
    }();
    return table;
}

const std::unordered_map<std::string_view, std::string_view>& exactSentences() {
    static const std::unordered_map<std::string_view, std::string_view> table(std::begin(kExactSentences),
                                                                              std::end(kExactSentences));
    return table;
}

using ReasonMessage = std::function<std::string(const AppLocalizations&, const nlohmann::json&)>;

ReasonMessage fixedReason(std::string key) {
    return [key = std::move(key)](const AppLocalizations& l10n, const nlohmann::json&) { return l10n.text(key); };
}

// The whole part of the details' "limit" when it is a number, else 1.
std::int64_t footageLimit(const nlohmann::json& details) {
    const auto found = details.find("limit");
    if (found == details.end() || !found->is_number()) {
        return 1;
    }
    if (found->is_number_integer() && !found->is_number_unsigned()) {
        return found->get<std::int64_t>();
    }
    if (found->is_number_unsigned()) {
        const auto value = found->get<std::uint64_t>();
        return value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                   ? std::numeric_limits<std::int64_t>::max()
                   : static_cast<std::int64_t>(value);
    }
    const double whole = std::trunc(found->get<double>());
    if (whole >= 9.2e18) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (whole <= -9.2e18) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(whole);
}

const std::unordered_map<std::string, ReasonMessage>& reasons() {
    static const std::unordered_map<std::string, ReasonMessage> table = {
        {"workflow_disabled", fixedReason("srvErrWorkflowDisabled")},
        {"idempotency_key_reused", fixedReason("srvErrRequestKeyReused")},
        {"draft_not_sealed", fixedReason("userErrNoLongerAvailable")},
        {"bulk_send_not_found", fixedReason("userErrNoLongerAvailable")},
        {"finalize_in_progress", fixedReason("userErrServiceBusy")},
        {"reauth_required", fixedReason("srvErrConfirmItsYou")},
        {"account_required", fixedReason("srvErrJobSearchAccount")},
        {"adzuna_not_configured", fixedReason("srvErrJobSearchNotSetUp")},
        {"adzuna_unavailable", fixedReason("srvErrJobSearchUnavailable")},
        {"unsupported_country", fixedReason("srvErrJobSearchCountry")},
        {"ai-footage-in-flight",
         [](const AppLocalizations& l10n, const nlohmann::json& details) {
             return l10n.format("srvErrFootageInFlight", {{"limit", footageLimit(details)}});
         }},
    };
    return table;
}

}  // namespace

std::optional<std::string> knownServerSentence(std::string_view sentence, const AppLocalizations& l10n) {
    const std::string text = trimText(sentence);
    const auto& exact = exactSentences();
    if (const auto found = exact.find(text); found != exact.end()) {
        return l10n.text(found->second);
    }
    for (const auto& shape : shapes()) {
        try {
            if (const auto match = shape.pattern.firstMatch(std::string_view(text))) {
                return shape.message(l10n, *match);
            }
        } catch (const regex::RegexLimitError&) {
            // Not recognised by this shape; try the next.
        }
    }
    return std::nullopt;
}

std::optional<std::string> serverReasonMessage(const nlohmann::json& details, const AppLocalizations& l10n) {
    if (!details.is_object()) {
        return std::nullopt;
    }
    const auto reason = details.find("reason");
    if (reason == details.end() || !reason->is_string()) {
        return std::nullopt;
    }
    const auto& table = reasons();
    const auto found = table.find(reason->get<std::string>());
    if (found == table.end()) {
        return std::nullopt;
    }
    return found->second(l10n, details);
}

std::size_t exactServerSentenceCount() { return std::size(kExactSentences); }

std::size_t serverSentenceShapeCount() { return shapes().size(); }

std::size_t serverReasonCount() { return reasons().size(); }

}  // namespace quorvel
