#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::documents {

// Sector numbers at or above this end a chain or mark a special sector; only lower ones are
// followed.
inline constexpr std::uint32_t kCompoundFileLastRegularSector = 0xFFFFFFFA;
inline constexpr std::size_t kCompoundFileHeaderSize = 512;
inline constexpr unsigned kCompoundFileMinSectorShift = 7;
inline constexpr unsigned kCompoundFileMaxSectorShift = 16;
// The header lists this many allocation-table sectors. Further DIFAT sectors are not followed,
// so streams beyond what they map (7,143,424 bytes with 512-byte sectors) are cut or lost.
inline constexpr std::size_t kCompoundFileHeaderFatSectors = 109;

// A read-only view of a compound file (MS-CFB): header, allocation table, directory, mini
// allocation table and mini stream, built once. Chains stop at loops and at sectors past the end
// of the file, so every read is bounded by the file's size. Borrows the bytes: they must outlive
// the reader.
class CompoundFileReader {
public:
    struct Entry {
        std::uint32_t startSector = 0;
        std::uint32_t size = 0;
        std::uint8_t objectType = 0;
    };
    static constexpr std::uint8_t kStreamObject = 2;
    static constexpr std::uint8_t kRootObject = 5;

    // Absent when the bytes are shorter than the header, lack the signature, have a sector shift
    // outside 7 to 16, list no allocation-table sector, or have an empty directory.
    static std::optional<CompoundFileReader> open(std::string_view bytes);

    // A stream's bytes by its directory name; absent when there is no entry of that name or its
    // size is 0. Small streams come from the mini stream when it can supply them.
    std::optional<std::string> readStream(std::u16string_view name) const;

    // The sectors of a chain from `start`, cut to `limit` when given.
    std::string readChain(std::uint32_t start, std::optional<std::uint64_t> limit = std::nullopt) const;

    std::size_t sectorSize() const { return sectorSize_; }
    std::uint64_t miniSectorSize() const { return miniSectorSize_; }
    const std::map<std::u16string, Entry>& entries() const { return entries_; }

private:
    explicit CompoundFileReader(std::string_view bytes) : bytes_(bytes) {}

    std::optional<std::string> readFromMiniStream(const Entry& entry) const;

    std::string_view bytes_;
    std::size_t sectorSize_ = 0;
    std::uint64_t miniSectorSize_ = 0;
    std::uint32_t miniStreamCutoff_ = 0;
    // Next-sector numbers by sector; sectors the listed allocation table does not reach read as
    // the end of the chain.
    std::vector<std::uint32_t> fat_;
    std::vector<std::uint32_t> miniFat_;
    std::map<std::u16string, Entry> entries_;
    std::string miniStream_;
};

}  // namespace quorvel::documents
