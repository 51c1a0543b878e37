#include "core/review/app_review_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/async/manual_scheduler.h"
#include "core/logging/fake_wall_clock.h"
#include "core/preferences/fake_preferences_store.h"

namespace quorvel::review {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using namespace std::chrono_literals;

class FakeContext final : public ReviewViewContext {
public:
    explicit FakeContext(Scheduler& scheduler) : scheduler_(scheduler) {}

    bool mounted() const override { return isMounted; }
    Future<std::optional<ReviewExit>> showPrompt(feedback::ReviewPrompt::Inputs inputs) override {
        shown.push_back(std::move(inputs));
        open.emplace_back(scheduler_);
        return open.back().future();
    }
    bool pushRoute(std::string_view location) override {
        if (!hasRouter) {
            return false;
        }
        if (pushFails) {
            throw std::runtime_error("no route for /contact");
        }
        pushed.emplace_back(location);
        return true;
    }

    // Closes the oldest open prompt.
    void close(std::optional<ReviewExit> exit) {
        open.front().setValue(exit);
        open.pop_front();
    }

    bool isMounted = true;
    bool hasRouter = true;
    bool pushFails = false;
    std::vector<feedback::ReviewPrompt::Inputs> shown;
    std::deque<Promise<std::optional<ReviewExit>>> open;
    std::vector<std::string> pushed;

private:
    Scheduler& scheduler_;
};

class FakeGateway final : public ReviewStoreGateway {
public:
    explicit FakeGateway(Scheduler& scheduler) : scheduler_(scheduler) {}

    Future<bool> openUrl(const std::string& url, links::LaunchMode mode) override {
        const bool external = mode == links::LaunchMode::externalApplication;
        opened.push_back((external ? "external " : "default ") + url);
        if ((external ? externalThrows : defaultThrows).contains(url)) {
            return makeFailedFuture<bool>(scheduler_, std::runtime_error("no handler for " + url));
        }
        return makeReadyFuture(scheduler_, (external ? externalOpens : defaultOpens).contains(url));
    }
    Future<void> openStoreListing() override {
        opened.emplace_back("store listing");
        if (listingFails) {
            return makeFailedFuture<void>(scheduler_, std::runtime_error("no store"));
        }
        return makeReadyFuture(scheduler_);
    }

    std::set<std::string> externalOpens;
    std::set<std::string> defaultOpens;
    std::set<std::string> externalThrows;
    std::set<std::string> defaultThrows;
    bool listingFails = false;
    std::vector<std::string> opened;

private:
    Scheduler& scheduler_;
};

const std::string kReviewPage = "https://www.quorvel.app/review";
const std::string kMail = "mailto:support@quorvel.app?subject=Quorvel%20feedback";
constexpr std::int64_t kStartMillis = 1'714'555'800'000;

class AppReviewServiceTest : public ::testing::Test {
protected:
    void settle(const Future<void>& done) {
        scheduler.runUntilIdle();
        EXPECT_TRUE(done.hasValue());
    }
    void actions(int count, std::shared_ptr<ReviewViewContext> with = nullptr) {
        for (int i = 0; i < count; ++i) {
            settle(service->recordActionAndMaybePrompt(with));
        }
    }
    std::optional<PreferenceValue> stored(std::string_view name) {
        const auto& values = preferences.backing().values();
        const auto found = values.find(std::string(name));
        return found == values.end() ? std::nullopt : std::optional<PreferenceValue>(found->second);
    }
    std::int64_t storedInt(std::string_view name) { return std::get<std::int64_t>(stored(name).value()); }
    // Lets an open prompt finish what it does after closing.
    void closePrompt(std::optional<ReviewExit> exit) {
        context->close(exit);
        scheduler.runUntilIdle();
    }
    std::vector<std::string> logLines() { return ring.recent(); }

    ManualScheduler scheduler;
    FakeWallClock clock{FakeWallClock::TimePoint(std::chrono::milliseconds(kStartMillis))};
    FakePreferencesStore preferences{scheduler};
    AppLogBuffer ring{clock};
    std::ostringstream console;
    ConsoleLogger consoleLogger{console};
    AppLogger logger{ring, consoleLogger};
    std::shared_ptr<FakeGateway> gateway = std::make_shared<FakeGateway>(scheduler);
    std::shared_ptr<FakeContext> context = std::make_shared<FakeContext>(scheduler);
    std::unique_ptr<AppReviewService> service = std::make_unique<AppReviewService>(
        gateway, kDesktopReviewPlatform, ReviewLinks{}, preferences, scheduler, clock, logger);
};

TEST_F(AppReviewServiceTest, TheFifthQualifyingActionShowsThePrompt) {
    actions(4, context);
    EXPECT_THAT(context->shown, IsEmpty());
    EXPECT_EQ(storedInt(kReviewActionCountKey), 4);

    const Future<void> fifth = service->recordActionAndMaybePrompt(context);
    scheduler.runUntilIdle();
    ASSERT_EQ(context->shown.size(), 1u);
    EXPECT_TRUE(service->showing());
    EXPECT_FALSE(fifth.isReady());
    EXPECT_THAT(context->shown[0].choices, ElementsAre(ReviewChoice::appStore, ReviewChoice::googlePlay));
    EXPECT_EQ(context->shown[0].initialRating, 0);
    closePrompt(ReviewExit::later);
    EXPECT_TRUE(fifth.hasValue());
    EXPECT_FALSE(service->showing());
}

TEST_F(AppReviewServiceTest, WithoutAMountedViewTheCountStillRises) {
    actions(5);
    context->isMounted = false;
    actions(1, context);
    EXPECT_THAT(context->shown, IsEmpty());
    EXPECT_EQ(storedInt(kReviewActionCountKey), 6);
}

TEST_F(AppReviewServiceTest, TwoPromptsAtOnceShowOneDialog) {
    actions(4);
    const auto first = service->recordActionAndMaybePrompt(context);
    const auto second = service->recordActionAndMaybePrompt(context);
    const auto onRequest = service->showReviewDialog(context);
    scheduler.runUntilIdle();
    EXPECT_EQ(context->shown.size(), 1u);
    closePrompt(std::nullopt);
    EXPECT_TRUE(first.hasValue() && second.hasValue() && onRequest.hasValue());
}

TEST_F(AppReviewServiceTest, PostponingRestartsTheCountAndWaitsNinetyDays) {
    actions(4);
    for (const std::optional<ReviewExit> exit : {std::optional<ReviewExit>(), std::optional(ReviewExit::later),
                                                 std::optional(ReviewExit::done)}) {
        SCOPED_TRACE(exit ? static_cast<int>(*exit) : -1);
        (void)preferences.backing().setInt(std::string(kReviewActionCountKey), 4);
        (void)preferences.backing().remove(std::string(kReviewLastPromptedAtKey));
        const auto shown = context->shown.size();
        const auto fifth = service->recordActionAndMaybePrompt(context);
        scheduler.runUntilIdle();
        ASSERT_EQ(context->shown.size(), shown + 1);
        clock.set(clock.now() + 1s);
        closePrompt(exit);
        EXPECT_TRUE(fifth.hasValue());
        EXPECT_EQ(storedInt(kReviewActionCountKey), 0);
        EXPECT_EQ(storedInt(kReviewLastPromptedAtKey),
                  std::chrono::duration_cast<std::chrono::milliseconds>(clock.now().time_since_epoch()).count());
    }

    // Inside 90 days nothing is counted; from day 90 on, five more actions bring the prompt back.
    const auto promptedAt = clock.now();
    clock.set(promptedAt + std::chrono::hours(24 * 90) - 1ms);
    actions(5, context);
    EXPECT_EQ(storedInt(kReviewActionCountKey), 0);
    clock.set(promptedAt + std::chrono::hours(24 * 90));
    const auto shown = context->shown.size();
    actions(4, context);
    const auto fifth = service->recordActionAndMaybePrompt(context);
    scheduler.runUntilIdle();
    EXPECT_EQ(context->shown.size(), shown + 1);
    closePrompt(ReviewExit::later);
}

TEST_F(AppReviewServiceTest, DecliningEndsTheAskingForGood) {
    actions(4);
    const auto fifth = service->recordActionAndMaybePrompt(context);
    scheduler.runUntilIdle();
    closePrompt(ReviewExit::never);
    EXPECT_EQ(stored(kReviewDeclinedKey), PreferenceValue(true));
    EXPECT_EQ(storedInt(kReviewActionCountKey), 5);
    actions(10, context);
    EXPECT_EQ(context->shown.size(), 1u);
    EXPECT_EQ(storedInt(kReviewActionCountKey), 5);
}

TEST_F(AppReviewServiceTest, ARatingIsStoredAndEndsTheAsking) {
    actions(4);
    const auto fifth = service->recordActionAndMaybePrompt(context);
    scheduler.runUntilIdle();
    clock.set(clock.now() + 3s);
    settle(context->shown[0].onRating(4));
    EXPECT_EQ(storedInt(kReviewRatingKey), 4);
    EXPECT_EQ(stored(kReviewHasPromptedKey), PreferenceValue(true));
    EXPECT_EQ(storedInt(kReviewActionCountKey), 0);
    EXPECT_EQ(storedInt(kReviewLastPromptedAtKey), kStartMillis + 3000);

    clock.set(clock.now() + 1s);
    closePrompt(ReviewExit::done);
    EXPECT_EQ(storedInt(kReviewLastPromptedAtKey), kStartMillis + 3000);
    actions(10, context);
    EXPECT_EQ(context->shown.size(), 1u);

    // The settings entry still shows it, with the stored stars.
    settle([&] {
        const auto again = service->showReviewDialog(context);
        scheduler.runUntilIdle();
        context->close(std::nullopt);
        return again;
    }());
    ASSERT_EQ(context->shown.size(), 2u);
    EXPECT_EQ(context->shown[1].initialRating, 4);
}

TEST_F(AppReviewServiceTest, StorageErrorsAreLoggedAndNeverReachTheCaller) {
    (void)preferences.backing().setString(std::string(kReviewDeclinedKey), "yes");
    actions(1, context);
    EXPECT_THAT(logLines().back(), HasSubstr("W AppReview: prompt skipped | "));

    (void)preferences.backing().remove(std::string(kReviewDeclinedKey));
    actions(4);
    const auto fifth = service->recordActionAndMaybePrompt(context);
    scheduler.runUntilIdle();
    preferences.setBehaviour(PreferencesOperation::Set, FakeBehaviour::Fail);
    settle(context->shown[0].onRating(2));
    EXPECT_THAT(logLines().back(), HasSubstr("W AppReview: rating not stored | "));
    closePrompt(ReviewExit::never);
    EXPECT_TRUE(fifth.hasValue());
    EXPECT_THAT(logLines().back(), HasSubstr("W AppReview: prompt skipped | "));
}

TEST_F(AppReviewServiceTest, TheSettingsEntryShowsOnlyOverAMountedView) {
    (void)preferences.backing().setBool(std::string(kReviewDeclinedKey), true);
    context->isMounted = false;
    settle(service->showReviewDialog(context));
    settle(service->showReviewDialog(nullptr));
    EXPECT_THAT(context->shown, IsEmpty());

    context->isMounted = true;
    const auto shown = service->showReviewDialog(context);
    scheduler.runUntilIdle();
    EXPECT_EQ(context->shown.size(), 1u);
    closePrompt(std::nullopt);
    EXPECT_TRUE(shown.hasValue());
    EXPECT_EQ(stored(kReviewDeclinedKey), PreferenceValue(true));
}

TEST_F(AppReviewServiceTest, FeedbackOpensTheContactPageOrAMail) {
    struct Row {
        const char* name;
        bool hasRouter;
        bool pushFails;
        std::vector<std::string> pushed;
        std::vector<std::string> opened;
        const char* warning;
    };
    const Row rows[] = {
        {"router", true, false, {"/contact"}, {}, nullptr},
        {"no router", false, false, {}, {"external " + kMail}, nullptr},
        {"push fails", true, true, {}, {"external " + kMail}, "W AppReview: contact route failed | no route for /contact"},
    };
    gateway->externalOpens = {kMail};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto view = std::make_shared<FakeContext>(scheduler);
        view->hasRouter = row.hasRouter;
        view->pushFails = row.pushFails;
        gateway->opened.clear();
        const auto before = logLines().size();
        const auto done = service->showReviewDialog(view);
        scheduler.runUntilIdle();
        view->close(ReviewExit::feedback);
        settle(done);
        EXPECT_EQ(view->pushed, row.pushed);
        EXPECT_EQ(gateway->opened, row.opened);
        if (row.warning) {
            EXPECT_THAT(logLines().back(), HasSubstr(row.warning));
        } else {
            EXPECT_EQ(logLines().size(), before);
        }
    }
}

TEST_F(AppReviewServiceTest, AddressesAreTriedExternallyThenTheDefaultWay) {
    struct Row {
        const char* name;
        std::set<std::string> externalOpens;
        std::set<std::string> externalThrows;
        std::set<std::string> defaultOpens;
        std::set<std::string> defaultThrows;
        bool result;
        std::vector<std::string> opened;
    };
    const Row rows[] = {
        {"external", {kReviewPage}, {}, {}, {}, true, {"external " + kReviewPage}},
        {"default", {}, {}, {kReviewPage}, {}, true, {"external " + kReviewPage, "default " + kReviewPage}},
        {"external fails, default opens", {}, {kReviewPage}, {kReviewPage}, {}, true,
         {"external " + kReviewPage, "default " + kReviewPage}},
        {"neither, and no store listing on this desktop", {}, {}, {}, {}, false,
         {"external " + kReviewPage, "default " + kReviewPage}},
        {"default fails", {}, {}, {}, {kReviewPage}, false, {"external " + kReviewPage, "default " + kReviewPage}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        gateway->externalOpens = row.externalOpens;
        gateway->externalThrows = row.externalThrows;
        gateway->defaultOpens = row.defaultOpens;
        gateway->defaultThrows = row.defaultThrows;
        gateway->opened.clear();
        const auto opened = service->openWriteReview();
        scheduler.runUntilIdle();
        EXPECT_EQ(opened.value(), row.result);
        EXPECT_EQ(gateway->opened, row.opened);
    }
    EXPECT_THAT(logLines(), ElementsAre(HasSubstr("W AppReview: could not open " + kReviewPage + " | no handler for")));
}

TEST_F(AppReviewServiceTest, StoresWithAListingFallBackToIt) {
    ReviewLinks links;
    links.appStoreId = "42";
    AppReviewService android(gateway, ReviewPlatform::android, links, preferences, scheduler, clock, logger);
    const std::string market = "market://details?id=com.quorvel.app";
    const std::string web = "https://play.google.com/store/apps/details?id=com.quorvel.app";
    gateway->externalThrows = {market};
    auto opened = android.openChoice(ReviewChoice::googlePlay);
    scheduler.runUntilIdle();
    EXPECT_TRUE(opened.value());
    EXPECT_EQ(gateway->opened, (std::vector<std::string>{"external " + market, "default " + market, "external " + web,
                                                        "default " + web, "store listing"}));

    gateway->listingFails = true;
    gateway->opened.clear();
    opened = android.openWriteReview();
    scheduler.runUntilIdle();
    EXPECT_FALSE(opened.value());
    EXPECT_THAT(logLines().back(), HasSubstr("W AppReview: store listing failed | no store"));

    // The Google choice never falls back; Google Play on a desktop neither.
    gateway->opened.clear();
    opened = service->openChoice(ReviewChoice::googlePlay);
    scheduler.runUntilIdle();
    EXPECT_FALSE(opened.value());
    EXPECT_EQ(gateway->opened, (std::vector<std::string>{"external " + web, "default " + web}));
}

}  // namespace
}  // namespace quorvel::review
