#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "features/documents/domain/document.h"

namespace quorvel::search {

// The money amount of a document as the keyword index and the search ranking read it.
struct KeywordAmount {
    // The keys of "extractedData" looked at, in this order.
    static constexpr std::array<std::string_view, 5> kKeys = {"total", "amount", "Total", "Amount", "grand_total"};

    // Keeps digits, "." and ","; then tells thousands separators from a decimal comma:
    // "1,234,567" gives "1234567", "1.234,56" gives "1234.56", "12,5" gives "12.5",
    // "1,234.50" gives "1234.50".
    static std::string normalizeText(std::string_view text);

    // The normalized text read as a real: digits with at most one ".", at least one digit.
    static std::optional<double> parseText(std::string_view text);

    // The first key holding a number, or a text that reads as a real once normalized; nothing
    // when no key does (other values are passed over).
    static std::optional<double> ofData(const documents::DocumentMap& extractedData);
    static std::optional<double> ofDocument(const documents::Document& document);
};

}  // namespace quorvel::search
