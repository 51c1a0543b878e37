// Stored route extras restored from navigation state. Decoding must refuse bad input with an
// error, never crash; whatever it accepts must be storable again and decode the same way.
#include "core/router/route_extra_codec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto decoded = quorvel::router::decodeRouteExtraText(text);
    if (!decoded.ok()) {
        if (decoded.failure().code != "route_extra_invalid" || decoded.failure().message.empty()) {
            std::abort();
        }
        return 0;
    }
    if (decoded.value().isNone()) {
        return 0;
    }
    const auto stored = quorvel::router::encodeRouteExtra(decoded.value());
    if (!stored) {
        std::abort();
    }
    const auto again = quorvel::router::decodeRouteExtraText(quorvel::router::storeRouteExtraText(*stored));
    if (!again.ok() || quorvel::router::encodeRouteExtra(again.value()) != stored) {
        std::abort();
    }
    return 0;
}
