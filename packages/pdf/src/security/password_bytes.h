#pragma once

#include <optional>
#include <string_view>

#include "security/crypto_bytes.h"

namespace quorvel::pdf {

// A UTF-8 password as the one-byte PDFDocEncoding text revisions 2 to 4 hash: Latin-1 characters
// as themselves, the typographic characters of bytes 0x18-0x1F and 0x80-0xA0 mapped to their
// codes. None when the text is not valid UTF-8 or has a character without a code.
std::optional<Bytes> pdfDocPasswordBytes(std::string_view utf8);

}  // namespace quorvel::pdf
