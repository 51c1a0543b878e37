#include "core/telemetry/operation_telemetry.h"

#include <array>
#include <string>
#include <utility>

#include "core/telemetry/telemetry_errors.h"

namespace quorvel {

namespace {

struct ErrorCodeRow {
    std::array<std::string_view, 4> substrings;
    std::string_view code;
};

// First matching row wins: "timeout on the network" is a timeout.
constexpr std::array<ErrorCodeRow, 7> kErrorCodeRows{{
    {{"fatal exception", "crashlytics", "toolkiterror", "uncaught exception"}, "crash"},
    {{"permission-denied", "permission denied"}, "permission_denied"},
    {{"deadline-exceeded", "timeout", "timed out"}, "timeout"},
    {{"socketexception", "network", "offline"}, "network"},
    {{"413", "too large"}, "file_too_large"},
    {{"429", "rate limit"}, "rate_limited"},
    {{"cancel"}, "cancelled"},
}};

std::string asciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

}  // namespace

std::string_view operationTelemetryAreaName(OperationTelemetryArea area) {
    switch (area) {
    case OperationTelemetryArea::sharing: return "sharing";
    }
    return "sharing";
}

std::string_view operationTelemetryOutcomeName(OperationTelemetryOutcome outcome) {
    switch (outcome) {
    case OperationTelemetryOutcome::started: return "started";
    case OperationTelemetryOutcome::succeeded: return "succeeded";
    case OperationTelemetryOutcome::failed: return "failed";
    case OperationTelemetryOutcome::cancelled: return "cancelled";
    }
    return "started";
}

nlohmann::ordered_json OperationTelemetryEvent::toJson() const {
    nlohmann::ordered_json json;
    json["area"] = operationTelemetryAreaName(area);
    json["outcome"] = operationTelemetryOutcomeName(outcome);
    json["timestamp"] = timestamp.toIso8601();
    json["tool"] = tool;
    json["fileSizeBucket"] = fileSizeBucket;
    if (durationMs) {
        json["durationMs"] = *durationMs;
    }
    if (errorCode) {
        json["errorCode"] = *errorCode;
    }
    return json;
}

OperationTelemetryEvent OperationTelemetry::event(std::optional<std::chrono::microseconds> duration,
                                                  std::exception_ptr error, std::int64_t byteLength,
                                                  OperationTelemetryOutcome outcome, std::string tool) const {
    OperationTelemetryEvent event;
    event.timestamp = LocalDateTime::at(clock_.now(), zone_);
    event.fileSizeBucket = std::string(fileSizeBucket(byteLength));
    if (duration) {
        event.durationMs = duration->count() / 1000;
    }
    if (error) {
        event.errorCode = std::string(normalizeErrorCode(error));
    }
    event.area = OperationTelemetryArea::sharing;
    event.outcome = outcome;
    event.tool = std::move(tool);
    return event;
}

std::string_view OperationTelemetry::fileSizeBucket(std::int64_t byteLength) {
    if (byteLength < 0) return "unknown";
    if (byteLength == 0) return "empty";
    if (byteLength < kBucket256KiB) return "lt_256kb";
    if (byteLength < kBucket1MiB) return "256kb_1mb";
    if (byteLength < kBucket10MiB) return "1mb_10mb";
    if (byteLength < kBucket50MiB) return "10mb_50mb";
    return "gte_50mb";
}

std::string_view OperationTelemetry::normalizeErrorCode(std::string_view errorText) {
    const std::string lower = asciiLower(errorText);
    for (const auto& row : kErrorCodeRows) {
        for (const std::string_view substring : row.substrings) {
            if (!substring.empty() && lower.find(substring) != std::string::npos) {
                return row.code;
            }
        }
    }
    return "unknown";
}

std::string_view OperationTelemetry::normalizeErrorCode(const std::exception_ptr& error) {
    return normalizeErrorCode(telemetryErrorText(error));
}

}  // namespace quorvel
