#include "xml/detail/xml_scanner.h"

#include "xml/detail/utf8.h"
#include "xml/xml_limits.h"

namespace quorvel::xml::detail {

std::size_t scanNameFrom(std::string_view input, std::size_t start, std::size_t p) {
    const char* const end = input.data() + input.size();
    while (p < input.size()) {
        const bool first = p == start;
        const std::uint8_t cls = byteClass(input[p]);
        if ((cls & kNonAscii) == 0) {
            if ((cls & (first ? kNameStart : kNameChar)) == 0) {
                break;
            }
            ++p;
            continue;
        }
        const char* q = input.data() + p;
        const char32_t c = decodeUtf8(q, end);
        if (!(first ? isNameStartCodePoint(c) : isNameCodePoint(c))) {
            break;
        }
        p = static_cast<std::size_t>(q - input.data());
    }
    return p;
}

AttributeScan scanAttributes(std::string_view input, std::size_t p, std::vector<XmlRawAttribute>& out) {
    const std::size_t end = input.size();
    std::size_t count = 0;
    for (;;) {
        const std::size_t q = skipSpace(input, p);
        if (q >= end) {
            return {q, {XmlErrorCode::unexpectedEnd, q}};
        }
        const char c = input[q];
        if (c == '/' || c == '>' || c == '?') {
            return {q, {}};
        }
        if (q == p) {
            return {q, {XmlErrorCode::expectedWhitespace, q}};
        }
        const std::size_t nameEnd = scanName(input, q);
        if (nameEnd == q) {
            return {q, {XmlErrorCode::expectedName, q}};
        }
        std::size_t r = skipSpace(input, nameEnd);
        if (r >= end) {
            return {r, {XmlErrorCode::unexpectedEnd, r}};
        }
        if (input[r] != '=') {
            return {r, {XmlErrorCode::expectedEquals, r}};
        }
        r = skipSpace(input, r + 1);
        if (r >= end) {
            return {r, {XmlErrorCode::unexpectedEnd, r}};
        }
        const char quote = input[r];
        if (quote != '"' && quote != '\'') {
            return {r, {XmlErrorCode::expectedQuote, r}};
        }
        // Values in office parts are short: a plain loop beats a memchr call.
        std::size_t closeAt = r + 1;
        while (closeAt < end && input[closeAt] != quote) {
            ++closeAt;
        }
        if (closeAt >= end) {
            return {r, {XmlErrorCode::unterminatedAttributeValue, r}};
        }
        if (++count > kMaxXmlAttributes) {
            return {q, {XmlErrorCode::tooManyAttributes, q}};
        }
        out.push_back({input.substr(q, nameEnd - q), input.substr(r + 1, closeAt - r - 1),
                       quote == '"' ? XmlQuote::doubleQuote : XmlQuote::singleQuote});
        p = closeAt + 1;
    }
}

}  // namespace quorvel::xml::detail
