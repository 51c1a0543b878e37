#include "cloud/cloud_value.h"

#include <array>
#include <chrono>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include "cloud/backend_failure.h"
#include "cloud/cloud_error_codes.h"
#include "text/base64.h"

namespace quorvel::cloud {

namespace {

constexpr std::int64_t kMicrosPerSecond = 1000000;
constexpr std::int64_t kMicrosPerDay = 86400 * kMicrosPerSecond;

[[noreturn]] void refuse(const std::string& why) {
    throw DatabaseFailure(std::string(codes::kInvalidArgument), why);
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) {
        --q;
    }
    return q;
}

void appendDigits(std::string& out, long value, int width) {
    std::string digits = std::to_string(value);
    if (digits.size() < static_cast<std::size_t>(width)) {
        out.append(static_cast<std::size_t>(width) - digits.size(), '0');
    }
    out += digits;
}

// Reads `count` decimal digits at `pos`; -1 when any is missing.
long readDigits(std::string_view text, std::size_t pos, std::size_t count) {
    if (pos + count > text.size()) {
        return -1;
    }
    long value = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return -1;
        }
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

std::weak_ordering fromStrong(std::strong_ordering order) {
    return order < 0 ? std::weak_ordering::less
                     : (order > 0 ? std::weak_ordering::greater : std::weak_ordering::equivalent);
}

// An integer against a double, exactly; `d` is not NaN.
std::weak_ordering compareIntDouble(std::int64_t i, double d) {
    constexpr double kTwo63 = 9223372036854775808.0;
    if (d >= kTwo63) {
        return std::weak_ordering::less;
    }
    if (d < -kTwo63) {
        return std::weak_ordering::greater;
    }
    const double whole = std::trunc(d);
    const auto truncated = static_cast<std::int64_t>(whole);
    if (i != truncated) {
        return i < truncated ? std::weak_ordering::less : std::weak_ordering::greater;
    }
    const double fraction = d - whole;
    if (fraction > 0) {
        return std::weak_ordering::less;
    }
    if (fraction < 0) {
        return std::weak_ordering::greater;
    }
    return std::weak_ordering::equivalent;
}

std::weak_ordering compareNumbers(const CloudValue& a, const CloudValue& b) {
    const bool aNaN = a.isNaN();
    const bool bNaN = b.isNaN();
    if (aNaN || bNaN) {
        return aNaN && bNaN ? std::weak_ordering::equivalent
                            : (aNaN ? std::weak_ordering::less : std::weak_ordering::greater);
    }
    if (a.isInteger() && b.isInteger()) {
        return fromStrong(a.as<std::int64_t>() <=> b.as<std::int64_t>());
    }
    if (a.isInteger()) {
        return compareIntDouble(a.as<std::int64_t>(), b.as<double>());
    }
    if (b.isInteger()) {
        return 0 <=> compareIntDouble(b.as<std::int64_t>(), a.as<double>());
    }
    const double x = a.as<double>();
    const double y = b.as<double>();
    return x < y ? std::weak_ordering::less : (y < x ? std::weak_ordering::greater : std::weak_ordering::equivalent);
}

std::vector<std::string_view> pathSegments(std::string_view path) {
    std::vector<std::string_view> segments;
    while (true) {
        const std::size_t slash = path.find('/');
        segments.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) {
            return segments;
        }
        path.remove_prefix(slash + 1);
    }
}

bool sameDouble(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) {
        return std::isnan(a) && std::isnan(b);
    }
    return a == b && std::signbit(a) == std::signbit(b);
}

std::string_view sentinelName(SentinelKind kind) {
    switch (kind) {
    case SentinelKind::serverTimestamp:
        return "serverTimestamp";
    case SentinelKind::deleteField:
        return "delete";
    case SentinelKind::arrayUnion:
        return "arrayUnion";
    case SentinelKind::arrayRemove:
        return "arrayRemove";
    case SentinelKind::increment:
        return "increment";
    }
    return "serverTimestamp";
}

std::optional<SentinelKind> sentinelKind(std::string_view name) {
    for (const auto kind : {SentinelKind::serverTimestamp, SentinelKind::deleteField, SentinelKind::arrayUnion,
                            SentinelKind::arrayRemove, SentinelKind::increment}) {
        if (sentinelName(kind) == name) {
            return kind;
        }
    }
    return std::nullopt;
}

const nlohmann::json& member(const nlohmann::json& object, const char* key, nlohmann::json::value_t type) {
    const auto found = object.find(key);
    if (found == object.end() || found->type() != type || object.size() != 1) {
        refuse(std::string("expected an object with only \"") + key + "\"");
    }
    return *found;
}

std::int64_t parseInt64(const nlohmann::json& json) {
    if (json.is_number_integer()) {
        if (json.is_number_unsigned() &&
            json.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            refuse("integerValue out of range");
        }
        return json.get<std::int64_t>();
    }
    if (!json.is_string()) {
        refuse("integerValue must be a decimal string");
    }
    const std::string& text = json.get_ref<const std::string&>();
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) {
        i = 1;
    }
    if (i >= text.size()) {
        refuse("integerValue must be a decimal string");
    }
    // Accumulated as a negative number so that the minimum fits.
    std::int64_t value = 0;
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            refuse("integerValue must be a decimal string");
        }
        const int digit = c - '0';
        if (value < (kMin + digit) / 10) {
            refuse("integerValue out of range");
        }
        value = value * 10 - digit;
    }
    if (!negative) {
        if (value == kMin) {
            refuse("integerValue out of range");
        }
        value = -value;
    }
    return value;
}

CloudValue fromJsonAt(const nlohmann::json& json, int depth);

CloudArray arrayFromJson(const nlohmann::json& values, int depth) {
    CloudArray elements;
    elements.reserve(values.size());
    for (const auto& element : values) {
        elements.push_back(fromJsonAt(element, depth));
    }
    return elements;
}

CloudValue fromJsonAt(const nlohmann::json& json, int depth) {
    if (!json.is_object() || json.size() != 1) {
        refuse("a value is an object with one key");
    }
    const std::string& key = json.begin().key();
    const nlohmann::json& body = json.begin().value();
    using Kind = nlohmann::json::value_t;
    if (key == "nullValue") {
        if (!body.is_null()) {
            refuse("nullValue must be null");
        }
        return nullptr;
    }
    if (key == "booleanValue") {
        return member(json, "booleanValue", Kind::boolean).get<bool>();
    }
    if (key == "integerValue") {
        return parseInt64(body);
    }
    if (key == "doubleValue") {
        if (body.is_number()) {
            return body.get<double>();
        }
        if (body.is_string()) {
            const auto& text = body.get_ref<const std::string&>();
            if (text == "NaN") {
                return std::numeric_limits<double>::quiet_NaN();
            }
            if (text == "Infinity") {
                return std::numeric_limits<double>::infinity();
            }
            if (text == "-Infinity") {
                return -std::numeric_limits<double>::infinity();
            }
        }
        refuse("doubleValue must be a number, \"NaN\", \"Infinity\" or \"-Infinity\"");
    }
    if (key == "timestampValue") {
        const auto& text = member(json, "timestampValue", Kind::string).get_ref<const std::string&>();
        const auto timestamp = parseTimestamp(text);
        if (!timestamp) {
            refuse("bad timestampValue");
        }
        return *timestamp;
    }
    if (key == "stringValue") {
        return member(json, "stringValue", Kind::string).get<std::string>();
    }
    if (key == "bytesValue") {
        auto bytes = text::decodeBase64(member(json, "bytesValue", Kind::string).get_ref<const std::string&>());
        if (!bytes) {
            refuse("bytesValue must be base64");
        }
        return std::move(*bytes);
    }
    if (key == "referenceValue") {
        const auto& path = member(json, "referenceValue", Kind::string).get_ref<const std::string&>();
        try {
            return DocumentReference(path);
        } catch (const std::invalid_argument&) {
            refuse("referenceValue must be a document path");
        }
    }
    if (key == "arrayValue" || key == "mapValue" || key == "sentinelValue") {
        if (depth >= CloudValue::kMaxNestingDepth) {
            refuse("nesting deeper than the limit");
        }
        if (!body.is_object()) {
            refuse(key + " must be an object");
        }
    }
    if (key == "arrayValue") {
        if (body.empty()) {
            return CloudArray{};  // the REST API leaves "values" out of an empty array
        }
        return arrayFromJson(member(body, "values", Kind::array), depth + 1);
    }
    if (key == "mapValue") {
        CloudMap fields;
        if (body.empty()) {
            return fields;
        }
        for (const auto& [name, value] : member(body, "fields", Kind::object).items()) {
            fields.emplace(name, fromJsonAt(value, depth + 1));
        }
        return fields;
    }
    if (key == "sentinelValue") {
        const auto kindField = body.find("kind");
        const auto operandsField = body.find("operands");
        if (kindField == body.end() || !kindField->is_string() || operandsField == body.end() ||
            !operandsField->is_array() || body.size() != 2) {
            refuse("sentinelValue needs \"kind\" and \"operands\"");
        }
        const auto kind = sentinelKind(kindField->get_ref<const std::string&>());
        if (!kind) {
            refuse("unknown sentinel kind");
        }
        CloudArray operands = arrayFromJson(*operandsField, depth + 1);
        switch (*kind) {
        case SentinelKind::serverTimestamp:
        case SentinelKind::deleteField:
            if (!operands.empty()) {
                refuse("this sentinel has no operands");
            }
            return CloudSentinel{*kind, {}};
        case SentinelKind::arrayUnion:
            return FieldValue::arrayUnion(std::move(operands));
        case SentinelKind::arrayRemove:
            return FieldValue::arrayRemove(std::move(operands));
        case SentinelKind::increment:
            if (operands.size() == 1 && operands[0].isInteger()) {
                return FieldValue::increment(operands[0].as<std::int64_t>());
            }
            if (operands.size() == 1 && operands[0].isDouble()) {
                return FieldValue::increment(operands[0].as<double>());
            }
            refuse("increment takes one number");
        }
    }
    refuse("unknown value key \"" + key + "\"");
}

CloudValue fromPlainAt(const nlohmann::json& json, int depth) {
    using Kind = nlohmann::json::value_t;
    switch (json.type()) {
    case Kind::null:
    case Kind::discarded:
        return nullptr;
    case Kind::boolean:
        return json.get<bool>();
    case Kind::number_integer:
        return json.get<std::int64_t>();
    case Kind::number_unsigned: {
        const auto value = json.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return static_cast<double>(value);
        }
        return static_cast<std::int64_t>(value);
    }
    case Kind::number_float:
        return json.get<double>();
    case Kind::string:
        return json.get<std::string>();
    case Kind::binary:
        return CloudBytes(json.get_binary().begin(), json.get_binary().end());
    case Kind::array:
    case Kind::object:
        break;
    }
    if (depth >= CloudValue::kMaxNestingDepth) {
        refuse("nesting deeper than the limit");
    }
    if (json.is_array()) {
        CloudArray elements;
        for (const auto& element : json) {
            elements.push_back(fromPlainAt(element, depth + 1));
        }
        return elements;
    }
    CloudMap fields;
    for (const auto& [name, value] : json.items()) {
        fields.emplace(name, fromPlainAt(value, depth + 1));
    }
    return fields;
}

}  // namespace

std::string formatTimestamp(CloudTimestamp timestamp) {
    if (!timestamp.inRange()) {
        throw std::out_of_range("timestamp outside 0001-01-01..9999-12-31");
    }
    const std::int64_t days = floorDiv(timestamp.micros, kMicrosPerDay);
    const std::int64_t inDay = timestamp.micros - days * kMicrosPerDay;
    const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{days}}};
    std::string text;
    appendDigits(text, static_cast<int>(date.year()), 4);
    text += '-';
    appendDigits(text, static_cast<long>(static_cast<unsigned>(date.month())), 2);
    text += '-';
    appendDigits(text, static_cast<long>(static_cast<unsigned>(date.day())), 2);
    text += 'T';
    const std::int64_t seconds = inDay / kMicrosPerSecond;
    appendDigits(text, static_cast<long>(seconds / 3600), 2);
    text += ':';
    appendDigits(text, static_cast<long>(seconds / 60 % 60), 2);
    text += ':';
    appendDigits(text, static_cast<long>(seconds % 60), 2);
    text += '.';
    appendDigits(text, static_cast<long>(inDay % kMicrosPerSecond), 6);
    text += 'Z';
    return text;
}

std::optional<CloudTimestamp> parseTimestamp(std::string_view text) {
    // "YYYY-MM-DDTHH:MM:SS" is 19 characters.
    if (text.size() < 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':') {
        return std::nullopt;
    }
    const long year = readDigits(text, 0, 4);
    const long month = readDigits(text, 5, 2);
    const long day = readDigits(text, 8, 2);
    const long hour = readDigits(text, 11, 2);
    const long minute = readDigits(text, 14, 2);
    const long second = readDigits(text, 17, 2);
    if (year < 1 || month < 0 || day < 0 || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
        second > 59) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year{static_cast<int>(year)},
                                           std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    if (!date.ok()) {
        return std::nullopt;
    }
    std::size_t pos = 19;
    std::int64_t micros = 0;
    if (text[pos] == '.') {
        ++pos;
        std::size_t digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            if (digits < 6) {
                micros = micros * 10 + (text[pos] - '0');
            }
            ++digits;
            ++pos;
        }
        if (digits == 0 || digits > 9) {
            return std::nullopt;
        }
        for (std::size_t i = digits; i < 6; ++i) {
            micros *= 10;
        }
    }
    if (pos + 1 != text.size() || text[pos] != 'Z') {
        return std::nullopt;
    }
    const std::int64_t days = std::chrono::sys_days{date}.time_since_epoch().count();
    const CloudTimestamp timestamp{days * kMicrosPerDay + (hour * 3600 + minute * 60 + second) * kMicrosPerSecond +
                                   micros};
    if (!timestamp.inRange()) {
        return std::nullopt;
    }
    return timestamp;
}

bool operator==(const CloudSentinel& a, const CloudSentinel& b) {
    return a.kind == b.kind && a.operands == b.operands;
}

CloudValue::Type CloudValue::type() const {
    static constexpr std::array<Type, std::variant_size_v<Storage>> kTypes = {
        Type::null,  Type::boolean,   Type::number, Type::number, Type::timestamp, Type::string,
        Type::bytes, Type::reference, Type::array,  Type::map,    Type::sentinel};
    return kTypes[storage_.index()];
}

bool CloudValue::isNaN() const {
    const double* value = tryAs<double>();
    return value != nullptr && std::isnan(*value);
}

bool CloudValue::containsSentinel() const {
    if (isSentinel()) {
        return true;
    }
    if (const auto* array = tryAs<CloudArray>()) {
        for (const auto& element : *array) {
            if (element.containsSentinel()) {
                return true;
            }
        }
    }
    if (const auto* map = tryAs<CloudMap>()) {
        for (const auto& [name, value] : *map) {
            if (value.containsSentinel()) {
                return true;
            }
        }
    }
    return false;
}

int CloudValue::nestingDepth() const {
    int deepest = 0;
    if (const auto* array = tryAs<CloudArray>()) {
        for (const auto& element : *array) {
            deepest = std::max(deepest, element.nestingDepth());
        }
        return deepest + 1;
    }
    if (const auto* map = tryAs<CloudMap>()) {
        for (const auto& [name, value] : *map) {
            deepest = std::max(deepest, value.nestingDepth());
        }
        return deepest + 1;
    }
    return 0;
}

double CloudValue::asNumber() const {
    if (const auto* integer = tryAs<std::int64_t>()) {
        return static_cast<double>(*integer);
    }
    return as<double>();
}

bool operator==(const CloudValue& a, const CloudValue& b) {
    if (a.isDouble() && b.isDouble()) {
        return sameDouble(a.as<double>(), b.as<double>());
    }
    return a.storage_ == b.storage_;
}

std::weak_ordering compareCloudValues(const CloudValue& a, const CloudValue& b) {
    using Type = CloudValue::Type;
    if (a.isSentinel() || b.isSentinel()) {
        refuse("sentinels have no order");
    }
    const Type typeA = a.type();
    const Type typeB = b.type();
    if (typeA != typeB) {
        return fromStrong(static_cast<int>(typeA) <=> static_cast<int>(typeB));
    }
    switch (typeA) {
    case Type::null:
        return std::weak_ordering::equivalent;
    case Type::boolean:
        return fromStrong(a.as<bool>() <=> b.as<bool>());
    case Type::number:
        return compareNumbers(a, b);
    case Type::timestamp:
        return fromStrong(a.as<CloudTimestamp>() <=> b.as<CloudTimestamp>());
    case Type::string:
        return fromStrong(a.as<std::string>() <=> b.as<std::string>());
    case Type::bytes:
        return fromStrong(a.as<CloudBytes>() <=> b.as<CloudBytes>());
    case Type::reference:
        return fromStrong(pathSegments(a.as<DocumentReference>().path()) <=>
                          pathSegments(b.as<DocumentReference>().path()));
    case Type::array: {
        const auto& x = a.as<CloudArray>();
        const auto& y = b.as<CloudArray>();
        for (std::size_t i = 0; i < x.size() && i < y.size(); ++i) {
            if (const auto order = compareCloudValues(x[i], y[i]); order != 0) {
                return order;
            }
        }
        return fromStrong(x.size() <=> y.size());
    }
    case Type::map: {
        const auto& x = a.as<CloudMap>();
        const auto& y = b.as<CloudMap>();
        auto i = x.begin();
        auto j = y.begin();
        for (; i != x.end() && j != y.end(); ++i, ++j) {
            if (const auto order = i->first <=> j->first; order != 0) {
                return fromStrong(order);
            }
            if (const auto order = compareCloudValues(i->second, j->second); order != 0) {
                return order;
            }
        }
        return fromStrong(x.size() <=> y.size());
    }
    case Type::sentinel:
        break;
    }
    return std::weak_ordering::equivalent;
}

CloudValue FieldValue::serverTimestamp() {
    return CloudSentinel{SentinelKind::serverTimestamp, {}};
}
CloudValue FieldValue::deleteField() {
    return CloudSentinel{SentinelKind::deleteField, {}};
}
CloudValue FieldValue::arrayUnion(CloudArray elements) {
    return CloudSentinel{SentinelKind::arrayUnion, std::move(elements)};
}
CloudValue FieldValue::arrayRemove(CloudArray elements) {
    return CloudSentinel{SentinelKind::arrayRemove, std::move(elements)};
}
CloudValue FieldValue::increment(std::int64_t by) {
    return CloudSentinel{SentinelKind::increment, {CloudValue(by)}};
}
CloudValue FieldValue::increment(double by) {
    return CloudSentinel{SentinelKind::increment, {CloudValue(by)}};
}

nlohmann::json toJson(const CloudValue& value) {
    using nlohmann::json;
    return std::visit(
        [](const auto& v) -> json {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::nullptr_t>) {
                return {{"nullValue", nullptr}};
            } else if constexpr (std::is_same_v<V, bool>) {
                return {{"booleanValue", v}};
            } else if constexpr (std::is_same_v<V, std::int64_t>) {
                return {{"integerValue", std::to_string(v)}};
            } else if constexpr (std::is_same_v<V, double>) {
                if (std::isnan(v)) {
                    return {{"doubleValue", "NaN"}};
                }
                if (std::isinf(v)) {
                    return {{"doubleValue", v > 0 ? "Infinity" : "-Infinity"}};
                }
                return {{"doubleValue", v}};
            } else if constexpr (std::is_same_v<V, CloudTimestamp>) {
                return {{"timestampValue", formatTimestamp(v)}};
            } else if constexpr (std::is_same_v<V, std::string>) {
                return {{"stringValue", v}};
            } else if constexpr (std::is_same_v<V, CloudBytes>) {
                return {{"bytesValue", text::encodeBase64(v)}};
            } else if constexpr (std::is_same_v<V, DocumentReference>) {
                return {{"referenceValue", v.path()}};
            } else if constexpr (std::is_same_v<V, CloudArray>) {
                json values = json::array();
                for (const auto& element : v) {
                    values.push_back(toJson(element));
                }
                return {{"arrayValue", {{"values", std::move(values)}}}};
            } else if constexpr (std::is_same_v<V, CloudMap>) {
                json fields = json::object();
                for (const auto& [name, field] : v) {
                    fields[name] = toJson(field);
                }
                return {{"mapValue", {{"fields", std::move(fields)}}}};
            } else {
                json operands = json::array();
                for (const auto& operand : v.operands) {
                    operands.push_back(toJson(operand));
                }
                return {{"sentinelValue", {{"kind", sentinelName(v.kind)}, {"operands", std::move(operands)}}}};
            }
        },
        value.storage());
}

CloudValue cloudValueFromJson(const nlohmann::json& json) {
    return fromJsonAt(json, 0);
}

CloudValue fromPlainJson(const nlohmann::json& json) {
    return fromPlainAt(json, 0);
}

nlohmann::json toPlainJson(const CloudValue& value) {
    using nlohmann::json;
    return std::visit(
        [](const auto& v) -> json {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::nullptr_t>) {
                return nullptr;
            } else if constexpr (std::is_same_v<V, double>) {
                return std::isfinite(v) ? json(v) : json(nullptr);
            } else if constexpr (std::is_same_v<V, bool> || std::is_same_v<V, std::int64_t> ||
                                 std::is_same_v<V, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<V, CloudTimestamp>) {
                return formatTimestamp(v);
            } else if constexpr (std::is_same_v<V, CloudBytes>) {
                return text::encodeBase64(v);
            } else if constexpr (std::is_same_v<V, DocumentReference>) {
                return v.path();
            } else if constexpr (std::is_same_v<V, CloudArray>) {
                json values = json::array();
                for (const auto& element : v) {
                    values.push_back(toPlainJson(element));
                }
                return values;
            } else if constexpr (std::is_same_v<V, CloudMap>) {
                json fields = json::object();
                for (const auto& [name, field] : v) {
                    fields[name] = toPlainJson(field);
                }
                return fields;
            } else {
                refuse("a sentinel has no plain JSON form");
            }
        },
        value.storage());
}

}  // namespace quorvel::cloud
