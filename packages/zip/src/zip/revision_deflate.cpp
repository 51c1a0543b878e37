#include "zip/revision_deflate.h"

#include <algorithm>
#include <cstring>

#include "zip/deflate_tables.h"
#include "zip/deflater.h"
#include "zip/inflate.h"

namespace quorvel::zip {
namespace {

// Below this new size a fresh encoding is cheap enough.
constexpr std::size_t kMinRevisionSize = 65536;
// The old size may exceed twice the new one by this much.
constexpr std::int64_t kOldSizeSlack = 65536;
constexpr std::int64_t kWindow = deflate_tables::kWindowSize;
constexpr std::size_t kReserveSlack = 16;
constexpr int kStoredBlock = 0;

std::uint64_t load64(const std::uint8_t* p) {
    std::uint64_t v = 0;
    std::memcpy(&v, p, sizeof v);
    return v;
}

struct Block {
    std::int64_t headerBit;
    std::size_t offset;
    int type;
};

Block blockAt(const DeflateBlocks& parsed, std::size_t index) {
    return {parsed.blocks[3 * index], static_cast<std::size_t>(parsed.blocks[3 * index + 1]),
            static_cast<int>(parsed.blocks[3 * index + 2])};
}

}  // namespace

std::size_t sameFromStart(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b, std::size_t limit) {
    limit = std::min({limit, a.size(), b.size()});
    std::size_t i = 0;
    while (i + 8 <= limit && load64(a.data() + i) == load64(b.data() + i)) {
        i += 8;
    }
    while (i < limit && a[i] == b[i]) {
        ++i;
    }
    return i;
}

std::size_t sameFromEnd(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b, std::size_t limit) {
    limit = std::min({limit, a.size(), b.size()});
    const std::uint8_t* const aEnd = a.data() + a.size();
    const std::uint8_t* const bEnd = b.data() + b.size();
    std::size_t i = 0;
    while (i + 8 <= limit && load64(aEnd - i - 8) == load64(bEnd - i - 8)) {
        i += 8;
    }
    while (i < limit && aEnd[-static_cast<std::ptrdiff_t>(i) - 1] == bEnd[-static_cast<std::ptrdiff_t>(i) - 1]) {
        ++i;
    }
    return i;
}

std::optional<std::vector<std::uint8_t>> deflateRawRevision(std::span<const std::uint8_t> oldStream,
                                                            std::int64_t oldSize,
                                                            std::span<const std::uint8_t> newData,
                                                            const DeflateVerifier& verify) {
    const auto newLength = static_cast<std::int64_t>(newData.size());
    if (newData.size() < kMinRevisionSize || oldSize < newLength / 2 || oldSize > 2 * newLength + kOldSizeSlack) {
        return std::nullopt;
    }
    const std::optional<DeflateBlocks> parsed = inflateRawBlocks(oldStream, oldSize);
    if (!parsed || !parsed->strict || parsed->blocks.empty()) {
        return std::nullopt;
    }
    const std::vector<std::uint8_t>& old = parsed->bytes;
    const std::span<const std::uint32_t> matches(parsed->matches);
    const std::size_t pairs = matches.size() / 2;
    const std::size_t blockCount = parsed->blocks.size() / 3;
    auto matchStart = [&](std::size_t k) { return static_cast<std::size_t>(matches[2 * k]); };
    auto matchEnd = [&](std::size_t k) { return matchStart(k) + (matches[2 * k + 1] >> 16); };

    const std::size_t shorter = std::min(old.size(), newData.size());
    const std::size_t prefix = sameFromStart(old, newData, shorter);
    const std::size_t suffix = sameFromEnd(old, newData, shorter - prefix);
    const std::size_t suffixStart = old.size() - suffix;  // g
    const std::int64_t shift = newLength - static_cast<std::int64_t>(old.size());

    // Block j: the last block whose data starts at or before the first change.
    std::size_t j = 0;
    while (j + 1 < blockCount && blockAt(*parsed, j + 1).offset <= prefix) {
        ++j;
    }
    const Block blockJ = blockAt(*parsed, j);

    // Block i: the first later block a window past the suffix start and after every stored block
    // (a stored block's byte alignment depends on the bit position it starts at).
    std::optional<std::size_t> lastStored;
    for (std::size_t b = 0; b < blockCount; ++b) {
        if (blockAt(*parsed, b).type == kStoredBlock) {
            lastStored = b;
        }
    }
    std::optional<Block> blockI;
    for (std::size_t b = j + 1; b < blockCount; ++b) {
        const Block candidate = blockAt(*parsed, b);
        if (candidate.offset >= suffixStart + kWindow && (!lastStored || b > *lastStored)) {
            blockI = candidate;
            break;
        }
    }
    const std::size_t m = blockI ? blockI->offset : old.size();

    // u: the first match of block j; v: where fresh parsing starts (widened to a whole match).
    std::size_t lo = 0;
    std::size_t hi = pairs;
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (matchStart(mid) < blockJ.offset) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    const std::size_t u = lo;
    std::size_t k = u;
    std::size_t v = prefix;
    for (; k < pairs; ++k) {
        const std::size_t start = matchStart(k);
        if (start >= m || start >= prefix) {
            break;
        }
        if (matchEnd(k) > prefix) {
            v = start;
            break;
        }
    }
    // w: where fresh parsing ends, past every match that starts in the changed stretch.
    std::size_t w = suffixStart;
    for (std::size_t x = k; x < pairs && matchStart(x) < suffixStart; ++x) {
        w = std::max(w, matchEnd(x));
    }
    w = std::min(w, m);

    const std::size_t floor = v > static_cast<std::size_t>(kWindow) ? v - static_cast<std::size_t>(kWindow) : 0;
    std::size_t reserve = static_cast<std::size_t>(blockJ.headerBit / 8) + kReserveSlack;
    if (blockI) {
        reserve += static_cast<std::size_t>((parsed->endBit - blockI->headerBit) / 8);
    }
    const auto freshEnd = static_cast<std::size_t>(static_cast<std::int64_t>(w) + shift);
    Deflater deflater(newData, v, freshEnd, floor, reserve);
    deflater.startWith(oldStream, blockJ.headerBit);
    deflater.setBlockStart(blockJ.offset);
    deflater.takePositionBase(newData.size());
    // The common prefix inside block j: its old symbols, unchanged.
    deflater.recode(matches, u, blockJ.offset, v, 0, 0, 0);
    deflater.body(false, false);
    deflater.recode(matches, k, w, m, shift, suffixStart, prefix);
    deflater.flushBlock(static_cast<std::size_t>(static_cast<std::int64_t>(m) + shift), !blockI);
    if (blockI) {
        deflater.appendBits(oldStream, blockI->headerBit, parsed->endBit);
    }
    deflater.alignOut();
    std::vector<std::uint8_t> candidate = deflater.takeOutput();
    if (!verify || !verify(candidate)) {
        return std::nullopt;
    }
    return candidate;
}

}  // namespace quorvel::zip
