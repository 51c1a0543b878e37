#include "channels/standard_codec.h"

#include "channels/codec_reader.h"
#include "channels/codec_writer.h"

namespace quorvel::channels {

std::vector<std::uint8_t> StandardMessageCodec::encode(const EncodableValue& value) {
    CodecWriter writer;
    writer.writeValue(value);
    return writer.takeBytes();
}

EncodableValue StandardMessageCodec::decode(std::span<const std::uint8_t> bytes) {
    CodecReader reader(bytes);
    EncodableValue value = reader.readValue();
    reader.expectEnd();
    return value;
}

}  // namespace quorvel::channels
