#include "features/search/data/keyword_amount.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace quorvel::search {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "^\d{1,3}(,\d{3})+$"
bool isThousandsGrouped(std::string_view text) {
    const std::size_t firstComma = text.find(',');
    if (firstComma == std::string_view::npos || firstComma == 0 || firstComma > 3) {
        return false;
    }
    if (!std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(firstComma), isDigit)) {
        return false;
    }
    std::string_view rest = text.substr(firstComma);
    while (!rest.empty()) {
        if (rest.size() < 4 || rest[0] != ',' || !isDigit(rest[1]) || !isDigit(rest[2]) || !isDigit(rest[3])) {
            return false;
        }
        rest.remove_prefix(4);
    }
    return true;
}

std::string withoutChar(std::string_view text, char dropped) {
    std::string out;
    for (const char c : text) {
        if (c != dropped) {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace

std::string KeywordAmount::normalizeText(std::string_view text) {
    std::string kept;
    for (const char c : text) {
        if (isDigit(c) || c == '.' || c == ',') {
            kept.push_back(c);
        }
    }
    const std::size_t firstComma = kept.find(',');
    if (firstComma != std::string::npos && kept.find('.', firstComma) == std::string::npos) {
        if (kept.find('.') == std::string::npos && isThousandsGrouped(kept)) {
            return withoutChar(kept, ',');
        }
        std::string decimal = withoutChar(kept, '.');
        std::replace(decimal.begin(), decimal.end(), ',', '.');
        return decimal;
    }
    return withoutChar(kept, ',');
}

std::optional<double> KeywordAmount::parseText(std::string_view text) {
    const std::string normalized = normalizeText(text);
    if (std::count(normalized.begin(), normalized.end(), '.') > 1 ||
        std::none_of(normalized.begin(), normalized.end(), isDigit)) {
        return std::nullopt;
    }
    double value = 0;
    const char* end = normalized.data() + normalized.size();
    const auto [stop, error] = std::from_chars(normalized.data(), end, value, std::chars_format::fixed);
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> KeywordAmount::ofData(const documents::DocumentMap& extractedData) {
    for (const std::string_view key : kKeys) {
        const auto found = extractedData.find(std::string(key));
        if (found == extractedData.end()) {
            continue;
        }
        const nlohmann::json& value = found->second;
        if (value.is_number()) {
            return value.get<double>();
        }
        if (value.is_string()) {
            if (const std::optional<double> parsed = parseText(value.get_ref<const std::string&>())) {
                return parsed;
            }
        }
    }
    return std::nullopt;
}

std::optional<double> KeywordAmount::ofDocument(const documents::Document& document) {
    return document.extractedData ? ofData(*document.extractedData) : std::nullopt;
}

}  // namespace quorvel::search
