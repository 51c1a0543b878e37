#include "desktop_apps/key_file.h"

#include "text/utf8.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace quorvel::desktop_apps {
namespace {

// Appends the meaning of the two-character escape "\<c>"; false when it is not one of ours.
bool appendEscape(char c, std::string& out) {
    switch (c) {
    case 's': out += ' '; return true;
    case 'n': out += '\n'; return true;
    case 't': out += '\t'; return true;
    case 'r': out += '\r'; return true;
    case '\\': out += '\\'; return true;
    default: return false;
    }
}

}  // namespace

bool isValidText(std::string_view text) {
    return text.find('\0') == std::string_view::npos && text::isValidUtf8(text);
}

std::optional<KeyFile> KeyFile::parse(std::string_view text) {
    if (text.size() > kMaxKeyFileBytes) {
        return std::nullopt;
    }
    KeyFile file;
    Group* current = nullptr;
    std::size_t keys = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t newline = text.find('\n', pos);
        const std::size_t end = newline == std::string_view::npos ? text.size() : newline;
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;

        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        line = trimBlanksLeft(line);
        if (line.size() > kMaxKeyFileLineBytes) {
            // A dropped header must not let its keys land in the group before it.
            if (line.front() == '[') {
                current = nullptr;
            }
            continue;
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            line = trimBlanksRight(line);
            current = nullptr;
            if (line.size() >= 2 && line.back() == ']') {
                const std::string_view name = line.substr(1, line.size() - 2);
                if (isValidGroupName(name)) {
                    current = &file.groups_.try_emplace(std::string(name)).first->second;
                }
            }
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || current == nullptr) {
            continue;
        }
        const std::string_view key = trimBlanksRight(line.substr(0, equals));
        const std::string_view value = trimBlanksRight(trimBlanksLeft(line.substr(equals + 1)));
        if (key.empty() || !isValidText(key) || !isValidText(value) || keys >= kMaxKeyFileKeys) {
            continue;
        }
        ++keys;
        current->try_emplace(std::string(key), std::string(value));
    }
    return file;
}

std::optional<KeyFile> KeyFile::read(const std::filesystem::path& path) {
    std::error_code error;
    // Also keeps FIFOs and devices named like our files from blocking the read.
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > kMaxKeyFileBytes) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // The file may have grown since the size check: read one byte past the limit at most.
    std::string text(kMaxKeyFileBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return parse(text);
}

const KeyFile::Group* KeyFile::group(std::string_view name) const {
    const auto it = groups_.find(name);
    return it == groups_.end() ? nullptr : &it->second;
}

const std::string* KeyFile::value(std::string_view groupName, std::string_view key) const {
    const Group* values = group(groupName);
    if (values == nullptr) {
        return nullptr;
    }
    const auto it = values->find(key);
    return it == values->end() ? nullptr : &it->second;
}

std::string unescapeString(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\' && i + 1 < raw.size() && appendEscape(raw[i + 1], out)) {
            ++i;
        } else {
            out += raw[i];
        }
    }
    return out;
}

std::vector<std::string> splitList(std::string_view raw) {
    std::vector<std::string> items;
    std::string item;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '\\' && i + 1 < raw.size()) {
            if (raw[i + 1] == ';') {
                item += ';';
                ++i;
            } else if (appendEscape(raw[i + 1], item)) {
                ++i;
            } else {
                item += c;
            }
        } else if (c == ';') {
            if (!item.empty()) {
                items.push_back(std::move(item));
            }
            item.clear();
        } else {
            item += c;
        }
    }
    if (!item.empty()) {
        items.push_back(std::move(item));
    }
    return items;
}

bool isValidGroupName(std::string_view name) {
    if (name.empty() || !isValidText(name)) {
        return false;
    }
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '[' || c == ']' || byte < 0x20 || byte == 0x7F) {
            return false;
        }
    }
    return true;
}

std::string_view trimBlanksLeft(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    return text;
}

std::string_view trimBlanksRight(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace quorvel::desktop_apps
