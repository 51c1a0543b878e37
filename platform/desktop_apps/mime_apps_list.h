#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "desktop_apps/key_file.h"

namespace quorvel::desktop_apps {

inline constexpr std::string_view kDefaultApplicationsGroup = "Default Applications";
inline constexpr std::string_view kAddedAssociationsGroup = "Added Associations";
inline constexpr std::string_view kRemovedAssociationsGroup = "Removed Associations";

// One mimeapps.list: for each MIME type (lower case), desktop file ids in the order written.
struct MimeAppsList {
    using Table = std::map<std::string, std::vector<std::string>, std::less<>>;
    Table defaults;
    Table added;
    Table removed;
};

// Types differing only in case are merged, the first spelling's list winning as for a repeated key.
MimeAppsList mimeAppsListFromKeyFile(const KeyFile& file);
// Empty when the text is too large to be read.
MimeAppsList parseMimeAppsList(std::string_view text);

}  // namespace quorvel::desktop_apps
