#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace quorvel::file_types {

// Finds a byte sequence in data that arrives in chunks, so a needle split across two chunks
// is still found. Keeps only how much of the needle the last bytes matched.
class StreamedNeedle {
public:
    // `needle` must not be empty and must outlive the matcher.
    explicit StreamedNeedle(std::string_view needle);

    // Takes one byte; true when it completes the needle. Matching starts over afterwards.
    bool push(std::uint8_t byte);
    void reset() { matched_ = 0; }

private:
    std::string_view needle_;
    std::vector<std::size_t> fallback_;  // longest proper border of each needle prefix
    std::size_t matched_ = 0;
};

}  // namespace quorvel::file_types
