#pragma once

#include <string>
#include <string_view>

namespace quorvel::desktop_apps {

// MIME types and desktop names compare ASCII-case-insensitively; the files are UTF-8 but these
// names are ASCII by definition, so bytes >= 0x80 pass through unchanged.
inline std::string asciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

}  // namespace quorvel::desktop_apps
