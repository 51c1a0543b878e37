#include "core/review_qt/qt_review_view_context.h"

#include <utility>

#include "shared/feedback_qt/review_prompt_dialog.h"

namespace quorvel::review_qt {

QtReviewViewContext::QtReviewViewContext(QWidget& view, Scheduler& scheduler, PushRoute pushRoute)
    : view_(&view), scheduler_(scheduler), pushRoute_(std::move(pushRoute)) {}

bool QtReviewViewContext::mounted() const {
    return !view_.isNull();
}

Future<std::optional<feedback::ReviewExit>> QtReviewViewContext::showPrompt(feedback::ReviewPrompt::Inputs inputs) {
    if (view_.isNull()) {
        return makeReadyFuture(scheduler_, std::optional<feedback::ReviewExit>());
    }
    return feedback::showReviewPrompt(*view_, scheduler_, std::move(inputs));
}

bool QtReviewViewContext::pushRoute(std::string_view location) {
    if (!pushRoute_) {
        return false;
    }
    pushRoute_(location);
    return true;
}

}  // namespace quorvel::review_qt
