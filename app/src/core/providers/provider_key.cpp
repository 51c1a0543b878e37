#include "core/providers/provider_key.h"

#include <atomic>
#include <functional>

namespace quorvel::detail {

bool operator==(const ProviderKey& a, const ProviderKey& b) {
    if (a.id != b.id) {
        return false;
    }
    if (a.arg == nullptr || b.arg == nullptr) {
        return a.arg == b.arg;
    }
    return a.arg == b.arg || a.arg->equals(*b.arg);
}

std::size_t ProviderKeyHash::operator()(const ProviderKey& key) const noexcept {
    std::size_t seed = std::hash<std::uint64_t>{}(key.id);
    if (key.arg != nullptr) {
        // boost::hash_combine's mixing step.
        seed ^= key.arg->hash() + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    }
    return seed;
}

std::uint64_t nextProviderId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace quorvel::detail
