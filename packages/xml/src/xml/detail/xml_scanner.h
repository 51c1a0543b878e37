#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "xml/detail/xml_chars.h"
#include "xml/xml_error.h"
#include "xml/xml_raw_attribute.h"

namespace quorvel::xml::detail {

// Continues a name scan at `p`, where a multi-byte character stands; `start` is where the name
// began. Input must be well-formed UTF-8.
std::size_t scanNameFrom(std::string_view input, std::size_t start, std::size_t p);

// The position after the name that starts at `p`, or `p` itself when no name starts there.
// ASCII names stay in this loop; the first multi-byte character hands over to scanNameFrom.
inline std::size_t scanName(std::string_view input, std::size_t p) {
    const char* const s = input.data();
    const std::size_t n = input.size();
    if (p >= n) {
        return p;
    }
    const std::uint8_t first = byteClass(s[p]);
    if ((first & kNameStart) == 0) {
        return (first & kNonAscii) != 0 ? scanNameFrom(input, p, p) : p;
    }
    std::size_t q = p + 1;
    while (q < n && (byteClass(s[q]) & kNameChar) != 0) {
        ++q;
    }
    return q < n && (byteClass(s[q]) & kNonAscii) != 0 ? scanNameFrom(input, p, q) : q;
}

inline std::size_t skipSpace(std::string_view input, std::size_t p) {
    while (p < input.size() && isXmlSpace(input[p])) {
        ++p;
    }
    return p;
}

struct AttributeScan {
    std::size_t end = 0;  // position of the "/", ">" or "?" that ends the list
    XmlError error;
};

// Reads the attributes of a start tag or declaration from right after its name into `out`
// (appended, values undecoded). Each attribute must follow white space; values are quoted and
// may hold any character but their quote.
AttributeScan scanAttributes(std::string_view input, std::size_t p, std::vector<XmlRawAttribute>& out);

}  // namespace quorvel::xml::detail
