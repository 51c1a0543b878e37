#pragma once

#include "core/providers/detail/provider_of.h"
#include "core/providers/family.h"
#include "core/providers/override.h"
#include "core/providers/provider_container.h"

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace quorvel {

// A computed value: build(ref) runs on first read and again after what it watched changed.
// read() hands out copies, so services are held as std::shared_ptr. Typically a constant in a
// header:
//   inline const auto routerProvider = Provider<Router>("routerProvider", [](Ref& ref) { ... });
template <class T>
class Provider : public detail::ProviderOf<T> {
public:
    using Value = T;
    using BuildResult = T;
    using BuildFn = std::function<T(Ref& ref)>;
    static constexpr bool kWholeState = true;

    Provider(std::string name, BuildFn build, const ProviderOptions& options = {})
        : detail::ProviderOf<T>(std::move(name), options, adapt(std::move(build))) {}
    // A family member, or a replacement with the same identity.
    Provider(detail::ProviderIdentity identity, BuildFn build)
        : detail::ProviderOf<T>(std::move(identity), adapt(std::move(build))) {}

    const detail::ProviderOf<T>& source() const { return *this; }
    static const T& project(const T& state) { return state; }

    Override overrideWithValue(T value) const {
        return overrideWith([value = std::move(value)](Ref&) { return value; });
    }
    Override overrideWith(BuildFn build) const {
        return detail::overrideWith<T>(Provider(this->identity(), std::move(build)));
    }

private:
    static typename detail::ProviderOf<T>::StateBuild adapt(BuildFn build) {
        return [build = std::move(build)](Ref& ref, const detail::StateHandle<T>&) { return build(ref); };
    }
};

template <class F>
Provider(std::string, F) -> Provider<std::decay_t<std::invoke_result_t<F&, Ref&>>>;
template <class F>
Provider(std::string, F, ProviderOptions) -> Provider<std::decay_t<std::invoke_result_t<F&, Ref&>>>;

template <class T, class Arg>
using ProviderFamily = Family<Provider<T>, Arg>;

}  // namespace quorvel
