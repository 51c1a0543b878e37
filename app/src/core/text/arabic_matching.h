#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::text {

// Arabic text folded for matching, with the way back to the source.
struct MatchingText {
    // Diacritics, Quranic signs and tatweel dropped; alef, yeh and kaf variants unified.
    std::u16string text;
    // Present only when folding changed something; then, for each unit of `text`, the
    // source offset where it starts and the one where it ends (the end covers the marks
    // dropped after it). Absent: offsets map one to one. UTF-16 code units.
    std::optional<std::vector<std::size_t>> starts;
    std::optional<std::vector<std::size_t>> ends;

    bool operator==(const MatchingText&) const = default;
};

MatchingText matchingText(std::u16string_view text);

// The folded text of matchingText alone.
std::u16string matchingKey(std::u16string_view text);
std::string matchingKey(std::string_view text);

}  // namespace quorvel::text
