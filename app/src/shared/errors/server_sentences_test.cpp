#include "shared/errors/server_sentences.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "l10n/app_localizations.h"

namespace quorvel {
namespace {

const AppLocalizations& english() { return lookupAppLocalizations("en"); }

TEST(ServerSentencesTest, TablesHaveTheirSizes) {
    EXPECT_EQ(exactServerSentenceCount(), 84u);
    EXPECT_EQ(serverSentenceShapeCount(), 16u);
    EXPECT_EQ(serverReasonCount(), 11u);
}

TEST(ServerSentencesTest, EveryExactSentenceGivesItsCatalogMessage) {
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"None of those documents still has a file in storage, so nothing was sent.",
         "None of those documents still has a file in storage, so nothing was sent."},
        {"Name at least one document.", "Name at least one document."},
        {"Name recipients, or a workspace to send to.", "Name recipients, or a workspace to send to."},
        {"No reachable recipients, so nothing was sent.", "No reachable recipients, so nothing was sent."},
        {"None of those documents has a file to attach, so nothing was sent.",
         "None of those documents has a file to attach, so nothing was sent."},
        {"Drop session could not be created.", "The Drop session could not be created."},
        {"Drop session is no longer available.", "This Drop session is no longer available."},
        {"Use a different device for this transfer.", "Use a different device for this transfer."},
        {"Invalid Drop pairing key.", "That Drop pairing key is not valid."},
        {"Invoice is not collectable", "This invoice can't be paid online."},
        {"Invoice has no open balance", "This invoice has no open balance."},
        {"This document has no hosted file yet", "This document has not been uploaded yet, so it can't be shared."},
        {"Create an account to use AI analysis, summaries and translation.",
         "Create an account to use AI analysis, summaries and translation."},
        {"AI is not configured. Please contact support.", "AI is not configured. Please contact support."},
        {"That request was blocked by the AI safety filters.", "That request was blocked by the AI safety filters."},
        {"The AI service returned an empty response.", "The AI service returned an empty response."},
        {"A prompt is required.", "Enter a prompt."},
        {"The AI service returned no image.", "The AI service returned no image."},
        {"Document encryption is not configured. Please contact support.",
         "Document encryption is not configured. Please contact support."},
        {"A verified account email is required for certificate signing.",
         "Verify your account email before signing with a certificate."},
        {"API key is not active", "This API key is not active."},
        {"Only active API keys can be rotated", "Only active API keys can be rotated."},
        {"The organization could not be joined. Please try again.",
         "The organization could not be joined. Please try again."},
        {"The referral could not be recorded. Please try again.",
         "The referral could not be recorded. Please try again."},
        {"Enter at least 2 characters.", "Enter at least 2 characters."},
        {"A valid customerEmail is required", "Enter a valid customer email address."},
        {"Each line item needs a description", "Each line item needs a description."},
        {"A quote needs at least one line item", "A quote needs at least one line item."},
        {"The quote amounts are out of range", "The quote amounts are out of range."},
        {"Quote approval currently supports email delivery only", "Quotes can only be sent for approval by email."},
        {"Only an approved quote can be converted to an invoice",
         "Only an approved quote can be converted to an invoice."},
        {"You have saved this many changes recently. Try again later.",
         "You've saved a lot of changes recently. Try again later."},
        {"A customer name cannot contain a link", "A customer name can't contain a link."},
        {"customerName is too long", "The customer name is too long."},
        {"A valid customerPhone (international format) is required for SMS requests",
         "To send by SMS, enter the customer's phone number in international format, starting with + and the "
         "country code."},
        {"A valid customerEmail is required for email requests",
         "To send by email, enter a valid customer email address."},
        {std::string(kReviewLinkMissingServerSentence),
         "Add your Google review link (g.page, google.com or Google Maps) in review settings before creating a "
         "request."},
        {"The message cannot contain a link; Quorvel adds your review link",
         "The message can't contain a link — Quorvel adds your review link."},
        {"This review request has already been sent", "This review request has already been sent."},
        {"This customer has already been sent review requests today",
         "This customer has already been sent review requests today."},
        {"Too many review requests sent recently; try again later",
         "Too many review requests were sent recently. Try again later."},
        {"Failed to send the review request", "The review request could not be sent."},
        {std::string(kReviewLinkInvalidServerSentence),
         "Enter your Google review link (https://g.page/…, google.com or Google Maps)."},
        {"Verify your email address or phone number before sending review requests.",
         "Verify your email address or phone number before sending review requests."},
        {"Verify your email address before sending messages to other people.",
         "Verify your email address before sending messages to other people."},
        {"Sign in with an account to send messages to other people.",
         "Sign in with an account to send messages to other people."},
        {"You have reached today's limit for this kind of message. Try again tomorrow.",
         "You've reached today's limit for this kind of message. Try again tomorrow."},
        {"Set up your booking page before adding a public profile photo.",
         "Set up your booking page before adding a public profile photo."},
        {"That address has received enough Carrowel emails today",
         "That address has received enough Carrowel emails today."},
        {"This transfer has been emailed to as many people as it can be",
         "This transfer has been emailed to as many people as it can be."},
        {"Transfer is not active", "This transfer is not active."},
        {"Transfer not ready", "This transfer is not ready yet."},
        {"This download is temporarily unavailable. Please try again in a moment.",
         "This download is temporarily unavailable. Please try again in a moment."},
        {"This file request is closed", "This file request is closed."},
        {"This file request is not open", "This file request is closed."},
        {"This file request has expired", "This file request has expired."},
        {"No uploaded files were found to finalize.", "No uploaded files were found."},
        {"Uploaded files exceed the request's size limit.", "The uploaded files are larger than this request allows."},
        {"Cannot revoke from this state", "This transfer can no longer be revoked."},
        {"Only active transfers can be extended", "Only active transfers can be extended."},
        {"Transfer has been revoked", "This transfer was revoked."},
        {"Transfer was blocked", "This transfer was blocked."},
        {"File flagged by malware scanner", "Malware detected in this transfer."},
        {"Wrong password", "That password is not correct."},
        {"Password required", "Enter the password for this transfer."},
        {"Download limit reached for this transfer.", "Download limit reached for this transfer."},
        {"Too many password attempts. Please try again later.", "Too many password attempts. Please try again later."},
        {"Source exceeds 25 MB Whisper limit.", "This video is larger than the 25 MB transcription limit."},
        {"Explicit confirmation is required before this action.", "Confirm this action before it runs."},
        {"Unsupported PDF action.", "That PDF action is not supported."},
        {"A valid document is required.", "This action needs a document it can use."},
        {"The action's value is invalid.", "The action's value is not valid."},
        {"The action's value must be smaller than 32 KB.", "The action's value must be smaller than 32 KB."},
        {"A signature request needs the signer's email address.",
         "A signature request needs the signer's email address."},
        {"Could not reach the AI service. Please try again.", "Could not reach the AI service. Please try again."},
        {"This person belongs to too many organisations to add another. They can leave one first.",
         "This person belongs to too many organisations to add another. They can leave one first."},
        {"Could not read the email webhook key. Please try again.",
         "Could not read the email webhook key. Please try again."},
        {"Email events are not configured on this server yet.", "Email events are not set up on this server yet."},
        {"A start and end time are required.", "A start and end time are required."},
        {"The meeting must end after it starts.", "The meeting must end after it starts."},
        {"That date is more than a year away.", "That date is more than a year away."},
        {"Give the meeting a name.", "Give the meeting a name."},
        {"The calendar could not be reached, so no meeting was created.",
         "The calendar could not be reached, so no meeting was created."},
        {"Connect a Google calendar first — without one there is no way to create a Meet link, and a meeting with no "
         "link cannot be joined.",
         "Connect a Google calendar first — without one there is no way to create a Meet link, and a meeting with no "
         "link cannot be joined."},
    };
    ASSERT_EQ(rows.size(), exactServerSentenceCount());
    for (const auto& [sentence, expected] : rows) {
        EXPECT_EQ(knownServerSentence(sentence, english()), expected) << sentence;
    }
}

TEST(ServerSentencesTest, ExactLookupTrimsButKeepsCaseAndPunctuation) {
    EXPECT_EQ(knownServerSentence("  Name at least one document.\n", english()), "Name at least one document.");
    EXPECT_EQ(knownServerSentence("name at least one document.", english()), std::nullopt);
    EXPECT_EQ(knownServerSentence("Name at least one document", english()), std::nullopt);
    EXPECT_EQ(knownServerSentence("", english()), std::nullopt);
}

TEST(ServerSentencesTest, SentenceShapes) {
    struct Row {
        std::string sentence;
        std::optional<std::string> expected;
    };
    const std::vector<Row> rows = {
        {"At most 50 recipients per send.", "At most 50 recipients per send."},
        {"At most 99999999999999999999 recipients per send.", "At most 0 recipients per send."},
        {"\"bob at home\" is not an email address, so nothing was sent.",
         "\"bob at home\" is not an email address, so nothing was sent."},
        {"\"\" is not an email address, so nothing was sent.", "\"\" is not an email address, so nothing was sent."},
        {"ann@example.com appears twice, so nothing was sent. One person, one bundle.",
         "ann@example.com appears twice, so nothing was sent. One person, one bundle."},
        {"No document was assigned to ann@example.com, so nothing was sent.",
         "No document was assigned to ann@example.com, so nothing was sent."},
        {"At most 10 documents per recipient.", "At most 10 documents per recipient."},
        {"At most 20 documents per send.", "At most 20 documents per send."},
        {"The same document is assigned to both ann@example.com and bob@example.com. Nothing was sent — check the "
         "mapping.",
         "The same document is assigned to both ann@example.com and bob@example.com. Nothing was sent — check the "
         "mapping."},
        {"Nothing could be sent to ann@example.com (mailbox full), so nothing was sent to anybody.",
         "Nothing could be sent to ann@example.com, so nothing was sent to anybody."},
        {"Some of your data could not be erased (storage: timeout). Your account has not been deleted, so you can try "
         "again.",
         "Some of your data could not be erased. Your account has not been deleted, so you can try again."},
        {"The message is longer than 480 characters", "The message is longer than 480 characters."},
        {"Connect Zoom Workplace before publishing this video event.",
         "Connect Zoom Workplace before publishing this video event."},
        {"\"report.pdf\" exceeds the per-file size limit.", "\"report.pdf\" is larger than the per-file size limit."},
        {"Files not yet uploaded: a.pdf, b.pdf", "Some files have not finished uploading."},
        {"Bulk ZIP for transfer 42 arrives in Phase 1.5. Download files individually.",
         "Downloading everything as one ZIP isn't available yet. Download the files one by one for now."},
        {"The AI service returned an error (503).", "The AI service returned an error. Please try again."},
        {"The AI service returned an error (503)", std::nullopt},
        {"The AI service returned an error ().", std::nullopt},
        {"The AI service returned an error (503). Retry.", std::nullopt},
        {"A meeting cannot be longer than 1 hours.", "A meeting cannot be longer than 1 hours."},
        {"At most fifty recipients per send.", std::nullopt},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(knownServerSentence(row.sentence, english()), row.expected) << row.sentence;
    }
}

TEST(ServerSentencesTest, ShapesFillTheArgumentsInOtherLanguages) {
    const AppLocalizations& german = lookupAppLocalizations("de");
    EXPECT_EQ(knownServerSentence("At most 50 recipients per send.", german), "Höchstens 50 Empfänger pro Sendung.");
    EXPECT_EQ(knownServerSentence("\"a.pdf\" exceeds the per-file size limit.", german),
              "„a.pdf“ ist größer als die Größenbeschränkung pro Datei.");
    EXPECT_EQ(knownServerSentence("Connect Zoom before publishing this video event.", lookupAppLocalizations("ko")),
              "이 화상 이벤트를 게시하기 전에 Zoom을(를) 연결하세요.");
}

TEST(ServerReasonMessageTest, ReasonTable) {
    struct Row {
        std::string name;
        nlohmann::json details;
        std::optional<std::string> expected;
    };
    const std::vector<Row> rows = {
        {"workflow", {{"reason", "workflow_disabled"}},
         "This workflow is switched off. Turn it on to approve what it proposed."},
        {"request key", {{"reason", "idempotency_key_reused"}},
         "This request was already sent with different details, so nothing was done. Try again."},
        {"draft", {{"reason", "draft_not_sealed"}}, "That is no longer available."},
        {"bulk send", {{"reason", "bulk_send_not_found"}}, "That is no longer available."},
        {"finalize", {{"reason", "finalize_in_progress"}}, "The service is busy right now. Please try again shortly."},
        {"reauth", {{"reason", "reauth_required"}}, "Sign in again to confirm it's you, then try again."},
        {"account", {{"reason", "account_required"}}, "Create an account to search jobs."},
        {"adzuna setup", {{"reason", "adzuna_not_configured"}},
         "Job search through Adzuna is not set up on this server yet."},
        {"adzuna down", {{"reason", "adzuna_unavailable"}}, "Adzuna did not answer. Try again later."},
        {"country", {{"reason", "unsupported_country"}}, "Adzuna does not search that country."},
        {"footage limit 2", {{"reason", "ai-footage-in-flight"}, {"limit", 2}},
         "You already have 2 clips being made. Wait for one to finish, then try again."},
        {"footage without limit", {{"reason", "ai-footage-in-flight"}},
         "You already have 1 clips being made. Wait for one to finish, then try again."},
        {"footage fractional limit", {{"reason", "ai-footage-in-flight"}, {"limit", 2.9}},
         "You already have 2 clips being made. Wait for one to finish, then try again."},
        {"footage text limit", {{"reason", "ai-footage-in-flight"}, {"limit", "3"}},
         "You already have 1 clips being made. Wait for one to finish, then try again."},
        {"reason with other case", {{"reason", "WORKFLOW_DISABLED"}}, std::nullopt},
        {"unknown reason", {{"reason", "cold_start"}}, std::nullopt},
        {"numeric reason", {{"reason", 7}}, std::nullopt},
        {"no reason", {{"code", "x"}}, std::nullopt},
        {"not a map", nlohmann::json::array({"workflow_disabled"}), std::nullopt},
        {"text", "workflow_disabled", std::nullopt},
        {"null", nullptr, std::nullopt},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(serverReasonMessage(row.details, english()), row.expected) << row.name;
    }
}

TEST(ServerReasonMessageTest, FootageLimitInOtherLanguages) {
    const nlohmann::json details = {{"reason", "ai-footage-in-flight"}, {"limit", 3}};
    EXPECT_EQ(serverReasonMessage(details, lookupAppLocalizations("fr")),
              "3 clips sont déjà en cours de création. Attendez qu’un se termine, puis réessayez.");
    EXPECT_EQ(serverReasonMessage(details, lookupAppLocalizations("ru")),
              "У вас уже создаётся клипов: 3. Дождитесь, пока один будет готов, и попробуйте снова.");
}

}  // namespace
}  // namespace quorvel
