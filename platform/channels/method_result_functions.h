#pragma once

#include <functional>
#include <string>

#include "channels/method_result.h"

namespace quorvel::channels {

// A MethodResult that hands each outcome to a callback; an empty callback ignores that outcome.
class MethodResultFunctions final : public MethodResult {
public:
    using SuccessCallback = std::function<void(const EncodableValue& result)>;
    using ErrorCallback =
        std::function<void(const std::string& code, const std::string& message, const EncodableValue& details)>;
    using NotImplementedCallback = std::function<void()>;

    MethodResultFunctions(SuccessCallback onSuccess, ErrorCallback onError, NotImplementedCallback onNotImplemented)
        : onSuccess_(std::move(onSuccess)), onError_(std::move(onError)),
          onNotImplemented_(std::move(onNotImplemented)) {}
    ~MethodResultFunctions() override { answerIfUnanswered(); }

private:
    void handleSuccess(const EncodableValue& result) override {
        if (onSuccess_) {
            onSuccess_(result);
        }
    }
    void handleError(const std::string& code, const std::string& message, const EncodableValue& details) override {
        if (onError_) {
            onError_(code, message, details);
        }
    }
    void handleNotImplemented() override {
        if (onNotImplemented_) {
            onNotImplemented_();
        }
    }

    SuccessCallback onSuccess_;
    ErrorCallback onError_;
    NotImplementedCallback onNotImplemented_;
};

}  // namespace quorvel::channels
