#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvel {

// Raw key=value pairs, already escaped as the file stores them.
using KeyFileValues = std::vector<std::pair<std::string, std::string>>;

// Whether a desktop-entry-style file (a .desktop file, mimeapps.list) already holds every value
// in the group, read the way desktops read it (desktop_apps::KeyFile).
bool keyFileHasValues(std::string_view text, std::string_view group, const KeyFileValues& values);

// The file with each value set in the group and everything else kept as written: the line a
// reader takes for the key is replaced, a missing key is added after the group's last line, a
// missing group is appended. Keys and values must be valid for the format (no line breaks).
std::string setKeyFileValues(std::string_view text, std::string_view group, const KeyFileValues& values);

}  // namespace quorvel
