// Edits arbitrary mimeapps.list / .desktop text the way the URL scheme registration does, and
// checks that a desktop then reads the value written and that a second edit changes nothing.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/url_scheme/key_file_edit.h"
#include "desktop_apps/key_file.h"

using namespace quorvel;

namespace {

// Past these a reader drops keys or whole files, so the value may be invisible by design.
constexpr std::size_t kMaxCheckedBytes = desktop_apps::kMaxKeyFileBytes / 2;
constexpr std::size_t kMaxCheckedLines = desktop_apps::kMaxKeyFileKeys / 2;

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const KeyFileValues handler = {{"x-scheme-handler/quorvel", "quorvel-url-handler.desktop;"}};
    const KeyFileValues entry = {{"Type", "Application"}, {"Exec", "\"/opt/My Apps/quorvel\" %u"}};

    const std::string mimeApps = setKeyFileValues(text, "Default Applications", handler);
    const std::string desktop = setKeyFileValues(text, "Desktop Entry", entry);
    const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    if (size <= kMaxCheckedBytes && lines <= kMaxCheckedLines) {
        check(keyFileHasValues(mimeApps, "Default Applications", handler));
        check(keyFileHasValues(desktop, "Desktop Entry", entry));
        check(setKeyFileValues(mimeApps, "Default Applications", handler) == mimeApps);
        check(setKeyFileValues(desktop, "Desktop Entry", entry) == desktop);
    }
    return 0;
}
