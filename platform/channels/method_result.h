#pragma once

#include <string>

#include "channels/encodable_value.h"

namespace quorvel::channels {

// The answer to one method call. Only the first answer counts; later ones are ignored.
//
// A result destroyed without an answer answers notImplemented(), so a caller never waits
// forever. The base class cannot reach a subclass's hooks from its own destructor, so every
// subclass calls answerIfUnanswered() in its destructor (the ones here do).
class MethodResult {
public:
    virtual ~MethodResult();
    MethodResult(const MethodResult&) = delete;
    MethodResult& operator=(const MethodResult&) = delete;

    void success(const EncodableValue& result = {});
    void error(const std::string& code, const std::string& message = {}, const EncodableValue& details = {});
    void notImplemented();

    bool answered() const { return answered_; }

protected:
    MethodResult() = default;

    void answerIfUnanswered();

    virtual void handleSuccess(const EncodableValue& result) = 0;
    virtual void handleError(const std::string& code, const std::string& message, const EncodableValue& details) = 0;
    virtual void handleNotImplemented() = 0;

private:
    // Marks the result answered; false when it already was.
    bool claim();

    bool answered_ = false;
};

}  // namespace quorvel::channels
