#include "features/documents/data/ole2_word_text.h"

#include <cstdint>
#include <vector>

#include "features/documents/data/compound_file_reader.h"
#include "features/documents/data/ole2_bytes.h"
#include "features/documents/data/plain_text_units.h"

namespace quorvel::documents {

namespace {

constexpr std::size_t kMinWordStreamSize = 100;
constexpr std::uint32_t kWordIdent = 0xA5EC;
constexpr std::uint32_t kFlagEncrypted = 0x0100;
constexpr std::uint32_t kFlagTableOne = 0x0200;
// FibRgFcLcb97 holds fcClx/lcbClx as its 34th pair.
constexpr std::uint32_t kMinFcLcbPairs = 34;
constexpr std::size_t kFcClxOffset = 266;
constexpr std::uint32_t kFcCompressed = 0x40000000;
constexpr std::uint32_t kFcOffsetMask = 0x3FFFFFFF;
constexpr std::uint8_t kClxPrc = 1;
constexpr std::uint8_t kClxPcdt = 2;

constexpr char16_t kFieldBegin = 19;
constexpr char16_t kFieldSeparator = 20;
constexpr char16_t kFieldEnd = 21;
constexpr char16_t kCellMark = 7;
constexpr char16_t kReplacement = 0xFFFD;

bool isSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }
bool isHigh(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLow(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Marks plain mode removes: controls, page and column breaks, and the field markers.
bool isPlainModeDropped(char16_t unit) {
    return unit <= 8 || unit == 11 || unit == 12 || unit == kFieldBegin || unit == kFieldSeparator ||
           unit == kFieldEnd;
}

struct Fib {
    std::u16string tableName;
    long long ccpText = 0;
    std::uint32_t fcClx = 0;
    std::uint32_t lcbClx = 0;
};

std::optional<Fib> readFib(std::string_view word) {
    if (ole2U16(word, 0) != kWordIdent) {
        return std::nullopt;
    }
    const std::uint32_t flags = ole2U16(word, 10);
    if ((flags & kFlagEncrypted) != 0) {
        return std::nullopt;
    }
    Fib fib;
    fib.tableName = (flags & kFlagTableOne) != 0 ? u"1Table" : u"0Table";
    const std::size_t csw = ole2U16(word, 32);
    if (word.size() < 36 + 2 * csw) {
        return std::nullopt;
    }
    const std::size_t cslw = ole2U16(word, 34 + 2 * csw);
    if (cslw >= 4 && word.size() >= 52 + 2 * csw) {
        fib.ccpText = ole2U32(word, 48 + 2 * csw);
    }
    const std::size_t cbRgFcLcbAt = 36 + 2 * csw + 4 * cslw;
    if (word.size() < cbRgFcLcbAt + 2) {
        return std::nullopt;
    }
    if (ole2U16(word, cbRgFcLcbAt) < kMinFcLcbPairs) {
        return std::nullopt;
    }
    fib.fcClx = ole2U32(word, cbRgFcLcbAt + kFcClxOffset);
    fib.lcbClx = ole2U32(word, cbRgFcLcbAt + kFcClxOffset + 4);
    return fib;
}

// The PlcPcd of the CLX: the bytes after the Pcdt's length, or absent when the CLX is malformed.
std::optional<std::string_view> findPlcPcd(std::string_view clx) {
    std::size_t at = 0;
    while (at < clx.size()) {
        const auto kind = static_cast<std::uint8_t>(clx[at]);
        if (kind == kClxPrc) {
            if (clx.size() - at < 3) {
                return std::nullopt;
            }
            at += 3 + ole2U16(clx, at + 1);
        } else if (kind == kClxPcdt) {
            const std::uint64_t lcb = ole2U32(clx, at + 1);
            if (clx.size() < at + 5 + lcb) {
                return std::nullopt;
            }
            return clx.substr(at + 5, static_cast<std::size_t>(lcb));
        } else {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

void appendUtf16Piece(std::u16string& out, std::string_view word, std::size_t offset, long long take, bool forReading) {
    for (long long k = 0; k < take; ++k) {
        const auto unit = static_cast<char16_t>(ole2U16(word, offset + 2 * static_cast<std::size_t>(k)));
        if (!isSurrogate(unit)) {
            out.push_back(unit);
            continue;
        }
        if (forReading && isHigh(unit) && k + 1 < take) {
            const auto next = static_cast<char16_t>(ole2U16(word, offset + 2 * static_cast<std::size_t>(k + 1)));
            if (isLow(next)) {
                out.push_back(unit);
                out.push_back(next);
                ++k;
                continue;
            }
        }
        out.push_back(kReplacement);
    }
}

std::u16string pieceText(std::string_view word, std::string_view plcPcd, long long ccpText, bool forReading) {
    const long long pieces = (static_cast<long long>(plcPcd.size()) - 4) / 12;
    std::vector<long long> cp;
    cp.reserve(static_cast<std::size_t>(pieces) + 1);
    for (long long k = 0; k <= pieces; ++k) {
        cp.push_back(ole2U32(plcPcd, 4 * static_cast<std::size_t>(k)));
    }
    const auto maxUnits = static_cast<long long>(kWordTextMaxUnits);
    const long long limit = ccpText > 0 && ccpText < maxUnits ? ccpText : maxUnits;
    std::u16string text;
    for (long long j = 0; j < pieces; ++j) {
        const auto length = static_cast<long long>(text.size());
        if (length >= maxUnits || (ccpText > 0 && length >= ccpText)) {
            break;
        }
        const auto descriptor = static_cast<std::size_t>(4 * (pieces + 1) + 8 * j);
        if (plcPcd.size() < descriptor + 8) {
            break;
        }
        const std::uint32_t fc = ole2U32(plcPcd, descriptor + 2);
        const long long count = cp[static_cast<std::size_t>(j) + 1] - cp[static_cast<std::size_t>(j)];
        if (count <= 0 || count > kWordMaxPieceChars) {
            continue;
        }
        const long long take = forReading ? std::min(count, limit - length) : count;
        std::size_t offset = fc & kFcOffsetMask;
        if ((fc & kFcCompressed) != 0) {
            offset /= 2;
            if (word.size() >= offset + static_cast<std::size_t>(count)) {
                appendWindows1252(text, word.substr(offset, static_cast<std::size_t>(take)));
            }
        } else if (word.size() >= offset + 2 * static_cast<std::size_t>(count)) {
            appendUtf16Piece(text, word, offset, take, forReading);
        }
    }
    return text;
}

std::u16string plainWordText(std::u16string_view text) {
    std::u16string kept;
    kept.reserve(text.size());
    for (const char16_t unit : text) {
        if (!isPlainModeDropped(unit)) {
            kept.push_back(unit);
        }
    }
    // "\r\n" and then a lone "\r" both become one "\n", after the marks are gone.
    std::u16string lines;
    lines.reserve(kept.size());
    for (std::size_t at = 0; at < kept.size(); ++at) {
        if (kept[at] != u'\r') {
            lines.push_back(kept[at]);
            continue;
        }
        if (at + 1 < kept.size() && kept[at + 1] == u'\n') {
            ++at;
        }
        lines.push_back(u'\n');
    }
    return std::u16string(trimUnits(collapseBlankLines(lines)));
}

}  // namespace

std::u16string readableWordText(std::u16string_view text) {
    enum class FieldPart { instructions, result };
    std::vector<FieldPart> fields;
    std::size_t openInstructions = 0;
    std::u16string kept;
    kept.reserve(text.size());
    for (const char16_t unit : text) {
        if (unit == kFieldBegin) {
            fields.push_back(FieldPart::instructions);
            ++openInstructions;
            continue;
        }
        if (unit == kFieldSeparator) {
            if (!fields.empty() && fields.back() == FieldPart::instructions) {
                fields.back() = FieldPart::result;
                --openInstructions;
            }
            continue;
        }
        if (unit == kFieldEnd) {
            if (!fields.empty()) {
                if (fields.back() == FieldPart::instructions) {
                    --openInstructions;
                }
                fields.pop_back();
            }
            continue;
        }
        if (openInstructions > 0) {
            continue;
        }
        if (unit == 11 || unit == 12 || unit == 13) {
            kept.push_back(u'\n');
        } else if (unit == kCellMark || unit == u'\t' || unit == u'\n' || unit >= 32) {
            kept.push_back(unit);
        }
    }
    std::u16string marked;
    marked.reserve(kept.size());
    for (std::size_t at = 0; at < kept.size(); ++at) {
        if (kept[at] != kCellMark) {
            marked.push_back(kept[at]);
        } else if (at + 1 < kept.size() && kept[at + 1] == kCellMark) {
            marked.push_back(u'\n');
            ++at;
        } else {
            marked.push_back(u'\t');
        }
    }
    return std::u16string(trimUnits(collapseBlankLines(marked)));
}

std::optional<std::u16string> extractOle2WordText(std::string_view bytes, bool forReading) {
    const auto file = CompoundFileReader::open(bytes);
    if (!file.has_value()) {
        return std::nullopt;
    }
    const auto word = file->readStream(u"WordDocument");
    if (!word.has_value() || word->size() < kMinWordStreamSize) {
        return std::nullopt;
    }
    const auto fib = readFib(*word);
    if (!fib.has_value()) {
        return std::nullopt;
    }
    const auto table = file->readStream(fib->tableName);
    if (!table.has_value() || table->size() < std::uint64_t{fib->fcClx} + fib->lcbClx) {
        return std::nullopt;
    }
    const std::string_view clx = std::string_view(*table).substr(fib->fcClx, fib->lcbClx);
    const auto plcPcd = findPlcPcd(clx);
    if (!plcPcd.has_value() || (static_cast<long long>(plcPcd->size()) - 4) / 12 <= 0) {
        return std::nullopt;
    }
    std::u16string text = pieceText(*word, *plcPcd, fib->ccpText, forReading);
    if (fib->ccpText > 0 && static_cast<long long>(text.size()) > fib->ccpText) {
        text.resize(static_cast<std::size_t>(fib->ccpText));
    }
    std::u16string result = forReading ? readableWordText(text) : plainWordText(text);
    if (result.empty()) {
        return std::nullopt;
    }
    return result;
}

}  // namespace quorvel::documents
