#include "core/links/external_link_policy.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/async/manual_scheduler.h"
#include "core/logging/fake_wall_clock.h"

namespace quorvel::links {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct LaunchableRow {
    const char* name;
    std::string text;
    std::vector<std::string_view> schemes;
    std::optional<std::string> launched;  // the link handed on, or none when refused
};

TEST(ExternalLinkPolicyLaunchableTest, DecidesWhichLinksMayLeave) {
    const std::vector<std::string_view> defaults(kDefaultExternalLinkSchemes.begin(), kDefaultExternalLinkSchemes.end());
    const std::vector<std::string_view> https{"https"};
    const LaunchableRow rows[] = {
        {"https", "https://example.org/a", defaults, "https://example.org/a"},
        {"http", "http://example.org", defaults, "http://example.org"},
        {"mailto", "mailto:someone@example.org", defaults, "mailto:someone@example.org"},
        {"cleaned: blank, tab and line feed", " https://exa\tmple.org/a\n", defaults, "https://example.org/a"},
        {"capital scheme", "HTTPS://example.org", defaults, "https://example.org"},
        {"inner blank is escaped", "https://example.org/a b", defaults, "https://example.org/a%20b"},
        {"file", "file:///etc/passwd", defaults, std::nullopt},
        {"javascript", "javascript:alert(1)", defaults, std::nullopt},
        {"javascript with a tab", "java\tscript:alert(1)", defaults, std::nullopt},
        {"data", "data:text/html,<b>x</b>", defaults, std::nullopt},
        {"custom scheme", "quorvel://settings", defaults, std::nullopt},
        {"no scheme", "example.org/a", defaults, std::nullopt},
        {"scheme-relative", "//example.org/a", defaults, std::nullopt},
        {"empty", "", defaults, std::nullopt},
        {"only blanks", " \t\n ", defaults, std::nullopt},
        {"mailto without address", "mailto:", defaults, std::nullopt},
        {"mailto with only a query", "mailto:?subject=hi", defaults, std::nullopt},
        {"https without host", "https:///path", defaults, std::nullopt},
        {"https without authority", "https:example.org", defaults, std::nullopt},
        {"http without host", "http://", defaults, std::nullopt},
        {"control character inside", "https://example.org/a\x07" "b", defaults, std::nullopt},
        {"delete character inside", "https://example.org/a\x7F", defaults, std::nullopt},
        {"malformed host", "https://exa mple.org/", defaults, std::nullopt},
        {"backslash host trick", "https://evil.org\\@good.org/", defaults, std::nullopt},
        {"http outside an https-only set", "http://example.org", https, std::nullopt},
        {"https inside an https-only set", "https://example.org", https, "https://example.org"},
        {"mailto outside a web set", "mailto:a@b.c", {"http", "https"}, std::nullopt},
        {"other allowed scheme needs nothing more", "tel:", {"tel"}, "tel:"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto link = ExternalLinkPolicy::launchable(row.text, row.schemes);
        ASSERT_EQ(link.has_value(), row.launched.has_value());
        if (link) {
            EXPECT_EQ(link->toString(), *row.launched);
        }
    }
}

TEST(ExternalLinkPolicyLaunchableTest, CallerTable) {
    struct CallerRow {
        const ExternalLinkCaller& caller;
        const char* tag;
        std::vector<std::string_view> schemes;
        LaunchMode mode;
    };
    const CallerRow rows[] = {
        {kBusinessCardLinkedInLink, "BusinessCardScanner.linkedIn", {"http", "https"}, LaunchMode::platformDefault},
        {kBusinessCardWebsiteLink, "BusinessCardScanner.website", {"http", "https"}, LaunchMode::platformDefault},
        {kDesktopUpdateLink, "DesktopUpdate", {"https"}, LaunchMode::externalApplication},
        {kSlideVideoLink, "Slide video", {"http", "https"}, LaunchMode::externalApplication},
        {kDocxLink, "DOCX link", {"http", "https", "mailto"}, LaunchMode::platformDefault},
        {kContentCalendarPostLink, "Content calendar post link", {"https"}, LaunchMode::externalApplication},
        {kPrintOrderTrackingLink, "Print order tracking link", {"https"}, LaunchMode::externalApplication},
        {kSlideLink, "Slide link", {"http", "https", "mailto"}, LaunchMode::externalApplication},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tag);
        EXPECT_EQ(row.caller.tag, row.tag);
        EXPECT_EQ(std::vector<std::string_view>(row.caller.schemes.begin(), row.caller.schemes.end()), row.schemes);
        EXPECT_EQ(row.caller.mode, row.mode);
    }
}

// A policy over a recording launcher and a log ring of its own.
class ExternalLinkPolicyOpenTest : public ::testing::Test {
protected:
    struct Launch {
        std::string link;
        LaunchMode mode;
    };

    bool openAndWait(std::string_view text, const ExternalLinkCaller& caller) {
        Future<bool> result = policy_.open(text, caller);
        scheduler_.runUntilIdle();
        EXPECT_TRUE(result.isReady());
        return result.value();
    }

    ManualScheduler scheduler_;
    FakeWallClock clock_{WallClock::TimePoint(std::chrono::seconds(1))};
    AppLogBuffer ring_{clock_};
    std::ostringstream console_text_;
    ConsoleLogger console_{console_text_};
    AppLogger logger_{ring_, console_};
    std::vector<Launch> launches_;
    enum class Answer { launched, declined, throws, fails } answer_ = Answer::launched;
    ExternalLinkPolicy policy_{[this](const LinkUri& link, LaunchMode mode) -> Future<bool> {
                                   launches_.push_back({link.toString(), mode});
                                   switch (answer_) {
                                       case Answer::launched:
                                           return makeReadyFuture(scheduler_, true);
                                       case Answer::declined:
                                           return makeReadyFuture(scheduler_, false);
                                       case Answer::throws:
                                           throw std::runtime_error("no browser");
                                       case Answer::fails:
                                           break;
                                   }
                                   return makeFailedFuture<bool>(scheduler_, std::runtime_error("launch failed"));
                               },
                               scheduler_, logger_};
};

const std::string kStamp = "1970-01-01T00:00:01.000Z W ";

TEST_F(ExternalLinkPolicyOpenTest, LaunchesAllowedLinksWithTheCallersMode) {
    EXPECT_TRUE(openAndWait(" https://example.org/update\n", kDesktopUpdateLink));
    EXPECT_TRUE(openAndWait("mailto:a@b.c", kDocxLink));
    ASSERT_EQ(launches_.size(), 2u);
    EXPECT_EQ(launches_[0].link, "https://example.org/update");
    EXPECT_EQ(launches_[0].mode, LaunchMode::externalApplication);
    EXPECT_EQ(launches_[1].mode, LaunchMode::platformDefault);
    EXPECT_THAT(ring_.recent(), IsEmpty());
}

TEST_F(ExternalLinkPolicyOpenTest, TheLaunchersAnswerIsTheResult) {
    answer_ = Answer::declined;
    EXPECT_FALSE(openAndWait("https://example.org", kSlideLink));
    EXPECT_THAT(ring_.recent(), IsEmpty());
}

TEST_F(ExternalLinkPolicyOpenTest, RefusalsAreLoggedWithTheSchemeFoundAndNeverLaunched) {
    EXPECT_FALSE(openAndWait("file:///etc/passwd", kDocxLink));
    EXPECT_FALSE(openAndWait("http://example.org", kDesktopUpdateLink));
    EXPECT_FALSE(openAndWait("mailto:", kSlideLink));
    EXPECT_FALSE(openAndWait("https://example.org/a\x07" "b", kBusinessCardWebsiteLink));
    EXPECT_FALSE(openAndWait("no scheme here", kBusinessCardLinkedInLink));
    EXPECT_THAT(launches_, IsEmpty());
    EXPECT_THAT(ring_.recent(),
                ElementsAre(kStamp + "DOCX link: refused to open a link with scheme \"file\" (only http, https, "
                                     "mailto leave the app)",
                            kStamp + "DesktopUpdate: refused to open a link with scheme \"http\" (only https leave "
                                     "the app)",
                            kStamp + "Slide link: refused to open a link with scheme \"mailto\" (only http, https, "
                                     "mailto leave the app)",
                            kStamp + "BusinessCardScanner.website: refused to open a link with scheme \"https\" "
                                     "(only http, https leave the app)",
                            kStamp + "BusinessCardScanner.linkedIn: refused to open a link with scheme \"\" (only "
                                     "http, https leave the app)"));
}

TEST_F(ExternalLinkPolicyOpenTest, LauncherFailuresBecomeFalseAndAWarning) {
    answer_ = Answer::throws;
    EXPECT_FALSE(openAndWait("https://example.org", kSlideVideoLink));
    answer_ = Answer::fails;
    EXPECT_FALSE(openAndWait("https://example.org", kPrintOrderTrackingLink));
    EXPECT_EQ(launches_.size(), 2u);
    EXPECT_THAT(ring_.recent(), ElementsAre(kStamp + "Slide video: link could not be opened | no browser",
                                            kStamp + "Print order tracking link: link could not be opened | "
                                                     "launch failed"));
}

TEST_F(ExternalLinkPolicyOpenTest, NoLauncherIsAFailureToo) {
    ExternalLinkPolicy withoutLauncher({}, scheduler_, logger_);
    Future<bool> result = withoutLauncher.open("https://example.org", kContentCalendarPostLink);
    scheduler_.runUntilIdle();
    EXPECT_FALSE(result.value());
    EXPECT_THAT(ring_.recent(),
                ElementsAre(kStamp + "Content calendar post link: link could not be opened | no URL launcher"));
}

}  // namespace
}  // namespace quorvel::links
