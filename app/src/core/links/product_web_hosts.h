#pragma once

// The product's web site as links name it: which hosts are the app's own (a link to them opens
// inside the app) and which host the share links that the app hands out point at.

#include <array>
#include <string>
#include <string_view>

namespace quorvel::links {

struct ProductWebHosts {
    // The site's domain, its www host and its app host; lower-case.
    std::array<std::string, 3> appHosts{"quorvel.app", "www.quorvel.app", "app.quorvel.app"};
    std::string shareHost = "www.quorvel.app";

    // Compared after lower-casing `host`.
    bool isAppHost(std::string_view host) const;
};

}  // namespace quorvel::links
