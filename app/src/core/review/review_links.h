#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shared/feedback/review_prompt.h"

namespace quorvel::review {

using feedback::ReviewChoice;
using feedback::ReviewPlatform;

// Where reviews on the map service may be written: the hosts that parseGoogleReviewUrl accepts.
struct MapReviewHosts {
    // Short-link hosts accepted with any path.
    std::vector<std::string> shortLinkHosts{"g.page", "maps.app.goo.gl"};
    // Short-link hosts accepted only with a path below "/maps/" or "/kgs/".
    std::vector<std::string> prefixedShortLinkHosts{"goo.gl", "g.co"};
    // The local search host, accepted with a path below "/local/writereview" or "/local/reviews".
    std::string localSearchHost = "search.google.com";
    // The main domain, under one of `suffixes`, optionally below "www." or "maps."; it needs the
    // "maps" sub-domain or a path below "/maps" or "/search".
    std::string mainDomain = "google";
    std::vector<std::string> suffixes{
        "com",    "ad",     "ae",     "at",     "be",     "bg",     "ca",     "ch",     "cl",     "cz",
        "de",     "dk",     "ee",     "es",     "fi",     "fr",     "gr",     "hr",     "hu",     "ie",
        "is",     "it",     "lt",     "lu",     "lv",     "nl",     "no",     "pl",     "pt",     "ro",
        "rs",     "ru",     "se",     "si",     "sk",     "co.id",  "co.il",  "co.in",  "co.jp",  "co.kr",
        "co.nz",  "co.th",  "co.uk",  "co.za",  "com.ar", "com.au", "com.br", "com.co", "com.eg", "com.hk",
        "com.mx", "com.my", "com.pe", "com.ph", "com.pk", "com.sa", "com.sg", "com.tr", "com.tw", "com.ua"};
};

// The review addresses of this build and which of them each platform uses.
struct ReviewLinks {
    std::string appStoreHost = "apps.apple.com";
    // The application's App Store id; without one there is no App Store page to open.
    std::string appStoreId;
    std::string playStoreHost = "play.google.com";
    std::string packageName = "com.quorvel.app";
    // The product web site, whose "/review" page takes reviews on desktops and the web.
    std::string productSite = "https://www.quorvel.app";
    // The makers' page on the map service; empty in this build, which hides the `google` choice.
    std::string googleReviewUrl;
    MapReviewHosts mapHosts;
    // Feedback goes here when the contact page cannot be opened.
    std::string supportMailbox = "support@quorvel.app";

    // "https://apps.apple.com/app/id<id>?action=write-review"; nothing without an id.
    std::optional<std::string> appStoreWriteReviewUrl() const;
    // "https://play.google.com/store/apps/details?id=<package>".
    std::string playStoreWebUrl() const;
    // "market://details?id=<package>".
    std::string playStoreMarketUrl() const;
    // "<site>/review".
    std::string productReviewUrl() const;
    // "mailto:<mailbox>?subject=Quorvel%20feedback".
    std::string feedbackMailUrl() const;

    // iOS: App Store; Android: Google Play; elsewhere both; then Google when its address passes
    // parseGoogleReviewUrl.
    std::vector<ReviewChoice> choicesFor(ReviewPlatform platform) const;
    // Addresses of a choice, tried in order: Google Play's market form before its web page on
    // Android.
    std::vector<std::string> targetsFor(ReviewChoice choice, ReviewPlatform platform) const;
    // iOS and macOS: the App Store; Android: Google Play; Windows, Linux and the web: the product
    // web site's review page.
    std::vector<std::string> writeReviewTargets(ReviewPlatform platform) const;

    // The configured map review address when it is an https address without user information or
    // port on one of the accepted hosts (MapReviewHosts); else nothing.
    std::optional<std::string> parseGoogleReviewUrl() const;
};

}  // namespace quorvel::review
