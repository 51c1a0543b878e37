#include "core/callable/http_client.h"

namespace quorvel::callable {

ResponseTooLarge::ResponseTooLarge(std::size_t limit)
    : std::runtime_error("the response is larger than " + std::to_string(limit) + " bytes") {}

}  // namespace quorvel::callable
