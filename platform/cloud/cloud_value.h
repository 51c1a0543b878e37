#pragma once

#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "cloud/document_reference.h"
#include "core/async/scheduler.h"

namespace quorvel::cloud {

// A point in time as the document database stores it: microseconds since the Unix epoch (UTC),
// between 0001-01-01T00:00:00Z and 9999-12-31T23:59:59.999999Z.
struct CloudTimestamp {
    static constexpr std::int64_t kMinMicros = -62135596800LL * 1000000;
    static constexpr std::int64_t kMaxMicros = 253402300800LL * 1000000 - 1;

    std::int64_t micros = 0;

    static CloudTimestamp fromTimePoint(WallClock::TimePoint time) { return {time.time_since_epoch().count()}; }
    WallClock::TimePoint toTimePoint() const { return WallClock::TimePoint(std::chrono::microseconds(micros)); }
    bool inRange() const { return micros >= kMinMicros && micros <= kMaxMicros; }

    friend bool operator==(const CloudTimestamp&, const CloudTimestamp&) = default;
    friend std::strong_ordering operator<=>(const CloudTimestamp&, const CloudTimestamp&) = default;
};

// "YYYY-MM-DDTHH:MM:SS.ffffffZ"; formatTimestamp throws std::out_of_range outside the range.
std::string formatTimestamp(CloudTimestamp timestamp);
// Reads "YYYY-MM-DDTHH:MM:SS[.f…]Z" with 1 to 9 fraction digits (cut to microseconds); nothing
// for any other text or a time outside the range.
std::optional<CloudTimestamp> parseTimestamp(std::string_view text);

using CloudBytes = std::vector<std::uint8_t>;

class CloudValue;
using CloudArray = std::vector<CloudValue>;
using CloudMap = std::map<std::string, CloudValue>;

// The write-only markers (made by FieldValue): the database replaces them when it stores the
// write. They never appear in what a read returns and are refused in queries.
enum class SentinelKind { serverTimestamp, deleteField, arrayUnion, arrayRemove, increment };

struct CloudSentinel {
    SentinelKind kind = SentinelKind::serverTimestamp;
    // arrayUnion/arrayRemove: the elements; increment: one number.
    std::vector<CloudValue> operands;

    friend bool operator==(const CloudSentinel& a, const CloudSentinel& b);
};

// A typed value of the document database.
//
// Two relations: operator== is exact (an int 1 differs from a double 1.0, NaN equals NaN,
// 0.0 differs from -0.0), as a client compares documents; compareCloudValues() is the order of
// queries, across types as the hosted service orders them (1 and 1.0 are equivalent there).
class CloudValue {
public:
    // In the cross-type order of queries, except sentinel which has no place in it.
    enum class Type { null, boolean, number, timestamp, string, bytes, reference, array, map, sentinel };

    using Storage = std::variant<std::nullptr_t, bool, std::int64_t, double, CloudTimestamp, std::string, CloudBytes,
                                 DocumentReference, CloudArray, CloudMap, CloudSentinel>;

    // Maps and arrays may nest at most this deep (the hosted service's limit).
    static constexpr int kMaxNestingDepth = 20;

    CloudValue() : storage_(nullptr) {}
    CloudValue(std::nullptr_t) : storage_(nullptr) {}
    CloudValue(bool value) : storage_(value) {}
    template <std::integral I>
        requires(!std::same_as<I, bool> && !std::same_as<I, char>)
    CloudValue(I value) : storage_(static_cast<std::int64_t>(value)) {}
    CloudValue(double value) : storage_(value) {}
    CloudValue(CloudTimestamp value) : storage_(value) {}
    CloudValue(std::string value) : storage_(std::move(value)) {}
    CloudValue(std::string_view value) : storage_(std::string(value)) {}
    CloudValue(const char* value) : storage_(std::string(value)) {}
    CloudValue(CloudBytes value) : storage_(std::move(value)) {}
    CloudValue(DocumentReference value) : storage_(std::move(value)) {}
    CloudValue(CloudArray value) : storage_(std::move(value)) {}
    CloudValue(CloudMap value) : storage_(std::move(value)) {}
    CloudValue(CloudSentinel value) : storage_(std::move(value)) {}

    Type type() const;
    const Storage& storage() const { return storage_; }

    bool isNull() const { return std::holds_alternative<std::nullptr_t>(storage_); }
    bool isInteger() const { return std::holds_alternative<std::int64_t>(storage_); }
    bool isDouble() const { return std::holds_alternative<double>(storage_); }
    bool isNaN() const;
    bool isSentinel() const { return std::holds_alternative<CloudSentinel>(storage_); }
    // Whether a sentinel lies anywhere inside (this value, array elements, map values).
    bool containsSentinel() const;
    // The deepest nesting of arrays and maps: 0 for a scalar, 1 for a flat array or map.
    int nestingDepth() const;

    // The value as T; throws std::bad_variant_access for another type.
    template <class T>
    const T& as() const {
        return std::get<T>(storage_);
    }
    template <class T>
    const T* tryAs() const {
        return std::get_if<T>(&storage_);
    }
    // An integer or a double as double; throws std::bad_variant_access for other types.
    double asNumber() const;

    friend bool operator==(const CloudValue& a, const CloudValue& b);

private:
    Storage storage_;
};

// The query order: null < booleans < numbers (NaN first; integers and doubles by value) <
// timestamps < strings (by UTF-8 bytes) < bytes < references (segment by segment) < arrays
// (element-wise, then length) < maps (by sorted key, then value, then size).
// Throws DatabaseFailure "invalid-argument" when either side holds a sentinel.
std::weak_ordering compareCloudValues(const CloudValue& a, const CloudValue& b);

// Makers of the write-only sentinels.
struct FieldValue {
    static CloudValue serverTimestamp();
    static CloudValue deleteField();
    static CloudValue arrayUnion(CloudArray elements);
    static CloudValue arrayRemove(CloudArray elements);
    static CloudValue increment(std::int64_t by);
    static CloudValue increment(double by);
};

// The typed JSON form, as the hosted service's REST API writes values: {"nullValue": null},
// {"booleanValue": b}, {"integerValue": "12"}, {"doubleValue": 1.5 | "NaN" | "Infinity" |
// "-Infinity"}, {"timestampValue": "…Z"}, {"stringValue": s}, {"bytesValue": base64},
// {"referenceValue": path}, {"arrayValue": {"values": […]}}, {"mapValue": {"fields": {…}}}.
// Sentinels, for debugging only: {"sentinelValue": {"kind": name, "operands": […]}}.
nlohmann::json toJson(const CloudValue& value);
// Reads the form above; throws DatabaseFailure "invalid-argument" for anything else (unknown or
// several keys, a wrong member type, an integer out of range, bad base64, a bad time stamp or
// path, nesting beyond kMaxNestingDepth).
CloudValue cloudValueFromJson(const nlohmann::json& json);

// Plain JSON, as the app's smaller ports carry data: null, booleans, numbers (integers stay
// integers; unsigned beyond int64 becomes a double), strings, arrays and objects; binary
// becomes bytes. Throws DatabaseFailure "invalid-argument" beyond kMaxNestingDepth.
CloudValue fromPlainJson(const nlohmann::json& json);
// The other way, losing types: timestamps as their text, bytes as base64, references as their
// path, NaN and infinities as null. Throws DatabaseFailure "invalid-argument" for sentinels.
nlohmann::json toPlainJson(const CloudValue& value);

}  // namespace quorvel::cloud
