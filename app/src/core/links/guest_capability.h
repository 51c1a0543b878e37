#pragma once

namespace quorvel::links {

// What a guest session lacks, as the account upgrade prompt names it.
enum class GuestCapability {
    aiFeatures,
    vault,
    organizations,
    cloudStorage,
    scheduling,
    carrowel,
};

}  // namespace quorvel::links
