#include "core/markdown_convert/data_image_uri.h"

#include <array>
#include <string>

#include "core/markdown_convert/unicode_text.h"

namespace quorvel::markdown_convert {
namespace {

constexpr std::string_view kPrefix = "data:image/";
constexpr std::string_view kEncoding = ";base64,";
constexpr std::array<std::string_view, 6> kImageTypes = {"png", "jpg", "jpeg", "gif", "webp", "bmp"};

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != prefix[i]) {
            return false;
        }
    }
    return true;
}

int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

// Strict decoding of padded Base64: "=" only as the last one or two characters.
std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t at = 0; at < text.size(); at += 4) {
        const bool last = at + 4 == text.size();
        std::array<int, 4> values{};
        int padding = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = text[at + k];
            if (c == '=') {
                if (!last || k < 2) {
                    return std::nullopt;
                }
                ++padding;
                values[k] = 0;
                continue;
            }
            if (padding > 0) {
                return std::nullopt;
            }
            values[k] = base64Value(c);
        }
        const auto group = static_cast<std::uint32_t>((values[0] << 18) | (values[1] << 12) | (values[2] << 6) |
                                                      values[3]);
        out.push_back(static_cast<std::uint8_t>(group >> 16));
        if (padding < 2) {
            out.push_back(static_cast<std::uint8_t>(group >> 8));
        }
        if (padding < 1) {
            out.push_back(static_cast<std::uint8_t>(group));
        }
    }
    return out;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> decodeDataImageUri(std::string_view uri) {
    std::string_view text = trim(uri);
    if (!startsWithNoCase(text, kPrefix)) {
        return std::nullopt;
    }
    text.remove_prefix(kPrefix.size());
    bool known = false;
    for (const std::string_view type : kImageTypes) {
        std::string expected(type);
        expected += kEncoding;
        if (startsWithNoCase(text, expected)) {
            text.remove_prefix(expected.size());
            known = true;
            break;
        }
    }
    if (!known) {
        return std::nullopt;
    }
    std::string payload;
    payload.reserve(text.size());
    for (const char c : text) {
        if (base64Value(c) >= 0 || c == '=') {
            payload += c;
        }
    }
    while (payload.size() % 4 != 0) {
        payload += '=';
    }
    return decodeBase64(payload);
}

}  // namespace quorvel::markdown_convert
