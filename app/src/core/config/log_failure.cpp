#include "core/config/log_failure.h"

namespace quorvel {

void logWarning(AppLogger& logger, std::string_view message, const std::exception_ptr& failure) noexcept {
    if (!failure) {
        logger.warning(message);
        return;
    }
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        logger.warning(message, error);
    } catch (...) {
        logger.warning(message);
    }
}

}  // namespace quorvel
