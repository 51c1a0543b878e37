#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "channels/encodable_value.h"

namespace quorvel::channels {

// Appends values in the standard codec's layout to one growing buffer, so that several
// values (a method call, a reply envelope) can follow each other. Padding is measured from
// the start of this buffer, which must be the start of the message.
class CodecWriter {
public:
    // Throws CodecException for containers nested deeper than kMaxNestingDepth and for
    // strings or lists longer than a uint32 size can say.
    void writeValue(const EncodableValue& value);

    void writeByte(std::uint8_t byte);
    void writeSize(std::size_t size);

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::vector<std::uint8_t> takeBytes() { return std::move(bytes_); }

private:
    void writeValueAt(const EncodableValue& value, int depth);
    void writeLittleEndian(std::uint64_t value, std::size_t byteCount);
    void writeRaw(std::span<const std::uint8_t> raw);
    void alignTo(std::size_t alignment);
    template <typename T>
    void writeNumberList(const std::vector<T>& list);

    std::vector<std::uint8_t> bytes_;
};

}  // namespace quorvel::channels
