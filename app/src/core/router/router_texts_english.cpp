#include "core/router/router_texts_english.h"

namespace quorvel::router {

const std::vector<std::pair<std::string_view, std::string_view>>& englishRouterTexts() {
    static const std::vector<std::pair<std::string_view, std::string_view>> kTexts = {
        {"routeNotFoundTitle", "Page not found"},
        {"routeNotFoundMessage", "This page doesn't exist or has moved."},
        {"ovessaNavDesktopOnly", "{place} is only in the Quorvel desktop app."},
        {"ovessaNavMobileOnly", "{place} needs a phone or tablet \xE2\x80\x94 it isn't available on this device."},
        {"ovessaNavWebOnly", "{place} is only on the Quorvel website."},
        {"ovessaNavComputerOnly",
         "{place} works on a computer \xE2\x80\x94 open it in the Quorvel desktop app or at {site}."},
        {"ovessaNavLargeScreenOnly",
         "{place} needs a bigger screen. Open it on a tablet, in the Quorvel desktop app or at {site}."},
        {"ovessaNavNotOnPlatform", "{place} isn't available on this device."},
    };
    return kTexts;
}

std::string englishRouterText(std::string_view key, const std::map<std::string, std::string>& args) {
    for (const auto& [entryKey, text] : englishRouterTexts()) {
        if (entryKey != key) {
            continue;
        }
        std::string out;
        std::size_t i = 0;
        while (i < text.size()) {
            const auto open = text.find('{', i);
            if (open == std::string_view::npos) {
                out += text.substr(i);
                break;
            }
            out += text.substr(i, open - i);
            const auto close = text.find('}', open);
            const std::string name(text.substr(open + 1, close - open - 1));
            const auto arg = args.find(name);
            out += arg == args.end() ? std::string(text.substr(open, close - open + 1)) : arg->second;
            i = close + 1;
        }
        return out;
    }
    return std::string(key);
}

}  // namespace quorvel::router
