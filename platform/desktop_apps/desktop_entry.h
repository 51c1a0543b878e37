#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop_apps/key_file.h"

namespace quorvel::desktop_apps {

inline constexpr std::string_view kDesktopEntryGroup = "Desktop Entry";
inline constexpr std::string_view kApplicationType = "Application";

// The keys of a .desktop file's [Desktop Entry] group that launching needs. String values are
// unescaped; Exec keeps its own quoting (see exec_command.h).
struct DesktopEntry {
    std::string type;
    std::string name;
    std::map<std::string, std::string, std::less<>> localizedNames;  // "de_DE" -> Name[de_DE]
    std::string exec;
    std::string tryExec;
    std::string icon;
    std::string workingDirectory;  // the Path key
    std::vector<std::string> mimeTypes;  // lower case
    bool noDisplay = false;
    bool hidden = false;
    bool terminal = false;

    // Name in the best match for a POSIX locale ("de_DE.UTF-8@euro"), falling back to Name.
    std::string displayName(std::string_view locale) const;
};

// Locale keys to try, most specific first: lang_COUNTRY@MODIFIER, lang_COUNTRY, lang@MODIFIER,
// lang. The encoding part is ignored; "C", "POSIX" and "" give none. A '-' separator is taken
// as '_' so that BCP 47 names work too.
std::vector<std::string> localeFallbacks(std::string_view locale);

// Nothing without a [Desktop Entry] group, or without Type or Name -- except that a Hidden entry
// needs neither: it only marks an id as deleted, and must still hide files of the same id in
// lower-precedence folders.
std::optional<DesktopEntry> desktopEntryFromKeyFile(const KeyFile& file);
std::optional<DesktopEntry> parseDesktopEntry(std::string_view text);
std::optional<DesktopEntry> readDesktopEntry(const std::filesystem::path& path);

}  // namespace quorvel::desktop_apps
