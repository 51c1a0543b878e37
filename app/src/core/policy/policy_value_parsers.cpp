#include "core/policy/policy_value_parsers.h"

#include <algorithm>
#include <array>

#include "shared/utils/text_trim.h"
#include "text/ascii_case.h"

namespace quorvel::policy {
namespace {

constexpr std::size_t kMaxLabelLength = 63;
constexpr std::size_t kMinTopLabelLength = 2;

constexpr std::array<std::string_view, 4> kTrueWords{"true", "1", "yes", "on"};
constexpr std::array<std::string_view, 4> kFalseWords{"false", "0", "no", "off"};

bool isLowerLetter(char c) { return c >= 'a' && c <= 'z'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isInnerLabel(std::string_view label) {
    if (label.empty() || label.size() > kMaxLabelLength) {
        return false;
    }
    if (label.front() == '-' || label.back() == '-') {
        return false;
    }
    return std::all_of(label.begin(), label.end(), [](char c) { return isLowerLetter(c) || isDigit(c) || c == '-'; });
}

bool isTopLabel(std::string_view label) {
    return label.size() >= kMinTopLabelLength && label.size() <= kMaxLabelLength &&
           std::all_of(label.begin(), label.end(), isLowerLetter);
}

bool isDomainSeparator(char c) { return c == ',' || c == ';' || c == '\n' || c == '\r'; }

// The pieces of a text between runs of separators; the ends may give empty pieces.
std::vector<std::string_view> splitDomainText(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (!isDomainSeparator(text[i])) {
            ++i;
            continue;
        }
        pieces.push_back(text.substr(start, i - start));
        while (i < text.size() && isDomainSeparator(text[i])) {
            ++i;
        }
        start = i;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

}  // namespace

std::string policyFold(std::string_view text) { return text::asciiLower(trimWhiteSpace(text)); }

std::optional<bool> parsePolicyBool(const PolicyValue& value) {
    if (const auto flag = value.asBoolean()) {
        return flag;
    }
    if (const auto number = value.asInteger()) {
        if (*number == 1) {
            return true;
        }
        if (*number == 0) {
            return false;
        }
        return std::nullopt;
    }
    if (const std::string* text = value.asText()) {
        const std::string word = policyFold(*text);
        if (std::find(kTrueWords.begin(), kTrueWords.end(), word) != kTrueWords.end()) {
            return true;
        }
        if (std::find(kFalseWords.begin(), kFalseWords.end(), word) != kFalseWords.end()) {
            return false;
        }
    }
    return std::nullopt;
}

std::optional<TelemetryLevel> parsePolicyTelemetryLevel(const PolicyValue& value) {
    if (const auto number = value.asInteger()) {
        return tryParseTelemetryLevel(*number);
    }
    if (const std::string* text = value.asText()) {
        return tryParseTelemetryLevel(std::string_view(*text));
    }
    return std::nullopt;
}

std::optional<UpdateChannel> parsePolicyUpdateChannel(const PolicyValue& value) {
    const std::string* text = value.asText();
    if (text == nullptr) {
        return std::nullopt;
    }
    const std::string word = policyFold(*text);
    for (const UpdateChannel channel : {UpdateChannel::stable, UpdateChannel::beta}) {
        if (word == updateChannelName(channel)) {
            return channel;
        }
    }
    return std::nullopt;
}

bool isPolicyDomain(std::string_view text) {
    if (text.empty() || text.size() > kMaxPolicyDomainLength) {
        return false;
    }
    const std::size_t lastDot = text.rfind('.');
    if (lastDot == std::string_view::npos || !isTopLabel(text.substr(lastDot + 1))) {
        return false;
    }
    std::string_view rest = text.substr(0, lastDot);
    while (true) {
        const std::size_t dot = rest.find('.');
        if (!isInnerLabel(rest.substr(0, dot))) {
            return false;
        }
        if (dot == std::string_view::npos) {
            return true;
        }
        rest.remove_prefix(dot + 1);
    }
}

std::optional<std::vector<std::string>> parsePolicyDomains(const PolicyValue& value) {
    std::vector<std::string_view> pieces;
    const bool fromText = value.asText() != nullptr;
    if (fromText) {
        pieces = splitDomainText(*value.asText());
    } else if (const std::vector<PolicyValue>* items = value.asList()) {
        for (const PolicyValue& item : *items) {
            const std::string* text = item.asText();
            if (text == nullptr) {
                return std::nullopt;
            }
            pieces.emplace_back(*text);
        }
    } else {
        return std::nullopt;
    }

    std::vector<std::string> domains;
    for (const std::string_view piece : pieces) {
        std::string domain = policyFold(piece);
        if (domain.empty() && fromText) {
            continue;
        }
        if (!domain.empty() && domain.front() == '@') {
            domain.erase(0, 1);
        }
        if (!isPolicyDomain(domain)) {
            return std::nullopt;
        }
        if (std::find(domains.begin(), domains.end(), domain) == domains.end()) {
            domains.push_back(std::move(domain));
        }
    }
    if (domains.empty()) {
        return std::nullopt;
    }
    return domains;
}

}  // namespace quorvel::policy
