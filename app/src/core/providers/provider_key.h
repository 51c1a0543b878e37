#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace quorvel::detail {

// The argument of a family member, compared, hashed and named without knowing its type.
class FamilyArgBase {
public:
    virtual ~FamilyArgBase() = default;
    // Only called for arguments of the same family, so `other` has the same dynamic type.
    virtual bool equals(const FamilyArgBase& other) const = 0;
    virtual std::size_t hash() const = 0;
    virtual std::string describe() const = 0;
};

// What makes two providers "the same": the id a provider (or its family) got when it was
// constructed, plus the argument for family members. Copies of a provider share the key, so a
// provider defined as an inline constant in a header is one provider in every translation unit.
struct ProviderKey {
    std::uint64_t id = 0;
    std::shared_ptr<const FamilyArgBase> arg;

    friend bool operator==(const ProviderKey& a, const ProviderKey& b);
};

struct ProviderKeyHash {
    std::size_t operator()(const ProviderKey& key) const noexcept;
};

// Process-wide id counter (atomic: providers may be constructed during static initialisation).
std::uint64_t nextProviderId();

}  // namespace quorvel::detail
