#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace quorvel {

class RouteValue;
struct RouteMapEntry;

using RouteList = std::vector<RouteValue>;
// A map in insertion order; keys may be of any kind (only text keys survive encoding).
using RouteMap = std::vector<RouteMapEntry>;

// An object that is not plain data (a document, a controller, a callback holder): it may ride
// along in memory but never into the stored navigation state.
struct RouteObject {
    std::shared_ptr<const void> object;
    std::string typeName;
};

// The extra value a screen hands to the router with a path: plain data, typed arrays,
// containers, or objects. The router stores it only after RouteExtraEncoder made it plain.
class RouteValue {
public:
    using Bytes = std::vector<std::uint8_t>;
    using Int32Array = std::vector<std::int32_t>;
    using Int64Array = std::vector<std::int64_t>;
    using Float32Array = std::vector<float>;
    using Float64Array = std::vector<double>;
    using Variant = std::variant<std::nullptr_t, bool, std::int64_t, double, std::string, Bytes, Int32Array,
                                 Int64Array, Float32Array, Float64Array, RouteList, RouteMap, RouteObject>;

    // Defined below, where every alternative's element type is complete.
    RouteValue();
    RouteValue(std::nullptr_t);
    RouteValue(bool value);
    RouteValue(int value);
    RouteValue(std::int64_t value);
    RouteValue(double value);
    // Without this a string literal would pick the bool constructor.
    RouteValue(const char* value);
    RouteValue(std::string value);
    RouteValue(Bytes value);
    RouteValue(Int32Array value);
    RouteValue(Int64Array value);
    RouteValue(Float32Array value);
    RouteValue(Float64Array value);
    RouteValue(RouteList value);
    RouteValue(RouteMap value);
    RouteValue(RouteObject value);

    // Wraps any object as a RouteObject.
    template <typename T>
    static RouteValue object(std::shared_ptr<const T> object) {
        return RouteValue(RouteObject{std::move(object), typeid(T).name()});
    }

    // Plain data as the router stores it, read back (what a restored screen receives).
    static RouteValue fromJson(const nlohmann::ordered_json& json);

    const Variant& variant() const { return value_; }
    bool isNull() const { return std::holds_alternative<std::nullptr_t>(value_); }

private:
    Variant value_;
};

struct RouteMapEntry {
    RouteValue key;
    RouteValue value;
};

inline RouteValue::RouteValue() : value_(nullptr) {}
inline RouteValue::RouteValue(std::nullptr_t) : value_(nullptr) {}
inline RouteValue::RouteValue(bool value) : value_(value) {}
inline RouteValue::RouteValue(int value) : value_(std::int64_t{value}) {}
inline RouteValue::RouteValue(std::int64_t value) : value_(value) {}
inline RouteValue::RouteValue(double value) : value_(value) {}
inline RouteValue::RouteValue(const char* value) : value_(std::string(value)) {}
inline RouteValue::RouteValue(std::string value) : value_(std::move(value)) {}
inline RouteValue::RouteValue(Bytes value) : value_(std::move(value)) {}
inline RouteValue::RouteValue(Int32Array value) : value_(std::move(value)) {}
inline RouteValue::RouteValue(Int64Array value) : value_(std::move(value)) {}
inline RouteValue::RouteValue(Float32Array value) : value_(std::move(value)) {}
inline RouteValue::RouteValue(Float64Array value) : value_(std::move(value)) {}
inline RouteValue::RouteValue(RouteList value) : value_(std::move(value)) {}
inline RouteValue::RouteValue(RouteMap value) : value_(std::move(value)) {}
inline RouteValue::RouteValue(RouteObject value) : value_(std::move(value)) {}

}  // namespace quorvel
