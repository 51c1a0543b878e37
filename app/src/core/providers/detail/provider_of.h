#pragma once

#include "core/providers/provider_base.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace quorvel {

class Ref;

namespace detail {

template <class S>
class StateHandle;

// A provider whose state (what its element stores) is an S. Every provider kind is one of these
// with a build function of its own; kinds differ in how they turn the state into the value a
// reader sees.
template <class S>
class ProviderOf : public ProviderBase {
public:
    using State = S;
    // The handle lets asynchronous kinds replace the state after the build returned.
    using StateBuild = std::function<S(Ref& ref, const StateHandle<S>& handle)>;

    ProviderOf(std::string name, const ProviderOptions& options, StateBuild build)
        : ProviderBase(std::move(name), options), build_(std::make_shared<const StateBuild>(std::move(build))) {}
    ProviderOf(ProviderIdentity identity, StateBuild build)
        : ProviderBase(std::move(identity)), build_(std::make_shared<const StateBuild>(std::move(build))) {}

    const StateBuild& stateBuild() const { return *build_; }

    // Defined in element.h.
    std::shared_ptr<ElementBase> createElement(ProviderContainer& owner) const override;

private:
    std::shared_ptr<const StateBuild> build_;
};

}  // namespace detail
}  // namespace quorvel
