#include "zip/deflater.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>

#include "zip/deflate_tables.h"

namespace quorvel::zip {
namespace {

namespace dt = deflate_tables;

// The one search setting of the encoder.
struct Level {
    bool lazy;
    unsigned maxChain;
    unsigned niceLength;
    unsigned goodLength;
    unsigned maxLazy;
};
constexpr Level kLevel = {true, 24, 128, 8, 32};

constexpr std::size_t kHashSize = 32768;
constexpr std::uint32_t kHashMask = kHashSize - 1;
constexpr unsigned kHashShift = 5;
constexpr std::size_t kWindowMask = dt::kWindowSize - 1;
// prev keeps distances below this; farther links end the chain.
constexpr std::int64_t kMaxChainLink = 65536;
// A 3-byte match this far back costs more than three literals.
constexpr unsigned kFarShortMatch = 4096;
constexpr std::int64_t kMaxPositionBase = std::numeric_limits<std::int32_t>::max();
// Code-length symbols of a block: at most 286 + 30 lengths, one entry each.
constexpr std::size_t kMaxRunLengthEntries = 320;
// Package-merge: at most 286 leaves and as many packages per level.
constexpr std::size_t kMergeLevelSize = 576;
// Bits a stored block may add besides its bytes: header, padding, LEN and NLEN.
constexpr std::uint64_t kStoredBlockOverhead = 42;
constexpr std::uint64_t kDynamicHeaderBits = 17;  // BFINAL, BTYPE, HLIT, HDIST, HCLEN

struct EncoderScratch {
    std::array<std::uint16_t, Deflater::kMaxSymbols> syms{};
    std::array<std::uint16_t, Deflater::kMaxSymbols> dists{};
    std::array<std::uint32_t, kHashSize> head{};
    std::array<std::uint16_t, dt::kWindowSize> prev{};
    std::array<std::uint32_t, kMaxRunLengthEntries> rle{};
    std::array<std::uint32_t, 288> mergeKeys{};
    std::array<std::uint16_t, 288> mergeSyms{};
    std::array<std::uint32_t, 288> mergeLeafWeight{};
    std::array<std::uint32_t, dt::kMaxCodeBits * kMergeLevelSize> mergeWeight{};
    std::array<std::uint8_t, dt::kMaxCodeBits * kMergeLevelSize> mergeIsLeaf{};
    std::array<std::uint32_t, 16> mergeSize{};
    // Grows with every run so that stale head entries of earlier runs read as empty.
    std::int64_t positionCounter = 1;
};

EncoderScratch& scratch() {
    thread_local std::unique_ptr<EncoderScratch> instance;
    if (!instance) {
        instance = std::make_unique<EncoderScratch>();
    }
    return *instance;
}

struct CodeTables {
    std::array<std::uint8_t, 256> lenSym{};   // length - 3 -> length code - 257
    std::array<std::uint8_t, 256> distLo{};   // distance - 1 -> code, distances 1..256
    std::array<std::uint8_t, 256> distHi{};   // (distance - 1) >> 7 -> code, distances 257..32768
    std::array<std::uint8_t, 288> fixedLitLen{};
    std::array<std::uint8_t, 30> fixedDistLen{};
    std::array<std::uint16_t, 288> fixedLitCode{};
    std::array<std::uint16_t, 30> fixedDistCode{};
};

CodeTables buildCodeTables() {
    CodeTables t;
    for (unsigned code = 0; code < dt::kLengthCodes; ++code) {
        const unsigned first = dt::kLengthBase[code] - 3u;
        const unsigned count = 1u << dt::kLengthExtra[code];
        // Length 258 falls in code 27's range too; code 28, written last, wins.
        for (unsigned i = first; i < first + count && i < 256; ++i) {
            t.lenSym[i] = static_cast<std::uint8_t>(code);
        }
    }
    for (unsigned code = 0; code < dt::kDistanceCodes; ++code) {
        const unsigned first = dt::kDistanceBase[code] - 1u;
        const unsigned count = 1u << dt::kDistanceExtra[code];
        for (unsigned d = first; d < first + count; ++d) {
            if (d < 256) {
                t.distLo[d] = static_cast<std::uint8_t>(code);
            } else {
                t.distHi[d >> 7] = static_cast<std::uint8_t>(code);
            }
        }
    }
    for (int i = 0; i < 288; ++i) {
        t.fixedLitLen[static_cast<std::size_t>(i)] = dt::fixedLitLenLength(i);
    }
    t.fixedDistLen.fill(dt::kFixedDistanceLength);
    Deflater::canonical(t.fixedLitLen.data(), 288, t.fixedLitCode.data());
    Deflater::canonical(t.fixedDistLen.data(), 30, t.fixedDistCode.data());
    return t;
}

const CodeTables& codeTables() {
    static const CodeTables tables = buildCodeTables();
    return tables;
}

unsigned distanceCode(const CodeTables& t, unsigned distance) {
    return distance <= 256 ? t.distLo[distance - 1] : t.distHi[(distance - 1) >> 7];
}

std::uint64_t load64(const std::uint8_t* p) {
    std::uint64_t v = 0;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::big) {
        v = __builtin_bswap64(v);
    }
    return v;
}

}  // namespace

Deflater::Deflater(std::span<const std::uint8_t> input, std::size_t start, std::size_t end,
                   std::optional<std::size_t> floor, std::size_t reserve)
    : input_(input), start_(start), end_(end), floor_(floor.value_or(start)), blockStart_(start) {
    EncoderScratch& s = scratch();
    syms_ = s.syms.data();
    dists_ = s.dists.data();
    head_ = s.head.data();
    prev_ = s.prev.data();
    const std::size_t n = end - start;
    // Covers stored blocks of the whole range, so the buffer rarely grows.
    out_.resize(n + n / 128 + 64 + reserve);
}

std::vector<std::uint8_t> Deflater::run() {
    blockStart_ = start_;
    takePositionBase(end_);
    body(true);
    alignOut();
    return takeOutput();
}

void Deflater::takePositionBase(std::size_t length) {
    EncoderScratch& s = scratch();
    std::int64_t base = s.positionCounter;
    if (base + static_cast<std::int64_t>(length) + 2 > kMaxPositionBase) {
        s.head.fill(0);
        s.prev.fill(0);
        base = 1;
    }
    positionBase_ = static_cast<std::uint32_t>(base);
    s.positionCounter = base + static_cast<std::int64_t>(length) + 1;
}

std::vector<std::uint8_t> Deflater::takeOutput() {
    out_.resize(outPos_);
    return std::move(out_);
}

void Deflater::room(std::size_t bytes) {
    const std::size_t need = outPos_ + bytes + 8;
    if (need > out_.size()) {
        out_.resize(std::max(out_.size() * 2, need));
    }
}

void Deflater::bits(std::uint32_t value, unsigned count) {
    bitBuffer_ |= static_cast<std::uint64_t>(value) << bitCount_;
    bitCount_ += count;
    while (bitCount_ >= 8) {
        out_[outPos_++] = static_cast<std::uint8_t>(bitBuffer_);
        bitBuffer_ >>= 8;
        bitCount_ -= 8;
    }
}

void Deflater::alignOut() {
    if (bitCount_ > 0) {
        room(1);
        out_[outPos_++] = static_cast<std::uint8_t>(bitBuffer_);
        bitBuffer_ = 0;
        bitCount_ = 0;
    }
}

void Deflater::emitLiteral(std::uint8_t byte) {
    syms_[symCount_] = byte;
    dists_[symCount_] = 0;
    ++symCount_;
    ++litFreq_[byte];
}

void Deflater::emitMatch(unsigned length, unsigned distance) {
    const CodeTables& t = codeTables();
    syms_[symCount_] = static_cast<std::uint16_t>(length + 253);
    dists_[symCount_] = static_cast<std::uint16_t>(distance);
    ++symCount_;
    ++litFreq_[257u + t.lenSym[length - 3]];
    ++distFreq_[distanceCode(t, distance)];
}

void Deflater::body(bool final, bool close) {
    if (end_ - start_ >= 4) {
        prime();
        parse();
    } else {
        for (std::size_t p = start_; p < end_; ++p) {
            emitLiteral(input_[p]);
            if (symCount_ == kMaxSymbols) {
                flushBlock(p + 1, false);
            }
        }
    }
    if (close) {
        flushBlock(end_, final);
    }
}

void Deflater::prime() {
    hash_ = ((static_cast<std::uint32_t>(input_[floor_]) << kHashShift) ^ input_[floor_ + 1]) & kHashMask;
    for (std::size_t p = floor_; p < start_; ++p) {
        insert(p);
    }
}

std::int64_t Deflater::insert(std::size_t position) {
    hash_ = ((hash_ << kHashShift) & kHashMask) ^ input_[position + 2];
    const std::int64_t candidate = static_cast<std::int64_t>(head_[hash_]) - positionBase_;
    const std::int64_t link = static_cast<std::int64_t>(position) - candidate;
    prev_[position & kWindowMask] = candidate >= 0 && link < kMaxChainLink ? static_cast<std::uint16_t>(link) : 0;
    head_[hash_] = static_cast<std::uint32_t>(position + positionBase_);
    return candidate;
}

unsigned Deflater::search(std::size_t position, std::int64_t candidate, unsigned previousLength, unsigned longest,
                          unsigned& distance) const {
    const std::uint8_t* const in = input_.data();
    const std::uint8_t* const current = in + position;
    unsigned best = std::max(previousLength, 2u);
    const unsigned nice = std::min(kLevel.niceLength, longest);
    unsigned chain = previousLength >= kLevel.goodLength ? kLevel.maxChain / 4 : kLevel.maxChain;
    unsigned found = 0;
    while (candidate >= 0 && chain-- > 0) {
        const auto at = static_cast<std::size_t>(candidate);
        if (position - at >= static_cast<std::size_t>(dt::kWindowSize) || at < floor_) {
            break;
        }
        const std::uint8_t* const match = in + at;
        if (match[best] == current[best] && match[0] == current[0] && match[1] == current[1]) {
            unsigned length = 2;
            bool differs = false;
            while (length + 8 <= longest) {
                const std::uint64_t x = load64(match + length) ^ load64(current + length);
                if (x != 0) {
                    length += static_cast<unsigned>(std::countr_zero(x)) / 8;
                    differs = true;
                    break;
                }
                length += 8;
            }
            if (!differs) {
                while (length < longest && match[length] == current[length]) {
                    ++length;
                }
            }
            if (length > best) {
                best = length;
                found = length;
                distance = static_cast<unsigned>(position - at);
                if (length >= nice) {
                    break;
                }
            }
        }
        const unsigned step = prev_[at & kWindowMask];
        if (step == 0) {
            break;
        }
        candidate -= step;
    }
    if (found == dt::kMinMatch && distance > kFarShortMatch) {
        return 0;
    }
    return found;
}

void Deflater::parse() {
    const std::uint8_t* const in = input_.data();
    std::size_t p = start_;
    unsigned previousLength = 0;
    unsigned previousDistance = 0;
    bool pending = false;
    while (p < end_) {
        unsigned length = 0;
        unsigned distance = 0;
        const std::size_t left = end_ - p;
        if (left >= 3) {
            const std::int64_t candidate = insert(p);
            const auto longest = static_cast<unsigned>(std::min<std::size_t>(dt::kMaxMatch, left));
            if (previousLength < kLevel.maxLazy && previousLength < longest) {
                length = search(p, candidate, previousLength, longest, distance);
            }
        }
        if (pending && previousLength >= dt::kMinMatch && length <= previousLength) {
            // The match found one byte earlier wins: emit it and skip what it covers.
            emitMatch(previousLength, previousDistance);
            const std::size_t matchEnd = p - 1 + previousLength;
            const std::size_t lastInsert = end_ >= 2 ? std::min(matchEnd, end_ - 2) : 0;
            for (std::size_t x = p + 1; x < lastInsert; ++x) {
                insert(x);
            }
            p = matchEnd;
            pending = false;
            previousLength = 0;
            if (symCount_ == kMaxSymbols) {
                flushBlock(p, false);
            }
        } else {
            if (pending) {
                emitLiteral(in[p - 1]);
            }
            pending = true;
            previousLength = length;
            previousDistance = distance;
            ++p;
            if (symCount_ == kMaxSymbols) {
                // The byte now pending belongs to the next block.
                flushBlock(p - 1, false);
            }
        }
    }
    if (pending) {
        emitLiteral(in[p - 1]);
        if (symCount_ == kMaxSymbols) {
            flushBlock(p, false);
        }
    }
}

void Deflater::flushBlock(std::size_t endPosition, bool final) {
    if (symCount_ == 0 && !final) {
        blockStart_ = endPosition;
        return;
    }
    EncoderScratch& s = scratch();
    const CodeTables& t = codeTables();
    ++litFreq_[dt::kEndOfBlock];

    std::array<std::uint8_t, 286> litLens{};
    std::array<std::uint8_t, 30> distLens{};
    lengthLimited(litFreq_.data(), dt::kLitLenSymbols, dt::kMaxCodeBits, litLens.data());
    lengthLimited(distFreq_.data(), dt::kDistanceCodes, dt::kMaxCodeBits, distLens.data());
    unsigned hlit = dt::kLitLenSymbols;
    while (hlit > 257 && litLens[hlit - 1] == 0) {
        --hlit;
    }
    unsigned hdist = dt::kDistanceCodes;
    while (hdist > 1 && distLens[hdist - 1] == 0) {
        --hdist;
    }

    // Run-length code the lengths as one sequence: symbol in the low byte, repeat count above.
    std::array<std::uint8_t, 316> sequence{};
    std::copy_n(litLens.begin(), hlit, sequence.begin());
    std::copy_n(distLens.begin(), hdist, sequence.begin() + hlit);
    const unsigned total = hlit + hdist;
    std::array<std::uint32_t, dt::kCodeLengthSymbols> clFreq{};
    std::size_t rleCount = 0;
    auto put = [&](unsigned symbol, unsigned repeat) {
        s.rle[rleCount++] = symbol | (repeat << 8);
        ++clFreq[symbol];
    };
    for (unsigned i = 0; i < total;) {
        const std::uint8_t value = sequence[i];
        unsigned run = 1;
        while (i + run < total && sequence[i + run] == value) {
            ++run;
        }
        i += run;
        if (value != 0) {
            put(value, 0);
            unsigned left = run - 1;
            while (left > 2) {
                const unsigned r = std::min(left, 6u);
                put(16, r);
                left -= r;
            }
            for (; left > 0; --left) {
                put(value, 0);
            }
        } else {
            unsigned left = run;
            while (left > 10) {
                const unsigned r = std::min(left, 138u);
                put(18, r);
                left -= r;
            }
            if (left > 2) {
                put(17, left);
                left = 0;
            }
            for (; left > 0; --left) {
                put(0, 0);
            }
        }
    }
    std::array<std::uint8_t, dt::kCodeLengthSymbols> clLens{};
    lengthLimited(clFreq.data(), dt::kCodeLengthSymbols, dt::kMaxCodeLengthBits, clLens.data());
    unsigned hclen = dt::kCodeLengthSymbols;
    while (hclen > 4 && clLens[dt::kCodeLengthOrder[hclen - 1]] == 0) {
        --hclen;
    }

    // Costs in bits.
    std::uint64_t fixedCost = 3;
    std::uint64_t dynamicCost = kDynamicHeaderBits + 3u * hclen;
    for (unsigned i = 0; i < dt::kCodeLengthSymbols; ++i) {
        const unsigned extra = i == 16 ? 2 : i == 17 ? 3 : i == 18 ? 7 : 0;
        dynamicCost += static_cast<std::uint64_t>(clFreq[i]) * (clLens[i] + extra);
    }
    for (unsigned i = 0; i < dt::kLitLenSymbols; ++i) {
        const unsigned extra = i >= 257 ? dt::kLengthExtra[i - 257] : 0;
        fixedCost += static_cast<std::uint64_t>(litFreq_[i]) * (t.fixedLitLen[i] + extra);
        dynamicCost += static_cast<std::uint64_t>(litFreq_[i]) * (litLens[i] + extra);
    }
    for (unsigned i = 0; i < dt::kDistanceCodes; ++i) {
        fixedCost += static_cast<std::uint64_t>(distFreq_[i]) * (dt::kFixedDistanceLength + dt::kDistanceExtra[i]);
        dynamicCost += static_cast<std::uint64_t>(distFreq_[i]) * (distLens[i] + dt::kDistanceExtra[i]);
    }
    const std::uint64_t storedBytes = endPosition - blockStart_;
    const std::uint64_t storedBlocks =
        std::max<std::uint64_t>(1, (storedBytes + dt::kMaxStoredLength - 1) / dt::kMaxStoredLength);
    const std::uint64_t storedCost = kStoredBlockOverhead * storedBlocks + 8 * storedBytes;

    if (storedCost <= fixedCost && storedCost <= dynamicCost) {
        this->storedBlocks(blockStart_, endPosition, final);
    } else if (dynamicCost < fixedCost) {
        room(static_cast<std::size_t>(dynamicCost / 8) + 8);
        bits(final ? 1 : 0, 1);
        bits(2, 2);
        bits(hlit - 257, 5);
        bits(hdist - 1, 5);
        bits(hclen - 4, 4);
        for (unsigned i = 0; i < hclen; ++i) {
            bits(clLens[dt::kCodeLengthOrder[i]], 3);
        }
        std::array<std::uint16_t, dt::kCodeLengthSymbols> clCodes{};
        canonical(clLens.data(), dt::kCodeLengthSymbols, clCodes.data());
        for (std::size_t i = 0; i < rleCount; ++i) {
            const unsigned symbol = s.rle[i] & 0xFFu;
            const unsigned repeat = s.rle[i] >> 8;
            bits(clCodes[symbol], clLens[symbol]);
            if (symbol == 16) {
                bits(repeat - 3, 2);
            } else if (symbol == 17) {
                bits(repeat - 3, 3);
            } else if (symbol == 18) {
                bits(repeat - 11, 7);
            }
        }
        std::array<std::uint16_t, 286> litCodes{};
        std::array<std::uint16_t, 30> distCodes{};
        canonical(litLens.data(), dt::kLitLenSymbols, litCodes.data());
        canonical(distLens.data(), dt::kDistanceCodes, distCodes.data());
        writeSymbols(litCodes.data(), litLens.data(), distCodes.data(), distLens.data());
    } else {
        room(static_cast<std::size_t>(fixedCost / 8) + 8);
        bits(final ? 1 : 0, 1);
        bits(1, 2);
        writeSymbols(t.fixedLitCode.data(), t.fixedLitLen.data(), t.fixedDistCode.data(), t.fixedDistLen.data());
    }
    symCount_ = 0;
    litFreq_.fill(0);
    distFreq_.fill(0);
    blockStart_ = endPosition;
}

void Deflater::writeSymbols(const std::uint16_t* litCodes, const std::uint8_t* litLens, const std::uint16_t* distCodes,
                            const std::uint8_t* distLens) {
    const CodeTables& t = codeTables();
    std::uint64_t acc = bitBuffer_;
    unsigned count = bitCount_;
    std::uint8_t* o = out_.data() + outPos_;
    auto put = [&](std::uint32_t value, unsigned n) {
        acc |= static_cast<std::uint64_t>(value) << count;
        count += n;
        if (count > 15) {
            o[0] = static_cast<std::uint8_t>(acc);
            o[1] = static_cast<std::uint8_t>(acc >> 8);
            o += 2;
            acc >>= 16;
            count -= 16;
        }
    };
    for (std::size_t i = 0; i < symCount_; ++i) {
        const unsigned sym = syms_[i];
        if (sym < 256) {
            put(litCodes[sym], litLens[sym]);
            continue;
        }
        const unsigned length = sym - 253;
        const unsigned lengthCode = t.lenSym[length - 3];
        put(litCodes[257 + lengthCode], litLens[257 + lengthCode]);
        if (dt::kLengthExtra[lengthCode] > 0) {
            put(length - dt::kLengthBase[lengthCode], dt::kLengthExtra[lengthCode]);
        }
        const unsigned distance = dists_[i];
        const unsigned code = distanceCode(t, distance);
        put(distCodes[code], distLens[code]);
        if (dt::kDistanceExtra[code] > 0) {
            put(distance - dt::kDistanceBase[code], dt::kDistanceExtra[code]);
        }
    }
    put(litCodes[dt::kEndOfBlock], litLens[dt::kEndOfBlock]);
    while (count >= 8) {
        *o++ = static_cast<std::uint8_t>(acc);
        acc >>= 8;
        count -= 8;
    }
    outPos_ = static_cast<std::size_t>(o - out_.data());
    bitBuffer_ = acc;
    bitCount_ = count;
}

void Deflater::storedBlocks(std::size_t first, std::size_t last, bool final) {
    std::size_t position = first;
    do {
        const std::size_t length = std::min<std::size_t>(last - position, dt::kMaxStoredLength);
        const bool lastChunk = position + length == last;
        room(length + 8);
        bits(final && lastChunk ? 1 : 0, 1);
        bits(0, 2);
        alignOut();
        out_[outPos_++] = static_cast<std::uint8_t>(length);
        out_[outPos_++] = static_cast<std::uint8_t>(length >> 8);
        out_[outPos_++] = static_cast<std::uint8_t>(~length);
        out_[outPos_++] = static_cast<std::uint8_t>(~length >> 8);
        if (length > 0) {
            std::memcpy(out_.data() + outPos_, input_.data() + position, length);
        }
        outPos_ += length;
        position += length;
    } while (position < last);
}

void Deflater::lengthLimited(const std::uint32_t* counts, int n, int maxBits, std::uint8_t* lengths) {
    EncoderScratch& s = scratch();
    std::fill(lengths, lengths + n, std::uint8_t{0});
    std::size_t leaves = 0;
    for (int i = 0; i < n; ++i) {
        if (counts[i] != 0) {
            s.mergeKeys[leaves++] = counts[i] * 512u + static_cast<std::uint32_t>(i);
        }
    }
    if (leaves <= 1) {
        const unsigned symbol = leaves == 1 ? s.mergeKeys[0] & 511u : 0;
        lengths[symbol] = 1;
        lengths[symbol == 0 ? 1 : 0] = 1;
        return;
    }
    std::sort(s.mergeKeys.begin(), s.mergeKeys.begin() + static_cast<std::ptrdiff_t>(leaves));
    for (std::size_t i = 0; i < leaves; ++i) {
        s.mergeSyms[i] = static_cast<std::uint16_t>(s.mergeKeys[i] & 511u);
        s.mergeLeafWeight[i] = s.mergeKeys[i] >> 9;
        s.mergeWeight[i] = s.mergeLeafWeight[i];
        s.mergeIsLeaf[i] = 1;
    }
    s.mergeSize[0] = static_cast<std::uint32_t>(leaves);
    for (int level = 1; level < maxBits; ++level) {
        const std::size_t below = static_cast<std::size_t>(level - 1) * kMergeLevelSize;
        const std::size_t here = static_cast<std::size_t>(level) * kMergeLevelSize;
        const std::size_t packages = s.mergeSize[static_cast<std::size_t>(level - 1)] / 2;
        std::size_t leaf = 0;
        std::size_t package = 0;
        std::size_t count = 0;
        while (leaf < leaves || package < packages) {
            const std::uint32_t packageWeight =
                package < packages ? s.mergeWeight[below + 2 * package] + s.mergeWeight[below + 2 * package + 1] : 0;
            if (package >= packages || (leaf < leaves && s.mergeLeafWeight[leaf] <= packageWeight)) {
                s.mergeWeight[here + count] = s.mergeLeafWeight[leaf++];
                s.mergeIsLeaf[here + count] = 1;
            } else {
                s.mergeWeight[here + count] = packageWeight;
                s.mergeIsLeaf[here + count] = 0;
                ++package;
            }
            ++count;
        }
        s.mergeSize[static_cast<std::size_t>(level)] = static_cast<std::uint32_t>(count);
    }
    std::size_t take = 2 * leaves - 2;
    for (int level = maxBits - 1; level >= 0; --level) {
        const std::size_t here = static_cast<std::size_t>(level) * kMergeLevelSize;
        std::size_t leafCount = 0;
        for (std::size_t i = 0; i < take; ++i) {
            leafCount += s.mergeIsLeaf[here + i];
        }
        for (std::size_t i = 0; i < leafCount; ++i) {
            ++lengths[s.mergeSyms[i]];
        }
        take = 2 * (take - leafCount);
    }
}

void Deflater::canonical(const std::uint8_t* lengths, int n, std::uint16_t* codes) {
    std::array<unsigned, 16> count{};
    for (int i = 0; i < n; ++i) {
        ++count[lengths[i]];
    }
    count[0] = 0;
    std::array<unsigned, 16> next{};
    unsigned code = 0;
    for (unsigned len = 1; len <= dt::kMaxCodeBits; ++len) {
        code = (code + count[len - 1]) << 1;
        next[len] = code;
    }
    for (int i = 0; i < n; ++i) {
        const unsigned len = lengths[i];
        if (len == 0) {
            codes[i] = 0;
            continue;
        }
        const unsigned value = next[len]++;
        unsigned reversed = 0;
        for (unsigned b = 0; b < len; ++b) {
            reversed |= ((value >> b) & 1u) << (len - 1 - b);
        }
        codes[i] = static_cast<std::uint16_t>(reversed);
    }
}

void Deflater::startWith(std::span<const std::uint8_t> old, std::int64_t bitCount) {
    const auto whole = static_cast<std::size_t>(bitCount / 8);
    room(whole);
    if (whole > 0) {
        std::memcpy(out_.data(), old.data(), whole);
    }
    outPos_ = whole;
    const auto rest = static_cast<unsigned>(bitCount % 8);
    bitBuffer_ = rest > 0 ? (old[whole] & ((1u << rest) - 1)) : 0;
    bitCount_ = rest;
}

void Deflater::appendBits(std::span<const std::uint8_t> old, std::int64_t firstBit, std::int64_t endBit) {
    room(static_cast<std::size_t>((endBit - firstBit) / 8 + 2));
    std::int64_t position = firstBit;
    while (endBit - position >= 8) {
        const auto index = static_cast<std::size_t>(position >> 3);
        const auto shift = static_cast<unsigned>(position & 7);
        std::uint32_t byte = old[index] >> shift;
        if (shift > 0) {
            byte |= static_cast<std::uint32_t>(old[index + 1]) << (8 - shift);
        }
        bitBuffer_ |= static_cast<std::uint64_t>(byte & 0xFFu) << bitCount_;
        out_[outPos_++] = static_cast<std::uint8_t>(bitBuffer_);
        bitBuffer_ >>= 8;
        position += 8;
    }
    const auto rest = static_cast<unsigned>(endBit - position);
    if (rest > 0) {
        const auto index = static_cast<std::size_t>(position >> 3);
        const auto shift = static_cast<unsigned>(position & 7);
        std::uint32_t value = old[index] >> shift;
        if (shift + rest > 8) {
            value |= static_cast<std::uint32_t>(old[index + 1]) << (8 - shift);
        }
        bits(value & ((1u << rest) - 1), rest);
    }
}

void Deflater::recode(std::span<const std::uint32_t> matches, std::size_t matchIndex, std::size_t first,
                      std::size_t last, std::int64_t shift, std::size_t suffixStart, std::size_t prefixLength) {
    const std::size_t pairs = matches.size() / 2;
    std::size_t k = matchIndex;
    while (k < pairs && matches[2 * k] < first) {
        ++k;
    }
    auto newPosition = [shift](std::size_t old) { return static_cast<std::size_t>(static_cast<std::int64_t>(old) + shift); };
    auto literal = [&](std::size_t old) {
        const std::size_t at = newPosition(old);
        emitLiteral(input_[at]);
        if (symCount_ == kMaxSymbols) {
            flushBlock(at + 1, false);
        }
    };
    std::size_t position = first;
    while (position < last) {
        if (k >= pairs || matches[2 * k] != position) {
            literal(position);
            ++position;
            continue;
        }
        const unsigned distance = matches[2 * k + 1] & 0xFFFFu;
        const unsigned length = matches[2 * k + 1] >> 16;
        ++k;
        const std::size_t source = position - distance;
        bool asLiterals = false;
        unsigned newDistance = distance;
        if (source >= suffixStart) {
            // Both ends lie in the shifted suffix.
        } else if (source + length > prefixLength) {
            asLiterals = true;  // the source overlaps the changed bytes
        } else {
            const std::int64_t moved = static_cast<std::int64_t>(distance) + shift;
            if (moved > dt::kWindowSize) {
                asLiterals = true;
            } else {
                newDistance = static_cast<unsigned>(moved);
            }
        }
        if (asLiterals) {
            for (unsigned i = 0; i < length; ++i) {
                literal(position + i);
            }
        } else {
            emitMatch(length, newDistance);
            if (symCount_ == kMaxSymbols) {
                flushBlock(newPosition(position + length), false);
            }
        }
        position += length;
    }
}

}  // namespace quorvel::zip
