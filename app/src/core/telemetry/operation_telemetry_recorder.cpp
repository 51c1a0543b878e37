#include "core/telemetry/operation_telemetry_recorder.h"

#include <string_view>
#include <utility>

namespace quorvel {

namespace {

constexpr std::string_view kLogPrefix = "[operation_telemetry] ";

}  // namespace

void OperationTelemetryLoggerSink::emit(const OperationTelemetryEvent& event) const {
    if (event.outcome != OperationTelemetryOutcome::failed) {
        return;
    }
    logger_.warning(std::string(kLogPrefix) +
                    event.toJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

OperationTelemetryEvent OperationTelemetryRecorder::record(std::int64_t byteLength, OperationTelemetryOutcome outcome,
                                                           std::string tool,
                                                           std::optional<std::chrono::microseconds> duration,
                                                           std::exception_ptr error) const {
    OperationTelemetryEvent event = telemetry_.event(duration, std::move(error), byteLength, outcome, std::move(tool));
    sink_.emit(event);
    return event;
}

}  // namespace quorvel
