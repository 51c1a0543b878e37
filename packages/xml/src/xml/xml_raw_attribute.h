#pragma once

#include <cstdint>
#include <string_view>

namespace quorvel::xml {

enum class XmlQuote : std::uint8_t { doubleQuote, singleQuote };

// An attribute as it stands in the input: views of its qualified name and of the text between
// the quotes, not yet decoded (decodeXmlText gives the value).
struct XmlRawAttribute {
    std::string_view name;
    std::string_view rawValue;
    XmlQuote quote = XmlQuote::doubleQuote;
};

}  // namespace quorvel::xml
