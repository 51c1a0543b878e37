#include "channels/method_result.h"

#include "channels/channel_log.h"

namespace quorvel::channels {

MethodResult::~MethodResult() {
    if (!answered_) {
        logChannelWarning("a MethodResult subclass was destroyed unanswered without answerIfUnanswered()");
    }
}

bool MethodResult::claim() {
    if (answered_) {
        return false;
    }
    answered_ = true;
    return true;
}

void MethodResult::success(const EncodableValue& result) {
    if (claim()) {
        handleSuccess(result);
    }
}

void MethodResult::error(const std::string& code, const std::string& message, const EncodableValue& details) {
    if (claim()) {
        handleError(code, message, details);
    }
}

void MethodResult::notImplemented() {
    if (claim()) {
        handleNotImplemented();
    }
}

void MethodResult::answerIfUnanswered() { notImplemented(); }

}  // namespace quorvel::channels
