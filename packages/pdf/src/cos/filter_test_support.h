#pragma once

// Helpers shared by the filter tests: byte literals, a reference LZW encoder and python3 runs.
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::pdf::testing {

inline std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

inline std::string textOf(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Text mixed with runs and noise, so that every decoder sees long matches and literals.
inline std::vector<std::uint8_t> sampleData(std::size_t size, std::uint32_t seed) {
    std::vector<std::uint8_t> out;
    out.reserve(size);
    std::uint32_t state = seed;
    const std::string words = "stream filters decode the page contents BT /F1 12 Tf (Hello) Tj ET ";
    while (out.size() < size) {
        state = state * 1103515245u + 12345u;
        const unsigned kind = (state >> 16) % 3;
        if (kind == 0) {
            for (std::size_t i = 0; i < words.size() && out.size() < size; ++i) {
                out.push_back(static_cast<std::uint8_t>(words[i]));
            }
        } else if (kind == 1) {
            for (unsigned i = 0; i < 20 && out.size() < size; ++i) {
                out.push_back(static_cast<std::uint8_t>(state >> 24));
            }
        } else {
            out.push_back(static_cast<std::uint8_t>(state >> 8));
        }
    }
    return out;
}

// A plain LZW encoder that mirrors the decoder's code widths; clears the table when it is full.
inline std::vector<std::uint8_t> encodeLzw(const std::vector<std::uint8_t>& data, int earlyChange) {
    std::vector<std::uint8_t> out;
    std::uint32_t buffer = 0;
    unsigned count = 0;
    unsigned decoderNext = 258;
    bool firstAfterClear = true;
    const auto width = [&] {
        const unsigned n = decoderNext + static_cast<unsigned>(earlyChange);
        return n >= 2048 ? 12u : n >= 1024 ? 11u : n >= 512 ? 10u : 9u;
    };
    const auto emit = [&](unsigned code, bool data_code) {
        const unsigned bits = width();
        buffer = (buffer << bits) | code;
        count += bits;
        while (count >= 8) {
            count -= 8;
            out.push_back(static_cast<std::uint8_t>(buffer >> count));
        }
        if (data_code) {
            if (!firstAfterClear && decoderNext < 4096) {
                ++decoderNext;
            }
            firstAfterClear = false;
        }
    };
    std::map<std::vector<std::uint8_t>, unsigned> table;
    unsigned next = 258;
    emit(256, false);
    std::vector<std::uint8_t> current;
    const auto codeOf = [&](const std::vector<std::uint8_t>& s) { return s.size() == 1 ? s[0] : table.at(s); };
    for (const std::uint8_t c : data) {
        std::vector<std::uint8_t> extended = current;
        extended.push_back(c);
        if (current.empty() || extended.size() == 1 || table.contains(extended)) {
            current = extended;
            continue;
        }
        emit(codeOf(current), true);
        table[extended] = next++;
        current = {c};
        if (next == 4096) {
            emit(256, false);
            table.clear();
            next = 258;
            decoderNext = 258;
            firstAfterClear = true;
        }
    }
    if (!current.empty()) {
        emit(codeOf(current), true);
    }
    emit(257, false);
    if (count > 0) {
        out.push_back(static_cast<std::uint8_t>(buffer << (8 - count)));
    }
    return out;
}

// The standard output of a python3 script, or none when python3 is missing or fails.
// The script must not contain single quotes; args are passed to the shell as they are.
inline std::optional<std::vector<std::uint8_t>> runPython(const std::string& script, const std::string& args = "") {
    const std::string command = "python3 -c '" + script + "' " + args + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> out;
    char chunk[4096];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) {
        out.insert(out.end(), chunk, chunk + got);
    }
    if (pclose(pipe) != 0) {
        return std::nullopt;
    }
    return out;
}

}  // namespace quorvel::pdf::testing
