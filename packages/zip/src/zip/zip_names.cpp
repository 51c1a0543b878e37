#include "zip/zip_names.h"

#include <algorithm>

#include "zip/cp437.h"

namespace quorvel::zip {
namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";

bool inRange(std::uint8_t b, std::uint8_t low, std::uint8_t high) { return b >= low && b <= high; }

}  // namespace

std::string decodeUtf8Lenient(std::span<const std::uint8_t> bytes, bool* valid) {
    std::string out;
    out.reserve(bytes.size());
    bool clean = true;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::uint8_t lead = bytes[i];
        if (lead < 0x80) {
            out.push_back(static_cast<char>(lead));
            ++i;
            continue;
        }
        std::size_t needed = 0;
        std::uint8_t low = 0x80;
        std::uint8_t high = 0xBF;
        if (inRange(lead, 0xC2, 0xDF)) {
            needed = 1;
        } else if (inRange(lead, 0xE0, 0xEF)) {
            needed = 2;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (inRange(lead, 0xF0, 0xF4)) {
            needed = 3;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        }
        // Take the longest valid start of a sequence; a break in it replaces what was taken.
        std::size_t taken = 1;
        while (needed > 0 && taken <= needed && i + taken < bytes.size() &&
               inRange(bytes[i + taken], taken == 1 ? low : 0x80, taken == 1 ? high : 0xBF)) {
            ++taken;
        }
        if (needed > 0 && taken == needed + 1) {
            out.append(reinterpret_cast<const char*>(bytes.data() + i), taken);
        } else {
            out += kReplacement;
            clean = false;
        }
        i += taken;
    }
    if (valid != nullptr) {
        *valid = clean;
    }
    return out;
}

std::string decodeZipText(std::span<const std::uint8_t> bytes, bool utf8Flag) {
    if (std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b < 0x80; })) {
        return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
    }
    bool valid = false;
    std::string text = decodeUtf8Lenient(bytes, &valid);
    if (utf8Flag || valid) {
        return text;
    }
    return decodeCp437(bytes);
}

}  // namespace quorvel::zip
