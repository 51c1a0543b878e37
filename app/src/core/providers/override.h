#pragma once

#include "core/providers/detail/provider_of.h"
#include "core/providers/provider_base.h"
#include "core/providers/provider_key.h"

#include <functional>
#include <memory>
#include <utility>

namespace quorvel {

namespace detail {

struct OverrideEntry {
    ProviderKey key;
    // Matches every member of the family key.id (key.arg is empty then).
    bool wholeFamily = false;
    // The definition used in the overriding container for `requested`.
    std::function<std::shared_ptr<const ProviderBase>(const ProviderBase& requested)> definition;
};

}  // namespace detail

// Replaces a provider (or a family member, or a whole family) inside one container and the
// containers below it. Made by the providers' overrideWith/overrideWithValue.
class Override {
public:
    explicit Override(detail::OverrideEntry entry) : entry_(std::move(entry)) {}

    const detail::OverrideEntry& entry() const { return entry_; }

private:
    detail::OverrideEntry entry_;
};

namespace detail {

// An override that puts `replacement` (same key as the provider it replaces) in its place.
template <class S>
Override overrideWith(const ProviderOf<S>& replacement) {
    auto shared = std::make_shared<const ProviderOf<S>>(replacement);
    return Override(
        OverrideEntry{replacement.key(), false,
                      [shared](const ProviderBase&) -> std::shared_ptr<const ProviderBase> { return shared; }});
}

}  // namespace detail
}  // namespace quorvel
