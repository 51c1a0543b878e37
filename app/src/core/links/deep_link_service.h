#pragma once

// Transfer import links and share links. A link (or any location the router resolves) that
// carries source=carrowel and a usable slug opens the transfer import, whatever its path; the
// share dialog hands out web links that open the public share page.

#include <optional>
#include <string>
#include <string_view>

#include "core/links/deep_link_target.h"
#include "core/links/link_uri.h"
#include "core/links/product_web_hosts.h"

namespace quorvel::links {

// Where the transfer import routes live; a location below it is the import already.
inline constexpr std::string_view kTransferImportPrefix = "/transfers/import/";

class DeepLinkService {
public:
    explicit DeepLinkService(ProductWebHosts hosts = {}) : hosts_(std::move(hosts)) {}

    // A transfer import target when the query parameter "source" is exactly "carrowel" and
    // "slug" is a valid cloud document id (SafeFirestorePath); otherwise none.
    static std::optional<DeepLinkTarget> parse(const LinkUri& link);
    // The same for a location text (path and query); none when it does not parse.
    static std::optional<DeepLinkTarget> parse(std::string_view location);

    // "/transfers/import/<encoded slug>", with "?target=<vault|signature|pdf|studio>" when the
    // path names an import target.
    static std::string routeFor(const DeepLinkTarget& target);

    // The import target that a path names: "vault", "signature", "pdf", "studio" (tested in this
    // order, by containment of "/vault" and so on), else none.
    static std::optional<std::string> transferActionFromPath(std::string_view path);

    // "https://<share host>/share/<encoded share id>".
    std::string buildShareLink(std::string_view shareId) const;

    const ProductWebHosts& hosts() const { return hosts_; }

private:
    ProductWebHosts hosts_;
};

}  // namespace quorvel::links
