#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::documents {

// The text of a presentation is cut at this many UTF-16 code units.
inline constexpr std::size_t kPresentationTextMaxUnits = 0x800000;
// Records are walked at most this many containers deep; deeper ones are passed over.
inline constexpr int kPresentationMaxDepth = 16;

// The slide text of a legacy PowerPoint file (the "PowerPoint Document" stream of a compound
// file): the text atoms (UTF-16 characters or Windows-1252 bytes) in stream order, one per line,
// with the atoms' own paragraph breaks as line breaks. Absent when there is no such stream or no
// text; never throws.
std::optional<std::u16string> extractOle2PptText(std::string_view bytes);

}  // namespace quorvel::documents
