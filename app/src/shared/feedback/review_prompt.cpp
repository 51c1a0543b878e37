#include "shared/feedback/review_prompt.h"

#include <algorithm>

namespace quorvel::feedback {

struct ReviewPrompt::State {
    Inputs inputs;
    CloseHandler onClose;
    ChangeListener onChange;
    int rating = 0;
    ReviewStep step = ReviewStep::ask;
    bool autoOpened = false;
    bool linkFailed = false;
    bool shown = true;

    void changed() const {
        if (onChange) {
            onChange();
        }
    }
    void finish(std::optional<ReviewExit> exit) {
        if (!shown) {
            return;
        }
        shown = false;
        if (onClose) {
            onClose(exit);
        }
    }
};

std::vector<ReviewChoice> reviewChoicesFor(ReviewPlatform platform, bool hasGoogleReviewLink) {
    std::vector<ReviewChoice> choices;
    if (platform != ReviewPlatform::android) {
        choices.push_back(ReviewChoice::appStore);
    }
    if (platform != ReviewPlatform::ios) {
        choices.push_back(ReviewChoice::googlePlay);
    }
    if (hasGoogleReviewLink) {
        choices.push_back(ReviewChoice::google);
    }
    return choices;
}

ReviewText reviewTitle(ReviewStep step) {
    switch (step) {
        case ReviewStep::thanks:
            return {"appReviewThanksTitle", true};
        case ReviewStep::feedback:
            return {"appReviewFeedbackTitle", true};
        case ReviewStep::ask:
            break;
    }
    return {"Enjoying Quorvel?", false};
}

ReviewText reviewBody(ReviewStep step) {
    switch (step) {
        case ReviewStep::thanks:
            return {"appReviewChooseBody", true};
        case ReviewStep::feedback:
            return {"appReviewFeedbackBody", true};
        case ReviewStep::ask:
            break;
    }
    return {"appReviewPromptSubtitle", true};
}

ReviewText reviewChoiceLabel(ReviewChoice choice) {
    switch (choice) {
        case ReviewChoice::appStore:
            return {"appReviewOnAppStore", true};
        case ReviewChoice::googlePlay:
            return {"appReviewOnGooglePlay", true};
        case ReviewChoice::google:
            break;
    }
    return {"appReviewOnGoogle", true};
}

std::string reviewChoiceKey(ReviewChoice choice) {
    switch (choice) {
        case ReviewChoice::appStore:
            return "appReview.appStore";
        case ReviewChoice::googlePlay:
            return "appReview.googlePlay";
        case ReviewChoice::google:
            break;
    }
    return "appReview.google";
}

std::string reviewStarKey(int star) { return "appReview.star." + std::to_string(star); }

namespace {

ReviewAction closeAction(std::string key, ReviewText label, ReviewButtonStyle style, ReviewExit exit) {
    ReviewAction action;
    action.kind = ReviewAction::Kind::close;
    action.key = std::move(key);
    action.label = label;
    action.style = style;
    action.exit = exit;
    return action;
}

ReviewAction choiceAction(ReviewChoice choice, ReviewButtonStyle style) {
    ReviewAction action;
    action.kind = ReviewAction::Kind::openChoice;
    action.key = reviewChoiceKey(choice);
    action.label = reviewChoiceLabel(choice);
    action.style = style;
    action.choice = choice;
    return action;
}

ReviewAction doneAction() {
    return closeAction("appReview.done", {"commonDone", true}, ReviewButtonStyle::text, ReviewExit::done);
}

}  // namespace

ReviewPrompt::ReviewPrompt(Inputs inputs, CloseHandler onClose) : state_(std::make_shared<State>()) {
    state_->rating = std::clamp(inputs.initialRating, 0, kReviewMaxStars);
    state_->inputs = std::move(inputs);
    state_->onClose = std::move(onClose);
}

ReviewPrompt::~ReviewPrompt() {
    // Answers still on their way find the prompt gone.
    state_->shown = false;
}

int ReviewPrompt::rating() const { return state_->rating; }
ReviewStep ReviewPrompt::step() const { return state_->step; }
bool ReviewPrompt::autoOpened() const { return state_->autoOpened; }
bool ReviewPrompt::linkFailed() const { return state_->linkFailed; }
bool ReviewPrompt::isShown() const { return state_->shown; }
const std::vector<ReviewChoice>& ReviewPrompt::choices() const { return state_->inputs.choices; }
void ReviewPrompt::setChangeListener(ChangeListener listener) { state_->onChange = std::move(listener); }

std::vector<ReviewAction> ReviewPrompt::actions() const {
    std::vector<ReviewAction> actions;
    switch (state_->step) {
        case ReviewStep::ask: {
            actions.push_back(
                closeAction("appReview.notNow", {"Not Now", false}, ReviewButtonStyle::secondary, ReviewExit::later));
            ReviewAction never =
                closeAction("appReview.never", {"Don't ask again", false}, ReviewButtonStyle::text, ReviewExit::never);
            never.blockIcon = true;
            actions.push_back(std::move(never));
            break;
        }
        case ReviewStep::thanks: {
            bool first = true;
            for (ReviewChoice choice : state_->inputs.choices) {
                actions.push_back(choiceAction(choice, first ? ReviewButtonStyle::primary : ReviewButtonStyle::secondary));
                first = false;
            }
            actions.push_back(doneAction());
            break;
        }
        case ReviewStep::feedback: {
            actions.push_back(closeAction("appReview.feedback", {"appReviewSendFeedback", true},
                                          ReviewButtonStyle::primary, ReviewExit::feedback));
            const auto& choices = state_->inputs.choices;
            if (std::find(choices.begin(), choices.end(), ReviewChoice::google) != choices.end()) {
                actions.push_back(choiceAction(ReviewChoice::google, ReviewButtonStyle::secondary));
            }
            actions.push_back(doneAction());
            break;
        }
    }
    return actions;
}

void ReviewPrompt::chooseStar(int stars) {
    if (!state_->shown || stars < 1 || stars > kReviewMaxStars) {
        return;
    }
    State& s = *state_;
    s.rating = stars;
    s.linkFailed = false;
    s.step = stars >= kReviewGoodRating ? ReviewStep::thanks : ReviewStep::feedback;
    s.changed();

    std::weak_ptr<State> weak = state_;
    auto afterRating = [weak] {
        auto state = weak.lock();
        if (!state || !state->shown || state->step != ReviewStep::thanks || state->autoOpened) {
            return;
        }
        state->autoOpened = true;
        if (!state->inputs.openWriteReview) {
            return;
        }
        state->inputs.openWriteReview().onComplete([weak](const auto& outcome) {
            auto current = weak.lock();
            if (!current || !current->shown) {
                return;
            }
            if (!outcome.ok() || !outcome.value()) {
                current->linkFailed = true;
                current->changed();
            }
        });
    };
    if (s.inputs.onRating) {
        s.inputs.onRating(stars).onComplete([afterRating](const auto&) { afterRating(); });
    } else {
        afterRating();
    }
}

void ReviewPrompt::open(ReviewChoice choice) {
    if (!state_->shown) {
        return;
    }
    state_->linkFailed = false;
    state_->changed();
    if (!state_->inputs.openChoice) {
        return;
    }
    std::weak_ptr<State> weak = state_;
    state_->inputs.openChoice(choice).onComplete([weak](const auto& outcome) {
        auto state = weak.lock();
        if (!state || !state->shown) {
            return;
        }
        if (outcome.ok() && outcome.value()) {
            state->finish(ReviewExit::done);
        } else {
            state->linkFailed = true;
            state->changed();
        }
    });
}

void ReviewPrompt::press(const ReviewAction& action) {
    if (action.kind == ReviewAction::Kind::openChoice) {
        open(action.choice);
    } else {
        close(action.exit);
    }
}

void ReviewPrompt::pressClose() { close(state_->rating < 1 ? ReviewExit::later : ReviewExit::done); }
void ReviewPrompt::close(ReviewExit exit) { state_->finish(exit); }
void ReviewPrompt::dismiss() { state_->finish(std::nullopt); }

}  // namespace quorvel::feedback
