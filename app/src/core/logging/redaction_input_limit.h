#pragma once

#include <cstddef>
#include <string_view>

namespace quorvel {

// Longest text (UTF-16 code units) that redaction and crash scrubbing examine. Some of their
// patterns take time quadratic in the length of one long run of path or scheme characters
// (every start inside the run scans to its end), so a hostile text of 64K units would take
// seconds; at this length the worst case stays well under 100 ms. The result is cut to 500 units
// anyway, and redaction rarely shrinks a text by more than a few times.
inline constexpr std::size_t kMaxRedactionInputUnits = 4096;

// The part of `text` that redaction examines: all of it when short enough, otherwise the
// first kMaxRedactionInputUnits units cut back to just after the last white space, so that
// a token or key cut in half (which its pattern would no longer recognise) is dropped
// rather than partly kept.
std::u16string_view limitRedactionInput(std::u16string_view text);

}  // namespace quorvel
