#pragma once

#include <exception>
#include <string_view>

#include "core/logging/app_logger.h"

namespace quorvel {

// Logs `message` as a warning with the failure's text (what() of a standard exception).
void logWarning(AppLogger& logger, std::string_view message, const std::exception_ptr& failure) noexcept;

}  // namespace quorvel
