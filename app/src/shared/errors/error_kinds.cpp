#include "shared/errors/error_kinds.h"

#include <any>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <typeinfo>
#include <variant>

#include <nlohmann/json.hpp>

#include "channels/codec_exception.h"
#include "core/async/async_errors.h"
#include "zip/format_exception.h"

namespace quorvel {

namespace {

template <typename T>
bool is(const std::exception& error) {
    return dynamic_cast<const T*>(&error) != nullptr;
}

}  // namespace

bool isInternalFault(const std::exception& error) {
    return is<std::logic_error>(error) || is<std::range_error>(error) || is<std::overflow_error>(error) ||
           is<std::underflow_error>(error) || is<std::bad_variant_access>(error) || is<std::bad_any_cast>(error) ||
           is<std::bad_optional_access>(error) || is<std::bad_function_call>(error) || is<std::bad_cast>(error) ||
           is<std::bad_typeid>(error) || is<std::bad_weak_ptr>(error) || is<nlohmann::json::type_error>(error) ||
           is<nlohmann::json::invalid_iterator>(error) || is<nlohmann::json::out_of_range>(error);
}

bool isFormatError(const std::exception& error) {
    return is<FormatException>(error) || is<nlohmann::json::parse_error>(error) ||
           is<channels::CodecException>(error);
}

bool isTimeout(const std::exception& error) { return is<TimeoutException>(error); }

bool isOutOfMemory(const std::exception& error) { return is<std::bad_alloc>(error); }

std::optional<FileSystemErrorInfo> fileSystemErrorOf(const std::exception& error) {
    const auto* systemError = dynamic_cast<const std::system_error*>(&error);
    if (systemError == nullptr) {
        return std::nullopt;
    }
    const std::error_code& code = systemError->code();
    if (code.category() != std::generic_category() && code.category() != std::system_category()) {
        return std::nullopt;
    }
    FileSystemErrorInfo info;
    info.osErrorCode = code.value();
    if (code == std::errc::permission_denied || code == std::errc::operation_not_permitted) {
        info.problem = FileSystemProblem::accessDenied;
    } else if (code == std::errc::no_such_file_or_directory) {
        info.problem = FileSystemProblem::notFound;
    } else if (code == std::errc::file_exists) {
        info.problem = FileSystemProblem::alreadyExists;
    }
    return info;
}

}  // namespace quorvel
