// Feeds arbitrary bytes to the .desktop / mimeapps.list reader and to the Exec expansion.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "desktop_apps/desktop_entry.h"
#include "desktop_apps/exec_command.h"
#include "desktop_apps/key_file.h"
#include "desktop_apps/mime_apps_list.h"

using namespace quorvel::desktop_apps;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    if (const auto entry = parseDesktopEntry(text)) {
        const auto locale = entry->localizedNames.empty() ? std::string("de_DE")
                                                          : entry->localizedNames.begin()->first;
        const std::string name = entry->displayName(locale);
        (void)expandExec(entry->exec, "/tmp/some file.txt", ExecContext{entry->icon, name, "/x.desktop"});
    }
    (void)parseMimeAppsList(text);

    // The whole input as an Exec line and as list values, bounded like a real line.
    const std::string_view line = text.substr(0, kMaxKeyFileLineBytes);
    (void)expandExec(line, "/tmp/%f %u", ExecContext{"icon", "%c", "%k"});
    (void)splitList(line);
    (void)localeFallbacks(line);
    return 0;
}
