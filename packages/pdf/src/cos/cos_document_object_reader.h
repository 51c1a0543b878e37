#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "cos/cos_object.h"

namespace quorvel::pdf {

// One indirect object read from the file bytes: its reference and its value (a stream keeps
// its raw data). Used by the cross-reference reader, the repair scan and the document.
struct IndirectObject {
    CosRef ref;
    CosObject value;
};

// Reads "N G obj ... endobj" at byte offsets. Offsets that are off by a little are tolerated by
// looking near them for the expected header.
class IndirectObjectReader {
public:
    // How far either side of a given offset the expected "N G obj" is looked for.
    static constexpr std::size_t kOffsetSearchWindow = 1024;

    // Turns a stream's /Length (possibly indirect) into a byte count; none when unknown.
    using LengthResolver = std::function<std::optional<std::int64_t>(const CosObject&)>;

    explicit IndirectObjectReader(std::span<const std::uint8_t> data) : data_(data) {}

    // The object whose header is at offset (or, with expected set, near it). Throws
    // CosFormatException when nothing readable is there.
    IndirectObject readAt(std::size_t offset, std::optional<std::uint32_t> expected,
                          const LengthResolver& lengthOf = {}) const;

    // The header "N G obj" at exactly offset (after white space), or none.
    std::optional<CosRef> headerAt(std::size_t offset, std::size_t* bodyStart = nullptr) const;

    // Position of the nearest exact occurrence of text within the window around offset.
    std::optional<std::size_t> findNear(std::string_view text, std::size_t offset) const;

private:
    CosObject readStreamData(CosDict dict, std::size_t afterKeyword, const LengthResolver& lengthOf) const;

    std::span<const std::uint8_t> data_;
};

// Byte position of the next occurrence of text at or after from, or none.
std::optional<std::size_t> findBytes(std::span<const std::uint8_t> data, std::string_view text, std::size_t from);

}  // namespace quorvel::pdf
