#pragma once

#include "core/providers/detail/provider_of.h"

#include <utility>

namespace quorvel {

// A part of a provider's state that can be read, watched and listened to on its own, e.g.
// `counterProvider.notifier()`. Watchers and listeners only hear about changes of that part.
// Holds a copy of the provider, so a view of a family member stays valid on its own.
template <class S, class V>
class ProviderView {
public:
    using State = S;
    using Value = V;
    using Projection = const V& (*)(const S&);
    static constexpr bool kWholeState = false;

    ProviderView(detail::ProviderOf<S> source, Projection projection)
        : source_(std::move(source)), projection_(projection) {}

    const detail::ProviderOf<S>& source() const { return source_; }
    const V& project(const S& state) const { return projection_(state); }

private:
    detail::ProviderOf<S> source_;
    Projection projection_;
};

}  // namespace quorvel
