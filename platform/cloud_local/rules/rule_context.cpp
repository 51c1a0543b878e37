#include "cloud_local/rules/rule_context.h"

namespace quorvel::cloud_local {

namespace {

constexpr std::string_view kAnySegment = "**";

bool isWildcard(std::string_view segment) {
    return segment.size() >= 2 && segment.front() == '{' && segment.back() == '}';
}

}  // namespace

std::optional<std::vector<std::string_view>> splitRulePath(std::string_view path) {
    std::vector<std::string_view> segments;
    if (path.empty()) {
        return std::nullopt;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        const std::string_view segment =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (segment.empty()) {
            return std::nullopt;
        }
        segments.push_back(segment);
        if (slash == std::string_view::npos) {
            return segments;
        }
        start = slash + 1;
    }
}

bool matchesRulePattern(const std::vector<std::string_view>& segments, const std::vector<std::string>& pattern) {
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == kAnySegment) {
            return segments.size() > i;
        }
        if (i >= segments.size()) {
            return false;
        }
        if (!isWildcard(pattern[i]) && pattern[i] != segments[i]) {
            return false;
        }
    }
    return segments.size() == pattern.size();
}

bool isUsableDocumentId(std::string_view id) {
    if (id.empty() || id.size() > kMaxDocumentIdBytes || id == "." || id == "..") {
        return false;
    }
    if (id.find('/') != std::string_view::npos) {
        return false;
    }
    return !(id.size() >= 4 && id.starts_with("__") && id.ends_with("__"));
}

const cloud::CloudValue* fieldOf(const cloud::CloudMap* data, std::string_view field) {
    if (data == nullptr) {
        return nullptr;
    }
    const auto found = data->find(std::string(field));
    return found == data->end() ? nullptr : &found->second;
}

const cloud::CloudValue* fieldOf(const cloud::CloudMap* data, std::string_view field, std::string_view inner) {
    const cloud::CloudValue* outer = fieldOf(data, field);
    return outer == nullptr ? nullptr : fieldOf(outer->tryAs<cloud::CloudMap>(), inner);
}

const std::string* textOf(const cloud::CloudValue* value) {
    return value == nullptr ? nullptr : value->tryAs<std::string>();
}

bool textEquals(const cloud::CloudMap* data, std::string_view field, std::string_view expected) {
    const std::string* text = textOf(fieldOf(data, field));
    return text != nullptr && *text == expected;
}

bool isTrue(const cloud::CloudValue* value) {
    const bool* flag = value == nullptr ? nullptr : value->tryAs<bool>();
    return flag != nullptr && *flag;
}

bool arrayHoldsText(const cloud::CloudValue* value, std::string_view element) {
    const cloud::CloudArray* array = value == nullptr ? nullptr : value->tryAs<cloud::CloudArray>();
    if (array == nullptr) {
        return false;
    }
    for (const cloud::CloudValue& item : *array) {
        const std::string* text = item.tryAs<std::string>();
        if (text != nullptr && *text == element) {
            return true;
        }
    }
    return false;
}

namespace {

bool sameValue(const cloud::CloudValue* a, const cloud::CloudValue* b) {
    if (a == nullptr || b == nullptr) {
        return a == b;
    }
    return *a == *b;
}

}  // namespace

bool fieldUnchanged(const cloud::CloudMap* before, const cloud::CloudMap* after, std::string_view field) {
    return sameValue(fieldOf(before, field), fieldOf(after, field));
}

bool fieldUnchanged(const cloud::CloudMap* before, const cloud::CloudMap* after, std::string_view field,
                    std::string_view inner) {
    return sameValue(fieldOf(before, field, inner), fieldOf(after, field, inner));
}

std::optional<cloud::CloudTimestamp> timeOf(const cloud::CloudValue* value) {
    if (value == nullptr) {
        return std::nullopt;
    }
    if (const auto* timestamp = value->tryAs<cloud::CloudTimestamp>()) {
        return *timestamp;
    }
    const std::string* text = value->tryAs<std::string>();
    if (text == nullptr) {
        return std::nullopt;
    }
    if (auto parsed = cloud::parseTimestamp(*text)) {
        return parsed;
    }
    // The client also writes bare dates and date-times without a zone.
    constexpr std::size_t kDateLength = 10;  // YYYY-MM-DD
    if (text->size() == kDateLength) {
        return cloud::parseTimestamp(*text + "T00:00:00Z");
    }
    if (text->size() > kDateLength && (*text)[kDateLength] == 'T') {
        return cloud::parseTimestamp(*text + "Z");
    }
    return std::nullopt;
}

bool callerEmailIs(const RuleContext& context, const cloud::CloudValue* stored) {
    const std::string* text = textOf(stored);
    if (text == nullptr || !context.auth.email) {
        return false;
    }
    const std::string caller = normalizedEmail(*context.auth.email);
    return !caller.empty() && caller == normalizedEmail(*text);
}

}  // namespace quorvel::cloud_local
