#include "core/review/review_links.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quorvel::review {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(ReviewLinksTest, AcceptsOnlyMapReviewAddressesOnKnownHosts) {
    const std::pair<const char*, bool> rows[] = {
        {"https://g.page/r/CXyz/review", true},
        {"https://maps.app.goo.gl/AbC123", true},
        {"https://goo.gl/maps/AbC123", true},
        {"https://g.co/kgs/AbC123", true},
        {"https://search.google.com/local/writereview?placeid=P1", true},
        {"https://search.google.com/local/reviews?placeid=P1", true},
        {"https://www.google.de/maps/place/Quorvel", true},
        {"https://maps.google.co.uk/?cid=123", true},
        {"https://google.com/search?q=quorvel+reviews", true},
        {"  https://G.PAGE/r/CXyz  ", true},
        {"http://g.page/r/CXyz", false},
        {"https://g.page:443/r/CXyz", false},
        {"https://user@g.page/r/CXyz", false},
        {"https://@g.page/r/CXyz", false},
        {"https://goo.gl/AbC123", false},
        {"https://g.co/other", false},
        {"https://search.google.com/other", false},
        {"https://www.google.xyz/maps", false},
        {"https://www.google.com/", false},
        {"https://mail.google.com/maps", false},
        {"https://google.evil.com/maps", false},
        {"https://evil.com/maps", false},
        {"", false},
        {"   ", false},
        {"g.page/r/CXyz", false},
    };
    for (const auto& [address, accepted] : rows) {
        SCOPED_TRACE(address);
        ReviewLinks links;
        links.googleReviewUrl = address;
        EXPECT_EQ(links.parseGoogleReviewUrl().has_value(), accepted);
    }
}

TEST(ReviewLinksTest, TargetsFollowThePlatform) {
    ReviewLinks links;
    links.appStoreId = "1234567890";
    EXPECT_THAT(links.targetsFor(ReviewChoice::googlePlay, ReviewPlatform::android),
                ElementsAre("market://details?id=com.quorvel.app", "https://play.google.com/store/apps/details?id=com.quorvel.app"));
    EXPECT_THAT(links.targetsFor(ReviewChoice::googlePlay, ReviewPlatform::linux),
                ElementsAre("https://play.google.com/store/apps/details?id=com.quorvel.app"));
    EXPECT_THAT(links.targetsFor(ReviewChoice::appStore, ReviewPlatform::windows),
                ElementsAre("https://apps.apple.com/app/id1234567890?action=write-review"));
    EXPECT_THAT(links.targetsFor(ReviewChoice::google, ReviewPlatform::linux), IsEmpty());
    EXPECT_THAT(links.writeReviewTargets(ReviewPlatform::macos), ElementsAre("https://apps.apple.com/app/id1234567890?action=write-review"));
    EXPECT_EQ(links.writeReviewTargets(ReviewPlatform::android).front(), "market://details?id=com.quorvel.app");
    for (const ReviewPlatform desktop : {ReviewPlatform::windows, ReviewPlatform::linux, ReviewPlatform::web}) {
        EXPECT_THAT(links.writeReviewTargets(desktop), ElementsAre("https://www.quorvel.app/review"));
    }
    EXPECT_EQ(links.feedbackMailUrl(), "mailto:support@quorvel.app?subject=Quorvel%20feedback");

    links.appStoreId.clear();
    EXPECT_THAT(links.targetsFor(ReviewChoice::appStore, ReviewPlatform::ios), IsEmpty());
}

TEST(ReviewLinksTest, GoogleIsOfferedOnlyWithAUsableAddress) {
    ReviewLinks links;
    EXPECT_THAT(links.choicesFor(ReviewPlatform::linux), ElementsAre(ReviewChoice::appStore, ReviewChoice::googlePlay));
    EXPECT_THAT(links.choicesFor(ReviewPlatform::ios), ElementsAre(ReviewChoice::appStore));
    links.googleReviewUrl = "http://g.page/r/x";
    EXPECT_THAT(links.choicesFor(ReviewPlatform::android), ElementsAre(ReviewChoice::googlePlay));
    links.googleReviewUrl = "https://g.page/r/x";
    EXPECT_THAT(links.choicesFor(ReviewPlatform::android), ElementsAre(ReviewChoice::googlePlay, ReviewChoice::google));
    EXPECT_THAT(links.targetsFor(ReviewChoice::google, ReviewPlatform::android), ElementsAre("https://g.page/r/x"));
}

}  // namespace
}  // namespace quorvel::review
