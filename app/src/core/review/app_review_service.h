#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/async/future.h"
#include "core/async/scheduler.h"
#include "core/logging/app_logger.h"
#include "core/preferences/preferences_store.h"
#include "core/review/review_links.h"
#include "core/review/review_store_gateway.h"
#include "core/review/review_view_context.h"

namespace quorvel::review {

using feedback::ReviewExit;

namespace detail {
struct ReviewServiceState;
}  // namespace detail

// Preferences of the review prompt.
inline constexpr std::string_view kReviewActionCountKey = "app_review_action_count";
inline constexpr std::string_view kReviewHasPromptedKey = "app_review_has_prompted";
inline constexpr std::string_view kReviewLastPromptedAtKey = "app_review_last_prompted_at";  // ms since the epoch
inline constexpr std::string_view kReviewRatingKey = "app_review_rating";
inline constexpr std::string_view kReviewDeclinedKey = "app_review_declined";

// The platform this desktop build reports: a platform without an app store, so reviews go to
// the product web site and no store listing is opened.
inline constexpr ReviewPlatform kDesktopReviewPlatform = ReviewPlatform::linux;

// Asks once, politely, for a rating: features count their successful moments, and on the fifth
// (when the user is eligible) the soft prompt appears. A rating or a refusal ends the asking for
// good; postponing restarts the count and waits at least 90 days. Knows where reviews are written
// on each platform and opens those addresses. Nothing here ever fails the caller's flow: errors
// are logged as warnings. Use on the scheduler's thread.
class AppReviewService {
public:
    static constexpr std::int64_t kActionsBeforePrompt = 5;
    static constexpr std::int64_t kDaysBetweenPrompts = 90;

    // Everything borrowed must outlive the service and every call in flight.
    AppReviewService(std::shared_ptr<ReviewStoreGateway> gateway, ReviewPlatform platform, ReviewLinks links,
                     PreferencesStore& preferences, Scheduler& scheduler, const WallClock& clock,
                     AppLogger& logger = AppLogger::shared());

    // Counts one qualifying action and, when due and `context` is still mounted, shows the
    // prompt; completes once it has closed and its exit is stored. Never fails.
    Future<void> recordActionAndMaybePrompt(std::shared_ptr<ReviewViewContext> context = nullptr);
    // Shows the prompt on request (settings), without counting and without the eligibility
    // rules, when `context` is still mounted. Never fails.
    Future<void> showReviewDialog(std::shared_ptr<ReviewViewContext> context);

    std::vector<ReviewChoice> choices() const;
    // Opens the review page of `choice`; when none opens, the store listing for the App Store
    // on iOS and macOS and for Google Play on Android. True when something opened.
    Future<bool> openChoice(ReviewChoice choice);
    // Opens the platform's write-review page; the store listing is the fallback on iOS, Android
    // and macOS. True when something opened.
    Future<bool> openWriteReview();

    // A prompt is on screen.
    bool showing() const;

private:
    std::shared_ptr<detail::ReviewServiceState> state_;
};

}  // namespace quorvel::review
