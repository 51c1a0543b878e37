#include "core/providers/keep_alive_link.h"

#include "core/providers/detail/element_base.h"

#include <utility>

namespace quorvel {

KeepAliveLink::KeepAliveLink(std::weak_ptr<detail::KeepAliveToken> token) : token_(std::move(token)) {}

void KeepAliveLink::close() {
    const auto token = std::exchange(token_, {}).lock();
    if (!token) {
        return;
    }
    if (const auto element = token->element.lock()) {
        element->closeKeepAlive(*token);
    }
}

bool KeepAliveLink::isActive() const {
    return !token_.expired();
}

}  // namespace quorvel
