#pragma once

#include <optional>
#include <string_view>

#include "core/async/future.h"
#include "shared/feedback/review_prompt.h"

namespace quorvel::review {

// The view that asks for the review prompt, as the review service needs it.
class ReviewViewContext {
public:
    virtual ~ReviewViewContext() = default;

    // False once the view is gone.
    virtual bool mounted() const = 0;
    // Shows the review prompt over the view; completes with how it was left, nothing for a
    // dismissal.
    virtual Future<std::optional<feedback::ReviewExit>> showPrompt(feedback::ReviewPrompt::Inputs inputs) = 0;
    // Pushes `location` with the view's router: false when the view has no router; throws when
    // the push fails.
    virtual bool pushRoute(std::string_view location) = 0;
};

}  // namespace quorvel::review
