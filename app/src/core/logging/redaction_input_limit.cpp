#include "core/logging/redaction_input_limit.h"

#include "regex/utf16.h"
#include "text/white_space.h"

namespace quorvel {

using text::isUnicodeWhiteSpace;

std::u16string_view limitRedactionInput(std::u16string_view text) {
    if (text.size() <= kMaxRedactionInputUnits) {
        return text;
    }
    const std::u16string_view cut = regex::truncateUtf16(text, kMaxRedactionInputUnits);
    for (std::size_t end = cut.size(); end > 0; --end) {
        if (isUnicodeWhiteSpace(cut[end - 1])) {
            return cut.substr(0, end);
        }
    }
    return cut;
}

}  // namespace quorvel
