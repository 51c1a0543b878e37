#include "core/url_scheme/key_file_edit.h"

#include <cstddef>
#include <optional>

#include "desktop_apps/key_file.h"

namespace quorvel {
namespace {

using desktop_apps::isValidGroupName;
using desktop_apps::isValidText;
using desktop_apps::trimBlanksLeft;
using desktop_apps::trimBlanksRight;

struct Line {
    std::string text;
    // Set for a group header the reader accepts, or for a key line it takes.
    std::optional<std::string> group;
    std::optional<std::string> key;
    // The group this line belongs to, as the reader sees it (none outside a valid group).
    std::optional<std::string> section;
};

// Splits into lines and marks them the way desktop_apps::KeyFile reads them, so that the line
// replaced is the one whose value a reader takes.
std::vector<Line> readLines(std::string_view text) {
    std::vector<Line> lines;
    std::optional<std::string> current;
    std::size_t keys = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t newline = text.find('\n', pos);
        const std::size_t end = newline == std::string_view::npos ? text.size() : newline;
        Line line{std::string(text.substr(pos, end - pos)), std::nullopt, std::nullopt, std::nullopt};
        pos = end + 1;

        std::string_view content = line.text;
        if (!content.empty() && content.back() == '\r') {
            content.remove_suffix(1);
        }
        content = trimBlanksLeft(content);
        if (content.size() > desktop_apps::kMaxKeyFileLineBytes) {
            if (content.front() == '[') {
                current.reset();
            }
        } else if (!content.empty() && content.front() == '[') {
            content = trimBlanksRight(content);
            current.reset();
            if (content.size() >= 2 && content.back() == ']') {
                const std::string_view name = content.substr(1, content.size() - 2);
                if (isValidGroupName(name)) {
                    current = std::string(name);
                    line.group = current;
                }
            }
        } else if (!content.empty() && content.front() != '#' && current) {
            const std::size_t equals = content.find('=');
            if (equals != std::string_view::npos) {
                const std::string_view key = trimBlanksRight(content.substr(0, equals));
                const std::string_view value = trimBlanksRight(trimBlanksLeft(content.substr(equals + 1)));
                if (!key.empty() && isValidText(key) && isValidText(value) &&
                    keys < desktop_apps::kMaxKeyFileKeys) {
                    ++keys;
                    line.key = std::string(key);
                }
            }
        }
        line.section = current;
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace

bool keyFileHasValues(std::string_view text, std::string_view group, const KeyFileValues& values) {
    const auto file = desktop_apps::KeyFile::parse(text);
    if (!file) {
        return false;
    }
    for (const auto& [key, value] : values) {
        const std::string* current = file->value(group, key);
        if (current == nullptr || *current != value) {
            return false;
        }
    }
    return true;
}

std::string setKeyFileValues(std::string_view text, std::string_view group, const KeyFileValues& values) {
    std::vector<Line> lines = readLines(text);

    for (const auto& [key, value] : values) {
        std::string wanted = key + "=" + value;
        bool replaced = false;
        for (Line& line : lines) {
            if (line.key && *line.key == key && line.section && *line.section == group) {
                line.text = std::move(wanted);
                replaced = true;
                break;
            }
        }
        if (replaced) {
            continue;
        }
        // After the last line of the first section of the group that is not blank.
        std::optional<std::size_t> header;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].group && *lines[i].group == group) {
                header = i;
                break;
            }
        }
        Line added{std::move(wanted), std::nullopt, key, std::string(group)};
        if (!header) {
            if (!lines.empty() && !trimBlanksLeft(lines.back().text).empty()) {
                lines.push_back(Line{});
            }
            lines.push_back(Line{"[" + std::string(group) + "]", std::string(group), std::nullopt, std::string(group)});
            lines.push_back(std::move(added));
            continue;
        }
        std::size_t insertAt = *header + 1;
        for (std::size_t i = *header + 1; i < lines.size() && !lines[i].group && lines[i].section == std::string(group);
             ++i) {
            if (!trimBlanksLeft(lines[i].text).empty()) {
                insertAt = i + 1;
            }
        }
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(added));
    }

    // Every line ends in a line break, a last line that had none included.
    std::string out;
    for (const Line& line : lines) {
        out += line.text;
        out += '\n';
    }
    return out;
}

}  // namespace quorvel
