// Feeds arbitrary bytes to the standard message and method codecs. Anything they decode must
// encode again and decode to an equal value; malformed input may only throw CodecException.
// The seed corpus comes from make_corpus.py (see corpus/README.txt).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <variant>

#include "channels/codec_exception.h"
#include "channels/method_codec.h"
#include "channels/standard_codec.h"

namespace {

using quorvel::channels::CodecException;
using quorvel::channels::EncodableValue;
using quorvel::channels::MethodCall;
using quorvel::channels::MethodError;
using quorvel::channels::MethodReply;
using quorvel::channels::StandardMessageCodec;
using quorvel::channels::StandardMethodCodec;

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void fuzzValue(std::span<const std::uint8_t> bytes) {
    EncodableValue value;
    try {
        value = StandardMessageCodec::decode(bytes);
    } catch (const CodecException&) {
        return;
    }
    const auto encoded = StandardMessageCodec::encode(value);
    check(StandardMessageCodec::decode(encoded) == value);
    check(StandardMessageCodec::encode(StandardMessageCodec::decode(encoded)) == encoded);
}

void fuzzCall(std::span<const std::uint8_t> bytes) {
    MethodCall call;
    try {
        call = StandardMethodCodec::decodeMethodCall(bytes);
    } catch (const CodecException&) {
        return;
    }
    check(StandardMethodCodec::decodeMethodCall(StandardMethodCodec::encodeMethodCall(call)) == call);
}

void fuzzEnvelope(std::span<const std::uint8_t> bytes) {
    MethodReply reply;
    try {
        reply = StandardMethodCodec::decodeEnvelope(bytes);
    } catch (const CodecException&) {
        return;
    }
    // A received stack trace is never sent on.
    if (auto* error = std::get_if<MethodError>(&reply)) {
        error->stackTrace.clear();
    }
    check(StandardMethodCodec::decodeEnvelope(StandardMethodCodec::encodeReply(reply)) == reply);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    fuzzValue(bytes);
    fuzzCall(bytes);
    fuzzEnvelope(bytes);
    return 0;
}
