#include "core/failures/stack_trace.h"

#include <execinfo.h>

#include <array>
#include <cstdlib>
#include <memory>

namespace quorvel {

std::string currentStackTrace() {
    // One more than kept, for this function's own frame.
    std::array<void*, kMaxStackTraceFrames + 1> frames{};
    const int count = ::backtrace(frames.data(), static_cast<int>(frames.size()));
    if (count <= 1) {
        return {};
    }
    const std::unique_ptr<char*, decltype(&std::free)> symbols(::backtrace_symbols(frames.data(), count), &std::free);
    if (!symbols) {
        return {};
    }
    std::string trace;
    for (int i = 1; i < count; ++i) {
        trace += symbols.get()[i];
        trace += '\n';
    }
    return trace;
}

}  // namespace quorvel
