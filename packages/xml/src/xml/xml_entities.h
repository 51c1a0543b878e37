#pragma once

#include <string>
#include <string_view>

namespace quorvel::xml {

// Decodes text or an attribute value as read: the five predefined entities (amp, apos, gt, lt,
// quot) and decimal or hexadecimal character references up to U+10FFFF. Nothing else expands:
// any other "&" sequence (an unknown name, no ";", a reference to U+0000, a surrogate or a value
// past U+10FFFF) stays in the text as written. There are no user-defined entities, so outside
// input can never make the text grow beyond its own length.
std::string decodeXmlText(std::string_view raw);

// The same, appended to `out`.
void appendDecodedXmlText(std::string& out, std::string_view raw);

}  // namespace quorvel::xml
