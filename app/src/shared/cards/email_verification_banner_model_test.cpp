#include "shared/cards/email_verification_banner_model.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/async/manual_scheduler.h"

namespace quorvel {
namespace {

using std::chrono::seconds;

// Auth whose sends and reloads stay pending until the test completes them.
class FakeAuth final : public EmailVerificationAuth {
public:
    explicit FakeAuth(Scheduler& scheduler) : scheduler_(scheduler) {}

    std::optional<VerificationUser> signedInUser() const override { return user; }
    Future<void> sendEmailVerification() override {
        ++sendCalls;
        sends.emplace_back(scheduler_);
        return sends.back().future();
    }
    Future<void> reloadUser() override {
        ++reloadCalls;
        if (autoReload) {
            if (reloadFails) {
                return makeFailedFuture<void>(scheduler_, std::runtime_error("offline"));
            }
            return makeReadyFuture(scheduler_);
        }
        reloads.emplace_back(scheduler_);
        return reloads.back().future();
    }
    bool readEmailVerified() const override { return verified; }
    void refreshAuthState() override { ++refreshCalls; }

    std::optional<VerificationUser> user;
    std::deque<Promise<void>> sends;
    std::deque<Promise<void>> reloads;
    bool autoReload = true;
    bool reloadFails = false;
    bool verified = false;
    int sendCalls = 0;
    int reloadCalls = 0;
    int refreshCalls = 0;

private:
    Scheduler& scheduler_;
};

struct Snack {
    std::string key;
    SnackTone tone;
};

class EmailVerificationBannerModelTest : public ::testing::Test {
protected:
    EmailVerificationBannerModelTest()
        : auth(scheduler),
          model(std::make_unique<EmailVerificationBannerModel>(
              auth, scheduler, [this](std::string_view key, SnackTone tone) { snacks.push_back({std::string(key), tone}); })) {}

    void sendSuccessfully() {
        model->sendVerificationEmail();
        auth.sends.back().setValue();
        scheduler.runUntilIdle();
    }

    ManualScheduler scheduler;
    FakeAuth auth;
    std::vector<Snack> snacks;
    std::unique_ptr<EmailVerificationBannerModel> model;
};

TEST(EmailVerificationBannerVisibilityTest, ShowsOnlyForUnverifiedAccountsWithAnAddress) {
    struct Case {
        const char* name;
        std::optional<VerificationUser> user;
        bool compact;
        double width;
        bool shows;
    };
    const VerificationUser unverified{"a@b.c", false, false};
    const Case cases[] = {
        {"nobody signed in", std::nullopt, false, 400, false},
        {"guest", VerificationUser{"a@b.c", true, false}, false, 400, false},
        {"verified", VerificationUser{"a@b.c", false, true}, false, 400, false},
        {"blank address", VerificationUser{"  ", false, false}, true, 400, false},
        {"narrow full banner", unverified, false, 899, true},
        {"desktop hides full banner", unverified, false, 900, false},
        {"desktop keeps compact chip", unverified, true, 1400, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EmailVerificationBannerModel::shouldShow(c.user, c.compact, c.width), c.shows) << c.name;
    }
}

TEST_F(EmailVerificationBannerModelTest, SendingTwiceQuicklySendsOnce) {
    model->sendVerificationEmail();
    model->sendVerificationEmail();
    EXPECT_TRUE(model->sending());
    EXPECT_EQ(auth.sendCalls, 1);
    auth.sends.back().setValue();
    scheduler.runUntilIdle();
    EXPECT_FALSE(model->sending());
    EXPECT_TRUE(model->sent());
    EXPECT_TRUE(model->polling());
}

TEST_F(EmailVerificationBannerModelTest, FailedSendShowsErrorAndDoesNotPoll) {
    model->sendVerificationEmail();
    auth.sends.back().setException(std::runtime_error("nope"));
    scheduler.runUntilIdle();
    EXPECT_FALSE(model->sending());
    EXPECT_FALSE(model->sent());
    EXPECT_FALSE(model->polling());
    ASSERT_EQ(snacks.size(), 1U);
    EXPECT_EQ(snacks[0].key, "emailVerifyFailed");
    EXPECT_EQ(snacks[0].tone, SnackTone::error);
}

TEST_F(EmailVerificationBannerModelTest, PollsEveryThreeSecondsUntilVerified) {
    sendSuccessfully();
    scheduler.advance(seconds(2));
    EXPECT_EQ(auth.reloadCalls, 0);
    scheduler.advance(seconds(1));
    EXPECT_EQ(auth.reloadCalls, 1);
    auth.verified = true;
    scheduler.advance(seconds(3));
    EXPECT_FALSE(model->polling());
    EXPECT_EQ(auth.refreshCalls, 1);
    ASSERT_EQ(snacks.size(), 1U);
    EXPECT_EQ(snacks[0].key, "emailVerifySuccess");
    EXPECT_EQ(snacks[0].tone, SnackTone::primary);
    scheduler.advance(seconds(30));
    EXPECT_EQ(auth.reloadCalls, 2);
}

TEST_F(EmailVerificationBannerModelTest, StopsQuietlyOnThe201stTickAndManualCheckStillWorks) {
    sendSuccessfully();
    scheduler.advance(seconds(3) * 200);
    EXPECT_EQ(auth.reloadCalls, 200);
    EXPECT_TRUE(model->polling());
    scheduler.advance(seconds(3));
    EXPECT_FALSE(model->polling());
    EXPECT_EQ(auth.reloadCalls, 200);
    EXPECT_TRUE(snacks.empty());

    auth.verified = true;
    model->checkVerification();
    scheduler.runUntilIdle();
    ASSERT_EQ(snacks.size(), 1U);
    EXPECT_EQ(snacks[0].key, "emailVerifySuccess");
}

TEST_F(EmailVerificationBannerModelTest, SilentChecksNeverOverlap) {
    sendSuccessfully();
    auth.autoReload = false;
    scheduler.advance(seconds(9));
    EXPECT_EQ(auth.reloadCalls, 1);
    EXPECT_TRUE(model->checking());
    EXPECT_EQ(model->pollCount(), 1);
    auth.reloads.front().setValue();
    scheduler.runUntilIdle();
    EXPECT_FALSE(model->checking());
}

TEST_F(EmailVerificationBannerModelTest, FailedReloadIsSilentWhilePollingButReportedOnManualCheck) {
    sendSuccessfully();
    auth.reloadFails = true;
    scheduler.advance(seconds(6));
    EXPECT_EQ(auth.reloadCalls, 2);
    EXPECT_TRUE(snacks.empty());
    EXPECT_TRUE(model->polling());

    model->checkVerification();
    scheduler.runUntilIdle();
    ASSERT_EQ(snacks.size(), 1U);
    EXPECT_EQ(snacks[0].key, "emailVerifyCheckFailed");
    EXPECT_EQ(snacks[0].tone, SnackTone::error);
}

TEST_F(EmailVerificationBannerModelTest, ManualCheckWhenNotYetVerifiedRestartsPolling) {
    sendSuccessfully();
    scheduler.advance(seconds(12));
    EXPECT_EQ(model->pollCount(), 4);
    model->checkVerification();
    scheduler.runUntilIdle();
    EXPECT_EQ(model->pollCount(), 0);
    EXPECT_TRUE(model->polling());
    ASSERT_EQ(snacks.size(), 1U);
    EXPECT_EQ(snacks[0].key, "emailVerifyNotYet");
    EXPECT_EQ(snacks[0].tone, SnackTone::secondary);
}

TEST_F(EmailVerificationBannerModelTest, ResultsAfterRemovalChangeNothing) {
    model->sendVerificationEmail();
    model.reset();
    auth.sends.back().setValue();
    scheduler.runUntilIdle();
    EXPECT_EQ(scheduler.pendingCount(), 0U);

    model = std::make_unique<EmailVerificationBannerModel>(auth, scheduler, nullptr);
    sendSuccessfully();
    model.reset();
    EXPECT_EQ(scheduler.pendingCount(), 0U);
    scheduler.advance(seconds(30));
    EXPECT_EQ(auth.reloadCalls, 0);
}

}  // namespace
}  // namespace quorvel
