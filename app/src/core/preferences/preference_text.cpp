#include "core/preferences/preference_text.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <stdexcept>
#include <system_error>
#include <type_traits>

namespace quorvel {
namespace {

// Longest shortest-form double ("-2.2250738585072014e-308") with room to spare.
constexpr std::size_t kNumberBufferSize = 64;

template <class N>
std::string formatNumber(N number) {
    std::array<char, kNumberBufferSize> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
    if (error != std::errc()) {
        throw std::logic_error("number does not fit its text buffer");
    }
    return std::string(buffer.data(), end);
}

template <class N>
std::optional<N> parseNumber(std::string_view text) {
    N number{};
    const char* const first = text.data();
    const char* const last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, number);
    if (error != std::errc() || end != last || text.empty()) {
        return std::nullopt;
    }
    return number;
}

}  // namespace

std::string formatPreferenceScalar(const PreferenceValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, bool>) {
                return v ? "true" : "false";
            } else if constexpr (std::is_same_v<V, std::int64_t> || std::is_same_v<V, double>) {
                return formatNumber(v);
            } else if constexpr (std::is_same_v<V, std::string>) {
                return v;
            } else {
                throw std::invalid_argument("a string list has no scalar text form");
            }
        },
        value);
}

std::optional<PreferenceValue> parsePreferenceScalar(PreferenceType type, std::string_view text) {
    switch (type) {
        case PreferenceType::Bool:
            if (text == "true") {
                return PreferenceValue(true);
            }
            if (text == "false") {
                return PreferenceValue(false);
            }
            return std::nullopt;
        case PreferenceType::Int:
            if (const auto number = parseNumber<std::int64_t>(text)) {
                return PreferenceValue(*number);
            }
            return std::nullopt;
        case PreferenceType::Double:
            if (const auto number = parseNumber<double>(text)) {
                return PreferenceValue(*number);
            }
            return std::nullopt;
        case PreferenceType::String:
            return PreferenceValue(std::string(text));
        case PreferenceType::StringList:
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace quorvel
