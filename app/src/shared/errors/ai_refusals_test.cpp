#include "shared/errors/ai_refusals.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cloud/net_errors.h"
#include "l10n/app_localizations.h"
#include "shared/errors/cloud_refusals.h"

namespace quorvel {
namespace {

const AppLocalizations& english() { return lookupAppLocalizations("en"); }

const std::string kOff = "AI is off. Turn it on in Settings › AI Settings.";
const std::string kLocalOnly =
    "AI is set to Local only, so this can't use online AI. Change it in Settings › AI Settings.";
const std::string kManaged = "Your organization has turned off AI features in Quorvel.";
const std::string kGuest = "Sign in or create an account to use AI features.";
const std::string kMinute = "Too many AI requests in a short time. Try again in a moment.";
const std::string kHour = "You have reached this hour's limit of AI requests. Try again later.";
const std::string kDay = "You have reached today's limit of AI requests. Try again later.";
const std::string kLimit = "You've reached your AI limit for now. Try again later.";
const std::string kOffline =
    "Internet connection required for this action. Everything that runs on this computer still works.";

std::string retryIn(int minutes) {
    return "You've reached your AI limit for now. Try again in " +
           (minutes == 1 ? std::string("1 minute.") : std::to_string(minutes) + " minutes.");
}

nlohmann::json refusal(const std::string& kind, std::optional<double> retryAfterSeconds = std::nullopt) {
    nlohmann::json object = {{"kind", kind}};
    if (retryAfterSeconds) {
        object["retryAfterSeconds"] = *retryAfterSeconds;
    }
    return {{"refusal", object}};
}

std::optional<std::string> refusalOf(const std::exception& error, nlohmann::json details = nullptr,
                                     bool fromAiTransport = false) {
    AiRefusalContext context;
    context.details = std::move(details);
    context.fromAiTransport = fromAiTransport;
    context.l10n = &english();
    return aiRefusalMessageFor(error, context);
}

TEST(AiRefusalsTest, AiModeRefusals) {
    EXPECT_EQ(refusalOf(AiDisabled("studioGenerateImage", AiMode::off)), kOff);
    EXPECT_EQ(refusalOf(AiDisabled("studioGenerateImage", AiMode::localOnly)), kLocalOnly);
    EXPECT_EQ(refusalOf(AiDisabled("studioGenerateImage", AiMode::localOnly, true)), kManaged);
    EXPECT_EQ(refusalOf(std::runtime_error("AiDisabled: ocr blocked (AI mode: localOnly)")), kLocalOnly);
    EXPECT_EQ(refusalOf(std::runtime_error("x AiDisabled: ocr blocked (AI mode: off, managed by your organization)")),
              kManaged);
    AiRefusalContext german;
    german.l10n = &lookupAppLocalizations("de");
    EXPECT_EQ(aiRefusalMessageFor(AiDisabled("ocr", AiMode::off), german),
              "KI ist ausgeschaltet. Schalten Sie sie unter Einstellungen › KI-Einstellungen ein.");
}

TEST(AiRefusalsTest, ServerRefusalsFromDetails) {
    const std::runtime_error error("resource exhausted");
    struct Case {
        std::string name;
        nlohmann::json details;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"guest", refusal("ai_guest"), kGuest},
        {"minute ignores the wait", refusal("ai_rate_minute", 90), kMinute},
        {"hour without wait", refusal("ai_rate_hour"), kHour},
        {"hour with zero wait", refusal("ai_rate_hour", 0), kHour},
        {"hour with 30 s", refusal("ai_rate_hour", 30), retryIn(1)},
        {"hour with 61 s", refusal("ai_rate_hour", 61), retryIn(2)},
        {"hour with fractional seconds", refusal("ai_rate_hour", 60.2), retryIn(2)},
        {"day with two days", refusal("ai_rate_day", 172800), retryIn(1440)},
        {"day without wait", refusal("ai_rate_day"), kDay},
        {"day with text wait", {{"refusal", {{"kind", "ai_rate_day"}, {"retryAfterSeconds", "60"}}}}, kDay},
        {"other kind", refusal("ai_rate_week", 60), std::nullopt},
        {"no refusal object", {{"reason", "x"}}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(refusalOf(error, c.details), c.expected) << c.name;
    }
}

TEST(AiRefusalsTest, ServerRefusalsFromText) {
    EXPECT_EQ(refusalOf(std::runtime_error("Create an account to use AI in Quorvel")), kGuest);
    EXPECT_EQ(refusalOf(std::runtime_error("AI limit reached. Try again in 120 seconds.")), retryIn(2));
    EXPECT_EQ(refusalOf(std::runtime_error("AI limit reached.")), kLimit);
    EXPECT_EQ(refusalOf(std::runtime_error("ai limit reached")), std::nullopt);
    // Details win over the text; an unknown kind leaves the text to decide.
    EXPECT_EQ(refusalOf(std::runtime_error("AI limit reached."), refusal("ai_guest")), kGuest);
    EXPECT_EQ(refusalOf(std::runtime_error("AI limit reached."), refusal("ai_rate_year")), kLimit);
}

TEST(AiRefusalsTest, TransportStatusOnlyFromTheAiTransport) {
    const net::HttpRequestFailure forbidden(net::HttpFailureKind::badResponse, "stream closed", 403);
    const net::HttpRequestFailure tooMany(net::HttpFailureKind::badResponse, "stream closed", 429);
    EXPECT_EQ(refusalOf(forbidden, nullptr, true), kGuest);
    EXPECT_EQ(refusalOf(tooMany, nullptr, true), kLimit);
    EXPECT_EQ(refusalOf(forbidden), std::nullopt);
    EXPECT_EQ(refusalOf(tooMany), std::nullopt);
}

TEST(AiRefusalsTest, OfflineFailures) {
    const std::vector<std::string> offline = {
        "Failed host lookup: 'api.quorvel.app'",
        "OS Error: Network is unreachable",
        "nodename nor servname provided, or not known",
        "The Internet connection appears to be offline.",
        "You are not connected to the internet",
        "A server with the specified hostname could not be found.",
        "Could not connect to the server.",
        "Connection refused",
        "[firebase_auth/network-request-failed] x",
        "Network error while uploading",
        "No address associated with hostname",
        "OS Error: Operation not permitted, errno = 1",
        "SocketException: reset",
        "HandshakeException: bad record",
        "HttpClientException: closed",
        "Error Domain=NSURLErrorDomain Code=-1009",
    };
    for (const auto& text : offline) {
        EXPECT_EQ(refusalOf(std::runtime_error(text)), kOffline) << text;
    }
    EXPECT_EQ(refusalOf(net::SocketException("reset by peer", 104)), kOffline);
    EXPECT_EQ(refusalOf(std::runtime_error("The document is locked.")), std::nullopt);
}

TEST(AiRefusalsTest, AnyThrownValue) {
    AiRefusalContext context;
    context.l10n = &english();
    EXPECT_EQ(aiRefusalMessageFor(std::exception_ptr(), context), std::nullopt);
    EXPECT_EQ(aiRefusalMessageFor(std::make_exception_ptr(std::string("connection refused")), context), kOffline);
    EXPECT_EQ(aiRefusalMessageFor(std::make_exception_ptr(5), context), std::nullopt);
}

TEST(AiRefusalsTest, FindAiDisabled) {
    const auto found = findAiDisabled(std::runtime_error("wrapped: AiDisabled: voiceSearch blocked (AI mode: off)"));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->feature(), "voiceSearch");
    EXPECT_EQ(found->mode(), AiMode::off);
    EXPECT_FALSE(found->managedByOrganization());
    EXPECT_FALSE(findAiDisabled(std::runtime_error("AiDisabled: x blocked")).has_value());
}

TEST(CloudRefusalsTest, TypedAndTextRefusals) {
    const std::string refused =
        "Your organization allows only on-device work in Quorvel: cloud upload, sync, sharing links and connectors "
        "are turned off.";
    EXPECT_EQ(cloudRefusalMessageFor(CloudFeaturesDisabled("dropCreateSession"), english()), refused);
    EXPECT_EQ(cloudRefusalMessageFor(
                  std::make_exception_ptr(std::runtime_error(
                      "Exception: CloudFeaturesDisabled: studioMotion blocked by your organization (code 7)")),
                  english()),
              refused);
    EXPECT_EQ(cloudRefusalMessageFor(std::runtime_error("CloudFeaturesDisabled: blocked by your organization"),
                                     english()),
              std::nullopt);
    EXPECT_EQ(cloudRefusalMessageFor(std::exception_ptr(), english()), std::nullopt);
    const auto found = findCloudFeaturesDisabled("CloudFeaturesDisabled: cloudSyncConnect blocked by your organization");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->feature(), "cloudSyncConnect");
    EXPECT_EQ(cloudManagedByOrganizationMessage(&english()), refused);
}

}  // namespace
}  // namespace quorvel
