#include "shared/utils/ai_fabrication_guard.h"

#include <set>

#include "regex/regex.h"
#include "regex/utf16.h"
#include "shared/utils/ai_placeholders.h"

namespace quorvel {
namespace {

constexpr std::string_view kInstruction =
    "IMPORTANT: Use only facts, employers, dates, and numbers that literally appear in the source text below. "
    "Never invent, estimate, or round a number, percentage, employer name, or date. If a metric would "
    "strengthen a sentence but is not stated in the source, write the placeholder [add metric] instead of a "
    "specific number.";
constexpr std::string_view kMetricMarker = "[add metric]";

const regex::Regex& numberPattern() {
    static const regex::Regex pattern(AiFabricationGuard::kNumberPattern);
    return pattern;
}

// The ASCII digit of a digit from one of the recognised scripts, else nothing.
std::optional<char16_t> asciiDigit(char16_t unit) {
    for (const char16_t zero : {u'\u0660', u'\u06F0', u'\u0966', u'\uFF10'}) {
        if (unit >= zero && unit <= zero + 9) {
            return static_cast<char16_t>(u'0' + (unit - zero));
        }
    }
    return std::nullopt;
}

std::u16string canonical16(std::u16string_view number) {
    std::u16string out;
    out.reserve(number.size());
    for (const char16_t unit : number) {
        if (const auto digit = asciiDigit(unit)) {
            out += *digit;
        } else if (unit == u' ' || unit == u'\u00A0' || unit == u'\u202F') {
            continue;
        } else if (unit == u',' || unit == u'\u066B') {
            out += u'.';
        } else if (unit == u'\u066A' || unit == u'\uFF05') {
            out += u'%';
        } else {
            out += unit;
        }
    }
    return out;
}

std::set<std::u16string> sourceNumbers(std::string_view source) {
    std::set<std::u16string> numbers;
    for (const auto& match : numberPattern().findAll(source)) {
        numbers.insert(canonical16(match.group16()));
    }
    return numbers;
}

}  // namespace

std::string AiFabricationGuard::noFabricationInstructionFor(std::optional<std::string_view> languageCode) {
    const std::string_view metric = AiPlaceholders::addMetric(languageCode);
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = kInstruction.find(kMetricMarker); at != std::string_view::npos;
         at = kInstruction.find(kMetricMarker, from)) {
        out.append(kInstruction.substr(from, at - from)).append(metric);
        from = at + kMetricMarker.size();
    }
    out.append(kInstruction.substr(from));
    return out;
}

std::vector<std::string> AiFabricationGuard::inventedNumbers(std::string_view output, std::string_view source) {
    const auto known = sourceNumbers(source);
    std::vector<std::string> invented;
    for (const auto& match : numberPattern().findAll(output)) {
        if (!known.contains(canonical16(match.group16()))) {
            invented.push_back(match.group());
        }
    }
    return invented;
}

std::string AiFabricationGuard::redactInventedNumbers(std::string_view output, std::string_view source,
                                                      std::optional<std::string_view> languageCode) {
    const auto known = sourceNumbers(source);
    const std::string placeholder(AiPlaceholders::addMetric(languageCode));
    return numberPattern().replaceAll(output, [&](const regex::RegexMatch& match) {
        return known.contains(canonical16(match.group16())) ? match.group() : placeholder;
    });
}

std::string AiFabricationGuard::canonicalNumber(std::string_view number) {
    return regex::toUtf8(canonical16(regex::toUtf16(number)));
}

}  // namespace quorvel
