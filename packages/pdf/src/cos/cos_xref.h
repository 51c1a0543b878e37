#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "cos/cos_object.h"

namespace quorvel::pdf {

// Where an object lives: at a byte offset, inside an object stream, or nowhere (free).
struct XrefEntry {
    enum class Kind : std::uint8_t { Free, InFile, Compressed };
    Kind kind = Kind::Free;
    std::uint64_t offset = 0;          // InFile: byte offset; Compressed: the object stream's number
    std::uint32_t generation = 0;      // InFile: generation; Compressed: index inside the stream
};

// The cross-reference map: object number to entry, with the numbers in the order they were
// listed. The first entry added for a number wins (sections are read newest first).
class XrefMap {
public:
    // Highest object number accepted and most entries kept, so hostile tables stay bounded.
    static constexpr std::uint32_t kMaxObjectNumber = 8'388'607;
    static constexpr std::size_t kMaxEntries = 8'388'608;

    // False when the number already has an entry (or is out of bounds, or the map is full).
    bool add(std::uint32_t number, const XrefEntry& entry);
    // Replaces the entry (the repair scan's "last definition wins").
    void put(std::uint32_t number, const XrefEntry& entry);
    const XrefEntry* find(std::uint32_t number) const;
    const std::vector<std::uint32_t>& numbers() const noexcept { return order_; }
    std::size_t size() const noexcept { return order_.size(); }

private:
    std::unordered_map<std::uint32_t, XrefEntry> entries_;
    std::vector<std::uint32_t> order_;
};

struct XrefTable {
    XrefMap map;
    CosDict trailer;
    // Object streams found by a repair scan; their members are added once the file can be
    // decrypted.
    std::vector<std::uint32_t> objectStreams;
};

// Follows the cross-reference chain from the last "startxref": classic tables, cross-reference
// streams, hybrid /XRefStm sections and the /Prev chain. Throws CosFormatException when the
// chain is unusable.
class CosXrefReader {
public:
    // Most sections one chain may have (also stops /Prev loops).
    static constexpr std::size_t kMaxChainLength = 1024;
    // The widest field of a cross-reference stream row.
    static constexpr std::int64_t kMaxFieldWidth = 8;

    static XrefTable read(std::span<const std::uint8_t> data);

    // The offset after the last "startxref", or none.
    static std::optional<std::size_t> lastStartxref(std::span<const std::uint8_t> data);
};

}  // namespace quorvel::pdf
