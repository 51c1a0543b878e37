#pragma once

// Test support: builds small compound files, Word piece tables and BIFF8 workbooks in memory so
// the readers can be checked against known layouts. Only what the readers look at is written
// (no red-black directory tree, no DIFAT sectors).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::documents::testing {

inline void putU16(std::string& bytes, std::size_t offset, std::uint32_t value) {
    if (bytes.size() < offset + 2) {
        bytes.resize(offset + 2, '\0');
    }
    bytes[offset] = static_cast<char>(value & 0xFF);
    bytes[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
}

inline void putU32(std::string& bytes, std::size_t offset, std::uint32_t value) {
    putU16(bytes, offset, value & 0xFFFF);
    putU16(bytes, offset + 2, value >> 16);
}

inline void appendU16(std::string& bytes, std::uint32_t value) { putU16(bytes, bytes.size(), value); }
inline void appendU32(std::string& bytes, std::uint32_t value) { putU32(bytes, bytes.size(), value); }

inline std::string utf16le(std::u16string_view text) {
    std::string bytes;
    for (const char16_t unit : text) {
        appendU16(bytes, unit);
    }
    return bytes;
}

struct TestStream {
    std::u16string name;
    std::string data;
};

struct CompoundFileLayout {
    unsigned sectorShift = 9;
    // Streams shorter than this go to the mini stream (64-byte mini sectors).
    std::uint32_t miniStreamCutoff = 4096;
};

inline constexpr std::uint32_t kTestEndOfChain = 0xFFFFFFFE;
inline constexpr std::uint32_t kTestFreeSector = 0xFFFFFFFF;
inline constexpr std::uint32_t kTestFatSector = 0xFFFFFFFD;

inline std::string buildCompoundFile(const std::vector<TestStream>& streams, CompoundFileLayout layout = {}) {
    const std::size_t sectorSize = std::size_t{1} << layout.sectorShift;
    constexpr std::size_t kMini = 64;
    auto sectorsFor = [&](std::size_t bytes) { return (bytes + sectorSize - 1) / sectorSize; };

    // Mini stream and its allocation table.
    std::string miniStream;
    std::vector<std::uint32_t> miniFat;
    std::vector<std::uint32_t> starts(streams.size(), kTestEndOfChain);
    std::vector<bool> inMini(streams.size(), false);
    for (std::size_t i = 0; i < streams.size(); ++i) {
        const auto& data = streams[i].data;
        if (data.empty() || data.size() >= layout.miniStreamCutoff) {
            continue;
        }
        inMini[i] = true;
        const std::size_t count = (data.size() + kMini - 1) / kMini;
        starts[i] = static_cast<std::uint32_t>(miniFat.size());
        for (std::size_t k = 0; k < count; ++k) {
            miniFat.push_back(k + 1 < count ? static_cast<std::uint32_t>(miniFat.size() + 1) : kTestEndOfChain);
        }
        miniStream += data;
        miniStream.resize(miniFat.size() * kMini, '\0');
    }
    std::string miniFatBytes;
    for (const auto next : miniFat) {
        appendU32(miniFatBytes, next);
    }

    const std::size_t entries = streams.size() + 1;
    std::size_t plainSectors = sectorsFor(entries * 128) + sectorsFor(miniFatBytes.size()) + sectorsFor(miniStream.size());
    for (std::size_t i = 0; i < streams.size(); ++i) {
        if (!inMini[i]) {
            plainSectors += sectorsFor(streams[i].data.size());
        }
    }
    std::size_t fatSectors = 1;
    while (fatSectors * (sectorSize / 4) < plainSectors + fatSectors) {
        ++fatSectors;
    }
    std::vector<std::uint32_t> fat(fatSectors * (sectorSize / 4), kTestFreeSector);
    std::vector<std::string> body(fatSectors);
    for (std::size_t k = 0; k < fatSectors; ++k) {
        fat[k] = kTestFatSector;
    }
    // Places bytes in a fresh chain of consecutive sectors; returns its first sector.
    auto place = [&](const std::string& data) -> std::uint32_t {
        if (data.empty()) {
            return kTestEndOfChain;
        }
        const auto first = static_cast<std::uint32_t>(body.size());
        const std::size_t count = sectorsFor(data.size());
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t sector = body.size();
            fat[sector] = k + 1 < count ? static_cast<std::uint32_t>(sector + 1) : kTestEndOfChain;
            std::string chunk = data.substr(k * sectorSize, sectorSize);
            chunk.resize(sectorSize, '\0');
            body.push_back(std::move(chunk));
        }
        return first;
    };

    std::string directory;
    auto addEntry = [&](std::u16string_view name, std::uint8_t type, std::uint32_t start, std::uint32_t size) {
        std::string entry(128, '\0');
        const std::string nameBytes = utf16le(name);
        entry.replace(0, nameBytes.size(), nameBytes);
        putU16(entry, 64, static_cast<std::uint32_t>(nameBytes.size() + 2));
        entry[66] = static_cast<char>(type);
        putU32(entry, 68, kTestFreeSector);
        putU32(entry, 72, kTestFreeSector);
        putU32(entry, 76, kTestFreeSector);
        putU32(entry, 116, start);
        putU32(entry, 120, size);
        directory += entry;
    };
    // The directory goes first so its size is known; entries are patched once streams are placed.
    std::string directoryPlaceholder(entries * 128, '\0');
    const std::uint32_t directoryStart = place(directoryPlaceholder);
    const std::uint32_t miniFatStart = place(miniFatBytes);
    const std::uint32_t miniStreamStart = place(miniStream);
    for (std::size_t i = 0; i < streams.size(); ++i) {
        if (!inMini[i]) {
            starts[i] = place(streams[i].data);
        }
    }
    addEntry(u"Root Entry", 5, miniStream.empty() ? kTestEndOfChain : miniStreamStart,
             static_cast<std::uint32_t>(miniStream.size()));
    for (std::size_t i = 0; i < streams.size(); ++i) {
        addEntry(streams[i].name, 2, starts[i], static_cast<std::uint32_t>(streams[i].data.size()));
    }
    for (std::size_t k = 0; k * sectorSize < directory.size(); ++k) {
        std::string chunk = directory.substr(k * sectorSize, sectorSize);
        chunk.resize(sectorSize, '\0');
        body[directoryStart + k] = std::move(chunk);
    }
    for (std::size_t k = 0; k < fatSectors; ++k) {
        std::string chunk;
        for (std::size_t j = 0; j < sectorSize / 4; ++j) {
            appendU32(chunk, fat[k * (sectorSize / 4) + j]);
        }
        body[k] = std::move(chunk);
    }

    std::string header(512, '\0');
    const unsigned char signature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    for (std::size_t k = 0; k < sizeof signature; ++k) {
        header[k] = static_cast<char>(signature[k]);
    }
    putU16(header, 24, 0x003E);
    putU16(header, 26, layout.sectorShift == 12 ? 4 : 3);
    putU16(header, 28, 0xFFFE);
    putU16(header, 30, layout.sectorShift);
    putU16(header, 32, 6);
    putU32(header, 44, static_cast<std::uint32_t>(fatSectors));
    putU32(header, 48, directoryStart);
    putU32(header, 56, layout.miniStreamCutoff);
    putU32(header, 60, miniFatBytes.empty() ? kTestEndOfChain : miniFatStart);
    putU32(header, 64, static_cast<std::uint32_t>(sectorsFor(miniFatBytes.size())));
    putU32(header, 68, kTestEndOfChain);
    for (std::size_t k = 0; k < 109; ++k) {
        putU32(header, 76 + 4 * k, k < fatSectors ? static_cast<std::uint32_t>(k) : kTestFreeSector);
    }
    header.resize(sectorSize, '\0');
    std::string file = header;
    for (const auto& sector : body) {
        file += sector;
    }
    return file;
}

// One piece of a Word document's main text. Compressed pieces hold single-byte (ASCII) text.
struct WordPiece {
    std::u16string text;
    bool compressed = false;
};

struct WordLayout {
    bool tableOne = true;
    bool encrypted = false;
    std::uint32_t ident = 0xA5EC;
    // 0 writes the total of the pieces.
    std::uint32_t ccpText = 0;
    // Writes a property run (Prc) before the piece table.
    bool withPrc = false;
    CompoundFileLayout file{};
};

inline constexpr std::size_t kWordTextOffset = 0x800;

// A .doc: WordDocument stream with a FIB and the pieces' text from kWordTextOffset, and the
// table stream with the CLX at offset 0.
inline std::string buildWordDocument(const std::vector<WordPiece>& pieces, WordLayout layout = {}) {
    std::string word(kWordTextOffset, '\0');
    putU16(word, 0, layout.ident);
    std::uint32_t flags = 0;
    if (layout.tableOne) {
        flags |= 0x0200;
    }
    if (layout.encrypted) {
        flags |= 0x0100;
    }
    putU16(word, 10, flags);
    constexpr std::size_t csw = 14;
    constexpr std::size_t cslw = 22;
    putU16(word, 32, csw);
    putU16(word, 34 + 2 * csw, cslw);
    const std::size_t fcLcbAt = 36 + 2 * csw + 4 * cslw;
    putU16(word, fcLcbAt, 93);

    std::vector<std::uint32_t> cps{0};
    std::vector<std::uint32_t> fcs;
    std::uint32_t total = 0;
    for (const auto& piece : pieces) {
        const std::size_t at = word.size();
        if (piece.compressed) {
            for (const char16_t unit : piece.text) {
                word.push_back(static_cast<char>(unit));
            }
            fcs.push_back(static_cast<std::uint32_t>(at * 2) | 0x40000000);
        } else {
            word += utf16le(piece.text);
            fcs.push_back(static_cast<std::uint32_t>(at));
        }
        total += static_cast<std::uint32_t>(piece.text.size());
        cps.push_back(total);
    }
    putU32(word, 48 + 2 * csw, layout.ccpText == 0 ? total : layout.ccpText);

    std::string plcPcd;
    for (const auto cp : cps) {
        appendU32(plcPcd, cp);
    }
    for (const auto fc : fcs) {
        appendU16(plcPcd, 0);
        appendU32(plcPcd, fc);
        appendU16(plcPcd, 0);
    }
    std::string clx;
    if (layout.withPrc) {
        clx.push_back('\x01');
        appendU16(clx, 3);
        clx += std::string("\x01\x02\x03", 3);
    }
    clx.push_back('\x02');
    appendU32(clx, static_cast<std::uint32_t>(plcPcd.size()));
    clx += plcPcd;
    putU32(word, fcLcbAt + 266, 0);
    putU32(word, fcLcbAt + 270, static_cast<std::uint32_t>(clx.size()));

    return buildCompoundFile({{u"WordDocument", word}, {layout.tableOne ? u"1Table" : u"0Table", clx}}, layout.file);
}

// BIFF8 pieces for workbook streams.
inline std::string biffRecord(std::uint32_t id, std::string_view body) {
    std::string record;
    appendU16(record, id);
    appendU16(record, static_cast<std::uint32_t>(body.size()));
    record += body;
    return record;
}

// An XLUnicodeString: compressed (single bytes) unless `wide`.
inline std::string biffString(std::u16string_view text, bool wide = false) {
    std::string bytes;
    appendU16(bytes, static_cast<std::uint32_t>(text.size()));
    bytes.push_back(wide ? '\x01' : '\x00');
    if (wide) {
        bytes += utf16le(text);
    } else {
        for (const char16_t unit : text) {
            bytes.push_back(static_cast<char>(unit));
        }
    }
    return bytes;
}

inline std::string sstRecordBody(const std::vector<std::u16string>& strings, std::uint32_t total) {
    std::string body;
    appendU32(body, total);
    appendU32(body, static_cast<std::uint32_t>(strings.size()));
    for (const auto& string : strings) {
        body += biffString(string);
    }
    return body;
}

inline std::string labelSstBody(std::uint32_t index) {
    std::string body(6, '\0');
    appendU32(body, index);
    return body;
}

inline std::string labelBody(std::u16string_view text) { return std::string(6, '\0') + biffString(text); }

}  // namespace quorvel::documents::testing
