#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "channels/channel_exceptions.h"
#include "cloud/backend_failure.h"
#include "cloud/net_errors.h"
#include "shared/errors/ai_refusals.h"
#include "shared/errors/cloud_refusals.h"

namespace quorvel {
namespace {

TEST(ErrorTypesTest, ChannelExceptions) {
    const channels::PlatformException bare("camera-access-denied");
    EXPECT_STREQ(bare.what(), "PlatformException(camera-access-denied, null, null)");
    EXPECT_FALSE(bare.message().has_value());
    const channels::PlatformException full("E1", "Camera busy", channels::EncodableValue(std::int32_t{3}));
    EXPECT_EQ(full.code(), "E1");
    EXPECT_EQ(full.message(), "Camera busy");
    EXPECT_EQ(std::string(full.what()).rfind("PlatformException(E1, Camera busy, ", 0), 0u);
    EXPECT_STREQ(channels::MissingPluginException("No implementation found for method scan on channel camera").what(),
                 "MissingPluginException(No implementation found for method scan on channel camera)");
}

TEST(ErrorTypesTest, BackendFailures) {
    const cloud::BackendFailure database("cloud_firestore", "permission-denied", "Missing permissions");
    EXPECT_STREQ(database.what(), "[cloud_firestore/permission-denied] Missing permissions");
    EXPECT_STREQ(cloud::BackendFailure("firebase_storage", "unauthorized").what(), "[firebase_storage/unauthorized]");

    const cloud::AuthFailure auth("user-disabled");
    EXPECT_EQ(auth.service(), cloud::kAuthService);
    EXPECT_STREQ(auth.what(), "[firebase_auth/user-disabled]");

    const cloud::CallableFailure callable("failed-precondition", "Name at least one document.",
                                          {{"reason", "draft_not_sealed"}});
    EXPECT_EQ(callable.service(), cloud::kFunctionsService);
    EXPECT_EQ(callable.details()["reason"], "draft_not_sealed");
    EXPECT_STREQ(callable.what(), "[firebase_functions/failed-precondition] Name at least one document.");
    EXPECT_TRUE(cloud::CallableFailure("internal").details().is_null());
}

TEST(ErrorTypesTest, NetworkErrorsStartWithTheirTypeName) {
    EXPECT_STREQ(net::SocketException("Connection refused").what(), "SocketException: Connection refused");
    EXPECT_STREQ(net::SocketException("Connection refused", 111).what(),
                 "SocketException: Connection refused (OS Error: errno = 111)");
    EXPECT_STREQ(net::HttpException("Connection closed").what(), "HttpException: Connection closed");
    EXPECT_STREQ(net::TlsException("bad record mac").what(), "TlsException: bad record mac");
    const net::HandshakeException handshake("CERTIFICATE_VERIFY_FAILED");
    EXPECT_STREQ(handshake.what(), "HandshakeException: CERTIFICATE_VERIFY_FAILED");
    EXPECT_EQ(handshake.message(), "CERTIFICATE_VERIFY_FAILED");
    EXPECT_STREQ(net::HttpClientException("closed").what(), "HttpClientException: closed");
    const net::HttpRequestFailure failure(net::HttpFailureKind::badResponse, "Not found", 404);
    EXPECT_STREQ(failure.what(), "HttpRequestFailure [badResponse]: Not found");
    EXPECT_EQ(failure.statusCode(), 404);
}

TEST(ErrorTypesTest, RefusalTextForms) {
    EXPECT_STREQ(AiDisabled("studioMotion", AiMode::localOnly).what(),
                 "AiDisabled: studioMotion blocked (AI mode: localOnly)");
    EXPECT_STREQ(AiDisabled("studioMotion", AiMode::off, true).what(),
                 "AiDisabled: studioMotion blocked (AI mode: off, managed by your organization)");
    EXPECT_STREQ(CloudFeaturesDisabled("createTemporaryDownloadLink").what(),
                 "CloudFeaturesDisabled: createTemporaryDownloadLink blocked by your organization");
    const AiGatewayFailure gateway("The model is busy.", {{"reason", "finalize_in_progress"}});
    EXPECT_STREQ(gateway.what(), "The model is busy.");
    EXPECT_EQ(gateway.details()["reason"], "finalize_in_progress");
}

}  // namespace
}  // namespace quorvel
