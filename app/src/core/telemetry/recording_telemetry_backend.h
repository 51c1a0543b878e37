#pragma once

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "core/async/scheduler.h"
#include "core/telemetry/telemetry_backend.h"

namespace quorvel {

// Test double: records every call, supports what the test says, and answers each call at once,
// with a failure, or only when released.
class RecordingTelemetryBackend final : public TelemetryBackend {
public:
    enum class Answer { succeed, fail, hang };

    struct ErrorCall {
        std::string typeName;
        std::string text;
        std::string stackTrace;
        bool fatal = false;
        std::vector<std::string> information;
        std::optional<std::string> reason;
    };
    struct EventCall {
        std::string name;
        std::optional<TelemetryParameters> parameters;
    };

    RecordingTelemetryBackend(Scheduler& scheduler, bool crashReports, bool usageEvents)
        : scheduler_(scheduler), crashReports_(crashReports), usageEvents_(usageEvents) {}

    bool supportsCrashReports() const override { return crashReports_; }
    bool supportsUsageEvents() const override { return usageEvents_; }

    Future<void> setCrashCollectionEnabled(bool enabled) override;
    Future<void> logEvent(const std::string& name, const std::optional<TelemetryParameters>& parameters) override;
    Future<void> recordError(const ScrubbedError& error, const std::string& stackTrace, bool fatal,
                             const std::vector<std::string>& information,
                             const std::optional<std::string>& reason) override;

    // Applies to the calls made from now on.
    void answerWith(Answer answer) { answer_ = answer; }
    // Completes every hung call successfully; returns how many.
    std::size_t releaseHung();

    const std::vector<bool>& collectionSwitches() const { return collectionSwitches_; }
    const std::vector<EventCall>& events() const { return events_; }
    const std::vector<ErrorCall>& errors() const { return errors_; }

private:
    Future<void> answer();

    Scheduler& scheduler_;
    bool crashReports_;
    bool usageEvents_;
    Answer answer_ = Answer::succeed;
    std::vector<Promise<void>> hung_;
    std::vector<bool> collectionSwitches_;
    std::vector<EventCall> events_;
    std::vector<ErrorCall> errors_;
};

}  // namespace quorvel
