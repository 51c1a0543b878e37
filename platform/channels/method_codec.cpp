#include "channels/method_codec.h"

#include <type_traits>
#include <utility>

#include "channels/codec_exception.h"
#include "channels/codec_reader.h"
#include "channels/codec_writer.h"

namespace quorvel::channels {

namespace {

constexpr std::uint8_t kSuccessEnvelope = 0;
constexpr std::uint8_t kErrorEnvelope = 1;

}  // namespace

std::vector<std::uint8_t> StandardMethodCodec::encodeMethodCall(const MethodCall& call) {
    CodecWriter writer;
    writer.writeValue(EncodableValue(call.method));
    writer.writeValue(call.arguments);
    return writer.takeBytes();
}

MethodCall StandardMethodCodec::decodeMethodCall(std::span<const std::uint8_t> bytes) {
    CodecReader reader(bytes);
    MethodCall call;
    call.method = reader.readString("the method name");
    call.arguments = reader.readValue();
    reader.expectEnd();
    return call;
}

std::vector<std::uint8_t> StandardMethodCodec::encodeSuccessEnvelope(const EncodableValue& result) {
    CodecWriter writer;
    writer.writeByte(kSuccessEnvelope);
    writer.writeValue(result);
    return writer.takeBytes();
}

std::vector<std::uint8_t> StandardMethodCodec::encodeErrorEnvelope(const std::string& code, const std::string& message,
                                                                   const EncodableValue& details) {
    CodecWriter writer;
    writer.writeByte(kErrorEnvelope);
    writer.writeValue(EncodableValue(code));
    writer.writeValue(message.empty() ? EncodableValue() : EncodableValue(message));
    writer.writeValue(details);
    return writer.takeBytes();
}

std::vector<std::uint8_t> StandardMethodCodec::encodeReply(const MethodReply& reply) {
    return std::visit(
        [](const auto& held) -> std::vector<std::uint8_t> {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, MethodSuccess>) {
                return encodeSuccessEnvelope(held.result);
            } else if constexpr (std::is_same_v<T, MethodError>) {
                return encodeErrorEnvelope(held.code, held.message, held.details);
            } else {
                return {};
            }
        },
        reply);
}

MethodReply StandardMethodCodec::decodeEnvelope(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        return MethodNotImplemented{};
    }
    CodecReader reader(bytes);
    const std::uint8_t kind = reader.readByte();
    if (kind == kSuccessEnvelope) {
        MethodSuccess success{reader.readValue()};
        reader.expectEnd();
        return success;
    }
    if (kind != kErrorEnvelope) {
        throw CodecException("unknown reply envelope " + std::to_string(kind) + " (expected 0 or 1)");
    }
    MethodError error;
    error.code = reader.readString("the error code");
    error.message = reader.readString("the error message", true);
    error.details = reader.readValue();
    if (!reader.atEnd()) {
        error.stackTrace = reader.readString("the error stack trace", true);
    }
    reader.expectEnd();
    return error;
}

}  // namespace quorvel::channels
