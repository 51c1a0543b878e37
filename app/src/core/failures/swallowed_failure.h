#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quorvel {

class TelemetryGate;

// What reportSwallowedFailure hands to the crash reports: "Swallowed failure in <place>: <text>".
class SwallowedFailure : public std::runtime_error {
public:
    SwallowedFailure(std::string_view place, std::string_view failureText);
};

// Reports a failure that a provider or service absorbs, answering with an empty result instead
// (which the caller then returns). `place` names the spot, such as "documentProvider" or
// "authProvider.getCurrentUser"; the failure's text form is what() for a standard exception.
// The report is a non-fatal crash report with the current stack and `place` as its reason,
// which the telemetry gate drops unless crash reports are allowed. Never throws: before the
// process's gate exists, and when the gate fails, the report is lost.
void reportSwallowedFailure(std::string_view place, std::exception_ptr failure) noexcept;
void reportSwallowedFailure(std::string_view place, const std::exception& failure) noexcept;
// As above through a gate of the caller's.
void reportSwallowedFailure(TelemetryGate& gate, std::string_view place, std::exception_ptr failure) noexcept;

// The text form of a failure: what() of a standard exception, else "unknown error".
std::string failureText(const std::exception_ptr& failure);

}  // namespace quorvel
