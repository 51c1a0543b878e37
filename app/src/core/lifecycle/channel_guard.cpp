#include "core/lifecycle/channel_guard.h"

#include <utility>

#include "channels/channel_exceptions.h"
#include "shared/errors/error_text.h"

namespace quorvel {
namespace {

// Passes every answer on to the call's own result. It does not answer by itself when dropped:
// the call's result does that once its last holder lets go, which leaves the guard room to
// answer an error first when the handler throws.
class ForwardingResult final : public channels::MethodResult {
public:
    explicit ForwardingResult(std::shared_ptr<channels::MethodResult> target) : target_(std::move(target)) {}

private:
    void handleSuccess(const channels::EncodableValue& result) override { target_->success(result); }
    void handleError(const std::string& code, const std::string& message,
                     const channels::EncodableValue& details) override {
        target_->error(code, message, details);
    }
    void handleNotImplemented() override { target_->notImplemented(); }

    std::shared_ptr<channels::MethodResult> target_;
};

}  // namespace

channels::MethodChannel::MethodCallHandler guardMethodCallHandler(channels::MethodChannel::MethodCallHandler handler,
                                                                  ChannelErrorSink onError) {
    return [handler = std::move(handler), onError = std::move(onError)](
               const channels::MethodCall& call, std::unique_ptr<channels::MethodResult> result) {
        std::shared_ptr<channels::MethodResult> target = std::move(result);
        try {
            handler(call, std::make_unique<ForwardingResult>(target));
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            if (onError) {
                try {
                    onError(error, std::nullopt);
                } catch (...) {
                    // The sink is the last resort; nothing is left to report its failure to.
                }
            }
            if (!target->answered()) {
                target->error(kChannelHandlerErrorCode, errorTextOf(error));
            }
        }
    };
}

void answerMethodCall(const Future<channels::EncodableValue>& answer, std::unique_ptr<channels::MethodResult> result) {
    std::shared_ptr<channels::MethodResult> target = std::move(result);
    answer.onComplete([target](const Outcome<channels::EncodableValue>& outcome) {
        if (outcome.ok()) {
            target->success(outcome.value());
            return;
        }
        try {
            std::rethrow_exception(outcome.failure());
        } catch (const channels::MissingPluginException&) {
            target->notImplemented();
        } catch (const channels::PlatformException& e) {
            target->error(e.code(), e.message().value_or(std::string()), e.details());
        } catch (...) {
            target->error(kChannelHandlerErrorCode, errorTextOf(std::current_exception()));
        }
    });
}

}  // namespace quorvel
