#include "core/telemetry/recording_telemetry_backend.h"

#include <stdexcept>
#include <utility>

namespace quorvel {

Future<void> RecordingTelemetryBackend::setCrashCollectionEnabled(bool enabled) {
    collectionSwitches_.push_back(enabled);
    return answer();
}

Future<void> RecordingTelemetryBackend::logEvent(const std::string& name,
                                                 const std::optional<TelemetryParameters>& parameters) {
    events_.push_back(EventCall{name, parameters});
    return answer();
}

Future<void> RecordingTelemetryBackend::recordError(const ScrubbedError& error, const std::string& stackTrace,
                                                    bool fatal, const std::vector<std::string>& information,
                                                    const std::optional<std::string>& reason) {
    errors_.push_back(ErrorCall{error.typeName(), error.toString(), stackTrace, fatal, information, reason});
    return answer();
}

std::size_t RecordingTelemetryBackend::releaseHung() {
    std::vector<Promise<void>> hung = std::move(hung_);
    hung_.clear();
    for (auto& promise : hung) {
        promise.setValue();
    }
    return hung.size();
}

Future<void> RecordingTelemetryBackend::answer() {
    switch (answer_) {
    case Answer::succeed: return makeReadyFuture(scheduler_);
    case Answer::fail: return makeFailedFuture<void>(scheduler_, std::runtime_error("backend unavailable"));
    case Answer::hang: {
        Promise<void> promise(scheduler_);
        Future<void> future = promise.future();
        hung_.push_back(std::move(promise));
        return future;
    }
    }
    return makeReadyFuture(scheduler_);
}

}  // namespace quorvel
