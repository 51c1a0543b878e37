#include "core/providers/ref.h"

#include "core/providers/provider_container.h"

#include <stdexcept>
#include <utility>

namespace quorvel {

Ref::Ref(std::weak_ptr<detail::ElementBase> element) : element_(std::move(element)) {}

detail::ElementBase& Ref::element() const {
    const auto element = element_.lock();
    if (!element || element->isDisposed()) {
        throw std::logic_error("Ref used after its provider's state was disposed");
    }
    // The container owns the element; the lock only proved it is still there.
    return *element;
}

void Ref::onDispose(std::function<void()> callback) const {
    element().addDisposeCallback(std::move(callback));
}

KeepAliveLink Ref::keepAlive() const {
    return element().keepAlive();
}

void Ref::invalidateSelf() const {
    detail::ElementBase& self = element();
    if (self.isBuilding()) {
        throw std::logic_error("provider '" + self.name() + "' invalidated itself while building");
    }
    self.container().invalidateElement(self);
}

void Ref::invalidate(const ProviderBase& provider) const {
    element().container().invalidate(provider);
}

bool Ref::mounted() const {
    const auto element = element_.lock();
    return element && !element->isDisposed();
}

}  // namespace quorvel
