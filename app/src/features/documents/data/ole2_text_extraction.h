#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::documents {

// Runs of printable bytes shorter than this (or equal) are not scraped by the fallback.
inline constexpr std::size_t kOle2FallbackMinRun = 20;

// The text of a compound file (legacy .doc, .xls or .ppt): the Word piece-table text in plain
// mode, else the workbook's strings, else the slide text, else the printable runs of the raw
// bytes. Absent when none of them yields text; never throws. UTF-8.
std::optional<std::string> extractOleText(std::string_view bytes);

// Legacy Word text for display: the Word reader in reading mode (fields resolved to their shown
// result, table cells as tabs and rows as lines). Absent on any failure; never throws.
std::optional<std::string> legacyWordText(std::string_view bytes);

// Printable runs of more than kOle2FallbackMinRun characters that the line filter keeps, one per
// line (bytes 0x80 and above read as Windows-1252). Absent when none.
std::optional<std::string> extractOleTextFallback(std::string_view bytes);

}  // namespace quorvel::documents
