#pragma once

#include <exception>
#include <optional>
#include <string_view>

#include "core/logging/app_log_buffer.h"
#include "core/logging/console_logger.h"

namespace quorvel {

// How the application reports warnings and errors: AppLogger::w("Sync: upload failed", error).
// Each call appends message and error to the log ring (AppLogBuffer) and prints message,
// error and stack trace on the console; the stack trace never enters the ring. Never fails.
//
// The static calls go to the process-wide ring and a console logger on stderr; an instance
// routes to a ring and console of its own (tests, worker threads with a separate ring).
class AppLogger {
public:
    // Both are borrowed and must outlive the logger.
    AppLogger(AppLogBuffer& ring, ConsoleLogger& console) : ring_(ring), console_(console) {}

    // The logger behind the static calls.
    static AppLogger& shared();

    static void w(std::string_view message, std::optional<std::string_view> error = std::nullopt,
                  std::optional<std::string_view> stackTrace = std::nullopt) {
        shared().warning(message, error, stackTrace);
    }
    // The error's text form is what().
    static void w(std::string_view message, const std::exception& error,
                  std::optional<std::string_view> stackTrace = std::nullopt) {
        shared().warning(message, error, stackTrace);
    }
    static void e(std::string_view message, std::optional<std::string_view> error = std::nullopt,
                  std::optional<std::string_view> stackTrace = std::nullopt) {
        shared().error(message, error, stackTrace);
    }
    static void e(std::string_view message, const std::exception& error,
                  std::optional<std::string_view> stackTrace = std::nullopt) {
        shared().error(message, error, stackTrace);
    }

    void warning(std::string_view message, std::optional<std::string_view> error = std::nullopt,
                 std::optional<std::string_view> stackTrace = std::nullopt) noexcept;
    void warning(std::string_view message, const std::exception& error,
                 std::optional<std::string_view> stackTrace = std::nullopt) noexcept;
    void error(std::string_view message, std::optional<std::string_view> error = std::nullopt,
               std::optional<std::string_view> stackTrace = std::nullopt) noexcept;
    void error(std::string_view message, const std::exception& error,
               std::optional<std::string_view> stackTrace = std::nullopt) noexcept;

private:
    void log(std::string_view level, std::string_view message, std::optional<std::string_view> error,
             std::optional<std::string_view> stackTrace) noexcept;

    AppLogBuffer& ring_;
    ConsoleLogger& console_;
};

}  // namespace quorvel
