#include "xml/xml_entities.h"

#include "xml/detail/utf8.h"

namespace quorvel::xml {

namespace {

bool isReferenceChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '#';
}

int digitValue(char c, int base) {
    int value = 99;
    if (c >= '0' && c <= '9') {
        value = c - '0';
    } else if (c >= 'a' && c <= 'f') {
        value = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
        value = c - 'A' + 10;
    }
    return value < base ? value : -1;
}

// The character of a reference's name (between "&" and ";"), appended; false when the name
// is not one the decoder knows.
bool appendReference(std::string& out, std::string_view name) {
    if (name.size() >= 2 && name[0] == '#') {
        int base = 10;
        std::string_view digits = name.substr(1);
        if (digits[0] == 'x' || digits[0] == 'X') {
            base = 16;
            digits = digits.substr(1);
        }
        if (digits.empty()) {
            return false;
        }
        char32_t value = 0;
        for (char c : digits) {
            const int digit = digitValue(c, base);
            if (digit < 0) {
                return false;
            }
            value = value * static_cast<char32_t>(base) + static_cast<char32_t>(digit);
            if (value > 0x10FFFF) {
                return false;
            }
        }
        if (value == 0 || (value >= 0xD800 && value <= 0xDFFF)) {
            return false;
        }
        detail::appendUtf8(out, value);
        return true;
    }
    if (name == "amp") {
        out.push_back('&');
    } else if (name == "lt") {
        out.push_back('<');
    } else if (name == "gt") {
        out.push_back('>');
    } else if (name == "quot") {
        out.push_back('"');
    } else if (name == "apos") {
        out.push_back('\'');
    } else {
        return false;
    }
    return true;
}

}  // namespace

void appendDecodedXmlText(std::string& out, std::string_view raw) {
    std::size_t p = 0;
    for (;;) {
        const std::size_t amp = raw.find('&', p);
        if (amp == std::string_view::npos) {
            out.append(raw.substr(p));
            return;
        }
        out.append(raw.substr(p, amp - p));
        // A reference is made of letters, digits and "#" only, so the search for its ";" stops
        // at the first other character and the whole decode stays linear.
        std::size_t q = amp + 1;
        while (q < raw.size() && isReferenceChar(raw[q])) {
            ++q;
        }
        if (q < raw.size() && raw[q] == ';' && appendReference(out, raw.substr(amp + 1, q - amp - 1))) {
            p = q + 1;
        } else {
            out.push_back('&');
            p = amp + 1;
        }
    }
}

std::string decodeXmlText(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    appendDecodedXmlText(out, raw);
    return out;
}

}  // namespace quorvel::xml
