#include "channels/codec_writer.h"

#include <bit>
#include <limits>
#include <string>
#include <type_traits>

#include "channels/codec_exception.h"
#include "channels/wire_format.h"

namespace quorvel::channels {

namespace {

void writeType(CodecWriter& writer, WireType type) { writer.writeByte(static_cast<std::uint8_t>(type)); }

template <typename T>
std::uint64_t bitsOf(T value) {
    if constexpr (std::is_same_v<T, double>) {
        return std::bit_cast<std::uint64_t>(value);
    } else if constexpr (std::is_same_v<T, float>) {
        return std::bit_cast<std::uint32_t>(value);
    } else {
        // Two's complement; writeLittleEndian keeps only the low sizeof(T) bytes.
        return static_cast<std::uint64_t>(value);
    }
}

}  // namespace

void CodecWriter::writeValue(const EncodableValue& value) { writeValueAt(value, 0); }

void CodecWriter::writeByte(std::uint8_t byte) { bytes_.push_back(byte); }

void CodecWriter::writeSize(std::size_t size) {
    if (size < kSize16Marker) {
        writeByte(static_cast<std::uint8_t>(size));
    } else if (size <= std::numeric_limits<std::uint16_t>::max()) {
        writeByte(kSize16Marker);
        writeLittleEndian(size, 2);
    } else if (size <= std::numeric_limits<std::uint32_t>::max()) {
        writeByte(kSize32Marker);
        writeLittleEndian(size, 4);
    } else {
        throw CodecException("cannot encode a size of " + std::to_string(size) + ": more than 32 bits");
    }
}

void CodecWriter::writeLittleEndian(std::uint64_t value, std::size_t byteCount) {
    for (std::size_t i = 0; i < byteCount; ++i) {
        bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

void CodecWriter::writeRaw(std::span<const std::uint8_t> raw) { bytes_.insert(bytes_.end(), raw.begin(), raw.end()); }

void CodecWriter::alignTo(std::size_t alignment) {
    while (bytes_.size() % alignment != 0) {
        bytes_.push_back(0);
    }
}

template <typename T>
void CodecWriter::writeNumberList(const std::vector<T>& list) {
    writeSize(list.size());
    alignTo(sizeof(T));
    for (const T element : list) {
        writeLittleEndian(bitsOf(element), sizeof(T));
    }
}

void CodecWriter::writeValueAt(const EncodableValue& value, int depth) {
    std::visit(
        [this, depth](const auto& held) {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                writeType(*this, WireType::kNull);
            } else if constexpr (std::is_same_v<T, bool>) {
                writeType(*this, held ? WireType::kTrue : WireType::kFalse);
            } else if constexpr (std::is_same_v<T, std::int32_t>) {
                writeType(*this, WireType::kInt32);
                writeLittleEndian(bitsOf(held), 4);
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                writeType(*this, WireType::kInt64);
                writeLittleEndian(bitsOf(held), 8);
            } else if constexpr (std::is_same_v<T, double>) {
                writeType(*this, WireType::kFloat64);
                alignTo(8);
                writeLittleEndian(bitsOf(held), 8);
            } else if constexpr (std::is_same_v<T, std::string>) {
                writeType(*this, WireType::kString);
                writeSize(held.size());
                writeRaw(std::span(reinterpret_cast<const std::uint8_t*>(held.data()), held.size()));
            } else if constexpr (std::is_same_v<T, std::vector<std::uint8_t>>) {
                writeType(*this, WireType::kUint8List);
                writeSize(held.size());
                writeRaw(held);
            } else if constexpr (std::is_same_v<T, std::vector<std::int32_t>>) {
                writeType(*this, WireType::kInt32List);
                writeNumberList(held);
            } else if constexpr (std::is_same_v<T, std::vector<std::int64_t>>) {
                writeType(*this, WireType::kInt64List);
                writeNumberList(held);
            } else if constexpr (std::is_same_v<T, std::vector<float>>) {
                writeType(*this, WireType::kFloat32List);
                writeNumberList(held);
            } else if constexpr (std::is_same_v<T, std::vector<double>>) {
                writeType(*this, WireType::kFloat64List);
                writeNumberList(held);
            } else {
                if (depth >= kMaxNestingDepth) {
                    throw CodecException("cannot encode lists or maps nested more than " +
                                         std::to_string(kMaxNestingDepth) + " deep");
                }
                if constexpr (std::is_same_v<T, EncodableList>) {
                    writeType(*this, WireType::kList);
                    writeSize(held.size());
                    for (const auto& element : held) {
                        writeValueAt(element, depth + 1);
                    }
                } else {
                    static_assert(std::is_same_v<T, EncodableMap>);
                    writeType(*this, WireType::kMap);
                    writeSize(held.size());
                    for (const auto& [key, entry] : held) {
                        writeValueAt(key, depth + 1);
                        writeValueAt(entry, depth + 1);
                    }
                }
            }
        },
        value.variant());
}

}  // namespace quorvel::channels
