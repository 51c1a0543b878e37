#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::documents {

// How much of a decoded text the binary test looks at, in UTF-16 code units: enough to judge a
// file, cheap for a large one.
inline constexpr std::size_t kPlainTextSampleUnits = 2000;
// A sample with more control characters than this share of its length is binary.
inline constexpr double kPlainTextMaxControlShare = 0.3;

// Bytes that are neither a ZIP package nor a compound file, read as text: decoded as UTF-8
// (malformed sequences become U+FFFD), refused when the sample looks binary, stripped of RTF
// markup when it starts with "{\rtf" (after leading white space), trimmed. Absent when refused or
// when a non-RTF text is empty (an RTF text may come back empty); never throws. UTF-8 result.
std::optional<std::string> extractPlainText(std::string_view bytes);

}  // namespace quorvel::documents
