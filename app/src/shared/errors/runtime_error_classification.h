#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// How the start-up error hooks judge an uncaught error before crash reporting: a known,
// harmless runtime fault is non-fatal (logged, reported as non-fatal at most), and some of
// those stay out of crash reporting altogether. Judged from the text of the error and of its
// stack trace alone.

// The error's text form, then a line break and the stack trace when there is one; lower-cased.
std::string runtimeErrorText(std::string_view errorText, std::optional<std::string_view> stackTrace);

// A failure to load a font (judged from the error's text form alone).
bool isFontLoadingError(std::string_view errorText);
bool isFontLoadingError(const std::exception_ptr& error);

// A known, harmless runtime fault that must not count as a crash.
bool isNonFatalRuntimeError(std::string_view errorText, std::optional<std::string_view> stackTrace = std::nullopt);
bool isNonFatalRuntimeError(const std::exception_ptr& error, std::optional<std::string_view> stackTrace = std::nullopt);

// A non-fatal fault that must not be reported even as non-fatal.
bool shouldSuppressCrashlyticsRuntimeError(std::string_view errorText,
                                           std::optional<std::string_view> stackTrace = std::nullopt);
bool shouldSuppressCrashlyticsRuntimeError(const std::exception_ptr& error,
                                           std::optional<std::string_view> stackTrace = std::nullopt);

}  // namespace quorvel
