// Runs arbitrary paths from the move-into channel through the trash path rules and the
// .trashinfo encodings, and checks what the mover relies on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

#include "text/uri_encoding.h"
#include "trash/trash_info.h"
#include "trash/trash_path_rules.h"

using namespace quorvel;

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Undoes the percent-encoding byte for byte, as a trash reader does.
std::string decoded(std::string_view value) {
    std::string bytes;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '%') {
            check(text::hasPercentEscapeAt(value, i));
            bytes += static_cast<char>(text::hexDigitValue(value[i + 1]) * 16 + text::hexDigitValue(value[i + 2]));
            i += 2;
        } else {
            bytes += value[i];
        }
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view path(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view home = "/home/ann";

    if (trash::validateTrashPath(path, home).empty()) {
        check(path.front() == '/' && path.back() != '/');
        check(path.find("//") == std::string_view::npos);
        check(path.find("/../") == std::string_view::npos && path.find("/./") == std::string_view::npos);
        check(path.substr(path.size() >= 3 ? path.size() - 3 : 0) != "/.." || path.size() < 3);
        check(path != "/home" && path != home);
        for (const char c : path) {
            check(static_cast<unsigned char>(c) >= 0x20);
        }
    }

    // The Path value holds only safe characters and decodes back to the bytes given.
    const std::string value = trash::trashInfoPathValue(path);
    check(value.find_first_of(" \n\r\t=[]") == std::string::npos);
    check(decoded(value) == path);

    for (int attempt = 1; attempt <= 3; ++attempt) {
        const std::string name = trash::trashEntryName(path, attempt);
        check(!name.empty());
        check(name.size() + trash::kTrashInfoSuffix.size() <= trash::kMaxFileNameBytes);
    }
    std::tm local{};
    (void)trash::trashInfoText(path, local);
    return 0;
}
