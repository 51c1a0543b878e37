#include "core/providers/provider_base.h"

#include <algorithm>
#include <utility>

namespace quorvel {
namespace detail {

bool ProviderInfo::mayUse(std::uint64_t id) const {
    return std::binary_search(scopeIds.begin(), scopeIds.end(), id);
}

std::shared_ptr<const ProviderInfo> makeProviderInfo(std::string name, const ProviderOptions& options) {
    auto info = std::make_shared<ProviderInfo>();
    info->name = std::move(name);
    info->autoDispose = options.isAutoDispose();
    info->declaresDependencies = options.dependencies().declared();
    for (const Dependency& dependency : options.dependencies().entries()) {
        info->scopeIds.push_back(dependency.id());
        info->scopeIds.insert(info->scopeIds.end(), dependency.transitiveIds().begin(),
                              dependency.transitiveIds().end());
    }
    std::sort(info->scopeIds.begin(), info->scopeIds.end());
    info->scopeIds.erase(std::unique(info->scopeIds.begin(), info->scopeIds.end()), info->scopeIds.end());
    return info;
}

}  // namespace detail

Dependency::Dependency(const ProviderBase& provider) : Dependency(provider.key().id, provider.info()) {}

Dependency::Dependency(std::uint64_t id, const detail::ProviderInfo& info) : id_(id), transitiveIds_(info.scopeIds) {}

ProviderBase::ProviderBase(std::string name, const ProviderOptions& options)
    : identity_{detail::ProviderKey{detail::nextProviderId(), nullptr}, nullptr, name} {
    identity_.info = detail::makeProviderInfo(std::move(name), options);
}

ProviderBase::ProviderBase(detail::ProviderIdentity identity) : identity_(std::move(identity)) {}

}  // namespace quorvel
