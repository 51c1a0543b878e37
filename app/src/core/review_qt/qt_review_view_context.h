#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <string_view>

#include "core/async/scheduler.h"
#include "core/review/review_view_context.h"

namespace quorvel::review_qt {

// A widget as the review service's view context: the prompt opens over its window, and the
// feedback route goes through the router it was given (none: the service writes a mail instead).
class QtReviewViewContext final : public review::ReviewViewContext {
public:
    using PushRoute = std::function<void(std::string_view location)>;

    // The scheduler must outlive the context; the widget may go at any time.
    QtReviewViewContext(QWidget& view, Scheduler& scheduler, PushRoute pushRoute = {});

    bool mounted() const override;
    Future<std::optional<feedback::ReviewExit>> showPrompt(feedback::ReviewPrompt::Inputs inputs) override;
    bool pushRoute(std::string_view location) override;

private:
    QPointer<QWidget> view_;
    Scheduler& scheduler_;
    PushRoute pushRoute_;
};

}  // namespace quorvel::review_qt
