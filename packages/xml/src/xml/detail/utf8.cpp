#include "xml/detail/utf8.h"

#include <cstdint>
#include <cstring>

namespace quorvel::xml::detail {

namespace {

// Number of bytes of the sequence that `lead` starts, and the range its second byte must fall
// in (RFC 3629, section 4); 0 for a byte that cannot start a sequence.
struct LeadRule {
    int length;
    unsigned char low;
    unsigned char high;
};

LeadRule leadRule(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) {
        return {2, 0x80, 0xBF};
    }
    if (lead == 0xE0) {
        return {3, 0xA0, 0xBF};
    }
    if (lead == 0xED) {
        return {3, 0x80, 0x9F};
    }
    if (lead >= 0xE1 && lead <= 0xEF) {
        return {3, 0x80, 0xBF};
    }
    if (lead == 0xF0) {
        return {4, 0x90, 0xBF};
    }
    if (lead >= 0xF1 && lead <= 0xF3) {
        return {4, 0x80, 0xBF};
    }
    if (lead == 0xF4) {
        return {4, 0x80, 0x8F};
    }
    return {0, 0, 0};
}

// How many bytes at `p` form a well-formed sequence (complete = true) or the longest prefix of
// one (complete = false, at least 1 so that a bad byte is consumed alone).
struct Sequence {
    std::size_t length;
    bool complete;
};

Sequence sequenceAt(const unsigned char* p, const unsigned char* end) {
    const LeadRule rule = leadRule(*p);
    if (rule.length == 0) {
        return {1, false};
    }
    const auto available = static_cast<std::size_t>(end - p);
    std::size_t i = 1;
    if (i < available && p[1] >= rule.low && p[1] <= rule.high) {
        ++i;
        while (i < static_cast<std::size_t>(rule.length) && i < available && (p[i] & 0xC0) == 0x80) {
            ++i;
        }
    }
    return {i, i == static_cast<std::size_t>(rule.length)};
}

bool eightAscii(const unsigned char* p) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    return (word & 0x8080808080808080ULL) == 0;
}

}  // namespace

std::size_t findInvalidUtf8(std::string_view bytes) {
    const auto* begin = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = begin + bytes.size();
    const auto* p = begin;
    while (p < end) {
        if (end - p >= 16 && eightAscii(p) && eightAscii(p + 8)) {
            p += 16;
            continue;
        }
        if (*p < 0x80) {
            ++p;
            continue;
        }
        const Sequence sequence = sequenceAt(p, end);
        if (!sequence.complete) {
            return static_cast<std::size_t>(p - begin);
        }
        p += sequence.length;
    }
    return kNoOffset;
}

std::string repairUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    const auto* begin = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = begin + bytes.size();
    const auto* p = begin;
    while (p < end) {
        if (*p < 0x80) {
            out.push_back(static_cast<char>(*p++));
            continue;
        }
        const Sequence sequence = sequenceAt(p, end);
        if (sequence.complete) {
            out.append(reinterpret_cast<const char*>(p), sequence.length);
        } else {
            appendUtf8(out, 0xFFFD);
        }
        p += sequence.length;
    }
    return out;
}

char32_t decodeUtf8(const char*& p, const char* end) {
    const auto lead = static_cast<unsigned char>(*p++);
    if (lead < 0x80) {
        return lead;
    }
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    char32_t value = lead & (0x3F >> extra);
    while (extra-- > 0 && p < end) {
        value = (value << 6) | (static_cast<unsigned char>(*p++) & 0x3F);
    }
    return value;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace quorvel::xml::detail
