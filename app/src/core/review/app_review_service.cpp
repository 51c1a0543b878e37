#include "core/review/app_review_service.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <string>
#include <utility>

#include "core/async/task.h"

namespace quorvel::review {

struct detail::ReviewServiceState {
    std::shared_ptr<ReviewStoreGateway> gateway;
    ReviewPlatform platform;
    ReviewLinks links;
    PreferencesStore& preferences;
    Scheduler& scheduler;
    const WallClock& clock;
    AppLogger& logger;
    bool showing = false;
};

namespace {

using State = detail::ReviewServiceState;
using StatePtr = std::shared_ptr<State>;

constexpr std::int64_t kMicrosPerDay = 86'400'000'000;

std::string describe(std::exception_ptr failure) {
    try {
        std::rethrow_exception(std::move(failure));
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown error";
    }
}

std::string key(std::string_view name) {
    return std::string(name);
}

std::int64_t nowMicros(const StatePtr& state) {
    return state->clock.now().time_since_epoch().count();
}

// Clears `showing` when the prompt is over, also when showing it failed.
class ShowingFlag {
public:
    explicit ShowingFlag(StatePtr state) : state_(std::move(state)) { state_->showing = true; }
    ShowingFlag(const ShowingFlag&) = delete;
    ShowingFlag& operator=(const ShowingFlag&) = delete;
    ~ShowingFlag() { release(); }
    void release() {
        if (state_) {
            state_->showing = false;
            state_.reset();
        }
    }

private:
    StatePtr state_;
};

Task<bool> isEligible(StatePtr state) {
    PreferencesStore& preferences = state->preferences;
    const std::optional<bool> declined = co_await preferences.getBool(key(kReviewDeclinedKey));
    if (declined.value_or(false)) {
        co_return false;
    }
    const std::optional<std::int64_t> rating = co_await preferences.getInt(key(kReviewRatingKey));
    if (rating) {
        co_return false;
    }
    const std::optional<bool> prompted = co_await preferences.getBool(key(kReviewHasPromptedKey));
    if (prompted.value_or(false)) {
        co_return false;
    }
    const std::optional<std::int64_t> lastPrompt = co_await preferences.getInt(key(kReviewLastPromptedAtKey));
    if (!lastPrompt || *lastPrompt <= 0) {
        co_return true;
    }
    // A last prompt beyond what microseconds can hold lies in the future: not yet.
    if (*lastPrompt > std::numeric_limits<std::int64_t>::max() / 1000) {
        co_return false;
    }
    const std::int64_t elapsedDays = (nowMicros(state) - *lastPrompt * 1000) / kMicrosPerDay;
    co_return elapsedDays >= AppReviewService::kDaysBetweenPrompts;
}

Task<bool> openTargets(StatePtr state, std::vector<std::string> targets, bool storeListingFallback) {
    for (const std::string& target : targets) {
        bool opened = false;
        try {
            opened = co_await state->gateway->openUrl(target, links::LaunchMode::externalApplication);
        } catch (...) {
            opened = false;
        }
        if (!opened) {
            std::exception_ptr failure;
            try {
                opened = co_await state->gateway->openUrl(target, links::LaunchMode::platformDefault);
            } catch (...) {
                failure = std::current_exception();
            }
            if (failure) {
                state->logger.warning("AppReview: could not open " + target, describe(failure));
                opened = false;
            }
        }
        if (opened) {
            co_return true;
        }
    }
    if (!storeListingFallback) {
        co_return false;
    }
    std::exception_ptr failure;
    try {
        co_await state->gateway->openStoreListing();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        state->logger.warning("AppReview: store listing failed", describe(failure));
        co_return false;
    }
    co_return true;
}

Future<bool> openChoiceOf(const StatePtr& state, ReviewChoice choice) {
    const ReviewPlatform platform = state->platform;
    const bool fallback = (choice == ReviewChoice::appStore &&
                           (platform == ReviewPlatform::ios || platform == ReviewPlatform::macos)) ||
                          (choice == ReviewChoice::googlePlay && platform == ReviewPlatform::android);
    return openTargets(state, state->links.targetsFor(choice, platform), fallback).start(state->scheduler);
}

Future<bool> openWriteReviewOf(const StatePtr& state) {
    const ReviewPlatform platform = state->platform;
    const bool fallback =
        platform == ReviewPlatform::ios || platform == ReviewPlatform::android || platform == ReviewPlatform::macos;
    return openTargets(state, state->links.writeReviewTargets(platform), fallback).start(state->scheduler);
}

Task<void> storeRating(StatePtr state, int stars) {
    PreferencesStore& preferences = state->preferences;
    co_await preferences.setInt(key(kReviewRatingKey), stars);
    co_await preferences.setBool(key(kReviewHasPromptedKey), true);
    co_await preferences.setInt(key(kReviewLastPromptedAtKey), nowMicros(state) / 1000);
    co_await preferences.setInt(key(kReviewActionCountKey), 0);
}

Future<void> recordRating(const StatePtr& state, int stars) {
    AppLogger& logger = state->logger;
    return storeRating(state, stars).start(state->scheduler).recover([&logger](std::exception_ptr failure) {
        logger.warning("AppReview: rating not stored", describe(std::move(failure)));
    });
}

Task<void> openFeedback(StatePtr state, std::shared_ptr<ReviewViewContext> context) {
    bool pushed = false;
    try {
        pushed = context->pushRoute("/contact");
    } catch (const std::exception& error) {
        state->logger.warning("AppReview: contact route failed", error);
    } catch (...) {
        state->logger.warning("AppReview: contact route failed", std::string_view("unknown error"));
    }
    if (!pushed) {
        std::vector<std::string> mail{state->links.feedbackMailUrl()};
        co_await openTargets(state, std::move(mail), false);
    }
}

Task<void> showSoftPrompt(StatePtr state, std::shared_ptr<ReviewViewContext> context) {
    if (state->showing) {
        co_return;
    }
    ShowingFlag flag(state);
    PreferencesStore& preferences = state->preferences;
    const std::optional<std::int64_t> storedRating = co_await preferences.getInt(key(kReviewRatingKey));

    feedback::ReviewPrompt::Inputs inputs;
    inputs.choices = state->links.choicesFor(state->platform);
    inputs.initialRating = static_cast<int>(std::clamp<std::int64_t>(storedRating.value_or(0), 0, feedback::kReviewMaxStars));
    inputs.onRating = [state](int stars) { return recordRating(state, stars); };
    inputs.openWriteReview = [state] { return openWriteReviewOf(state); };
    inputs.openChoice = [state](ReviewChoice choice) { return openChoiceOf(state, choice); };
    const std::optional<ReviewExit> exit = co_await context->showPrompt(std::move(inputs));
    flag.release();

    if (exit == ReviewExit::never) {
        co_await preferences.setBool(key(kReviewDeclinedKey), true);
    } else if (exit == ReviewExit::feedback) {
        if (context->mounted()) {
            co_await openFeedback(state, context);
        }
    } else {
        // Postponed, done or dismissed: unless a rating was given, ask again later.
        const std::optional<std::int64_t> rating = co_await preferences.getInt(key(kReviewRatingKey));
        if (!rating) {
            co_await preferences.setInt(key(kReviewActionCountKey), 0);
            co_await preferences.setInt(key(kReviewLastPromptedAtKey), nowMicros(state) / 1000);
        }
    }
}

Task<void> countAction(StatePtr state, std::shared_ptr<ReviewViewContext> context) {
    const bool eligible = co_await isEligible(state);
    if (!eligible) {
        co_return;
    }
    PreferencesStore& preferences = state->preferences;
    const std::optional<std::int64_t> stored = co_await preferences.getInt(key(kReviewActionCountKey));
    const std::int64_t count = stored.value_or(0);
    const std::int64_t next = count == std::numeric_limits<std::int64_t>::max() ? count : count + 1;
    co_await preferences.setInt(key(kReviewActionCountKey), next);
    if (next < AppReviewService::kActionsBeforePrompt) {
        co_return;
    }
    if (context && context->mounted()) {
        co_await showSoftPrompt(state, context);
    }
}

Task<void> showOnRequest(StatePtr state, std::shared_ptr<ReviewViewContext> context) {
    if (!context || !context->mounted()) {
        co_return;
    }
    co_await showSoftPrompt(state, context);
}

// Runs a flow of the service and turns any failure into the warning `message`.
Future<void> neverFailing(const StatePtr& state, Task<void> flow, const char* message) {
    AppLogger& logger = state->logger;
    return std::move(flow).start(state->scheduler).recover([&logger, message](std::exception_ptr failure) {
        logger.warning(message, describe(std::move(failure)));
    });
}

}  // namespace

AppReviewService::AppReviewService(std::shared_ptr<ReviewStoreGateway> gateway, ReviewPlatform platform,
                                   ReviewLinks links, PreferencesStore& preferences, Scheduler& scheduler,
                                   const WallClock& clock, AppLogger& logger)
    : state_(std::make_shared<State>(
          State{std::move(gateway), platform, std::move(links), preferences, scheduler, clock, logger, false})) {}

Future<void> AppReviewService::recordActionAndMaybePrompt(std::shared_ptr<ReviewViewContext> context) {
    return neverFailing(state_, countAction(state_, std::move(context)), "AppReview: prompt skipped");
}

Future<void> AppReviewService::showReviewDialog(std::shared_ptr<ReviewViewContext> context) {
    return neverFailing(state_, showOnRequest(state_, std::move(context)), "AppReview: dialog failed");
}

std::vector<ReviewChoice> AppReviewService::choices() const {
    return state_->links.choicesFor(state_->platform);
}

Future<bool> AppReviewService::openChoice(ReviewChoice choice) {
    return openChoiceOf(state_, choice);
}

Future<bool> AppReviewService::openWriteReview() {
    return openWriteReviewOf(state_);
}

bool AppReviewService::showing() const {
    return state_->showing;
}

}  // namespace quorvel::review
