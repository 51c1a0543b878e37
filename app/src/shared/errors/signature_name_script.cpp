#include "shared/errors/signature_name_script.h"

#include <cstdio>
#include <string>

#include "regex/regex.h"
#include "regex/utf16.h"

namespace quorvel {

namespace {

const regex::Regex& visibleCharacter() {
    static const regex::Regex pattern(R"(^[\p{L}\p{N}\p{P}\p{S}])", regex::RegexFlags{.unicode = true});
    return pattern;
}

char32_t firstCodePoint(std::u16string_view text) {
    if (text.empty()) {
        return 0;
    }
    if (text.size() >= 2 && regex::isHighSurrogate(text[0]) && regex::isLowSurrogate(text[1])) {
        return 0x10000 + ((static_cast<char32_t>(text[0]) - 0xD800) << 10) + (static_cast<char32_t>(text[1]) - 0xDC00);
    }
    return text[0];
}

std::string describeOne(const std::string& character) {
    const std::u16string wide = regex::toUtf16(character);
    bool visible = false;
    try {
        visible = visibleCharacter().matches(wide);
    } catch (const regex::RegexLimitError&) {
        visible = false;
    }
    if (visible) {
        return character;
    }
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(firstCodePoint(wide)));
    return hex;
}

}  // namespace

std::string SignatureNameScript::describe(const std::vector<std::string>& characters) {
    std::string text;
    for (std::size_t i = 0; i < characters.size() && i < kDescribedCharacters; ++i) {
        if (i > 0) {
            text += ' ';
        }
        text += describeOne(characters[i]);
    }
    if (characters.size() > kDescribedCharacters) {
        text += " …";
    }
    return text;
}

}  // namespace quorvel
