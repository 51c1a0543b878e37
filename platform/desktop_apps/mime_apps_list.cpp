#include "desktop_apps/mime_apps_list.h"

#include "text/ascii_case.h"

namespace quorvel::desktop_apps {

using text::asciiLower;
namespace {

MimeAppsList::Table tableOf(const KeyFile& file, std::string_view groupName) {
    MimeAppsList::Table table;
    if (const KeyFile::Group* group = file.group(groupName)) {
        for (const auto& [mimeType, ids] : *group) {
            table.try_emplace(asciiLower(mimeType), splitList(ids));
        }
    }
    return table;
}

}  // namespace

MimeAppsList mimeAppsListFromKeyFile(const KeyFile& file) {
    return MimeAppsList{tableOf(file, kDefaultApplicationsGroup), tableOf(file, kAddedAssociationsGroup),
                        tableOf(file, kRemovedAssociationsGroup)};
}

MimeAppsList parseMimeAppsList(std::string_view text) {
    const auto file = KeyFile::parse(text);
    return file ? mimeAppsListFromKeyFile(*file) : MimeAppsList{};
}

}  // namespace quorvel::desktop_apps
