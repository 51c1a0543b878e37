#pragma once

#include "core/providers/override.h"
#include "core/providers/provider_base.h"
#include "core/providers/provider_key.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>

namespace quorvel {

namespace detail {

template <class Arg>
concept HashableArg = requires(const Arg& arg) {
    { std::hash<Arg>{}(arg) } -> std::convertible_to<std::size_t>;
};

template <class Arg>
concept OrderedArg = requires(const Arg& a, const Arg& b) {
    { a < b } -> std::convertible_to<bool>;
};

template <class Arg>
concept PrintableArg = requires(std::ostream& out, const Arg& arg) {
    out << arg;
};

template <class Arg>
class FamilyArg final : public FamilyArgBase {
public:
    explicit FamilyArg(Arg value) : value_(std::move(value)) {}

    const Arg& value() const { return value_; }

    bool equals(const FamilyArgBase& other) const override {
        const Arg& theirs = static_cast<const FamilyArg&>(other).value_;
        if constexpr (std::equality_comparable<Arg>) {
            return value_ == theirs;
        } else {
            return !(value_ < theirs) && !(theirs < value_);
        }
    }

    std::size_t hash() const override {
        if constexpr (HashableArg<Arg>) {
            return std::hash<Arg>{}(value_);
        } else {
            return 0;  // only ordered: every member in one bucket, still correct
        }
    }

    std::string describe() const override {
        if constexpr (PrintableArg<Arg>) {
            std::ostringstream out;
            out << value_;
            return out.str();
        } else {
            return "...";
        }
    }

private:
    Arg value_;
};

}  // namespace detail

// One provider per argument: `todoProvider(id)` gives a provider of its own, with its own state
// and disposal. Arg needs operator== (or operator<), and std::hash for speed. K is the provider
// kind of the members (Provider<T>, FutureProvider<T>, StateNotifierProvider<N>...); build gets
// the argument after the ref. Dependencies declared on the family apply to every member.
template <class K, class Arg>
class Family {
    static_assert(std::equality_comparable<Arg> || detail::OrderedArg<Arg>,
                  "a family argument needs operator== or operator<");

public:
    using Member = K;
    using BuildFn = std::function<typename K::BuildResult(Ref& ref, const Arg& arg)>;

    Family(std::string name, BuildFn build, const ProviderOptions& options = {})
        : id_(detail::nextProviderId()),
          info_(detail::makeProviderInfo(std::move(name), options)),
          build_(std::make_shared<const BuildFn>(std::move(build))) {}

    K operator()(Arg arg) const {
        auto typed = std::make_shared<const detail::FamilyArg<Arg>>(std::move(arg));
        return K(identityFor(typed), [build = build_, typed](Ref& ref) { return (*build)(ref, typed->value()); });
    }

    // Replaces the build of every member (a member's own override still wins).
    Override overrideWith(BuildFn build) const {
        auto shared = std::make_shared<const BuildFn>(std::move(build));
        return Override(detail::OverrideEntry{
            detail::ProviderKey{id_, nullptr}, true,
            [shared](const ProviderBase& requested) -> std::shared_ptr<const ProviderBase> {
                auto typed = std::static_pointer_cast<const detail::FamilyArg<Arg>>(requested.key().arg);
                return std::make_shared<const K>(requested.identity(),
                                                 [shared, typed](Ref& ref) { return (*shared)(ref, typed->value()); });
            }});
    }

    const std::string& name() const { return info_->name; }
    std::uint64_t id() const { return id_; }
    const detail::ProviderInfo& info() const { return *info_; }

private:
    detail::ProviderIdentity identityFor(const std::shared_ptr<const detail::FamilyArg<Arg>>& arg) const {
        return detail::ProviderIdentity{detail::ProviderKey{id_, arg}, info_,
                                        info_->name + "(" + arg->describe() + ")"};
    }

    std::uint64_t id_;
    std::shared_ptr<const detail::ProviderInfo> info_;
    std::shared_ptr<const BuildFn> build_;
};

}  // namespace quorvel
