#include "core/telemetry/telemetry_errors.h"

#include <typeinfo>

#include "core/logging/scrubbed_error.h"

namespace quorvel {

std::string telemetryErrorText(const std::exception& error) {
    std::string typeName = demangledTypeName(typeid(error));
    std::string message = error.what();
    return message.starts_with(typeName) ? message : typeName + ": " + message;
}

std::string telemetryErrorText(const std::exception_ptr& error) {
    constexpr std::string_view kUnknown = "unknown error";
    if (!error) {
        return std::string(kUnknown);
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return telemetryErrorText(e);
    } catch (const std::string& text) {
        return text;
    } catch (const char* text) {
        return text != nullptr ? std::string(text) : std::string(kUnknown);
    } catch (...) {
        return std::string(kUnknown);
    }
}

}  // namespace quorvel
