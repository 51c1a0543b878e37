#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cos/cos_object.h"
#include "cos/pdf_text.h"

namespace quorvel::pdf {

// PdfText in terms of string objects.
class PdfTextString {
public:
    // A literal string object holding PdfText::encode(text).
    static CosString encode(std::string_view text) { return CosString{PdfText::encode(text), false}; }
    // The text of a string object; none for other objects.
    static std::optional<std::string> decode(const CosObject& object) {
        if (const auto* s = object.getIf<CosString>()) {
            return PdfText::decode(*s);
        }
        return std::nullopt;
    }
    static std::string decodeBytes(std::span<const std::uint8_t> bytes) { return PdfText::decodeBytes(bytes); }
};

}  // namespace quorvel::pdf
