#include "channels/codec_reader.h"

#include <bit>
#include <type_traits>
#include <utility>

#include "channels/codec_exception.h"
#include "channels/wire_format.h"
#include "text/utf8.h"

namespace quorvel::channels {

namespace {

template <typename T>
T fromBits(std::uint64_t bits) {
    if constexpr (std::is_same_v<T, double>) {
        return std::bit_cast<double>(bits);
    } else if constexpr (std::is_same_v<T, float>) {
        return std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        return std::bit_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
    } else {
        static_assert(std::is_same_v<T, std::int64_t>);
        return std::bit_cast<std::int64_t>(bits);
    }
}

}  // namespace

void CodecReader::fail(const std::string& message) const {
    throw CodecException(message + " (at byte " + std::to_string(position_) + " of " +
                         std::to_string(bytes_.size()) + ")");
}

void CodecReader::need(std::size_t count, const char* what) const {
    if (count > remaining()) {
        fail(std::string("truncated input: ") + what + " needs " + std::to_string(count) +
             (count == 1 ? " byte, " : " bytes, ") + std::to_string(remaining()) + " left");
    }
}

std::uint8_t CodecReader::readByte() {
    need(1, "a byte");
    return bytes_[position_++];
}

std::uint64_t CodecReader::readLittleEndian(std::size_t byteCount, const char* what) {
    need(byteCount, what);
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < byteCount; ++i) {
        value |= std::uint64_t{bytes_[position_ + i]} << (8 * i);
    }
    position_ += byteCount;
    return value;
}

std::span<const std::uint8_t> CodecReader::readRaw(std::size_t count, const char* what) {
    need(count, what);
    const auto raw = bytes_.subspan(position_, count);
    position_ += count;
    return raw;
}

std::size_t CodecReader::readSize() {
    const std::uint8_t first = readByte();
    if (first < kSize16Marker) {
        return first;
    }
    if (first == kSize16Marker) {
        return static_cast<std::size_t>(readLittleEndian(2, "a 16-bit size"));
    }
    return static_cast<std::size_t>(readLittleEndian(4, "a 32-bit size"));
}

void CodecReader::skipPadding(std::size_t alignment) {
    const std::size_t misalignment = position_ % alignment;
    if (misalignment != 0) {
        readRaw(alignment - misalignment, "alignment padding");
    }
}

void CodecReader::checkValueBudget(std::size_t count) const {
    if (count > kMaxDecodedValues - valueCount_) {
        fail("too many values: more than " + std::to_string(kMaxDecodedValues));
    }
}

std::string CodecReader::readUtf8(const char* what) {
    const std::size_t size = readSize();
    const auto raw = readRaw(size, what);
    if (!text::isValidUtf8(std::string_view(reinterpret_cast<const char*>(raw.data()), raw.size()))) {
        fail(std::string(what) + " is not valid UTF-8");
    }
    return std::string(raw.begin(), raw.end());
}

template <typename T>
std::vector<T> CodecReader::readNumberList(const char* what) {
    const std::size_t count = readSize();
    skipPadding(sizeof(T));
    // Checked before allocating; count is below 2^32, so the product cannot overflow.
    need(count * sizeof(T), what);
    std::vector<T> list;
    list.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        list.push_back(fromBits<T>(readLittleEndian(sizeof(T), what)));
    }
    return list;
}

EncodableValue CodecReader::readValue() { return readValueAt(0); }

std::string CodecReader::readString(const char* what, bool nullAllowed) {
    const std::size_t start = position_;
    EncodableValue value = readValue();
    if (auto* text = value.getIf<std::string>()) {
        return std::move(*text);
    }
    if (nullAllowed && value.isNull()) {
        return {};
    }
    position_ = start;
    fail(std::string(what) + (nullAllowed ? " must be a string or null" : " must be a string"));
}

EncodableValue CodecReader::readValueAt(int depth) {
    checkValueBudget(1);
    ++valueCount_;
    const std::size_t typeOffset = position_;
    need(1, "a value");
    const std::uint8_t type = readByte();
    switch (static_cast<WireType>(type)) {
    case WireType::kNull: return EncodableValue();
    case WireType::kTrue: return EncodableValue(true);
    case WireType::kFalse: return EncodableValue(false);
    case WireType::kInt32: return EncodableValue(fromBits<std::int32_t>(readLittleEndian(4, "an int32")));
    case WireType::kInt64: return EncodableValue(fromBits<std::int64_t>(readLittleEndian(8, "an int64")));
    case WireType::kFloat64:
        skipPadding(8);
        return EncodableValue(fromBits<double>(readLittleEndian(8, "a float64")));
    case WireType::kLargeInt: return EncodableValue(readUtf8("a large int"));
    case WireType::kString: return EncodableValue(readUtf8("a string"));
    case WireType::kUint8List: {
        const auto raw = readRaw(readSize(), "a uint8 list");
        return EncodableValue(std::vector<std::uint8_t>(raw.begin(), raw.end()));
    }
    case WireType::kInt32List: return EncodableValue(readNumberList<std::int32_t>("an int32 list"));
    case WireType::kInt64List: return EncodableValue(readNumberList<std::int64_t>("an int64 list"));
    case WireType::kFloat32List: return EncodableValue(readNumberList<float>("a float32 list"));
    case WireType::kFloat64List: return EncodableValue(readNumberList<double>("a float64 list"));
    case WireType::kList:
    case WireType::kMap: break;
    default:
        position_ = typeOffset;
        fail("unknown type byte " + std::to_string(type));
    }

    if (depth >= kMaxNestingDepth) {
        position_ = typeOffset;
        fail("lists or maps nested more than " + std::to_string(kMaxNestingDepth) + " deep");
    }
    const bool isMap = static_cast<WireType>(type) == WireType::kMap;
    const std::size_t count = readSize();
    // Every value takes at least one byte: a count the rest of the buffer cannot hold is a lie.
    const std::size_t valuesPerEntry = isMap ? 2 : 1;
    need(count * valuesPerEntry, isMap ? "a map" : "a list");
    checkValueBudget(count * valuesPerEntry);
    if (!isMap) {
        EncodableList list;
        list.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            list.push_back(readValueAt(depth + 1));
        }
        return EncodableValue(std::move(list));
    }
    EncodableMap map;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t keyOffset = position_;
        EncodableValue key = readValueAt(depth + 1);
        EncodableValue entry = readValueAt(depth + 1);
        if (!map.emplace(std::move(key), std::move(entry)).second) {
            position_ = keyOffset;
            fail("duplicate map key");
        }
    }
    return EncodableValue(std::move(map));
}

void CodecReader::expectEnd() const {
    if (!atEnd()) {
        fail(std::to_string(remaining()) + " trailing bytes after the value");
    }
}

}  // namespace quorvel::channels
