#include "channels/encodable_value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <type_traits>

namespace quorvel::channels {

namespace {

// Lists longer than this print their first elements and a count of the rest.
constexpr std::size_t kMaxDebugElements = 100;

template <typename T>
std::strong_ordering compareScalar(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>) {
        return std::strong_order(a, b);
    } else {
        return a <=> b;
    }
}

template <typename T>
std::strong_ordering compareVectors(const std::vector<T>& a, const std::vector<T>& b) {
    return std::lexicographical_compare_three_way(a.begin(), a.end(), b.begin(), b.end(),
                                                  [](const T& x, const T& y) { return compareScalar(x, y); });
}

std::strong_ordering compareMaps(const EncodableMap& a, const EncodableMap& b) {
    return std::lexicographical_compare_three_way(
        a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
            const auto byKey = x.first <=> y.first;
            return byKey != 0 ? byKey : x.second <=> y.second;
        });
}

void appendDouble(std::string& out, double value) {
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-Infinity" : "Infinity";
        return;
    }
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    out += text;
    // Keep doubles recognisable next to integers.
    if (text.find_first_of(".e") == std::string_view::npos) {
        out += ".0";
    }
}

void appendQuoted(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (byte < 0x20) {
                out += "\\u00";
                out += kHex[byte >> 4];
                out += kHex[byte & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void appendValue(std::string& out, const EncodableValue& value);

template <typename T>
void appendElement(std::string& out, const T& element) {
    if constexpr (std::is_same_v<T, EncodableValue>) {
        appendValue(out, element);
    } else if constexpr (std::is_floating_point_v<T>) {
        appendDouble(out, static_cast<double>(element));
    } else {
        out += std::to_string(element);
    }
}

template <typename T>
void appendList(std::string& out, const std::vector<T>& list) {
    out += '[';
    const std::size_t shown = std::min(list.size(), kMaxDebugElements);
    for (std::size_t i = 0; i < shown; ++i) {
        if (i > 0) {
            out += ", ";
        }
        appendElement(out, list[i]);
    }
    if (shown < list.size()) {
        out += ", ... (" + std::to_string(list.size() - shown) + " more)";
    }
    out += ']';
}

void appendMap(std::string& out, const EncodableMap& map) {
    out += '{';
    std::size_t index = 0;
    for (const auto& [key, entry] : map) {
        if (index == kMaxDebugElements) {
            out += ", ... (" + std::to_string(map.size() - index) + " more)";
            break;
        }
        if (index > 0) {
            out += ", ";
        }
        appendValue(out, key);
        out += ": ";
        appendValue(out, entry);
        ++index;
    }
    out += '}';
}

void appendValue(std::string& out, const EncodableValue& value) {
    std::visit(
        [&out](const auto& held) {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                out += "null";
            } else if constexpr (std::is_same_v<T, bool>) {
                out += held ? "true" : "false";
            } else if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t>) {
                out += std::to_string(held);
            } else if constexpr (std::is_same_v<T, double>) {
                appendDouble(out, held);
            } else if constexpr (std::is_same_v<T, std::string>) {
                appendQuoted(out, held);
            } else if constexpr (std::is_same_v<T, EncodableMap>) {
                appendMap(out, held);
            } else {
                appendList(out, held);
            }
        },
        value.variant());
}

}  // namespace

std::optional<std::int64_t> EncodableValue::longValue() const {
    if (const auto* small = std::get_if<std::int32_t>(&value_)) {
        return *small;
    }
    if (const auto* large = std::get_if<std::int64_t>(&value_)) {
        return *large;
    }
    return std::nullopt;
}

std::string EncodableValue::toDebugString() const {
    std::string out;
    appendValue(out, *this);
    return out;
}

std::strong_ordering operator<=>(const EncodableValue& a, const EncodableValue& b) {
    if (a.value_.index() != b.value_.index()) {
        return a.value_.index() <=> b.value_.index();
    }
    return std::visit(
        [&b](const auto& left) -> std::strong_ordering {
            using T = std::decay_t<decltype(left)>;
            const T& right = std::get<T>(b.value_);
            if constexpr (std::is_same_v<T, std::monostate>) {
                return std::strong_ordering::equal;
            } else if constexpr (std::is_same_v<T, EncodableMap>) {
                return compareMaps(left, right);
            } else if constexpr (std::is_same_v<T, EncodableList>) {
                return std::lexicographical_compare_three_way(left.begin(), left.end(), right.begin(), right.end());
            } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::int32_t> ||
                                 std::is_same_v<T, std::int64_t> || std::is_same_v<T, double> ||
                                 std::is_same_v<T, std::string>) {
                return compareScalar(left, right);
            } else {
                return compareVectors(left, right);
            }
        },
        a.value_);
}

const EncodableValue* findKey(const EncodableMap& map, std::string_view key) {
    const auto found = map.find(EncodableValue(key));
    return found == map.end() ? nullptr : &found->second;
}

}  // namespace quorvel::channels
