#include "zip/inflate.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "zip/errors.h"
#include "zip/inflater.h"

namespace quorvel::zip {
namespace {

// Below this size a result is always returned as an exact copy.
constexpr std::size_t kViewMinimum = 1048576;
// A larger result keeps its buffer when at most this many bytes of it are unused.
constexpr std::size_t kViewMaxWaste = 4362;
// Free match-log integers beyond one per 8 output bytes.
constexpr std::size_t kMatchLogExtra = 2048;

std::vector<std::uint8_t> trimmed(std::vector<std::uint8_t> buffer, std::size_t length) {
    if (buffer.size() == length) {
        return buffer;
    }
    if (length < kViewMinimum || buffer.size() - length > kViewMaxWaste) {
        return {buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(length)};
    }
    buffer.resize(length);
    return buffer;
}

[[noreturn]] void throwTooBig(std::int64_t maxOutput) {
    throw ZipLimitException("stream inflates past " + std::to_string(maxOutput) + " bytes");
}

InflatedData decode(Inflater& inflater, std::int64_t maxOutput) {
    try {
        inflater.run();
    } catch (const Inflater::TooBig&) {
        throwTooBig(maxOutput);
    } catch (const Inflater::Truncated&) {
        throw ZipFormatException("truncated DEFLATE stream");
    } catch (const Inflater::Corrupt& corrupt) {
        throw ZipFormatException(std::string("corrupt DEFLATE stream: ") + corrupt.reason);
    }
    // The hot loop can pass the cap by up to one match inside its margin.
    if (static_cast<std::int64_t>(inflater.outPos()) > maxOutput) {
        throwTooBig(maxOutput);
    }
    InflatedData result;
    result.consumed = inflater.consumed();
    const std::size_t length = inflater.outPos();
    result.bytes = trimmed(inflater.takeBuffer(), length);
    return result;
}

}  // namespace

InflatedData inflateRawPrefix(std::span<const std::uint8_t> bytes, std::int64_t maxOutput, std::size_t start,
                              std::optional<std::int64_t> sizeHint) {
    if (maxOutput < 0) {
        throw std::invalid_argument("maxOutput");
    }
    if (start > bytes.size()) {
        throw std::out_of_range("start");
    }
    Inflater inflater(bytes, start, maxOutput, sizeHint);
    return decode(inflater, maxOutput);
}

InflatedData inflateRawPrefixInto(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t> into,
                                  std::int64_t maxOutput) {
    if (maxOutput < 0) {
        throw std::invalid_argument("maxOutput");
    }
    if (static_cast<std::int64_t>(into.size()) < maxOutput) {
        throw std::invalid_argument("into");
    }
    Inflater inflater(bytes, 0, maxOutput, std::nullopt, std::move(into));
    return decode(inflater, maxOutput);
}

std::optional<DeflateBlocks> inflateRawBlocks(std::span<const std::uint8_t> bytes, std::int64_t expectedSize) {
    if (expectedSize < 0) {
        return std::nullopt;
    }
    try {
        const auto size = static_cast<std::size_t>(expectedSize);
        Inflater::clearIncompleteSeen();
        Inflater inflater(bytes, 0, expectedSize, std::nullopt, std::vector<std::uint8_t>(size));
        inflater.recordBlocks();
        inflater.logMatches(size / 8 + kMatchLogExtra);
        if (!inflater.run() || inflater.outPos() != size || inflater.consumed() != bytes.size()) {
            return std::nullopt;
        }
        DeflateBlocks result;
        result.endBit = inflater.bitPosition();
        result.strict = !Inflater::incompleteSeen();
        result.blocks = inflater.blockRecords();
        result.matches = inflater.takeMatchLog();
        result.bytes = inflater.takeBuffer();
        result.bytes.resize(size);
        return result;
    } catch (...) {
        // Any failure, including running out of memory, means "cannot reuse this stream".
        return std::nullopt;
    }
}

}  // namespace quorvel::zip
