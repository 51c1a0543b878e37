#include "core/review/review_links.h"

#include <algorithm>
#include <string_view>

#include "core/links/link_uri.h"

namespace quorvel::review {
namespace {

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    return out;
}

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool contains(const std::vector<std::string>& list, std::string_view value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool acceptedMapAddress(const MapReviewHosts& hosts, std::string_view host, std::string_view path) {
    if (contains(hosts.shortLinkHosts, host)) {
        return true;
    }
    if (contains(hosts.prefixedShortLinkHosts, host)) {
        return path.starts_with("/maps/") || path.starts_with("/kgs/");
    }
    if (host == hosts.localSearchHost) {
        return path.starts_with("/local/writereview") || path.starts_with("/local/reviews");
    }
    std::string_view rest = host;
    bool mapsSubdomain = false;
    if (rest.starts_with("www.")) {
        rest.remove_prefix(4);
    } else if (rest.starts_with("maps.")) {
        rest.remove_prefix(5);
        mapsSubdomain = true;
    }
    const std::string domain = hosts.mainDomain + ".";
    if (!rest.starts_with(domain) || !contains(hosts.suffixes, rest.substr(domain.size()))) {
        return false;
    }
    return mapsSubdomain || path.starts_with("/maps") || path.starts_with("/search");
}

}  // namespace

std::optional<std::string> ReviewLinks::appStoreWriteReviewUrl() const {
    if (appStoreId.empty()) {
        return std::nullopt;
    }
    return "https://" + appStoreHost + "/app/id" + appStoreId + "?action=write-review";
}

std::string ReviewLinks::playStoreWebUrl() const {
    return "https://" + playStoreHost + "/store/apps/details?id=" + packageName;
}

std::string ReviewLinks::playStoreMarketUrl() const {
    return "market://details?id=" + packageName;
}

std::string ReviewLinks::productReviewUrl() const {
    return productSite + "/review";
}

std::string ReviewLinks::feedbackMailUrl() const {
    return "mailto:" + supportMailbox + "?subject=Quorvel%20feedback";
}

std::vector<ReviewChoice> ReviewLinks::choicesFor(ReviewPlatform platform) const {
    return feedback::reviewChoicesFor(platform, parseGoogleReviewUrl().has_value());
}

std::vector<std::string> ReviewLinks::targetsFor(ReviewChoice choice, ReviewPlatform platform) const {
    switch (choice) {
        case ReviewChoice::google:
            if (auto address = parseGoogleReviewUrl()) {
                return {*address};
            }
            return {};
        case ReviewChoice::googlePlay:
            if (platform == ReviewPlatform::android) {
                return {playStoreMarketUrl(), playStoreWebUrl()};
            }
            return {playStoreWebUrl()};
        case ReviewChoice::appStore:
            if (auto address = appStoreWriteReviewUrl()) {
                return {*address};
            }
            return {};
    }
    return {};
}

std::vector<std::string> ReviewLinks::writeReviewTargets(ReviewPlatform platform) const {
    switch (platform) {
        case ReviewPlatform::ios:
        case ReviewPlatform::macos:
            return targetsFor(ReviewChoice::appStore, platform);
        case ReviewPlatform::android:
            return targetsFor(ReviewChoice::googlePlay, platform);
        case ReviewPlatform::windows:
        case ReviewPlatform::linux:
        case ReviewPlatform::web:
            return {productReviewUrl()};
    }
    return {};
}

std::optional<std::string> ReviewLinks::parseGoogleReviewUrl() const {
    const std::string_view text = trimmed(googleReviewUrl);
    if (text.empty()) {
        return std::nullopt;
    }
    const auto uri = links::LinkUri::parse(text);
    if (!uri || uri->scheme() != "https" || !uri->userInfo().empty() || uri->port().has_value()) {
        return std::nullopt;
    }
    // An "@" without user information before it still names a user part.
    const std::string_view afterScheme = text.substr(text.find("//") == std::string_view::npos ? 0 : text.find("//") + 2);
    const std::string_view authority = afterScheme.substr(0, afterScheme.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos) {
        return std::nullopt;
    }
    if (!acceptedMapAddress(mapHosts, lowerAscii(uri->host()), uri->path())) {
        return std::nullopt;
    }
    return uri->toString();
}

}  // namespace quorvel::review
