#include "channels/method_channel.h"

#include <utility>
#include <variant>

#include "channels/channel_log.h"
#include "channels/codec_exception.h"
#include "channels/method_codec.h"

namespace quorvel::channels {

namespace {

// Turns the handler's answer into a reply envelope.
class EnvelopeResult final : public MethodResult {
public:
    EnvelopeResult(std::string channel, BinaryReply reply) : channel_(std::move(channel)), reply_(std::move(reply)) {}
    ~EnvelopeResult() override { answerIfUnanswered(); }

private:
    void handleSuccess(const EncodableValue& result) override {
        std::vector<std::uint8_t> bytes;
        try {
            bytes = StandardMethodCodec::encodeSuccessEnvelope(result);
        } catch (const CodecException& e) {
            logChannelWarning("cannot encode the result on channel '" + channel_ + "': " + e.what());
            bytes = StandardMethodCodec::encodeErrorEnvelope(MethodChannel::kEncodeErrorCode, e.what());
        }
        reply_(std::move(bytes));
    }

    void handleError(const std::string& code, const std::string& message, const EncodableValue& details) override {
        std::vector<std::uint8_t> bytes;
        try {
            bytes = StandardMethodCodec::encodeErrorEnvelope(code, message, details);
        } catch (const CodecException& e) {
            logChannelWarning("cannot encode the error details on channel '" + channel_ + "': " + e.what());
            bytes = StandardMethodCodec::encodeErrorEnvelope(MethodChannel::kEncodeErrorCode, e.what());
        }
        reply_(std::move(bytes));
    }

    void handleNotImplemented() override { reply_({}); }

    std::string channel_;
    BinaryReply reply_;
};

void deliverReply(MethodResult& result, std::vector<std::uint8_t> bytes) {
    MethodReply reply;
    try {
        reply = StandardMethodCodec::decodeEnvelope(bytes);
    } catch (const CodecException& e) {
        result.error(MethodChannel::kDecodeErrorCode, e.what());
        return;
    }
    if (auto* success = std::get_if<MethodSuccess>(&reply)) {
        result.success(success->result);
    } else if (auto* error = std::get_if<MethodError>(&reply)) {
        result.error(error->code, error->message, error->details);
    } else {
        result.notImplemented();
    }
}

}  // namespace

MethodChannel::MethodChannel(BinaryMessenger& messenger, std::string name)
    : messenger_(messenger), name_(std::move(name)) {}

void MethodChannel::setMethodCallHandler(MethodCallHandler handler) {
    if (!handler) {
        messenger_.setMessageHandler(name_, {});
        return;
    }
    messenger_.setMessageHandler(
        name_, [channel = name_, handler = std::move(handler)](std::vector<std::uint8_t> message, BinaryReply reply) {
            MethodCall call;
            try {
                call = StandardMethodCodec::decodeMethodCall(message);
            } catch (const CodecException& e) {
                logChannelWarning("cannot decode a call on channel '" + channel + "': " + e.what());
                reply(StandardMethodCodec::encodeErrorEnvelope(kDecodeErrorCode, e.what()));
                return;
            }
            handler(call, std::make_unique<EnvelopeResult>(channel, std::move(reply)));
        });
}

void MethodChannel::invokeMethod(const std::string& method, EncodableValue arguments,
                                 std::unique_ptr<MethodResult> result) {
    auto message = StandardMethodCodec::encodeMethodCall(MethodCall{method, std::move(arguments)});
    if (!result) {
        messenger_.send(name_, std::move(message));
        return;
    }
    // std::function needs a copyable callable, hence shared ownership of the result.
    std::shared_ptr<MethodResult> shared = std::move(result);
    messenger_.send(name_, std::move(message),
                    [shared](std::vector<std::uint8_t> reply) { deliverReply(*shared, std::move(reply)); });
}

}  // namespace quorvel::channels
