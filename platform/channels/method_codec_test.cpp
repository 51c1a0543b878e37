#include "channels/method_codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "channels/codec_exception.h"
#include "channels/hex_bytes.h"

namespace quorvel::channels {
namespace {

using testing::bytesFromHex;
using testing::toHex;

TEST(StandardMethodCodec, CallIsTheNameThenTheArguments) {
    struct Row {
        const char* name;
        MethodCall call;
        std::vector<std::uint8_t> bytes;
    };
    const Row rows[] = {
        {"no arguments", {"m", EncodableValue()}, bytesFromHex("07 01 6D 00")},
        {"map arguments", {"open", EncodableMap{{"path", "/a"}}},
         bytesFromHex("07 04 6F 70 65 6E 0D 01 07 04 70 61 74 68 07 02 2F 61")},
        {"argument padding counts the name", {"m", 1.5},
         bytesFromHex("07 01 6D 06 00 00 00 00  00 00 00 00 00 00 F8 3F")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(toHex(StandardMethodCodec::encodeMethodCall(row.call)), toHex(row.bytes));
        EXPECT_TRUE(StandardMethodCodec::decodeMethodCall(row.bytes) == row.call);
    }
}

TEST(StandardMethodCodec, RejectsMalformedCalls) {
    struct Row {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* messagePart;
    };
    const Row rows[] = {
        {"empty", {}, "truncated"},
        {"name is not a string", bytesFromHex("03 01 00 00 00 00"), "method name must be a string"},
        {"name is null", bytesFromHex("00 00"), "method name must be a string"},
        {"arguments missing", bytesFromHex("07 01 6D"), "truncated"},
        {"trailing bytes", bytesFromHex("07 01 6D 00 00"), "trailing"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            StandardMethodCodec::decodeMethodCall(row.bytes);
            ADD_FAILURE() << "decoded without an error";
        } catch (const CodecException& e) {
            EXPECT_NE(std::string(e.what()).find(row.messagePart), std::string::npos) << e.what();
        }
    }
}

TEST(StandardMethodCodec, EnvelopesHaveTheirExactBytes) {
    struct Row {
        const char* name;
        std::vector<std::uint8_t> encoded;
        std::vector<std::uint8_t> expected;
    };
    const Row rows[] = {
        {"success without a result", StandardMethodCodec::encodeSuccessEnvelope(), bytesFromHex("00 00")},
        {"success value padding counts the envelope byte", StandardMethodCodec::encodeSuccessEnvelope(1.5),
         bytesFromHex("00 06 00 00 00 00 00 00  00 00 00 00 00 00 F8 3F")},
        {"error with message and details", StandardMethodCodec::encodeErrorEnvelope("E", "bad", std::int32_t{7}),
         bytesFromHex("01 07 01 45 07 03 62 61 64 03 07 00 00 00")},
        {"error without message sends null", StandardMethodCodec::encodeErrorEnvelope("E"),
         bytesFromHex("01 07 01 45 00 00")},
        {"not implemented is empty", StandardMethodCodec::encodeReply(MethodNotImplemented{}), {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(toHex(row.encoded), toHex(row.expected));
    }
}

TEST(StandardMethodCodec, DecodesEveryEnvelopeForm) {
    struct Row {
        const char* name;
        std::vector<std::uint8_t> bytes;
        MethodReply expected;
    };
    const Row rows[] = {
        {"empty means not implemented", {}, MethodNotImplemented{}},
        {"success", bytesFromHex("00 07 02 6F 6B"), MethodSuccess{"ok"}},
        {"error with details", bytesFromHex("01 07 01 45 07 03 62 61 64 03 07 00 00 00"),
         MethodError{"E", "bad", std::int32_t{7}, ""}},
        {"error with null message", bytesFromHex("01 07 01 45 00 00"), MethodError{"E", "", EncodableValue(), ""}},
        {"error with a stack trace", bytesFromHex("01 07 01 45 00 00 07 02 61 74"),
         MethodError{"E", "", EncodableValue(), "at"}},
        {"error with a null stack trace", bytesFromHex("01 07 01 45 00 00 00"),
         MethodError{"E", "", EncodableValue(), ""}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(StandardMethodCodec::decodeEnvelope(row.bytes) == row.expected);
    }
}

TEST(StandardMethodCodec, ReplyRoundTripsThroughItsEnvelope) {
    const MethodReply replies[] = {
        MethodSuccess{EncodableList{1, "two", 3.0}},
        MethodError{"code", "message", EncodableMap{{"line", 4}}, ""},
        MethodError{"code", "", EncodableValue(), ""},
        MethodNotImplemented{},
    };
    for (const auto& reply : replies) {
        SCOPED_TRACE(reply.index());
        EXPECT_TRUE(StandardMethodCodec::decodeEnvelope(StandardMethodCodec::encodeReply(reply)) == reply);
    }
}

TEST(StandardMethodCodec, RejectsMalformedEnvelopes) {
    struct Row {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* messagePart;
    };
    const Row rows[] = {
        {"unknown envelope byte", bytesFromHex("02 00"), "unknown reply envelope 2"},
        {"success without a value", bytesFromHex("00"), "truncated"},
        {"success with trailing bytes", bytesFromHex("00 00 00"), "trailing"},
        {"error code is not a string", bytesFromHex("01 00 00 00"), "error code must be a string"},
        {"error message is a number", bytesFromHex("01 07 01 45 03 01 00 00 00 00"), "error message must be a string or null"},
        {"error details missing", bytesFromHex("01 07 01 45 00"), "truncated"},
        {"stack trace is a number", bytesFromHex("01 07 01 45 00 00 03 01 00 00 00"), "stack trace must be a string or null"},
        {"five values", bytesFromHex("01 07 01 45 00 00 00 00"), "trailing"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            StandardMethodCodec::decodeEnvelope(row.bytes);
            ADD_FAILURE() << "decoded without an error";
        } catch (const CodecException& e) {
            EXPECT_NE(std::string(e.what()).find(row.messagePart), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace quorvel::channels
