#pragma once

#include "core/providers/provider_key.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quorvel {

class ProviderContainer;
class ProviderBase;
template <class K, class Arg>
class Family;

namespace detail {

class ElementBase;

// What a provider (or a whole family) declares once and every copy or member shares.
struct ProviderInfo {
    std::string name;
    bool autoDispose = false;
    bool declaresDependencies = false;
    // Ids of the declared dependencies and, transitively, of theirs; sorted, unique.
    std::vector<std::uint64_t> scopeIds;

    bool mayUse(std::uint64_t id) const;
};

struct ProviderIdentity {
    ProviderKey key;
    std::shared_ptr<const ProviderInfo> info;
    // Family members read "family(arg)".
    std::string name;
};

}  // namespace detail

// One declared dependency: a provider or a whole family.
class Dependency {
public:
    Dependency(const ProviderBase& provider);  // NOLINT(google-explicit-constructor): listed in braces
    template <class K, class Arg>
    Dependency(const Family<K, Arg>& family)  // NOLINT(google-explicit-constructor)
        : Dependency(family.id(), family.info()) {}

    std::uint64_t id() const { return id_; }
    const std::vector<std::uint64_t>& transitiveIds() const { return transitiveIds_; }

private:
    Dependency(std::uint64_t id, const detail::ProviderInfo& info);

    std::uint64_t id_;
    std::vector<std::uint64_t> transitiveIds_;
};

// The providers a provider may use. A provider that declares them is evaluated in a child
// container whenever that container overrides one of them (directly or further down the
// chain), and may only use what it declared; one that declares nothing always lives where it is
// overridden, or else in the root container.
class DependencyList {
public:
    DependencyList() = default;
    DependencyList(std::initializer_list<Dependency> dependencies) : declared_(true), entries_(dependencies) {}

    bool declared() const { return declared_; }
    const std::vector<Dependency>& entries() const { return entries_; }

private:
    bool declared_ = false;
    std::vector<Dependency> entries_;
};

// How a provider behaves; usually made with the helpers below:
//   Provider<int>("p", build, autoDispose())
//   Provider<int>("q", build, dependsOn({p, otherFamily}))
//   Provider<int>("r", build, autoDispose().dependsOn({p}))
class ProviderOptions {
public:
    // Dispose the state once nothing listens to it or depends on it (see ProviderContainer).
    ProviderOptions& autoDispose() {
        autoDispose_ = true;
        return *this;
    }
    ProviderOptions& dependsOn(DependencyList dependencies) {
        dependencies_ = std::move(dependencies);
        return *this;
    }

    bool isAutoDispose() const { return autoDispose_; }
    const DependencyList& dependencies() const { return dependencies_; }

private:
    bool autoDispose_ = false;
    DependencyList dependencies_;
};

inline ProviderOptions autoDispose() {
    return ProviderOptions().autoDispose();
}
inline ProviderOptions dependsOn(DependencyList dependencies) {
    return ProviderOptions().dependsOn(std::move(dependencies));
}

// Type-erased provider definition. Providers are immutable values, cheap to copy; the key decides
// identity, the rest is shared.
class ProviderBase {
public:
    virtual ~ProviderBase() = default;

    const std::string& name() const { return identity_.name; }
    const detail::ProviderKey& key() const { return identity_.key; }
    const detail::ProviderInfo& info() const { return *identity_.info; }
    const detail::ProviderIdentity& identity() const { return identity_; }

    virtual std::shared_ptr<detail::ElementBase> createElement(ProviderContainer& owner) const = 0;

protected:
    ProviderBase(std::string name, const ProviderOptions& options);
    explicit ProviderBase(detail::ProviderIdentity identity);
    ProviderBase(const ProviderBase&) = default;
    ProviderBase& operator=(const ProviderBase&) = default;
    ProviderBase(ProviderBase&&) noexcept = default;
    ProviderBase& operator=(ProviderBase&&) noexcept = default;

private:
    detail::ProviderIdentity identity_;
};

namespace detail {

std::shared_ptr<const ProviderInfo> makeProviderInfo(std::string name, const ProviderOptions& options);

}  // namespace detail
}  // namespace quorvel
