#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::documents {

// The joined strings of a workbook are cut at this many UTF-16 code units, so that many cells
// pointing at one long string cannot blow up the result.
inline constexpr std::size_t kWorkbookTextMaxUnits = 0x800000;

// The strings of a legacy Excel workbook (BIFF8) in a compound file: the shared-string table's
// non-blank strings in table order when there is one, else the LABEL cells in record order; one
// per line, trimmed. Numbers never appear. Absent when there is no Workbook/Book stream or no
// text; never throws.
std::optional<std::u16string> extractOle2XlsText(std::string_view bytes);

struct Biff8String {
    std::u16string text;
    // Where the next string starts: after the characters, the rich-text runs and the extended data.
    std::uint64_t next = 0;
};

// One XLUnicodeRichExtendedString at `offset`; characters past the end of the data are cut. Absent
// when the header does not fit.
std::optional<Biff8String> readBiff8String(std::string_view data, std::size_t offset);

}  // namespace quorvel::documents
