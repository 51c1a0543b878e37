#include "core/logging/scrubbed_error.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <utility>

#include "core/logging/crash_scrub.h"

namespace quorvel {

ScrubbedError::ScrubbedError(std::string typeName, std::string_view errorText)
    : typeName_(std::move(typeName)), message_(scrubForCrashReport(errorText)) {
    text_ = message_.starts_with(typeName_) ? message_ : typeName_ + ": " + message_;
}

ScrubbedError::ScrubbedError(const std::exception& error) : ScrubbedError(demangledTypeName(typeid(error)), error.what()) {}

std::string demangledTypeName(const std::type_info& type) {
    struct FreeDeleter {
        void operator()(char* text) const { std::free(text); }
    };
    int status = 0;
    const std::unique_ptr<char, FreeDeleter> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status));
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace quorvel
