#include "cos/cos_serializer.h"

#include <cmath>
#include <algorithm>
#include <cstdio>

#include "cos/cos_parser.h"

namespace quorvel::pdf {

namespace {

constexpr double kPlainIntegerLimit = 1e15;
constexpr char kHexDigits[] = "0123456789abcdef";

void append(Bytes& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

// Every finite double prints in at most ~330 characters with four decimals.
constexpr std::size_t kNumberBufferSize = 400;

std::string printed(const char* format, double value) {
    char buf[kNumberBufferSize];
    const int n = std::snprintf(buf, sizeof buf, format, value);
    return std::string(buf, n > 0 ? std::min(static_cast<std::size_t>(n), sizeof buf - 1) : 0);
}

void writeLiteral(const Bytes& bytes, Bytes& out) {
    out.push_back('(');
    for (std::uint8_t b : bytes) {
        switch (b) {
            case '(':
            case ')':
            case '\\':
                out.push_back('\\');
                out.push_back(b);
                break;
            case '\r':
                // A raw CR would read back as LF.
                append(out, "\\r");
                break;
            default:
                out.push_back(b);
        }
    }
    out.push_back(')');
}

void writeHex(const Bytes& bytes, Bytes& out) {
    out.push_back('<');
    for (std::uint8_t b : bytes) {
        out.push_back(static_cast<std::uint8_t>(kHexDigits[b >> 4]));
        out.push_back(static_cast<std::uint8_t>(kHexDigits[b & 0xF]));
    }
    out.push_back('>');
}

void writeDict(const CosDict& dict, Bytes& out, const CosStream* stream) {
    append(out, "<<");
    bool lengthWritten = false;
    for (const auto& [key, value] : dict) {
        append(out, CosSerializer::escapeName(key));
        out.push_back(' ');
        if (stream != nullptr && key == "Length") {
            append(out, std::to_string(stream->data().size()));
            lengthWritten = true;
        } else {
            CosSerializer::write(value, out);
        }
        out.push_back('\n');
    }
    if (stream != nullptr && !lengthWritten) {
        append(out, "/Length ");
        append(out, std::to_string(stream->data().size()));
        out.push_back('\n');
    }
    append(out, ">>");
}

}  // namespace

std::string CosSerializer::formatNumber(double value, bool integer) {
    if (!std::isfinite(value)) {
        return "0";
    }
    const double rounded = std::round(value);
    if (integer || (rounded == value && std::fabs(value) < kPlainIntegerLimit)) {
        return rounded == 0 ? "0" : printed("%.0f", rounded);
    }
    std::string text = printed("%.4f", value);
    while (!text.empty() && text.back() == '0') {
        text.pop_back();
    }
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    if (text == "-0") {
        return "0";
    }
    return text;
}

std::string CosSerializer::escapeName(std::string_view name) {
    std::string out = "/";
    for (char ch : name) {
        const auto b = static_cast<std::uint8_t>(ch);
        if (b < 33 || b > 126 || b == '#' || CosParser::byteClass(b) == CosParser::kDelimiter) {
            out.push_back('#');
            out.push_back(kHexDigits[b >> 4]);
            out.push_back(kHexDigits[b & 0xF]);
        } else {
            out.push_back(ch);
        }
    }
    return out;
}

void CosSerializer::write(const CosObject& object, Bytes& out) {
    std::visit(
        [&out](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, CosNull>) {
                append(out, "null");
            } else if constexpr (std::is_same_v<T, CosBool>) {
                append(out, v.value ? "true" : "false");
            } else if constexpr (std::is_same_v<T, CosNumber>) {
                append(out, formatNumber(v.value, v.integer));
            } else if constexpr (std::is_same_v<T, CosName>) {
                append(out, escapeName(v.text));
            } else if constexpr (std::is_same_v<T, CosString>) {
                if (v.hex) {
                    writeHex(v.bytes, out);
                } else {
                    writeLiteral(v.bytes, out);
                }
            } else if constexpr (std::is_same_v<T, CosArray>) {
                out.push_back('[');
                bool first = true;
                for (const auto& item : v) {
                    if (!first) {
                        out.push_back(' ');
                    }
                    first = false;
                    write(item, out);
                }
                out.push_back(']');
            } else if constexpr (std::is_same_v<T, CosDict>) {
                writeDict(v, out, nullptr);
            } else if constexpr (std::is_same_v<T, CosStream>) {
                writeDict(v.dict(), out, &v);
                append(out, "\nstream\n");
                out.insert(out.end(), v.data().begin(), v.data().end());
                append(out, "\nendstream");
            } else {
                static_assert(std::is_same_v<T, CosRef>);
                append(out, std::to_string(v.number) + " " + std::to_string(v.generation) + " R");
            }
        },
        object.value());
}

Bytes CosSerializer::toBytes(const CosObject& object) {
    Bytes out;
    write(object, out);
    return out;
}

}  // namespace quorvel::pdf
