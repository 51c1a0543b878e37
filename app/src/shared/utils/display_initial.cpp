#include "shared/utils/display_initial.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/stringpiece.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include <memory>

#include "shared/utils/text_trim.h"

namespace quorvel {

std::string displayInitial(std::string_view name) {
    const std::string_view trimmed = trimWhiteSpace(name);
    if (trimmed.empty()) {
        return "?";
    }
    const icu::UnicodeString text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(trimmed.data(), static_cast<std::int32_t>(trimmed.size())));
    std::int32_t end = 0;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> clusters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_SUCCESS(status) && clusters) {
        clusters->setText(text);
        end = clusters->next();
    }
    if (end <= 0 || end > text.length()) {
        // Without break data the first code point is the best available answer.
        end = U16_IS_LEAD(text.charAt(0)) && text.length() > 1 ? 2 : 1;
    }
    icu::UnicodeString initial(text, 0, end);
    initial.toUpper(icu::Locale::getRoot());
    std::string out;
    initial.toUTF8String(out);
    return out;
}

}  // namespace quorvel
