#include "features/archive/data/services/tar_writer.h"

#include <algorithm>
#include <cstring>

#include "features/archive/data/services/archive_records.h"

namespace quorvel::archive::tar_writer {
namespace {

constexpr std::size_t kModeOffset = 100;
constexpr std::size_t kUidOffset = 108;
constexpr std::size_t kGidOffset = 116;
constexpr std::size_t kSizeOffset = 124;
constexpr std::size_t kMtimeOffset = 136;
constexpr std::size_t kChecksumOffset = 148;
constexpr std::size_t kChecksumLength = 8;
constexpr std::size_t kTypeOffset = 156;
constexpr std::size_t kMagicOffset = 257;
constexpr std::size_t kEndBlocks = 2;

void put(Block& block, std::size_t offset, std::string_view bytes) {
    std::memcpy(block.data() + offset, bytes.data(), bytes.size());
}

// width octal digits, zero-padded on the left, then NUL.
std::string octal(std::uint64_t value, std::size_t width) {
    std::string digits(width, '0');
    for (std::size_t i = width; i > 0 && value > 0; --i) {
        digits[i - 1] = static_cast<char>('0' + (value & 7U));
        value >>= 3;
    }
    digits.push_back('\0');
    return digits;
}

bool needsPaxPath(std::string_view name) {
    return name.size() > kNameField ||
           std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

void padToBlock(ArchiveOutput& output, std::uint64_t length) {
    static const Block zeros{};
    const std::size_t rest = static_cast<std::size_t>(length % kBlockSize);
    if (rest != 0) {
        output.add(std::span<const std::uint8_t>(zeros.data(), kBlockSize - rest));
    }
}

std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

std::string asciiTail(std::string_view text, std::size_t max) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out.push_back(lead >= 0x20 && lead <= 0x7E ? static_cast<char>(lead) : '_');
            ++i;
            continue;
        }
        // A multi-byte sequence: one '_' per UTF-16 code unit (two outside the basic plane).
        std::size_t length = 1;
        if ((lead & 0xE0U) == 0xC0U) {
            length = 2;
        } else if ((lead & 0xF0U) == 0xE0U) {
            length = 3;
        } else if ((lead & 0xF8U) == 0xF0U) {
            length = 4;
        }
        bool wellFormed = i + length <= text.size() && length > 1;
        for (std::size_t k = 1; wellFormed && k < length; ++k) {
            wellFormed = (static_cast<unsigned char>(text[i + k]) & 0xC0U) == 0x80U;
        }
        if (!wellFormed) {
            out.push_back('_');
            ++i;
            continue;
        }
        out.append(length == 4 ? 2 : 1, '_');
        i += length;
    }
    if (out.size() > max) {
        out.erase(0, out.size() - max);
    }
    return out;
}

std::string paxRecord(std::string_view key, std::string_view value) {
    const std::size_t rest = 1 + key.size() + 1 + value.size() + 1;  // blank, key, '=', value, LF
    std::size_t length = rest + 1;
    while (rest + std::to_string(length).size() != length) {
        ++length;
    }
    std::string record = std::to_string(length);
    record.push_back(' ');
    record.append(key);
    record.push_back('=');
    record.append(value);
    record.push_back('\n');
    return record;
}

std::int64_t unixSeconds(std::chrono::system_clock::time_point time) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    return ms / 1000;
}

Block ustarBlock(int mode, std::chrono::system_clock::time_point modified, std::string_view name, std::int64_t size,
                 char typeflag) {
    Block block{};
    put(block, 0, name.substr(0, kNameField));
    put(block, kModeOffset, octal(static_cast<std::uint64_t>(mode) & 07777U, 7));
    put(block, kUidOffset, octal(0, 7));
    put(block, kGidOffset, octal(0, 7));
    put(block, kSizeOffset, octal(static_cast<std::uint64_t>(std::clamp<std::int64_t>(size, 0, kMaxOctalSize)), 11));
    const std::int64_t seconds = std::clamp<std::int64_t>(unixSeconds(modified), 0, kMaxOctalSize);
    put(block, kMtimeOffset, octal(static_cast<std::uint64_t>(seconds), 11));
    block[kTypeOffset] = static_cast<std::uint8_t>(typeflag);
    put(block, kMagicOffset, std::string_view("ustar\0" "00", 8));
    std::fill_n(block.begin() + kChecksumOffset, kChecksumLength, static_cast<std::uint8_t>(' '));
    unsigned sum = 0;
    for (auto byte : block) {
        sum += byte;
    }
    std::string checksum = octal(sum, 6);
    checksum.push_back(' ');
    put(block, kChecksumOffset, checksum);
    return block;
}

void writeHeader(ArchiveOutput& output, int mode, std::chrono::system_clock::time_point modified,
                 const std::string& name, std::int64_t size, char typeflag) {
    const bool paxPath = needsPaxPath(name);
    const bool paxSize = size > kMaxOctalSize;
    if (paxPath || paxSize) {
        std::string records;
        if (paxPath) {
            records += paxRecord("path", name);
        }
        if (paxSize) {
            records += paxRecord("size", std::to_string(size));
        }
        records += paxRecord("mtime", std::to_string(unixSeconds(modified)));
        const Block pax = ustarBlock(CreationItem::kFileMode, modified, "PaxHeaders/" + asciiTail(name, kPaxNameTail),
                                     static_cast<std::int64_t>(records.size()), 'x');
        output.add(pax);
        output.add(bytesOf(records));
        padToBlock(output, records.size());
    }
    const std::string mainName = paxPath ? asciiTail(name, kNameField) : name;
    output.add(ustarBlock(mode, modified, mainName, paxSize ? 0 : size, typeflag));
}

void writeTar(ArchiveOutput& output, const std::vector<CreationItem>& items, const CancelCheck& checkCancelled,
              const ChunkPump& pump, const CreationProgress& onEntry) {
    for (const auto& item : items) {
        checkCancelled();
        if (item.isDirectory) {
            writeHeader(output, item.mode, item.modified, item.name, 0, '5');
        } else {
            writeHeader(output, item.mode, item.modified, item.name, item.size, '0');
            const auto size = static_cast<std::uint64_t>(std::max<std::int64_t>(item.size, 0));
            std::uint64_t written = 0;
            pump(item.path, [&](std::span<const std::uint8_t> chunk) {
                const std::size_t take =
                    static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), size - written));
                if (take > 0) {
                    output.add(chunk.first(take));
                    written += take;
                }
                onEntry(static_cast<std::int64_t>(take), nullptr);
            });
            if (written < size) {
                throw ArchiveFailure(ArchiveProblem::io, item.path, std::string(kSourceChangedDetail));
            }
            padToBlock(output, size);
        }
        onEntry(0, &item);
    }
    static const std::array<std::uint8_t, kBlockSize * kEndBlocks> end{};
    output.add(end);
}

}  // namespace quorvel::archive::tar_writer
