#include "cloud_local/store/index_key.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "cloud/backend_failure.h"
#include "cloud/cloud_error_codes.h"

namespace quorvel::cloud_local {

namespace {

using cloud::CloudValue;

// Type bytes in the cross-type order; 0x00 ends arrays, maps and references, so a shorter one
// sorts first.
enum : std::uint8_t {
    kEnd = 0x00,
    kNull = 0x10,
    kBoolean = 0x20,
    kNumber = 0x30,
    kTimestamp = 0x40,
    kString = 0x50,
    kBytes = 0x60,
    kReference = 0x70,
    kArray = 0x80,
    kMap = 0x90,
};

// Number classes after kNumber.
enum : std::uint8_t { kNaN = 0x01, kNegative = 0x02, kZero = 0x03, kPositive = 0x04 };

// Exponents of finite numbers lie in [-1074, 1023]; infinity takes the largest field.
constexpr int kExponentBias = 1100;
constexpr std::uint16_t kInfinityExponent = 0xffff;

void putBigEndian(std::string& out, std::uint64_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) {
        out += static_cast<char>((value >> (8 * i)) & 0xff);
    }
}

// Content bytes with 0x00 escaped as 0x00 0xff, then the terminator 0x00 0x01.
void putEscaped(std::string& out, std::string_view bytes) {
    for (const char c : bytes) {
        out += c;
        if (c == '\0') {
            out += '\xff';
        }
    }
    out += '\0';
    out += '\x01';
}

// A finite non-zero magnitude as (exponent of the top bit, the bits after it left-aligned).
void putMagnitude(std::string& out, bool negative, int exponent, std::uint64_t mantissa) {
    out += static_cast<char>(negative ? kNegative : kPositive);
    std::uint16_t field = static_cast<std::uint16_t>(exponent + kExponentBias);
    if (negative) {
        field = static_cast<std::uint16_t>(~field);
        mantissa = ~mantissa;
    }
    putBigEndian(out, field, 2);
    putBigEndian(out, mantissa, 8);
}

void putInteger(std::string& out, std::int64_t value) {
    if (value == 0) {
        out += static_cast<char>(kZero);
        return;
    }
    const bool negative = value < 0;
    const std::uint64_t magnitude =
        negative ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
    const int top = 63 - std::countl_zero(magnitude);
    const std::uint64_t mantissa = top == 0 ? 0 : magnitude << (64 - top);
    putMagnitude(out, negative, top, mantissa);
}

void putDouble(std::string& out, double value) {
    if (std::isnan(value)) {
        out += static_cast<char>(kNaN);
        return;
    }
    if (value == 0) {
        out += static_cast<char>(kZero);
        return;
    }
    const bool negative = std::signbit(value);
    if (std::isinf(value)) {
        out += static_cast<char>(negative ? kNegative : kPositive);
        const std::uint16_t field = negative ? static_cast<std::uint16_t>(~kInfinityExponent) : kInfinityExponent;
        putBigEndian(out, field, 2);
        putBigEndian(out, negative ? ~std::uint64_t{0} : 0, 8);
        return;
    }
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased != 0) {
        putMagnitude(out, negative, biased - 1023, fraction << 12);
        return;
    }
    // Subnormal: fraction * 2^-1074.
    const int top = 63 - std::countl_zero(fraction);
    const std::uint64_t mantissa = top == 0 ? 0 : fraction << (64 - top);
    putMagnitude(out, negative, top - 1074, mantissa);
}

}  // namespace

void IndexKey::append(std::string& out, const CloudValue& value) {
    std::visit(
        [&out](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::nullptr_t>) {
                out += static_cast<char>(kNull);
            } else if constexpr (std::is_same_v<V, bool>) {
                out += static_cast<char>(kBoolean);
                out += static_cast<char>(v ? 1 : 0);
            } else if constexpr (std::is_same_v<V, std::int64_t>) {
                out += static_cast<char>(kNumber);
                putInteger(out, v);
            } else if constexpr (std::is_same_v<V, double>) {
                out += static_cast<char>(kNumber);
                putDouble(out, v);
            } else if constexpr (std::is_same_v<V, cloud::CloudTimestamp>) {
                out += static_cast<char>(kTimestamp);
                putBigEndian(out, static_cast<std::uint64_t>(v.micros) ^ (std::uint64_t{1} << 63), 8);
            } else if constexpr (std::is_same_v<V, std::string>) {
                out += static_cast<char>(kString);
                putEscaped(out, v);
            } else if constexpr (std::is_same_v<V, cloud::CloudBytes>) {
                out += static_cast<char>(kBytes);
                putEscaped(out, std::string_view(reinterpret_cast<const char*>(v.data()), v.size()));
            } else if constexpr (std::is_same_v<V, cloud::DocumentReference>) {
                appendPath(out, v.path());
            } else if constexpr (std::is_same_v<V, cloud::CloudArray>) {
                out += static_cast<char>(kArray);
                for (const auto& element : v) {
                    append(out, element);
                }
                out += static_cast<char>(kEnd);
            } else if constexpr (std::is_same_v<V, cloud::CloudMap>) {
                out += static_cast<char>(kMap);
                for (const auto& [name, field] : v) {
                    putEscaped(out, name);
                    append(out, field);
                }
                // Two bytes: an entry with an empty name starts with 0x00 0x01.
                out += static_cast<char>(kEnd);
                out += static_cast<char>(kEnd);
            } else {
                throw cloud::DatabaseFailure(std::string(cloud::codes::kInvalidArgument), "sentinels have no order");
            }
        },
        value.storage());
}

void IndexKey::appendPath(std::string& out, std::string_view path) {
    out += static_cast<char>(kReference);
    while (true) {
        const std::size_t slash = path.find('/');
        putEscaped(out, path.substr(0, slash));
        if (slash == std::string_view::npos) {
            break;
        }
        path.remove_prefix(slash + 1);
    }
    out += static_cast<char>(kEnd);
    out += static_cast<char>(kEnd);
}

void IndexKey::invertFrom(std::string& out, std::size_t from) {
    for (std::size_t i = from; i < out.size(); ++i) {
        out[i] = static_cast<char>(~static_cast<unsigned char>(out[i]));
    }
}

std::string IndexKey::prefixEnd(std::string_view prefix) {
    std::string end(prefix);
    while (!end.empty()) {
        auto& last = reinterpret_cast<unsigned char&>(end.back());
        if (last != 0xff) {
            ++last;
            return end;
        }
        end.pop_back();
    }
    return end;
}

}  // namespace quorvel::cloud_local
