#include "core/links/product_web_hosts.h"

#include <algorithm>

namespace quorvel::links {

bool ProductWebHosts::isAppHost(std::string_view host) const {
    std::string lower(host);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    return std::find(appHosts.begin(), appHosts.end(), lower) != appHosts.end();
}

}  // namespace quorvel::links
