#include "shared/utils/debug_trace.h"

#include <cstdio>

namespace quorvel {

const DebugTraceSink& debugTraceSink() {
    static const DebugTraceSink sink = [](std::string_view line) {
#ifdef NDEBUG
        static_cast<void>(line);
#else
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
        std::fflush(stderr);
#endif
    };
    return sink;
}

}  // namespace quorvel
