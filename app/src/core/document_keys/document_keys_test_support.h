#pragma once

#include <cctype>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "text/base64.h"
#include "core/document_keys/document_key.h"
#include "core/logging/app_logger.h"
#include "core/logging/fake_wall_clock.h"

namespace quorvel::testing {

// 32 key bytes that differ per seed.
inline std::vector<std::uint8_t> keyBytes(std::uint8_t seed) {
    std::vector<std::uint8_t> bytes;
    for (std::uint8_t i = 0; i < DocumentKey::kBytes; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(seed * 37 + i * 11 + 5));
    }
    return bytes;
}

inline DocumentKey testKey(std::uint8_t seed) { return *DocumentKey::fromBytes(keyBytes(seed)); }

inline std::string hexOf(const std::vector<std::uint8_t>& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t byte : bytes) {
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 0x0F]);
    }
    return text;
}

// Every text form a key could leak in: hexadecimal (both cases), both base64 forms.
inline std::vector<std::string> leakFormsOf(const std::vector<std::uint8_t>& key) {
    std::string upper = hexOf(key);
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    const std::string standard = text::encodeBase64(key);
    const std::string urlSafe = text::encodeBase64Url(key);
    // A fragment long enough to be the key and nothing else.
    return {hexOf(key), upper, standard.substr(0, 24), urlSafe.substr(0, 24)};
}

// A logger whose ring and console the test reads.
struct CapturedLog {
    FakeWallClock clock{WallClock::TimePoint{}};
    AppLogBuffer ring{clock};
    std::ostringstream consoleText;
    ConsoleLogger console{consoleText};
    AppLogger logger{ring, console};

    // Ring entries without their time stamp ("W message | error").
    std::vector<std::string> lines() const {
        std::vector<std::string> result;
        for (const std::string& entry : ring.recent()) {
            const auto blank = entry.find(' ');
            result.push_back(blank == std::string::npos ? entry : entry.substr(blank + 1));
        }
        return result;
    }
    std::string everything() const {
        std::string text = consoleText.str();
        for (const auto& entry : ring.recent()) {
            text += entry + "\n";
        }
        return text;
    }
};

}  // namespace quorvel::testing
