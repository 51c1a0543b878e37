#include "desktop_apps/desktop_entry.h"

#include "text/ascii_case.h"

namespace quorvel::desktop_apps {

using text::asciiLower;
namespace {

std::string stringValue(const KeyFile::Group& group, std::string_view key) {
    const auto it = group.find(key);
    return it == group.end() ? std::string() : unescapeString(it->second);
}

// Anything but the exact word "true" is false, as the format defines booleans.
bool booleanValue(const KeyFile::Group& group, std::string_view key) {
    const auto it = group.find(key);
    return it != group.end() && it->second == "true";
}

}  // namespace

std::vector<std::string> localeFallbacks(std::string_view locale) {
    if (locale.empty() || locale == "C" || locale == "POSIX") {
        return {};
    }
    std::string_view modifier;
    if (const auto at = locale.find('@'); at != std::string_view::npos) {
        modifier = locale.substr(at + 1);
        locale = locale.substr(0, at);
    }
    if (const auto dot = locale.find('.'); dot != std::string_view::npos) {
        locale = locale.substr(0, dot);
    }
    std::string_view lang = locale;
    std::string_view country;
    if (const auto sep = locale.find_first_of("_-"); sep != std::string_view::npos) {
        lang = locale.substr(0, sep);
        country = locale.substr(sep + 1);
    }
    if (lang.empty()) {
        return {};
    }
    std::vector<std::string> keys;
    const std::string langCountry = std::string(lang) + "_" + std::string(country);
    if (!country.empty() && !modifier.empty()) {
        keys.push_back(langCountry + "@" + std::string(modifier));
    }
    if (!country.empty()) {
        keys.push_back(langCountry);
    }
    if (!modifier.empty()) {
        keys.push_back(std::string(lang) + "@" + std::string(modifier));
    }
    keys.emplace_back(lang);
    return keys;
}

std::string DesktopEntry::displayName(std::string_view locale) const {
    for (const auto& key : localeFallbacks(locale)) {
        const auto it = localizedNames.find(key);
        if (it != localizedNames.end() && !it->second.empty()) {
            return it->second;
        }
    }
    return name;
}

std::optional<DesktopEntry> desktopEntryFromKeyFile(const KeyFile& file) {
    const KeyFile::Group* group = file.group(kDesktopEntryGroup);
    if (group == nullptr) {
        return std::nullopt;
    }
    DesktopEntry entry;
    entry.type = stringValue(*group, "Type");
    entry.name = stringValue(*group, "Name");
    entry.exec = stringValue(*group, "Exec");
    entry.tryExec = stringValue(*group, "TryExec");
    entry.icon = stringValue(*group, "Icon");
    entry.workingDirectory = stringValue(*group, "Path");
    entry.noDisplay = booleanValue(*group, "NoDisplay");
    entry.hidden = booleanValue(*group, "Hidden");
    entry.terminal = booleanValue(*group, "Terminal");
    if (const auto it = group->find("MimeType"); it != group->end()) {
        for (auto& type : splitList(it->second)) {
            entry.mimeTypes.push_back(asciiLower(type));
        }
    }
    constexpr std::string_view kNamePrefix = "Name[";
    for (auto it = group->lower_bound(kNamePrefix); it != group->end(); ++it) {
        const std::string& key = it->first;
        if (!key.starts_with(kNamePrefix)) {
            break;
        }
        if (key.size() > kNamePrefix.size() + 1 && key.back() == ']') {
            entry.localizedNames.try_emplace(
                key.substr(kNamePrefix.size(), key.size() - kNamePrefix.size() - 1),
                unescapeString(it->second));
        }
    }
    if (!entry.hidden && (entry.type.empty() || entry.name.empty())) {
        return std::nullopt;
    }
    return entry;
}

std::optional<DesktopEntry> parseDesktopEntry(std::string_view text) {
    const auto file = KeyFile::parse(text);
    return file ? desktopEntryFromKeyFile(*file) : std::nullopt;
}

std::optional<DesktopEntry> readDesktopEntry(const std::filesystem::path& path) {
    const auto file = KeyFile::read(path);
    return file ? desktopEntryFromKeyFile(*file) : std::nullopt;
}

}  // namespace quorvel::desktop_apps
