#include "core/text/language_code.h"

namespace quorvel::text {

std::string languageCodeOf(std::string_view tag) {
    std::string code;
    for (const char c : tag) {
        if (c == '-' || c == '_') {
            break;
        }
        code += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    if (code == "iw") {
        return "he";
    }
    if (code == "in") {
        return "id";
    }
    if (code == "ji") {
        return "yi";
    }
    if (code == "jw") {
        return "jv";
    }
    return code;
}

}  // namespace quorvel::text
