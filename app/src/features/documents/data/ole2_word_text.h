#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::documents {

// The Word text is capped at this many UTF-16 code units (exactly in reading mode; in plain mode
// the cap is tested before each piece).
inline constexpr std::size_t kWordTextMaxUnits = 0x800000;
// A piece of more characters than this is ignored as corrupt.
inline constexpr long long kWordMaxPieceChars = 1'000'000;

// The main text of a legacy Word document (MS-DOC piece table) in a compound file, as UTF-16.
// Plain mode keeps field instructions and drops only the field and cell marks; reading mode
// (forReading) resolves them with readableWordText. Absent on any structural problem (not a
// compound file, no WordDocument stream, wrong identifier, encrypted, short FIB, CLX out of range);
// never throws.
std::optional<std::u16string> extractOle2WordText(std::string_view bytes, bool forReading = false);

// Text with Word's control characters made readable: field instructions dropped and field results
// kept, cell marks as tabs and row ends as line breaks, paragraph and page marks as line breaks,
// no more than one blank line in a row, trimmed.
std::u16string readableWordText(std::u16string_view text);

}  // namespace quorvel::documents
