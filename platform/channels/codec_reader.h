#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "channels/encodable_value.h"

namespace quorvel::channels {

// Reads values in the standard codec's layout, one after another, from a buffer that starts
// at the start of the message (padding is measured from there). Every read is bounds-checked;
// malformed input throws CodecException naming the byte offset. The buffer must outlive the
// reader.
//
// Decoding rules beyond the layout itself:
// - strings must be valid UTF-8;
// - a "large int" (type 5) is read as the std::string of its digits;
// - a map with two equal keys is rejected;
// - padding bytes are skipped without being checked;
// - containers nest at most kMaxNestingDepth deep, and one reader decodes at most
//   kMaxDecodedValues values.
class CodecReader {
public:
    explicit CodecReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    EncodableValue readValue();
    // Reads a value that must be a string (or null, when allowed: then the result is empty).
    std::string readString(const char* what, bool nullAllowed = false);

    std::uint8_t readByte();
    std::size_t readSize();

    std::size_t position() const { return position_; }
    std::size_t remaining() const { return bytes_.size() - position_; }
    bool atEnd() const { return position_ == bytes_.size(); }
    // Throws unless every byte has been read.
    void expectEnd() const;

private:
    EncodableValue readValueAt(int depth);
    void need(std::size_t count, const char* what) const;
    std::uint64_t readLittleEndian(std::size_t byteCount, const char* what);
    std::span<const std::uint8_t> readRaw(std::size_t count, const char* what);
    void skipPadding(std::size_t alignment);
    std::string readUtf8(const char* what);
    void checkValueBudget(std::size_t count) const;
    template <typename T>
    std::vector<T> readNumberList(const char* what);
    [[noreturn]] void fail(const std::string& message) const;

    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
    std::size_t valueCount_ = 0;
};

}  // namespace quorvel::channels
