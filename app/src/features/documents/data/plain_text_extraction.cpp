#include "features/documents/data/plain_text_extraction.h"

#include <algorithm>
#include <exception>

#include "features/documents/data/plain_text_units.h"
#include "features/documents/data/rtf_text_extraction.h"
#include "regex/utf16.h"

namespace quorvel::documents {

namespace {

// Control characters that text files do not hold; tab, line feed, carriage return and DEL are
// allowed.
bool isBinaryControl(char16_t unit) { return unit <= 8 || unit == 11 || unit == 12 || (unit >= 14 && unit <= 31); }

bool looksBinary(std::u16string_view text) {
    const std::u16string_view sample = text.substr(0, std::min(text.size(), kPlainTextSampleUnits));
    const auto controls = std::count_if(sample.begin(), sample.end(), isBinaryControl);
    return static_cast<double>(controls) > kPlainTextMaxControlShare * static_cast<double>(sample.size());
}

}  // namespace

std::optional<std::string> extractPlainText(std::string_view bytes) {
    try {
        const std::u16string text = regex::toUtf16(bytes);
        if (looksBinary(text)) {
            return std::nullopt;
        }
        if (trimLeadingUnits(text).starts_with(u"{\\rtf")) {
            std::u16string plain = extractRtfText(text);
            return regex::toUtf8(plain);
        }
        const std::u16string_view trimmed = trimUnits(text);
        if (trimmed.empty()) {
            return std::nullopt;
        }
        return regex::toUtf8(trimmed);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace quorvel::documents
