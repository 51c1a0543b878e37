#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quorvel::zip {

// One decoding run of the package's raw DEFLATE decoder (RFC 1951) over the stream that starts at
// `start` of `input`. The input is not copied: it must outlive the run.
//
// A run decodes into a buffer it owns (or the caller's, see the constructor), stops at the end of
// the final block, and can pause at an output length (`setStopAt`) to be resumed by another
// `run()`. The output is capped at maxOutput: the careful loop refuses to grow past it, the hot
// loop may pass it by at most one match inside its 266-byte margin, so callers compare
// `outPos()` with the cap after a run. Failures are the signals TooBig, Truncated and Corrupt;
// the public decoding operations translate them into the package's exceptions.
class Inflater {
public:
    struct TooBig {};
    struct Truncated {};
    struct Corrupt {
        const char* reason;
    };

    // "Never pause".
    static constexpr std::int64_t kNoStop = std::int64_t{1} << 52;
    // Room the hot loop needs behind the output position: one 258-byte match plus word copies.
    static constexpr std::size_t kOutputMargin = 266;

    // The output buffer is `into` when it is given and at least maxOutput long (it is then final
    // and never replaced), else exactly maxOutput bytes when sizeHint >= maxOutput >= 64 KiB,
    // else a guess from the hint or the input size that grows as needed. maxOutput must not be
    // negative.
    Inflater(std::span<const std::uint8_t> input, std::size_t start, std::int64_t maxOutput,
             std::optional<std::int64_t> sizeHint = std::nullopt,
             std::optional<std::vector<std::uint8_t>> into = std::nullopt);

    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
    Inflater(Inflater&&) = default;
    Inflater& operator=(Inflater&&) = default;
    ~Inflater() = default;

    // Decodes until the final block is done (true) or the output reached stopAt (false). A run
    // that paused continues where it stopped; once the careful loop has taken over a block it
    // finishes that block, so a paused run may hold more than stopAt bytes.
    bool run();

    void setStopAt(std::int64_t stopAt) { stopAt_ = stopAt; }
    std::int64_t stopAt() const { return stopAt_; }
    std::int64_t maxOutput() const { return maxOutput_; }

    // Output bytes produced so far (they are the first outPos bytes of the buffer).
    std::size_t outPos() const { return outPos_; }
    std::span<const std::uint8_t> output() const { return {out_.data(), outPos_}; }
    // Hands over the whole buffer (its size is the capacity); the run is unusable afterwards.
    std::vector<std::uint8_t> takeBuffer() { return std::move(out_); }

    // Input bytes the stream used from `start`; a final partial byte counts as used.
    std::size_t consumed() const;
    // Bits of the stream read so far, from `start` (only real input bits, no fill bits).
    std::int64_t bitPosition() const;

    // Records three integers per block (header bit offset, output offset, block type).
    void recordBlocks() { recordBlocks_ = true; }
    const std::vector<std::int64_t>& blockRecords() const { return blockRecords_; }
    // Logs every match as two integers (output offset; distance | length << 16).
    void logMatches(std::size_t initialCapacity);
    std::vector<std::uint32_t> takeMatchLog();

    // Whether a table built on this thread since the last clear had an incomplete code other than
    // the single one-bit code that RFC 1951 allows. Read only by the full parse of a stream.
    static bool incompleteSeen();
    static void clearIncompleteSeen();

private:
    enum class HotResult { EndOfBlock, OutOfRoom, BadLitLen, BadDistance, TooFarBack, LogFull };

    void more(unsigned n);
    void drop(unsigned n);
    std::uint32_t takeBits(unsigned n);
    std::int32_t entry(const std::int32_t* table, std::size_t part, unsigned rootBits, const char* invalidReason);
    void stored();
    void dynamic();
    bool codes();
    HotResult hot();
    void slow();
    void ensure(std::size_t n);
    bool growFast();
    void reserveLog();
    void logMatch(std::size_t at, unsigned distance, unsigned length);

    std::span<const std::uint8_t> input_;
    std::size_t start_ = 0;
    std::int64_t maxOutput_ = 0;
    bool fixedOutput_ = false;
    std::size_t inPos_ = 0;
    std::uint64_t bitBuffer_ = 0;
    unsigned bitCount_ = 0;
    unsigned fillBits_ = 0;
    std::vector<std::uint8_t> out_;
    std::size_t outPos_ = 0;
    std::int64_t stopAt_ = kNoStop;
    bool recordBlocks_ = false;
    std::vector<std::int64_t> blockRecords_;
    bool logMatches_ = false;
    std::vector<std::uint32_t> matchLog_;
    std::size_t matchCount_ = 0;
    bool finalSeen_ = false;
    bool inBlock_ = false;
    const std::int32_t* table_ = nullptr;
    unsigned litBits_ = 0;
    unsigned distBits_ = 0;
    // A private copy of the block's table, made when a run pauses inside a dynamic block: the
    // shared per-thread table is overwritten by the next dynamic header any run decodes.
    std::vector<std::int32_t> ownTable_;
};

}  // namespace quorvel::zip
