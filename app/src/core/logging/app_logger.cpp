#include "core/logging/app_logger.h"

#include <iostream>

namespace quorvel {

AppLogger& AppLogger::shared() {
    static ConsoleLogger console(std::cerr);
    static AppLogger logger(AppLogBuffer::instance(), console);
    return logger;
}

void AppLogger::warning(std::string_view message, std::optional<std::string_view> error,
                        std::optional<std::string_view> stackTrace) noexcept {
    log("W", message, error, stackTrace);
}

void AppLogger::warning(std::string_view message, const std::exception& error,
                        std::optional<std::string_view> stackTrace) noexcept {
    log("W", message, std::string_view(error.what()), stackTrace);
}

void AppLogger::error(std::string_view message, std::optional<std::string_view> error,
                      std::optional<std::string_view> stackTrace) noexcept {
    log("E", message, error, stackTrace);
}

void AppLogger::error(std::string_view message, const std::exception& error,
                      std::optional<std::string_view> stackTrace) noexcept {
    log("E", message, std::string_view(error.what()), stackTrace);
}

void AppLogger::log(std::string_view level, std::string_view message, std::optional<std::string_view> error,
                    std::optional<std::string_view> stackTrace) noexcept {
    // Logging must never take the caller down; out of memory while logging loses the line.
    try {
        ring_.add(level, message, error);
    } catch (...) {
    }
    try {
        console_.write(level, message, error, stackTrace);
    } catch (...) {
    }
}

}  // namespace quorvel
