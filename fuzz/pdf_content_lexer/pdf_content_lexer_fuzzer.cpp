// Feeds arbitrary bytes to the content lexer. Malformed input may only raise CosFormatException.
// Operators must come in order without overlapping, with offsets inside the input, a non-empty
// operator text that matches the bytes at its offset, and no reference among the operands.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "content/content_lexer.h"
#include "cos/pdf_errors.h"

namespace {

using quorvel::pdf::ContentLexer;
using quorvel::pdf::ContentOp;
using quorvel::pdf::CosFormatException;
using quorvel::pdf::CosObject;

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool holdsReference(const CosObject& object, int depth) {
    if (depth > 600) {
        return false;
    }
    if (object.isRef()) {
        return true;
    }
    if (const auto* a = object.getIf<quorvel::pdf::CosArray>()) {
        for (const auto& item : *a) {
            if (holdsReference(item, depth + 1)) return true;
        }
    } else if (const auto* d = object.getIf<quorvel::pdf::CosDict>()) {
        for (const auto& entry : *d) {
            if (holdsReference(entry.second, depth + 1)) return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    try {
        const auto ops = ContentLexer::parse(bytes);
        std::size_t previousEnd = 0;
        for (const ContentOp& op : ops) {
            check(!op.op.empty());
            check(previousEnd <= op.start && op.start <= op.opOffset && op.opOffset < op.end && op.end <= size);
            check(op.op == "BI" || op.end - op.opOffset == op.op.size());
            const std::size_t shown = op.op == "BI" ? 2 : op.op.size();
            check(op.opOffset + shown <= size &&
                  std::equal(op.op.begin(), op.op.begin() + static_cast<std::ptrdiff_t>(shown),
                             bytes.begin() + static_cast<std::ptrdiff_t>(op.opOffset),
                             [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; }));
            check(op.inlineImage.has_value() == (op.op == "BI"));
            check(op.operands.size() <= ContentLexer::kMaxOperands);
            for (const CosObject& operand : op.operands) {
                check(!holdsReference(operand, 0));
            }
            previousEnd = op.end;
        }
    } catch (const CosFormatException&) {
    }
    return 0;
}
