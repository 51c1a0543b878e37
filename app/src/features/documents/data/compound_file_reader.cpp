#include "features/documents/data/compound_file_reader.h"

#include "features/documents/data/ole2_bytes.h"

namespace quorvel::documents {

namespace {

constexpr std::uint32_t kEndOfChain = 0xFFFFFFFF;
constexpr std::size_t kDirectoryEntrySize = 128;
constexpr std::size_t kMaxNameBytes = 64;
constexpr unsigned kMaxMiniSectorShift = 63;

bool isRegularSector(std::uint32_t sector) { return sector <= kCompoundFileLastRegularSector; }

bool hasSignature(std::string_view bytes) {
    return static_cast<std::uint8_t>(bytes[0]) == 0xD0 && static_cast<std::uint8_t>(bytes[1]) == 0xCF &&
           static_cast<std::uint8_t>(bytes[2]) == 0x11 && static_cast<std::uint8_t>(bytes[3]) == 0xE0;
}

}  // namespace

std::optional<CompoundFileReader> CompoundFileReader::open(std::string_view bytes) {
    if (bytes.size() < kCompoundFileHeaderSize || !hasSignature(bytes)) {
        return std::nullopt;
    }
    const std::uint32_t sectorShift = ole2U16(bytes, 30);
    if (sectorShift < kCompoundFileMinSectorShift || sectorShift > kCompoundFileMaxSectorShift) {
        return std::nullopt;
    }
    CompoundFileReader reader(bytes);
    reader.sectorSize_ = std::size_t{1} << sectorShift;
    const std::uint32_t miniShift = ole2U16(bytes, 32);
    reader.miniSectorSize_ = miniShift > kMaxMiniSectorShift ? 0 : std::uint64_t{1} << miniShift;
    const std::uint32_t firstDirectorySector = ole2U32(bytes, 48);
    reader.miniStreamCutoff_ = ole2U32(bytes, 56);
    const std::uint32_t firstMiniFatSector = ole2U32(bytes, 60);

    std::vector<std::uint32_t> fatSectors;
    for (std::size_t index = 0; index < kCompoundFileHeaderFatSectors; ++index) {
        const std::uint32_t sector = ole2U32(bytes, 76 + 4 * index);
        if (isRegularSector(sector)) {
            fatSectors.push_back(sector);
        }
    }
    if (fatSectors.empty()) {
        return std::nullopt;
    }
    const std::size_t entriesPerSector = reader.sectorSize_ / 4;
    for (std::size_t listed = 0; listed < fatSectors.size(); ++listed) {
        const std::uint64_t base = std::uint64_t{reader.sectorSize_} * (std::uint64_t{fatSectors[listed]} + 1);
        for (std::size_t entry = 0; entry < entriesPerSector; ++entry) {
            const std::uint64_t offset = base + 4 * entry;
            if (offset + 4 > bytes.size()) {
                break;
            }
            const std::size_t sector = entriesPerSector * listed + entry;
            if (reader.fat_.size() <= sector) {
                reader.fat_.resize(sector + 1, kEndOfChain);
            }
            reader.fat_[sector] = ole2U32(bytes, static_cast<std::size_t>(offset));
        }
    }

    const std::string directory = reader.readChain(firstDirectorySector);
    if (directory.empty()) {
        return std::nullopt;
    }
    std::optional<Entry> root;
    for (std::size_t at = 0; at + kDirectoryEntrySize <= directory.size(); at += kDirectoryEntrySize) {
        const std::string_view raw = std::string_view(directory).substr(at, kDirectoryEntrySize);
        const std::uint32_t nameBytes = ole2U16(raw, 64);
        if (nameBytes < 1 || nameBytes > kMaxNameBytes) {
            continue;
        }
        std::u16string name;
        const std::size_t units = nameBytes >= 2 ? (nameBytes - 2) / 2 : 0;
        for (std::size_t unit = 0; unit < units; ++unit) {
            name.push_back(static_cast<char16_t>(ole2U16(raw, 2 * unit)));
        }
        Entry entry;
        entry.objectType = static_cast<std::uint8_t>(raw[66]);
        entry.startSector = ole2U32(raw, 116);
        entry.size = ole2U32(raw, 120);
        if (entry.objectType == kRootObject) {
            root = entry;
        }
        reader.entries_[std::move(name)] = entry;
    }
    if (isRegularSector(firstMiniFatSector)) {
        const std::string miniFatBytes = reader.readChain(firstMiniFatSector);
        reader.miniFat_.reserve(miniFatBytes.size() / 4);
        for (std::size_t at = 0; at + 4 <= miniFatBytes.size(); at += 4) {
            reader.miniFat_.push_back(ole2U32(miniFatBytes, at));
        }
    }
    if (root.has_value() && root->size > 0) {
        reader.miniStream_ = reader.readChain(root->startSector, root->size);
    }
    return reader;
}

std::string CompoundFileReader::readChain(std::uint32_t start, std::optional<std::uint64_t> limit) const {
    std::string out;
    std::vector<bool> visited(bytes_.size() / sectorSize_ + 1, false);
    std::uint32_t sector = start;
    while (isRegularSector(sector)) {
        const std::uint64_t needed = std::uint64_t{sectorSize_} * (std::uint64_t{sector} + 2);
        if (bytes_.size() < needed) {
            break;
        }
        // Every sector that fits in the file has a slot, so a repeat is always seen.
        if (visited[sector]) {
            break;
        }
        visited[sector] = true;
        out.append(bytes_.substr(sectorSize_ * (std::size_t{sector} + 1), sectorSize_));
        if (limit.has_value() && out.size() >= *limit) {
            break;
        }
        sector = sector < fat_.size() ? fat_[sector] : kEndOfChain;
    }
    if (limit.has_value() && out.size() > *limit) {
        out.resize(static_cast<std::size_t>(*limit));
    }
    return out;
}

std::optional<std::string> CompoundFileReader::readFromMiniStream(const Entry& entry) const {
    std::string out;
    const std::uint64_t unitSize = miniSectorSize_;
    if (unitSize > 0 && unitSize <= miniStream_.size()) {
        std::vector<bool> visited(miniStream_.size() / unitSize + 1, false);
        std::uint32_t sector = entry.startSector;
        while (isRegularSector(sector) && out.size() < entry.size) {
            const std::uint64_t offset = std::uint64_t{sector} * unitSize;
            if (offset + unitSize > miniStream_.size()) {
                break;
            }
            if (visited[sector]) {
                break;
            }
            visited[sector] = true;
            out.append(std::string_view(miniStream_).substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(unitSize)));
            sector = sector < miniFat_.size() ? miniFat_[sector] : kEndOfChain;
        }
    }
    if (out.empty()) {
        return std::nullopt;
    }
    if (out.size() > entry.size) {
        out.resize(entry.size);
    }
    return out;
}

std::optional<std::string> CompoundFileReader::readStream(std::u16string_view name) const {
    const auto found = entries_.find(std::u16string(name));
    if (found == entries_.end() || found->second.size == 0) {
        return std::nullopt;
    }
    const Entry& entry = found->second;
    if (entry.objectType == kStreamObject && entry.size < miniStreamCutoff_ && !miniStream_.empty() &&
        !miniFat_.empty()) {
        if (auto small = readFromMiniStream(entry)) {
            return small;
        }
    }
    return readChain(entry.startSector, entry.size);
}

}  // namespace quorvel::documents
