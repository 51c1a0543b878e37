#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cos/cos_object.h"

namespace quorvel::pdf {

// Reads PDF objects from a byte buffer (which the caller keeps alive). The position starts at 0;
// every read leaves it just after what was read. Malformed input fails with CosFormatException
// carrying the byte offset. Streams are not read here: the caller that knows /Length reads the
// data after a dictionary followed by the "stream" keyword.
class CosParser {
public:
    // Arrays and dictionaries nest at most this deep.
    static constexpr int kMaxNestingDepth = 512;
    // Elements of one array or entries of one dictionary.
    static constexpr std::size_t kMaxContainerEntries = 1'000'000;
    // Decoded bytes of one string.
    static constexpr std::size_t kMaxStringBytes = 268'435'456;
    // Object numbers above this are not read as references.
    static constexpr std::uint32_t kMaxObjectNumber = 2'147'483'647;
    static constexpr std::uint32_t kMaxGeneration = 65'535;
    // Keywords quoted in error messages are cut to this many bytes.
    static constexpr std::size_t kMaxQuotedKeyword = 64;

    enum ByteClass : std::uint8_t { kRegular = 0, kWhitespace = 1, kDelimiter = 2 };
    static ByteClass byteClass(std::uint8_t byte) noexcept;
    // A number token: sign? digits* ('.' digits*)? with at least one digit, no exponent; the
    // integer mark is set when there is no point. Values beyond a double give its largest value.
    static std::optional<CosNumber> parseNumber(std::string_view token);

    explicit CosParser(std::span<const std::uint8_t> data) : data_(data) {}

    std::size_t position() const noexcept { return pos_; }
    void setPosition(std::size_t position) noexcept { pos_ = position; }
    bool atEnd() const noexcept { return pos_ >= data_.size(); }
    std::span<const std::uint8_t> data() const noexcept { return data_; }

    // Moves past white space and comments (a comment runs up to the next LF or CR).
    void skipWhitespace() noexcept;
    // Skips white space and returns the run of regular bytes; empty at a delimiter or the end.
    std::string readKeyword();
    // One object; with allowRefs, "n g R" is read as a reference.
    CosObject parseObject(bool allowRefs = true);
    // One direct object (references are not allowed).
    CosObject parseDirect() { return parseObject(false); }

    // Parses one direct object from the start of the bytes.
    static CosObject parseDirect(std::span<const std::uint8_t> data);

private:
    CosObject parseAt(bool allowRefs, int depth);
    CosObject parseToken(std::string token, std::size_t start, bool allowRefs);
    std::optional<CosRef> tryReference(double first, std::size_t afterFirst);
    CosArray readArray(bool allowRefs, int depth);
    CosDict readDict(bool allowRefs, int depth);
    CosName readName();
    Bytes readLiteralString();
    Bytes readHexString();
    std::string readRegularRun();
    [[noreturn]] void fail(const std::string& message, std::size_t offset) const;

    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
};

}  // namespace quorvel::pdf
