#include "core/callable/callable_response.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cloud/backend_failure.h"

namespace quorvel::callable {
namespace {

using nlohmann::json;

TEST(DecodeCallableResponseTest, ResultsComeFromDataOrResult) {
    struct Row {
        const char* body;
        int status;
        json expected;
    };
    const std::vector<Row> rows{
        {R"({"data": 5})", 200, json(5)},
        {R"({"result": "ok"})", 200, json("ok")},
        {R"({"data": null})", 200, json(nullptr)},
        {R"({"data": 1, "result": 2})", 200, json(1)},
        // The status is not looked at when there is a result.
        {R"({"result": [1, {"a": true}]})", 500, json::array({1, json{{"a", true}}})},
        // An "error" that is no object is no error.
        {R"({"error": "x", "data": 7})", 200, json(7)},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(decodeCallableResponse({row.status, row.body}), row.expected) << row.body;
    }
}

TEST(DecodeCallableResponseTest, FailuresCarryCodeMessageAndDetails) {
    struct Row {
        const char* name;
        int status;
        std::string body;
        std::string code;
        std::string message;
        json details;
    };
    const std::vector<Row> rows{
        {"server error", 403, R"({"error": {"status": "PERMISSION_DENIED", "message": "no"}})", "permission-denied",
         "no", nullptr},
        {"server error without message", 400, R"({"error": {"status": "INVALID_ARGUMENT"}})", "invalid-argument",
         "Callable function failed.", nullptr},
        {"server error with details", 429,
         R"({"error": {"status": "RESOURCE_EXHAUSTED", "message": "slow down", "details": {"reason": "quota"}}})",
         "resource-exhausted", "slow down", json{{"reason", "quota"}}},
        {"server error without status", 500, R"({"error": {"message": "boom"}})", "unknown", "boom", nullptr},
        {"server error with empty status", 500, R"({"error": {"status": ""}})", "unknown",
         "Callable function failed.", nullptr},
        {"status and message that are no texts", 500, R"({"error": {"status": 13, "message": ["a"]}})", "13",
         R"(["a"])", nullptr},
        {"empty body, server failure", 503, "", "internal", "The callable function returned an invalid response.",
         nullptr},
        {"empty body, other status", 404, "", "unknown", "The callable function returned an invalid response.",
         nullptr},
        {"object without result", 200, R"({"other": 1})", "unknown",
         "The callable function returned an invalid response.", json{{"other", 1}}},
        {"not an object", 502, "[1,2]", "internal", "The callable function returned an invalid response.",
         json::array({1, 2})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            decodeCallableResponse({row.status, row.body});
            ADD_FAILURE() << "no failure";
        } catch (const cloud::CallableFailure& failure) {
            EXPECT_EQ(failure.service(), "firebase_functions");
            EXPECT_EQ(failure.code(), row.code);
            EXPECT_EQ(failure.message(), row.message);
            EXPECT_EQ(failure.details(), row.details);
        }
    }
}

TEST(DecodeCallableResponseTest, TextThatIsNotJsonIsInternal) {
    for (const std::string& body :
         {std::string("<html>502 Bad Gateway</html>"), std::string(" "), std::string(R"({"data": )"),
          std::string(kMaxCallableResponseNesting + 1, '[') + std::string(kMaxCallableResponseNesting + 1, ']')}) {
        SCOPED_TRACE(body.substr(0, 40));
        try {
            decodeCallableResponse({200, body});
            ADD_FAILURE() << "no failure";
        } catch (const cloud::CallableFailure& failure) {
            EXPECT_EQ(failure.code(), "internal");
            EXPECT_EQ(failure.message(), "The callable function returned invalid JSON.");
            EXPECT_TRUE(failure.details().is_string());
        }
    }
}

// Found by the fuzz target: the parser reports a number out of range as out_of_range, not as a
// parse error, and that once escaped the decoder.
TEST(DecodeCallableResponseTest, NumberOutOfRangeIsInvalidJson) {
    try {
        decodeCallableResponse({200, R"({"data": [1e400]})"});
        ADD_FAILURE() << "no failure";
    } catch (const cloud::CallableFailure& failure) {
        EXPECT_EQ(failure.code(), "internal");
        EXPECT_EQ(failure.message(), "The callable function returned invalid JSON.");
    }
}

TEST(DecodeCallableResponseTest, NestingUpToTheLimitIsAccepted) {
    const std::string nested = std::string(kMaxCallableResponseNesting - 1, '[') + "\"[[\"" +
                               std::string(kMaxCallableResponseNesting - 1, ']');
    const std::string body = R"({"data": )" + nested + "}";
    EXPECT_TRUE(decodeCallableResponse({200, body}).is_array());
}

TEST(NormalizeCallableCodeTest, StatusTextsBecomeCodes) {
    EXPECT_EQ(normalizeCallableCode("NOT_FOUND"), "not-found");
    EXPECT_EQ(normalizeCallableCode("DEADLINE_EXCEEDED"), "deadline-exceeded");
    EXPECT_EQ(normalizeCallableCode("internal"), "internal");
    EXPECT_EQ(normalizeCallableCode(""), "unknown");
    EXPECT_EQ(normalizeCallableCode(std::nullopt), "unknown");
}

}  // namespace
}  // namespace quorvel::callable
