#pragma once

// The record of one sharing operation for operation telemetry: what happened, to which tool,
// how large the file was (as a bucket) and, for failures, a coarse error code. No file names,
// paths or error texts leave this record.

#include <chrono>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/async/scheduler.h"
#include "core/telemetry/local_date_time.h"

namespace quorvel {

enum class OperationTelemetryArea { sharing };
enum class OperationTelemetryOutcome { started, succeeded, failed, cancelled };

std::string_view operationTelemetryAreaName(OperationTelemetryArea area);
std::string_view operationTelemetryOutcomeName(OperationTelemetryOutcome outcome);

struct OperationTelemetryEvent {
    OperationTelemetryArea area = OperationTelemetryArea::sharing;
    OperationTelemetryOutcome outcome = OperationTelemetryOutcome::started;
    LocalDateTime timestamp;
    std::string tool;
    std::string fileSizeBucket;
    std::optional<std::int64_t> durationMs;
    std::optional<std::string> errorCode;

    // {"area", "outcome", "timestamp" (ISO-8601), "tool", "fileSizeBucket"} and "durationMs" and
    // "errorCode" only when present, in that order.
    nlohmann::ordered_json toJson() const;

    friend bool operator==(const OperationTelemetryEvent&, const OperationTelemetryEvent&) = default;
};

// File size bucket boundaries, in bytes.
inline constexpr std::int64_t kBucket256KiB = 262'144;
inline constexpr std::int64_t kBucket1MiB = 1'048'576;
inline constexpr std::int64_t kBucket10MiB = 10'485'760;
inline constexpr std::int64_t kBucket50MiB = 52'428'800;

class OperationTelemetry {
public:
    // Both borrowed; they must outlive this object.
    OperationTelemetry(const WallClock& clock, const LocalTimeZone& zone) : clock_(clock), zone_(zone) {}

    // The event of one operation now. `error` (when not null) becomes its error code.
    OperationTelemetryEvent event(std::optional<std::chrono::microseconds> duration, std::exception_ptr error,
                                  std::int64_t byteLength, OperationTelemetryOutcome outcome, std::string tool) const;

    // "unknown" below 0, "empty", "lt_256kb", "256kb_1mb", "1mb_10mb", "10mb_50mb", "gte_50mb".
    static std::string_view fileSizeBucket(std::int64_t byteLength);

    // The code of the first matching row of substrings of the lower-cased error text: "crash",
    // "permission_denied", "timeout", "network", "file_too_large", "rate_limited", "cancelled",
    // else "unknown". An error's text is its type name and what() (telemetryErrorText).
    static std::string_view normalizeErrorCode(std::string_view errorText);
    static std::string_view normalizeErrorCode(const std::exception_ptr& error);

private:
    const WallClock& clock_;
    const LocalTimeZone& zone_;
};

}  // namespace quorvel
