#pragma once

#include <QDialog>

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "core/async/future.h"
#include "shared/feedback/review_prompt.h"
#include "shared/styles/argb.h"

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class QScrollArea;

namespace quorvel::feedback {

// The one-dialog rating prompt: stars, then a public review or feedback. The rules live in
// ReviewPrompt; this widget draws them and forwards presses.
class ReviewPromptDialog final : public QDialog {
public:
    static constexpr int kMaxWidth = 770;
    static constexpr int kSideInset = 16;
    static constexpr int kVerticalInset = 24;
    static constexpr int kWideColumnBreak = 560;  // below: narrow side margins, no decorations
    static constexpr int kSideMargin = 70;
    static constexpr int kNarrowSideMargin = 22;
    static constexpr int kTopMargin = 34;
    static constexpr int kBottomMargin = 30;
    static constexpr int kBodyMaxWidth = 410;
    static constexpr int kStarSize = 44;
    static constexpr int kCloseButtonSize = 38;
    static constexpr int kLogoSize = 58;
    static constexpr int kButtonMinHeight = 58;
    static constexpr int kChoiceGap = 10;
    static constexpr int kMaxColumnHeight = 640;
    static constexpr Argb kAccentBlue = 0xFF0B5CFF;
    static constexpr Argb kSecondaryFill = 0xFFF1F4F8;
    static constexpr Argb kDarkNavy = 0xFF0B1B3F;
    static constexpr Argb kLinkFailedRed = 0xFFD32F2F;

    ReviewPromptDialog(QWidget* parent, ReviewPrompt::Inputs inputs);
    ~ReviewPromptDialog() override;

    ReviewPrompt& prompt() { return *prompt_; }
    // How the dialog was left; nothing while open or after a dismissal.
    std::optional<ReviewExit> exit() const { return exit_; }

    QToolButton* closeButton() const { return close_; }
    QToolButton* starButton(int star) const { return stars_.at(static_cast<std::size_t>(star - 1)); }
    QLabel* titleLabel() const { return title_; }
    QLabel* linkFailedLabel() const { return linkFailed_; }
    // The buttons of the current step, top to bottom.
    const std::vector<QPushButton*>& actionButtons() const { return actionButtons_; }

    // Escape or a dismissal: no exit, which the review service reads as "later".
    void reject() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void rebuildActions();
    void applyWidth();
    void fitContent();

    std::unique_ptr<ReviewPrompt> prompt_;
    std::optional<ReviewExit> exit_;
    QWidget* card_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QToolButton* close_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* body_ = nullptr;
    QLabel* linkFailed_ = nullptr;
    std::array<QToolButton*, kReviewMaxStars> stars_{};
    QWidget* actionsBox_ = nullptr;
    std::vector<QPushButton*> actionButtons_;
    ReviewStep shownStep_ = ReviewStep::ask;
};

// Shows the prompt over `context`; completes with its exit, or nothing for a dismissal or when
// the owner went away.
Future<std::optional<ReviewExit>> showReviewPrompt(QWidget& context, Scheduler& scheduler,
                                                   ReviewPrompt::Inputs inputs);

}  // namespace quorvel::feedback
