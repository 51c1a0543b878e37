#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop_apps/application.h"
#include "desktop_apps/desktop_entry.h"
#include "desktop_apps/mime_apps_list.h"
#include "desktop_apps/xdg_directories.h"

namespace quorvel::desktop_apps {

// Which installed applications open which MIME types, from the .desktop files in the
// applications/ folders and the mimeapps.list files, read once by load().
//
// mimeapps.list files count in this order: for $XDG_CONFIG_HOME, each of $XDG_CONFIG_DIRS, then
// $XDG_DATA_HOME/applications and each of $XDG_DATA_DIRS/applications, first the
// "<desktop>-mimeapps.list" of each current desktop (lower case), then "mimeapps.list". The
// desktop-specific files only set defaults; their Added/Removed groups are ignored.
//
// A desktop file id is defined by the first applications/ folder holding a readable entry for it;
// if that entry is Hidden the id counts as deleted, whatever lower folders hold. An application is
// usable when its Type is Application, it is not Hidden, its TryExec (if any) is an executable
// file and its Exec is valid. NoDisplay entries stay usable: that key only keeps them out of menus.
// Entries without Exec (D-Bus activation only) are not usable: nothing here can start them.
//
// Added and Removed associations apply to desktop files in the list's own folder or a later one:
// lists under the config folders and $XDG_DATA_HOME reach every application, a list in one of
// $XDG_DATA_DIRS only the applications defined there or further down.
//
// MIME types compare case-insensitively and must be the canonical name: aliases and parent types
// (text/x-csrc is also text/plain) are not followed here. The caller may ask again with a
// parent type when nothing matches.
class MimeAssociations {
public:
    static MimeAssociations load(const XdgDirectories& dirs);

    // The first usable id in a [Default Applications] entry, lists in precedence order, not
    // removed by a [Removed Associations] of an earlier list; otherwise the first of the
    // associated applications (Added Associations, then entries whose MimeType lists the type).
    // Locale picks the display name ("de_DE"; empty for the untranslated Name).
    std::optional<Application> defaultApplicationFor(std::string_view mimeType,
                                                     std::string_view locale = {}) const;

    // Everything that opens the type, best first, without duplicates: the default, then per list
    // its defaults and added associations, then the entries listing the type in folder order
    // (ids sorted within a folder); anything removed by an earlier list left out.
    std::vector<Application> applicationsFor(std::string_view mimeType, std::string_view locale = {}) const;

    // An installed, usable application by desktop file id.
    std::optional<Application> application(std::string_view desktopId, std::string_view locale = {}) const;

private:
    struct Installed {
        std::size_t level = 0;  // index of the applications/ folder that defines it
        std::filesystem::path path;
        DesktopEntry entry;
        bool usable = false;
    };
    struct ListFile {
        std::size_t level = 0;  // first applications/ folder its associations reach
        bool desktopSpecific = false;
        MimeAppsList list;
    };
    struct Removal {
        std::string id;
        std::size_t level = 0;
    };

    const Installed* usable(std::string_view id) const;
    bool removed(const std::vector<Removal>& removals, std::string_view id) const;
    Application toApplication(const std::string& id, const Installed& app, std::string_view locale) const;
    std::vector<std::string> associatedIds(const std::string& mimeType, bool withDefaults) const;

    std::map<std::string, Installed, std::less<>> installed_;
    std::vector<std::string> order_;  // installed ids by folder, then id
    std::vector<ListFile> lists_;
};

}  // namespace quorvel::desktop_apps
