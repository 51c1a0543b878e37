#include "core/text/arabic_matching.h"

#include <algorithm>

#include "regex/utf16.h"

namespace quorvel::text {

namespace {

// Arabic marks and Quranic annotation signs, and tatweel.
bool isDropped(char16_t unit) {
    return (unit >= 0x0610 && unit <= 0x061A) || unit == 0x0640 || (unit >= 0x064B && unit <= 0x065F) ||
           unit == 0x0670 || (unit >= 0x06D6 && unit <= 0x06DC) || (unit >= 0x06DF && unit <= 0x06E4) ||
           unit == 0x06E7 || unit == 0x06E8 || (unit >= 0x06EA && unit <= 0x06ED) ||
           (unit >= 0x08D3 && unit <= 0x08E1) || (unit >= 0x08E3 && unit <= 0x08FF);
}

char16_t unified(char16_t unit) {
    switch (unit) {
        case 0x0622:
        case 0x0623:
        case 0x0625:
        case 0x0671:
            return 0x0627;
        case 0x0649:
        case 0x06CC:
            return 0x064A;
        case 0x06A9:
            return 0x0643;
        default:
            return unit;
    }
}

}  // namespace

MatchingText matchingText(std::u16string_view text) {
    const bool changes =
        std::any_of(text.begin(), text.end(), [](char16_t unit) { return isDropped(unit) || unified(unit) != unit; });
    if (!changes) {
        return {std::u16string(text), std::nullopt, std::nullopt};
    }
    MatchingText out;
    std::vector<std::size_t> starts;
    std::vector<std::size_t> ends;
    starts.reserve(text.size());
    ends.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (isDropped(unit)) {
            if (!ends.empty()) {
                ends.back() = i + 1;
            }
            continue;
        }
        out.text += unified(unit);
        starts.push_back(i);
        ends.push_back(i + 1);
    }
    out.starts = std::move(starts);
    out.ends = std::move(ends);
    return out;
}

std::u16string matchingKey(std::u16string_view text) {
    return matchingText(text).text;
}

std::string matchingKey(std::string_view text) {
    return regex::toUtf8(matchingKey(std::u16string_view(regex::toUtf16(text))));
}

}  // namespace quorvel::text
