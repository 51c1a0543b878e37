#include "features/search/data/query_amount_rules.h"

#include <cmath>
#include <cstdlib>

#include "regex/regex.h"

namespace quorvel::search {
namespace {

constexpr regex::RegexFlags kIgnoreCase{.caseInsensitive = true};

std::optional<regex::RegexMatch> firstMatch(const regex::Regex& pattern, std::u16string_view text) {
    try {
        return pattern.firstMatch(text);
    } catch (const regex::RegexLimitError&) {
        return std::nullopt;
    }
}

}  // namespace

std::optional<double> readQueryNumber(std::u16string_view text) {
    std::string plain;
    bool point = false;
    bool digit = false;
    for (const char16_t unit : text) {
        if (unit == u',') {
            continue;
        }
        if (unit == u'.') {
            if (point) {
                return std::nullopt;
            }
            point = true;
        } else if (unit >= u'0' && unit <= u'9') {
            digit = true;
        } else {
            return std::nullopt;
        }
        plain += static_cast<char>(unit);
    }
    if (!digit) {
        return std::nullopt;
    }
    const double value = std::strtod(plain.c_str(), nullptr);
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<QueryAmountMatch> extractQueryAmountRange(std::u16string_view text) {
    static const regex::Regex over(R"((?:over|above|more than|greater than|>)\s*[\$€£]?\s*([\d,.]+))", kIgnoreCase);
    static const regex::Regex under(R"((?:under|below|less than|<)\s*[\$€£]?\s*([\d,.]+))", kIgnoreCase);
    static const regex::Regex between(R"(between\s*[\$€£]?\s*([\d,.]+)\s*(?:and|-)\s*[\$€£]?\s*([\d,.]+))",
                                      kIgnoreCase);
    if (const auto match = firstMatch(over, text)) {
        if (const auto min = readQueryNumber(match->group16(1))) {
            return QueryAmountMatch{{.min = min}, match->group16(0)};
        }
    }
    if (const auto match = firstMatch(under, text)) {
        if (const auto max = readQueryNumber(match->group16(1))) {
            return QueryAmountMatch{{.max = max}, match->group16(0)};
        }
    }
    if (const auto match = firstMatch(between, text)) {
        const auto min = readQueryNumber(match->group16(1));
        const auto max = readQueryNumber(match->group16(2));
        if (min && max) {
            return QueryAmountMatch{{.min = min, .max = max}, match->group16(0)};
        }
    }
    return std::nullopt;
}

}  // namespace quorvel::search
