#pragma once

#include <string>
#include <string_view>

namespace quorvel::text {

// Lower-cases A to Z only: schemes, hosts, extensions and MIME types compare ASCII-case-
// insensitively, and bytes >= 0x80 (UTF-8) pass through unchanged.
inline std::string asciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

}  // namespace quorvel::text
