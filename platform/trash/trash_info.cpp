#include "trash/trash_info.h"

#include <cstdio>

#include "text/uri_encoding.h"

namespace quorvel::trash {
namespace {

bool keptAsIs(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '/';
}

bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

std::string trashInfoPathValue(std::string_view path) {
    std::string value;
    value.reserve(path.size());
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (keptAsIs(byte)) {
            value += c;
        } else {
            text::appendPercentEscape(value, byte);
        }
    }
    return value;
}

std::string deletionDateValue(const std::tm& localTime) {
    char buffer[80];  // room for any int values, not only sane dates
    std::snprintf(buffer, sizeof(buffer), "%04d-%02d-%02dT%02d:%02d:%02d", localTime.tm_year + 1900,
                  localTime.tm_mon + 1, localTime.tm_mday, localTime.tm_hour, localTime.tm_min, localTime.tm_sec);
    return buffer;
}

std::string trashInfoText(std::string_view path, const std::tm& localTime) {
    return "[Trash Info]\nPath=" + trashInfoPathValue(path) + "\nDeletionDate=" + deletionDateValue(localTime) + "\n";
}

std::string trashEntryName(std::string_view originalName, int attempt) {
    const std::string suffix = attempt > 1 ? "." + std::to_string(attempt) : std::string();
    const std::size_t room = kMaxFileNameBytes - kTrashInfoSuffix.size() - suffix.size();
    std::string_view base = originalName;
    if (base.size() > room) {
        std::size_t cut = room;
        while (cut > 0 && isContinuationByte(base[cut])) {
            --cut;
        }
        base = base.substr(0, cut);
    }
    // Only a name made of stray continuation bytes gets here empty.
    return (base.empty() ? std::string("item") : std::string(base)) + suffix;
}

}  // namespace quorvel::trash
