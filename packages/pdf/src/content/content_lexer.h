#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cos/cos_object.h"

namespace quorvel::pdf {

// The dictionary and raw samples of an inline image (BI ... ID <data> EI). Keys are kept as
// written, abbreviations included.
struct InlineImage {
    CosDict dict;
    Bytes data;  // from just after the white space that follows ID to just before the white space before EI
};

// One operator of a content stream with the operands before it.
struct ContentOp {
    std::string op;                   // "q", "cm", "Tj", "BI", ...
    std::vector<CosObject> operands;  // direct objects; none for BI
    std::size_t start = 0;            // where the first operand begins, else the operator's offset
    std::size_t opOffset = 0;         // where the operator itself begins
    std::size_t end = 0;              // just after the operator (after EI for an inline image)
    std::optional<InlineImage> inlineImage;  // set for BI only
};

// Splits content stream bytes into operators. Comments are skipped. Lenient where content in the
// wild is sloppy: an operand that cannot be parsed (or a stray delimiter) drops the operands
// gathered so far and lexing goes on after it; operands left at the end are dropped. Throws
// CosFormatException for an inline image without ID or EI and when a limit below is passed.
class ContentLexer {
public:
    // Operators in one stream.
    static constexpr std::size_t kMaxOperations = 4'000'000;
    // Operands gathered before one operator.
    static constexpr std::size_t kMaxOperands = 4096;
    // Entries of one inline image dictionary.
    static constexpr std::size_t kMaxInlineImageEntries = 256;

    static std::vector<ContentOp> parse(std::span<const std::uint8_t> bytes);
};

}  // namespace quorvel::pdf
