#include "features/documents/data/plain_text_units.h"

#include "text/white_space.h"

namespace quorvel::documents {

namespace {

bool isSpace(char16_t unit) { return text::isUnicodeWhiteSpace(unit); }

}  // namespace

std::u16string_view trimLeadingUnits(std::u16string_view text) {
    std::size_t begin = 0;
    while (begin < text.size() && isSpace(text[begin])) {
        ++begin;
    }
    return text.substr(begin);
}

std::u16string_view trimUnits(std::u16string_view text) {
    text = trimLeadingUnits(text);
    std::size_t end = text.size();
    while (end > 0 && isSpace(text[end - 1])) {
        --end;
    }
    return text.substr(0, end);
}

std::u16string collapseBlankLines(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t run = 0;
    for (const char16_t unit : text) {
        if (unit == u'\n') {
            ++run;
            if (run <= 2) {
                out.push_back(unit);
            }
        } else {
            run = 0;
            out.push_back(unit);
        }
    }
    return out;
}

bool hasNonWhiteSpace(std::u16string_view text) {
    for (const char16_t unit : text) {
        if (!isSpace(unit)) {
            return true;
        }
    }
    return false;
}

}  // namespace quorvel::documents
