#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/ai/ai_gateway_types.h"

namespace quorvel::ai {

// A local, deterministic text embedding by feature hashing: the case-folded words of the text
// and its adjacent word pairs are hashed into a fixed number of signed buckets and the vector is
// scaled to length 1. Texts sharing words get similar vectors; the same text always gets the
// same vector. A text without words gives the zero vector.
class HashedTextEmbedding {
public:
    static constexpr std::size_t kDimension = 256;
    // A word pair counts half as much as a word.
    static constexpr double kPairWeight = 0.5;
    // Only this much of a text is read (bytes), so a huge text costs no more than this.
    static constexpr std::size_t kMaxTextBytes = 64 * 1024;

    static AiEmbedding embed(std::string_view text);

    // The text's words: maximal runs of letters and digits (other characters separate them),
    // case-folded; a broken UTF-8 sequence separates words too.
    static std::vector<std::string> words(std::string_view text);
};

}  // namespace quorvel::ai
