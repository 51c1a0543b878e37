#include "core/failures/swallowed_failure.h"

#include <utility>

#include "core/failures/stack_trace.h"
#include "core/telemetry/telemetry_gate.h"

namespace quorvel {

namespace {

std::string describe(std::string_view place, std::string_view failureText) {
    std::string text = "Swallowed failure in ";
    text += place;
    text += ": ";
    text += failureText;
    return text;
}

void recordSwallowed(TelemetryGate& gate, std::string_view place, std::string_view text) {
    CrashReportOptions options;
    options.reason = std::string(place);
    static_cast<void>(gate.recordError(std::make_exception_ptr(SwallowedFailure(place, text)), currentStackTrace(),
                                       std::move(options)));
}

}  // namespace

SwallowedFailure::SwallowedFailure(std::string_view place, std::string_view failureText)
    : std::runtime_error(describe(place, failureText)) {}

std::string failureText(const std::exception_ptr& failure) {
    if (!failure) {
        return "unknown error";
    }
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown error";
    }
}

void reportSwallowedFailure(TelemetryGate& gate, std::string_view place, std::exception_ptr failure) noexcept {
    try {
        recordSwallowed(gate, place, failureText(failure));
    } catch (...) {
        // Best effort: the caller has already chosen its empty result.
    }
}

void reportSwallowedFailure(std::string_view place, std::exception_ptr failure) noexcept {
    try {
        recordSwallowed(TelemetryGate::shared(), place, failureText(failure));
    } catch (...) {
        // No gate in this process yet, or it failed.
    }
}

void reportSwallowedFailure(std::string_view place, const std::exception& failure) noexcept {
    try {
        recordSwallowed(TelemetryGate::shared(), place, failure.what());
    } catch (...) {
        // As above.
    }
}

}  // namespace quorvel
