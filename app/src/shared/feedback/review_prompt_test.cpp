#include "shared/feedback/review_prompt.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/async/manual_scheduler.h"

namespace quorvel::feedback {
namespace {

// A prompt wired to fakes: ratings are recorded, page openers answer with the queued result.
class ReviewPromptTest : public ::testing::Test {
protected:
    std::unique_ptr<ReviewPrompt> make(std::vector<ReviewChoice> choices, int initialRating = 0) {
        ReviewPrompt::Inputs inputs;
        inputs.choices = std::move(choices);
        inputs.initialRating = initialRating;
        inputs.onRating = [this](int n) {
            ratings.push_back(n);
            return makeReadyFuture(scheduler);
        };
        inputs.openWriteReview = [this] {
            ++writeReviewOpens;
            return makeReadyFuture(scheduler, writeReviewOpens_result);
        };
        inputs.openChoice = [this](ReviewChoice choice) {
            openedChoices.push_back(choice);
            return makeReadyFuture(scheduler, choiceOpens);
        };
        return std::make_unique<ReviewPrompt>(std::move(inputs), [this](std::optional<ReviewExit> exit) {
            exits.push_back(exit);
        });
    }

    ManualScheduler scheduler;
    std::vector<int> ratings;
    int writeReviewOpens = 0;
    bool writeReviewOpens_result = true;
    bool choiceOpens = true;
    std::vector<ReviewChoice> openedChoices;
    std::vector<std::optional<ReviewExit>> exits;
};

TEST_F(ReviewPromptTest, LowRatingGoesToFeedbackWithoutOpeningAnything) {
    auto prompt = make({ReviewChoice::appStore, ReviewChoice::googlePlay});
    prompt->chooseStar(3);
    scheduler.runUntilIdle();
    EXPECT_EQ(prompt->step(), ReviewStep::feedback);
    EXPECT_EQ(prompt->rating(), 3);
    EXPECT_EQ(ratings, std::vector<int>{3});
    EXPECT_EQ(writeReviewOpens, 0);
    EXPECT_FALSE(prompt->autoOpened());
}

TEST_F(ReviewPromptTest, GoodRatingOpensTheWriteReviewPageOncePerShowing) {
    auto prompt = make({ReviewChoice::appStore, ReviewChoice::googlePlay});
    prompt->chooseStar(4);
    scheduler.runUntilIdle();
    EXPECT_EQ(prompt->step(), ReviewStep::thanks);
    EXPECT_EQ(writeReviewOpens, 1);
    prompt->chooseStar(5);
    scheduler.runUntilIdle();
    EXPECT_EQ(writeReviewOpens, 1);
    EXPECT_EQ(ratings, (std::vector<int>{4, 5}));
    prompt->chooseStar(2);
    scheduler.runUntilIdle();
    EXPECT_EQ(prompt->step(), ReviewStep::feedback);
    EXPECT_TRUE(exits.empty());
}

TEST_F(ReviewPromptTest, WriteReviewPageThatDoesNotOpenShowsLinkFailedUntilTheNextStar) {
    writeReviewOpens_result = false;
    auto prompt = make({ReviewChoice::appStore});
    prompt->chooseStar(5);
    scheduler.runUntilIdle();
    EXPECT_TRUE(prompt->linkFailed());
    prompt->chooseStar(4);
    EXPECT_FALSE(prompt->linkFailed());
}

TEST_F(ReviewPromptTest, CloseButtonGivesLaterBeforeAnyStarAndDoneAfter) {
    struct Row {
        const char* name;
        int initialRating;
        ReviewExit expected;
    };
    const Row rows[] = {
        {"no rating", 0, ReviewExit::later},
        {"stored four", 4, ReviewExit::done},
        {"clamped high", 9, ReviewExit::done},
        {"clamped low", -2, ReviewExit::later},
    };
    for (const Row& row : rows) {
        exits.clear();
        auto prompt = make({ReviewChoice::appStore}, row.initialRating);
        EXPECT_EQ(prompt->step(), ReviewStep::ask) << row.name;
        prompt->pressClose();
        ASSERT_EQ(exits.size(), 1u) << row.name;
        EXPECT_EQ(exits[0], row.expected) << row.name;
        EXPECT_FALSE(prompt->isShown()) << row.name;
    }
}

TEST_F(ReviewPromptTest, ActionsOfEachStep) {
    auto prompt = make({ReviewChoice::appStore, ReviewChoice::googlePlay});
    auto ask = prompt->actions();
    ASSERT_EQ(ask.size(), 2u);
    EXPECT_EQ(ask[0].key, "appReview.notNow");
    EXPECT_EQ(ask[0].exit, ReviewExit::later);
    EXPECT_EQ(ask[1].exit, ReviewExit::never);
    EXPECT_TRUE(ask[1].blockIcon);

    prompt->chooseStar(5);
    auto thanks = prompt->actions();
    ASSERT_EQ(thanks.size(), 3u);
    EXPECT_EQ(thanks[0].key, "appReview.appStore");
    EXPECT_EQ(thanks[0].style, ReviewButtonStyle::primary);
    EXPECT_EQ(thanks[1].key, "appReview.googlePlay");
    EXPECT_EQ(thanks[1].style, ReviewButtonStyle::secondary);
    EXPECT_EQ(thanks[2].key, "appReview.done");
    EXPECT_EQ(reviewTitle(prompt->step()), (ReviewText{"appReviewThanksTitle", true}));

    prompt->chooseStar(1);
    auto feedback = prompt->actions();
    ASSERT_EQ(feedback.size(), 2u);  // no google among the choices
    EXPECT_EQ(feedback[0].key, "appReview.feedback");
    EXPECT_EQ(feedback[0].exit, ReviewExit::feedback);
    EXPECT_EQ(feedback[1].key, "appReview.done");

    auto withGoogle = make({ReviewChoice::appStore, ReviewChoice::google});
    withGoogle->chooseStar(2);
    auto googleActions = withGoogle->actions();
    ASSERT_EQ(googleActions.size(), 3u);
    EXPECT_EQ(googleActions[1].key, "appReview.google");
    EXPECT_EQ(googleActions[1].style, ReviewButtonStyle::secondary);
}

TEST_F(ReviewPromptTest, OpeningAChoiceClosesWithDoneOrShowsTheFailure) {
    auto prompt = make({ReviewChoice::appStore, ReviewChoice::googlePlay});
    prompt->chooseStar(5);
    scheduler.runUntilIdle();

    choiceOpens = false;
    prompt->press(prompt->actions()[1]);
    scheduler.runUntilIdle();
    EXPECT_EQ(openedChoices, std::vector<ReviewChoice>{ReviewChoice::googlePlay});
    EXPECT_TRUE(prompt->linkFailed());
    EXPECT_TRUE(prompt->isShown());

    choiceOpens = true;
    prompt->press(prompt->actions()[1]);
    EXPECT_FALSE(prompt->linkFailed());  // cleared while the attempt runs
    scheduler.runUntilIdle();
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_EQ(exits[0], ReviewExit::done);
}

TEST_F(ReviewPromptTest, AnswersAfterTheDialogClosedAreIgnored) {
    Promise<bool> pending(scheduler);
    ReviewPrompt::Inputs inputs;
    inputs.choices = {ReviewChoice::appStore};
    inputs.openChoice = [&](ReviewChoice) { return pending.future(); };
    ReviewPrompt prompt(std::move(inputs), [&](std::optional<ReviewExit> exit) { exits.push_back(exit); });
    prompt.open(ReviewChoice::appStore);
    prompt.dismiss();
    pending.setValue(false);
    scheduler.runUntilIdle();
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_EQ(exits[0], std::nullopt);
    EXPECT_FALSE(prompt.linkFailed());
}

TEST(ReviewChoicesTest, ChoicesPerPlatform) {
    using C = ReviewChoice;
    EXPECT_EQ(reviewChoicesFor(ReviewPlatform::windows, false), (std::vector<C>{C::appStore, C::googlePlay}));
    EXPECT_EQ(reviewChoicesFor(ReviewPlatform::windows, true),
              (std::vector<C>{C::appStore, C::googlePlay, C::google}));
    EXPECT_EQ(reviewChoicesFor(ReviewPlatform::ios, false), (std::vector<C>{C::appStore}));
    EXPECT_EQ(reviewChoicesFor(ReviewPlatform::android, false), (std::vector<C>{C::googlePlay}));
}

}  // namespace
}  // namespace quorvel::feedback
