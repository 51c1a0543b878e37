#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/async/future.h"

namespace quorvel::feedback {

// A site where a public review can be written.
enum class ReviewChoice { appStore, googlePlay, google };
enum class ReviewPlatform { android, ios, linux, macos, web, windows };
// How the prompt was left; a dismissal by other means gives no exit.
enum class ReviewExit { done, feedback, later, never };
enum class ReviewStep { ask, thanks, feedback };

inline constexpr int kReviewMaxStars = 5;
inline constexpr int kReviewGoodRating = 4;  // from here on a public review is offered

// The review sites offered on a platform: the App Store on iOS, Google Play on Android, both
// elsewhere; Google too when a Google review link is configured.
std::vector<ReviewChoice> reviewChoicesFor(ReviewPlatform platform, bool hasGoogleReviewLink);

// A text of the prompt: a catalog key, or English UI text translated at display time.
struct ReviewText {
    std::string_view text;
    bool isCatalogKey = false;

    friend bool operator==(const ReviewText&, const ReviewText&) = default;
};

enum class ReviewButtonStyle { primary, secondary, text };

// One button below the stars.
struct ReviewAction {
    enum class Kind { close, openChoice };
    Kind kind = Kind::close;
    std::string key;  // object name, e.g. "appReview.notNow"
    ReviewText label;
    ReviewButtonStyle style = ReviewButtonStyle::primary;
    bool blockIcon = false;
    ReviewExit exit = ReviewExit::done;        // Kind::close
    ReviewChoice choice = ReviewChoice::google;  // Kind::openChoice
};

ReviewText reviewTitle(ReviewStep step);
ReviewText reviewBody(ReviewStep step);
ReviewText reviewChoiceLabel(ReviewChoice choice);
std::string reviewChoiceKey(ReviewChoice choice);
std::string reviewStarKey(int star);
inline constexpr std::string_view kReviewLinkFailedKey = "appReviewLinkFailed";
inline constexpr std::string_view kReviewStarTooltipKey = "commonStarRating";  // plural on "count"

// The review prompt's state and rules, apart from its widgets. Async answers that arrive after
// the prompt has closed are ignored. Must be used on the scheduler's thread.
class ReviewPrompt {
public:
    struct Inputs {
        std::vector<ReviewChoice> choices;
        int initialRating = 0;
        std::function<Future<void>(int)> onRating;            // stores the rating
        std::function<Future<bool>()> openWriteReview;        // answers whether a page opened
        std::function<Future<bool>(ReviewChoice)> openChoice;  // answers whether a page opened
    };
    // Called once, when the prompt closes; no exit for a dismissal.
    using CloseHandler = std::function<void(std::optional<ReviewExit>)>;
    using ChangeListener = std::function<void()>;

    ReviewPrompt(Inputs inputs, CloseHandler onClose);
    ~ReviewPrompt();
    ReviewPrompt(const ReviewPrompt&) = delete;
    ReviewPrompt& operator=(const ReviewPrompt&) = delete;

    int rating() const;
    ReviewStep step() const;
    bool autoOpened() const;
    bool linkFailed() const;
    bool isShown() const;
    const std::vector<ReviewChoice>& choices() const;
    // Buttons of the current step, top to bottom.
    std::vector<ReviewAction> actions() const;

    void chooseStar(int stars);
    void open(ReviewChoice choice);
    void press(const ReviewAction& action);
    // The close button: `later` before any star, `done` after.
    void pressClose();
    void close(ReviewExit exit);
    // A tap outside or Escape.
    void dismiss();

    void setChangeListener(ChangeListener listener);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace quorvel::feedback
