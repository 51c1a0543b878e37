#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::desktop_apps {

// Bounds for the INI-like files read from disk (.desktop files, mimeapps.list).
inline constexpr std::size_t kMaxKeyFileBytes = 1024 * 1024;     // larger files are not read at all
inline constexpr std::size_t kMaxKeyFileLineBytes = 64 * 1024;   // longer lines are skipped
inline constexpr std::size_t kMaxKeyFileKeys = 4096;             // key lines past this are ignored

// Groups and keys of a desktop-entry-style file. Values are kept raw (escapes still in place):
// whether "\;" is a separator depends on the key's type, which only the reader knows.
//
// Parsing is lenient, the way desktops read these files: lines that are neither blank, comment,
// group header nor key=value are skipped; keys outside a valid group, keys or values that are not
// valid UTF-8 (or hold NUL) are dropped; the first occurrence of a repeated key wins and a
// repeated group continues the earlier one. "Key[locale]" is an ordinary key here.
class KeyFile {
public:
    using Group = std::map<std::string, std::string, std::less<>>;

    // Nothing only when the text is larger than kMaxKeyFileBytes.
    static std::optional<KeyFile> parse(std::string_view text);
    // Nothing when the path is not a readable regular file or is too large.
    static std::optional<KeyFile> read(const std::filesystem::path& path);

    const Group* group(std::string_view name) const;
    const std::string* value(std::string_view group, std::string_view key) const;

private:
    std::map<std::string, Group, std::less<>> groups_;
};

// Undoes the escapes of string values: \s \n \t \r \\. Any other backslash is kept as written, so
// that a value like Exec's "\$" reaches the next layer unchanged.
std::string unescapeString(std::string_view raw);

// Splits a ';'-separated list value, where "\;" is a literal ';' and the other string escapes
// apply to each item. Empty items (including the usual trailing one) are dropped.
std::vector<std::string> splitList(std::string_view raw);

// Whether the bytes are well-formed UTF-8 without NUL.
bool isValidText(std::string_view text);

// Whether a group header's name is one the reader accepts: valid text without brackets or
// control characters.
bool isValidGroupName(std::string_view name);

// Without the blanks (spaces and tabs) a key file allows around its parts, at the start or end.
std::string_view trimBlanksLeft(std::string_view text);
std::string_view trimBlanksRight(std::string_view text);

}  // namespace quorvel::desktop_apps
