#include "zip/inflater.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <utility>

#include "zip/deflate_tables.h"

namespace quorvel::zip {
namespace {

namespace dt = deflate_tables;

// Decoding table entry: bits 0-4 bits consumed, 5-8 extra bits (value entry) or sub-table width
// (link), 9-10 kind, 16-30 value (literal, base, folded value or sub-table index), bit 31 set
// for literals so that every literal entry is negative.
constexpr std::int32_t kKindMask = 0x600;
constexpr std::int32_t kKindValue = 0x000;
constexpr std::int32_t kKindEnd = 0x200;
constexpr std::int32_t kKindLink = 0x400;
constexpr std::int32_t kKindInvalid = 0x600;
constexpr std::int32_t kInvalidEntry = kKindInvalid;

// Literal/length part at index 0 (1,024 root entries and sub-tables of at most 32 entries),
// distance part at 10,240 (256 root entries and sub-tables of at most 128 entries).
constexpr std::size_t kLitPartSize = 10240;
constexpr std::size_t kDistTableIndex = kLitPartSize;
constexpr std::size_t kDistPartSize = 4352;
constexpr std::size_t kTableSize = kLitPartSize + kDistPartSize;
constexpr std::size_t kCodeLengthTableSize = 128;
constexpr unsigned kLitRootBits = 10;
constexpr unsigned kDistRootBits = 8;
constexpr unsigned kCodeLengthRootBits = 7;
constexpr unsigned kFixedLitRootBits = 9;
constexpr unsigned kFixedDistRootBits = 5;
constexpr unsigned kFixedLitSymbols = 288;
constexpr unsigned kFixedDistSymbols = 32;
// Code lengths of one dynamic header: at most 286 literal/length and 30 distance codes.
constexpr std::size_t kMaxHeaderLengths = 318;

// The hot loop reads 8-byte words and needs this many input bytes left at its position.
constexpr std::int64_t kInputMargin = 12;
// Fill bits (zeros past the end of the input) a stream may look ahead into before it counts as cut.
constexpr unsigned kMaxFillBits = 64;
constexpr std::int64_t kExactBufferMinimum = 65536;
constexpr std::int64_t kGuessFromInputMinimum = 1024;
constexpr std::int64_t kInputExpansionGuess = 4;
constexpr std::int64_t kMaxGuessedBuffer = 16777216;
constexpr std::int64_t kDefaultBuffer = 4096;
// Free match-log integers kept before each hot-loop batch.
constexpr std::size_t kMatchLogHeadroom = 2048;
// Output bytes per hot-loop iteration the batch size is computed with (at least one 258-byte match).
constexpr std::int64_t kOutputPerIteration = 512;
constexpr std::int64_t kInputPerIteration = 8;

constexpr std::array<std::uint32_t, 16> kMasks = {
    0x0000, 0x0001, 0x0003, 0x0007, 0x000F, 0x001F, 0x003F, 0x007F,
    0x00FF, 0x01FF, 0x03FF, 0x07FF, 0x0FFF, 0x1FFF, 0x3FFF, 0x7FFF};

constexpr unsigned entryBits(std::int32_t e) { return static_cast<std::uint32_t>(e) & 31u; }
constexpr unsigned entryExtra(std::int32_t e) { return (static_cast<std::uint32_t>(e) >> 5) & 15u; }
constexpr unsigned entryValue(std::int32_t e) { return (static_cast<std::uint32_t>(e) >> 16) & 0x7FFFu; }
constexpr std::int32_t makeEntry(std::uint32_t value, unsigned extra, std::int32_t kind, unsigned bits) {
    return static_cast<std::int32_t>((value << 16) | (extra << 5) | static_cast<std::uint32_t>(kind) | bits);
}

struct SymbolTemplates {
    std::array<std::int32_t, kFixedLitSymbols> lit{};
    std::array<std::int32_t, kFixedDistSymbols> dist{};
    std::array<std::int32_t, dt::kCodeLengthSymbols> codeLength{};
};

constexpr SymbolTemplates makeTemplates() {
    SymbolTemplates t;
    for (std::uint32_t i = 0; i < 256; ++i) {
        t.lit[i] = static_cast<std::int32_t>((i << 16) | 0x80000000u);
    }
    t.lit[dt::kEndOfBlock] = kKindEnd;
    for (std::size_t i = 0; i < dt::kLengthCodes; ++i) {
        t.lit[257 + i] = makeEntry(dt::kLengthBase[i], dt::kLengthExtra[i], kKindValue, 0);
    }
    t.lit[286] = kInvalidEntry;
    t.lit[287] = kInvalidEntry;
    for (std::size_t i = 0; i < dt::kDistanceCodes; ++i) {
        t.dist[i] = makeEntry(dt::kDistanceBase[i], dt::kDistanceExtra[i], kKindValue, 0);
    }
    t.dist[30] = kInvalidEntry;
    t.dist[31] = kInvalidEntry;
    for (std::uint32_t i = 0; i < dt::kCodeLengthSymbols; ++i) {
        t.codeLength[i] = makeEntry(i, 0, kKindValue, 0);
    }
    return t;
}

constexpr SymbolTemplates kTemplates = makeTemplates();

constexpr std::array<std::uint8_t, 256> makeReverse8() {
    std::array<std::uint8_t, 256> r{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned v = 0;
        for (unsigned b = 0; b < 8; ++b) {
            v |= ((i >> b) & 1u) << (7 - b);
        }
        r[i] = static_cast<std::uint8_t>(v);
    }
    return r;
}

constexpr std::array<std::uint8_t, 256> kReverse8 = makeReverse8();

unsigned reverseBits(unsigned code, unsigned length) {
    const unsigned reversed16 = (static_cast<unsigned>(kReverse8[code & 0xFFu]) << 8) | kReverse8[(code >> 8) & 0xFFu];
    return reversed16 >> (16 - length);
}

// Working lists of this thread, built at first use and kept.
struct DecoderScratch {
    std::array<std::uint8_t, kMaxHeaderLengths> lens{};
    std::array<std::int32_t, kTableSize> table{};
    std::array<std::int32_t, kCodeLengthTableSize> codeLengthTable{};
};

DecoderScratch& scratch() {
    thread_local std::unique_ptr<DecoderScratch> instance;
    if (!instance) {
        instance = std::make_unique<DecoderScratch>();
    }
    return *instance;
}

thread_local bool tIncompleteSeen = false;

// Builds the decoding table of one code into table[at...] and returns its root width. Links hold
// indices into the whole table, so a private copy of the table stays valid.
unsigned buildTable(const std::uint8_t* lens, unsigned n, unsigned requestedBits, std::int32_t* table, std::size_t at,
                    std::size_t capacity, const std::int32_t* templates, bool codeLengthCode) {
    std::array<unsigned, 16> count{};
    for (unsigned i = 0; i < n; ++i) {
        ++count[lens[i]];
    }
    unsigned longest = dt::kMaxCodeBits;
    while (longest > 0 && count[longest] == 0) {
        --longest;
    }
    std::int32_t* const part = table + at;
    if (longest == 0) {
        part[0] = kInvalidEntry;
        part[1] = kInvalidEntry;
        return 1;
    }
    const unsigned root = std::min(longest, requestedBits);

    int left = 1;
    for (unsigned len = 1; len <= dt::kMaxCodeBits; ++len) {
        left = left * 2 - static_cast<int>(count[len]);
        if (left < 0) {
            throw Inflater::Corrupt{"over-subscribed Huffman code"};
        }
    }
    // RFC 1951 allows one incomplete code: a single code of one bit.
    if (left > 0 && (longest > 1 || codeLengthCode)) {
        tIncompleteSeen = true;
    }
    // Unassigned codes of an incomplete code decode as invalid.
    std::fill(part, part + (std::size_t{1} << root), kInvalidEntry);

    std::array<unsigned, 17> offsets{};
    for (unsigned len = 1; len <= dt::kMaxCodeBits; ++len) {
        offsets[len + 1] = offsets[len] + count[len];
    }
    std::array<std::uint16_t, 320> sorted{};
    for (unsigned symbol = 0; symbol < n; ++symbol) {
        if (lens[symbol] != 0) {
            sorted[offsets[lens[symbol]]++] = static_cast<std::uint16_t>(symbol);
        }
    }

    const unsigned rootSize = 1u << root;
    const unsigned subBits = longest - root;
    std::size_t nextSub = rootSize;
    std::size_t subStart = 0;
    unsigned lastRoot = rootSize;  // no sub-table yet
    unsigned code = 0;
    std::size_t index = 0;
    for (unsigned len = 1; len <= longest; ++len) {
        for (unsigned k = 0; k < count[len]; ++k, ++code) {
            const std::int32_t tmpl = templates[sorted[index++]];
            const unsigned reversed = reverseBits(code, len);
            if (len <= root) {
                const unsigned extra = entryExtra(tmpl);
                if (extra > 0 && len + extra <= root) {
                    // The extra bits are part of the index: fold them into the value.
                    for (unsigned i = reversed; i < rootSize; i += 1u << len) {
                        const unsigned value = entryValue(tmpl) + ((i >> len) & kMasks[extra]);
                        part[i] = makeEntry(value, 0, tmpl & kKindMask, len + extra);
                    }
                } else {
                    for (unsigned i = reversed; i < rootSize; i += 1u << len) {
                        part[i] = tmpl | static_cast<std::int32_t>(len);
                    }
                }
                continue;
            }
            const unsigned low = reversed & (rootSize - 1);
            if (low != lastRoot) {
                lastRoot = low;
                subStart = nextSub;
                nextSub += std::size_t{1} << subBits;
                if (nextSub > capacity) {
                    throw Inflater::Corrupt{"over-subscribed Huffman code"};
                }
                std::fill(part + subStart, part + nextSub, kInvalidEntry);
                part[low] = makeEntry(static_cast<std::uint32_t>(at + subStart), subBits, kKindLink, root);
            }
            const unsigned restBits = len - root;
            for (unsigned i = reversed >> root; i < (1u << subBits); i += 1u << restBits) {
                part[subStart + i] = tmpl | static_cast<std::int32_t>(restBits);
            }
        }
        code <<= 1;
    }
    return root;
}

std::vector<std::int32_t> buildFixedTable() {
    std::vector<std::int32_t> table(kTableSize, kInvalidEntry);
    std::array<std::uint8_t, kFixedLitSymbols> litLens{};
    for (unsigned i = 0; i < kFixedLitSymbols; ++i) {
        litLens[i] = dt::fixedLitLenLength(static_cast<int>(i));
    }
    std::array<std::uint8_t, kFixedDistSymbols> distLens{};
    distLens.fill(dt::kFixedDistanceLength);
    buildTable(litLens.data(), kFixedLitSymbols, kFixedLitRootBits, table.data(), 0, kLitPartSize,
               kTemplates.lit.data(), false);
    buildTable(distLens.data(), kFixedDistSymbols, kFixedDistRootBits, table.data(), kDistTableIndex, kDistPartSize,
               kTemplates.dist.data(), false);
    return table;
}

// Immutable once built, so one copy serves every thread.
const std::int32_t* fixedTable() {
    static const std::vector<std::int32_t> table = buildFixedTable();
    return table.data();
}

std::uint64_t load64(const std::uint8_t* p) {
    std::uint64_t v = 0;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::big) {
        v = __builtin_bswap64(v);
    }
    return v;
}

void copy8(std::uint8_t* dst, const std::uint8_t* src) {
    std::uint64_t v = 0;
    std::memcpy(&v, src, sizeof v);
    std::memcpy(dst, &v, sizeof v);
}

// Copies a match in 8-byte steps; may write up to 15 bytes past it (inside the output margin).
void copyMatch(std::uint8_t* dst, unsigned distance, unsigned length) {
    std::uint8_t* const end = dst + length;
    if (distance >= 8) {
        const std::uint8_t* src = dst - distance;
        copy8(dst, src);
        copy8(dst + 8, src + 8);
        std::uint8_t* d = dst + 16;
        src += 16;
        while (d < end) {
            copy8(d, src);
            d += 8;
            src += 8;
        }
        return;
    }
    const std::uint8_t* src = dst - distance;
    for (int i = 0; i < 8; ++i) {
        dst[i] = src[i];
    }
    // Further words come from a period that is a multiple of the distance and at least 8.
    const unsigned period = distance <= 2 ? 8 : distance == 3 ? 9 : distance * 2;
    for (std::uint8_t* d = dst + 8; d < end; d += 8) {
        copy8(d, d - period);
    }
}

}  // namespace

Inflater::Inflater(std::span<const std::uint8_t> input, std::size_t start, std::int64_t maxOutput,
                   std::optional<std::int64_t> sizeHint, std::optional<std::vector<std::uint8_t>> into)
    : input_(input), start_(start), maxOutput_(std::clamp<std::int64_t>(maxOutput, 0, kNoStop)), inPos_(start) {
    const auto margin = static_cast<std::int64_t>(kOutputMargin);
    if (into && static_cast<std::int64_t>(into->size()) >= maxOutput_) {
        out_ = std::move(*into);
        fixedOutput_ = true;
    } else if (sizeHint && *sizeHint >= maxOutput_ && maxOutput_ >= kExactBufferMinimum) {
        out_.resize(static_cast<std::size_t>(maxOutput_));
        fixedOutput_ = true;
    } else {
        const auto inputLength = static_cast<std::int64_t>(input.size() - std::min(start, input.size()));
        std::int64_t wanted = kDefaultBuffer;
        if (sizeHint && *sizeHint >= 0) {
            wanted = std::min(*sizeHint, kNoStop) + margin;
        } else if (inputLength >= kGuessFromInputMinimum) {
            wanted = std::min(inputLength * kInputExpansionGuess, kMaxGuessedBuffer);
        }
        out_.resize(static_cast<std::size_t>(std::min(wanted, maxOutput_ + margin)));
    }
}

std::size_t Inflater::consumed() const {
    return inPos_ - (bitCount_ - fillBits_) / 8 - start_;
}

std::int64_t Inflater::bitPosition() const {
    return static_cast<std::int64_t>(inPos_ - start_) * 8 + fillBits_ - bitCount_;
}

void Inflater::logMatches(std::size_t initialCapacity) {
    logMatches_ = true;
    matchLog_.assign(initialCapacity, 0);
    matchCount_ = 0;
}

std::vector<std::uint32_t> Inflater::takeMatchLog() {
    matchLog_.resize(matchCount_);
    return std::move(matchLog_);
}

bool Inflater::incompleteSeen() {
    return tIncompleteSeen;
}

void Inflater::clearIncompleteSeen() {
    tIncompleteSeen = false;
}

void Inflater::more(unsigned n) {
    while (bitCount_ < n) {
        if (inPos_ < input_.size()) {
            bitBuffer_ |= static_cast<std::uint64_t>(input_[inPos_++]) << bitCount_;
        } else {
            fillBits_ += 8;
            if (fillBits_ > kMaxFillBits) {
                throw Truncated{};
            }
        }
        bitCount_ += 8;
    }
}

void Inflater::drop(unsigned n) {
    bitBuffer_ >>= n;
    bitCount_ -= n;
    if (bitCount_ < fillBits_) {
        throw Truncated{};
    }
}

std::uint32_t Inflater::takeBits(unsigned n) {
    if (n == 0) {
        return 0;
    }
    more(n);
    const auto value = static_cast<std::uint32_t>(bitBuffer_) & kMasks[n];
    drop(n);
    return value;
}

std::int32_t Inflater::entry(const std::int32_t* table, std::size_t part, unsigned rootBits, const char* invalidReason) {
    more(dt::kMaxCodeBits);
    std::int32_t e = table[part + (bitBuffer_ & kMasks[rootBits])];
    if ((e & kKindMask) == kKindLink) {
        drop(entryBits(e));
        e = table[entryValue(e) + (bitBuffer_ & kMasks[entryExtra(e)])];
    }
    if ((e & kKindMask) == kKindInvalid) {
        throw Corrupt{invalidReason};
    }
    drop(entryBits(e));
    return e;
}

bool Inflater::run() {
    for (;;) {
        if (inBlock_) {
            if (!codes()) {
                if (table_ != fixedTable() && table_ != ownTable_.data()) {
                    ownTable_.assign(table_, table_ + kTableSize);
                    table_ = ownTable_.data();
                }
                return false;
            }
            inBlock_ = false;
        }
        if (finalSeen_) {
            return true;
        }
        if (static_cast<std::int64_t>(outPos_) >= stopAt_) {
            return false;
        }
        const std::int64_t headerBit = bitPosition();
        const std::uint32_t header = takeBits(3);
        finalSeen_ = (header & 1u) != 0;
        const std::uint32_t type = header >> 1;
        if (recordBlocks_) {
            blockRecords_.push_back(headerBit);
            blockRecords_.push_back(static_cast<std::int64_t>(outPos_));
            blockRecords_.push_back(type);
        }
        switch (type) {
        case 0:
            stored();
            break;
        case 1:
            table_ = fixedTable();
            litBits_ = kFixedLitRootBits;
            distBits_ = kFixedDistRootBits;
            inBlock_ = true;
            break;
        case 2:
            dynamic();
            inBlock_ = true;
            break;
        default:
            throw Corrupt{"reserved block type"};
        }
    }
}

void Inflater::stored() {
    drop(bitCount_ % 8);
    if (fillBits_ > 0) {
        throw Truncated{};
    }
    // Whole bytes still buffered go back to the input.
    inPos_ -= bitCount_ / 8;
    bitBuffer_ = 0;
    bitCount_ = 0;
    if (input_.size() - inPos_ < 4) {
        throw Truncated{};
    }
    const unsigned length = input_[inPos_] | (static_cast<unsigned>(input_[inPos_ + 1]) << 8);
    const unsigned check = input_[inPos_ + 2] | (static_cast<unsigned>(input_[inPos_ + 3]) << 8);
    if (length != (~check & 0xFFFFu)) {
        throw Corrupt{"stored length check"};
    }
    inPos_ += 4;
    const std::size_t available = std::min<std::size_t>(length, input_.size() - inPos_);
    ensure(available);
    if (available > 0) {
        std::memcpy(out_.data() + outPos_, input_.data() + inPos_, available);
    }
    outPos_ += available;
    inPos_ += available;
    if (available < length) {
        throw Truncated{};
    }
}

void Inflater::dynamic() {
    DecoderScratch& s = scratch();
    const unsigned litCodes = takeBits(5) + 257;
    const unsigned distCodes = takeBits(5) + 1;
    const unsigned codeLengthCodes = takeBits(4) + 4;
    if (litCodes > dt::kLitLenSymbols || distCodes > dt::kDistanceCodes) {
        throw Corrupt{"too many codes"};
    }
    std::fill(s.lens.begin(), s.lens.begin() + dt::kCodeLengthSymbols, std::uint8_t{0});
    for (unsigned i = 0; i < codeLengthCodes; ++i) {
        s.lens[dt::kCodeLengthOrder[i]] = static_cast<std::uint8_t>(takeBits(3));
    }
    const unsigned codeLengthBits =
        buildTable(s.lens.data(), dt::kCodeLengthSymbols, kCodeLengthRootBits, s.codeLengthTable.data(), 0,
                   kCodeLengthTableSize, kTemplates.codeLength.data(), true);

    const unsigned total = litCodes + distCodes;
    unsigned i = 0;
    while (i < total) {
        const unsigned symbol =
            entryValue(entry(s.codeLengthTable.data(), 0, codeLengthBits, "invalid Huffman code"));
        if (symbol < 16) {
            s.lens[i++] = static_cast<std::uint8_t>(symbol);
            continue;
        }
        std::uint8_t value = 0;
        unsigned repeat = 0;
        if (symbol == 16) {
            if (i == 0) {
                throw Corrupt{"repeat with no previous length"};
            }
            value = s.lens[i - 1];
            repeat = 3 + takeBits(2);
        } else if (symbol == 17) {
            repeat = 3 + takeBits(3);
        } else {
            repeat = 11 + takeBits(7);
        }
        if (i + repeat > total) {
            throw Corrupt{"too many lengths"};
        }
        std::fill(s.lens.begin() + i, s.lens.begin() + i + repeat, value);
        i += repeat;
    }
    if (s.lens[dt::kEndOfBlock] == 0) {
        throw Corrupt{"no end-of-block code"};
    }
    litBits_ = buildTable(s.lens.data(), litCodes, kLitRootBits, s.table.data(), 0, kLitPartSize,
                          kTemplates.lit.data(), false);
    distBits_ = buildTable(s.lens.data() + litCodes, distCodes, kDistRootBits, s.table.data(), kDistTableIndex,
                           kDistPartSize, kTemplates.dist.data(), false);
    table_ = s.table.data();
}

bool Inflater::codes() {
    for (;;) {
        if (logMatches_) {
            reserveLog();
        }
        switch (hot()) {
        case HotResult::EndOfBlock:
            return true;
        case HotResult::BadLitLen:
            throw Corrupt{"invalid Huffman code"};
        case HotResult::BadDistance:
            throw Corrupt{"bad distance symbol"};
        case HotResult::TooFarBack:
            throw Corrupt{"distance too far back"};
        case HotResult::LogFull:
            break;
        case HotResult::OutOfRoom:
            if (static_cast<std::int64_t>(outPos_) >= stopAt_) {
                return false;
            }
            if (static_cast<std::int64_t>(input_.size() - inPos_) < kInputMargin || !growFast()) {
                slow();
                return true;
            }
            break;
        }
    }
}

Inflater::HotResult Inflater::hot() {
    const std::uint8_t* const in = input_.data();
    const std::int64_t inLimit = static_cast<std::int64_t>(input_.size()) - kInputMargin;
    std::uint8_t* const out = out_.data();
    const std::int64_t outLimit =
        std::min(static_cast<std::int64_t>(out_.size()) - static_cast<std::int64_t>(kOutputMargin), stopAt_ - 1);
    const std::int32_t* const table = table_;
    const std::int32_t* const distRoot = table_ + kDistTableIndex;
    const std::uint64_t litMask = kMasks[litBits_];
    const std::uint64_t distMask = kMasks[distBits_];
    std::uint32_t* const log = logMatches_ ? matchLog_.data() : nullptr;

    std::uint64_t bits = bitBuffer_;
    unsigned count = bitCount_;
    auto ip = static_cast<std::int64_t>(inPos_);
    auto op = static_cast<std::int64_t>(outPos_);
    std::size_t logged = matchCount_;
    HotResult result = HotResult::OutOfRoom;
    bool done = false;

    while (!done && ip <= inLimit && op <= outLimit) {
        // Every iteration takes at most 7 input bytes and writes at most one match, so this many
        // iterations stay inside both margins without further checks.
        std::int64_t n = std::min((inLimit - ip) / kInputPerIteration, (outLimit - op) / kOutputPerIteration) + 1;
        if (log != nullptr) {
            const auto freePairs = static_cast<std::int64_t>((matchLog_.size() - logged) / 2);
            if (freePairs == 0) {
                result = HotResult::LogFull;
                break;
            }
            n = std::min(n, freePairs);
        }
        for (; n > 0; --n) {
            // Branch-free refill: at least 56 bits buffered afterwards.
            bits |= load64(in + ip) << count;
            ip += (63 - count) >> 3;
            count |= 56;

            std::int32_t e = table[bits & litMask];
            if (e < 0) {
                // Up to five literals of at most 10 bits each from one refill.
                int further = 4;
                do {
                    bits >>= entryBits(e);
                    count -= entryBits(e);
                    out[op++] = static_cast<std::uint8_t>(entryValue(e));
                    e = table[bits & litMask];
                } while (e < 0 && further-- > 0);
                continue;
            }
            if ((e & kKindMask) == kKindLink) {
                bits >>= entryBits(e);
                count -= entryBits(e);
                e = table[entryValue(e) + (bits & kMasks[entryExtra(e)])];
                if (e < 0) {
                    bits >>= entryBits(e);
                    count -= entryBits(e);
                    out[op++] = static_cast<std::uint8_t>(entryValue(e));
                    continue;
                }
            }
            if ((e & kKindMask) != kKindValue) {
                if ((e & kKindMask) == kKindEnd) {
                    bits >>= entryBits(e);
                    count -= entryBits(e);
                    result = HotResult::EndOfBlock;
                } else {
                    result = HotResult::BadLitLen;
                }
                done = true;
                break;
            }
            bits >>= entryBits(e);
            count -= entryBits(e);
            unsigned extra = entryExtra(e);
            const unsigned length = entryValue(e) + (static_cast<std::uint32_t>(bits) & kMasks[extra]);
            bits >>= extra;
            count -= extra;

            std::int32_t d = distRoot[bits & distMask];
            if ((d & kKindMask) == kKindLink) {
                bits >>= entryBits(d);
                count -= entryBits(d);
                d = table[entryValue(d) + (bits & kMasks[entryExtra(d)])];
            }
            if ((d & kKindMask) != kKindValue) {
                result = HotResult::BadDistance;
                done = true;
                break;
            }
            bits >>= entryBits(d);
            count -= entryBits(d);
            extra = entryExtra(d);
            const unsigned distance = entryValue(d) + (static_cast<std::uint32_t>(bits) & kMasks[extra]);
            bits >>= extra;
            count -= extra;
            if (distance > op) {
                result = HotResult::TooFarBack;
                done = true;
                break;
            }
            if (log != nullptr) {
                log[logged++] = static_cast<std::uint32_t>(op);
                log[logged++] = distance | (length << 16);
            }
            copyMatch(out + op, distance, length);
            op += length;
        }
    }

    bitBuffer_ = bits;
    bitCount_ = count;
    inPos_ = static_cast<std::size_t>(ip);
    outPos_ = static_cast<std::size_t>(op);
    matchCount_ = logged;
    return result;
}

void Inflater::slow() {
    for (;;) {
        const std::int32_t e = entry(table_, 0, litBits_, "invalid Huffman code");
        if (e < 0) {
            if (outPos_ == out_.size()) {
                ensure(1);
            }
            out_[outPos_++] = static_cast<std::uint8_t>(entryValue(e));
            continue;
        }
        if ((e & kKindMask) == kKindEnd) {
            return;
        }
        const unsigned length = entryValue(e) + takeBits(entryExtra(e));
        const std::int32_t d = entry(table_, kDistTableIndex, distBits_, "bad distance symbol");
        const unsigned distance = entryValue(d) + takeBits(entryExtra(d));
        if (distance > outPos_) {
            throw Corrupt{"distance too far back"};
        }
        ensure(length);
        if (logMatches_) {
            logMatch(outPos_, distance, length);
        }
        std::uint8_t* const out = out_.data();
        for (std::size_t i = outPos_, end = outPos_ + length; i < end; ++i) {
            out[i] = out[i - distance];
        }
        outPos_ += length;
    }
}

void Inflater::ensure(std::size_t n) {
    if (static_cast<std::int64_t>(outPos_ + n) > maxOutput_) {
        throw TooBig{};
    }
    if (out_.size() < outPos_ + n) {
        std::size_t length = std::max<std::size_t>(out_.size(), 1);
        while (length < outPos_ + n) {
            length *= 2;
        }
        out_.resize(std::min(length, static_cast<std::size_t>(maxOutput_)));
    }
}

bool Inflater::growFast() {
    const auto cap = static_cast<std::size_t>(maxOutput_) + kOutputMargin;
    if (fixedOutput_ || out_.size() >= cap) {
        return false;
    }
    const std::size_t length = std::min(out_.size() * 2, cap);
    if (length - outPos_ < kOutputMargin) {
        return false;
    }
    out_.resize(length);
    return true;
}

void Inflater::reserveLog() {
    if (matchLog_.size() - matchCount_ < kMatchLogHeadroom) {
        matchLog_.resize(matchLog_.size() * 2 + kMatchLogHeadroom);
    }
}

void Inflater::logMatch(std::size_t at, unsigned distance, unsigned length) {
    if (matchLog_.size() - matchCount_ < 2) {
        reserveLog();
    }
    matchLog_[matchCount_++] = static_cast<std::uint32_t>(at);
    matchLog_[matchCount_++] = distance | (length << 16);
}

}  // namespace quorvel::zip
