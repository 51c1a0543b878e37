#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include "core/logging/app_logger.h"
#include "core/telemetry/operation_telemetry.h"

namespace quorvel {

// Writes failed operations to the log as "[operation_telemetry] " and the event's JSON; the
// other outcomes are not logged.
class OperationTelemetryLoggerSink {
public:
    // Borrowed; must outlive the sink.
    explicit OperationTelemetryLoggerSink(AppLogger& logger) : logger_(logger) {}

    void emit(const OperationTelemetryEvent& event) const;

private:
    AppLogger& logger_;
};

// Builds the event of one sharing operation and hands it to the sink.
class OperationTelemetryRecorder {
public:
    // Both borrowed; they must outlive the recorder.
    OperationTelemetryRecorder(const OperationTelemetry& telemetry, const OperationTelemetryLoggerSink& sink)
        : telemetry_(telemetry), sink_(sink) {}

    OperationTelemetryEvent record(std::int64_t byteLength, OperationTelemetryOutcome outcome, std::string tool,
                                   std::optional<std::chrono::microseconds> duration = std::nullopt,
                                   std::exception_ptr error = nullptr) const;

private:
    const OperationTelemetry& telemetry_;
    const OperationTelemetryLoggerSink& sink_;
};

}  // namespace quorvel
