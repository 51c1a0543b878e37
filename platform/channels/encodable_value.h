#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quorvel::channels {

class EncodableValue;

using EncodableList = std::vector<EncodableValue>;
using EncodableMap = std::map<EncodableValue, EncodableValue>;

// One value that travels over a method channel: the set of types the standard codec can carry.
//
// Values are totally ordered (so they can be map keys): first by type, in the order of the
// alternatives below, then by content. Doubles and floats compare by IEEE total order, so NaN
// equals itself and -0.0 differs from 0.0; equality agrees with that order. An int32_t 1 and an
// int64_t 1 are different values; longValue() reads either.
class EncodableValue {
public:
    using Variant = std::variant<std::monostate, bool, std::int32_t, std::int64_t, double, std::string,
                                 std::vector<std::uint8_t>, std::vector<std::int32_t>, std::vector<std::int64_t>,
                                 std::vector<float>, std::vector<double>, EncodableList, EncodableMap>;

    EncodableValue() = default;
    EncodableValue(std::monostate) {}
    EncodableValue(bool value) : value_(value) {}
    EncodableValue(std::int32_t value) : value_(value) {}
    EncodableValue(std::int64_t value) : value_(value) {}
    EncodableValue(double value) : value_(value) {}
    // Without this a string literal would pick the bool constructor.
    EncodableValue(const char* value) : value_(std::string(value)) {}
    EncodableValue(std::string value) : value_(std::move(value)) {}
    EncodableValue(std::string_view value) : value_(std::string(value)) {}
    EncodableValue(std::vector<std::uint8_t> value) : value_(std::move(value)) {}
    EncodableValue(std::vector<std::int32_t> value) : value_(std::move(value)) {}
    EncodableValue(std::vector<std::int64_t> value) : value_(std::move(value)) {}
    EncodableValue(std::vector<float> value) : value_(std::move(value)) {}
    EncodableValue(std::vector<double> value) : value_(std::move(value)) {}
    EncodableValue(EncodableList value) : value_(std::move(value)) {}
    EncodableValue(EncodableMap value) : value_(std::move(value)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(value_); }

    template <typename T>
    bool holds() const {
        return std::holds_alternative<T>(value_);
    }
    // Null when the value holds another type.
    template <typename T>
    const T* getIf() const {
        return std::get_if<T>(&value_);
    }
    template <typename T>
    T* getIf() {
        return std::get_if<T>(&value_);
    }
    // Throws std::bad_variant_access when the value holds another type.
    template <typename T>
    const T& get() const {
        return std::get<T>(value_);
    }

    // The integer held as int32_t or int64_t; empty for every other type.
    std::optional<std::int64_t> longValue() const;

    const Variant& variant() const { return value_; }
    Variant& variant() { return value_; }

    // JSON-like text for logs and the developer probe; long lists are cut short.
    std::string toDebugString() const;

    friend std::strong_ordering operator<=>(const EncodableValue& a, const EncodableValue& b);
    friend bool operator==(const EncodableValue& a, const EncodableValue& b) { return (a <=> b) == 0; }

private:
    Variant value_;
};

// The value stored under the string key `key`, or null when there is none.
const EncodableValue* findKey(const EncodableMap& map, std::string_view key);

}  // namespace quorvel::channels
