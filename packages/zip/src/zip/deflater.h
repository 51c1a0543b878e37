#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quorvel::zip {

// One encoding run of the package's raw DEFLATE encoder (RFC 1951): hash-chain LZ77 with lazy
// matching and fixed search limits, blocks of up to 16,384 symbols, each sent as the cheapest of
// stored, fixed and dynamic Huffman (code lengths limited to 15 bits by package-merge).
//
// `deflateRaw` uses `run()`. The revision encoder drives the parts one by one: it copies old
// compressed bits (`startWith`, `appendBits`), replays old matches (`recode`) and parses only
// the changed stretch (`body`). The input is not copied and must outlive the run. The hash
// chains and symbol buffers are per-thread scratch, so runs on one thread must not interleave.
class Deflater {
public:
    static constexpr std::size_t kMaxSymbols = 16384;

    // Encodes input[start, end); bytes from `floor` (default start) up to start are history that
    // matches may refer to. `reserve` is extra output capacity in bytes.
    Deflater(std::span<const std::uint8_t> input, std::size_t start, std::size_t end,
             std::optional<std::size_t> floor = std::nullopt, std::size_t reserve = 0);

    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;
    ~Deflater() = default;

    // The whole range as one stream ending with a final block, padded to a byte.
    std::vector<std::uint8_t> run();

    // Takes this run's base for positions kept in the shared hash heads (input length `length`).
    void takePositionBase(std::size_t length);
    void setBlockStart(std::size_t position) { blockStart_ = position; }

    // Parses start..end; with `close`, flushes the open block ending at end.
    void body(bool final, bool close = true);
    void flushBlock(std::size_t endPosition, bool final);
    void alignOut();
    // Makes sure `bytes` more bytes (plus 8) fit in the output.
    void room(std::size_t bytes);
    void bits(std::uint32_t value, unsigned count);

    // Copies the first bitCount bits of old as the start of the output.
    void startWith(std::span<const std::uint8_t> old, std::int64_t bitCount);
    // Replays old symbols over old positions [first, last) (match pairs as in DeflateBlocks, from
    // index matchIndex) at new positions moved by shift. A match whose source starts at or after
    // suffixStart is kept; one whose source reaches past prefixLength (into changed bytes) becomes
    // literals; one from the unmoved prefix gets its distance grown by the shift, or becomes
    // literals when that passes the window. Literals are read from the new data.
    void recode(std::span<const std::uint32_t> matches, std::size_t matchIndex, std::size_t first, std::size_t last,
                std::int64_t shift, std::size_t suffixStart, std::size_t prefixLength);
    // Appends old bits [firstBit, endBit) at the current bit position.
    void appendBits(std::span<const std::uint8_t> old, std::int64_t firstBit, std::int64_t endBit);

    // The output so far (call alignOut first for a complete stream).
    std::vector<std::uint8_t> takeOutput();
    std::size_t symbolCount() const { return symCount_; }

    // Code lengths of at most maxBits for the counts (package-merge). With fewer than two used
    // symbols, two symbols get length 1 so that a decoder sees a complete code.
    static void lengthLimited(const std::uint32_t* counts, int n, int maxBits, std::uint8_t* lengths);
    // RFC 1951 canonical codes for the lengths, each bit-reversed for LSB-first output.
    static void canonical(const std::uint8_t* lengths, int n, std::uint16_t* codes);

private:
    void prime();
    void parse();
    std::int64_t insert(std::size_t position);
    unsigned search(std::size_t position, std::int64_t candidate, unsigned previousLength, unsigned longest,
                    unsigned& distance) const;
    void emitLiteral(std::uint8_t byte);
    void emitMatch(unsigned length, unsigned distance);
    void storedBlocks(std::size_t first, std::size_t last, bool final);
    void writeSymbols(const std::uint16_t* litCodes, const std::uint8_t* litLens, const std::uint16_t* distCodes,
                      const std::uint8_t* distLens);

    std::span<const std::uint8_t> input_;
    std::size_t start_;
    std::size_t end_;
    std::size_t floor_;
    std::vector<std::uint8_t> out_;
    std::size_t outPos_ = 0;
    std::uint64_t bitBuffer_ = 0;
    unsigned bitCount_ = 0;
    std::uint16_t* syms_;
    std::uint16_t* dists_;
    std::size_t symCount_ = 0;
    std::array<std::uint32_t, 286> litFreq_{};
    std::array<std::uint32_t, 30> distFreq_{};
    std::size_t blockStart_;
    std::uint32_t* head_;
    std::uint16_t* prev_;
    std::uint32_t positionBase_ = 0;
    std::uint32_t hash_ = 0;
};

}  // namespace quorvel::zip
