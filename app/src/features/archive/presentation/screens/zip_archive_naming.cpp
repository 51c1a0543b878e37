#include "features/archive/presentation/screens/zip_archive_naming.h"

#include <string>
#include <vector>

#include "text/white_space.h"

namespace quorvel::archive {
namespace {

constexpr std::string_view kZipSuffix = ".zip";

// One code point of UTF-8 text and its length in bytes. A malformed byte stands for itself
// (as a non-space code point) so that it is kept unchanged.
struct CodePoint {
    char32_t value = 0;
    std::size_t length = 1;
};

CodePoint decodeAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        return {lead, 1};
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    } else {
        return {0xFFFD, 1};
    }
    if (at + length > text.size()) {
        return {0xFFFD, 1};
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) {
            return {0xFFFD, 1};
        }
        value = (value << 6) | (next & 0x3F);
    }
    return {value, length};
}

std::string_view trimmed(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        const CodePoint point = decodeAt(text, start);
        if (!text::isUnicodeWhiteSpace(point.value)) {
            break;
        }
        start += point.length;
    }
    std::size_t end = start;
    for (std::size_t at = start; at < text.size();) {
        const CodePoint point = decodeAt(text, at);
        at += point.length;
        if (!text::isUnicodeWhiteSpace(point.value)) {
            end = at;
        }
    }
    return text.substr(start, end - start);
}

bool endsWithZipSuffix(std::string_view text) {
    if (text.size() < kZipSuffix.size()) {
        return false;
    }
    const std::string_view tail = text.substr(text.size() - kZipSuffix.size());
    for (std::size_t i = 0; i < tail.size(); ++i) {
        char c = tail[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != kZipSuffix[i]) {
            return false;
        }
    }
    return true;
}

std::string_view withoutZipSuffix(std::string_view text) {
    return endsWithZipSuffix(text) ? text.substr(0, text.size() - kZipSuffix.size()) : text;
}

bool isRefusedInFileName(char32_t c) {
    switch (c) {
        case '<':
        case '>':
        case ':':
        case '"':
        case '/':
        case '\\':
        case '|':
        case '?':
        case '*':
            return true;
        default:
            return c < 0x20;
    }
}

// Splits a byte count into whole units and `decimals` decimal digits, rounding halves up.
std::string scaled(std::uint64_t bytes, std::uint64_t unit, int decimals, std::string_view suffix) {
    std::uint64_t factor = 1;
    for (int i = 0; i < decimals; ++i) {
        factor *= 10;
    }
    const std::uint64_t whole = bytes / unit;
    const std::uint64_t rest = bytes % unit;
    // rest < 2^30 and factor <= 100, so the product cannot overflow.
    const std::uint64_t total = whole * factor + (rest * factor + unit / 2) / unit;
    std::string fraction = std::to_string(total % factor);
    fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
    return std::to_string(total / factor) + "." + fraction + std::string(suffix);
}

}  // namespace

std::string zipFilename(std::string_view nameField) {
    const std::string_view base = withoutZipSuffix(trimmed(nameField));

    std::string cleaned;
    cleaned.reserve(base.size());
    bool pendingSpace = false;
    for (std::size_t at = 0; at < base.size();) {
        const CodePoint point = decodeAt(base, at);
        const std::string_view bytes = base.substr(at, point.length);
        at += point.length;
        if (isRefusedInFileName(point.value)) {
            // Controls that are white space (tab, line feed) are replaced, not folded: the
            // replacement comes first.
            if (pendingSpace) {
                cleaned += ' ';
                pendingSpace = false;
            }
            cleaned += '_';
        } else if (text::isUnicodeWhiteSpace(point.value)) {
            pendingSpace = true;
        } else {
            if (pendingSpace) {
                cleaned += ' ';
                pendingSpace = false;
            }
            cleaned.append(bytes);
        }
    }
    // A leading space may only come from leading white space, which trimming removed, and a
    // trailing run is never written; still trim for names that begin with one.
    std::string result(trimmed(cleaned));
    if (result.empty()) {
        result = kDefaultZipName;
    }
    return result + std::string(kZipSuffix);
}

std::string formatArchiveBytes(std::uint64_t bytes) {
    constexpr std::uint64_t kKilo = 1024;
    constexpr std::uint64_t kMega = kKilo * 1024;
    constexpr std::uint64_t kGiga = kMega * 1024;
    if (bytes < kKilo) {
        return std::to_string(bytes) + " B";
    }
    if (bytes < kMega) {
        return scaled(bytes, kKilo, 1, " KB");
    }
    if (bytes < kGiga) {
        return scaled(bytes, kMega, 1, " MB");
    }
    return scaled(bytes, kGiga, 2, " GB");
}

std::string extractFolderName(const std::optional<std::string>& archiveName) {
    if (!archiveName) {
        return std::string(kDefaultExtractFolderName);
    }
    return std::string(withoutZipSuffix(*archiveName));
}

std::string fileCountText(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " file" : " files");
}

std::string extractButtonLabel(std::size_t entries) { return "Extract " + fileCountText(entries); }

}  // namespace quorvel::archive
